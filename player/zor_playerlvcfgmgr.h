// The player level tables "PlayerLv%d%d" (profession 0..4, skill series 0), one per
// profession, "./settings/player/playerlv/levelup_%d_%d.txt": row n describes level n + 1,
// the experience to leave it and what the step to the next level grants. SPlayerLvCfg is one
// table (a tab table whose load also checks the experience columns), SPlayerLvCreator its
// creator, SPlayerLvCfgMgr the readers of one world core, SPlayerLvCfgQueyer the named cells
// of one row.
// The registration runs on the main thread at start-up; a manager is used on its core's
// thread.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgfamily.h"
#include "config/zor_tabconfig.h"
#include "player/zor_playerlvcfgmgrcols.h"

constexpr int kProfessionNum = 5;
// A player's profession, 0..4, and skill series, of which only 0 has tables.
using SProfessionType = int;
using SRoleSkillSeries = int;

// One profession's level table. Reload fails when a row's experience is negative: a negative
// high word, or a zero high word with a negative low word.
class SPlayerLvCfg : public STabConfigHelper {
public:
    SPlayerLvCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
};

// The creator of one profession's table: the columns above, the path set by Init.
class SPlayerLvCreator : public STabTableCreator<SPlayerLvCfg, &kPlayerLvCols> {
public:
    // The path "./settings/player/playerlv/levelup_<profession>_<series>.txt".
    void Init(int profession, int series);
};

// Registers the five tables in profession order without testing the files (a missing one fails
// the load); first pass. 0 at the first refusal of the configuration manager.
int SGlobalRegPlayerLvCfg();

// The named cells of one row of a level table; every getter of an invalid queryer gives -1
// (the tip "").
class SPlayerLvCfgQueyer : public STabRowQueryer {
public:
    // Experience to leave the level: the high word shifted over the low word, both unsigned.
    int64_t GetLvExp() const {
        if (!IsValid()) return -1;
        return int64_t(uint64_t(uint32_t(GetInt(kLvColExpHigh))) << 32 | uint32_t(GetInt(kLvColExpLow)));
    }
    int GetLifeUpLimit() const { return GetInt(kLvColLifeUpLimit); }
    int GetManaUpLimit() const { return GetInt(kLvColManaUpLimit); }
    int GetExplodeResist() const { return GetInt(kLvColExplodeResist); }
    int GetExplode() const { return GetInt(kLvColExplode); }
    int GetMinistun() const { return GetInt(kLvColMinistun); }
    int GetMnistunResist() const { return GetInt(kLvColMinistunResist); }
    int GetPhyAttack() const { return GetInt(kLvColAttack); }
    int GetPhyDefense() const { return GetInt(kLvColDefense); }
    int GetMagAttack() const { return GetInt(kLvColMagAttack); }
    int GetMagDefense() const { return GetInt(kLvColMagDefense); }
    // Skill i (0..2) taught on the step; 0 for another i.
    int GetSkill(int i) const { return Member(kLvColSkill, kPlayerLvSkills, i, 0); }
    int GetTheroyMaxLifeuplimit() const { return GetInt(kLvColTheoryMaxLifeUpLimit); }
    int GetTheroyMaxManauplimit() const { return GetInt(kLvColTheoryMaxManaUpLimit); }
    int GetTheroyMaxExplodeResist() const { return GetInt(kLvColTheoryMaxExplodeResist); }
    int GetTheroyMaxExplode() const { return GetInt(kLvColTheoryMaxExplode); }
    int GetTheroyMaxAttack() const { return GetInt(kLvColTheoryMaxAttack); }
    int GetTheroyMaxDefense() const { return GetInt(kLvColTheoryMaxDefense); }
    int GetTheroyMaxMagAttack() const { return GetInt(kLvColTheoryMaxMagAttack); }
    int GetTheroyMaxMagDefense() const { return GetInt(kLvColTheoryMaxMagDefense); }
    // Element (0..4) of the three element families; -1 for another element.
    int GetElemAtk(int element) const { return Member(kLvColElemAttack, kPlayerLvElements, element, -1); }
    int GetElemAtkProb(int element) const {
        return Member(kLvColElemAttackProb, kPlayerLvElements, element, -1);
    }
    int GetElemProbResist(int element) const {
        return Member(kLvColElemResist, kPlayerLvElements, element, -1);
    }
    int GetIgnoreResist() const { return GetInt(kLvColIgnoreResist); }
    int GetDecDmg() const { return GetInt(kLvColDecDmg); }
    int GetLifeRecovery() const { return GetInt(kLvColLifeRecovery); }
    int GetManaRecovery() const { return GetInt(kLvColManaRecovery); }
    // Weapon stone status i (0..4); 0 for another i.
    int GetWeaponResStatus(int i) const { return Member(kLvColStoneStatus, kPlayerLvStoneStatuses, i, 0); }
    int GetWeaponEnergyRec() const { return GetInt(kLvColWeaponEnergyRec); }
    int GetTheroyMaxWeaponRec() const { return GetInt(kLvColTheoryWeaponEnergyRec); }
    const char* GetTip() const { return GetStr(kLvColTip); }
    int GetTalent() const { return GetInt(kLvColTalent); }
    int GetCreatureLimit() const { return GetInt(kLvColCreatureLimit); }
    int32_t GetRideLvExp() const { return GetInt(kLvColHorseExp); }
    int GetRideSpeed() const { return GetInt(kLvColHorseSpeed); }
    int GetPrayExpSpeed() const { return GetInt(kLvColExpPrayRate); }
    int GetPrayEnergyPSpeed() const { return GetInt(kLvColEnergyPrayRate); }
    // Learnable skill i (0..4); -1 for another i.
    int GetLearnSkill(int i) const { return Member(kLvColLearnSkill, kPlayerLvLearnSkills, i, -1); }
    int NeedGuide() const { return GetInt(kLvColGuideEnable); }
    int GetLvUpStatus() const { return GetInt(kLvColStatus); }

private:
    // Member i of the family starting at column first; outside for a member out of range, -1
    // for an invalid queryer.
    int Member(int first, int count, int i, int outside) const {
        if (!IsValid()) return -1;
        return i >= 0 && i < count ? GetInt(first + i) : outside;
    }
};

class SPlayerLvCfgMgr {
public:
    // Acquires the five readers and enters them in the list's map under their names.
    void RegSelf(SCfgReaderMap& map) { m_Readers.RegSelf(map); }
    // The current level table of profession 0..4 and series 0; null for any other.
    SPlayerLvCfg* GetLvCfg(SProfessionType profession, SRoleSkillSeries series) const {
        return series == 0 ? static_cast<SPlayerLvCfg*>(m_Readers.GetCfg(profession)) : nullptr;
    }

private:
    SCfgFamilyReaders m_Readers{"PlayerLv%d0", 0, kProfessionNum};
};

// The calling world core's level table of profession 0..4 and series 0; null for others or
// off the world threads.
SPlayerLvCfg* SGetPlayerLvTable(SProfessionType profession, SRoleSkillSeries series);
// The row count of the calling world core's level table of profession 0..4 and series 0;
// 0 for others or off the world threads.
int SGetPlayerMaxLv(SProfessionType profession, SRoleSkillSeries series);
// A queryer on row level - 1 of that table; an invalid one without such a table or row.
SPlayerLvCfgQueyer SGetPlayerLvCfg(SProfessionType profession, SRoleSkillSeries series, int level);
