#include "center/zor_centergmcmd.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_rpcpack.h"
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

bool SCenterGMCmd::SendMailToPlayer(const char* roleName, const char* title, const char* text, int32_t a1,
                                    int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                                    int32_t a8, uint32_t b, int32_t c1, int32_t c2, int32_t c3) {
    constexpr uint32_t kMailWorld = 1;
    if (roleName == nullptr) return false;
    uint8_t buf[2048];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, int32_t(sizeof buf), "GM:SendMailToPlayer", roleName,
                                      title != nullptr ? title : "", text != nullptr ? text : "", a1, a2, a3, a4, a5,
                                      a6, a7, a8, b, c1, c2, c3);
    return len != 0 && SSendMsgToWorld(kMailWorld, buf, len);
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
