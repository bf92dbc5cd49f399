// SCenterTeamMgr: the center's team module (world message id 5). It owns the team objects and
// hands out their ids (from 4294966297, wrapping past 0 to 1); a team is made with its captain
// and ended with its captain's leave of it. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "server/zor_logicmodule.h"
#include "social/zor_cteam.h"

class SCPlayer;

class SCenterTeamMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCenterTeamMgr() override;
    bool Init() override;
    void Unit() override;

    uint32_t GenID();
    SCTeam* FindTeam(uint32_t id) const;
    // 0 with a new team captained by the player; 4 for a null player, 5 when he is in a team.
    int32_t Create(SCPlayer* player, uint32_t passive);
    void Destroy(SCTeam* team);

private:
    std::map<uint32_t, std::unique_ptr<SCTeam>> m_Teams;
    uint32_t m_LastId = 4294966296u;
};

// The center core's module; null without a center core. Center thread.
SCenterTeamMgr* SGetCenterTeamMgr();
