// SScoreTypeSet: the "pointrank" table, "./settings/pointrank.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SScoreTypeSet : public STabConfigHelper {
public:
    static STabTableCreator<SScoreTypeSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
