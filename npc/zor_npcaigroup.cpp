// The AI's work on a spawn group of its map (formation, events, killing, owning) and on the
// map's players (statuses within a radius): a context record on the caller's stack and one
// plain callback per member or player, run by the map's iteration.
#include <cmath>
#include <cstdint>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "npc/zor_npcai.h"
#include "player/zor_player.h"
#include "runtime/zor_logicmath.h"

namespace {

// As a radius this switches the distance test off.
constexpr int32_t kWholeMap = -1;
constexpr int32_t kAnglesPerTurn = 65536;
constexpr int32_t kDegreesPerTurn = 360;
constexpr int32_t kHalfTurnDegrees = 180;
constexpr int32_t kStatusKeep = -2;

// One record serves the whole iteration, so counter carries the number of slots already given from
// one member to the next.
struct SFormationCtx {
    int32_t leader;
    int32_t counter;
    int32_t eventId;
    int32_t columns;
    int32_t depthOffset;
    int32_t lateralSpacing;
    int32_t rowSpacing;
};

struct SGroupEventCtx {
    uint32_t senderId;
    int32_t sender;
    int32_t p[5];
};

struct SGroupKillCtx {
    int32_t killer;
};

struct SGroupOwnerCtx {
    int32_t owner;
};

struct SMapStatusCtx {
    int32_t caster;
    uint32_t statusId;
    int32_t param0;
    int32_t param1;
    int32_t radius;
    int32_t param2;
    // Read only by MapPlayerAddStatusByCamp; the variant without a camp passes 0.
    int32_t camp;
};

// The member's AI, when it has one.
SNpcAI* MemberAI(int member) {
    SNpc* npc = member != -1 ? SLiveNpc(member) : nullptr;
    return npc != nullptr && npc->GetAICtrl().GetAIType() != 0 ? &npc->GetAICtrl() : nullptr;
}

// The map the AI's actor stands on.
SMap* OwnMap(const SNpcAI& ai) {
    const SNpc* npc = ai.GetNpc();
    return npc != nullptr ? npc->GetMap() : nullptr;
}

// Gives the member its slot behind the leader: rows of the given columns, the middle column
// straight behind, the others to the left and right.
void SpawnGrpNpcFormation(int member, void* context) {
    auto& ctx = *static_cast<SFormationCtx*>(context);
    SNpcAI* ai = MemberAI(member);
    SNpc* leader = SLiveNpc(ctx.leader);
    if (ai == nullptr || leader == nullptr) return;
    // Members that are skipped return before counter advances, so the formation has no gaps.
    if (!SNpcValidater(leader->GetId(), ctx.leader).IsValidToNpc(member)) return;
    const int32_t c = ctx.columns;
    // With 3 columns, counter 4 gives row 1, column 1. FormationGrp refuses fewer than 1 column,
    // which keeps this division valid.
    const int32_t row = ctx.counter / c, column = ctx.counter % c;
    const int32_t depth = row * ctx.rowSpacing + ctx.depthOffset;
    // Distance from the centre line. For 3 columns spaced 100 apart it is 100, 0, 100; for 4
    // columns it is 150, 50, 50, 150, so an even count has nobody straight behind.
    const int32_t lateral = int32_t(std::fabs((column - (c - 1) / 2.0) * ctx.lateralSpacing));
    const int32_t a =
        lateral != 0 ? g_MathUtility.AngleAtan(depth, lateral) * kDegreesPerTurn / kAnglesPerTurn : 0;
    // Mirrors the two halves: an a of 30 gives -150 for the lower columns and 150 for the others.
    // The middle of an odd count has a of 0 and falls in the second case, giving 180, straight
    // behind.
    const int32_t angle = column < c / 2 ? a - kHalfTurnDegrees : kHalfTurnDegrees - a;
    // The squares are summed in 64 bits: lateral 400 and depth 300 give 500.
    const int32_t distance = g_MathUtility.Sqrt(int64_t{lateral} * lateral + int64_t{depth} * depth);
    ai->RecvInterActEvent(leader, ctx.eventId, 0, angle, distance, 0);
    ++ctx.counter;
}

void GrpNpcRecvEvent(int member, void* context) {
    const auto& ctx = *static_cast<const SGroupEventCtx*>(context);
    SNpcAI* ai = MemberAI(member);
    // The sender is named by id and index together, and checked again for each member, because
    // handling an event may change who is still there.
    const SNpcValidater sender(ctx.senderId, ctx.sender);
    if (ai == nullptr || !sender.IsValidToNpc(member)) return;
    ai->RecvInterActEvent(sender.Get(), ctx.p[0], ctx.p[1], ctx.p[2], ctx.p[3], ctx.p[4]);
}

// Does not go through MemberAI, so members without an AI are killed too. The killer is looked up
// anew for each member instead of being held as a pointer across kills.
void SNpcAIKillGrpNpc(int member, void* context) {
    const auto& ctx = *static_cast<const SGroupKillCtx*>(context);
    if (SNpc* npc = member != -1 ? SLiveNpc(member) : nullptr) npc->KillSelf(SLiveNpc(ctx.killer));
}

void SNpcAISetGrpNpcOwner(int member, void* context) {
    const auto& ctx = *static_cast<const SGroupOwnerCtx*>(context);
    SNpc* npc = member != -1 ? SLiveNpc(member) : nullptr;
    // Index -1, from a null owner, leaves the member's owner as it is; this call cannot clear an
    // owner.
    if (npc != nullptr && ctx.owner != -1) npc->SetOwner(ctx.owner);
}

// Applies the status on behalf of the caster, which must still be live for each player in turn.
void MapPlayerAddStatus(int player, void* context) {
    const auto& ctx = *static_cast<const SMapStatusCtx*>(context);
    SPlayer* p = player >= 0 ? SLivePlayer(player) : nullptr;
    SNpc* body = p != nullptr ? p->GetNpc() : nullptr;
    SNpc* caster = SLiveNpc(ctx.caster);
    if (body == nullptr || caster == nullptr) return;
    if (ctx.radius != kWholeMap) {
        const int64_t dx = int64_t{body->GetPosX()} - caster->GetPosX();
        const int64_t dy = int64_t{body->GetPosY()} - caster->GetPosY();
        const int64_t dz = int64_t{body->GetPosZ()} - caster->GetPosZ();
        // Compared as squares in three dimensions, with the edge outside: a player offset by 300,
        // 400, 0 is exactly 500 away and is not reached by radius 500. A radius of 0 reaches
        // nobody.
        if (dx * dx + dy * dy + dz * dz >= int64_t{ctx.radius} * ctx.radius) return;
    }
    caster->AddStatusTo(body, ctx.statusId, uint32_t(ctx.param0), uint32_t(ctx.param1), kStatusKeep,
                        uint32_t(ctx.param2), 0);
}

void MapPlayerAddStatusByCamp(int player, void* context) {
    const auto& ctx = *static_cast<const SMapStatusCtx*>(context);
    SPlayer* p = player >= 0 ? SLivePlayer(player) : nullptr;
    const SNpc* body = p != nullptr ? p->GetNpc() : nullptr;
    // Filters by camp first and leaves the radius and all other checks to the common callback.
    if (body != nullptr && body->GetCamp() == ctx.camp) MapPlayerAddStatus(player, context);
}

}  // namespace

// Returns 0 without sending anything while the group has not finished spawning, so a script can
// try again later. 1 means the group was gone through, not that a member took a slot.
int SNpcAI::FormationGrp(const char* group, int eventId, int columns, int depthOffset, int lateralSpacing,
                         int rowSpacing) {
    SMap* map = OwnMap(*this);
    if (map == nullptr || columns < 1 || map->IsSpawnFinished(group) == 0) return 0;
    // The record lives on this stack frame, so the callbacks may use it only while
    // GroupNpcCallback runs.
    SFormationCtx ctx{m_NpcIndex, 0, eventId, columns, depthOffset, lateralSpacing, rowSpacing};
    map->GroupNpcCallback(group, SpawnGrpNpcFormation, &ctx);
    return 1;
}

void SNpcAI::SendEventToSpawnGrp(const char* group, int p1, int p2, int p3, int p4, int p5) {
    SMap* map = OwnMap(*this);
    if (map == nullptr) return;
    // GetNpc cannot be null here, since OwnMap found a map through it.
    SGroupEventCtx ctx{GetNpc()->GetId(), m_NpcIndex, {p1, p2, p3, p4, p5}};
    map->GroupNpcCallback(group, GrpNpcRecvEvent, &ctx);
}

void SNpcAI::KillGrpNpc(const char* group) {
    SMap* map = OwnMap(*this);
    if (map == nullptr) return;
    SGroupKillCtx ctx{m_NpcIndex};
    map->GroupNpcCallback(group, SNpcAIKillGrpNpc, &ctx);
}

void SNpcAI::SetGrpNpcOwner(const char* group, SNpc* owner) {
    SMap* map = OwnMap(*this);
    if (map == nullptr) return;
    // The index is passed instead of the pointer; a null owner becomes -1, on which the callback
    // does nothing.
    SGroupOwnerCtx ctx{owner != nullptr ? owner->GetIndex() : -1};
    map->GroupNpcCallback(group, SNpcAISetGrpNpcOwner, &ctx);
}

// A radius of -1 reaches all players the map's iteration visits; other values are measured from
// this actor.
void SNpcAI::AddStatusToMapPlayers(unsigned statusId, int param0, int param1, int radius, int param2) {
    SMap* map = OwnMap(*this);
    if (map == nullptr) return;
    SMapStatusCtx ctx{m_NpcIndex, statusId, param0, param1, radius, param2, 0};
    map->PlayerCallback(MapPlayerAddStatus, &ctx);
}

// Works like AddStatusToMapPlayers, but a player's body must also be of the given camp.
void SNpcAI::AddStatusToMapPlayersByCamp(int camp, unsigned statusId, int param0, int param1, int radius,
                                         int param2) {
    SMap* map = OwnMap(*this);
    if (map == nullptr) return;
    SMapStatusCtx ctx{m_NpcIndex, statusId, param0, param1, radius, param2, camp};
    map->PlayerCallback(MapPlayerAddStatusByCamp, &ctx);
}
