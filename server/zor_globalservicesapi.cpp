// The center script's view of the supervisor bridge: the global function "SGetGlobalService"
// returns the one bridge object, whose methods are the commands of the supervisor's chunks.
// Numbers from scripts are taken as 32-bit integers; a method called with a dot instead of
// a colon finds its arguments one place early and reads them as missing.
#include <lua.hpp>

#include "server/zor_globalservices.h"

namespace {

constexpr const char* kClass = "SGlobalServices";

const char* Text(lua_State* L, int idx) {
    return lua_isstring(L, idx) ? lua_tostring(L, idx) : nullptr;
}

int32_t Int(lua_State* L, int idx) {
    return lua_isnumber(L, idx) ? static_cast<int32_t>(static_cast<long long>(lua_tonumber(L, idx))) : 0;
}

int Get(lua_State* L) {
    // There is one bridge, which every method finds itself: the object carries no data.
    lua_newuserdata(L, 1);
    luaL_getmetatable(L, kClass);
    lua_setmetatable(L, -2);
    return 1;
}

template <void (SGlobalServices::*Method)()>
int Plain(lua_State*) {
    (SGetGlobalService()->*Method)();
    return 0;
}

template <void (SGlobalServices::*Method)(const char*)>
int WithText(lua_State* L) {
    (SGetGlobalService()->*Method)(Text(L, 2));
    return 0;
}

template <void (SGlobalServices::*Method)(int32_t)>
int WithInt(lua_State* L) {
    (SGetGlobalService()->*Method)(Int(L, 2));
    return 0;
}

int SendLog(lua_State* L) {
    SGetGlobalService()->SendLog(Int(L, 2), Text(L, 3), Int(L, 4));
    return 0;
}

const luaL_Reg kMethods[] = {
    {"CommonOP", WithText<&SGlobalServices::CommonOP>},
    {"AppendPrint", WithText<&SGlobalServices::AppendPrint>},
    {"GetPid", Plain<&SGlobalServices::GetPid>},
    {"GetStartedTime", Plain<&SGlobalServices::GetStartedTime>},
    {"GetSvrState", Plain<&SGlobalServices::GetSvrState>},
    {"GetVersion", Plain<&SGlobalServices::GetVersion>},
    {"StopGame", Plain<&SGlobalServices::StopGame>},
    {"EnableGlobalGM", WithInt<&SGlobalServices::EnableGlobalGM>},
    {"EnableDBStat", WithInt<&SGlobalServices::EnableDBStat>},
    {"OutputDBFailed", Plain<&SGlobalServices::OutputDBFailed>},
    {"SendLog", SendLog},
    {nullptr, nullptr},
};

}  // namespace

bool SRegGlobalServiceScript(lua_State* L) {
    if (L == nullptr) return false;
    luaL_newmetatable(L, kClass);
    lua_newtable(L);
    for (const luaL_Reg* m = kMethods; m->name != nullptr; ++m) {
        lua_pushcfunction(L, m->func);
        lua_setfield(L, -2, m->name);
    }
    lua_setfield(L, -2, "__index");
    lua_pop(L, 1);
    lua_register(L, "SGetGlobalService", Get);
    return true;
}
