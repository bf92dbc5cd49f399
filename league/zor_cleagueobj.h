// SCLeagueObj: one league loaded on the center: its identity, its 22 integer attributes and four
// compound tax rates, position powers, skills, prayer groups, the caches of its members, and the
// block of integers it shares in place with the worlds. It loads itself from its league row,
// saves each changed value with that value's procedure once a second, sends its changes to every
// world as league messages, runs its hourly upkeep and catches up the hours it spent unloaded.
// The center league module allocates it in its pool, registers it and frees it; the block's
// address travels to the worlds, so the object lives until no world holds it. Center core
// thread only; the worlds touch nothing but the shared block.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "actor/zor_compoundvar.h"
#include "league/zor_leagueobj.h"
#include "league/zor_leagueshrdata.h"
#include "league/zor_leaguestatus.h"
#include "league/zor_praydata.h"
#include "map/zor_instanceticketset.h"

class IProcResult;
class SCPlayer;
struct SCLeagueSettings;

// The unary attribute indexes 0..21 are the mirror's SLeagueUnaryAttrType, the same on the center
// and in league message sub 6; the center's rules call these by their center names.
constexpr SLeagueUnaryAttrType league_unary_memcnt = league_unary_member_count;
constexpr SLeagueUnaryAttrType league_unary_coffers_lv = league_unary_coffers_level;
constexpr SLeagueUnaryAttrType league_unary_shop_lv = league_unary_shop_level;
constexpr SLeagueUnaryAttrType league_unary_house_lv = league_unary_house_level;
constexpr SLeagueUnaryAttrType league_unary_store_lv = league_unary_store_level;
constexpr SLeagueUnaryAttrType league_unary_college_lv = league_unary_college_level;
constexpr SLeagueUnaryAttrType league_unary_onlinecnt = league_unary_online_count;
constexpr SLeagueUnaryAttrType league_unary_curbuild = league_unary_cur_build;
constexpr SLeagueUnaryAttrType league_unary_buildprogress = league_unary_cur_progress;
constexpr SLeagueUnaryAttrType league_unary_discussexp = league_unary_discuss_exp;
constexpr SLeagueUnaryAttrType league_unary_discussskill = league_unary_discuss_skill;
constexpr SLeagueUnaryAttrType league_unary_activelmtcnt = league_unary_active_left;
constexpr SLeagueUnaryAttrType league_unary_freeland_a = league_unary_free_land_a;
constexpr SLeagueUnaryAttrType league_unary_freeland_b = league_unary_free_land_b;
constexpr SLeagueUnaryAttrType league_unary_freeland_c = league_unary_free_land_c;
constexpr SLeagueUnaryAttrType league_unary_warflag = league_unary_war_flag_state;

enum SLeagueCompoundAttrType : int32_t {
    league_compound_rate0 = 0,
    league_compound_rate1 = 1,
    league_compound_rate2 = 2,
    league_compound_rate3 = 3,
    league_compound_num = 4
};

// League states (attribute 8) and buildings (0 league .. 5 college).
constexpr int32_t league_state_invalid = -1;
constexpr int32_t league_state_applying = 0;
constexpr int32_t league_state_created = 1;
constexpr int32_t league_state_deleting = 2;
constexpr int32_t league_build_league = 0;
constexpr int32_t league_build_coffers = 1;
constexpr int32_t league_build_shop = 2;
constexpr int32_t league_build_house = 3;
constexpr int32_t league_build_store = 4;
constexpr int32_t league_build_college = 5;

// One cached member (the member list of the league), online or not.
struct SLeagueMemInfo {
    static constexpr int kStatKinds = 5;  // build, protect, stored gold, stored IB, race
    static constexpr int kTimeTypes = 3;  // week, month, all time
    char name[17] = {};
    uint8_t position = 4;  // 0 leader .. 4 member
    uint16_t level = 0;
    uint8_t profession = 0;
    int32_t curContribute = 0, allContribute = 0;
    uint32_t offlineTime = 0;  // 0 while online
    int32_t statistic[kStatKinds][kTimeTypes] = {};
    uint32_t weekStamp = 0, monthStamp = 0;
    uint8_t landId = 0;  // the member's house land, 0 none
    uint8_t landArea = 0;
};
// One member who left the league (the last 100).
struct SLeagueQuitMemInfo {
    char name[17] = {};
    uint16_t level = 0;
    uint8_t profession = 0;
    uint32_t quitTime = 0;
    char reason[25] = {};
};
// One stored application to join (the first 100 of the league's).
struct SLeagueApplyInInfo {
    int32_t operation = 0;
    char applicant[50] = {};  // role id
    char name[17] = {};
    uint16_t level = 0;
    uint8_t profession = 0;
    uint32_t time = 0;
    char reason[25] = {};
    uint32_t curContribute = 0, allContribute = 0;
};
// One stored application for a house land (the first 100).
struct SLeagueApplyLandInfo {
    int32_t operation = 0;
    char applicant[50] = {};
    char name[17] = {};
    uint16_t wantedLand = 0, currentLand = 0;
    uint8_t wantedArea = 0, currentArea = 0;
};
// One stored application for the leadership.
struct SLeagueApplyLeaderInfo {
    int32_t operation = 0;
    char applicant[50] = {};
    char name[17] = {};
};
// A leader applicant as the applicant list and the election weigh him (from the member cache).
struct SLeagueApplyLeaderHelpInfo {
    int32_t operation = 0;
    char name[17] = {};
    uint8_t position = 0;
    int32_t allContribute = 0;
};
// One line of the league's history (the last 100, newest first).
struct SLeagueCourseInfo {
    uint32_t time = 0;
    char text[51] = {};
};

class SCLeagueObj {
public:
    enum SSaveDataType : int32_t {
        kSaveData = 0,
        kSaveLevel,
        kSaveRate,
        kSaveRecycleTime,
        kSaveGold,
        kSaveResource,
        kSaveProsperity,
        kSaveCurBuild,
        kSaveCurProgress,
        kSaveBuildLevel,
        kSaveWarSignupMoney,
        kSaveArmsGoods,
        kSaveNum
    };
    // League flags.
    static constexpr uint32_t flag_levelup_event = 1;
    static constexpr uint32_t flag_notify_ready = 2;
    static constexpr uint32_t flag_war_award_pending = 4;
    static constexpr uint32_t flag_members_pending = 8;

    static constexpr uint32_t kNever = 0xFFFFFFFFu;
    static constexpr uint32_t kUnloadDelayMs = 180000;
    static constexpr int32_t kLandsPerArea = 50;
    static constexpr int32_t kProsperityMax = 5000;
    static constexpr uint32_t kBlobMax = 10240;
    static constexpr uint32_t kBlobTail = 46;
    static constexpr uint32_t kTextGateMs = 300000;
    static constexpr int32_t kPassesPerMinute = 60;  // the score is saved every 60 passes
    static constexpr int32_t kPassesPerStatistic = 100;  // the members' statistics and prayers
    static constexpr int32_t kPassesPerHour = 3600;  // the upkeep
    // How far before the fields after the shared block its change bits lie, in bytes.
    static constexpr int32_t kQuietBitsAhead = int32_t(sizeof(int32_t)) * league_shrcw_num;

    // ---- life (the league module)
    bool Init(const char* id, const char* name, uint32_t serial, int32_t loadKind, uint32_t playerId,
              const uint8_t* extra, uint32_t extraLength);
    void Unit();
    void ProcessDbRet(IProcResult* result);

    // ---- identity
    const char* GetUUID() const { return m_LeagueId; }
    const char* GetLeagueName() const { return m_LeagueName; }
    const char* GetLeaderName() const { return leaderName; }
    const char* GetLeaderId() const { return m_LeaderId; }
    uint32_t GetSerial() const { return m_Serial; }
    uint32_t IsLoaded() const { return m_Loaded; }
    uint32_t IsUnregistered() const { return m_Unregistered; }
    void SetUnregistered() { m_Unregistered = 1; }
    SCWLeagueShrData& GetShrData() { return m_ShrData; }
    SInstanceTicketSet& GetInstTickets() { return instanceTickets; }
    int32_t GetDbIndex() const { return dbIndex; }

    // ---- attributes
    int32_t GetUnaryAttr(int32_t index) const {
        return index >= 0 && index < league_unary_num ? m_Unary[index] : 0;
    }
    void SetUnaryAttr(int32_t index, int32_t value);
    int32_t GetCompound(int32_t attr, int32_t member) const;
    void SetCompoundAttr(SLeagueCompoundAttrType attr, SCompoundVarMemIdx member, int32_t value);
    void MakeSaveDirtyFlag(int32_t type);
    bool IsSaveDirty(int32_t type) const {
        return type >= 0 && type < kSaveNum && (m_Dirty >> type & 1u) != 0;
    }
    void SetLeagueFlag(uint32_t bits, uint32_t on) { m_Flags = on != 0 ? m_Flags | bits : m_Flags & ~bits; }
    uint32_t GetLeagueFlags() const { return m_Flags; }
    int32_t GetBuildLevel(int32_t building) const;
    void SetBuildLevel(int32_t building, int32_t level);
    int32_t GetFreeLandCntByArea(int32_t area) const;
    int32_t GetFreeLandCnt() const;
    void SetFreeLandCnt(int32_t count, int32_t area);
    void ModFreeLandCnt(int32_t delta, int32_t area);
    int32_t GetMemCntLmt() const;
    bool ChkCostMoney(int32_t cost);
    uint32_t HavePower(int32_t position, uint32_t power) const;
    uint32_t GetPositionPower(int32_t position) const {
        return position >= 0 && position < 5 ? positionPower[position] : 0;
    }
    void SetWarSignupMoney(int32_t money);
    int32_t GetWarSignupMoney() const { return warSignupMoney; }
    uint32_t GetCreateTime() const { return m_CreateTime; }
    void RegMemb(SCPlayer* player);
    void UnregMemb(SCPlayer* player);
    uint32_t GetDeleteTime() const { return deleteTime; }
    uint32_t GetUnRegTimeMs() const { return unRegTimeMs; }
    uint32_t GetWarFlagResetTime() const { return warFlagResetTime; }
    const std::map<std::string, SLeagueMemInfo>& GetMembers() const { return m_Members; }
    const std::vector<SLeagueQuitMemInfo>& GetQuitMembers() const { return quitMembers; }
    const std::deque<SLeagueCourseInfo>& GetCourse() const { return m_Course; }

    // ---- the member caches (zor_cleaguemembers.cpp)
    static constexpr int32_t kQuitMemMax = 100;
    static constexpr int32_t kCourseMax = 100;
    // Queue the loads of the caches; their answers come back under subs 8, 9 and 10. The member
    // query carries the page a player asked for (answer non-zero) until the members arrive.
    bool QuerySocietyMem(uint32_t answer, uint32_t playerId, uint32_t listKind, uint32_t coreOnly, int32_t count,
                         int32_t begin, int32_t sortKey, int32_t direction);
    bool QuerySocietyQuitMem();
    bool QuerySocietyCourse();
    void OnQueryMemOp(IProcResult* result);
    void OnQueryQuitMemOp(IProcResult* result);
    void OnQueryCourseOp(IProcResult* result);
    // Adds an online player's record (position from his facet, level and contributions from his
    // record, land from his facet's synchronised values); false when null or already cached.
    bool PushCacheMemData(SCPlayer* player);
    // A member left: the former-member line and its record, the house land given back.
    void PopCacheMemData(const char* name, const char* reason, int32_t landCount, const char* landOwner,
                         int32_t landArea);
    void ResetCacheMemName(const char* newName, const char* oldName);
    void SetCacheMemPosition(const char* name, int32_t position);
    void SetCacheMemLevel(const char* name, int32_t level);
    void SetCacheMemCurContribute(const char* name, int32_t value);
    void SetCacheMemAllContribute(const char* name, int32_t value);
    void SetCacheMemOffline(const char* name, uint32_t time);
    void SetCacheMemLandId(const char* name, int32_t id);
    void SetCacheMemLandArea(const char* name, int32_t area);
    void SetCacheWeekTimestamp(const char* name, uint32_t time);
    void SetCacheMonthTimestamp(const char* name, uint32_t time);
    void SetCacheMemStatistic(const char* name, int32_t kind, int32_t timeType, uint32_t value);
    int32_t GetCacheMemPosition(const char* name) const;
    int32_t GetCacheMemLevel(const char* name) const;
    int32_t GetCacheCurContribute(const char* name) const;
    int32_t GetCacheAllContribute(const char* name) const;
    uint32_t GetCacheOffLineTime(const char* name) const;
    int32_t GetCacheMemLandId(const char* name) const;
    int32_t GetCacheMemLandArea(const char* name) const;
    // A history line of kind 0..3 (a name; a level; a building and level; a name, text and value).
    void PushCacheCourseData(const char* name, int32_t kind, const char* text, int32_t value);
    // Every 100 passes: online members' facets check their statistics and prayers; offline
    // members' week and month statistics are reset here.
    void DoChkStatisticAndPrayCnt();
    // ---- the lists players page through (zor_cleaguequeries.cpp); each answers the online
    // player of that id and does nothing for one not online
    void QueryMem(uint32_t playerId, uint32_t listKind, uint32_t coreOnly, int32_t count, int32_t begin,
                  int32_t sortKey, int32_t direction);
    void SendSrhMemInfo(SCPlayer* player, uint32_t coreOnly, int32_t count, int32_t begin, int32_t sortKey,
                        int32_t direction);
    void SendSrhCoreMemInfo(SCPlayer* player);
    void QueryStatistic(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey, int32_t direction,
                        uint32_t timeType);
    void SendSrhMemStatisticInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey, int32_t direction,
                                 uint32_t timeType);
    void QueryQuitMem(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void SendSrhQuitMemInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void QueryCourse(uint32_t playerId, int32_t count, int32_t begin);
    void SendSrhMemCourseInfo(SCPlayer* player, int32_t count, int32_t begin);

    // ---- applications, joining and the leader election (zor_cleagueapply.cpp)
    static constexpr size_t kApplyHeld = 100;
    void OnLoadOflOp(IProcResult* result);
    void OnAddOflOp(IProcResult* result);
    void QueryApplyIn(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void SendSrhApplyInInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void QueryApplyLand(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void SendSrhApplyLandInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey, int32_t direction);
    void QueryApplyLeader(uint32_t playerId, int32_t count, int32_t begin);
    void QueryLandApplyPly(uint32_t playerId, int32_t landId, int32_t area);
    void SendSrhLandApplyPly(SCPlayer* player, int32_t landId, int32_t area);
    void SendSrhApplyLeaderInfo(SCPlayer* player, int32_t count, int32_t begin);
    void RspReplyApplyIn(SCPlayer* replier, uint32_t accept, int32_t operation, const char* applicantName);
    void RspReplyApplyLand(SCPlayer* replier, uint32_t accept, int32_t operation, const char* applicantName);
    void RspCleanAppIn(SCPlayer* replier);
    void RspCleanAppLand(SCPlayer* replier);
    // Operation -1 empties the whole list and answers true.
    bool DeleteApplyInOflOp(int32_t operation, SLeagueApplyInInfo& out);
    bool DeleteApplyLandOflOp(int32_t operation, SLeagueApplyLandInfo& out);
    const char* GetApplyInOflOpPlyUUID(int32_t operation) const;
    const char* GetApplyLandOflOpPlyUUID(int32_t operation) const;
    size_t GetApplyInCnt() const { return applyIns.size(); }
    const std::map<int32_t, SLeagueApplyInInfo>& GetApplyIns() const { return applyIns; }
    const std::map<int32_t, SLeagueApplyLeaderInfo>& GetApplyLeaders() const { return applyLeaders; }
    void RspRespond(SCPlayer* player);
    void RspReplyInvite(SCPlayer* player);
    // A founding with its supporters becomes a league: SetSocietyState(1) with the founding
    // context of the asking player; true when queued.
    bool ChgStateToCreated(uint32_t playerId);
    void OnCrtSucess(IProcResult* result);
    void OnApplyLeaderJudgeLoop();
    void StartApplyLeader();
    void EndApplyLeader();
    void CancelApplyLeader(const char* applicant);
    uint32_t GetApplyLeaderState() const { return applyLeaderState; }
    // A league-wide message of a society string with up to seven texts.
    void LeagueMsg(int32_t stringId, const std::string* args, int count) const;

    // ---- storage (zor_cleaguestore.cpp)
    bool LoadLeagueUUID(IProcResult* result);
    void OnLoad(IProcResult* result);
    void OnLoadData(const uint8_t* blob, int32_t length);
    bool LoadLeagueLeader(IProcResult* result);
    void SaveStrategy();
    // The blob as SaveData writes it; its length, 0 when it does not fit.
    uint32_t PackData(uint8_t* out) const;
    bool SaveDeclaration(const char* text);
    bool SaveBulletin(const char* text);
    bool SavePosName(const char* const names[5]);
    int32_t SavePosPower(int32_t position, uint32_t power);
    int32_t SaveWarLimit(int32_t position, int32_t contribution, int32_t level);
    void SaveLgName(const char*) {}
    void SetScore(int32_t index, int32_t value, uint32_t force);
    int32_t GetScore(int32_t index) const { return index >= 0 && index < 2 ? m_Scores[index] : 0; }
    void SaveScore();

    // ---- messages to the worlds (zor_cleaguemsg.cpp)
    bool SyncAllInfo(const char* bulletin, const char* declaration, const char* const names[5], int32_t warA,
                     int32_t warB, int32_t warC);
    bool SyncBulletin(const char* text, uint32_t save);
    bool SyncDeclaration(const char* text, uint32_t save);
    bool SyncInfoBase();
    bool SyncUnaryAttr();
    bool SyncCompoundAttr();
    bool SyncShrDataAttr();
    void SyncStrategy();
    bool SyncLeagueName(const char* name, uint32_t save);
    bool SyncPositionName(const char* const names[5], uint32_t save);
    bool SyncPositionPower(int32_t position, uint32_t power, uint32_t save);
    bool SyncLeagusSkill(uint32_t skill, int32_t level, uint32_t save);
    void SyncPray();
    bool SyncPrayData(const uint8_t* data, uint32_t length, uint32_t markDirty);
    bool SyncWarLimit(int32_t position, int32_t contribution, int32_t level, uint32_t save);
    bool SyncApplyLeaderState();
    bool SendOflResult(int32_t operation, int32_t result, uint8_t type);
    bool BroadcastPower(int32_t event, uint32_t power, uint32_t exceptPlayerId, int32_t param);
    // Entries of subs 6, 7 and 8; each clears the markers it carries.
    uint32_t PackUnary(uint8_t* out);
    uint32_t PakCompound(uint8_t* out);
    uint32_t PakShrData(uint8_t* out);

    // ---- timers, upkeep, unloading and deletion (zor_cleaguetimer.cpp)
    void TimeTrigger1FPS();
    // The once-a-second work of a second in which nothing changed and nothing but the periodic
    // checks falls due (no save entry, no change to send, no world change bit, no upkeep hour, no
    // time reached, no unloading, no status): counts the tick, runs the members' check every 100 and the
    // score save every 60, and answers true; otherwise false and the caller runs
    // TimeTrigger1FPS, which does the same and more.
    bool QuietSecond(uint32_t now, uint32_t nowMs) {
        if ((m_Dirty | m_SyncDue) != 0 || now >= m_QuietUntil) return false;
        if (unRegTimeMs != kNever && int32_t(nowMs - unRegTimeMs) >= 0) return false;
        if (!statusList.empty()) return false;
        const int32_t tick = tickCount + 1;
        if (tick % kPassesPerHour == 0) return false;
        if (m_ShrData.GetCWShrIData(league_shrcw_chg_bits) != 0) return false;
        tickCount = tick;
        if (tick % kPassesPerStatistic == 0) DoChkStatisticAndPrayCnt();
        if (tick % kPassesPerMinute == 0) SaveScore();
        return true;
    }
    // What QuietSecond reads (the block's change bits and the fields after the block), for the
    // pass to fetch ahead.
    void PrefetchQuiet() const {
        __builtin_prefetch(&m_Dirty);
        __builtin_prefetch(reinterpret_cast<const char*>(&m_Dirty) - kQuietBitsAhead);
    }
    void ChkShrDataFlag();
    void ActiveLmtCntReset();
    void DoMaintain();
    // The hourly upkeep's steps: prosperity falls with the house level; popularity moves by the
    // band of the members online; the level drops when popularity or gold ran out.
    void ProsperityMaintain();
    void PopularityMaintain();
    void ChkScale();
    // The weekly war-flag reset: attribute 21 back to 0 once its reset time has come.
    void OnWarFlagenJudgeLoop(uint32_t now);
    void OnloadChkMaintain(uint32_t unloadTime);
    uint32_t CalDeleteTimeByMaintain() const;
    int32_t GetBaseMaintainGold() const;
    int32_t GetNormalMaintainGold() const;
    bool CanBeNormalMaintain() const;
    bool IsTimeToUnReg() const;
    void SetUnRegTime(uint32_t ms);
    void RefUnRegTime();
    void PreUnRegOp();
    bool IsTimeToDelete() const;
    void SetDeleteTime(uint32_t time);
    void ChkDiscussExp();
    int32_t GetTickCount() const { return tickCount; }

    // ---- score, awards, arms goods, skills and prayers (zor_cleagueeconomy.cpp)
    int32_t CalScoreValue() const;
    int32_t GetScoreValue();
    void WarAwardScore(int32_t warLevel, int32_t rank);
    void DoWarAwardScore(int32_t score);
    int32_t GetWarAwardScore() const { return warAwardScore; }
    void WarAwardLeader(int32_t warLevel, int32_t rank);
    void WarAwardItem(int32_t warLevel, int32_t rank);
    int32_t GetArmsLimitPreWeek() const;
    void ChgLeagueGoodsLeftCnt(int32_t count);
    void ResetLeagueGoodsLeftCnt() { ChgLeagueGoodsLeftCnt(0); }
    void ResetLeagueGoodsGrabCnt() { ResetGoodsDayCnt(league_shrcw_arms_grab); }
    void ResetLeagueGoodsStolenCnt() { ResetGoodsDayCnt(league_shrcw_arms_stolen); }
    void ResetLeagueGoodsAddPreDay() { ResetGoodsDayCnt(league_shrcw_arms_add_day); }
    void ResetLeagueGoodsDecPreDay() { ResetGoodsDayCnt(league_shrcw_arms_dec_day); }
    void OnArmsGoodsJudgeLoop();
    void SendArmsGoodsInfoToGS();
    int32_t GetRealySkillLv(uint32_t id) const;
    int32_t GetSkillLv(uint32_t id) const;
    int32_t GetSkillLvLmt(uint32_t id) const;
    int32_t GetNeedDisExp(uint32_t id) const;
    // The discussion points a skill at that stored level needs for the next one.
    int32_t NeedDisExpAt(uint32_t id, int32_t level) const;
    void SetSkillLevel(uint32_t id, int32_t level);
    bool AddPrayable(uint32_t group, uint32_t id);
    void RmvPrayable(uint32_t group, uint32_t id);
    const SPrayData& GetPrayData() const { return prayData; }
    void RefShopItemCnt();
    bool ChkModBullOpTime();
    bool ChkModDeclOptime();
    void SSOTLeagueLvUp();
    void SSOTLeagueMemAdd();
    void SSOTLeagueSkillLvUp();

    // ---- statuses
    SLeagueStatusList& GetStatusList() { return statusList; }

    // ---- league tasks (zor_cleaguetasks.cpp): a queue of the table's enabled rows in which the
    // executing task and the waiting ones come first, in the order they will execute
    enum SLgTaskState : uint8_t { kTaskNormal = 0, kTaskClosed = 1, kTaskProcess = 2, kTaskWaiting = 3 };
    struct SLgTaskInfo {
        uint32_t leagueTaskId = 0;
        uint32_t taskId = 0;
        uint8_t state = kTaskNormal;
        uint32_t level = 0;
        int32_t completed = 0;
    };
    // Positions in the queue; the queue's size stands for its end.
    void LoadTaskCfg();
    size_t GetTaskPosById(uint32_t leagueTaskId);
    void RspPubTask(uint32_t leagueTaskId);
    bool ProcTaskToWaitExec(size_t entry);
    void ProcTaskToExec(size_t entry);
    void ActiveExecTask();
    void OnPlyCompleteTask(SCPlayer* player, uint32_t leagueTaskId);
    void RspChgTaskPos(uint32_t leagueTaskIdA, uint32_t leagueTaskIdB);
    void AddTaskToAll(uint32_t taskId) const;
    void DelTaskToAll(uint32_t taskId) const;
    static void AddTaskToPly(SCPlayer* player, uint32_t taskId);
    static void DelTaskToPly(SCPlayer* player, uint32_t taskId);
    void SyncTaskBaseToLeader() const;
    void SyncTaskStateToLeader(size_t entry) const;
    void SyncTaskProcToLeader(size_t entry) const;
    void SyncTaskPosSwitchToLeader(uint32_t taskId, uint32_t otherTaskId) const;
    const std::vector<SLgTaskInfo>& GetTasks() const { return m_Tasks; }
    // The executing task's position in GetTasks(), or its size when none executes.
    size_t GetCurrentTask() const { return currentTask; }

    // ---- land maps and instances (zor_cleaguelands.cpp)
    void TransPlayerToHouse(SCPlayer* player, uint32_t spot);
    void TransPlayerToMap(SCPlayer* player, int32_t area, uint32_t spot);
    void ResetInstance(uint32_t mapTmpId);
    void OnInstanceDestroy(uint32_t mapTmpId) { instanceTickets.SetInstanceID(mapTmpId, 0); }
    int32_t GetPlayerCntInLeagueMap() const;

private:
    bool ChkChgUnaryAttr(int32_t index, int32_t& value) const;
    void DoChgUnaryAttr(int32_t index, int32_t value);
    void ResetGoodsDayCnt(SLeagueShrCenterWorldWIData index);
    void SSOTEvent(int32_t status) const;
    // The 124-byte answer context of an application reply (kind 2 join, 3 land).
    static void ReplyContext(uint8_t* ctx, uint32_t replierId, uint8_t kind, const char* name, const char* uuid);
    uint32_t EnsureInstance(uint32_t mapTmpId);
    void DettachAllMember();
    // The online cached members' center records learn that their league part is ready.
    void NotifyDataReady();
    bool SendToWorlds(const uint8_t* msg, uint32_t len) const;
    // A message of the entries pack writes (none: nothing sent).
    bool SendEntries(uint8_t sub, uint32_t (SCLeagueObj::*pack)(uint8_t*), uint32_t entrySize);
    void Head(uint8_t* msg, uint8_t sub) const;
    // Runs save entry type unless the league is not loaded, or the server is data-limited and the
    // entry is not the arms goods.
    bool RunSave(int32_t type);
    // The first second at which the once-a-second work has timed work again (a weekly reset, the
    // war-flag reset, a day's or week's arms-goods reset), at most half an hour ahead; 0 for a
    // league whose pass is never quiet (not loaded, not usable, data-limited server).
    void PlanQuietSeconds(uint32_t now);
    // The first second at which the leader election has a step to look at; never when none
    // lies ahead.
    uint32_t ElectionDue(uint32_t now) const;
    // The save operations of saveTable, one per SSaveDataType; true when the call was queued.
    bool SaveData();
    bool SaveLevel();
    bool SaveRate();
    bool SaveRecycleTime();
    bool SaveGold();
    bool SaveResource();
    bool SaveProsperity();
    bool SaveCurBuild();
    bool SaveCurProgress();
    bool SaveBuildLevel();
    bool SaveWarSignupMoney();
    bool SaveArmsGoods();
    using SSaveOp = bool (SCLeagueObj::*)();
    static const SSaveOp saveTable[kSaveNum];
    // Recomputes the league level, then stores the catch-up's results (OnloadChkMaintain).
    void StoreCatchUp(int32_t level, int32_t prosperity, int32_t popularity, int32_t gold, int32_t resource,
                      int32_t skill, int32_t points, int32_t skillLevel);

    // The block's change bits are its last values: the fields QuietSecond reads for every league
    // every second follow them, so that one or two cache lines hold what a quiet second reads.
    SCWLeagueShrData m_ShrData;
    uint32_t m_Dirty = 0;    // bit t: save entry t is dirty
    uint32_t m_SyncDue = 0;  // 1 once a change marker was set (attribute, rate, shared value, prayer)
    uint32_t m_QuietUntil = 0;
    int32_t tickCount = 0;
    uint32_t unRegTimeMs = kNever;
    SLeagueStatusList statusList;  // ticked each second: QuietSecond reads whether it is empty
    uint32_t m_Serial = 0;
    uint32_t m_CreateTime = 0;
    uint32_t m_Loaded = 0;
    uint32_t m_Unregistered = 0;  // set by the module when it tells the worlds the league goes away
    uint32_t deleteTime = kNever;
    SInstanceTicketSet instanceTickets;
    // Base block, zeroed by Init.
    char m_LeagueId[50] = {};
    char m_LeaderId[50] = {};
    char m_LeagueName[17] = {};
    char leaderName[17] = {};
    int32_t m_Unary[league_unary_num] = {};
    SCompoundVar m_Compound[league_compound_num];
    int32_t leaderProf = -1;
    uint8_t unaryChanged[league_unary_num] = {};
    uint8_t compoundChanged[league_compound_num] = {};
    uint8_t shrChanged[league_shrcw_num] = {};
    uint32_t positionPower[5] = {4094, 766, 14, 0, 0};
    int32_t dbIndex = -1;
    SLeagueMemInfo* FindMem(const char* name);
    const SLeagueMemInfo* FindMem(const char* name) const;

    std::map<std::string, SLeagueMemInfo> m_Members;  // by role name
    std::vector<SLeagueQuitMemInfo> quitMembers;
    std::deque<SLeagueCourseInfo> m_Course;  // newest first
    std::map<int32_t, SLeagueApplyInInfo> applyIns;  // by operation id
    std::map<int32_t, SLeagueApplyLandInfo> applyLands;
    std::map<int32_t, SLeagueApplyLeaderInfo> applyLeaders;
    SPrayData prayData;
    uint8_t prayChanged = 0;
    std::vector<SLgTaskInfo> m_Tasks;
    size_t currentTask = 0;  // m_Tasks.size(): none executes
    std::map<uint32_t, int32_t> m_Skills;  // the league skills of the settings, by id
    uint32_t bulletinOpMs = 0, declarationOpMs = 0;
    int32_t m_Scores[2] = {};
    uint32_t scoreTimes[2] = {};
    uint8_t scoreChanged[2] = {};
    uint32_t m_WarAward[4] = {};
    uint32_t m_Flags = 0;
    uint32_t actLimitResetTime = 0;
    int32_t scoreValue = 0;
    int32_t warAwardScore = 0;
    int32_t warSignupMoney = 0;
    uint32_t applyLeaderState = 0, applyLeaderTime = 0;
    uint32_t goodsDayTime = 0, armsGoodsTime = 0;
    uint32_t warFlagResetTime = 0;
    // Dates of the times above as the once-a-second checks compare them, kept for the time they
    // were taken from (a time changes rarely; its date is worked out once).
    struct SDayOf {
        uint32_t time = 0xFFFFFFFFu;
        int32_t year = 0, month = 0, day = 0, weekday = 0;
    };
    // The date of time, taken again only when time is not the one cached.
    static const SDayOf& DayOf(SDayOf& cache, uint32_t time);
    SDayOf m_GoodsDay, m_ArmsDay;
    uint32_t m_ActResetFor = 0, m_ActResetDue = 0;  // the week's reset moment of actLimitResetTime
};

// The settings every league of the center reads: the center league module's, or defaults (all
// zero) without one.
const SCLeagueSettings& SCLeagueSettingsOf();
// The center league's millisecond clock (SGetMilliSecondes unless the module was given another).
uint32_t SCLeagueNowMs();
