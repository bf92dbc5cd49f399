// SScriptCallHelper: one call from server code into a script function, found by dotted
// name, by data path or by stack index. Push the arguments with the environment's
// PushVal, DoCall, read the results by index; destruction puts the stack top back to
// where it was at construction. Lives on the caller's stack for one call; called on
// the environment's thread only.
#pragma once

#include <cstdint>

#include "script/zor_scriptenv.h"

class SScriptCallHelper {
public:
    // A ":" as the last separator passes the container as self.
    SScriptCallHelper(IScriptEnv* env, const char* name, uint32_t mayCut);
    // passSelf non-zero passes the container below the function as self.
    SScriptCallHelper(IScriptEnv* env, const SSDataPath& path, uint32_t passSelf);
    // The function at a stack index (negative: from the top at construction).
    SScriptCallHelper(IScriptEnv* env, int index, uint32_t passSelf);
    ~SScriptCallHelper();
    SScriptCallHelper(const SScriptCallHelper&) = delete;
    SScriptCallHelper& operator=(const SScriptCallHelper&) = delete;

    // Calls with every value pushed since construction; false when the function was not
    // found or the call failed (the error text went to the environment's printer).
    bool DoCall();
    bool IsValid() const { return m_Valid != 0; }
    int GetResultNum() const { return m_ResultNum; }
    // Stack index of result i (0-based), or 0 when there is no such result.
    int ResultIdx2StackIdx(int i) const { return i >= 0 && i < m_ResultNum ? m_FuncIdx + i : 0; }

private:
    // Saves the top and pushes the error function; false without an environment.
    bool Begin();
    void Found(bool passSelf);

    IScriptEnv* m_Env;
    lua_State* m_L = nullptr;  // the environment's state; null when it has none
    int32_t m_SavedTop = 0;
    int32_t m_FuncIdx = 0;
    uint32_t m_Valid = 0;
    int32_t m_ResultNum = 0;
};
