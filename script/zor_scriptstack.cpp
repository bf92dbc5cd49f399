// Stack operations of an environment: pushes, conversions, table access and the lookups
// of script values by dotted name and by path.
#include <cmath>
#include <cstring>
#include <string>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua++.h>

#include "script/zor_scriptenv.h"

namespace {

constexpr int kSegmentMax = 255;  // longest container segment of a copied dotted name

// A number truncated toward zero to 64 bits; values beyond that range saturate.
int64_t Truncate64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return INT64_MAX;
    if (v <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(v);
}

bool IsSeparator(char c) {
    return c == '.' || c == ':';
}

// Container at 1, key at 2: container[key] with metamethods.
int IndexProtected(lua_State* L) {
    lua_gettable(L, 1);
    return 1;
}

int SetProtected(lua_State* L) {
    lua_settable(L, 1);
    return 0;
}

// container[key] = the value at valueIdx (both absolute or pseudo indices), with
// metamethods, protected: a guard or a bound type that refuses makes it false.
bool StoreField(lua_State* L, int container, const char* key, int valueIdx) {
    lua_pushcfunction(L, SetProtected);
    lua_pushvalue(L, container);
    lua_pushstring(L, key);
    lua_pushvalue(L, valueIdx);
    if (lua_pcall(L, 3, 0, 0) == 0) return true;
    lua_pop(L, 1);
    return false;
}

}  // namespace

void SScriptEnv::SetTopIdx(int idx) {
    if (m_Valid) lua_settop(m_State, idx);
}

int SScriptEnv::GetTopIdx() {
    return m_Valid ? lua_gettop(m_State) : 0;
}

void SScriptEnv::Pop(int n) {
    if (m_Valid) lua_pop(m_State, n);
}

bool SScriptEnv::CheckStack(int n) {
    return m_Valid && lua_checkstack(m_State, n) != 0;
}

bool SScriptEnv::PushVal(int v) {
    if (!m_Valid) return false;
    lua_pushnumber(m_State, v);
    return true;
}

bool SScriptEnv::PushVal(uint32_t v) {
    if (!m_Valid) return false;
    lua_pushnumber(m_State, v);
    return true;
}

bool SScriptEnv::PushVal(float v) {
    if (!m_Valid) return false;
    lua_pushnumber(m_State, v);
    return true;
}

bool SScriptEnv::PushVal(const char* text) {
    if (!m_Valid) return false;
    lua_pushstring(m_State, text);
    return true;
}

bool SScriptEnv::PushVal() {
    if (!m_Valid) return false;
    lua_pushnil(m_State);
    return true;
}

bool SScriptEnv::PushVal(const SSCRIPTOBJARG& arg) {
    if (!m_Valid) return false;
    if (arg.obj == nullptr)
        lua_pushnil(m_State);
    else if (arg.type != nullptr && arg.type[0] != 0)
        tolua_pushusertype(m_State, arg.obj, arg.type);
    else
        lua_pushlightuserdata(m_State, arg.obj);
    return true;
}

bool SScriptEnv::PushTable(int arrayHint) {
    if (!m_Valid) return false;
    lua_createtable(m_State, arrayHint > 0 ? arrayHint : 0, 0);
    return true;
}

bool SScriptEnv::PushCopy(int idx) {
    if (!m_Valid) return false;
    lua_pushvalue(m_State, idx);
    return true;
}

bool SScriptEnv::GetTableField(int idx) {
    if (!m_Valid || !lua_istable(m_State, idx)) return false;
    int table = idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(m_State) + idx + 1 : idx;
    if (lua_getmetatable(m_State, table) == 0) {
        lua_rawget(m_State, table);
        return true;
    }
    // Metamethods may raise errors: run the access protected; a failure reads nil.
    lua_pop(m_State, 1);
    lua_pushcfunction(m_State, IndexProtected);
    lua_insert(m_State, -2);
    lua_pushvalue(m_State, table);
    lua_insert(m_State, -2);
    if (lua_pcall(m_State, 2, 1, 0) != 0) {
        lua_pop(m_State, 1);
        lua_pushnil(m_State);
    }
    return true;
}

bool SScriptEnv::SetTableField(int idx) {
    if (!m_Valid || !lua_istable(m_State, idx) || lua_gettop(m_State) < 2) return false;
    int table = idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(m_State) + idx + 1 : idx;
    // Protected: a metamethod, a nil or a NaN key raise errors.
    lua_pushcfunction(m_State, SetProtected);
    lua_insert(m_State, -3);
    lua_pushvalue(m_State, table);
    lua_insert(m_State, -3);
    if (lua_pcall(m_State, 3, 0, 0) == 0) return true;
    lua_pop(m_State, 1);
    return false;
}

bool SScriptEnv::NextTableFiled(int idx) {
    return m_Valid && lua_istable(m_State, idx) && lua_next(m_State, idx) != 0;
}

bool SScriptEnv::ToVal(int idx, int& v) {
    if (!m_Valid) return false;
    // lua_tonumber gives 0 for what is no number: only then is the second test needed.
    lua_Number n = lua_tonumber(m_State, idx);
    if (n == 0 && !lua_isnumber(m_State, idx)) return false;
    v = static_cast<int>(static_cast<uint32_t>(Truncate64(n)));
    return true;
}

bool SScriptEnv::ToVal(int idx, uint32_t& v) {
    if (!m_Valid) return false;
    if (lua_isboolean(m_State, idx)) {
        v = lua_toboolean(m_State, idx) ? 1 : 0;
        return true;
    }
    if (!lua_isnumber(m_State, idx)) return false;
    v = static_cast<uint32_t>(Truncate64(lua_tonumber(m_State, idx)));
    return true;
}

bool SScriptEnv::ToVal(int idx, float& v) {
    if (!m_Valid || lua_type(m_State, idx) != LUA_TNUMBER) return false;
    v = static_cast<float>(lua_tonumber(m_State, idx));
    return true;
}

bool SScriptEnv::ToVal(int idx, const char*& v) {
    if (!m_Valid) return false;
    if (lua_isstring(m_State, idx)) {
        v = lua_tostring(m_State, idx);
        return true;
    }
    if (lua_isnil(m_State, idx)) v = "";
    return false;
}

bool SScriptEnv::ToVal(int idx, std::string& v) {
    if (!m_Valid) return false;
    if (lua_isstring(m_State, idx)) {
        size_t n;
        const char* s = lua_tolstring(m_State, idx, &n);
        v.assign(s, n);
        return true;
    }
    if (!lua_isnil(m_State, idx)) return false;
    v.clear();
    return true;
}

bool SScriptEnv::ToVal(int idx, void*& v) {
    if (!m_Valid) return false;
    v = lua_touserdata(m_State, idx);
    return true;
}

// Inline: every lookup by name passes here, and a hit is a pointer test, a short compare
// and one registry read.
inline void SScriptEnv::PushName(const char* key, size_t len) {
    SNameSlot& slot =
        m_Names[(reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15u) >> (64 - kNameSlotBits)];
    if (slot.key == key && (len == kNulEnded || len == slot.len)) {
        // The same pointer may hold other bytes by now: compare them, and for a name that ends
        // at its zero the zero too (the script string's own terminator). Names are short; one
        // loop here is quicker than the library's compare.
        const size_t n = len == kNulEnded ? slot.len + 1 : slot.len;
        size_t i = 0;
        while (i < n && slot.text[i] == key[i]) ++i;
        if (i == n) {
            lua_rawgeti(m_State, LUA_REGISTRYINDEX, slot.ref);
            return;
        }
    }
    FillNameSlot(slot, key, len == kNulEnded ? strlen(key) : len);
}

void SScriptEnv::FillNameSlot(SNameSlot& slot, const char* key, size_t len) {
    lua_State* L = m_State;
    lua_pushlstring(L, key, len);
    lua_pushvalue(L, -1);
    if (slot.ref == LUA_NOREF) {
        slot.ref = luaL_ref(L, LUA_REGISTRYINDEX);
    } else {
        lua_rawseti(L, LUA_REGISTRYINDEX, slot.ref);
    }
    slot.key = key;
    slot.len = len;
    slot.text = lua_tostring(L, -1);
}

inline int SScriptEnv::Index(int container, int containerType, const char* key, size_t len) {
    lua_State* L = m_State;
    PushName(key, len);
    if (containerType == LUA_TTABLE) {
        lua_rawget(L, container);
        const int type = lua_type(L, -1);
        if (type != LUA_TNIL) return type;
        lua_pop(L, 1);
        PushName(key, len);
    }
    return IndexByMeta(container);
}

int SScriptEnv::IndexByMeta(int container) {
    lua_State* L = m_State;
    // Only a metatable's __index can find more; it may raise errors, so run it protected.
    bool meta = lua_getmetatable(L, container) != 0;
    if (meta) {
        lua_getfield(L, -1, "__index");
        meta = lua_type(L, -1) != LUA_TNIL;
        lua_pop(L, 2);
    }
    if (!meta) {
        lua_pop(L, 1);
        return LUA_TNONE;
    }
    lua_pushcfunction(L, IndexProtected);
    lua_insert(L, -2);
    lua_pushvalue(L, container);
    lua_insert(L, -2);
    if (lua_pcall(L, 2, 1, 0) != 0 || lua_type(L, -1) == LUA_TNIL) {
        lua_pop(L, 1);
        return LUA_TNONE;
    }
    return lua_type(L, -1);
}

bool SScriptEnv::GetGlobal(const char* name, uint32_t mayCut, uint32_t* isMethod) {
    if (!m_Valid || name == nullptr || IsSeparator(name[0])) return false;
    int container = LUA_GLOBALSINDEX, type = LUA_TTABLE;
    const char* seg = name;
    bool found;
    for (;;) {
        const char* end = seg;
        while (*end != 0 && !IsSeparator(*end)) ++end;
        size_t len = static_cast<size_t>(end - seg);
        if (*end != 0 && mayCut == 0 && (len == 0 || len > kSegmentMax)) {
            found = false;
            break;
        }
        type = Index(container, type, seg, len);
        found = type != LUA_TNONE;
        if (!found || *end == 0) break;
        container = lua_gettop(m_State);
        if (isMethod != nullptr) *isMethod = *end == ':' ? 1 : 0;
        seg = end + 1;
    }
    return found;
}

bool SScriptEnv::SetGlobal(const char* name) {
    if (!m_Valid || name == nullptr) return false;
    int top = lua_gettop(m_State);
    if (top < 1) return false;
    const char* last = nullptr;
    for (const char* p = name; *p != 0; ++p)
        if (IsSeparator(*p)) last = p;
    bool stored = false;
    if (last == nullptr) {
        stored = StoreField(m_State, LUA_GLOBALSINDEX, name, top);
    } else if (last - name <= kSegmentMax) {
        std::string container(name, static_cast<size_t>(last - name));
        if (GetGlobal(container.c_str(), 0, nullptr))
            stored = StoreField(m_State, lua_gettop(m_State), last + 1, top);
    }
    lua_settop(m_State, top - 1);
    return stored;
}

int SScriptEnv::PushPath(const SSDataPath& path, int top) {
    int container = LUA_GLOBALSINDEX, type = LUA_TTABLE;
    for (const char* name : path.names) {
        if (name == nullptr) break;
        type = Index(container, type, name, kNulEnded);
        if (type == LUA_TNONE) return 0;
        container = ++top;
    }
    return top;
}

bool SScriptEnv::GetGlobal(const SSDataPath& path) {
    if (!m_Valid || path.names[0] == nullptr) return false;
    return PushPath(path, lua_gettop(m_State)) != 0;
}

int SScriptEnv::PushCallee(const SSDataPath& path, uint32_t passSelf) {
    if (!m_Valid || path.names[0] == nullptr) return 0;
    lua_State* L = m_State;
    const int top = lua_gettop(L);
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_ErrFuncRef);
    const int function = PushPath(path, top + 1);
    if (function != 0 && passSelf != 0 && function > top + 2) lua_pushvalue(L, function - 1);
    return function;
}

bool SScriptEnv::SetGlobal(const SSDataPath& path) {
    int n = path.Count();
    if (!m_Valid || n < 2) return false;
    int top = lua_gettop(m_State);
    if (top < 1) return false;
    SSDataPath containers(path.names[0], n > 2 ? path.names[1] : nullptr, n > 3 ? path.names[2] : nullptr);
    if (!GetGlobal(containers) || !StoreField(m_State, lua_gettop(m_State), path.names[n - 1], top))
        return false;
    lua_settop(m_State, top - 1);
    return true;
}
