// SLeagueMgr: the world's league module (center id 11, database id 5, script global "LeagueMgr").
// It owns the mirrors (SLeagueObj) of every league the center has registered with this world, kept
// in a block pool and an ordered map by the 50-byte league id; it routes the center's league
// messages and the league database results, tracks which members are present, runs the league
// calls that the center and the world scripts make, and owns the arranger of the maps' league
// lands. World core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "league/zor_leaguemaparranger.h"
#include "league/zor_leagueobj.h"
#include "runtime/zor_blockalloc.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SMap;
class SPlayer;
class SPlayerLeague;

// A league id as the map's key: 50 bytes compared byte by byte.
using SLeagueKey = std::array<char, leagueproto::kIdSize>;
// The key of an id text: its first 49 characters, zero-padded.
SLeagueKey SLeagueKeyOf(const char* idText);

class SLeagueMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kLeagueMgr;

    ~SLeagueMgr() override;
    // Publishes "LeagueMgr", creates the mirror pool and registers the once-a-second tick; false
    // when a step fails.
    bool Init() override;
    // Lets every mirror go without lowering the shared registration counts.
    void Unit() override;
    void ProcessDbRet(IProcResult* result) override;
    // [11][sub]: sub 0..39 through the table of handlers; others dropped.
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;
    void TimeTrigger1FPS();
    static void TimeTrigger1FPSInvoker(void* module);

    SLeagueMapArranger& GetMapArranger() { return m_MapArranger; }

    // ---- the mirrors
    SLeagueObj* RequireLeague(const SLeagueKey& id);
    void AbandonLeague(SLeagueObj* mirror, int32_t unregister);
    bool HaveLeague(const SLeagueKey& id) const { return m_Leagues.count(id) != 0; }
    SLeagueObj* FindLeague(const SLeagueKey& id) const;
    SLeagueObj* FindLeague(const char* idText) const { return FindLeague(SLeagueKeyOf(idText)); }
    // The first mirror in id order whose name is exactly name, or null.
    SLeagueObj* FindLeagueByName(const char* name);
    int32_t GetLeagueCnt() const { return int32_t(m_Leagues.size()); }

    // ---- presence of members
    SLeagueObj* AttachWorld(SPlayer* player, const char* idText);
    SLeagueObj* GetLeagueQueryer(SPlayer* player, const char* idText);
    void NotifyPlyLeave(SPlayer* player, SLeagueObj* mirror);
    void DettachWorld(SPlayer* player, SLeagueObj* mirror);

    // ---- the center's calls ("LeagueMgr:...") and the scripts'
    void AddTaskToPly(uint32_t playerId, uint32_t task);
    void DelTaskToPly(uint32_t playerId, uint32_t task);
    void AddTaskToAll(const char* idText, uint32_t task);
    void DelTaskToAll(const char* idText, uint32_t task);
    void GivePlySilver(uint32_t playerId, int32_t amount);
    void RevertPlyGold(uint32_t playerId, int32_t money, int32_t type);
    // Kind 0 gives the contribution back; other kinds are not the world's.
    void RevertPlyContrib(uint32_t playerId, int32_t amount, int32_t kind);
    // A premium store of amount the center gave back to the account: the player here shows his
    // balance again and loses the contribution the store gave.
    void RevertPlyIB(uint32_t playerId, int32_t amount);
    // Handed to the facet of the player when it is on this world.
    void NtyBaseEvent(uint32_t playerId, int32_t event, int32_t value);
    void SyncAttr(uint32_t playerId, int32_t index, int32_t value);
    void RecvInvite(uint32_t playerId, const char* inviter, const char* league);
    void RecvInviteRsp(uint32_t playerId, const char* inviter, const char* league);
    void RecvToLgHouse(uint32_t playerId, uint32_t mapTemplate, uint32_t point, uint32_t instance);
    void RecvToLgMap(uint32_t playerId, uint32_t mapTemplate, uint32_t instance, uint32_t point);
    void RecvOpenWarMap(uint32_t instance, int32_t level, int32_t series, int32_t match);
    void RecvLgAct(uint32_t playerId, uint32_t ignored);
    void NotifyStartActive(SMap* map);
    void NotifyEndActive(SMap* map);
    void ModLeagueMoney(SMap* map, int32_t percent);
    void ModLeagueProsperity(SMap* map, int32_t percent);
    void SendSysMsgToLeagueMem(const char* name, uint32_t stringId, uint32_t showTime, int32_t display,
                               const char* a, const char* b, const char* c, const char* d);
    void SendSysMsgToLeagueMem(SMap* map, uint32_t stringId, uint32_t showTime, int32_t display,
                               const char* a, const char* b, const char* c, const char* d);
    void SetLgWarWinGroup(const char* idText, int32_t winnerValue, int32_t loserValue);
    int32_t GetLandAreaByMapTmpId(uint32_t mapTemplate) const { return ::GetLandAreaByMapTmpId(mapTemplate); }
    int32_t IsSignupWarTime() const;
    int32_t IsEnterWarMapTime() const;
    // The award-item setting of war level 0..7; 1 for another level.
    int32_t GetWarLevelCfg(int32_t level) const;
    int32_t GetWarMaxMember() const;
    const char* GetDefPositionName(int32_t pos) const;
    // 0 when all five names are non-empty and pairwise different, 33 for an empty one, 34 for a
    // repeated one.
    int32_t ChkLgPosName(const char* first, const char* second, const char* third, const char* fourth,
                         const char* fifth);

private:
    using SHandler = void (SLeagueMgr::*)(const uint8_t*, int32_t);
    using SMirrorHandler = void (SLeagueObj::*)(const uint8_t*, int32_t);
    using SFacetHandler = void (SPlayerLeague::*)(const uint8_t*, int32_t);

    void ProcessC2WLgReg(const uint8_t* data, int32_t length);
    void ProcessC2WLgUnReg(const uint8_t* data, int32_t length);
    // Entries 2..17, 22, 23: the mirror of the league at bytes 2..51 handles the message.
    template <SMirrorHandler kHandler>
    void ToMirror(const uint8_t* data, int32_t length);
    // Entry 18: the player at bytes 2..5 gets [134][15] with the task records.
    void ProcessC2WLgSyncInfoTaskBase(const uint8_t* data, int32_t length);
    // Entries 19..21: the player at bytes 2..5 gets [134][kSub] of the bytes after the id.
    template <uint8_t kSub, size_t kLen>
    void ForwardToPlayer(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoTaskPosSwitch(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoTaskProc(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoTaskState(const uint8_t* data, int32_t length);
    // Entries 24..39: the facet of the player at bytes 2..5 handles the message.
    template <SFacetHandler kHandler>
    void ToFacet(const uint8_t* data, int32_t length);
    SLeagueObj* MapLeague(SMap* map) const;

    static const SHandler m_CenterProtocolProcess[leagueproto::kC2WSubNum];

    SMiniBlockAlloc m_Pool;
    std::map<SLeagueKey, SLeagueObj*> m_Leagues;
    // The one cursor of the walks over every mirror; an unregistration moves it past the entry
    // it erases.
    std::map<SLeagueKey, SLeagueObj*>::iterator m_Cursor = m_Leagues.end();
    std::string m_PosNames[kLeaguePositionNum];  // scratch of ChkLgPosName
    SLeagueMapArranger m_MapArranger;
};

// The calling world core's module; null off the world threads.
SLeagueMgr* SGetLeagueMgr();
