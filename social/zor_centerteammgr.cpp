#include "social/zor_centerteammgr.h"

#include "login/zor_cplayer.h"

SCenterTeamMgr::~SCenterTeamMgr() {
    Unit();
}

bool SCenterTeamMgr::Init() {
    m_LastId = 4294966296u;
    return true;
}

void SCenterTeamMgr::Unit() {
    m_Teams.clear();
}

uint32_t SCenterTeamMgr::GenID() {
    if (++m_LastId == 0) m_LastId = 1;
    return m_LastId;
}

SCTeam* SCenterTeamMgr::FindTeam(uint32_t id) const {
    auto it = m_Teams.find(id);
    return it != m_Teams.end() ? it->second.get() : nullptr;
}

int32_t SCenterTeamMgr::Create(SCPlayer* player, uint32_t) {
    if (player == nullptr) return 4;
    if (player->GetTeam() != nullptr) return 5;
    auto team = std::make_unique<SCTeam>();
    team->Init(GenID());
    team->SetCaptain(player);
    player->SetTeam(team.get());
    m_Teams[team->GetId()] = std::move(team);
    return 0;
}

void SCenterTeamMgr::Destroy(SCTeam* team) {
    if (team == nullptr) return;
    if (SCPlayer* captain = team->GetCaptain()) captain->SetTeam(nullptr);
    m_Teams.erase(team->GetId());
}
