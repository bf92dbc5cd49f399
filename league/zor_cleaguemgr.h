// SCLeagueMgr: the center's league module (database id 10). It finds the live leagues by their
// UUID text; no league is loaded on the center, so none is found. Center core thread only.
#pragma once

#include "league/zor_cleagueobj.h"
#include "server/zor_logicmodule.h"

class SCLeagueMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static const SCenterModuleIds kIds;

    ~SCLeagueMgr() override;

    // The live league of that UUID text, or null.
    SCLeagueObj* FindLeague(const char* uuid) const;
};

// The center core's module; null without a center core. Center thread.
SCLeagueMgr* SGetCenterLeagueMgr();
