// SItemInlayEffectArrange: the "InlayEffect" table, "./settings/item/inlayeffect.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SItemInlayEffectArrange : public STabConfigHelper {
public:
    static STabTableCreator<SItemInlayEffectArrange> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
