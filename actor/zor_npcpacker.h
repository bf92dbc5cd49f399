// SPacker: writes little-endian fields of actor and status messages into a caller's buffer,
// which must be large enough for what is written. Any thread; one packer per buffer.
#pragma once

#include <cstdint>
#include <cstring>

class SPacker {
public:
    explicit SPacker(uint8_t* buf) : m_Begin(buf), m_P(buf) {}
    SPacker& U8(uint32_t v) {
        *m_P++ = uint8_t(v);
        return *this;
    }
    SPacker& U16(uint32_t v) {
        const uint16_t x = uint16_t(v);
        memcpy(m_P, &x, 2);
        m_P += 2;
        return *this;
    }
    SPacker& U32(uint32_t v) {
        memcpy(m_P, &v, 4);
        m_P += 4;
        return *this;
    }
    SPacker& I32(int32_t v) { return U32(uint32_t(v)); }
    SPacker& U64(uint64_t v) {
        memcpy(m_P, &v, 8);
        m_P += 8;
        return *this;
    }
    SPacker& Text(const char* t) {
        const size_t n = strlen(t) + 1;
        memcpy(m_P, t, n);
        m_P += n;
        return *this;
    }
    SPacker& Bytes(const uint8_t* b, size_t n) {
        memcpy(m_P, b, n);
        m_P += n;
        return *this;
    }
    uint8_t* At() { return m_P; }
    uint32_t Size() const { return uint32_t(m_P - m_Begin); }

private:
    uint8_t* m_Begin;
    uint8_t* m_P;
};
