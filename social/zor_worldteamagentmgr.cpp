#include "social/zor_worldteamagentmgr.h"

SWorldTeamAgentMgr::~SWorldTeamAgentMgr() = default;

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
