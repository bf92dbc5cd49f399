// SCLeagueSettings: the values of the league settings and tables that the center's leagues read
// (upkeep, scores, skills, war awards, arms goods, building and skill tables), taken as one plain
// value so that every rule reads a number, never a table cell by position. The center league
// module owns one and fills it from the calling core's tables (Load), again whenever a table is
// replaced; reads outside a table answer 0, as the rules expect. Center core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SCLeagueSettings {
    static constexpr int kSkillKeys = 14;
    static constexpr int kBands = 5;
    static constexpr int kBuildings = 6;
    static constexpr int kWarLevels = 8;

    // Section LeagueCommonVar.
    int32_t createLv = 0, useLv = 0, createGold = 0;  // founding and joining levels, founding gold
    int32_t prosperityCfg[2] = {};  // hourly prosperity loss: [0] per house level, [1] fixed
    int32_t reduceLvAddMoney = 0;
    int32_t reduceLvAddPopularity = 0;
    int32_t praySettingsCost = 0;
    int32_t scaleCfg[2] = {};  // base upkeep: [0] per league level, [1] fixed
    // The founding: supporters needed, a new league's funds, prosperity and popularity, and the
    // seconds it has to find them.
    int32_t respondNum = 0, initGold = 0, initProsperity = 0, initPopularity = 0, applyDestroyTime = 0;
    // What the leaders' changes cost and what stored money is worth.
    int32_t chgPosNameGold = 0, chgDeclaGold = 0, chgBulletinGold = 0, goldConvertNum = 0, ibConvertNum = 0;
    int32_t switchBuffId = 0;  // the status of a player who left or was kicked
    // The leader election: the seconds between elections (and of a leader's absence that
    // starts one) and how long members may apply.
    int32_t applyLeaderCdTime = 0, applyLeaderDuration = 0;
    // Section LeaguePosition: the position names 0..4.
    std::string posName[5];
    int32_t buildCfg[2] = {};  // normal upkeep: [0] per building level, [1] fixed
    // Section LeagueBuild: the buildings' names.
    std::string buildName[kBuildings];
    // Section LeagueMaintain: popularity change and upper online ratio of each band.
    int32_t maintainChgVal[kBands] = {};
    int32_t maintainUpLmt[kBands] = {};
    // Section LeagueScore: score per level of each building.
    int32_t scoreCfg[kBuildings] = {};
    // Section LeagueSkill: the league skill ids (keys 0..13); LeagueSkillUp.
    int32_t skillIds[kSkillKeys] = {};
    int32_t newSkillPos = kSkillKeys;  // skills of a key at or after it cost upkeep
    int32_t newSkillExpBaseLv = 0;
    // Sections LeagueWarLevelCfg and LeagueWarScoreCfg.
    int32_t warAwardScoreCfg[kWarLevels] = {};
    int32_t warRankScoreCfg[kWarLevels][2] = {};
    // Section LeagueArmsGoods.
    int32_t armsLimitForWeek = 0;
    int32_t armsIncLimitRatio = 0;
    // playercfg.ini PlayerCommonVar: the statuses of the server-opening league events.
    int32_t lvUpBuffId = 0, memAddBuffId = 0, skillLvUpBuffId = 0;
    int32_t joinBuffId = 0;    // the status of a player who joined a league
    int32_t landStatusId = 0;  // the status of a player given a house land (common key 257)

    // The building table by level - 1: member limit, resource limit, gold limit, discussion
    // gain, shop sale limit, prayers a day.
    struct SBuildRow {
        int32_t memCnt = 0, resource = 0, gold = 0, discuss = 0, medicine = 0, exchange = 0;
    };
    std::vector<SBuildRow> build;
    // The building upgrade table by level - 1: progress needed by building 0 and by the others.
    std::vector<std::array<int32_t, 2>> needProgress;
    // The same table's upgrade rule of a level: whether the hall (canUp[0]) or another building
    // (canUp[1]) may rise from it, the hall's needed building count and level, and the costs in
    // gold (by building), prosperity and popularity (hall, others).
    struct SUpgradeRow {
        int32_t canUp[2] = {};
        int32_t needCount = 0, needLevel = 0;
        int32_t gold[6] = {};
        int32_t prosperity[2] = {}, popularity[2] = {};
    };
    std::vector<SUpgradeRow> upgrade;
    // The league skill table by level - 1: cost of reaching it, its hourly upkeep and the league
    // level it needs.
    std::vector<std::array<int32_t, 3>> skillUp;
    // The league war award table by war level: leader award texts (ranks 0..7), member award
    // texts (ranks 0..7), each "a,b,c,d" or empty.
    struct SWarAwardRow {
        std::string leader[8], member[8];
    };
    std::vector<SWarAwardRow> warAward;

    // Takes every value from the calling core's leaguecfg.ini, league tables and playercfg.ini
    // through their readers; a table that is missing leaves its values 0 (or empty). False
    // without leaguecfg.ini.
    bool Load();
    // The tables Load reads, as the calling core holds them now: a change means one was replaced.
    static std::array<const void*, 6> Sources();

    const SBuildRow& Build(int32_t level) const;
    int32_t GetMemCntLmt(int32_t level) const { return Build(level).memCnt; }
    int32_t GetResourceLmt(int32_t level) const { return Build(level).resource; }
    int32_t GetGoldLmt(int32_t level) const { return Build(level).gold; }
    int32_t GetDiscuss(int32_t level) const { return Build(level).discuss; }
    int32_t GetMedicineRef(int32_t level) const { return Build(level).medicine; }
    int32_t GetExchangeCnt(int32_t level) const { return Build(level).exchange; }
    // -1 for a building outside 0..5, 0 for a level outside the table.
    int32_t GetLgBuildUpNeedProgress(int32_t building, int32_t level) const;
    // The upgrade rule of a building at a level; none outside the table or for a building
    // outside 0..5.
    const SUpgradeRow* Upgrade(int32_t building, int32_t level) const;
    int32_t GetSkillUpCost(int32_t level) const;
    int32_t GetLevelMaintain(int32_t level) const;
    int32_t GetSkillUpLevel(int32_t level) const;
    // Whether the skill is listed at a key at or after newSkillPos (it costs upkeep).
    bool IsSkillUpNeedCost(uint32_t skill) const;
    int32_t GetSkillUpExpBaseLv(uint32_t skill) const {
        return IsSkillUpNeedCost(skill) ? newSkillExpBaseLv : 0;
    }
    // Award texts; empty outside the table.
    const std::string& GetLeaderAwardItem(int32_t warLevel, int32_t rank) const;
    const std::string& GetMemberAwardItem(int32_t warLevel, int32_t rank) const;
};
