// The five pet arena tables under "./settings/npc/": the attribute skills and the fight skills
// of the simulated pet fight (each with a map from skill id to row id, rebuilt after every load,
// the last row of a skill winning), the rank awards the center hands out, the money per fight by
// rank band and the price of a bought challenge. Built on the loading thread, then read-only for
// every core.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "pet/zor_crtfightcfgcols.h"

// A tab table whose rows are also found by the skill id in one of its columns.
class SCrtSkillKeyedCfg : public STabConfigHelper {
public:
    SCrtSkillKeyedCfg(const char* path, const STabConfigDecleration* dec, int idCol, int skillCol)
        : STabConfigHelper(path, dec), m_IdCol(idCol), m_SkillCol(skillCol) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Build();
    // The cell of the row that carries the skill (row id - 1), -1 for a skill not in the table.
    int32_t GetIntBySkillID(uint32_t skillId, int col) const;

private:
    int m_IdCol;
    int m_SkillCol;
    std::unordered_map<uint32_t, int32_t> m_SkillRows;  // skill id -> row id
};

class SCrtSkillEffectCfg;
class SCrtSkillDamageCfg;
class SCrtAwardCfg;
class SCrtFightAwardCfg;
class SCrtFightCostCfg;
using SCrtSkillEffectCfgCreator = STabTableCreator<SCrtSkillEffectCfg, &kCrtSkillEffectCols>;
using SCrtSkillDamageCfgCreator = STabTableCreator<SCrtSkillDamageCfg, &kCrtSkillDamageCols>;
using SCrtAwardCfgCreator = STabTableCreator<SCrtAwardCfg, &kCrtAwardCols>;
using SCrtFightAwardCfgCreator = STabTableCreator<SCrtFightAwardCfg, &kCrtFightAwardCols>;
using SCrtFightCostCfgCreator = STabTableCreator<SCrtFightCostCfg, &kCrtFightCostCols>;

class SCrtSkillEffectCfg : public SCrtSkillKeyedCfg {
public:
    static SCrtSkillEffectCfgCreator m_Creator;
    SCrtSkillEffectCfg(const char* path, const STabConfigDecleration* dec)
        : SCrtSkillKeyedCfg(path, dec, kCrtSkillEffectId, kCrtSkillEffectSkillId) {}
};

class SCrtSkillDamageCfg : public SCrtSkillKeyedCfg {
public:
    static SCrtSkillDamageCfgCreator m_Creator;
    SCrtSkillDamageCfg(const char* path, const STabConfigDecleration* dec)
        : SCrtSkillKeyedCfg(path, dec, kCrtSkillDamageId, kCrtSkillDamageSkillId) {}
};

class SCrtAwardCfg : public STabConfigHelper {
public:
    static SCrtAwardCfgCreator m_Creator;
    SCrtAwardCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

class SCrtFightAwardCfg : public STabConfigHelper {
public:
    static SCrtFightAwardCfgCreator m_Creator;
    SCrtFightAwardCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

class SCrtFightCostCfg : public STabConfigHelper {
public:
    static SCrtFightCostCfgCreator m_Creator;
    SCrtFightCostCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling core's current tables; null off the runner threads (the award table also on the
// center).
SCrtSkillEffectCfg* SGetCrtSkillEfCfg();
SCrtSkillDamageCfg* SGetCrtSkillDamageCfg();
SCrtFightAwardCfg* SGetCrtFightAwardCfg();
SCrtFightCostCfg* SGetCrtFightCostCfg();
SCrtAwardCfg* SGetCrtAwardCfg();
