// SMainSeriesRelationSet: the "MainSkill" table, "./settings/skill/mainskill.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SMainSeriesRelationSet : public STabConfigHelper {
public:
    static STabTableCreator<SMainSeriesRelationSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
