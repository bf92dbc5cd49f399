#include "center/zor_centerglobaltaskmgr.h"

#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

SCenterGlobalTaskMgr::~SCenterGlobalTaskMgr() = default;

bool SCenterGlobalTaskMgr::Init() {
    if (IScriptEnv* env = SGetScriptEnv())
        SScriptSetGlobalObj(env->GetState(), "CGTask", this, "SCenterGlobalTaskMgr");
    return true;
}
