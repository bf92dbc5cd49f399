// SCPlayerLeague: the league facet of a center player, held by value in its record. It keeps the
// player's membership (the league, kept by the league module, and the position), the member's own
// counters (contributions, statistics, prayer count, house land), loads them from the member row
// when the player comes online, saves each changed group with its procedure, attaches the player
// to the league object and detaches him, and tells his world about changes. It also takes the
// payment platform's answer to the player's league founding (the platform's group id) and
// carries out the player's league requests with their procedures' answers. Center core thread
// only.
#pragma once

#include <cstdint>

#include "league/zor_leaguememsync.h"

class IProcResult;
class SCLeagueObj;
class SCPlayer;

enum SLeagueMemUnaryAttrType : int32_t {
    league_memunary_week_stamp = 15,
    league_memunary_month_stamp = 16,
    league_memunary_cur_contribute = 17,
    league_memunary_all_contribute = 18,
    league_memunary_level = 19,
    league_memunary_pray_stamp = 20,
    league_memunary_num = 21
};
enum SLeagueMemSaveMaskType : int32_t {
    league_memsave_build_cnt = 0,
    league_memsave_protect_cnt,
    league_memsave_store_gold,
    league_memsave_store_ib,
    league_memsave_race_cnt,
    league_memsave_week_stamp,
    league_memsave_month_stamp,
    league_memsave_contribute,
    league_memsave_pray_info,
    league_memsave_num
};

class SCPlayerLeague {
public:
    static constexpr int32_t kStatKinds = 5;
    static constexpr int32_t kTimeTypes = 3;
    static constexpr int32_t kNoPosition = -1;

    // ---- life (the center player)
    bool Init(SCPlayer* player);
    void Unit();
    // Queues the member row (LoadSocietyMem) with the player's context; false without a player.
    bool Load(const uint8_t* ctx, uint32_t length);
    void OnLoad(IProcResult* result);
    bool Save();
    void Online();
    void Offline();
    void OnMemLevelChg(int32_t level) { SetUnaryAttr(league_memunary_level, level); }
    void OnCurContributeChg(int32_t value) { SetUnaryAttr(league_memunary_cur_contribute, value); }
    void OnAllContributeChg(int32_t value) { SetUnaryAttr(league_memunary_all_contribute, value); }

    // ---- membership
    void AttachLeague(const char* leagueUuid, int32_t position, uint32_t isNewMember);
    void DettachLeague(uint32_t isQuit, const char* reason, int32_t landCount, const char* landOwner,
                       int32_t landArea);
    void LeagueUnRegOp();
    const char* GetLeagueUUID() const;
    SCLeagueObj* GetLeagueObj() const { return m_League; }
    // The league when it is usable (state 1); null otherwise.
    SCLeagueObj* GetUsableLeague() const;
    int32_t GetPosition() const { return m_Position; }
    uint32_t GetJoinTime() const { return joinTime; }
    uint32_t IsLoaded() const { return m_Loaded; }

    // ---- values
    int32_t GetUnaryAttr(int32_t index) const {
        return index >= 0 && index < league_memunary_num ? m_Unary[index] : 0;
    }
    void SetUnaryAttr(int32_t index, int32_t value);
    int32_t GetStatisticVal(int32_t kind, int32_t time) const;
    void SetStatisticVal(int32_t kind, int32_t time, int32_t value);
    void ModStatisticVal(int32_t kind, int32_t time, int32_t delta);
    void ModStatisticAllTimeVal(int32_t kind, int32_t delta);
    int32_t GetSyncAttr(int32_t index) const {
        return index >= 0 && index < league_memsync_num ? m_Sync[index] : 0;
    }
    void SetSyncAttr(int32_t index, int32_t value, uint32_t sendToWorld);
    void SyncAttr(SLeagueMemSyncAttrType index, int32_t value);
    void DoChkStatistic();
    void DoChkPrayCnt();
    void MakeSaveDirtyFlag(SLeagueMemSaveMaskType mask);
    bool IsSaveDirty(SLeagueMemSaveMaskType mask) const {
        return mask >= 0 && mask < league_memsave_num && (m_SaveDirty >> mask & 1u) != 0;
    }
    void SaveMemStrategy();
    void SetDirtyFlag();

    // ---- checks
    bool HavePower(uint32_t mask) const;
    bool CanInLeague() const;
    bool CanCrtLeague() const;
    bool CanApplyLeague() const;
    bool CanRespondLeague() const;

    // ---- the script API (0 or nothing unless the league is usable)
    uint32_t IsInLeague() const { return GetUsableLeague() != nullptr ? 1 : 0; }
    bool CanPray(uint32_t id) const;
    int32_t GetPrayCntLmt(uint32_t) const;
    bool AddPrayable(uint32_t group, uint32_t id);
    void RmvPrayable(uint32_t group, uint32_t id);
    int32_t GetLgresource() const;
    void CostLgResource(int32_t amount);
    int32_t GetSkillLv(uint32_t skill) const;
    int32_t GetSkillLvLmt(uint32_t skill) const;

    // A test or the league module attaches a league directly (no membership change).
    void SetLeagueObj(SCLeagueObj* league) { m_League = league; }

    // ---- messages to the player's world
    bool NotifyBaseEvent(int32_t event, int32_t value);
    // Gives back money the world took for a request that failed (kind 0 founding, 1 position
    // names, 2 stored gold); a player on no world gets it as a system mail.
    void OnRevertPlayerGold(int32_t amount, int32_t kind);
    // The refund as a system mail to roleName on database dbSelector (-1 the default).
    static void MailRefund(const char* roleName, int32_t amount, int32_t dbSelector);

    // ---- the player's requests (zor_cplayerleaguereq.cpp); each checks, then queues its
    // procedure or does the change, and shows the player a society code where one is named
    void RspCrt(const char* name, const char* declaration);
    void GMRspCrt(const char* name);
    // The payment platform's answer to the founding's group request.
    void CreateLeague(uint32_t groupId, bool succeeded);
    uint32_t IsCreating() const { return m_Creating; }
    void RspApply(const char* leagueName, const char* reason);
    void RspApplyLand(uint32_t landId, int32_t area);
    void RspApplyLeader();
    void RspCancelResp();
    void RspQuit(const char* reason);
    void RspKick(const char* name, int32_t view);
    void RspTrfLeader(const char* name, int32_t view);
    void RspPromotMem(const char* name, int32_t view);
    void RspDemotMem(const char* name, int32_t view);
    void RspModTarPos(const char* name, int32_t newPosition, uint32_t promote, uint32_t thenSelf,
                      int32_t selfPosition, int32_t kind, int32_t view);
    void RspResign(int32_t view);
    void RspModSelfPos(int32_t position, int32_t view);
    void RspRecoverHouse(const char* name, int32_t view);
    void RspInvite(const char* name, const char* text);
    void RspInviteRsp(const char* name);
    void RspModPosName(const char* text, const char* name0, const char* name1, const char* name2,
                       const char* name3, const char* name4);
    void RspModPosPower(int32_t position, uint32_t mask);
    void RspModBulletin(const char* leagueUuid, const char* text);
    void RspModDeclaration(const char* leagueUuid, const char* text);
    void RspModLgName(const char* leagueUuid, const char* text);
    void RspSetTax(int32_t rate0, int32_t rate3, int32_t rate2);
    void RspWarLimit(int32_t position, int32_t contribution, int32_t level);
    void RspBuild(int32_t type);
    void RspCancelBuild();
    void RspDisSkill(uint32_t skill);
    void RspCalDisSkill();
    void RspStoreIB(int32_t amount);
    void RspStoreGold(int32_t amount);
    void RspStoreSilver(int32_t) {}
    void RspFetchSilver(int32_t) {}
    // Another player joined or left through this player's answer.
    void OnMemJoinLeague(const char* name, int32_t position);
    void OnMemQuitLeague(const char* name, const char* reason, int32_t landCount, const char* landOwner,
                         int32_t landArea);
    // The answers of the requests' procedures (subs 13..25 of the league module).
    void ProcessDbRet(IProcResult* result);
    // A founding that has enough supporters becomes a league (SetSocietyState); true when queued.
    bool DoChkRespondMem();
    bool CanBuild(int32_t type) const;
    bool CanCancelBuild() const;
    bool CanDisSkill(uint32_t skill) const;
    bool CanCancelDisSkill() const;
    int32_t GetRealySkillLv(uint32_t skill) const;
    int32_t GetSkillUpNeedCost(uint32_t skill) const;
    int32_t GetSkillUpNeedLevel(uint32_t skill) const;
    void SetPosition(int32_t position) { m_Position = position; }

private:
    // The power, time and funds checks of a bulletin or declaration change and its payment;
    // false (the world told with the refusal event) when one fails.
    bool PayTextChange(SCLeagueObj* league, bool (SCLeagueObj::*timeOk)(), int32_t refused, int32_t cost);
    // A new member of a usable league: his welcome text, and his arrival told to the league.
    void WelcomeToLeague();
    // The founding request once its name is checked (systemCreate 1: a game master's).
    void BeginCreate(const char* name, const char* declaration, uint32_t systemCreate);
    // Sub 13, the load answer: its context is read and nothing is done with it.
    void ProcDBLoad(IProcResult* result);
    void OnCreated(IProcResult* result);
    void OnRespondWithdrawn(IProcResult* result);
    void OnInviteAnswered(IProcResult* result);
    void OnApplyAnswered(IProcResult* result);
    void OnLandApproved(IProcResult* result, const char* name, const char* uuid);
    void OnQuit(IProcResult* result);
    void OnKicked(IProcResult* result);
    void OnTargetPosChanged(IProcResult* result);
    void OnSelfPosChanged(IProcResult* result);
    void ProcDBTrfLeader(IProcResult* result);
    void OnHouseRecovered(IProcResult* result);
    void OnResponded(IProcResult* result);
    // The member list of view again after a change (view 2 the statistics).
    void RefreshMemList(int32_t view);
    // A context of the requests: 10, sub, the player id, then the request's bytes.
    uint32_t PlayerContext(uint8_t* ctx, uint8_t sub) const;

    // The save functions of kSaveTable, one per SLeagueMemSaveMaskType; true when the call was
    // queued. The statistics and the stamps need a usable league.
    bool SaveMemBuildCnt();
    bool SaveMemProtectCnt();
    bool SaveMemStoreGold();
    bool SaveMemStoreIB();
    bool SaveMemRaceCnt();
    bool SaveWeekTimestamp();
    bool SaveMonthTimestamp();
    bool SaveContribute();
    bool SavePrayInfo();
    using SSaveFn = bool (SCPlayerLeague::*)();
    static const SSaveFn kSaveTable[league_memsave_num];
    // The week, month and all-time values of statistic kind 0..4; unary 15 or 16.
    bool SaveStatistic(int32_t kind);
    bool SaveStamp(int32_t index);
    // Whether a member save may run: a player, a league, a server that keeps league data.
    bool CanSave() const;
    // The level check of founding and applying: no league, or one neither usable nor being
    // founded, or one being founded by another founder.
    bool FreeForLeague(int32_t level) const;
    void ClearValues();

    SCPlayer* m_Player = nullptr;
    SCLeagueObj* m_League = nullptr;
    int32_t m_Position = kNoPosition;
    uint32_t joinTime = 0xFFFFFFFFu;
    uint32_t m_Loaded = 0;
    uint32_t m_SaveDirty = 0;  // bit m: save group m is dirty
    int32_t m_Unary[league_memunary_num] = {};
    int32_t m_Sync[league_memsync_num] = {};
    // The pending founding.
    uint32_t m_Creating = 0;
    char createName[17] = {};
    char createDeclaration[257] = {};
    uint32_t m_SystemCreate = 0;
};
