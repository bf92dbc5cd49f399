// The world and center script APIs registered into a core's Lua state at its start: every
// subsystem's functions, user types and tables. Called by the cores on their own thread;
// defined by the assembly (assembly/zor_scriptapi.cpp), which names every subsystem.
#pragma once

struct lua_State;

// 1 when everything was registered, else 0.
int tolua_zor_world_all_open(lua_State* L);
int tolua_zor_center_all_open(lua_State* L);
// The same under the standard Lua module entry names.
int luaopen_zor_world_all(lua_State* L);
int luaopen_zor_center_all(lua_State* L);
