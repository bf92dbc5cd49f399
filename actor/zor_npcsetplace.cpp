// The actor set's placements that choose the place themselves: a free place for a new actor on
// a map, an actor on its ground and a formation after a map's spawn template.
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "map/zor_map.h"
#include "map/zor_maprevivecfg.h"
#include "map/zor_mapspawncfg.h"
#include "runtime/zor_logicmath.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// One full turn in the angle unit of this file; directions are kept in 0 to 65535.
constexpr int32_t kTurn = 65536;

void Log(const std::string& text) {
    SSysDbgLog(text.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

// The remainder of a negative number is negative in C++, so a turn is added and the remainder
// taken again: -100 becomes 65436, and 70000 becomes 4464.
int32_t WrapTurn(int32_t angle) {
    return (angle % kTurn + kTurn) % kTurn;
}

// -spread / 2 plus a random value below spread.
int32_t Spread(int32_t spread) {
    return -spread / 2 + SLogicRand(spread);
}

}  // namespace

// Leaves out untouched when it returns false, so callers must test the result before they use the
// place.
bool SNpcSet::FindBestPlaceToPut(uint32_t, int32_t mapIndex, const SLogicVectorBase& base,
                                 const SLogicVectorBase& pos, SLogicVectorBase& out) const {
    SMap* map = g_Maps.Get(mapIndex);
    if (map == nullptr || !map->IsValid()) return false;
    // The order is the preference: the wanted position is tried first, and base only when that one
    // fails.
    for (const SLogicVectorBase& at : {pos, base}) {
        int32_t zone = -1;
        // Only the success of the lookup matters here: a point that belongs to no zone of the map
        // is passed over, and the index itself is not used.
        if (!map->MapCoordToZoneIdx(at, zone)) continue;
        // Without navigation data there is no ground to look up, so the point is taken exactly as
        // given, height included.
        if (!map->GetGeometry().HasNavigation()) {
            out = at;
            return true;
        }
        SLogicVectorBase ground;
        // A result of 0 means the point is free; the place handed back is then the ground found
        // for it, not the point that was asked for.
        if (map->ChkBarrier(at, ground, nullptr, 0, nullptr, map->GetBarrierChkFlag()) == 0) {
            out = ground;
            return true;
        }
    }
    return false;
}

// The place is settled before anything is created, so a refusal leaves no actor behind. Note that
// from becomes the base of FindBestPlaceToPut, the fallback when pos is not free. The actor is not
// a player, takes no id override, is created with revive on and faces dir as given, without a
// target to turn to.
int32_t SNpcSet::CreateNpcOnGround(uint32_t templateId, int32_t level, int32_t mapIndex,
                                   const SLogicVectorBase& pos, const SLogicVectorBase& from, SNpc* owner,
                                   const char* spawnGroup, int32_t dir, int32_t flags, int32_t recalcCount) {
    SLogicVectorBase at;
    if (!FindBestPlaceToPut(templateId, mapIndex, from, pos, at)) return -1;
    return Create(templateId, level, mapIndex, at, 0, 0, 1, 1, nullptr, 0, 0, owner, spawnGroup, 0, flags,
                  dir, recalcCount);
}

void SNpcSet::SchedulCreateNpcUseTemplate(SNpc* director, uint32_t templateId, int32_t level,
                                          uint32_t revivePoint, SNpc* owner, const char* spawnGroup,
                                          SNpc* dirTarget, uint32_t focusRevivePoint, int32_t count,
                                          int32_t spawnMapId, const char* groupName, int32_t lordSpawnId,
                                          int32_t spread, int32_t angleSpread, int32_t flags,
                                          int32_t recalcCount, int32_t) {
    SMap* map = director != nullptr ? director->GetMap() : nullptr;
    if (map == nullptr) return;
    // Two maps are in play: revive points come from the director's map, while the formation's
    // shape is read from the spawn table of spawnMapId, which may be another map.
    const uint32_t mapId = map->GetTemplateId();
    const SMapReviveCfg* revives = SGetMapReviveCfg(mapId);
    SLogicVectorBase point;
    if (revives == nullptr || !revives->GetPos(revivePoint, point)) {
        Log("SchedulCreateNpcUseTemplate failed Wrong revivPos MapId:" + std::to_string(mapId) +
            " DirectorId:" + std::to_string(director->GetId()) + " Npc Id:" + std::to_string(templateId) +
            " Pos:" + std::to_string(revivePoint));
        return;
    }
    const SMapSpawnCfg* spawns = spawnMapId >= 1 ? SGetMapSpawnCfg(uint32_t(spawnMapId)) : nullptr;
    if (spawns == nullptr) return;
    const std::string group = groupName != nullptr ? groupName : "";
    uint32_t lord = 0;
    std::vector<uint32_t> members;
    // Rows are numbered from 1, which lets lord use 0 for "not found yet". The limit counts rows
    // of the group, not rows scanned, so a group far down a long table is still read.
    for (uint32_t row = 1, taken = 0; row <= uint32_t(spawns->GetRowNum()) && taken < kFormationRowsMax;
         ++row) {
        const char* name = spawns->GetStrAttr(row, map_spawn_name);
        if (name == nullptr || group != name) continue;
        ++taken;
        // The first row of the group with the lord's id becomes the lord; a later row with the
        // same id falls through to the members.
        if (lord == 0 && spawns->GetIntAttr(row, map_spawn_objid) == lordSpawnId)
            lord = row;
        else
            members.push_back(row);
    }
    if (lord == 0) {
        Log("SchedulCreateNpcUseTemplate failed Wrong lord MapId:" + std::to_string(spawnMapId) +
            " Lord:" + std::to_string(lordSpawnId));
        return;
    }
    // A group that holds the lord row alone spawns nothing, not even the lord.
    if (members.empty()) return;
    int32_t formation = 0;
    SLogicVectorBase focus;
    // A target wins over the focus point, and the focus point is not even looked up then. Only x
    // and y count for the direction.
    if (dirTarget != nullptr) {
        formation = g_MathUtility.RotByZAxis(dirTarget->GetPosX() - point.x, dirTarget->GetPosY() - point.y);
    } else if (focusRevivePoint != 0) {
        if (!revives->GetPos(focusRevivePoint, focus)) {
            Log("SchedulCreateNpcUseTemplate failed Wrong FocusePos MapId:" + std::to_string(mapId) +
                " Focus Pos:" + std::to_string(focusRevivePoint));
            return;
        }
        formation = g_MathUtility.RotByZAxis(focus.x - point.x, focus.y - point.y);
    }
    const char* tag = spawnGroup != nullptr ? spawnGroup : "";
    const int32_t mapIndex = map->GetIndex();
    // Wanted place and fallback are the same point for the lord. If it can't be placed, the whole
    // formation is dropped.
    if (CreateNpcOnGround(templateId, level, mapIndex, point, point, owner, tag, formation, flags,
                          recalcCount) < 0) {
        Log("SchedulCreateNpcUseTemplate CreateLordFailed MapId:" + std::to_string(mapId));
        return;
    }
    const int32_t lordX = spawns->GetIntAttr(lord, map_spawn_x),
                  lordY = spawns->GetIntAttr(lord, map_spawn_y);
    const int32_t lordDir = spawns->GetIntAttr(lord, map_spawn_dir);
    // The angle by which the formation in the table is rotated to face its new direction. With
    // formation 16384 and a lord row facing 49152 the difference is -32768, wrapped to 32768, half
    // a turn.
    const int32_t turn = WrapTurn(formation - lordDir);
    // The lord is already placed, so count 5 makes four more, and a count of 1 or less makes none.
    // With three member rows those four use rows 0, 1, 2 and 0 again.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const uint32_t row = members[size_t(i) % members.size()];
        const int32_t dx = spawns->GetIntAttr(row, map_spawn_x) - lordX + Spread(spread);
        const int32_t dy = spawns->GetIntAttr(row, map_spawn_y) - lordY + Spread(spread);
        // Only x and y go through the rotation, so the member starts from the height of the revive
        // point.
        SLogicVectorBase at = point;
        g_MathUtility.TransDeltaLocalToWorld(dx, dy, turn, at.x, at.y);
        at.x += point.x;
        at.y += point.y;
        // Each member keeps its angle to the lord: a row facing 50000 beside a lord row facing
        // 49152 ends 848 past the formation's direction, before the random part is added.
        const int32_t dir =
            WrapTurn(formation + Spread(angleSpread) + spawns->GetIntAttr(row, map_spawn_dir) - lordDir);
        // The result is ignored on purpose of the loop: a member that finds no place, neither its
        // own nor the revive point, is left out and the rest still spawn.
        CreateNpcOnGround(templateId, level, mapIndex, at, point, owner, tag, dir, flags, recalcCount);
    }
}
