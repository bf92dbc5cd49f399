// The league's tab tables under ./settings/task/: what each building level allows
// (SLeagueBuildSet), what an upgrade needs and costs (SLeagueBuildUpgradeSet), what a league skill
// level costs and adds to the upkeep (SLeagueSkillUpSet), the shop rows (SLeagueShopSellSet), the
// league tasks (SLeagueTaskSet) and the war award items (SLeagueWarAwardCfg, read through
// SLeagueWarAwardQueryer). Built on the loading thread, then read-only; the accessors return the
// calling core's current table or null (the last two on the center only).
#pragma once

#include <cstdint>
#include <map>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "league/zor_leaguetablescols.h"

// Buildings 0 league (the league level), 1 coffers, 2 shop, 3 house, 4 store, 5 college.
constexpr int kLeagueBuildNum = 6;

class SLeagueBuildSet;
using SLeagueBuildSetCreator = STabTableCreator<SLeagueBuildSet, &kLeagueBuildCols>;

class SLeagueBuildSet : public STabConfigHelper {
public:
    static SLeagueBuildSetCreator m_Creator;
    SLeagueBuildSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Varify() const { return true; }
    // Row level - 1; 0 for a level below 1 or past the rows.
    int32_t GetMemCntLmt(int level) const { return AtLevel(level, kLgbMemCntLmt); }
    int32_t GetResourceLmt(int level) const { return AtLevel(level, kLgbResourceLmt); }
    int32_t GetGoldLmt(int level) const { return AtLevel(level, kLgbMoneyLmt); }
    int32_t GetDiscuss(int level) const { return AtLevel(level, kLgbDiscuss); }
    int32_t GetMedicineRef(int level) const { return AtLevel(level, kLgbMedicineRfh); }
    int32_t GetExchangeCnt(int level) const { return AtLevel(level, kLgbExchangeCnt); }
    const char* GetBuildName(int /*build*/) const { return ""; }

private:
    int32_t AtLevel(int level, int col) const {
        return level >= 1 && level <= GetRowNum() ? GetInt(level - 1, col) : 0;
    }
};

class SLeagueBuildUpgradeSet;
using SLeagueBuildUpgradeSetCreator = STabTableCreator<SLeagueBuildUpgradeSet, &kLeagueBuildUpgradeCols>;

class SLeagueBuildUpgradeSet : public STabConfigHelper {
public:
    static SLeagueBuildUpgradeSetCreator m_Creator;
    SLeagueBuildUpgradeSet(const char* path, const STabConfigDecleration* dec)
        : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Varify() const { return true; }
    // 0 for a build outside 0..5 or a level without a row.
    int32_t CanBuUpgradeBuild(int build, int level) const;
    // Row level - 1 (a level outside the rows reads -1); -1 for a build outside 0..5.
    int32_t GetLgBuildUpCostGold(int build, int level) const;
    int32_t GetLgBuildUpCostProsperity(int build, int level) const;
    int32_t GetLgBuildUpCostPopularity(int build, int level) const;
    int32_t GetLgBuildUpNeedProgress(int build, int level) const;

private:
    // Column scaleCol for build 0, buildCol for builds 1..5.
    int32_t ByBuild(int build, int level, int scaleCol, int buildCol) const;
};

// One skill level's research requirements and upkeep.
struct SLeagueSkillUpInfo {
    int32_t leagueLevel = 0;
    int32_t cost = 0;
    int32_t incMaintain = 0;
    int32_t maintain = 0;
};

class SLeagueSkillUpSet;
using SLeagueSkillUpSetCreator = STabTableCreator<SLeagueSkillUpSet, &kLeagueSkillUpCols>;

class SLeagueSkillUpSet : public STabConfigHelper {
public:
    static SLeagueSkillUpSetCreator m_Creator;
    SLeagueSkillUpSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    // The tab reload, then the map by skill level (a later row of one level wins, level 0 rows
    // are skipped).
    bool Reload(const ILogicCfg* previous) override;
    // 0 for a level without a row.
    int32_t GetSkillUpLevel(int level) const { return Info(level).leagueLevel; }
    int32_t GetSkillUpCost(int level) const { return Info(level).cost; }
    int32_t GetIncMaintain(int level) const { return Info(level).incMaintain; }
    int32_t GetLevelMaintain(int level) const { return Info(level).maintain; }

private:
    SLeagueSkillUpInfo Info(int level) const;

    std::map<uint32_t, SLeagueSkillUpInfo> m_Levels;
};

class SLeagueShopSellSet;
using SLeagueShopSellSetCreator = STabTableCreator<SLeagueShopSellSet, &kLeagueShopSellCols>;

class SLeagueShopSellSet : public STabConfigHelper {
public:
    static SLeagueShopSellSetCreator m_Creator;
    SLeagueShopSellSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Varify() const { return true; }
};

class SLeagueTaskSet;
using SLeagueTaskSetCreator = STabTableCreator<SLeagueTaskSet, &kLeagueTaskCols>;

class SLeagueTaskSet : public STabConfigHelper {
public:
    static SLeagueTaskSetCreator m_Creator;
    SLeagueTaskSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Varify() const { return true; }
    // Row id - 1; "" for id 0 or past the rows.
    const char* GetTaskName(uint32_t id) const;
    int32_t CalcTaskCostMoney(uint32_t /*task*/, int /*level*/) const { return 0; }
    int32_t CalcTaskFinCntLmt(uint32_t /*task*/, int /*level*/) const { return 0; }
};

class SLeagueWarAwardCfg;
using SLeagueWarAwardCfgCreator = STabTableCreator<SLeagueWarAwardCfg, &kLeagueWarAwardCols>;

class SLeagueWarAwardCfg : public STabConfigHelper {
public:
    static SLeagueWarAwardCfgCreator m_Creator;
    SLeagueWarAwardCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override;
    bool Varify() const { return true; }
};

// Row warLevel of the center's war award table; unbound when the row does not exist.
class SLeagueWarAwardQueryer : public STabRowQueryer {
public:
    explicit SLeagueWarAwardQueryer(int warLevel);
    // Rank 0..7; "" for another rank or an unbound reader.
    const char* GetLeaderAwardItem(int rank) const { return Cell(kLgwaLeaderAward0, rank); }
    const char* GetMemberAwardItem(int rank) const { return Cell(kLgwaMemberAward0, rank); }

private:
    const char* Cell(int first, int rank) const {
        return rank >= 0 && rank < kLgwaRankNum ? GetStr(first + rank) : "";
    }
};

// Tables of both lists.
SLeagueBuildSet* SGetLeagueBuildSet();                // "LeagueBuild"
SLeagueBuildUpgradeSet* SGetLeagueBuildUpgradeSet();  // "LeagueBuildUpgrade"
SLeagueShopSellSet* SGetLeagueShopSellSet();          // "LeagueShopSell"
SLeagueSkillUpSet* SGetLeagueSkillUpSet();            // "LeagueSkillUpCost"

// Center tables.
SLeagueTaskSet* SGetLeagueTaskSet();          // "LeagueTask"
SLeagueWarAwardCfg* SGetLeagueWarAwardCfg();  // "LeagueWarAward"
