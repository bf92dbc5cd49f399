// SNavBytes: the navigation file writers' view of a growing file. Each field or block grows
// the bytes by its size and is written there through the byte codec (little-endian fields,
// packed structs byte for byte). It owns nothing: the caller keeps the vector. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/zor_bytecodec.h"

class SNavBytes {
public:
    explicit SNavBytes(std::vector<uint8_t>& out) : m_Out(out) {}

    // A field (an arithmetic type or an enum) or a packed struct.
    template <class T>
    SNavBytes& Put(const T& v) {
        if constexpr (zor_codec::kIsField<T>)
            Grow(sizeof(T)).Put(v);
        else
            Grow(sizeof(T)).Raw(v);
        return *this;
    }
    SNavBytes& PutBytes(const void* p, size_t n) {
        Grow(n).Bytes(p, n);
        return *this;
    }
    // A text behind its u32 length.
    SNavBytes& PutText(const std::string& s) {
        Put(static_cast<uint32_t>(s.size()));
        return PutBytes(s.data(), s.size());
    }

private:
    SByteWriter Grow(size_t n) {
        const size_t at = m_Out.size();
        m_Out.resize(at + n);
        return SByteWriter(m_Out.data() + at, n);
    }

    std::vector<uint8_t>& m_Out;
};
