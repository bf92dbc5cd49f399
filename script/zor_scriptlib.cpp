/*
 * Fills a Lua state with the reduced standard libraries and the "Zorath" tables, and builds the
 * text of a script error. The "Zorath" functions are C closures that carry the environment as
 * first upvalue, which is how each gets from a bare lua_State back to its SScriptEnv. Both openers
 * run inside lua_cpcall, so a Lua error during setup becomes a false result. The four variable
 * functions share one stack layout: name and new value at 1 and 2, and the frame's function at 3
 * when upvalues are wanted.
 */
#include "script/zor_scriptlib.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <cstdio>
#include <cstring>

#include "script/zor_scriptenv.h"

namespace {

int OpenStandard(lua_State* L) {
    const luaL_Reg libs[] = {{"", luaopen_base},
                             {LUA_TABLIBNAME, luaopen_table},
                             {LUA_STRLIBNAME, luaopen_string},
                             {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg& lib : libs) {
        lua_pushcfunction(L, lib.func);
        // Each opener gets its library name as argument; asking for 0 results drops the tables it
        // returns, so the stack does not grow over the loop.
        lua_pushstring(L, lib.name);
        lua_call(L, 1, 0);
    }
    return 0;
}

// The path is the last argument.
const char* LastStringArg(lua_State* L) {
    int n = lua_gettop(L);
    // lua_type, unlike lua_isstring, refuses numbers. The pointer stays good only while the string
    // is on the stack.
    return n > 0 && lua_type(L, n) == LUA_TSTRING ? lua_tostring(L, n) : nullptr;
}

int GetEnvName(lua_State* L) {
    lua_pushstring(L, SScriptStateToEnv(L)->GetName());
    return 1;
}

int Loadfile(lua_State* L) {
    const char* path = LastStringArg(L);
    // A missing path or a failed load returns no value at all, which a script sees as nil when it
    // assigns the result.
    return path != nullptr && SScriptStateToEnv(L)->LoadFile(path) ? 1 : 0;
}

int Dofile(lua_State* L) {
    const char* path = LastStringArg(L);
    if (path != nullptr) SScriptStateToEnv(L)->DoFile(path);
    return 0;
}

int IsLoaded(lua_State* L) {
    const char* path = LastStringArg(L);
    lua_pushinteger(L, path != nullptr && SScriptStateToEnv(L)->IsLoaded(path) ? 1 : 0);
    return 1;
}

int Print(lua_State* L) {
    SScriptEnv* env = SScriptStateToEnv(L);
    int n = lua_gettop(L);
    // Looked up at every call, so a "tostring" replaced by a script is honoured. It stays at index
    // n + 1 and is copied for each argument.
    lua_getglobal(L, "tostring");
    for (int i = 1; i <= n; ++i) {
        lua_pushvalue(L, -1);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        const char* text = lua_tostring(L, -1);
        // Null when "tostring" gave neither a string nor a number.
        if (text == nullptr) return luaL_error(L, "'tostring' must return a string to 'print'");
        if (i > 1) env->Print("\t");
        env->Print(text);
        lua_pop(L, 1);
    }
    env->Print("\n");
    return 0;
}

int GetCurMemUsed(lua_State* L) {
    lua_pushnumber(L, SScriptStateToEnv(L)->GetCurMemUsed());
    return 1;
}

// The paused frame the debugger selected ("Zorath.Debug.StackFrame"), or null.
lua_Debug* SelectedFrame(lua_State* L) {
    lua_getglobal(L, "Zorath");
    // A missing table on the way leaves a value that is no light userdata, so the result is null
    // and no Lua error is raised.
    if (lua_istable(L, -1)) lua_getfield(L, -1, "Debug");
    if (lua_istable(L, -1)) lua_getfield(L, -1, "StackFrame");
    auto* ar = static_cast<lua_Debug*>(lua_islightuserdata(L, -1) ? lua_touserdata(L, -1) : nullptr);
    // Cutting back to two slots makes the next value pushed land at index 3, where FindVar expects
    // the function.
    lua_settop(L, 2);
    return ar;
}

bool Visible(const char* name, const char* wanted) {
    // Lua gives its internal slots names in parentheses, such as "(*temporary)"; scripts cannot
    // name those.
    return name != nullptr && name[0] != '(' && strcmp(name, wanted) == 0;
}

// Finds the local (upvalues: of the frame's function at index 3) called name; leaves its
// value on top and returns its number, or 0 with nothing pushed.
int FindVar(lua_State* L, lua_Debug* ar, const char* name, bool upvalue) {
    for (int i = 1;; ++i) {
        // Both calls push the value along with returning its name, and push nothing when they
        // return null. That is why a mismatch is popped and the end of the list is not.
        const char* found = upvalue ? lua_getupvalue(L, 3, i) : lua_getlocal(L, ar, i);
        if (found == nullptr) return 0;
        if (Visible(found, name)) return i;
        lua_pop(L, 1);
    }
}

int GetVar(lua_State* L, bool upvalue) {
    if (lua_type(L, 1) != LUA_TSTRING) {
        if (upvalue) return 0;
        lua_pushnil(L);
        return 1;
    }
    lua_settop(L, 2);
    lua_Debug* ar = SelectedFrame(L);
    if (ar == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    // Option "f" pushes the frame's function, which becomes index 3.
    if (upvalue) lua_getinfo(L, "f", ar);
    if (FindVar(L, ar, lua_tostring(L, 1), upvalue) == 0) lua_pushnil(L);
    return 1;
}

int SetVar(lua_State* L, bool upvalue) {
    // An explicit nil counts as a second argument, so a variable can be set to nil; leaving the
    // value out returns nothing.
    if (lua_gettop(L) < 2 || lua_type(L, 1) != LUA_TSTRING) return 0;
    lua_settop(L, 2);
    lua_Debug* ar = SelectedFrame(L);
    int done = 0;
    if (ar != nullptr) {
        if (upvalue) lua_getinfo(L, "f", ar);
        int i = FindVar(L, ar, lua_tostring(L, 1), upvalue);
        if (i != 0) {
            // The old value found is dropped and the new one copied to the top, where the setter
            // takes it. The setter returns the variable's name, or null on failure, which becomes
            // the 1 or 0 the script receives.
            lua_pop(L, 1);
            lua_pushvalue(L, 2);
            done = (upvalue ? lua_setupvalue(L, 3, i) : lua_setlocal(L, ar, i)) != nullptr;
        }
    }
    lua_pushinteger(L, done);
    return 1;
}

int GetLocal(lua_State* L) {
    return GetVar(L, false);
}
int SetLocal(lua_State* L) {
    return SetVar(L, false);
}
int GetUpValue(lua_State* L) {
    return GetVar(L, true);
}
int SetUpValue(lua_State* L) {
    return SetVar(L, true);
}

// Expects the table to fill on top of the stack: with the closure pushed, the table is at -2.
void SetClosures(lua_State* L, SScriptEnv* env, const luaL_Reg* fns, int n) {
    for (int i = 0; i < n; ++i) {
        lua_pushlightuserdata(L, env);
        lua_pushcclosure(L, fns[i].func, 1);
        lua_setfield(L, -2, fns[i].name);
    }
}

int OpenZorath(lua_State* L) {
    auto* env = static_cast<SScriptEnv*>(lua_touserdata(L, 1));
    const luaL_Reg lib[] = {
        {"GetEnvName", GetEnvName},   {"Loadfile", Loadfile}, {"Dofile", Dofile},
        {"IsLoaded", IsLoaded},       {"Print", Print},       {"GetCurMemUsed", GetCurMemUsed},
        {"ErrorFunc", SLAPIErrorFunc}};
    lua_newtable(L);
    // The count must match the entries of the list above; there is no end marker.
    SetClosures(L, env, lib, 7);
    lua_setglobal(L, "Zorath");
    // Runs after the global is set and before "Debug" is read, because that table has to exist
    // inside "Zorath" by then.
    lua_pushcfunction(L, luaopen_zor_env);
    lua_call(L, 0, 0);
    lua_getglobal(L, "Zorath");
    lua_getfield(L, -1, "Debug");
    if (!lua_istable(L, -1)) return luaL_error(L, "environment package not run");
    const luaL_Reg debug[] = {{"GetLocal", GetLocal},
                              {"SetLocal", SetLocal},
                              {"GetUpValue", GetUpValue},
                              {"SetUpValue", SetUpValue}};
    SetClosures(L, env, debug, 4);
    return 0;
}

void AddLine(luaL_Buffer* b, const char* text) {
    luaL_addstring(b, text);
    luaL_addchar(b, '\n');
}

}  // namespace

bool SluaStandardLibs(lua_State* L) {
    return lua_cpcall(L, OpenStandard, nullptr) == 0;
}

bool SluaZorathLib(lua_State* L, SScriptEnv* env) {
    int top = lua_gettop(L);
    bool ok = lua_cpcall(L, OpenZorath, env) == 0;
    // Also removes the error message that a failed lua_cpcall leaves behind.
    lua_settop(L, top);
    return ok;
}

SScriptEnv* SScriptStateToEnv(lua_State* L) {
    // A function pushed without upvalues gets null here, so functions that use the environment
    // must be registered through closures.
    return static_cast<SScriptEnv*>(lua_touserdata(L, lua_upvalueindex(1)));
}

int SLAPIErrorFunc(lua_State* L) {
    SScriptStateToEnv(L)->StackErrorReport();
    return 1;
}

void SScriptEnv::StackErrorReport() {
    lua_State* L = m_State;
    // Numbers pass as well: error(42) is reported with the message "42".
    if (!lua_isstring(L, -1)) {
        lua_pushstring(L, "UnkownError");
        return;
    }
    const char* message = lua_tostring(L, -1);
    luaL_Buffer b;
    luaL_buffinit(L, &b);
    luaL_addchar(&b, '[');
    luaL_addstring(&b, m_Name.c_str());
    AddLine(&b, "] Error:");
    AddLine(&b, message);
    AddLine(&b, "StackTrace:");
    lua_Debug ar;
    char number[32];
    // Level 0 is the error function itself, so the trace starts at the function that raised the
    // error.
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        // The buffer may keep pieces on the stack, so nothing may be left there between additions;
        // these options fill ar and push nothing.
        lua_getinfo(L, "Sln", &ar);
        luaL_addstring(&b, ar.short_src);
        // C functions have no current line and report -1.
        if (ar.currentline > 0) {
            snprintf(number, sizeof(number), " Line:%d", ar.currentline);
            luaL_addstring(&b, number);
        }
        if (ar.name != nullptr) {
            luaL_addstring(&b, " In function ");
            luaL_addstring(&b, ar.name);
        } else if (strcmp(ar.what, "main") == 0) {
            luaL_addstring(&b, " in main chunk");
        } else if (strcmp(ar.what, "C") == 0 || strcmp(ar.what, "tail") == 0) {
            luaL_addstring(&b, " ?");
        } else {
            // A Lua function without a known name is shown by where it is defined: "a.lua Line:12
            // In function <a.lua,10>".
            snprintf(number, sizeof(number), ",%d", ar.linedefined);
            luaL_addstring(&b, " In function <");
            luaL_addstring(&b, ar.short_src);
            luaL_addstring(&b, number);
        }
        luaL_addchar(&b, '\n');
    }
    // The text lands above the original message, so SLAPIErrorFunc returning 1 passes on the text
    // alone.
    luaL_pushresult(&b);
}
