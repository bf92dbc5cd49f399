#include "server/zor_scriptapi.h"

#include <tolua++.h>

#include <lua.hpp>

#include "assembly/zor_opcommand.h"
#include "center/zor_centergmcmd.h"
#include "server/zor_centercomm.h"
#include "server/zor_worldcore.h"

namespace {

// Stores the functions raw in the table at index t (globals included: the core turns its
// guard on new globals on only after its start).
void RegFunctions(lua_State* L, int t, const luaL_Reg* functions) {
    if (t < 0 && t > LUA_REGISTRYINDEX) t = lua_gettop(L) + 1 + t;  // a stack slot, made absolute
    for (const luaL_Reg* f = functions; f->func != nullptr; ++f) {
        lua_pushstring(L, f->name);
        lua_pushcfunction(L, f->func);
        lua_rawset(L, t);
    }
}

}  // namespace

int tolua_zor_world_all_open(lua_State* L) {
    if (L == nullptr) return 0;
    static const luaL_Reg kFunctions[] = {{"SGetCurWorldId", &SLAPIGetCurWorldId},
                                          {"SWorldPrepareShutdown", &SLAPIWorldPrepareShutdown},
                                          {nullptr, nullptr}};
    RegFunctions(L, LUA_GLOBALSINDEX, kFunctions);
    SRegWorldOpCommands(L);
    tolua_open(L);
    tolua_usertype(L, "SPlayer");
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "SPlayer", "SPlayer", "", nullptr);
    tolua_endmodule(L);
    return 1;
}

int tolua_zor_center_all_open(lua_State* L) {
    if (L == nullptr) return 0;
    static const luaL_Reg kFunctions[] = {{"SNotiWorldState", &SCenterCommunication::SLAPINotiWorldState},
                                          {nullptr, nullptr}};
    static const luaL_Reg kGM[] = {{"SendLog", &SCenterGMCmd::SLAPISendLog}, {nullptr, nullptr}};
    RegFunctions(L, LUA_GLOBALSINDEX, kFunctions);
    SRegCenterOpCommands(L);
    lua_pushstring(L, "GM");
    lua_newtable(L);
    RegFunctions(L, -1, kGM);
    lua_rawset(L, LUA_GLOBALSINDEX);
    return 1;
}
