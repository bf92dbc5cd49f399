#include "center/zor_centergmcmd.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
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

bool SCenterGMCmd::Save(const char* roleName, const char* command) {
    if (roleName == nullptr || command == nullptr) return false;
    return SDBAddGMCmd(roleName, SBinary{command, uint32_t(std::strlen(command))}, nullptr, 0, -1) != 0;
}

void SCenterGMCmd::AddStatusToPlayer(const char* roleName, int32_t status, int32_t, int32_t, int32_t, int32_t,
                                     int32_t) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    SCPlayer* player = mgr != nullptr && roleName != nullptr ? mgr->FindPlayerByName(roleName) : nullptr;
    if (player == nullptr) return;
    char command[48];
    std::snprintf(command, sizeof command, "Me:AddStatus(%d)", status);
    player->WorldExcScript(command);
}
