/*
 * Copies the league settings out of the configuration tables into plain members and answers
 * lookups from that copy. Load resets the object, reads the single values, then has three helpers
 * append the building, skill and war award rows. The lookups depend on the order of those rows:
 * building and skill rows sit at level - 1, while war award rows sit at the war level itself. A
 * lookup outside a table gives a neutral value instead of failing. References and pointers handed
 * out for table rows end with the next Load.
 */
#include "league/zor_cleaguesettings.h"

#include <algorithm>

#include "league/zor_leaguecfg.h"
#include "league/zor_leaguetables.h"
#include "player/zor_playercfg.h"

namespace {

// The award lookups return a reference, so their empty answer has to be an object that outlives
// the call.
const std::string kEmpty;
// The common player key whose status a member given a house land gets.
constexpr int kLandStatusKey = 257;

// Turns a level counted from 1 into an index. With 3 rows, level 1 gives rows[0], level 3 gives
// rows[2], and levels 0 and 4 give null. Testing the lower bound first keeps a negative level from
// turning into a huge size_t.
template <class Row>
const Row* RowOf(const std::vector<Row>& rows, int32_t level) {
    return level >= 1 && size_t(level) <= rows.size() ? &rows[size_t(level) - 1] : nullptr;
}

void LoadBuildRows(SCLeagueSettings& s) {
    const SLeagueBuildSet* table = SGetLeagueBuildSet();
    // The null test stands in the loop condition before GetRowNum, so a missing table just adds no
    // rows. The values must follow the member order of SBuildRow: all are int32_t, and a swap
    // would compile.
    for (int level = 1; table != nullptr && level <= table->GetRowNum(); ++level)
        s.build.push_back({table->GetMemCntLmt(level), table->GetResourceLmt(level), table->GetGoldLmt(level),
                           table->GetDiscuss(level), table->GetMedicineRef(level), table->GetExchangeCnt(level)});
    const SLeagueBuildUpgradeSet* upgrade = SGetLeagueBuildUpgradeSet();
    for (int level = 1; upgrade != nullptr && level <= upgrade->GetRowNum(); ++level) {
        // Progress is kept for building 0 and building 1 only, with building 1 standing for all
        // the others.
        s.needProgress.push_back(
            {upgrade->GetLgBuildUpNeedProgress(0, level), upgrade->GetLgBuildUpNeedProgress(1, level)});
        SCLeagueSettings::SUpgradeRow& row = s.upgrade.emplace_back();
        row.canUp[0] = upgrade->CanBuUpgradeBuild(0, level);
        row.canUp[1] = upgrade->CanBuUpgradeBuild(1, level);
        // GetInt counts rows from 0, unlike the named readers around it, which take the level
        // itself.
        row.needCount = upgrade->GetInt(level - 1, kLgbuScaleNeedBuildCnt);
        row.needLevel = upgrade->GetInt(level - 1, kLgbuScaleNeedBuildLv);
        for (int b = 0; b < SCLeagueSettings::kBuildings; ++b) row.gold[b] = upgrade->GetLgBuildUpCostGold(b, level);
        for (int k = 0; k < 2; ++k) {
            row.prosperity[k] = upgrade->GetLgBuildUpCostProsperity(k, level);
            row.popularity[k] = upgrade->GetLgBuildUpCostPopularity(k, level);
        }
    }
}

void LoadSkillUp(SCLeagueSettings& s) {
    const SLeagueSkillUpSet* table = SGetLeagueSkillUpSet();
    if (table == nullptr) return;
    // The loop below needs the highest level named in the table, not the number of rows. If the
    // rows name levels 1, 2 and 5, five entries are made, so each level still sits at level - 1.
    int top = 0;
    for (int row = 0; row < table->GetRowNum(); ++row)
        top = std::max(top, table->GetInt(row, kLgsuSkillLevel));
    for (int level = 1; level <= top; ++level)
        s.skillUp.push_back({table->GetSkillUpCost(level), table->GetLevelMaintain(level), table->GetSkillUpLevel(level)});
}

void LoadWarAward(SCLeagueSettings& s) {
    const SLeagueWarAwardCfg* table = SGetLeagueWarAwardCfg();
    // War levels start at 0, so here the level is the index and no 1 is taken off.
    for (int level = 0; table != nullptr && level < table->GetRowNum(); ++level) {
        const SLeagueWarAwardQueryer row(level);
        SCLeagueSettings::SWarAwardRow& award = s.warAward.emplace_back();
        for (int rank = 0; rank < 8; ++rank) {
            award.leader[rank] = row.GetLeaderAwardItem(rank);
            award.member[rank] = row.GetMemberAwardItem(rank);
        }
    }
}

}  // namespace

// Compares by address only: a table changed in place keeps its pointer and is not noticed. The
// order must stay fixed for two results to be comparable.
std::array<const void*, 6> SCLeagueSettings::Sources() {
    return {SGetLeagueCfg(),        SGetLeagueBuildSet(),    SGetLeagueBuildUpgradeSet(),
            SGetLeagueSkillUpSet(), SGetLeagueWarAwardCfg(), SGetPlayerCfg()};
}

bool SCLeagueSettings::Load() {
    *this = SCLeagueSettings{};
    const SLeagueCfg* cfg = SGetLeagueCfg();
    // The reset has already happened, so a failed Load leaves the defaults and not the former
    // values. The same reset empties the row vectors, which the helpers only append to.
    if (cfg == nullptr) return false;
    createLv = cfg->Get(kLgCreateLv);
    useLv = cfg->Get(kLgUseLv);
    createGold = cfg->Get(kLgCreateGold);
    prosperityCfg[0] = cfg->Get(kLgProsperityCfg0);
    prosperityCfg[1] = cfg->Get(kLgProsperityCfg1);
    reduceLvAddMoney = cfg->Get(kLgReduceLvAddMoney);
    reduceLvAddPopularity = cfg->Get(kLgReduceLvAddPopularity);
    praySettingsCost = cfg->Get(kLgPraySettingsCost);
    respondNum = cfg->Get(kLgCreateRespondNum);
    initGold = cfg->Get(kLgInitGold);
    initProsperity = cfg->Get(kLgInitProsperity);
    initPopularity = cfg->Get(kLgInitPopularity);
    applyDestroyTime = cfg->Get(kLgApplyDestoryTime);
    chgPosNameGold = cfg->Get(kLgChgPosNameGold);
    chgDeclaGold = cfg->Get(kLgChgDeclaGold);
    chgBulletinGold = cfg->Get(kLgChgBulletinGold);
    goldConvertNum = cfg->Get(kLgGoldConvertNum);
    ibConvertNum = cfg->Get(kLgIbConvertNum);
    switchBuffId = cfg->Get(kLgSwitchBuffId);
    applyLeaderCdTime = cfg->Get(kLgApplyLeaderCdTime);
    applyLeaderDuration = cfg->Get(kLgApplyLeaderDuration);
    // Relies on the five name keys being consecutive, as do the other loops that add an index to a
    // first key.
    for (int p = 0; p < 5; ++p) posName[p] = cfg->GetStr(kLgSecPosition, kLgPosName0 + p);
    scaleCfg[0] = cfg->Get(kLgScaleCfg0);
    scaleCfg[1] = cfg->Get(kLgScaleCfg1);
    buildCfg[0] = cfg->Get(kLgBuildCfg0);
    buildCfg[1] = cfg->Get(kLgBuildCfg1);
    for (int b = 0; b < kBuildings; ++b) {
        buildName[b] = cfg->GetStr(kLgSecBuild, kLgBuildName0 + b);
        scoreCfg[b] = cfg->GetInt(kLgSecScore, kLgScoreCfg0 + b);
    }
    for (int i = 0; i < kBands; ++i) {
        maintainChgVal[i] = cfg->GetInt(kLgSecMaintain, kLgMaintainChgVal0 + i);
        maintainUpLmt[i] = cfg->GetInt(kLgSecMaintain, kLgMaintainChgUpLmt0 + i);
    }
    for (int k = 0; k < kSkillKeys; ++k) skillIds[k] = cfg->GetInt(kLgSecSkill, kLgSkill0 + k);
    newSkillPos = cfg->GetInt(kLgSecSkillUp, kLgNewSkillPos);
    newSkillExpBaseLv = cfg->GetInt(kLgSecSkillUp, kLgNewSkillExpBaseLv);
    for (int w = 0; w < kWarLevels; ++w)
        warAwardScoreCfg[w] = cfg->GetInt(kLgSecWarLevelCfg, kLgWarAwardScoreCfg0 + w);
    // Each rank owns two neighbouring keys: rank 3 reads the first key + 6 and + 7.
    for (int rank = 0; rank < kWarLevels; ++rank)
        for (int j = 0; j < 2; ++j)
            warRankScoreCfg[rank][j] = cfg->GetInt(kLgSecWarScoreCfg, kLgWarRankScoreCfg0 + 2 * rank + j);
    armsLimitForWeek = cfg->GetArms(kLgArmsLimitForWeek);
    armsIncLimitRatio = cfg->GetArms(kLgArmsIncLimitRatio);
    // The player settings are optional. Without them these status ids stay 0 and Load still
    // succeeds.
    if (SGetPlayerCfg() != nullptr) {
        lvUpBuffId = SPlayerCommonVar(kPlayerCommonSocialLvUpBuff);
        memAddBuffId = SPlayerCommonVar(kPlayerCommonSocialMembAddBuff);
        skillLvUpBuffId = SPlayerCommonVar(kPlayerCommonSocialSkillLvUpBuff);
        joinBuffId = SPlayerCommonVar(kPlayerCommonLeagueJoin);
        landStatusId = SPlayerCommonVar(kLandStatusKey);
    }
    LoadBuildRows(*this);
    LoadSkillUp(*this);
    LoadWarAward(*this);
    return true;
}

const SCLeagueSettings::SBuildRow& SCLeagueSettings::Build(int32_t level) const {
    // The static row keeps the returned reference valid, and its members are all 0.
    static const SBuildRow kNone;
    const SBuildRow* row = RowOf(build, level);
    return row != nullptr ? *row : kNone;
}

int32_t SCLeagueSettings::GetLgBuildUpNeedProgress(int32_t building, int32_t level) const {
    if (building < 0 || building >= kBuildings) return -1;
    const std::array<int32_t, 2>* row = RowOf(needProgress, level);
    // Buildings 1 to 5 share the second column, so building 4 reads the same value as building 1.
    return row != nullptr ? (*row)[building == 0 ? 0 : 1] : 0;
}

const SCLeagueSettings::SUpgradeRow* SCLeagueSettings::Upgrade(int32_t building, int32_t level) const {
    // The building is only checked for range. The row covers every building, and the caller picks
    // the column.
    return building >= 0 && building < kBuildings ? RowOf(upgrade, level) : nullptr;
}

int32_t SCLeagueSettings::GetSkillUpCost(int32_t level) const {
    // Columns 0, 1 and 2 follow the order in which LoadSkillUp appends cost, upkeep and needed
    // level. The next two lookups depend on it as well.
    const std::array<int32_t, 3>* row = RowOf(skillUp, level);
    return row != nullptr ? (*row)[0] : 0;
}

int32_t SCLeagueSettings::GetLevelMaintain(int32_t level) const {
    const std::array<int32_t, 3>* row = RowOf(skillUp, level);
    return row != nullptr ? (*row)[1] : 0;
}

int32_t SCLeagueSettings::GetSkillUpLevel(int32_t level) const {
    const std::array<int32_t, 3>* row = RowOf(skillUp, level);
    return row != nullptr ? (*row)[2] : 0;
}

bool SCLeagueSettings::IsSkillUpNeedCost(uint32_t skill) const {
    // A negative start counts as 0, and a start of 14 or more matches nothing. With newSkillPos at
    // 10, only keys 10 to 13 are searched. Keys holding 0 or less are skipped, so skill 0 never
    // matches an empty key.
    for (int k = newSkillPos < 0 ? 0 : newSkillPos; k < kSkillKeys; ++k)
        if (skillIds[k] > 0 && uint32_t(skillIds[k]) == skill) return true;
    return false;
}

const std::string& SCLeagueSettings::GetLeaderAwardItem(int32_t warLevel, int32_t rank) const {
    // War level 0 is valid here, unlike level 0 in the building and skill tables.
    if (warLevel < 0 || size_t(warLevel) >= warAward.size() || rank < 0 || rank > 7) return kEmpty;
    return warAward[size_t(warLevel)].leader[rank];
}

const std::string& SCLeagueSettings::GetMemberAwardItem(int32_t warLevel, int32_t rank) const {
    if (warLevel < 0 || size_t(warLevel) >= warAward.size() || rank < 0 || rank > 7) return kEmpty;
    return warAward[size_t(warLevel)].member[rank];
}
