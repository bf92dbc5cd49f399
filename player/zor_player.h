// SPlayer: a player of a world: its index in the player pool, its client channel, its role
// name and its protocol recorder. g_Players is the process-wide pool of player slots
// (Net.MaxCon of them), filled and emptied on the owning world's thread; the slot array
// itself is sized once at start-up on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "center/zor_playerbattlerace.h"
#include "item/zor_playercompound.h"
#include "item/zor_playeritemviewer.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_playerbuysell.h"
#include "itemlist/zor_playeritemlist.h"
#include "itemlist/zor_playersale.h"
#include "itemlist/zor_welfarehouse.h"
#include "itemlist/zor_wplayeribshopagent.h"
#include "league/zor_playerleague.h"
#include "map/zor_playerinstancechoicer.h"
#include "map/zor_playerinstanceclean.h"
#include "map/zor_worldpos.h"
#include "map/zor_wplayerinstance.h"
#include "pet/zor_creatureactivity.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemix.h"
#include "pet/zor_playercreatureviewer.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_playerpowerviewer.h"
#include "pet/zor_playerrideviewer.h"
#include "pet/zor_ridelist.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_playerachievement.h"
#include "player/zor_playerbattleman.h"
#include "player/zor_playercominvite.h"
#include "player/zor_playerexp.h"
#include "player/zor_playerfatigue.h"
#include "player/zor_playergodviewer.h"
#include "player/zor_playeribprovider.h"
#include "player/zor_playermovie.h"
#include "player/zor_playerproto.h"
#include "player/zor_playershortcut.h"
#include "player/zor_playertitle.h"
#include "player/zor_prayer.h"
#include "player/zor_wplayeractiondelayer.h"
#include "player/zor_wplayerantienthral.h"
#include "player/zor_wplayerautoaction.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayergifter.h"
#include "player/zor_wplayeribagent.h"
#include "player/zor_wplayermessager.h"
#include "player/zor_wplayerstat.h"
#include "player/zor_wplayersvruistate.h"
#include "player/zor_wplayersyncmgr.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_logicvector.h"
#include "server/zor_moduleids.h"
#include "skill/zor_talentlist.h"
#include "social/zor_playerconstellation.h"
#include "social/zor_playerhouse.h"
#include "social/zor_playermarriagecooper.h"
#include "social/zor_playermarriager.h"
#include "social/zor_wplayeraucagent.h"
#include "social/zor_wplayerchater.h"
#include "social/zor_wplayerfriendagent.h"
#include "social/zor_wplayergmagent.h"
#include "social/zor_wplayermailagent.h"
#include "social/zor_wplayerrankagent.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_playeranswer.h"
#include "task/zor_playercooldownagent.h"
#include "task/zor_playerfight.h"
#include "task/zor_playerfirstgift.h"
#include "task/zor_playerfuncswitch.h"
#include "task/zor_playerrechargerank.h"
#include "task/zor_playersigngup.h"
#include "task/zor_playertask.h"
#include "task/zor_playertreasurebowl.h"
#include "task/zor_playervote.h"
#include "task/zor_wplayerdialogue.h"
#include "task/zor_wplayersignuper.h"
#include "task/zor_wplayerverify.h"

class IConnection;
class IProcResult;

// How a game master's items enter the bag and the item log.
constexpr int32_t kItemAddReasonGM = 12;
constexpr int32_t kItemLogReasonGM = 39;
// Reasons of the money log written by the money operations of the player.
enum SPlayerMoneyReason : int32_t {
    kMoneyReasonGMEarn = 9,
    kMoneyReasonGMPay = 24,
    kMoneyReasonUnionRefund = 65,
    kMoneyReasonGMBindEarn = 66,
    kMoneyReasonTaskBindEarn = 67,
    kMoneyReasonDropBindEarn = 73,
    kMoneyReasonGMBindPay = 84,
    kMoneyReasonDropEarn = 132,
    kMoneyReasonTaskEarn = 134
};

// The record of a combined payment: [0] unbound money paid, [1] bound money paid, [2] not
// written, [3] the caller's tag on success.
struct SUltraPayResult {
    uint32_t v[4] = {};
};
class SMap;
class SNpc;
class SObj;

// The watch recorder of one player: while the player's watch level (m_SpyLv) is above 0 it
// writes notable actions, above 1 also every accepted client packet, into the player's
// database through the stored procedures RecordPlayerAction and RecordProtocol. Nothing is
// kept in memory. Called on the player's world core thread only.
class SWPlayerSpyer {
public:
    bool Init(int32_t playerIndex) {
        m_PlayerIndex = playerIndex;
        return true;
    }
    bool IsNeedRecordProtocol() const;
    bool IsNeedRecordAction(int32_t kind) const;
    // Queues the packet (first byte, second byte or 0, the whole packet); nothing for an
    // empty one or below watch level 2.
    void RecordC2SProtocol(const uint8_t* data, int32_t length);
    // Queues an action of a kind (SPlayerSpyType) with its text, NULL for a null text.
    void RecordPlayerAction(int32_t kind, const char* text);
    // Queues an action of a kind with the player string resource stringIndex, the name in
    // place of its "%s", cut to 64 characters; nothing below watch level 1.
    void RecordNamedAction(int32_t kind, int32_t stringIndex, const char* name);
    // The same with the decimal amount in place of the string's "%d".
    void RecordAmountAction(int32_t kind, int32_t stringIndex, int32_t amount);

private:
    void RecordFilledAction(int32_t kind, int32_t stringIndex, const char* mark, const char* fill);

    int32_t m_PlayerIndex = -1;
};

// Kinds of recorded actions (SPlayerSpyType).
enum SPlayerSpyType : int32_t {
    kSpyEnterGame = 1,
    kSpyCastSkill = 2,
    kSpyUnpackItem = 3,
    kSpyPickItem = 4,
    kSpySellItem = 5,
    kSpyBuyItem = 6,
    kSpyThrowItem = 7,
    kSpyAuctionPut = 8,
    kSpyAuctionTake = 9,
    kSpyTradeAnswer = 10,
    kSpyTradeExchange = 11,
    kSpyTradeCancel = 12,
    kSpyTradeLock = 13,
    kSpyDialog = 14,
    kSpyLeaveGame = 15,
    kSpyPickGround = 16,
    kSpyDeath = 17,
    kSpyRevive = 18,
    kSpyDropItem = 19,
    kSpyEnterMap = 20,
    kSpyLeaveMap = 21,
    kSpyCashShop = 22,
    kSpyCompound = 26,
    kSpyPickGroundMore = 27,
    kSpySignupReward = 28,
    kSpyGiftReward = 29
};

// Lifecycle states of a player: loading, in game, logging out.
constexpr int32_t kPlayerStateLoading = 1;
constexpr int32_t kPlayerStateInGame = 2;
constexpr int32_t kPlayerStateLogout = 3;
// Logout kinds passed to the center: plain, back to the role list, server exchange.
constexpr uint32_t kLogoutPlain = 0;
constexpr uint32_t kLogoutToRoleList = 1;
constexpr uint32_t kLogoutExchangeSvr = 2;
// Scheduled transfers (SPlayerTransScheduleType) and their points (SPlayerTransPoint).
enum SPlayerTransScheduleType : uint32_t {
    kTransNone = 0,
    kTransChangeMap = 1,
    kTransEnterWorld = 2,
    kTransChangeOutMap = 4,
    kTransToRevivePos = 5
};
enum SPlayerTransPoint : int32_t {
    kTransPointChgTo = 0,
    kTransPointLeave = 1,
    kTransPointInstRem = 2,
    kTransPointRevive = 3,
    kTransPointGiveUp = 4
};
// Revive kinds (SPlayerReviveType).
enum SPlayerReviveType : int32_t {
    kReviveLocal = 0,
    kReviveRemote = 1,
    kReviveInstNormal = 2,
    kReviveInstFast = 3
};
// Player strings recorded with the actions of the lifecycle, the maps and revives.
enum SPlayerActionString : int32_t {
    kStrEnterGame = 8,
    kStrLeaveGame = 21,
    kStrDeath = 23,
    kStrRevive = 24,
    kStrEnterMap = 26,
    kStrLeaveMap = 27
};
// Seconds a logout may take before the player is forced out.
constexpr uint32_t kLogoutDeadline = 240;

// Synchronised attributes (SPlayerAutoSyncAttr), mirrored to the client by message 19.
enum SPlayerAutoSyncAttr : int {
    kSyncSeries = 0,
    kSyncFlags = 1,
    kSyncNewRoleFlags = 2,
    kSyncHitCnt = 3,
    kSyncActivityTask = 4,
    kSyncIB = 5,
    kSyncBindIB = 6,
    kSyncHouseNpc = 7,
    kSyncEnergyPoint = 8,
    kSyncPrayState = 9,
    kSyncOfflinePrayItem = 10,
    kSyncVoucher = 11,
    kSyncIBTotal = 12,
    kSyncVCardFunc = 13,
    kSyncTaskPickLimit = 14,
    kSyncVipGifts = 15,
    kSyncScheduleBase = 16,
    kSyncVipScore = 17,
    kSyncPrayRank = 18,
    kSyncAttrNum = 19
};
// Counters (SPlayerCounter): unconfirmed map announcements, loads, waiting mail operations.
enum SPlayerCounter : int { kCounterMapReady = 0, kCounterLoading = 1, kCounterMail = 2, kCounterNum = 3 };
// Action switches (SPlayerActionType); an action is allowed while its counter is 0.
enum SPlayerActionType : int {
    kActionShow = 0,
    kActionExp = 1,
    kActionMove = 2,
    kActionTrade = 3,
    kActionFriendSummon = 4,
    kActionFriendTrans = 5,
    kActionFeelNpcAi = 6,
    kActionJoinActivity = 7,
    kActionSysReport = 8,
    kActionNum = 9
};
constexpr uint32_t kNewRoleSeconds = 299;
// World-to-center messages of the center player manager (module 3).
constexpr uint8_t kCenterPlayerMgrModule = uint8_t(zormodule::kCenterPlayerMgr.worldId);
constexpr uint32_t kW2CPlayerDataLength = 20;
constexpr uint32_t kW2CPlayerPosLength = 24;
// Bits of the flags word (attribute 1).
constexpr int32_t kFlagMuddled = 2;
constexpr int32_t kFlagCanPray = 8;
// Task value of the second group of new-role guide bits.
constexpr uint32_t kTaskNewRoleFlagsEx = 45;

class SPlayer {
public:
    // index: the player's slot; connection: its client link (not owned, may be null);
    // batching: non-zero gathers the client messages into batches (the world's players).
    SPlayer(int32_t index, IConnection* connection, const char* roleName, int32_t batching = 0);

    // Takes the role: its id (non-zero), unique-id text and the block shared with the
    // center (not owned; may be null).
    void Init(uint32_t playerId, const char* uuid, SCWPlayerShrData* shrData);

    int32_t GetIndex() const { return m_Index; }
    uint32_t GetID() const { return m_ID; }
    const char* GetUUIDStr() const { return m_UUID; }
    SCWPlayerShrData* GetShrData() const { return m_ShrData; }
    SWPlayerDBMgr& GetDBMgr() { return m_DBMgr; }
    SPlayerExp& GetExp() { return m_Exp; }
    SPlayerFatigue& GetFatigue() { return m_Fatigue; }
    SPlayerItemList& GetItemList() { return m_ItemList; }
    SWPlayerChater& GetChater() { return m_Chater; }
    SWPlayerChater* GetChaterObj() { return &m_Chater; }
    SPlayerTask& GetTask() { return m_Task; }
    const SPlayerTask& GetTask() const { return m_Task; }
    SPlayerTask* GetTaskObj() { return &m_Task; }
    // The activity window's client calls, made by the task facet.
    void SyncAEnter(int32_t a) { m_Task.SyncActivityEnter(a); }
    void UpdateAct(int32_t a, int32_t b) { m_Task.UpdateActivity(a, b); }
    void SyncAct(int32_t a, int32_t b, int32_t c) { m_Task.SyncActivity(a, b, c); }
    SPlayerConstellation& GetConstellation() { return m_Constellation; }
    SPlayerHouse& GetHouse() { return m_House; }
    SPlayerHouse* GetHouseObj() { return &m_House; }
    SPlayerTreasureBowl& GetTreasureBowl() { return m_TreasureBowl; }
    SPlayerTreasureBowl* GetTreasureBowlObj() { return &m_TreasureBowl; }
    SPlayerFight& GetFight() { return m_Fight; }
    SPlayerFight* GetFightObj() { return &m_Fight; }
    SPlayerAnswer& GetAnswer() { return m_Answer; }
    SPlayerAnswer* GetAnswerObj() { return &m_Answer; }
    SWPlayerVerify& GetVerify() { return m_Verify; }
    SWPlayerVerify* GetVerifyObj() { return &m_Verify; }
    SPlayerFirstGift& GetFirstGift() { return m_FirstGift; }
    SPlayerFirstGift* GetFirstGiftObj() { return &m_FirstGift; }
    SPlayerRechargeRank& GetRechargeRank() { return m_RechargeRank; }
    SPlayerRechargeRank* GetRechargeRankObj() { return &m_RechargeRank; }
    // The treasure bowl's day in task value 34 (zor_playertreasurebowl.cpp): the own feedings
    // (bits 0..30) set or added to, and bit 31, the bowl emptied today.
    void ChgSelfTreasureTimes(uint32_t times);
    void ModSelfTreasureTimes(int32_t delta);
    void ChgHaveTreasureGift(int32_t on);
    uint32_t GetSelfTreasureTimes() const;
    int32_t HaveTreasureGift() const;
    SPlayerBattleMan& GetBattleMan() { return m_BattleMan; }
    SPrayer& GetPrayer() { return m_Prayer; }
    SRideList& GetRideList() { return m_RideList; }
    SPlayerTitle& GetTitle() { return m_Title; }
    SPlayerAchievement& GetAchievement() { return m_Achievement; }
    SPlayerShortCut& GetShortCut() { return m_ShortCut; }
    SPlayerMovie& GetMovie() { return m_Movie; }
    SPlayerGodViewer& GetGodViewer() { return m_GodViewer; }
    SWPlayerRankAgent& GetRankAgent() { return m_RankAgent; }
    const SWPlayerRankAgent& GetRankAgent() const { return m_RankAgent; }
    SWPlayerSvrUIState& GetSvrUIState() { return m_SvrUIState; }
    SWPlayerSvrUIState* GetSvrUIStateObj() { return &m_SvrUIState; }
    // The facets as the scripts reach them.
    SPlayerTitle* GetTitleObj() { return &m_Title; }
    SPlayerAchievement* GetAchievementObj() { return &m_Achievement; }
    SPlayerShortCut* GetShortCutObj() { return &m_ShortCut; }
    SPlayerGodViewer* GetGodViewerObj() { return &m_GodViewer; }
    SPlayerItemList* GetItemListObj() { return &m_ItemList; }
    SPlayerBattleMan* GetBattleManObj() { return &m_BattleMan; }
    SWPlayerGifter* GetGifterObj() { return &m_Gifter; }
    SWPlayerRankAgent* GetRankAgentObj() { return &m_RankAgent; }
    SPlayerLeague* GetLeagueFacetObj() { return &m_League; }
    SPlayerConstellation* GetConstellationObj() { return &m_Constellation; }
    SPlayerTrade& GetTrade() { return m_Trade; }
    SPlayerTrade* GetTradeObj() { return &m_Trade; }
    SPlayerItemViewer* GetItemViewerObj() { return &m_ItemViewer; }
    // The movie facet for the scripts and the maps: true when the movie started.
    bool PlayMovie(uint32_t movieId) { return m_Movie.Play(movieId); }
    void StopMovie() { m_Movie.Stop(); }
    void ReqStopMovie() { m_Movie.ReqStopMovie(); }
    // The facet that keeps the record of a saved part, with the record's name; null for a
    // part saved another way.
    struct SPartRecord {
        SRoleRecordKeeper* keeper = nullptr;
        const char* name = nullptr;
    };
    SPartRecord GetPartRecord(int32_t part);
    SWPlayerFriendAgent& GetFriendAgent() { return m_FriendAgent; }
    SWPlayerFriendAgent* GetFriendAgentObj() { return &m_FriendAgent; }
    SPlayerItemViewer& GetItemViewer() { return m_ItemViewer; }
    SPlayerRideViewer& GetRideViewer() { return m_RideViewer; }
    SPlayerCreatureViewer& GetCreatureViewer() { return m_CreatureViewer; }
    SPlayerPowerViewer& GetPowerViewer() { return m_PowerViewer; }
    SPlayerCreatureViewer* GetCreatureViewerObj() { return &m_CreatureViewer; }
    SPlayerRideViewer* GetRideViewerObj() { return &m_RideViewer; }
    SWPlayerGifter& GetGifter() { return m_Gifter; }
    SWPlayerDialogue& GetDialogue() { return m_Dialogue; }
    SWPlayerDialogue* GetDialoguerObj() { return &m_Dialogue; }
    SWPlayerSignuper& GetSignuper() { return m_Signuper; }
    SWPlayerSignuper* GetSignuperObj() { return &m_Signuper; }
    SWPlayerActionDelayer& GetActionDelayer() { return m_ActionDelayer; }
    SWPlayerSyncMgr& GetSyncMgr() { return m_SyncMgr; }
    SWPlayerStat& GetStat() { return m_Stat; }
    SWPlayerAntienthral& GetAntienthral() { return m_Antienthral; }
    SCreatureList& GetCreatureList() { return m_CreatureList; }
    SPlayerPowerList& GetPowerList() { return m_PowerList; }
    SPlayerPowerList* GetPowerListObj() { return &m_PowerList; }
    SCreatureList* GetCreatureListObj() { return &m_CreatureList; }
    SRideList* GetRideListObj() { return &m_RideList; }
    STalentList& GetTalent() { return m_TalentList; }
    STalentList* GetTalentObj() { return &m_TalentList; }
    SWPlayerInstance& GetInstanceAgent() { return m_Instance; }
    SWPlayerAutoAction& GetAutoAction() { return m_AutoAction; }
    // Bit 0 while the automatic casting runs (SWPlayerAutoAction).
    uint32_t GetAutoActFlags() const { return m_AutoActFlags; }
    void SetAutoActFlags(uint32_t flags) { m_AutoActFlags = flags; }
    SPlayerCompound& GetCompound() { return m_Compound; }
    SPlayerCompound* GetCompoundObj() { return &m_Compound; }
    const SPlayerLeague& GetLeague() const { return m_League; }
    SPlayerInstanceChoicer& GetInstanceChoicer() { return m_InstChoicer; }
    SPlayerInstanceChoicer* GetInstanceChoicerObj() { return &m_InstChoicer; }
    SPlayerInstanceClean& GetInstanceClean() { return m_InstClean; }
    SPlayerInstanceClean* GetInstanceCleanObj() { return &m_InstClean; }
    SPlayerSigngup& GetDailySignup() { return m_Signgup; }
    SPlayerSigngup* GetDailySignupObj() { return &m_Signgup; }
    // The direction the client last reported (client family 4).
    uint32_t GetClientDir() const { return m_ClientDir; }
    void SetClientDir(uint32_t dir) { m_ClientDir = dir; }
    // Bit 0 of the flag word: the server steers the body, the client's moves are ignored.
    bool IsSvrCtrl() const { return (m_SyncAttr[kSyncFlags] & 1) != 0; }
    // Fields kept with the base record.
    void SetBaseRecord(int32_t baseVal, int32_t gmFlag, uint32_t ip, uint32_t accOnlineTime) {
        m_BaseVal = baseVal;
        m_GMFlag = gmFlag;
        m_IP = ip;
        m_AccOnlineTime = accOnlineTime;
    }
    bool IsFirstLogin() const { return m_AccOnlineTime == 0; }
    SMap* GetMap() const;
    // The body's level, and its level within the rebirth cycle; 0 without a body.
    int32_t GetLevel() const;
    // The body's rebirth count; 0 without a body.
    int32_t GetTransCnt() const;
    int32_t GetTransLevel() const;

    // Runs a script text for this player, with the global "Me" set to it and global data
    // changes allowed while it runs; nothing for a null or empty text or without a script
    // environment.
    void ExcScript(const char* text);

    // Message 5, the base information; the send result.
    bool SyncBaseInfo();
    // Message 11, the current map, after the body entered it: the first announcement hides
    // the body and holds it still until the client confirms (CMapReady). False without a
    // body or a map.
    bool SyncCurMap();
    // Message 6, the experience.
    bool SyncExp();
    // After a level-up to level: the level scripts, the center, the facets, the save, the
    // statistics, full life and mana, the level-up status and rank score 6.
    void OnLevelUp(int32_t level);
    // World slot 6 = the level, then the level bit of the change mask (slot 18).
    void SyncLvChg2Center();
    // Message 13 when the body has left its map; message 24 at the end of the initial
    // synchronisation.
    bool SyncLeaveMap();
    bool SyncEnd();
    // To the center's player manager: [3][0] the player's id, map and position once on
    // entering the game, [3][1] the same with the map's instance every second. False without
    // a body on a map.
    bool SendCenterData();
    bool SendCenterPos();

    // Script calls to the client; false when the call could not be sent.
    bool SendPrepareExistLs();
    bool ShowGameVS(uint32_t a, const char* text1, const char* text2, int32_t first, int32_t second,
                    const char* text3, const char* text4);
    bool ShowGameBillboard(uint32_t a, int32_t b, const char* t1, const char* t2, const char* t3,
                           const char* t4, const char* t5, const char* t6, const char* t7, const char* t8,
                           const char* t9, const char* t10, const char* t11, const char* t12, const char* t13,
                           const char* t14, const char* t15, const char* t16, const char* t17,
                           const char* t18, const char* t19, const char* t20);
    bool ShowGuide(int32_t guide);
    bool PlayAudio(uint32_t id, uint32_t b);
    bool StopAudio(uint32_t id);
    bool ForceAutoPath(uint32_t a, uint32_t b);
    bool NotifyClientInput(int32_t n);
    // A system message (kinds 0, 1, 2, 4, 5, 6) or a banner (kind 3, time in milliseconds)
    // through the chat facet; spare is not used. Always 1.
    int32_t ShowBanner(uint32_t id, uint32_t time, int32_t spare, const char* text1, const char* text2,
                       const char* text3, const char* text4, int32_t bannerArg, int32_t kind, int32_t msgArg,
                       int32_t value);
    // Starts a dialogue with an actor: with a living body, a living dialog character of that
    // id on the player's map that accepts the player gets message 22 and opens after its
    // dialogue time (at once for 0); otherwise nothing.
    void DialogTo(uint32_t actorId);
    // Opens the dialogue when the actor still stands on the player's map.
    void DoDialg(uint32_t actorId);
    // A hold (0) or release (1) input of the client raises common status event 16 or 15 on
    // the body; other states and a player without a body change nothing.
    void OnClientInput(int32_t state);

    // The input gate: a request opens it for one kind of input and resets the count; an
    // input of that kind counts when at least the interval (milliseconds) has passed since
    // the last counted one or the request; stopping closes it and keeps the count.
    void ReqUserInput(int32_t kind, uint32_t interval);
    void StopUserInput();
    void UserInput(int32_t kind);
    int32_t IsWaitingUserInput() const { return m_InputType != 0 ? 1 : 0; }
    uint32_t GetUserInputCnt() const { return m_InputCnt; }
    // A slot is live while it holds a role id.
    bool IsValid() const { return m_ID != 0; }
    const char* GetRoleName() const { return m_RoleName.c_str(); }
    const char* GetName() const { return m_RoleName.c_str(); }
    const char* GetAccount() const { return m_Account; }
    void SetAccount(const char* account);
    uint32_t GetIP() const { return m_IP; }
    // The watch level of the recorder (base record; scripts set it).
    uint32_t GetSpyLv() const { return m_SpyLv; }
    void SetSpyLv(uint32_t level) { m_SpyLv = level; }
    // The database of the role: the shared block's selector, -1 (the core's main database)
    // without a block.
    int32_t GetDataSvr() const;
    SWPlayerSpyer& GetSpyer() { return m_Spyer; }
    SWPlayerMessager& GetMessager() { return m_Messager; }
    int32_t GetState() const { return m_State; }
    bool IsInWorld() const { return m_IsInWorld != 0; }
    // Seconds since the player came online.
    uint32_t GetOnlineTime() const;
    uint32_t GetAccOnlineTime() const { return GetOnlineTime(); }
    // Milliseconds since the body entered its current map.
    uint32_t GetEnterMapDeltaTime() const;

    // Attaches to and detaches from the world: client packets are read only while attached;
    // detaching flushes the waiting batch.
    void AttachWorld();
    void DettachWorld();

    // Queues a message on the player's channel; false when it is lost.
    bool SendMsgToClient(const void* data, uint32_t length, uint32_t flags);
    // The same for a message framed once for many players (a broadcast's receivers).
    bool SendRecordToClient(const SOutRecord& record) { return m_Messager.SendRecord(record) != 0; }
    // The player's body actor (pool index, set when the body is made), or null when the
    // slot holds no live body owned by this player.
    SNpc* GetNpc() const;
    void SetNpcIndex(int32_t npcIndex) { m_NpcIndex = npcIndex; }
    // Delivers an actor message when the player and the actor are valid (through the sync
    // manager); the affinity level and the last two arguments do not filter.
    bool SendNpcPackToClient(int32_t npcIndex, const void* data, uint32_t length, int affinity, int32_t a = 0,
                             int32_t b = 0);
    // The actors of the client's view: an actor removed from a zone, one forced into view at
    // once (the level is not used), and the house told of actors entering and leaving the view
    // (-1: all of them).
    void OnNpcLeaveMap(int32_t npcIndex) { m_SyncMgr.OnNpcLeaveMap(npcIndex); }
    void NpcForceSync(int32_t npcIndex, int32_t /*level*/) { m_SyncMgr.AddNpcInClient(npcIndex, 1); }
    void OnNpcInSight(int32_t npcIndex) { m_House.OnNpcCome(npcIndex); }
    void OnNpcOutSight(int32_t npcIndex) { m_House.OnNpcLeave(npcIndex); }
    // The combat value of the body, as its synchronisation last computed it; a new value goes
    // to world slot 8 and rank score 1.
    void OnCombatValChged(int32_t value);
    int32_t GetCombatVal() const { return m_CombatVal; }

    // ---- hooks and small operations (zor_playerhooks.cpp)
    // The body moved a step: the delayed actions hear it and the center gets the position.
    void OnMove();
    // The body's position changed: the moves are handled by OnMove on the body's step.
    void OnPosChg() {}
    // The body was hurt: the mounts re-check riding and the hit combo ends.
    void OnHurt();
    // A skill's damage hit the body: in a gaming instance the hit combo ends and the instance
    // hears it; the worn items wear and the mounts re-check riding.
    void OnDamaged();
    // The item box's weight changed: the over-weight status (PlayerCfg key 20) follows whether
    // it is above 0, cast once on crossing into it and removed on crossing out.
    void OnWeightChged();
    // Life and mana percentages of the body into world slots 4 and 5.
    void OnLifeChged(int32_t percent);
    void OnManaChged(int32_t percent);
    // Flag 2 of the flags word follows a muddling of the body; flag 8 says the player may pray.
    void ChgMulddless(int32_t on) { ChgFlags(kFlagMuddled, on); }
    void ChgCanPray(int32_t on) { ChgFlags(kFlagCanPray, on); }
    // The pray rank the skill list computes, sent to the client.
    void SetPrayRank(int32_t rank) { ChgSyncAttr(kSyncPrayRank, rank, 1); }
    // A task's fatigue reward of n points (event 61): 0 for n below 1, else 1. spare is not used.
    int32_t TaskAddFatigue(int32_t n, int32_t spare);
    // Switches the body's fight state to the other one.
    void ReqSwitchFightState();
    // The delayed actions hear a cancel.
    void CancelCurDlyAct() { m_ActionDelayer.OnEvent(kDelayedEventCancel, nullptr); }
    // Sex 0 or 1 for a player with a body: the body, world slot 0 and the stored procedure
    // "SetRoleSex"; anything else changes nothing.
    void ChgSex(int32_t sex);
    // The team agent joined (or created) a team, or left it: the team registry of the world and
    // the instance's entry conditions hear it; leaving also clears world slot 25.
    void OnJoinTeam();
    void OnLeavTeam();
    // The body's profession, sex and team id; 0 without a body.
    int32_t GetProf() const;
    int32_t GetSex() const;
    int32_t GetTeamId() const;
    // Sets the body's team id; the map counts the player under its new team.
    void SetTeamId(uint32_t teamId);
    int32_t IsInTeam() const { return GetTeamId() != 0 ? 1 : 0; }
    // The main talent (1..10) of the talent list, 0 when none.
    int32_t GetMainTalent() const { return m_TalentList.GetCurMainTalent(); }
    // The players this one stands for: 1 alone, else the member count of its team.
    int32_t GetRltPlayerCnt() const;
    // True alone or as the captain of its team.
    bool IsUnitCap() const;
    // Writes the player's state, and its map's when it has one, to the core's logger.
    void DumpCurState();

    // ---- cast steering of the client's cast requests (zor_playerhooks.cpp)
    // The client points the moving area of the skill being cast at (x, y): outside a dead zone
    // of 31 units on each axis the area moves towards it at the skill's area speed.
    void ChkUpdateEnv(int32_t x, int32_t y);
    // The area velocity and limit distance for a point (dx, dy) away from the body, with the
    // skill's area speed and its limit column (-1 none, else at most the point's distance);
    // false inside the dead zone or for a speed below 1.
    static bool CalcSkillEnvMove(int64_t dx, int64_t dy, int32_t speed, int32_t limitCol,
                                 SLogicVectorBase& velocity, int32_t& limit);
    // The client casts a skill at the targets a1..a3 from clientPos in direction dir, with chain
    // set as the next step of a combo: the link of the skill being cast may be cast instead. A
    // refused cast puts the body back where it stood (and tells the client without chain).
    void ForceCast(uint32_t skill, int32_t a1, int32_t a2, int32_t a3, const SLogicVectorBase& clientPos,
                   int32_t chain, int32_t dir);
    // The skill ForceCast casts for a request: with chain and a combo whose links lead from the
    // requested skill to the one being cast, that skill's link when the body may act it, else the
    // skill being cast when its column 154 is 1; the requested skill otherwise, and in place of a
    // choice the user may not cast.
    static uint32_t ChooseCastSkill(const SNpc& body, uint32_t requested, int32_t chain);

    // ---- methods of the scripts (zor_playerhooks.cpp)
    int64_t GetExpValue() const { return m_Exp.GetExp(); }
    int64_t GetLvExp() const { return m_Exp.IsLvAvailable() ? m_Exp.GetLvMaxExp() : 0; }
    void TaskAddExp(int32_t n, int32_t param) { m_Exp.AddExp(n, kExpReasonTask, param, 1); }
    int32_t GetKillExpP() const { return m_Exp.GetExtPercent(kExpReasonKill); }
    void SetKillExpP(int32_t p) { m_Exp.SetExtPercent(kExpReasonKill, p); }
    void ModKillExpP(int32_t delta) { m_Exp.ModKillExpP(delta); }
    int32_t GetTaskExpP() const { return m_Exp.GetExtPercent(kExpReasonTask); }
    void SetTaskExpP(int32_t p) { m_Exp.SetExtPercent(kExpReasonTask, p); }
    void ForceLvUp() { m_Exp.LevelUp(1); }
    void ReqLevelUp() { m_Exp.ReqLevelUp(); }
    void LevelUpTo(int32_t level, int32_t ignoreMax, int32_t withExp) {
        m_Exp.LevelUpTo(level, ignoreMax, withExp);
    }
    int32_t GetHistroy() { return m_Exp.GetHistroy(); }
    bool IsHistroyZero() const { return m_Exp.GetHistroySum(0) == 0 && m_Exp.GetHistroySum(1) == 0; }
    void GMModHistry(int64_t exp, int64_t money) { m_Exp.SkillLvUpContributeHistroy(exp, money); }
    int32_t GetMoneyInBox() const { return m_ItemList.GetItemboxMoney(); }
    int32_t GetBindMoneyInBox() const { return m_ItemList.GetItemboxBindMoney(); }
    int32_t GetSeries() const { return m_SyncAttr[kSyncSeries]; }
    // Series 0 is the only skill series: changing to it, or removing the series, writes 0.
    void RemoveSeries() { ChgSyncAttr(kSyncSeries, 0, 1); }
    void ChgSeries(int32_t series) {
        if (series == 0) RemoveSeries();
    }
    int32_t GetIB() const { return m_SyncAttr[kSyncIB]; }
    int32_t ChkNewroleFlags(int32_t bits) const {
        return (m_SyncAttr[kSyncNewRoleFlags] & bits) != 0 ? 1 : 0;
    }
    // The new-role guide bits: the first group in attribute 2 (a change is logged and saved), the
    // second in task value 45.
    void ChgNewRoleFlags(int32_t bits, int32_t on);
    void ChgNewRoleFlagsEx(int32_t bits, int32_t on);
    int32_t ChkNewroleFlagEx(int32_t bits) const;
    // Whether the player may join an activity: no activity task, action 7 allowed, not in a gaming
    // instance. Entering a gaming instance is always allowed.
    int32_t CanJoinActivity() const;
    int32_t CanEnterGameInstance() const { return 1; }
    void HideNpcInClient(const char* text) { m_SyncMgr.HideNpcInClient(text); }
    void SetNetStatOption(int32_t option) { m_Messager.SetStatOption(option); }
    // A system message of a string id with up to four texts, shown for two seconds.
    bool SysMsgID(uint32_t id, int32_t code, int32_t type, const char* text1, const char* text2,
                  const char* text3, const char* text4) {
        return m_Chater.SysMsgID(id, code, type, text1, text2, text3, text4, 0, 2000, 1, 0);
    }
    // The literal system message (option 0); 1 when sent.
    int32_t SysMsg(const char* text, int32_t code, int32_t type) {
        return m_Chater.SysMsg(text, code, type, 0) ? 1 : 0;
    }
    void HideBanner() { m_Chater.HideBanner(); }
    // The scripts' order of a map change: the map, the point, then the instance.
    void ScriptChangeMap(uint32_t mapTpl, int32_t x, int32_t y, int32_t z, uint32_t instId) {
        ChangeMap(mapTpl, SLogicVectorBase{x, y, z}, instId, 0);
    }
    void SvrCtrl(int32_t on) { ChgFlags(1, on); }
    void EnableMove(int32_t on) { EnableAction(kActionMove, on); }
    void EnableFriendSummon(int32_t on) { EnableAction(kActionFriendSummon, on); }
    void EnableFriendTrans(int32_t on) { EnableAction(kActionFriendTrans, on); }
    void EnableFeelNpcAi(int32_t on) { EnableAction(kActionFeelNpcAi, on); }
    // The client type (center slot 6) and the activity task (world slot 9, attribute 4).
    int32_t GetClientType() const;
    int32_t GetActivityTaskId() const;
    void ChgActivityTaskId(int32_t id);
    // The item methods of the scripts: a game master's items (add reason 12, log reason 39, the bag
    // full unannounced), a task's items, and the item list's counts and free cells. 1 or 0 for
    // success.
    int32_t GMAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                      int32_t autoEquip, int32_t colour, int32_t upgradeLv, int32_t expireSeconds,
                      int32_t bind) {
        return SysAddItem(genre, detail, particular, level, count, kItemAddReasonGM, kItemLogReasonGM, 0,
                          bind, 0, autoEquip, colour, upgradeLv, expireSeconds)
                   ? 1
                   : 0;
    }
    int32_t ScriptTaskAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                              uint32_t taskId, int32_t bind, int32_t notifyFull) {
        return TaskAddItem(genre, detail, particular, level, count, taskId, bind, notifyFull, -1) ? 1 : 0;
    }
    int32_t ScriptTaskRmvItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                              uint32_t taskId) {
        return TaskRmvItem(genre, detail, particular, level, count, taskId) ? 1 : 0;
    }
    int32_t GetBagSpace() const { return m_ItemList.GetRoomSize(room_itembox, item_roomsize_emptysize); }
    int32_t GetTaskRoomSpace() const { return m_ItemList.GetRoomSize(room_taskbox, item_roomsize_emptysize); }
    // Worn equipment of the template (its genre is equipment's).
    int32_t HaveItemEquiped(int32_t /*genre*/, int32_t detail, int32_t particular, int32_t level) const {
        return m_ItemList.HaveItemEquiped(detail, particular, level) ? 1 : 0;
    }
    int32_t CountItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
        return m_ItemList.CountItemInBox(genre, detail, particular, level);
    }
    int32_t CountItemInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
        return m_ItemList.CountItemInTaskBox(genre, detail, particular, level);
    }
    int32_t CountItemInAllBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                              int32_t flag) const {
        return m_ItemList.CountItemInAllBox(genre, detail, particular, level, flag);
    }
    int32_t ChkItemCanPlace(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                            int32_t count) const {
        return m_ItemList.ChkItemCanPlace(genre, detail, particular, level, count);
    }
    // The scripts' test purchase does nothing.
    void TstIBBuy(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    // One pass of client input: nothing while logging out; a lost connection is kicked with
    // reason 3; otherwise the channel reads and dispatches the waiting packets.
    void MsgRoutine(const SReceivePass& pass);
    // Sends the kick message with its reason, ends sending and starts logging out; the
    // connection stays with its owner, who releases it when the player is destroyed.
    void Kick(uint8_t reason);
    // How long one client message of a family took, for the player set's samples.
    void OnClientMsgSample(uint8_t family, uint32_t milliseconds);
    // A system report of the client (family 22) switches action 8 off.
    void ProcessSysReport() { EnableAction(kActionSysReport, 0); }
    void ProcessDBRet(IProcResult* result) { m_DBMgr.ProcessDBRet(result); }

    // Counters: indexes above 2 read 0 and change nothing; the sum saturates at 0xFFFFFFFF
    // and the difference stops at 0. The new value.
    uint32_t GetCounter(uint32_t counter) const { return counter < kCounterNum ? m_Counter[counter] : 0; }
    uint32_t IncCounter(uint32_t counter, uint32_t n);
    uint32_t DecCounter(uint32_t counter, uint32_t n);
    void CleanCounter(uint32_t counter) {
        if (counter < kCounterNum) m_Counter[counter] = 0;
    }
    bool CanExcTrans() const { return m_Counter[kCounterLoading] == 0; }
    // A logout waits (within its deadline) for the answers that move money, premium or goods: of
    // mail, of a cash shop operation (its price, payment, market trade), of a premium payment or
    // VIP score cost, whose answer gives what it bought, of a pet mix, whose answer settles
    // what the mix took, and of a battle race take's write, which its confirmation waits for.
    bool CanExcLogout() const;

    // Nested switches: each disable raises the action's counter (stopping at 255), each
    // enable lowers it.
    bool IsActionEnabled(uint32_t action) const {
        return action < kActionNum && m_ActionDisable[action] == 0;
    }
    void EnableAction(uint32_t action, int32_t enable);

    // Synchronised attributes: SetSyncAttr stores without a message; ChgSyncAttr sends
    // message 19 when the value changes; SyncAttr sends it.
    int32_t GetSyncAttr(uint32_t attr) const { return attr < kSyncAttrNum ? m_SyncAttr[attr] : 0; }
    void SetSyncAttr(uint32_t attr, int32_t value, int32_t sync);
    void ChgSyncAttr(uint32_t attr, int32_t value, int32_t sync);
    bool SyncAttr(uint32_t attr, int32_t sync);
    void ChgFlags(int32_t bits, int32_t on);

    // The hit combo (attribute 3): raised by damage, cleared once PlayerCfg key 106
    // milliseconds have passed since the last increase.
    void ModHitCnt(int32_t delta);
    void ClearHitCnt();
    void ChkHitCnt();
    // The client confirmed its map: one announcement less; at 0 actions 0 and 2 return.
    void CMapReady();

    // The 10 Hz tick of the player set. The 3 Hz, 2 Hz and 1 Hz work runs on the ticks whose
    // count matches the player id modulo 3, 5 and 10, which spreads players over the ticks.
    void TimeTrigger10FPS();
    void TimeTrigger3FPS();
    void TimeTrigger2FPS();
    void TimeTrigger1FPS();
    // Reports a position changed since the last report to the center: from the 1 Hz pass, so
    // at most once a second while the player walks, and before a team's entry that the
    // center decides by it.
    void ChkSendCenterData();
    void SetPosDirty() { m_PosDirty = 1; }
    // The map-ready time-out: a map announced more than 60 s ago counts as confirmed.
    void ChkMapValid();
    // Takes the center's change mask of the shared block; a friend-count change goes to the
    // friend agent.
    void ShrDataNotify();
    // Consecutive days in the game (the run's first day in task value 51). On entering the game
    // a run goes on when the role left yesterday or today, else it begins today; each new day
    // in the game (and the first second of each login) the body casts PlayerCfg key 266 with
    // the run's whole days as its level.
    void ChkContiOnlineTime();
    void RefOnlineTime();

    // ---- lifecycle (zor_playerlifecycle.cpp)
    // Message 4 and the start of loading; false (nothing sent) outside state 1.
    bool Online();
    bool SyncCurPlayer();
    // Every part has loaded: the destination is chosen and the player enters the world.
    void OnDBLoadReady();
    void ExchangeDone();
    void OnEnterGame();
    void ReqLogout();
    void ReqLogoutToRoleLs();
    void CmdExchgeSvr();
    void OnAttachFailed() { Kick(kKickAttachFailed); }
    void OnLoadFailed() { Kick(kKickLoadFailed); }
    void OnTransReqFailed();
    // Registers the logout with the transport; nothing in state 3.
    void ToLogout();
    // The final save of a player in the world: false when it could not be queued whole
    // (the transport tries again) or the player never reached the world.
    bool Offline();
    void OnLeaveGame();
    void OnDBFinalSaveReady();
    bool CanExcRemved() const { return m_CanRemove != 0; }
    uint32_t GetLogoutType() const { return m_LogoutType; }
    // Ends the record before its destruction: the body and the facets.
    void Unit();
    bool IsSvrExchging() const;
    // Once per role (task value 1, bit 22), at its entry: the active mount's life filled up.
    void OnEnterGameFix();
    void ReqOnlineStatus();
    // The common game event of entering (55) or leaving (56) the game: the box money, the
    // experience history and experience, and the level, vouchers, energy points and, entering,
    // center slot 0 as text.
    void LogStayEvent(int32_t event, bool entering);
    // The body casts the status on itself; false without a body or when none was added.
    bool AddStatus(uint32_t templateId);
    bool IsHaveStatus(uint32_t templateId);
    // Removes every status of the template from the body; false without a body.
    bool RmvStatusByTpltId(uint32_t templateId);
    uint32_t GetTotalGameTime() const { return m_AccOnlineTime + GetOnlineTime(); }
    uint32_t GetAccOfflineTime() const { return m_OfflineTime; }
    uint32_t GetCreateTime() const { return m_CreateTime; }
    uint32_t GetLastIP() const { return m_IP; }
    uint32_t IsDeadFlag() const { return m_IsDead; }
    uint32_t GetPKVal() const { return m_PKVal; }
    int32_t GetReserveVal() const { return m_ReserveVal; }
    int32_t GetEnergyPoint() const { return m_SyncAttr[kSyncEnergyPoint]; }
    // The pray rank, which is also the energy level.
    int32_t GetPrayRank() const { return m_SyncAttr[kSyncPrayRank]; }
    int32_t GetEnergyLv() const { return GetPrayRank(); }
    int32_t GetIBTotal() const { return m_SyncAttr[kSyncIBTotal]; }
    int32_t GetVipScore() const { return m_SyncAttr[kSyncVipScore]; }
    int32_t GetGMFlag() const { return m_GMFlag; }
    void SetGMFlag(int32_t flag) { m_GMFlag = flag; }
    void SetPKVal(uint32_t value) { m_PKVal = value; }
    // Whether the item list has an active stone set up.
    bool HasStoneSetup() const;
    // The fatigue facet's give limit now.
    int32_t GetCurFatigueMax() const { return m_Fatigue.GetCurGiveLimit(); }
    // The base record's player values (the persistence facet applies the row).
    void ApplyBaseRecord(const SPlayerDBBaseInfo& info);

    // ---- maps and transfers (zor_playermap.cpp)
    void ResetEnterPos(const SWorldPos& pos) { m_EnterPos = pos; }
    void RechoiceExchgInstID(uint32_t instanceId) { m_ExchgPos.instanceId = instanceId; }
    // The role's saved position after loading, also in world slots 27 and 28.
    void SetSavedPos(const SWorldPos& pos);
    void SetSavePos(const SWorldPos& pos) { m_SavePos = pos; }
    const SWorldPos& GetEnterPos() const { return m_EnterPos; }
    const SWorldPos& GetExchgPos() const { return m_ExchgPos; }
    const SWorldPos& GetChgToPos() const { return m_ChgToPos; }
    const SWorldPos& GetLeavePos() const { return m_LeavePos; }
    uint32_t GetTransSchedule() const { return m_TransSchedule; }
    int32_t GetTransTryTimes() const { return m_TransTryTimes; }
    void AttachMap();
    void DettachMap();
    bool AttachNpcToMap(int32_t mapIdx, const SLogicVectorBase& pos);
    bool LocalChangeMap(int32_t mapIdx, const SLogicVectorBase& pos);
    // 0 done here, 1 failed, 2 handed to another world.
    int32_t GoToMap(uint32_t mapTpl, const SLogicVectorBase& pos, uint32_t instId);
    bool ToExchangeWorld(const SWorldPos& target);
    void BeginScheduleTrans(uint32_t kind);
    void PushScheduleTransTask(int32_t point) { m_TransPoints.push_back(point); }
    void ExcScheduleTrans();
    void EndScheduleTrans();
    bool IsLeavingWorld() const { return m_TransSchedule != kTransNone; }
    void ChangeMap(uint32_t mapTpl, const SLogicVectorBase& pos, uint32_t instId, int32_t param);
    void ChangeMapToPos(uint32_t mapTpl, int32_t point, uint32_t instId, int32_t param);
    void ChangeOutMap();
    void ChangeToRevivePos();
    // Leaves the instance the player stands in, when the map lets it (a dead body first
    // comes back to life).
    void ReqLeave();
    void ChgMapChnl(uint32_t chnl);
    bool TransTo(int32_t point, int32_t param);
    void ChangeToLocalSavablePos();
    void ChangeSvrToMapPos(uint32_t mapTpl, int32_t point, uint32_t svrId, int32_t extra);
    void ReqExchgBackSvr(uint32_t arg);
    SWorldPos GetRevivePos() const;
    void SetLocalRevivePos(int32_t point);
    void SetRevivePredefPos(uint32_t map, int32_t point) {
        m_RevivePredefMap = map;
        m_RevivePredefPoint = point;
    }
    uint32_t GetRevivePredefMap() const { return m_RevivePredefMap; }
    int32_t GetRevivePredefPoint() const { return m_RevivePredefPoint; }
    void SetInstanceRemPos(uint32_t map, int32_t x, int32_t y, int32_t z, uint32_t instance) {
        m_InstanceRemPos = SWorldPos{map, instance, x, y, z};
    }
    const SWorldPos& GetInstanceRemPos() const { return m_InstanceRemPos; }
    void OnEnterMap(SMap* map);
    void OnLeaveMap(SMap* map);
    // Whether the player may leave his map of his own will (CanUserLeave): he has a map whose
    // flag word lacks the no-leave bit.
    bool IsCurCanLeaveMap() const;
    // A trap, a script or a command sends the player to a revive row of a template: on his own
    // map a jump, otherwise a request for an instance copy (zor_playertrap.cpp); a team member
    // with a non-zero mode moves his team through the team agent. 0 for an unknown template.
    int32_t TrapTo(uint32_t mapTpl, int32_t point, int32_t param, int32_t mode, uint32_t instId);
    // The player's own transfers (zor_playerreqtrans.cpp). ReqTrans: through a transfer actor
    // near him or his value card, to the default entry of a template, or to his league's land;
    // ReqFreeTrans: the quick transfer paid with one use of a free-move item, kind 1 to the
    // auto-path position of an actor template a, kind 2 to revive point b of template a.
    void ReqTrans(uint32_t mapTpl);
    void ReqFreeTrans(int32_t kind, int32_t npcOrMap, int32_t revivePoint);
    // The player left a named trap of his map: a team member no longer waits in a team trap.
    void OnLeaveTrap(SMap* map, const char* name, uint32_t trapId);

    // ---- items gained, picked up and dropped (zor_playeritems.cpp)
    // count items of a template in stacks of its stack limit, each rolled with colour (-1 the
    // template's rule), bound when bind is non-zero, expiring after expireSeconds when that is
    // above 0 and enhanced to upgradeLv when that is above 0; a stack the bag refuses is
    // destroyed (message 77 with notifyFull) and ends the call with false, the stacks before it
    // staying.
    bool SysAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                    int32_t addReason, int32_t logReason, int32_t logParam, int32_t bind, int32_t notifyFull,
                    int32_t autoEquip, int32_t colour, int32_t upgradeLv, int32_t expireSeconds);
    // A task's reward; refused under the play-time limiter's state 2 but for task items.
    bool TaskAddItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                     uint32_t taskId, int32_t bind, int32_t notifyFull, int32_t colour);
    bool TaskAddItemStr(const char* text, int32_t count, uint32_t taskId, int32_t bind, int32_t notifyFull);
    // A gift: a stack the bag refuses is dropped beside the player for him alone.
    bool DoGiftItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                    int32_t logParam, int32_t bind, int32_t notifyFull, int32_t colour, int32_t addReason);
    // Takes count items of a template, task box first; false when they are not all there.
    bool SysRmvItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                    int32_t reason, int32_t param);
    // count -1: every such item held.
    bool TaskRmvItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                     uint32_t taskId);
    // Whether the player may take the ground object now (its owner, his team or a task in progress
    // allowing); its pool index when so.
    bool ChkPickup(uint32_t objectId, int32_t& objectIndex);
    void Pickup(uint32_t objectId);
    // Adds a picked-up item, or drops it back beside the player when the bag is full.
    bool DoPickupItem(int32_t itemIndex, SItemAddFeedback* feedback, int32_t owner);
    // The item as a ground object at the body's place; belongToMe makes it the player's for
    // protectSeconds.
    bool DropItemAround(int32_t itemIndex, int32_t belongToMe, int32_t protectSeconds, int32_t owner);
    // The gifts of a level the player has reached ("lvgift"), once per gift row (task value 30).
    void ReqLvUpGift(int32_t level);
    bool IsLvUPGiftGained(int32_t level) const;

    // ---- money and premium currency (zor_playermoney.cpp)
    // The item box's money through the item list, with the money log (from PlayerCfg keys 40
    // and 41), the login tallies, world slots 11 and 12 and rank scores 9 and 10. False (and
    // nothing else) when the item list refuses.
    bool Pay(int32_t n, int32_t reason, uint32_t param);
    bool BindPay(int32_t n, int32_t reason, uint32_t param);
    bool Earn(int32_t n, int32_t reason, uint32_t param, int32_t flag);
    bool BindEarn(int32_t n, int32_t reason, uint32_t param, int32_t flag);
    bool GMPay(int32_t n) { return Pay(n, kMoneyReasonGMPay, 0); }
    bool GMBindPay(int32_t n) { return BindPay(n, kMoneyReasonGMBindPay, 0); }
    // The grants of game masters, tasks and drops, counted in the world statistics; those of
    // tasks and drops are filtered by the play-time limiter first.
    bool GMEarn(int32_t n);
    bool GMBindEarn(int32_t n);
    bool TaskEarn(int32_t n, uint32_t taskId);
    bool TaskBindEarn(int32_t n, uint32_t taskId);
    bool DropEarn(int32_t n);
    bool DropBindEarn(int32_t n);
    // Pays n from bound money first (UnionPay) or unbound money first (UnionPayEx); the part
    // taken first is given back when the second fails. False for a negative n or more than
    // the item box holds, with nothing paid; the out-amounts hold what was paid.
    bool UnionPay(int32_t n, int32_t bindReason, uint32_t bindParam, int32_t reason, uint32_t param,
                  int32_t& paid, int32_t& bindPaid);
    bool UnionPayEx(int32_t n, int32_t bindReason, uint32_t bindParam, int32_t reason, uint32_t param,
                    int32_t& paid, int32_t& bindPaid);
    // A combined payment of a premium-currency operation: mask 2 allows bound money (taken
    // first), mask 1 unbound money; result gets what was paid and, on success, the tag.
    bool UltraPay(int32_t n, uint32_t tag, SUltraPayResult& result, int32_t reason, int32_t bindReason,
                  int32_t extra, int32_t refundReason, int32_t bindRefundReason, int32_t mask);
    // Money (mask 1 unbound, 2 bound) covers n and premium currency (mask 4 attribute 5, 8
    // attribute 6) covers premium; else item message 10 or 11 (money only with notify).
    bool UltraPayCheck(int32_t n, int32_t premium, int32_t mask, int32_t notify);
    // Energy points (attribute 8): gains are filtered and capped at the limit (message 46
    // when capped), losses are not limited.
    void ModEnergyPoint(int32_t delta);
    int32_t GetEnergyPLimit() const;
    // Vouchers (attribute 11), never below 0.
    void ModVoucher(int32_t delta);
    bool GainVocher(int32_t n, int32_t reason, uint32_t param);

    // ---- premium currency and VIP level (zor_playerib.cpp)
    // The IB total ever charged (attribute 12) and the VIP level it reaches in "vipcfg" (or the
    // level a game master fixed in task value 59).
    void SetIBTotal(uint32_t total);
    // The body's VIP level with the statuses of leaving the old and reaching the new one; false for
    // a level outside the table or without a body.
    bool DoChgVipLv(int32_t level);
    void SetUserDefinedVipLv(int32_t level);
    int32_t GetVipLv() const;
    // The balance refresh; after a recharge also the client's "IbRchge".
    void UpdIB() { m_IBAgent.UpdateIB(); }
    void OnIBRecharge();
    // After an IB payment: the status of PlayerCfg key 205.
    void OnIBPay();
    // A cash exchange to the player of this world with that role name.
    void IBExchange(const char* roleName, uint32_t amount);
    // Raises the account's plain and bound premium balances, the shown balances refreshed after;
    // false when the write could not be queued.
    bool GainAccIB(int32_t plain, int32_t bound);
    // Game-master grants on the account; UpdateIB follows each queued one.
    bool GMGainIB(int32_t n);
    bool GMGainBindIB(int32_t n);
    bool GMGainVIPScore(int32_t n);
    bool GMGainIBFirstGift();
    // Once per role at the first balance refresh: takes back first-charge gifts given more than once
    // and the gift items held above their caps by VIP level, never items bought with IB.
    void ChkInvalidFirstGift();
    SWPlayerIBAgent& GetIBAgent() { return m_IBAgent; }
    // The scripts' paid operation of a cost type (premium-currency kind 13).
    int32_t ReqImeCostIB(int32_t amount, int32_t costType) { return m_IBAgent.ReqImeCost(amount, costType); }
    int32_t GetTotalFatigue() const { return m_Fatigue.GetTotal(); }
    SPlayerFatigue* GetFatigueObj() { return &m_Fatigue; }
    SWPlayerTeamAgent& GetTeamAgent() { return m_TeamAgent; }
    SWPlayerTeamAgent* GetTeamAgentObj() { return &m_TeamAgent; }
    SPlayerComInvite& GetComInvite() { return m_ComInvite; }
    SPlayerComInvite* GetComInviterObj() { return &m_ComInvite; }
    SPlayerIBProvider& GetIBProvider() { return m_IBProvider; }
    SPlayerIBProvider* GetIBProviderObj() { return &m_IBProvider; }
    void EnableVCardFunc(uint32_t bits, int32_t on) { m_IBProvider.EnableVCardFunc(bits, on); }
    SPrayer* GetPrayerObj() { return &m_Prayer; }
    // The facets whose completions the premium-currency agent runs.
    SPlayerBuySell& GetBuySell() { return m_BuySell; }
    SPlayerBuySell* GetBuySellObj() { return &m_BuySell; }
    SWPlayerIBShopAgent& GetIBShopAgent() { return m_IBShopAgent; }
    SWPlayerIBShopAgent* GetIBShopAgentObj() { return &m_IBShopAgent; }
    SPlayerMarriager& GetMarriager() { return m_Marriager; }
    SPlayerMarriager* GetMarriageObj() { return &m_Marriager; }
    SWPlayerGMAgent& GetGMAgent() { return m_GMAgent; }
    SWPlayerGMAgent* GetGMAgentObj() { return &m_GMAgent; }
    SWPlayerAucAgent& GetAucAgent() { return m_AucAgent; }
    SPlayerLeague& GetLeague() { return m_League; }
    SPlayerCoolDownAgent& GetCDAgent() { return m_CoolDownAgent; }
    SPlayerCoolDownAgent* GetCDAgentObj() { return &m_CoolDownAgent; }
    SPlayerFuncSwitch& GetFuncSwitch() { return m_FuncSwitch; }
    SPlayerVote& GetVote() { return m_Vote; }
    SPlayerVote* GetVoteObj() { return &m_Vote; }
    SCreatureActivity& GetCreatureActivity() { return m_CreatureList.GetActivity(); }
    SWelfareHouse& GetWelfareHouse() { return m_WelfareHouse; }
    SWelfareHouse* GetWelfareHouseObj() { return &m_WelfareHouse; }
    SPlayerBattleRace& GetBattleRace() { return m_BattleRace; }
    SPlayerBattleRace* GetBattleRaceObj() { return &m_BattleRace; }
    // The facets that own the server windows (SWPlayerSvrUIState).
    SWPlayerMailAgent& GetMailAgent() { return m_MailAgent; }
    SWPlayerMailAgent* GetMailsObj() { return &m_MailAgent; }
    SPlayerSale& GetSale() { return m_Sale; }
    SPlayerSale* GetSaleObj() { return &m_Sale; }
    SPlayerMarriageCooper& GetMarriageCooper() { return m_MarriageCooper; }
    SPlayerMarriageCooper* GetMarriageCooperateObj() { return &m_MarriageCooper; }
    SCreatureMix& GetCreatureMix() { return *m_CreatureList.GetCreatureMix(); }
    SWPlayerInstance* GetInstanceAgentObj() { return &m_Instance; }

    // ---- death and revive (zor_playerrevive.cpp)
    void OnDeath(int32_t killerIndex);
    // The death has completed: the player may watch others until revived.
    void OnDeathComplete() { m_GodViewer.Enable(1); }
    bool CanRevive(int32_t kind);
    void ReqRevive(int32_t kind);
    void ExcRevive(int32_t kind, int32_t force);
    // The scripts' revives in place and at the revive position.
    void ExcReviveLocal() { ExcRevive(kReviveLocal, 0); }
    void ExcReviveRemote() { ExcRevive(kReviveRemote, 0); }
    void ExcCostRevive(int32_t kind);
    void ExcCostReviveTarget(int32_t playerIndex);
    void ExcCostRevive();
    bool CanUserRevive() const;
    bool CanLocalRevive() const { return GetMap() != nullptr; }
    bool IsCurCanLocalRevive() const;
    bool IsCurCanDefPRevive() const;
    bool IsDefReviveChoice() const;
    int32_t GetReviveCostItemCnt(int32_t kind) const;
    int32_t GetRevivePriceFixId() const;
    // The revive items (the template of player settings 91..94) in the item box.
    int32_t CountReviveItem() const;
    bool HasReviveItem() const { return CountReviveItem() > 0; }
    bool IsDead() const { return m_IsDead != 0; }
    // The monitor mask: which changes of the player the map's director hears (1 a kill, 2 a
    // death in an instance, 4 a temporary task value, 8 a task value, 16 a vote). Scripts set
    // it whole or, with the helper, one bit per non-zero argument in that order.
    static constexpr int32_t kMonitorTmpVal = 4, kMonitorTaskVal = 8;
    uint32_t GetMonitorMask() const { return m_MonitorMask; }
    void SetMonitorMask(uint32_t mask) { m_MonitorMask = mask; }
    void SetMonitorMaskHelper(int32_t kill, int32_t death, int32_t tmpVal, int32_t taskVal, int32_t vote);
    // Tells the map, for its director's AI, of a change whose bit the mask holds.
    void TriggerMonitorDataChg(int32_t bit);

private:
    bool SendCenterPosition(uint8_t kind, uint32_t length);
    // After a pay or earn of n changed the item box's money by delta: the money log (n at
    // least the log line), the tallies, the shared slot and the rank score of that money.
    void OnMoneyChanged(bool bound, int32_t n, int32_t delta, int32_t reason, uint32_t param);
    void OnRevive();
    void OnReqLogout();
    // Records an action of a kind with a player string (and a map template id after it)
    // when the watch level wants the kind.
    void RecordAction(int32_t kind, int32_t stringIndex, uint32_t mapTpl);
    // The line with the role name in front, when the transfer trace (center slot 6750) is on.
    void Trace(const char* text) const;
    // "PlayerEvent".name(this), with the level after the player when one is given; nothing
    // without a script environment.
    void CallEvent(const char* name, const int32_t* level = nullptr);
    // The ownership rule of a pick-up: no owner, the owner, or a member of the owner's team (an item
    // only when it is no task item and may be discarded).
    bool MayTake(const SObj& obj) const;

    int32_t m_Index;  // first field: scripts read the slot from it
    uint32_t m_ID = 0;
    char m_UUID[51] = {};
    SCWPlayerShrData* m_ShrData = nullptr;  // the center's, not owned
    std::string m_RoleName;
    char m_Account[33] = {};
    uint32_t m_SpyLv = 0;
    int32_t m_NpcIndex = -1;  // the body, read by the actors' broadcasts
    int32_t m_CombatVal = 0;
    int32_t m_State = 0;
    int32_t m_IsInWorld = 0;
    uint32_t m_OnlineTime = 0;  // Unix seconds
    int32_t m_InputType = 0;    // kind of input the gate waits for; 0 closed
    uint32_t m_InputCnt = 0;
    uint32_t m_InputTime = 0;  // millisecond clock of the request or the last counted input
    uint32_t m_InputInterval = 0;
    uint32_t m_TickCnt = 0;
    uint32_t m_HitTime = 0;           // millisecond clock of the last hit increase; 0 none
    uint32_t m_MapReadyWaitTime = 0;  // millisecond clock of the last map announcement
    uint32_t m_MapTeamChkTime = 0;    // millisecond clock of the last second outside another team's map
    uint32_t m_ContiOnlineTime = 0;   // Unix seconds of the last consecutive-days status; 0 none yet
    uint8_t m_PosDirty = 0;           // the position waits to be reported to the center
    uint32_t m_Counter[kCounterNum] = {};
    uint8_t m_ActionDisable[kActionNum] = {};
    int32_t m_SyncAttr[kSyncAttrNum] = {};
    int32_t m_BaseVal = 0;
    int32_t m_GMFlag = 0;
    uint32_t m_IP = 0;
    uint32_t m_AccOnlineTime = 0;  // seconds played before this login
    // The facets, in construction order.
    SPlayerExp m_Exp;
    SPlayerItemList m_ItemList;
    SPlayerBuySell m_BuySell;
    SPlayerTask m_Task;
    SPlayerFight m_Fight;
    SPlayerTrade m_Trade;
    SPlayerShortCut m_ShortCut;
    SPlayerItemViewer m_ItemViewer;
    SPlayerMovie m_Movie;
    SPlayerFatigue m_Fatigue;
    SPlayerInstanceChoicer m_InstChoicer;
    SPlayerGodViewer m_GodViewer;
    SPlayerComInvite m_ComInvite;
    SPlayerCompound m_Compound;
    SPlayerBattleMan m_BattleMan;
    SPlayerVote m_Vote;
    SPlayerHouse m_House;
    SPlayerLeague m_League;
    SPlayerMarriager m_Marriager;
    SPlayerAchievement m_Achievement;
    SPlayerTitle m_Title;
    STalentList m_TalentList;
    SCreatureList m_CreatureList;
    SRideList m_RideList;
    SPlayerSale m_Sale;
    SPlayerSigngup m_Signgup;
    SPlayerCreatureViewer m_CreatureViewer;
    SPlayerConstellation m_Constellation;
    SPrayer m_Prayer;
    SPlayerIBProvider m_IBProvider;
    SPlayerFirstGift m_FirstGift;
    SPlayerTreasureBowl m_TreasureBowl;
    SPlayerAnswer m_Answer;
    SPlayerRideViewer m_RideViewer;
    SPlayerMarriageCooper m_MarriageCooper;
    SPlayerCoolDownAgent m_CoolDownAgent;
    SPlayerFuncSwitch m_FuncSwitch;
    SPlayerInstanceClean m_InstClean;
    SPlayerRechargeRank m_RechargeRank;
    SWelfareHouse m_WelfareHouse;
    SPlayerPowerList m_PowerList;
    SPlayerPowerViewer m_PowerViewer;
    SPlayerBattleRace m_BattleRace;
    // The lifecycle, transfers and revive (times in Unix seconds unless named ms).
    uint32_t m_OfflineTime = 0;
    uint32_t m_CreateTime = 0;
    uint32_t m_IsDead = 0;
    int32_t m_ReserveVal = -1;
    uint32_t m_PKVal = 0;
    uint32_t m_TransSchedule = kTransNone;
    std::deque<int32_t> m_TransPoints;  // oldest first
    uint32_t m_CanRemove = 1;
    uint32_t m_LogoutType = kLogoutPlain;
    int32_t m_TransTryTimes = 0;
    int32_t m_LeftGame = 0;  // OnLeaveGame ran (Offline may be tried again)
    SWorldPos m_EnterPos;
    SWorldPos m_ExchgPos;
    SWorldPos m_ChgToPos;
    SWorldPos m_LeavePos;
    uint32_t m_RevivePredefMap = 0;
    int32_t m_RevivePredefPoint = -1;
    SWorldPos m_InstanceRemPos;
    SWorldPos m_SavePos;
    SLogicVectorBase m_LocalRevivePos{-1, -1, -1};
    uint32_t m_EnterMapTime = 0;  // ms
    SWPlayerDBMgr m_DBMgr;
    SWPlayerMessager m_Messager;
    SWPlayerSyncMgr m_SyncMgr;
    SWPlayerAutoAction m_AutoAction;
    SWPlayerActionDelayer m_ActionDelayer;
    SWPlayerSvrUIState m_SvrUIState;
    SWPlayerDialogue m_Dialogue;
    SWPlayerChater m_Chater;
    SWPlayerTeamAgent m_TeamAgent;
    SWPlayerFriendAgent m_FriendAgent;
    SWPlayerMailAgent m_MailAgent;
    SWPlayerVerify m_Verify;
    SWPlayerAucAgent m_AucAgent;
    SWPlayerInstance m_Instance;
    SWPlayerStat m_Stat;
    SWPlayerSpyer m_Spyer;
    SWPlayerSignuper m_Signuper;
    SWPlayerRankAgent m_RankAgent;
    SWPlayerIBAgent m_IBAgent;
    SWPlayerIBShopAgent m_IBShopAgent;
    SWPlayerAntienthral m_Antienthral;
    SWPlayerGMAgent m_GMAgent;
    SWPlayerGifter m_Gifter;
    uint32_t m_ClientDir = 0;  // the client's last reported direction, written by the actor set
    uint32_t m_AutoActFlags = 0;
    uint32_t m_IsOverWeight = 0;  // 1 while the over-weight status is on (OnWeightChged)
    uint32_t m_MonitorMask = 0;   // set by scripts, read by TriggerMonitorDataChg
};

// The process-wide player pool: records are built in blocks of a pool reserved at
// start-up (memory committed as slots are touched); slot n holds player n or null. New and
// Delete run on the world thread that owns the player; Create and Clear at start-up and
// shut-down.
struct SPlayerPool {
    std::vector<SPlayer*> slots;
    SMiniBlockSafeAlloc blocks;

    bool Create(int32_t count);
    void Clear();
    // A record built in a free block of the pool, or null when the pool is full.
    SPlayer* New(IConnection* connection, const char* roleName, int32_t batching);
    // Destroys the record of a slot and frees its block.
    void Delete(int32_t index);
    uint32_t Count() const { return static_cast<uint32_t>(slots.size()); }
    // The player of a slot, null for an empty slot or an index outside the pool.
    SPlayer* Get(int32_t index) const {
        return index >= 0 && static_cast<uint32_t>(index) < Count() ? slots[static_cast<size_t>(index)]
                                                                    : nullptr;
    }
};

extern SPlayerPool g_Players;
