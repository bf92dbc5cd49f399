#include "social/zor_worldteamagentmgr.h"

#include "map/zor_map.h"
#include "server/zor_worldcomm.h"
#include "social/zor_teamproto.h"

SWorldTeamAgentMgr::~SWorldTeamAgentMgr() = default;

SWorldTeamRegestry& SWorldTeamAgentMgr::RequireTeamRegistry(uint32_t team) {
    SWorldTeamRegestry& registry = m_Teams[team];
    registry.Init(team);
    return registry;
}

SWorldTeamRegestry* SWorldTeamAgentMgr::FindTeamRegistry(uint32_t team) {
    auto it = m_Teams.find(team);
    return it != m_Teams.end() ? &it->second : nullptr;
}

void SWorldTeamRegestry::Edit(uint8_t first, uint32_t second, uint8_t third, const char* desc, uint8_t fourth,
                              uint8_t fifth, uint8_t sixth) {
    m_EditU8[0] = first;
    m_EditU32 = second;
    m_EditU8[1] = third;
    m_Desc = desc != nullptr ? std::string(desc).substr(0, kDescSize - 1) : "";
    m_EditU8[2] = fourth;
    m_EditU8[3] = fifth;
    m_EditU8[4] = sixth;
}

void SWorldTeamRegestry::DoEnterInstance(uint32_t mapId, int32_t level, int32_t mode, uint32_t position,
                                         uint32_t useGivenData, int32_t d0, int32_t d1, int32_t d2,
                                         int32_t d3, const SMap* sourceMap) const {
    const bool source = sourceMap != nullptr && sourceMap->IsValid();
    teamproto::SEnterMsg msg;
    msg.team = m_Team;
    msg.mapId = mapId;
    msg.level = level;
    msg.mode = mode;
    msg.position = position;
    const int32_t given[teamproto::kEnterDataNum] = {d0, d1, d2, d3};
    for (int i = 0; i < teamproto::kEnterDataNum; ++i)
        msg.data[i] = useGivenData != 0 ? given[i] : source ? sourceMap->GetData(i) : 0;
    msg.sourceMapId = source ? sourceMap->GetTemplateId() : 0;
    msg.sourceInstanceId = source ? sourceMap->GetInstanceId() : 0;
    uint8_t out[teamproto::kEnterLen];
    SSendMsgToCenter(out, uint32_t(msg.Write(out)));
}
