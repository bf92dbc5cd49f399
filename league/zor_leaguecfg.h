// SLeagueCfg ("LeagueCfg", ./settings/task/leaguecfg.ini): the league rules that are plain numbers
// and texts, read by section and key, with the two values derived when the table is built (the
// total prayer-item weight and the need-cost skills) and the war time windows. Built on the
// loading thread, then read-only for the center and every world core.
#pragma once

#include <cstdint>
#include <map>

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "league/zor_leaguecfgcols.h"

class SLeagueCfg;
using SLeagueCfgCreator = SIniTableCreator<SLeagueCfg, &kLeagueCfgSections>;

// A day-of-week, hour and minute, each compared as an unsigned 32-bit number.
struct SLeagueWeekTime {
    uint32_t week = 0;
    uint32_t hour = 0;
    uint32_t minute = 0;
};

// Whether now lies in the window from begin (its minute included) to end (its minute excluded),
// within one week from Sunday to Saturday.
bool SLeagueInWeekWindow(const SLeagueWeekTime& now, const SLeagueWeekTime& begin,
                         const SLeagueWeekTime& end);

class SLeagueCfg : public SIniConfigHelper {
public:
    static SLeagueCfgCreator m_Creator;
    static constexpr int kLastSkillSlot = 13;

    SLeagueCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SLeagueCfg() override;
    // The ini reload, then Build; false (nothing built) when the read fails.
    bool Reload(const ILogicCfg* previous) override;
    bool ReloadMem(const char* text, const ILogicCfg* previous) override;
    // Derives the total prayer weight and the need-cost skills; 1.
    int Build();

    // A key of a section by number; -1 (or "") when missing.
    int Get(SLeagueCommonKey key) const { return GetInt(kLgSecCommon, key); }
    int GetArms(int key) const { return GetInt(kLgSecArmsGoods, key); }

    int32_t GetPrayTotalWeight() const { return m_PrayTotalWeight; }
    bool IsSkillUpNeedCost(uint32_t skill) const { return m_NeedCostSkills.count(skill) != 0; }
    // Need-cost skill id -> its LeagueSkill slot, in id order.
    const std::map<uint32_t, int32_t>& GetNeedCostSkills() const { return m_NeedCostSkills; }
    int32_t GetSkillUpExpBaseLv(uint32_t skill) const;
    // The opponent slot of slot 0..3 under rule 0..1; -1 outside.
    int32_t GetLeagueWarRule(int32_t rule, int32_t slot) const;
    // A war leader's award item text; "" where no key answers.
    const char* GetWarLeaderAwardItem(int32_t item, int32_t rank) const;

    bool IsSignupWarTime() const;
    // Per war slot 0..2; false outside.
    bool IsAnnounceWarTime(int32_t slot) const;
    bool IsEnterWarMapTime(int32_t slot) const;
    bool IsLeagueWarTime(int32_t slot) const;
    bool IsWarMatchingTime(int32_t slot) const;
    // The war time of a LeagueWarTime key triple (its weekday key), as configured.
    SLeagueWeekTime WarTime(int key) const;

private:
    bool InWindow(int beginKey, int endKey) const;
    bool InSlotWindow(int32_t slot, int beginGroup, int endGroup) const;

    int32_t m_PrayTotalWeight = 0;
    std::map<uint32_t, int32_t> m_NeedCostSkills;
};

// The calling core's table, or null.
SLeagueCfg* SGetLeagueCfg();
