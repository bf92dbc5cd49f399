// SPlayerTitleSet: the "PlayerTitle" table, "./settings/player/title.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SPlayerTitleSet : public STabConfigHelper {
public:
    static STabTableCreator<SPlayerTitleSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
