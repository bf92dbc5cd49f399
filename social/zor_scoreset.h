// SScoreSet: the "Score" table, "./settings/task/score.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SScoreSet : public STabConfigHelper {
public:
    static STabTableCreator<SScoreSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
