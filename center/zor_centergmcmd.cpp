#include "center/zor_centergmcmd.h"

#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

SCenterGMCmd::~SCenterGMCmd() = default;

bool SCenterGMCmd::Init() {
    if (IScriptEnv* env = SGetScriptEnv()) SScriptSetGlobalObj(env->GetState(), "GM", this, "SCenterGMCmd");
    return true;
}

void SCenterGMCmd::SendLog(int32_t event, const char* text, int32_t level) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, event, level, 0);
}
