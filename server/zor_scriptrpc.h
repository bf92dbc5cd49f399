// Script calls across cores and servers: the five call headers (kind, name length, the
// global name with its terminator; the packed arguments follow), the handling of an incoming
// call in the receiving core's Lua state, and packing a call from the script stack.
// Called on the thread of the core whose script environment is used.
#pragma once

#include <cstdint>

#include "script/zor_scriptenv.h"

constexpr uint32_t kRPCMaxName = 255;

// Each writes its header into buf and returns its length, or -1 for a missing name or
// buffer, a name over 255 characters or a header over cap bytes.
int32_t SC2WRPCPackHeader(const char* name, void* buf, int32_t cap);   // center to world
int32_t SW2CRPCPackHeader(const char* name, void* buf, int32_t cap);   // world to center
int32_t SS2CRPCPackHeader(const char* name, void* buf, int32_t cap);   // world to client
int32_t SWS2GRPCPackHeader(const char* name, void* buf, int32_t cap);  // war server to game server
int32_t SG2WSRPCPackHeader(const char* name, void* buf, int32_t cap);  // game server to war server

// Reads the header of an incoming call whose name-length byte is at nameLenAt: the name, and
// the packed arguments after its terminator. False for a message too short for its name or
// without the terminator where the length byte puts it.
bool SReadRPCHeader(const uint8_t* msg, uint32_t len, uint32_t nameLenAt, const char*& name,
                    SSCRIPTPAKARG& args);

// Runs one incoming call whose name-length byte is at nameLenAt (1 on the world-center
// channel, 2 on the cross-server link). Unknown functions, bad arguments and script errors
// drop the call; a message too short for its name or without the name's terminator is
// dropped and logged. True when the function was called and returned without error.
bool SProcessScriptRPC(IScriptEnv* env, const uint8_t* msg, uint32_t len, uint32_t nameLenAt);

using SRPCHeaderBuilder = int32_t (*)(const char*, void*, int32_t);

// Builds into buf a call of the function named at stack index nameIdx with the stack values
// above it as arguments; the message length, or -1 when the name is not a string or the
// header or the arguments do not fit.
int32_t SPackScriptCall(IScriptEnv* env, SRPCHeaderBuilder header, int nameIdx, uint8_t* buf, int32_t cap);

extern const char* const kRPCNameUnterminated;
