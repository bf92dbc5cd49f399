#include "center/zor_centergmcmd.h"

#include <lua.hpp>

#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

SCenterGMCmd::~SCenterGMCmd() = default;

void SCenterGMCmd::SendLog(int32_t event, const char* text, int32_t level) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, event, level, 0);
}

int SCenterGMCmd::SLAPISendLog(lua_State* L) {
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (gm == nullptr || lua_type(L, 3) != LUA_TSTRING) return 0;
    gm->SendLog(static_cast<int32_t>(lua_tointeger(L, 2)), lua_tostring(L, 3),
                static_cast<int32_t>(lua_tointeger(L, 4)));
    return 0;
}
