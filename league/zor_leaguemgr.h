// SLeagueMgr: the world's league module (center id 11, database id 5). It keeps every default of its
// interface (ready at once, nothing handled) and owns the arranger of the maps' league lands.
// World core thread only.
#pragma once

#include "league/zor_leaguemaparranger.h"
#include "server/zor_logicmodule.h"

class SLeagueMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SWorldModuleIds kIds;

    ~SLeagueMgr() override;
    SLeagueMapArranger& GetMapArranger() { return m_MapArranger; }

private:
    SLeagueMapArranger m_MapArranger;
};

// The calling world core's module; null off the world threads.
SLeagueMgr* SGetLeagueMgr();
