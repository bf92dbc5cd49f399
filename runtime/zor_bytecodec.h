// SByteReader and SByteWriter: the byte codec of every message, record and frame. They read
// and write fixed-width integers, floats and enums (little-endian; SNetByteReader and
// SNetByteWriter big-endian, for the links whose peers speak network order), raw bytes,
// packed structs, and texts in fixed-size fields, NUL-ended or behind a length prefix, over a
// span of bytes the caller owns and keeps alive.
//
// Every access is bounds-checked. A read past the end yields zeros (an empty text), a write
// past the end writes nothing; either sets the sticky failure flag and moves the position to
// the end, so a run of fields is checked once with Ok() after the last one. Positioned
// accesses (At, PutAt) leave the position alone but fail the same way. No allocation, no
// exceptions; header-only, so each field compiles to one load or store and a compare.
// A reader or writer belongs to one thread at a time; it owns no bytes. The names alone are
// declared in runtime/zor_bytecodecfwd.h, for headers that only pass a reader or writer on.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>

#include "runtime/zor_bytecodecfwd.h"

namespace zor_codec {

// The field types: arithmetic types and enums, travelling as their own width.
template <class T>
constexpr bool kIsField = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <size_t N>
struct SUnsignedOf;
template <>
struct SUnsignedOf<1> {
    using Type = uint8_t;
};
template <>
struct SUnsignedOf<2> {
    using Type = uint16_t;
};
template <>
struct SUnsignedOf<4> {
    using Type = uint32_t;
};
template <>
struct SUnsignedOf<8> {
    using Type = uint64_t;
};

template <class U>
constexpr U Swap(U v) {
    if constexpr (sizeof(U) == 2) return __builtin_bswap16(v);
    if constexpr (sizeof(U) == 4) return __builtin_bswap32(v);
    if constexpr (sizeof(U) == 8) return __builtin_bswap64(v);
    return v;
}

template <std::endian Order, class T>
inline T Load(const uint8_t* p) {
    static_assert(kIsField<T>, "a field is an integer, a float or an enum");
    using U = typename SUnsignedOf<sizeof(T)>::Type;
    U u;
    std::memcpy(&u, p, sizeof u);
    if constexpr (Order != std::endian::native) u = Swap(u);
    return std::bit_cast<T>(u);
}

template <std::endian Order, class T>
inline void Store(uint8_t* p, T v) {
    static_assert(kIsField<T>, "a field is an integer, a float or an enum");
    using U = typename SUnsignedOf<sizeof(T)>::Type;
    U u = std::bit_cast<U>(v);
    if constexpr (Order != std::endian::native) u = Swap(u);
    std::memcpy(p, &u, sizeof u);
}

// Copies a text field of n bytes: its bytes up to the first NUL, zeros from there on, and a
// NUL in the last byte. Eight bytes at a time, finding the NUL within a word by the bit
// trick that flags its zero bytes (the lowest flag is the first zero byte).
inline void CopyText(char* out, const uint8_t* p, size_t n) {
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    bool ended = false;
    size_t i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 8 <= n; i += 8) {
            uint64_t w = 0;
            if (!ended) {
                std::memcpy(&w, p + i, 8);
                if (const uint64_t zeros = (w - kOnes) & ~w & kHighs) {
                    const int bits = std::countr_zero(zeros) & ~7;
                    w = bits == 0 ? 0 : w & (~uint64_t{0} >> (64 - bits));
                    ended = true;
                }
            }
            std::memcpy(out + i, &w, 8);
        }
    }
    for (; i < n; ++i) {
        ended = ended || p[i] == 0;
        out[i] = ended ? '\0' : char(p[i]);
    }
    out[n - 1] = '\0';
}

}  // namespace zor_codec

template <std::endian Order>
class SByteReaderOf {
public:
    SByteReaderOf() = default;
    SByteReaderOf(const void* data, size_t size)
        : m_Data(static_cast<const uint8_t*>(data)), m_Size(data != nullptr ? size : 0) {}
    explicit SByteReaderOf(std::span<const uint8_t> bytes) : SByteReaderOf(bytes.data(), bytes.size()) {}

    // The next field, or T{} when fewer bytes are left.
    template <class T>
    T Get() {
        if (!Has(sizeof(T))) return T{};
        const T v = zor_codec::Load<Order, T>(m_Data + m_Pos);
        m_Pos += sizeof(T);
        return v;
    }
    uint8_t U8() { return Get<uint8_t>(); }
    uint16_t U16() { return Get<uint16_t>(); }
    uint32_t U32() { return Get<uint32_t>(); }
    uint64_t U64() { return Get<uint64_t>(); }
    int8_t I8() { return Get<int8_t>(); }
    int16_t I16() { return Get<int16_t>(); }
    int32_t I32() { return Get<int32_t>(); }
    int64_t I64() { return Get<int64_t>(); }
    float F32() { return Get<float>(); }
    double F64() { return Get<double>(); }
    // Reads the next field into out, for a chain of fields; an array takes one field per element.
    template <class T>
    SByteReaderOf& Read(T& out) {
        out = Get<T>();
        return *this;
    }
    template <class T, size_t N>
    SByteReaderOf& Read(T (&out)[N]) {
        for (T& e : out) e = Get<T>();
        return *this;
    }

    // An unsigned integer of the next n bytes (1 to 8), for fields of an odd width; 0 when short.
    uint64_t UintN(size_t n) {
        const uint8_t* p = n >= 1 && n <= 8 ? Take(n) : nullptr;
        if (p == nullptr) {
            Fail();
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            const size_t shift = Order == std::endian::little ? 8 * i : 8 * (n - 1 - i);
            v |= uint64_t(p[i]) << shift;
        }
        return v;
    }

    // The field at byte offset at, wherever the position is and whatever was read before;
    // T{} when it lies outside (the reader then fails).
    template <class T>
    T At(size_t at) {
        if (at > m_Size || sizeof(T) > m_Size - at) {
            Fail();
            return T{};
        }
        return zor_codec::Load<Order, T>(m_Data + at);
    }

    // The next sizeof(T) bytes as a packed, trivially copyable struct, byte for byte (its
    // fields are in host order); zeroed when short.
    template <class T>
    SByteReaderOf& Raw(T& out) {
        static_assert(std::is_trivially_copyable_v<T>, "Raw copies plain structs only");
        Bytes(&out, sizeof out);
        return *this;
    }
    // Copies the next n bytes to out; zero-fills out when fewer are left.
    SByteReaderOf& Bytes(void* out, size_t n) {
        if (const uint8_t* p = Take(n)) {
            if (n != 0) std::memcpy(out, p, n);
        } else if (n != 0) {
            std::memset(out, 0, n);
        }
        return *this;
    }
    // The next n bytes in place, null when fewer are left or the reader failed.
    const uint8_t* Take(size_t n) {
        if (m_Fail || !Has(n)) return nullptr;
        const uint8_t* p = m_Data + m_Pos;
        m_Pos += n;
        return p;
    }
    SByteReaderOf& Skip(size_t n) {
        if (Has(n)) m_Pos += n;
        return *this;
    }

    // The text of the next field of field bytes, up to its first NUL.
    std::string_view TextView(size_t field) {
        const char* p = reinterpret_cast<const char*>(Take(field));
        return p == nullptr ? std::string_view() : std::string_view(p, strnlen(p, field));
    }
    // The text at byte offset at, up to its first NUL, of at most most bytes and cut at the
    // end; an offset past the end gives an empty text (the reader then fails).
    std::string_view TextAt(size_t at, size_t most) {
        if (at > m_Size) {
            Fail();
            return {};
        }
        const char* p = reinterpret_cast<const char*>(m_Data + at);
        return std::string_view(p, strnlen(p, most < m_Size - at ? most : m_Size - at));
    }
    // Copies the text of the next field of field bytes into out (room for field bytes), cut
    // to field - 1 bytes so a NUL always ends it, the rest zero-filled; empty when short.
    SByteReaderOf& Text(char* out, size_t field) {
        if (field == 0) return *this;
        if (!Has(field)) {
            std::memset(out, 0, field);
            return *this;
        }
        zor_codec::CopyText(out, m_Data + m_Pos, field);
        m_Pos += field;
        return *this;
    }
    // A text of L-typed length and that many bytes.
    template <class L>
    std::string_view Prefixed() {
        const size_t n = size_t(Get<L>());
        const char* p = reinterpret_cast<const char*>(Take(n));
        return p == nullptr ? std::string_view() : std::string_view(p, n);
    }
    // A text ended by a NUL within the bytes left (the NUL is read, not returned).
    std::string_view CText() {
        if (!m_Fail && m_Pos < m_Size) {
            const char* p = reinterpret_cast<const char*>(m_Data + m_Pos);
            if (const void* end = std::memchr(p, 0, m_Size - m_Pos)) {
                const size_t n = size_t(static_cast<const char*>(end) - p);
                m_Pos += n + 1;
                return std::string_view(p, n);
            }
        }
        Fail();
        return {};
    }

    bool Ok() const { return !m_Fail; }
    // Marks the read failed (a field out of its range), as a short read does.
    void Fail() {
        m_Fail = true;
        m_Pos = m_Size;
    }
    size_t Pos() const { return m_Pos; }
    size_t Size() const { return m_Size; }
    size_t Left() const { return m_Size - m_Pos; }
    bool AtEnd() const { return m_Pos == m_Size; }
    const uint8_t* Data() const { return m_Data; }
    const uint8_t* Cur() const { return m_Data + m_Pos; }
    // Moves to byte pos; past the end it fails.
    SByteReaderOf& Seek(size_t pos) {
        if (pos <= m_Size)
            m_Pos = pos;
        else
            Fail();
        return *this;
    }

private:
    bool Has(size_t n) {
        if (n <= m_Size - m_Pos) return true;
        Fail();
        return false;
    }

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Pos = 0;
    bool m_Fail = false;
};

template <std::endian Order>
class SByteWriterOf {
public:
    SByteWriterOf() = default;
    SByteWriterOf(void* data, size_t cap)
        : m_Data(static_cast<uint8_t*>(data)), m_Cap(data != nullptr ? cap : 0) {}
    explicit SByteWriterOf(std::span<uint8_t> bytes) : SByteWriterOf(bytes.data(), bytes.size()) {}

    // Appends a field; a value converts to T as an assignment would.
    template <class T>
    SByteWriterOf& Put(T v) {
        if (Room(sizeof(T))) {
            zor_codec::Store<Order, T>(m_Data + m_Pos, v);
            m_Pos += sizeof(T);
        }
        return *this;
    }
    SByteWriterOf& U8(uint8_t v) { return Put(v); }
    SByteWriterOf& U16(uint16_t v) { return Put(v); }
    SByteWriterOf& U32(uint32_t v) { return Put(v); }
    SByteWriterOf& U64(uint64_t v) { return Put(v); }
    SByteWriterOf& I8(int8_t v) { return Put(v); }
    SByteWriterOf& I16(int16_t v) { return Put(v); }
    SByteWriterOf& I32(int32_t v) { return Put(v); }
    SByteWriterOf& I64(int64_t v) { return Put(v); }
    SByteWriterOf& F32(float v) { return Put(v); }
    SByteWriterOf& F64(double v) { return Put(v); }

    // The low n bytes (1 to 8) of v, for fields of an odd width.
    SByteWriterOf& PutUintN(uint64_t v, size_t n) {
        uint8_t* p = n >= 1 && n <= 8 ? Take(n) : nullptr;
        if (p == nullptr) {
            Fail();
            return *this;
        }
        for (size_t i = 0; i < n; ++i) {
            const size_t shift = Order == std::endian::little ? 8 * i : 8 * (n - 1 - i);
            p[i] = uint8_t(v >> shift);
        }
        return *this;
    }

    // Writes a field at byte offset at (a length or count known last), wherever the position
    // is; one that does not fit is not written (the writer then fails).
    template <class T>
    SByteWriterOf& PutAt(size_t at, T v) {
        if (at > m_Cap || sizeof(T) > m_Cap - at)
            Fail();
        else
            zor_codec::Store<Order, T>(m_Data + at, v);
        return *this;
    }

    // A packed, trivially copyable struct, byte for byte.
    template <class T>
    SByteWriterOf& Raw(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>, "Raw copies plain structs only");
        return Bytes(&v, sizeof v);
    }
    SByteWriterOf& Bytes(const void* src, size_t n) {
        if (uint8_t* p = Take(n); p != nullptr && n != 0) std::memcpy(p, src, n);
        return *this;
    }
    SByteWriterOf& Zero(size_t n) {
        if (uint8_t* p = Take(n); p != nullptr && n != 0) std::memset(p, 0, n);
        return *this;
    }
    // Passes n bytes, leaving them as they are.
    SByteWriterOf& Skip(size_t n) {
        Take(n);
        return *this;
    }
    // Room for the next n bytes, which the caller fills; null when they do not fit or the
    // writer failed.
    uint8_t* Take(size_t n) {
        if (m_Fail || n > m_Cap - m_Pos) {
            Fail();
            return nullptr;
        }
        uint8_t* p = m_Data + m_Pos;
        m_Pos += n;
        return p;
    }

    // A text in a field of field bytes, cut to field - 1 bytes so that a NUL always ends it,
    // the rest zero-filled. A null text is empty.
    SByteWriterOf& Text(const char* text, size_t field) {
        return field == 0 ? *this : PutField(View(text, field - 1), field);
    }
    SByteWriterOf& Text(std::string_view text, size_t field) {
        return field == 0 ? *this : PutField(text.substr(0, field - 1), field);
    }
    // A text in a field of field bytes which it may fill whole (no NUL then), the rest
    // zero-filled. A null text is empty.
    SByteWriterOf& Field(const char* text, size_t field) { return PutField(View(text, field), field); }
    SByteWriterOf& Field(std::string_view text, size_t field) {
        return PutField(text.substr(0, field), field);
    }
    // The bytes of a text and a NUL after them.
    SByteWriterOf& CText(std::string_view text) { return PutField(text, text.size() + 1); }
    SByteWriterOf& CText(const char* text) {
        return CText(text == nullptr ? std::string_view() : std::string_view(text));
    }
    // An L-typed length and the text's bytes; a text longer than L can count fails.
    template <class L>
    SByteWriterOf& Prefixed(std::string_view text) {
        if (text.size() > size_t(std::numeric_limits<L>::max()) || sizeof(L) + text.size() > Left()) {
            Fail();
            return *this;
        }
        return Put(L(text.size())).Bytes(text.data(), text.size());
    }

    bool Ok() const { return !m_Fail; }
    void Fail() {
        m_Fail = true;
        m_Pos = m_Cap;
    }
    // Bytes written so far (the length of the message when it ends here).
    size_t Pos() const { return m_Pos; }
    size_t Cap() const { return m_Cap; }
    size_t Left() const { return m_Cap - m_Pos; }
    uint8_t* Data() const { return m_Data; }
    uint8_t* Cur() const { return m_Data + m_Pos; }
    // Moves to byte pos (a field written later, or a gap left as it is); past the end it fails,
    // and a failed writer stays at its end.
    SByteWriterOf& Seek(size_t pos) {
        if (!m_Fail && pos <= m_Cap)
            m_Pos = pos;
        else
            Fail();
        return *this;
    }

private:
    // Whether n more bytes fit, failing the writer when not. A failed writer stands at its end
    // (Fail and Seek keep it there), so this one compare also refuses every write after a
    // failure; it tests no pointer, which lets the compiler fold a run of fixed fields into
    // one check.
    bool Room(size_t n) {
        if (n <= m_Cap - m_Pos) return true;
        Fail();
        return false;
    }
    static std::string_view View(const char* text, size_t most) {
        return text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, most));
    }
    // text (no longer than field) and zeros up to field bytes, all or nothing.
    SByteWriterOf& PutField(std::string_view text, size_t field) {
        if (field == 0 || !Room(field)) return *this;
        uint8_t* p = m_Data + m_Pos;
        m_Pos += field;
        if (!text.empty()) std::memcpy(p, text.data(), text.size());
        std::memset(p + text.size(), 0, field - text.size());
        return *this;
    }

    uint8_t* m_Data = nullptr;
    size_t m_Cap = 0;
    size_t m_Pos = 0;
    bool m_Fail = false;
};
