// SSkillLvRtCfg: the "SkillRtCfg" table, "./settings/skill/skllrtcfg.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SSkillLvRtCfg : public STabConfigHelper {
public:
    static STabTableCreator<SSkillLvRtCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
