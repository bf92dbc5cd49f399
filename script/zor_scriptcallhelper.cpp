#include "script/zor_scriptcallhelper.h"

extern "C" {
#include <lua.h>
}

SScriptCallHelper::SScriptCallHelper(IScriptEnv* env, const char* name, uint32_t mayCut) : m_Env(env) {
    uint32_t isMethod = 0;
    if (Begin() && m_Env->GetGlobal(name, mayCut, &isMethod)) Found(isMethod != 0);
}

SScriptCallHelper::SScriptCallHelper(IScriptEnv* env, const SSDataPath& path, uint32_t passSelf)
    : m_Env(env) {
    m_L = m_Env != nullptr ? m_Env->GetState() : nullptr;
    if (m_L == nullptr) return;
    m_SavedTop = lua_gettop(m_L);
    m_FuncIdx = m_Env->PushCallee(path, passSelf);
    m_Valid = m_FuncIdx != 0 ? 1 : 0;
}

SScriptCallHelper::SScriptCallHelper(IScriptEnv* env, int index, uint32_t) : m_Env(env) {
    if (!Begin()) return;
    int abs = index < 0 ? m_SavedTop + 1 + index : index;
    if (abs < 1 || abs > m_SavedTop || lua_isnil(m_L, abs)) return;
    lua_pushvalue(m_L, abs);
    Found(false);
}

SScriptCallHelper::~SScriptCallHelper() {
    if (m_L != nullptr) lua_settop(m_L, m_SavedTop);
}

bool SScriptCallHelper::Begin() {
    m_L = m_Env != nullptr ? m_Env->GetState() : nullptr;
    if (m_L == nullptr) return false;
    m_SavedTop = lua_gettop(m_L);
    return m_Env->GetErrFunc();
}

void SScriptCallHelper::Found(bool passSelf) {
    m_Valid = 1;
    m_FuncIdx = lua_gettop(m_L);
    if (passSelf) lua_pushvalue(m_L, -2);
}

bool SScriptCallHelper::DoCall() {
    if (!m_Valid) return false;
    if (!m_Env->SafeCall(lua_gettop(m_L) - m_FuncIdx, -1, m_SavedTop + 1)) {
        m_ResultNum = 0;
        return false;
    }
    m_ResultNum = lua_gettop(m_L) - m_FuncIdx + 1;
    return true;
}
