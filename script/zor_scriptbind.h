// The binding conventions of the world and center script packages: how a bound function
// turns its script arguments into C++ parameters and its C++ result into a script value.
// The bindings themselves are generated from the API lists (assembly/gen/zor_apigen.py);
// they check every argument with tolua++ before the call and use these helpers after it.
// Called on the thread of the core that owns the Lua state.
#pragma once

#include <tolua++.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <string>
#include <type_traits>

// A script number on its way to an integer parameter: truncated toward zero. A signed
// parameter takes it within its own range (a number beyond it arrives as the nearest end, so
// a huge index never wraps into a valid one); an unsigned parameter takes the low bits of the
// 64-bit integer, so -1 arrives as 4294967295. Not a number reads as 0; no conversion is
// undefined.
template <class T>
T SScriptNumTo(double v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v != 0;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(v);
    } else {
        static_assert(std::is_integral_v<T>, "a script number reaches arithmetic parameters only");
        if (std::isnan(v)) return 0;
        constexpr double kLimit = 9223372036854775808.0;  // 2^63
        int64_t whole = v >= kLimit ? INT64_MAX : v < -kLimit ? INT64_MIN : static_cast<int64_t>(v);
        if constexpr (std::is_signed_v<T> && sizeof(T) < sizeof(int64_t)) {
            constexpr int64_t kMin = std::numeric_limits<T>::min(), kMax = std::numeric_limits<T>::max();
            return static_cast<T>(whole < kMin ? kMin : whole > kMax ? kMax : whole);
        }
        return static_cast<T>(whole);
    }
}

// The number at a stack position, converted to whatever arithmetic parameter it is passed to.
struct SScriptNum {
    double value;
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    operator T() const {
        return SScriptNumTo<T>(value);
    }
};

// The argument checks and conversions take the stack top once (top). Each check answers as
// the tolua++ check of the same kind does and fills err the same way on failure, so that
// tolua_error reports the position and the types.

// Argument i as a number (a number or a string that reads as one) into out; an absent
// optional argument takes def. Checking and reading are one step: reading a number never
// changes the stack, so a later overload still sees the arguments unchanged.
inline bool SScriptNumArg(lua_State* L, int i, int top, bool optional, double def, double* out,
                          tolua_Error* err) {
    if (optional && top < i) {
        *out = def;
        return true;
    }
    double v = lua_tonumber(L, i);
    if (v == 0 && lua_isnumber(L, i) == 0) {
        err->index = i;
        err->array = 0;
        err->type = "number";
        return false;
    }
    *out = v;
    return true;
}

// No value after position last (tolua_isnoobj).
inline bool SScriptNoMoreArgs(int top, int last, tolua_Error* err) {
    if (top <= last) return true;
    err->index = last + 1;
    err->array = 0;
    err->type = "[no object]";
    return false;
}

// Argument i as text valid for the call, after its check; nil (and an absent optional
// argument) reads as "".
inline const char* SScriptArgText(lua_State* L, int i, int top) {
    const char* text = top < i ? nullptr : lua_tostring(L, i);
    return text != nullptr ? text : "";
}

// Argument i as an object of type T; nil (and an absent optional argument) reads as null.
template <class T>
T* SScriptArgObj(lua_State* L, int i) {
    return static_cast<T*>(tolua_tousertype(L, i, nullptr));
}

// Results: integers and truth values as numbers, texts copied (a null text as nil), objects
// as references of their class (a null object as nil).
template <class T>
void SScriptPushNum(lua_State* L, T value) {
    static_assert(std::is_arithmetic_v<T>, "a number result is arithmetic");
    lua_pushnumber(L, static_cast<lua_Number>(value));
}

inline void SScriptPushText(lua_State* L, const char* text) {
    if (text != nullptr)
        lua_pushstring(L, text);
    else
        lua_pushnil(L);
}

inline void SScriptPushText(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

template <class T>
void SScriptPushObj(lua_State* L, const T* object, const char* type) {
    tolua_pushusertype(L, const_cast<T*>(object), type);
}

// The errors of the conventions: a failed argument check ("#ferror in function 'Name'.",
// completed by tolua++ with the position and the types) and a null self.
int SScriptArgError(lua_State* L, const char* message, tolua_Error* error);
int SScriptSelfError(lua_State* L, const char* message);

// Stores object as the global name of L, a reference of its class type (a module publishing
// itself while it initialises). Nothing for a null state.
void SScriptSetGlobalObj(lua_State* L, const char* name, void* object, const char* type);

// True for the bound functions that run script text they are given (SSDo and its like): the
// client's script calls never reach them. Defined by the generated API of the assembly.
bool SIsScriptTextRunner(lua_CFunction function);

// One entry of a package's API list as generated: kind "usertype", "root", "class",
// "function" or "variable"; owner the class of a function or variable, else ""; bound when
// it is registered.
struct SScriptApiEntry {
    const char* kind;
    const char* owner;
    const char* name;
    bool bound;
};
