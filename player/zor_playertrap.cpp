// The player's transfer into the map a trap, a script or a command names, and his leaving a trap.
#include "map/zor_map.h"
#include "map/zor_maptemplate.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"

int32_t SPlayer::TrapTo(uint32_t mapTpl, int32_t point, int32_t param, int32_t mode, uint32_t instId) {
    const SMapTemplateQueryer row(mapTpl);
    if (!row.IsValid()) return 0;
    const SMap* map = GetMap();
    int32_t inst = -1;
    if (row.GetInt(kMapTplIsInstance) != 0)
        inst = map != nullptr && map->IsInstance() ? map->GetInstanceLv() : int32_t(instId);
    // A team moves together: mode 1 waits for the members near the trigger, another mode
    // takes every member present.
    if (GetTeamId() != 0 && mode == 1) return m_TeamAgent.TrapTo(mapTpl, point, param, inst, 0);
    if (GetTeamId() != 0 && mode != 0) return m_TeamAgent.TransAll(mapTpl, point, param, inst);
    if (map != nullptr && map->GetTemplateId() == mapTpl) {
        ChangeMapToPos(mapTpl, point, map->GetInstanceId(), param);
        return 1;
    }
    return m_Instance.EnterInstance(mapTpl, inst, 0, 1, uint32_t(point), uint32_t(param));
}

void SPlayer::OnLeaveTrap(SMap* /*map*/, const char* /*name*/, uint32_t /*trapId*/) {
    if (GetTeamId() != 0 && m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_team_trap, 0);
}
