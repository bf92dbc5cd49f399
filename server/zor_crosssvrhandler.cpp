/*
 * Runs the script calls that arrive over the cross-server link. The handler notes which child is
 * calling, then SCrossGateCall reads the header, fetches the function and calls it.
 */
#include "server/zor_crosssvrhandler.h"

#include <lua.hpp>

#include "script/zor_scriptcallhelper.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"

namespace {

// The name length byte follows the 16-bit kind, hence offset 2.
constexpr uint32_t kNameLenAt = 2;
int32_t g_CrossCallChild = -1;  // center thread only

}  // namespace

bool SCrossGateCall(IScriptEnv* env, const uint8_t* msg, uint32_t len) {
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (!SReadRPCHeader(msg, len, kNameLenAt, name, args)) return false;
    lua_State* L = env != nullptr ? env->GetState() : nullptr;
    if (L == nullptr) return false;
    int top = lua_gettop(L);
    // Only a function stored in the gate table itself: raw reads, no metatable, no path.
    lua_pushstring(L, kCrossGateTable);
    lua_rawget(L, LUA_GLOBALSINDEX);
    bool found = false;
    if (lua_istable(L, -1)) {
        lua_pushstring(L, name);
        lua_rawget(L, -2);
        found = lua_isfunction(L, -1);
    }
    bool called = false;
    if (found) {
        SScriptCallHelper call(env, -1, 0);
        // Without arguments nothing is pushed; if unpacking fails, DoCall is not reached.
        called = (args.length == 0 || env->PushVal(args)) && call.DoCall();
    }
    // Drops whatever the lookup and the call left, found or not.
    lua_settop(L, top);
    return called;
}

int32_t SGetCrossCallChild() {
    return g_CrossCallChild;
}

void SCenterCrossSvrHandler::OnScriptCall(int32_t child, const uint8_t* msg, uint32_t len) {
    // Restored afterwards, so a nested call does not lose the outer caller's slot.
    const int32_t outer = g_CrossCallChild;
    g_CrossCallChild = child;
    SCrossGateCall(SGetScriptEnv(), msg, len);
    g_CrossCallChild = outer;
}

