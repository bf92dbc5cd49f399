// SCPlayer: the center's record of one role in the game. It keeps the client connection until
// the world takes it over (not owned), the account data the session handed over, the role's
// ids and name, the hosting world and the position there, the messages held while the
// player moves between worlds, the bookkeeping of the center's own saved base record
// ("InstanceList") and the block shared with the world. It lives in a block of the center
// player manager's pool. Center core thread only, apart from the shared block, which the
// hosting world's thread reads and writes as well.
#pragma once

#include <cstdint>

#include "center/zor_cplayerauction.h"
#include "center/zor_cplayerbattlerace.h"
#include "center/zor_cplayerrankagent.h"
#include "center/zor_cplayersignuper.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_cplayersession.h"
#include "map/zor_cplayerinstance.h"
#include "map/zor_worldpos.h"
#include "player/zor_cwplayershrdata.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_moduleids.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_cplayerchater.h"
#include "social/zor_cplayerfriends.h"
#include "social/zor_cplayermail.h"
#include "social/zor_cplayerofflinemsg.h"
#include "social/zor_cplayerteam.h"

class IConnection;
class IProcResult;
class SCTeam;

// Data-ready bits.
constexpr uint32_t kCPlayerReadyInit = 1;
constexpr uint32_t kCPlayerReadyWorld = 2;
constexpr uint32_t kCPlayerReadyBase = 4;
constexpr uint32_t kCPlayerReadyLeague = 8;
constexpr uint32_t kCPlayerReadyAll = 15;
// DB dirty bits.
constexpr uint32_t kCPlayerDirtyFriend = 1;
constexpr uint32_t kCPlayerDirtyLeague = 2;
constexpr uint32_t kCPlayerDirtyBase = 4;
// Offline reasons that keep the session.
constexpr uint32_t kOfflineToRoleList = 1;
constexpr uint32_t kOfflineExchange = 2;

constexpr uint32_t kTransCacheSize = 8192;
constexpr uint32_t kBaseRecordLen = 55;
constexpr uint8_t kBaseRecordVersion = 2;
constexpr const char* kBaseRecordName = "InstanceList";
// Context kinds and parts of the record's database calls: [2][kind][part][u32 player id].
constexpr uint8_t kCPlayerDbId = uint8_t(zormodule::kCenterPlayerMgr.dbId);
constexpr uint8_t kCPlayerDbLoad = 0;
constexpr uint8_t kCPlayerDbSave = 1;
constexpr uint8_t kCPlayerPartFriend = 0;
constexpr uint8_t kCPlayerPartBase = 1;
constexpr uint8_t kCPlayerPartLeague = 2;
constexpr uint8_t kCPlayerPartOflMsg = 3;

// Room of a script call to a player's world.
constexpr int32_t kPlayerWorldCallRoom = 8192;

class SCPlayer {
public:
    bool Init(uint32_t playerId, IConnection* conn, const SAccountData& account, const char* uuid,
              const char* name);
    void Unit();
    void Online() { m_League.Online(); }
    // Keeps the first reason: a second call does nothing.
    void Offline(int32_t reason);
    bool CanQuit() const;
    void Load();
    void SetWorldPos(const SWorldPos& pos) { m_Pos = pos; }
    // The world has the player's data: the center loads its own parts.
    void SetAllWorldData(const SWorldPos& pos);
    // ORs the bits into the loaded-parts mask; the mask becoming whole runs OnAllDataReady.
    void ModDataReady(uint32_t bits);
    void ProcessDBRet(IProcResult* result);
    void OnLoadBaseRet(IProcResult* result);
    bool Save(uint32_t forced);
    bool SaveBase(uint32_t forced);
    bool SaveFriend();
    // The league part: the member row (context part 2); false when it was not asked for.
    bool LoadLeague();
    void SaveLeague();
    // Asks for the commands stored for the role (context part 3).
    void LoadOfflineMsg();
    void SetDBDirtyFlag(uint32_t bits, uint32_t set) {
        m_DirtyMask = set != 0 ? m_DirtyMask | bits : m_DirtyMask & ~bits;
    }
    void SetNextAutoSaveTime(uint32_t t) { m_BaseSaveTime = t; }
    void SetWorldID(uint32_t world);
    bool DoSendPack(const uint8_t* msg, uint32_t len);
    bool SendMsgToPlayerWorld(const uint8_t* msg, uint32_t len);
    bool CachePack(const uint8_t* msg, uint32_t len);
    void FlushTransCache();
    // A script call of the player's world (held while the player is between worlds); false when
    // it cannot be built or sent.
    template <class... Values>
    bool CallPlayerWorld(const char* name, Values... values) {
        uint8_t buf[kPlayerWorldCallRoom];
        const int32_t header = SC2WRPCPackHeader(name, buf, kPlayerWorldCallRoom);
        if (header < 0) return false;
        SScriptValPacker packer(buf + header, kPlayerWorldCallRoom - header);
        if (!(packer.PushVal(values) && ...)) return false;
        return SendMsgToPlayerWorld(buf, static_cast<uint32_t>(header + packer.GetPackedSize()));
    }
    // "PlayerSet:PlayerExc"(player id, command) to the player's world.
    void WorldExcScript(const char* command);
    void ReqUpateIB() { WorldExcScript("Me:UpdIB()"); }
    // The war server's link is lost: a remote signup ends, and the world hears the quit.
    void OnParentDisconnect();
    // An exchange was granted: keeps the target server and its token, and the world starts the
    // player's exchange logout.
    void ExcChgSvr(uint32_t server, const char* key);
    // Asks for an exchange to the war server at that position (not on the war server itself).
    void ReqExchgSvr(uint32_t map, int32_t x, int32_t y, int32_t z, uint32_t instance);
    // Asks to go back to the home server (not on a game server), keeping back for the redirect.
    void ReqExchgBackSvr(uint32_t back);
    void TimeTrigger1FPS();
    // The world-to-center change mask: takes the bits the world set.
    void ShrDataNotify();

    uint32_t GetID() const { return m_PlayerId; }
    const char* GetRoleName() const { return m_Name; }
    const char* GetUUID() const { return m_UUID; }
    const SAccountData& GetAccount() const { return m_Account; }
    IConnection* GetConnection() const { return m_Connection; }
    SCWPlayerShrData* GetShrData() { return &m_ShrData; }
    uint32_t GetWorldID() const { return m_WorldId; }
    uint32_t IsInTrans() const { return m_InTrans; }
    void SetInTrans(uint32_t on) { m_InTrans = on; }
    uint32_t GetOfflineReason() const { return m_OfflineReason; }
    uint32_t GetQuitTime() const { return m_QuitTime; }
    uint32_t GetDataReady() const { return m_DataReady; }
    uint32_t GetFinalSaved() const { return m_FinalSaved; }
    const SWorldPos& GetWorldPos() const { return m_Pos; }
    uint32_t GetCacheLength() const { return m_CacheLen; }
    int32_t GetLevel() const { return m_ShrData.GetWorldShrIData(player_shrw_level); }
    // The battle score the world shares (kind 0); 0 for any other kind.
    int32_t GetBattleScore(int32_t kind) const {
        return kind == 0 ? m_ShrData.GetWorldShrIData(player_shrw_battle_score) : 0;
    }
    uint64_t GetExp() const;
    uint32_t GetOnlineTime() const;
    uint32_t GetAntienthralLeftTime() const;
    const char* GetExchangeKey() const { return m_ExchangeKey; }
    uint32_t GetExchangeTarget() const { return m_ExchangeTarget; }
    uint32_t GetExchangeBack() const { return m_ExchangeBack; }
    SCPlayerChater& GetChater() { return m_Chater; }
    // The scripts' system messages to the player's world, sent directly with option 0; 1 when
    // handed on.
    int32_t SysMsgID(uint32_t id, int32_t code, int32_t type) {
        return m_Chater.SysMsgID(id, code, type, 0, 0) ? 1 : 0;
    }
    int32_t SysMsg(const char* text, int32_t code, int32_t type) {
        return m_Chater.SysMsg(text, uint32_t(code), uint32_t(type), 0, 0) ? 1 : 0;
    }
    SCPlayerLeague& GetLeague() { return m_League; }
    SCPlayerMail& GetMail() { return m_Mail; }
    SCPlayerFriends& GetFriends() { return m_Friends; }
    SCPlayerOfflineMsg& GetOfflineMsg() { return m_OfflineMsg; }
    SCPlayerRank& GetRank() { return m_Rank; }
    SCPlayerAuction& GetAuction() { return m_Auction; }
    SCPlayerBattleRace& GetBattleRace() { return m_BattleRace; }
    SCPlayerSignuper* GetSignuper() { return &m_Signuper; }
    const SCPlayerSignuper* GetSignuper() const { return &m_Signuper; }
    // The scripts' reads of the signup facet: milliseconds waited in the queue, parameter 0 or 1.
    uint32_t GetSignupWaitTime() const { return m_Signuper.GetCurSignupWaitTime(); }
    uint32_t GetSignupParam(uint32_t index) const { return m_Signuper.GetCurSignupParam(index); }

    SCPlayerTeam& GetPlayerTeam() { return m_Team; }
    // The player's team (null without), kept by the team facet.
    SCTeam* GetTeam() const { return m_Team.GetTeam(); }
    // The center scripts' team queries: 1 in a team; the team id or 0; the highest member level
    // of the team, or the player's own level without one.
    int32_t IsInTeam() const { return m_Team.GetTeam() != nullptr ? 1 : 0; }
    uint32_t GetTeamId() const { return m_Team.GetTeamId(); }
    int32_t GetTeamMaxLv() const;
    // Busy in an activity, or on a map whose kind is not 0, 5 or 6.
    bool IsBusy() const;
    SCPlayerInstance& GetInstance() { return m_Instance; }

    // The interval of the friend-list save check for a player capacity.
    static uint32_t FriendSaveInterval(int32_t capacity);

private:
    // The world's data is in: the center loads its own parts.
    void OnWorldDataReady();
    // Every part is loaded: the offline messages are asked for.
    void OnAllDataReady();
    void CtxOf(uint8_t* ctx, uint8_t kind, uint8_t part) const;

    IConnection* m_Connection = nullptr;
    SAccountData m_Account = {};
    char m_UUID[50] = {};
    uint32_t m_PlayerId = 0;
    char m_Name[17] = {};
    uint32_t m_FinalSaved = 0;
    uint32_t m_QuitTime = 0;
    uint32_t m_OfflineReason = 0;
    uint32_t m_LoginTime = 0;
    uint32_t m_WorldId = 0;
    uint32_t m_InTrans = 0;
    uint8_t m_Cache[kTransCacheSize];
    uint32_t m_CacheLen = 0;
    SWorldPos m_Pos;
    uint32_t m_SecondCounter = 0;
    uint32_t m_DataReady = 0;
    uint32_t m_BaseSaveTime = 0;
    uint32_t m_FriendSaveTime = 0;
    uint32_t m_DirtyMask = 0;
    char m_ExchangeKey[50] = {};
    uint32_t m_ExchangeTarget = 0;
    uint32_t m_ExchangeBack = 0;
    SCWPlayerShrData m_ShrData;
    SCPlayerChater m_Chater;
    SCPlayerFriends m_Friends;
    SCPlayerMail m_Mail;
    SCPlayerLeague m_League;
    SCPlayerOfflineMsg m_OfflineMsg;
    SCPlayerRank m_Rank;
    SCPlayerAuction m_Auction;
    SCPlayerBattleRace m_BattleRace;
    SCPlayerTeam m_Team;
    SCPlayerInstance m_Instance;
    SCPlayerSignuper m_Signuper;
};
