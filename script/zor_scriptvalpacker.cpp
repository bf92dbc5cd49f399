// Both sides of the packed value format: the packer and the environment's unpacking.
#include "script/zor_scriptvalpacker.h"

extern "C" {
#include <lua.h>
}

#include <cmath>

#include "runtime/zor_bytecodec.h"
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

template <class T>
bool SScriptValPacker::Put(uint8_t tag, T value) {
    SByteWriter out(m_Buffer + m_Size, size_t(m_Capacity - m_Size));
    out.U8(tag).Put(value);
    return Commit(out);
}

bool SScriptValPacker::Commit(const SByteWriter& out) {
    if (m_Buffer == nullptr || !out.Ok()) return false;
    m_Size += static_cast<int32_t>(out.Pos());
    return true;
}

bool SScriptValPacker::PushVal(int v) {
    return Put(kPackInt, int32_t(v));
}

bool SScriptValPacker::PushVal(uint32_t v) {
    return Put(kPackUint, v);
}

bool SScriptValPacker::PushVal(float v) {
    return Put(kPackFloat, v);
}

bool SScriptValPacker::PushVal(const char* text) {
    if (text == nullptr) return false;
    SByteWriter out(m_Buffer + m_Size, size_t(m_Capacity - m_Size));
    out.U8(kPackString).Prefixed<uint16_t>(text).Zero(1);
    return Commit(out);
}

bool SScriptValPacker::PushVal() {
    SByteWriter out(m_Buffer + m_Size, size_t(m_Capacity - m_Size));
    return Commit(out.U8(kPackNil));
}

bool SScriptValPacker::BeginPushTable() {
    SByteWriter out(m_Buffer + m_Size, size_t(m_Capacity - m_Size));
    return Commit(out.U8(kPackTable));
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

// Pushes the next value of in; on failure the stack is as it was.
bool PushPacked(lua_State* L, SByteReader& in, int* tag, int depth) {
    if (in.Left() < 1 || !lua_checkstack(L, 1)) return false;
    const uint8_t t = in.U8();
    if (tag != nullptr) *tag = t;
    switch (t) {
        case kPackInt:
        case kPackUint:
        case kPackFloat: {
            const double v = t == kPackInt    ? double(in.I32())
                             : t == kPackUint ? double(in.U32())
                                              : double(in.F32());
            if (!in.Ok()) return false;
            lua_pushnumber(L, v);
            return true;
        }
        case kPackNil:
            lua_pushnil(L);
            return true;
        case kPackString: {
            const std::string_view text = in.Prefixed<uint16_t>();
            in.Skip(1);  // the terminator
            if (!in.Ok()) return false;
            lua_pushlstring(L, text.data(), text.size());
            return true;
        }
        case kPackTable: {
            if (depth >= kPackMaxDepth) return false;
            int top = lua_gettop(L);
            lua_newtable(L);
            for (;;) {
                int keyTag = 0;
                if (!PushPacked(L, in, &keyTag, depth + 1)) break;
                if (keyTag == kPackNil) {
                    lua_pop(L, 1);
                    return true;
                }
                // A NaN key cannot index a table.
                bool badKey = lua_type(L, -1) == LUA_TNUMBER && std::isnan(lua_tonumber(L, -1));
                if (badKey || !PushPacked(L, in, nullptr, depth + 1)) break;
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
    SByteReader in(data, size_t(remaining > 0 ? remaining : 0));
    if (!PushPacked(m_State, in, tag, 0)) return false;
    consumed = static_cast<int>(in.Pos());
    return true;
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
