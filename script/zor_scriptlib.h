// What every script state is given: the reduced standard libraries, the error function
// and the library table "Zorath" with "Zorath.Debug". Called on the state's thread only.
#pragma once

struct lua_State;
class SScriptEnv;

// Opens the base (with coroutine), table, string and math libraries; nothing else.
bool SluaStandardLibs(lua_State* L);
// Sets the global "Zorath", opens the environment package and adds the four frame
// functions of "Zorath.Debug"; the stack is left as it was.
bool SluaZorathLib(lua_State* L, SScriptEnv* env);
// The error function: turns the error value into a text with the environment's name
// and a stack trace ("UnkownError" for a value that is not a string or number).
int SLAPIErrorFunc(lua_State* L);

// The environment package, generated from zor_env.pkg at build time.
int tolua_zor_env_open(lua_State* L);
int luaopen_zor_env(lua_State* L);
