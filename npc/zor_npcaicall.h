// SNpcAICall: one call of a function of the "NpcAi" script table in method form: the table,
// the AI type and the actor, then the values the caller adds. A call for an actor that is no
// longer live is refused.
#pragma once

#include "actor/zor_npc.h"
#include "map/zor_zone.h"
#include "script/zor_scripteventcall.h"
#include "server/zor_servercore.h"

class SNpcAICall : public SScriptEventCall {
public:
    SNpcAICall(const char* fn, uint32_t type, int32_t npcIndex)
        : SScriptEventCall(SGetScriptEnv(), SSDataPath("NpcAi", fn), 1) {
        if (SNpc* npc = SLiveNpc(npcIndex))
            Val(type).Obj(npc, "SNpc");
        else
            Refuse();
    }
};
