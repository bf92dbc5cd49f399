// Operator and developer commands of the center's and the worlds' scripts: stop the server
// and print a world's state (root functions of the packages, bound from the API lists), and
// a few self-checks registered here. The request to the payment platform with test values
// exists in debug builds only. Each runs on the thread of the core whose script calls it.
#pragma once

struct lua_State;

// The self-check commands of each API, raw-set into the globals of L.
void SRegCenterOpCommands(lua_State* L);
void SRegWorldOpCommands(lua_State* L);

// Requests the center's quit, between "Remote Stop Cmd Begin" and "Remote Stop Cmd End".
void SRemoteStopServer();
// The world's id, player count and string resources on standard output, and the status text
// to the center's script "print".
void SPrintWorldStatus();
// The text to the calling core's logger (event 0, into the log database) and standard output.
void STestOutputMsg(const char* text);
