#include "task/zor_worldglobaltaskagentmgr.h"

#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

SWorldGlobalTaskAgentMgr::~SWorldGlobalTaskAgentMgr() = default;

bool SWorldGlobalTaskAgentMgr::Init() {
    if (IScriptEnv* env = SGetScriptEnv())
        SScriptSetGlobalObj(env->GetState(), "GTask", this, "SWorldGlobalTaskAgentMgr");
    return true;
}
