// SCenterTeamMgr: the center's team module (world message 5), published to the center scripts
// as "CTeamMgr". It owns every team object in a fixed pool of 2000, hands out team ids (from
// 4294966297, wrapping past 0 to 1), runs each team's pass once a second, and offers the request
// methods the worlds reach with their "CTeamMgr:" calls: each finds the asking player, hands the
// request to the team and answers the player with "TeamMgr:ResCode". Center core thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "runtime/zor_blockalloc.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_cteam.h"
#include "social/zor_randomteamarranger.h"
#include "social/zor_teamnoderoom.h"

class SCPlayer;

constexpr uint32_t kTeamPoolSize = 2000;

class SCenterTeamMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterTeamMgr;

    SCenterTeamMgr() : m_Pool(int32_t(sizeof(SCTeam)), int32_t(kTeamPoolSize)) {}
    ~SCenterTeamMgr() override;
    bool Init() override;
    void Unit() override;
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override;

    void TimeTrigger1FPS();
    static void TimeTrigger1FPSInvoker(void* module);

    uint32_t GenID();
    SCTeam* FindTeam(uint32_t id) const;
    SCTeam* FindTeam(const char* uuid) const;
    int32_t Create(SCPlayer* player, uint32_t passive);
    void Destroy(SCTeam* team);
    int32_t ChkJoinTeamCond(SCPlayer* player) const;
    void ChkDestroyPassiveTeam(SCTeam* team);
    void SendResult(SCPlayer* player, int32_t code);
    uint32_t GetTeamNum() const { return uint32_t(m_Teams.size()); }
    SCRandomTeamArranger& GetArranger() { return m_Arranger; }
    // The world's Enter message: the named team enters (or creates) its copy of the map.
    void ProcessEnter(const uint8_t* data, int32_t length);
    // Sets the last id given out (the next team gets the id after it).
    void SetLastID(uint32_t id) { m_LastId = id; }

    // ---- the worlds' requests (first argument the asking player's id); 1 when carried out
    int32_t ReqCreate(uint32_t playerId, uint32_t passive);
    int32_t ReqCreateCustomized(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4,
                                int32_t s5, int32_t s6, uint32_t playerId, uint32_t passive);
    int32_t ReqInviteId(uint32_t playerId, uint32_t targetId);
    int32_t ReqInviteNM(uint32_t playerId, const char* name);
    int32_t ReqJoin(uint32_t playerId, uint32_t teamId);
    int32_t ReqJoinNM(uint32_t playerId, const char* name);
    int32_t ReplyInvite(uint32_t playerId, uint32_t teamId, uint32_t answer);
    int32_t ReplyJoin(uint32_t playerId, uint32_t askerId, uint32_t answer);
    int32_t ReqLeave(uint32_t playerId, uint32_t logout);
    int32_t ReqKick(uint32_t playerId, uint32_t targetId);
    int32_t ReqDissmiss(uint32_t playerId);
    int32_t ReqSwtCap(uint32_t playerId, uint32_t targetId);
    int32_t ReqSwtMod(uint32_t playerId, uint32_t mode);
    int32_t ReqSwtPMod(uint32_t playerId, uint32_t mode);
    int32_t ReqSwtPLine(uint32_t playerId, int32_t line);
    int32_t ReqModify(uint32_t playerId, int32_t type, int32_t id, int32_t level, const char* text,
                      int32_t s4, int32_t s5, int32_t s6);
    int32_t ReqCG(uint32_t playerId, uint32_t memberId, int32_t group);
    int32_t ReqMark(uint32_t playerId, uint32_t target, int32_t mark);
    int32_t ReqFlag(uint32_t playerId, uint32_t map, int32_t x, int32_t y, int32_t z);
    int32_t ReqSum(uint32_t playerId, uint32_t teamId);
    int32_t ReqSearchMemInfo(uint32_t playerId, uint32_t teamId);
    int32_t ReqSearchActivityTeam(uint32_t playerId, uint32_t activity);
    int32_t ReqRstInst(uint32_t playerId, uint32_t mapId);
    int32_t ReqTaskRcv(uint32_t playerId, uint32_t task, uint32_t param1, uint32_t param2);
    int32_t ReqRT(uint32_t playerId, int32_t v1, int32_t v2, int32_t v3, int32_t v4, int32_t v5, int32_t v6,
                  int32_t v7, int32_t v8, int32_t p1, int32_t p2, int32_t p3);
    void ReqTeamTrans(uint32_t playerId, uint32_t mapId, int32_t x, int32_t y, int32_t z, uint32_t instanceId);
    // Moves an online member to the captain's place ("Me:ChangeMap" on the member's world); a map
    // kind above 0 must be the category of the captain's map. Code 4 without a team.
    void ReqTransToCap(uint32_t playerId, int32_t mapKind);

private:
    // The team of an online player's facet, or null after sending code 4.
    SCTeam* OwnTeam(SCPlayer* player);
    // The team of that id, or null after sending player code 4.
    SCTeam* TeamById(SCPlayer* player, uint32_t teamId);
    // The online player of that role name, or null after sending player code 12.
    SCPlayer* NamedOnline(SCPlayer* player, const char* name);
    // Sends a non-zero code; 1 for 0.
    int32_t Report(SCPlayer* player, int32_t code);
    // An online player's request handed to the player's own team: its code reported, or 1 for
    // a request without a code.
    template <class R, class... Args, class... Values>
    int32_t ByOwnTeam(uint32_t playerId, R (SCTeam::*op)(SCPlayer*, Args...), Values... values);

    using STeamValue = std::pair<const uint32_t, SCTeam*>;
    // Room for the nodes of a full pool, so that the pass walks them in one block.
    using STeamRoom = STeamNodeRoom<kTeamPoolSize, sizeof(STeamValue) + 4 * sizeof(void*)>;

    SMiniBlockAlloc m_Pool;
    SCRandomTeamArranger m_Arranger;
    STeamRoom m_TeamRoom;
    std::map<uint32_t, SCTeam*, std::less<uint32_t>, STeamNodeAlloc<STeamValue, STeamRoom>> m_Teams{
        STeamNodeAlloc<STeamValue, STeamRoom>(&m_TeamRoom)};
    uint32_t m_LastId = 4294966296u;
};

// The center core's module; null without a center core. Center thread.
SCenterTeamMgr* SGetCenterTeamMgr();
