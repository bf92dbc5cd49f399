// SScriptEventCall: one call of a script function found by data path, with its arguments pushed
// in a chain (Val, Obj); the call runs only when the function exists and every push succeeded.
// Lives on the caller's stack for one call; called on the environment's thread only.
#pragma once

#include <cstdint>

#include "script/zor_scriptcallhelper.h"

class SScriptEventCall {
public:
    // passSelf non-zero passes the table that holds the function as its first argument.
    SScriptEventCall(IScriptEnv* env, const SSDataPath& path, uint32_t passSelf)
        : m_Env(env), m_Call(env, path, passSelf), m_Ok(env != nullptr && m_Call.IsValid()) {}
    template <class T>
    SScriptEventCall& Val(T value) {
        m_Ok = m_Ok && m_Env->PushVal(value);
        return *this;
    }
    // An object of a script type; nil for a null object.
    SScriptEventCall& Obj(void* object, const char* type) {
        m_Ok = m_Ok && (object != nullptr ? m_Env->PushVal(SSCRIPTOBJARG{object, type}) : m_Env->PushVal());
        return *this;
    }
    bool Run() { return m_Ok && m_Call.DoCall(); }
    // Runs the call; its first result converted to out, when it gave one that converts.
    template <class T>
    bool First(T& out) {
        return Run() && Result(0, out);
    }
    // After Run: the number of results, and result i (0-based) converted to out when it
    // exists and converts.
    int ResultNum() const { return m_Call.GetResultNum(); }
    template <class T>
    bool Result(int i, T& out) {
        return i >= 0 && i < m_Call.GetResultNum() && m_Env->ToVal(m_Call.ResultIdx2StackIdx(i), out);
    }
    // Stack index of result i, 0 when there is none.
    int ResultIdx(int i) const { return m_Call.ResultIdx2StackIdx(i); }

protected:
    // The call will not run (a caller found an argument missing).
    void Refuse() { m_Ok = false; }
    // For arguments a subclass pushes itself (a table); it calls Refuse when a push fails.
    IScriptEnv* Env() const { return m_Env; }

private:
    IScriptEnv* m_Env;
    SScriptCallHelper m_Call;
    bool m_Ok;
};
