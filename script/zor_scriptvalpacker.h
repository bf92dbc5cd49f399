// SScriptValPacker: writes script values into a caller's buffer in the packed value
// format (a tag byte and the value's bytes, tables as key/value pairs closed by "n";
// numbers in the machine's byte order). The buffer is not owned. The unpacking side is
// SScriptEnv::PushVal(SSCRIPTPAKARG). One thread at a time.
#pragma once

#include <cstdint>

#include "runtime/zor_bytecodecfwd.h"

class IScriptEnv;

// Tags of the packed value format.
constexpr uint8_t kPackInt = 'i';
constexpr uint8_t kPackUint = 'u';
constexpr uint8_t kPackFloat = 'f';
constexpr uint8_t kPackString = 's';
constexpr uint8_t kPackNil = 'n';
constexpr uint8_t kPackTable = 't';
// Deepest table nesting packed or unpacked; blocks of the server nest a few levels.
constexpr int kPackMaxDepth = 64;

class SScriptValPacker {
public:
    SScriptValPacker() = default;
    SScriptValPacker(void* buffer, int capacity) { Create(buffer, capacity); }

    // Binds a buffer when none is bound yet.
    bool Create(void* buffer, int capacity);
    int GetPackedSize() const { return m_Size; }

    // Each push appends one value, or writes nothing and fails when it does not fit.
    bool PushVal(int v);
    bool PushVal(uint32_t v);
    bool PushVal(float v);
    // Refuses null and texts over 65535 bytes.
    bool PushVal(const char* text);
    bool PushVal();
    bool BeginPushTable();
    bool EndPushTable() { return PushVal(); }
    // Packs count values of the script stack from index start (below 1: from the top).
    // Fails on a value outside the stack, a type other than nil, number, string or table,
    // or lack of room; values written before a failure stay in the buffer.
    bool PushStackVal(IScriptEnv* env, int start, int count);

private:
    template <class T>
    bool Put(uint8_t tag, T value);
    // Takes what out wrote at the end of the packed values, when it all fit.
    bool Commit(const SByteWriter& out);
    bool PushStackOne(IScriptEnv* env, int idx, int depth);

    uint8_t* m_Buffer = nullptr;
    int32_t m_Capacity = 0;
    int32_t m_Size = 0;
};
