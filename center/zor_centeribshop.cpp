/*
 * Pushes the object into the script environment and names it CIBMgr, stopping at the first failed
 * step.
 */
#include "center/zor_centeribshop.h"

#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

SCenterIBShop::~SCenterIBShop() = default;

bool SCenterIBShop::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterIBShop"}) && env->SetGlobal("CIBMgr");
}
