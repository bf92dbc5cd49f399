// The world and center script APIs registered into a core's Lua state at its start. So far
// the world API holds the user type "SPlayer", SGetCurWorldId and SWorldPrepareShutdown, and
// the center API SNotiWorldState and the table "GM". Called on the core's own thread.
#pragma once

struct lua_State;

// 1 when everything was registered, else 0.
int tolua_zor_world_all_open(lua_State* L);
int tolua_zor_center_all_open(lua_State* L);
