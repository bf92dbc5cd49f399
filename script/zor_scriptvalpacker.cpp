// Both sides of the packed value format: the packer and the environment's unpacking.
#include "script/zor_scriptvalpacker.h"

extern "C" {
#include <lua.h>
}

#include <cmath>
#include <cstring>

#include "script/zor_scriptenv.h"

namespace {

// Packed numbers this close to an integer travel as integers.
constexpr double kIntegralTolerance = static_cast<double>(0.0001f);

}  // namespace

bool SScriptValPacker::Create(void* buffer, int capacity) {
    if (m_Buffer != nullptr) return false;
    m_Buffer = static_cast<uint8_t*>(buffer);
    m_Capacity = buffer != nullptr && capacity > 0 ? capacity : 0;
    return true;
}

bool SScriptValPacker::Put(uint8_t tag, const void* bytes, int n) {
    if (m_Buffer == nullptr || m_Capacity - m_Size < 1 + n) return false;
    m_Buffer[m_Size] = tag;
    if (n > 0) memcpy(m_Buffer + m_Size + 1, bytes, static_cast<size_t>(n));
    m_Size += 1 + n;
    return true;
}

bool SScriptValPacker::PushVal(int v) {
    return Put(kPackInt, &v, 4);
}

bool SScriptValPacker::PushVal(uint32_t v) {
    return Put(kPackUint, &v, 4);
}

bool SScriptValPacker::PushVal(float v) {
    return Put(kPackFloat, &v, 4);
}

bool SScriptValPacker::PushVal(const char* text) {
    if (text == nullptr) return false;
    size_t len = strlen(text);
    if (len > 0xFFFF || m_Buffer == nullptr || static_cast<size_t>(m_Capacity - m_Size) < len + 4)
        return false;
    uint16_t n = static_cast<uint16_t>(len);
    uint8_t* p = m_Buffer + m_Size;
    p[0] = kPackString;
    memcpy(p + 1, &n, 2);
    memcpy(p + 3, text, len);
    p[3 + len] = 0;
    m_Size += static_cast<int32_t>(len + 4);
    return true;
}

bool SScriptValPacker::PushVal() {
    return Put(kPackNil, nullptr, 0);
}

bool SScriptValPacker::BeginPushTable() {
    return Put(kPackTable, nullptr, 0);
}

bool SScriptValPacker::PushStackVal(IScriptEnv* env, int start, int count) {
    if (env == nullptr || env->GetState() == nullptr) return false;
    if (count < 1) return true;
    int top = env->GetTopIdx();
    int first;
    if (start >= 1) {
        if (start + count - 1 > top) return false;
        first = start;
    } else {
        if (start == 0 || -start > top || start + count - 1 > -1) return false;
        first = top + start + 1;
    }
    for (int i = 0; i < count; ++i)
        if (!PushStackOne(env, first + i, 0)) return false;
    return true;
}

bool SScriptValPacker::PushStackOne(IScriptEnv* env, int idx, int depth) {
    lua_State* L = env->GetState();
    switch (lua_type(L, idx)) {
        case LUA_TNIL:
            return PushVal();
        case LUA_TNUMBER: {
            double v = lua_tonumber(L, idx);
            if (v > 0 && v < 18446744073709551616.0) {
                uint32_t u = static_cast<uint32_t>(static_cast<uint64_t>(v));
                if (std::fabs(u - v) < kIntegralTolerance) return PushVal(u);
            } else if (v <= 0 && v > -2147483649.0) {
                int i = static_cast<int>(v);
                if (std::fabs(i - v) < kIntegralTolerance) return PushVal(i);
            }
            return PushVal(static_cast<float>(v));
        }
        case LUA_TSTRING:
            return PushVal(lua_tostring(L, idx));
        case LUA_TTABLE: {
            if (depth >= kPackMaxDepth || !lua_checkstack(L, 2) || !BeginPushTable()) return false;
            lua_pushnil(L);
            while (lua_next(L, idx) != 0) {
                int top = lua_gettop(L);
                if (!PushStackOne(env, top - 1, depth + 1) || !PushStackOne(env, top, depth + 1)) {
                    lua_pop(L, 2);
                    return false;
                }
                lua_pop(L, 1);
            }
            return EndPushTable();
        }
        default:
            return false;
    }
}

namespace {

template <typename T>
T Read(const uint8_t* p) {
    T v;
    memcpy(&v, p, sizeof(T));
    return v;
}

// Pushes the value at p, reading at most remaining bytes; on failure the stack is as
// it was.
bool PushPacked(lua_State* L, const uint8_t* p, int remaining, int& consumed, int* tag, int depth) {
    if (remaining < 1 || !lua_checkstack(L, 1)) return false;
    uint8_t t = p[0];
    if (tag != nullptr) *tag = t;
    switch (t) {
        case kPackInt:
        case kPackUint:
        case kPackFloat:
            if (remaining < 5) return false;
            if (t == kPackInt)
                lua_pushnumber(L, Read<int32_t>(p + 1));
            else if (t == kPackUint)
                lua_pushnumber(L, Read<uint32_t>(p + 1));
            else
                lua_pushnumber(L, Read<float>(p + 1));
            consumed = 5;
            return true;
        case kPackNil:
            lua_pushnil(L);
            consumed = 1;
            return true;
        case kPackString: {
            if (remaining < 3) return false;
            int len = Read<uint16_t>(p + 1);
            if (remaining - 3 < len + 1) return false;
            lua_pushlstring(L, reinterpret_cast<const char*>(p + 3), static_cast<size_t>(len));
            consumed = len + 4;
            return true;
        }
        case kPackTable: {
            if (depth >= kPackMaxDepth) return false;
            int top = lua_gettop(L);
            lua_newtable(L);
            int off = 1;
            for (;;) {
                int keyTag = 0, used = 0;
                if (!PushPacked(L, p + off, remaining - off, used, &keyTag, depth + 1)) break;
                off += used;
                if (keyTag == kPackNil) {
                    lua_pop(L, 1);
                    consumed = off;
                    return true;
                }
                // A NaN key cannot index a table.
                bool badKey = lua_type(L, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(L, -1));
                if (badKey || !PushPacked(L, p + off, remaining - off, used, nullptr, depth + 1)) break;
                off += used;
                lua_rawset(L, -3);
            }
            lua_settop(L, top);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

bool SScriptEnv::PushOneElementFromBuff(const void* data, int remaining, int& consumed, int* tag) {
    if (!m_Valid || data == nullptr) return false;
    return PushPacked(m_State, static_cast<const uint8_t*>(data), remaining, consumed, tag, 0);
}

bool SScriptEnv::PushVal(const SSCRIPTPAKARG& arg) {
    if (!m_Valid || arg.data == nullptr) return false;
    const auto* p = static_cast<const uint8_t*>(arg.data);
    for (int off = 0; off < arg.length;) {
        int used = 0;
        if (!PushOneElementFromBuff(p + off, arg.length - off, used, nullptr)) return false;
        off += used;
    }
    return true;
}
