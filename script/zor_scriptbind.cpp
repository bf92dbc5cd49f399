#include "script/zor_scriptbind.h"

int SScriptArgError(lua_State* L, const char* message, tolua_Error* error) {
    tolua_error(L, message, error);
    return 0;
}

int SScriptSelfError(lua_State* L, const char* message) {
    tolua_error(L, message, nullptr);
    return 0;
}

void SScriptSetGlobalObj(lua_State* L, const char* name, void* object, const char* type) {
    if (L == nullptr) return;
    lua_pushstring(L, name);
    tolua_pushusertype(L, object, type);
    // Raw: the state's guard against new globals does not apply to what the server sets.
    lua_rawset(L, LUA_GLOBALSINDEX);
}
