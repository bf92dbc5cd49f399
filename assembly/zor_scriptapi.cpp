#include "server/zor_scriptapi.h"

#include <tolua++.h>

#include "assembly/zor_opcommand.h"
#include "assembly/zor_scriptapigen.h"
#include "script/zor_scriptconsts.h"

// Each package: its bound user types, classes and root functions (generated from
// assembly/worldapi.txt and assembly/centerapi.txt, where every subsystem binds its own
// classes), the constant modules both packages share, and the operator commands.

int tolua_zor_world_all_open(lua_State* L) {
    if (L == nullptr) return 0;
    tolua_open(L);
    SReg_zor_world_all(L);
    SRegScriptConstModules(L);
    SRegWorldOpCommands(L);
    return 1;
}

int luaopen_zor_world_all(lua_State* L) {
    return tolua_zor_world_all_open(L);
}

int tolua_zor_center_all_open(lua_State* L) {
    if (L == nullptr) return 0;
    tolua_open(L);
    SReg_zor_center_all(L);
    SRegScriptConstModules(L);
    SRegCenterOpCommands(L);
    return 1;
}

int luaopen_zor_center_all(lua_State* L) {
    return tolua_zor_center_all_open(L);
}
