// SPlayerLeague: the league facet of a world player, held by value in its SPlayer. It keeps the key
// of the player's league and the world's mirror of it (SLeagueObj, not owned: the league module's),
// the player's position, the three member values the center copies to the world and the drawn but
// uncollected prayer item. It books contribution, counts the entries into the league war maps,
// turns the center's player messages (entries 24..39) and the league list search into client
// packets of family 134, and holds the script-bound league requests, which check what the world
// knows and then send one "CLeagueMgr:" call to the center. Called on the player's world core thread
// only.
#pragma once

#include <cstdint>

#include "league/zor_leaguememsync.h"
#include "league/zor_leagueproto.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SLeagueObj;
class SMap;
class SNpc;
class SPlayer;

enum SLeaguePosition : int32_t {
    league_position_invalid = -1,
    league_position_leader = 0,
    league_position_vice = 1,
    league_position_official = 2,
    league_position_elite = 3,
    league_position_member = 4,
    league_position_num = 5
};

class SPlayerLeague : public SPlayerFacet {
public:
    SPlayerLeague();

    // ---- lifecycle and the hooks of SPlayer
    void Init(int32_t playerIndex);
    void Unit();
    void Online();
    void Offline();
    void AttachWolrd();
    void DettachWolrd();
    void OnEnterMap(SMap* map);
    void OnLeaveMap(SMap* map);

    // ---- membership
    void AttachLeague(const char* key, int32_t position);
    void DettachLeague();
    void LeagueUnRegOp();
    void NtyBaseEvent(int32_t event, int32_t arg);
    void SyncAttr(int32_t index, int32_t value);
    int32_t GetSyncAttr(int32_t index) const;
    void SetSyncAttr(int32_t index, int32_t value);
    SLeagueObj* GetLeagueObj() const { return m_League; }
    const char* GetLeagueUUID() const { return m_LeagueKey; }
    int32_t GetPosition() const { return m_Position; }
    int32_t GetExchangeItem() const { return m_ExchangeItem; }

    // ---- contribution (current: task value 24; total: rank score 43)
    int32_t GetCurContribute() const;
    int32_t GetAllContribute() const;
    void SetContribute(int32_t value);
    // False (nothing taken) without a league.
    bool CostContribute(int32_t value);
    void GainedContribute(int32_t value);
    void SetAllContribute(int32_t value);

    // ---- money
    // Money per unit of contribution that storing gold gives and a refused store takes back.
    static constexpr int32_t kStoreGoldUnit = 1000;
    bool ChkGoldMoney(int32_t n) const;
    bool ChkIB(int32_t n) const;
    bool CostPlayerGold(int32_t n, int32_t kind);
    int32_t CostIBByStore(int32_t) const { return 0; }

    // ---- queries (0, "" or false without a usable league unless said otherwise)
    bool IsUsable() const;
    int32_t IsInLeague() const { return IsUsable() ? 1 : 0; }
    bool HavePower(uint32_t power) const;
    const char* GetLeagueName() const;
    int32_t GetLeagueLevel() const;
    int32_t GetLeagueMemCnt() const;
    int32_t GetLeagueSkillLv(uint32_t skill) const;
    int32_t GetLeagueSkillLvLmt(uint32_t skill) const;
    int32_t GetSkillUpNeedCost(uint32_t skill) const;
    int32_t GetSkillUpNeedLevel(uint32_t skill) const;
    int32_t GetSkillUpIncMaintain(uint32_t skill) const;
    int32_t GetMaintainAfterSkillUp(uint32_t skill) const;
    int32_t GetPrayCntLmt(uint32_t) const;
    bool CanPray(uint32_t skill) const;
    int32_t GetHouseMapTmpID() const;
    int32_t IsMapSameLeague() const;
    bool LandHaveBelong(int32_t) const { return false; }
    int32_t HaveLand() const { return m_SyncAttr[league_memsync_land_id] != 0 ? 1 : 0; }
    int32_t GetLandId() const { return m_SyncAttr[league_memsync_land_id]; }
    int32_t GetLandArea() const { return m_SyncAttr[league_memsync_land_area]; }
    // A unary attribute of the mirror; 0 without one.
    int32_t GetLgUnaryAttr(int32_t attr) const;
    void Harvest(int32_t, SNpc*) {}

    // ---- the league's shared block
    bool ChkSaleItemCnt(int32_t item, int32_t count) const;
    void CostSaleItemCnt(int32_t item, int32_t count);
    bool IsPrayFlagChgd() const;
    void MarkPrayFlag();
    void CleanPrayFlag();

    // ---- the league switch status
    void AddLeagueStatus(uint32_t tpl);
    bool ChkSelfLgSwitchBuff() const;
    void RefLgSwitchBuff();
    int32_t ChkLgSwitchBuff(const char* name) const;

    // ---- client notices
    void NotifyExchange(int32_t item, int32_t drawsLeft);
    void RecvInvite(const char* inviter, const char* league);
    void RecvInviteRsp(const char* inviter, const char* league);
    void RecvApplyLand(int32_t a, const char* name, int32_t b, int32_t c, int32_t d, int32_t e);
    void RecvApplyIn(int32_t a, const char* name, int32_t b, int32_t c, const char* text, uint32_t d);
    void RspOpenSignupLgWar();
    void ReqOpenTransUI();
    void RspOpenWarLimit();

    // ---- the center's player messages (entries 24..39 of the league channel, whole message and
    // length, handed on by the league module) and the list search
    void ProcessC2WSyncPlayerInfo(const uint8_t* data, int32_t length);
    // 25..39: the message's bytes after the player id, behind [134][client sub] (PlayerReplyLayout).
    void ProcessC2WSyncPlayerLeave(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerApplyInOflOp(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerApplyLandOflOp(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhMem(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhCoreMem(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhQuitMem(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhStatistic(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhCourse(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhApplyIn(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhApplyLand(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhApplyLeader(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhLandAppPly(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhWarSign(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhWarRank(const uint8_t* data, int32_t length);
    void ProcessC2WSyncPlayerSrhWarAgainst(const uint8_t* data, int32_t length);
    void RspSrhLgLs(int32_t start, const char* filterA, const char* filterB, int32_t sortByte, int32_t p5,
                    int32_t p6, int32_t p7, int32_t p8);
    // Context byte 1 = 2: the league list answer (ProcDBSrhLgLs); other kinds are not the facet's.
    void ProcessDbRet(IProcResult* result);

    // ---- membership and administration requests
    void RspCrt(const char* name, const char* text);
    void GMRspCrtLeague(const char* name);
    void RspApply(const char* league, const char* reason);
    void RspRespond(const char* league);
    void RspCancelResp();
    void RspInvite(const char* target, const char* league);
    void RspInviteRespond(const char* target);
    void RspReplyInvite(uint32_t accept, const char* inviter, const char* league);
    void RspQuit(const char* reason);
    void RspKick(const char* member, int32_t x);
    void RspPromotMem(const char* member, int32_t position);
    void RspDemotMem(const char* member, int32_t position);
    void RspTrfLeader(const char* member, int32_t newPosition);
    void RspResign(int32_t x);
    void RspApplyLeader();
    void RspCancelApplyLeader();
    void RspModPosPower(int32_t position, uint32_t powers);
    void RspChgLeagueName(const char* newName);
    void RspChgPosName(const char* pos0, const char* pos1, const char* pos2, const char* pos3, const char* pos4);
    void RspModDeclaration(const char* text);
    void RspModBulletin(const char* text);
    void RspSetTax(int32_t rate0, int32_t rate3, int32_t rate2);
    void RspPubTask(uint32_t task);
    void RspChgTaskPos(uint32_t task, int32_t position);
    void CompleteLgTask(uint32_t task);
    void RspReplyApplyIn(uint32_t applicant, int32_t answer, const char* name);
    void RspReplyApplyLand(uint32_t applicant, int32_t answer, const char* name);
    void RspCleanAppIn();
    void RspCleanAppLand();
    void RspRecoverHouse(const char* member, int32_t x);
    void RspSrhMem(int32_t start, uint32_t coreOnly, int32_t sortField, int32_t sortType);
    void RspSrhCoreMem(const char* league);
    void RspSrhQuitMem(int32_t start, int32_t sortField, int32_t sortType);
    void RspSrhStatistic(int32_t start, int32_t sortField, int32_t sortType, int32_t period);
    void RspSrhCourse(int32_t start);
    void RspSrhAppIn(int32_t start, int32_t sortField, int32_t sortType);
    void RspSrhAppLand(int32_t start, int32_t sortField, int32_t sortType);
    void RspSrhAppLeader(int32_t start);
    void RspSrhLandApplyPly(int32_t area, int32_t land);
    void RspOpenApplyLand(int32_t area, int32_t land) { RspSrhLandApplyPly(area, land); }
    bool CanCrtLeague(bool report) const;
    bool CanApplyLeague(bool report) const;
    bool CanRespondLeague(bool report) const;
    bool CanInLeague(bool report) const;

    // ---- funds, buildings, skills, prayer, land, war, activity and travel requests
    void RspStoreGold(int32_t amount);
    void RspStoreIB(int32_t amount);
    void StoreIBCallback(int32_t amount, uint32_t ok);
    void RspStoreSilver(int32_t amount);
    void RspFetchSilver(int32_t) {}
    int32_t ChkBuild(int32_t build) const;
    bool CanBuild(int32_t build, bool report) const;
    bool CanCancelBuild() const;
    void RspBuild(int32_t build);
    void RspCancelBuild();
    bool CanDiscussSkill(uint32_t skill, bool report) const;
    bool CanCancelDiscussSkill(bool report) const;
    void RspDiscussSkill(uint32_t skill);
    void RspCancelDiscussSkill();
    bool CanExchange(bool report) const;
    void RspExchange();
    void RspReceiveExchgItem();
    void ChkExchange();
    void ChgPryable(uint32_t group, uint32_t skill, uint32_t add);
    void AddPrayable(uint32_t group, uint32_t skill);
    void RmvPrayable(uint32_t group, uint32_t skill);
    bool CanApplyLand(bool report) const;
    void RspApplyLand(uint32_t area, int32_t land);
    void RspWarLimit(int32_t position, int32_t contribution, int32_t level);
    void RspSignupLgWar(int32_t fund, uint32_t again);
    void RspToWarMap();
    void RspSrhWarAgainstInfo(int32_t level, int32_t x);
    void RspSrhWarLgRank(int32_t level);
    void RspSrhWarLgSignup(int32_t start);
    int32_t ChgWarFlagenState(int32_t state);
    void WarAwardItem(uint32_t table, uint32_t win);
    void RspStartActive();
    void RspToLgMap(const char* league, int32_t area, uint32_t randomPoint);
    void RspToSelfLgMap(int32_t area);
    void RspToSelfLgMayByID(uint32_t mapTemplate);
    void RspToSelfHouse();
    void SetLgUnaryAttr(int32_t attr, int32_t value);
    void ModLgUnaryAttr(int32_t attr, int32_t delta);
    void ModStatistic(int32_t kind, int32_t value);
    void SetLgState(int32_t v) { SetLgUnaryAttr(8, v); }
    void ModLgLevel(int32_t delta) { ModLgUnaryAttr(0, delta); }
    void ModLgMoney(int32_t delta) { ModLgUnaryAttr(2, delta); }
    void ModLgProsperity(int32_t delta) { ModLgUnaryAttr(10, delta); }
    void ModLgPopularity(int32_t delta) { ModLgUnaryAttr(11, delta); }
    void ModLgResource(int32_t delta) { ModLgUnaryAttr(12, delta); }
    void ModCurBuildProgress(int32_t delta) { ModLgUnaryAttr(14, delta); }
    void ModLgDiscussExp(int32_t delta) { ModLgUnaryAttr(15, delta); }
    void ModBuildStatistic(int32_t v) { ModStatistic(0, v); }
    void ModMaintainStatistic(int32_t v) { ModStatistic(1, v); }

private:
    SPlayer* Player() const;
    // The player when its slot holds a valid one.
    SPlayer* Valid() const;
    // Society code to the player.
    void Refuse(int32_t code) const;
    bool ChkOpTime();
    bool ChkSrhOpTime();
    // The usable-league check: reports code when it fails.
    bool ChkUsable(int32_t code);
    bool ChkPower(uint32_t power);
    int32_t LearnedSkillLv(uint32_t skill) const;
    // The shared forms of twin requests, by the call they send.
    void MoveMember(const char* rpc, const char* member, int32_t position);
    void LeaderApplication(const char* rpc);
    void ReplyApplication(const char* rpc, uint32_t power, uint32_t applicant, int32_t answer, const char* name);
    void CleanApplications(const char* rpc);
    // The checks of a page of a league list (V, S, L, and the power unless 0).
    bool ChkListPage(uint32_t power);
    void SortedPage(const char* rpc, uint32_t power, int32_t start, int32_t sortField, int32_t sortType);
    // The declaration and bulletin edits: kind 9 or 8, the league's current text, power and cost key.
    void ModText(const char* text, int32_t event, const char* current, uint32_t power, int costKey,
                 const char* rpc);
    // The drawn item's template from its "pray_item%d" text; false without one.
    bool ExchangeTemplate(int32_t item, int32_t out[4]) const;
    void SendToClient(const void* data, uint32_t length) const;
    // [134][25] with the rows of the league list search; nothing for return code -1.
    void ProcDBSrhLgLs(IProcResult* result);
    // A reply message copied behind [134][layout.clientSub]; dropped when it is shorter than its
    // records or does not fit layout.limit.
    void Repack(const uint8_t* data, int32_t length, const leagueproto::SPlayerReplyLayout& layout);
    // The war-map side slot of the player on a map of template 324; 0 when none.
    int32_t WarMapSlot(SMap* map, bool log) const;

    uint32_t m_OpTime = 0;
    uint32_t m_SrhOpTime = 0;
    char m_LeagueKey[leagueproto::kIdSize + 1] = {};
    SLeagueObj* m_League = nullptr;  // the league module's mirror
    int32_t m_Position = league_position_invalid;
    int32_t m_SyncAttr[league_memsync_num] = {};
    int32_t m_ExchangeItem = -1;
};
