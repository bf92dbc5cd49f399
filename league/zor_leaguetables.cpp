/*
 * Loads the league tables and answers lookups by building, level, skill level, task id and war
 * level. Building levels and task ids count from 1 and rows from 0, so level 1 reads row 0; a war
 * level is the row itself. Skill levels go through a map that Reload builds, so their rows may
 * stand in any order. Each Reload runs the base reload first and stops if it fails.
 */
#include "league/zor_leaguetables.h"

SLeagueBuildSetCreator SLeagueBuildSet::m_Creator("./settings/task/leaguebuild.txt");
SLeagueBuildUpgradeSetCreator SLeagueBuildUpgradeSet::m_Creator("./settings/task/leaguebuildupgrade.txt");
SLeagueSkillUpSetCreator SLeagueSkillUpSet::m_Creator("./settings/task/leagueskillupcostcfg.txt");
SLeagueShopSellSetCreator SLeagueShopSellSet::m_Creator("./settings/task/leagueshopsell.txt");
SLeagueTaskSetCreator SLeagueTaskSet::m_Creator("./settings/task/leaguetask.txt");
SLeagueWarAwardCfgCreator SLeagueWarAwardCfg::m_Creator("./settings/task/leaguewaraward.txt");

namespace {

// The gold-cost column of each building.
constexpr int kCostGoldCol[kLeagueBuildNum] = {kLgbuScaleCostGold, kLgbuCoffersCostGold,
                                               kLgbuShopCostGold,  kLgbuHouseCostGold,
                                               kLgbuStoreCostGold, kLgbuCollegeCostGold};

// Also guards the index into kCostGoldCol.
bool IsBuild(int build) {
    return build >= 0 && build < kLeagueBuildNum;
}

}  // namespace

bool SLeagueBuildSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

bool SLeagueBuildUpgradeSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

int32_t SLeagueBuildUpgradeSet::CanBuUpgradeBuild(int build, int level) const {
    if (!IsBuild(build) || level < 1 || level > GetRowNum()) return 0;
    // The league level has its own column; buildings 1..5 share the other.
    return GetInt(level - 1, build == 0 ? kLgbuScaleCanUpgrade : kLgbuBuildCanUpgrade);
}

int32_t SLeagueBuildUpgradeSet::GetLgBuildUpCostGold(int build, int level) const {
    // Gold has one column per building, so it does not go through ByBuild. The level is left to
    // GetInt.
    return IsBuild(build) ? GetInt(level - 1, kCostGoldCol[build]) : -1;
}

int32_t SLeagueBuildUpgradeSet::ByBuild(int build, int level, int scaleCol, int buildCol) const {
    if (!IsBuild(build)) return -1;
    // Building 3 at level 2 reads row 1 of buildCol; building 0 at that level reads row 1 of
    // scaleCol.
    return GetInt(level - 1, build == 0 ? scaleCol : buildCol);
}

int32_t SLeagueBuildUpgradeSet::GetLgBuildUpCostProsperity(int build, int level) const {
    return ByBuild(build, level, kLgbuScaleCostProsperity, kLgbuBuildCostProsperity);
}

int32_t SLeagueBuildUpgradeSet::GetLgBuildUpCostPopularity(int build, int level) const {
    return ByBuild(build, level, kLgbuScaleCostPopularity, kLgbuBuildCostPopularity);
}

int32_t SLeagueBuildUpgradeSet::GetLgBuildUpNeedProgress(int build, int level) const {
    return ByBuild(build, level, kLgbuScaleNeedProgress, kLgbuBuildNeedProgress);
}

bool SLeagueSkillUpSet::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    m_Levels.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int level = GetInt(row, kLgsuSkillLevel);
        // Key 0 therefore never enters the map, and Info(0) gives zeros.
        if (level == 0) continue;
        // Creates the entry or reuses the one of an earlier row, whose four values are then all
        // overwritten.
        SLeagueSkillUpInfo& info = m_Levels[uint32_t(level)];
        info.leagueLevel = GetInt(row, kLgsuLeagueLevel);
        info.cost = GetInt(row, kLgsuLeagueCost);
        info.incMaintain = GetInt(row, kLgsuIncMaintain);
        info.maintain = GetInt(row, kLgsuNowMaintain);
    }
    return true;
}

SLeagueSkillUpInfo SLeagueSkillUpSet::Info(int level) const {
    // The same cast as in Reload, so a negative level would be stored and looked up under the same
    // key. find adds no entry for an unknown level.
    const auto found = m_Levels.find(uint32_t(level));
    return found != m_Levels.end() ? found->second : SLeagueSkillUpInfo{};
}

bool SLeagueShopSellSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

bool SLeagueTaskSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

const char* SLeagueTaskSet::GetTaskName(uint32_t id) const {
    // Id 0 must be refused before the subtraction, where it would wrap. The comparison is
    // unsigned, so a huge id is refused too instead of becoming a negative row.
    if (id == 0 || id > uint32_t(GetRowNum())) return "";
    return GetStr(int(id - 1), kLgtName);
}

bool SLeagueWarAwardCfg::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Varify();
}

SLeagueWarAwardQueryer::SLeagueWarAwardQueryer(int warLevel) {
    const SLeagueWarAwardCfg* table = SGetLeagueWarAwardCfg();
    // War level 0 is a valid row here, with no shift by one. When the check fails the reader stays
    // unbound and its cells read "".
    if (table != nullptr && warLevel >= 0 && warLevel < table->GetRowNum())
        table->GetRowQueryer(*this, warLevel);
}
