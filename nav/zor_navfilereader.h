// SNavFileReader: reads the fields of a navigation file through the pak layer, either
// straight from the file handle or, when the caller's buffer holds the whole file, from
// that image after one bulk read. Either way it knows how many bytes are left, so the
// loaders check every count and size against the file before they use it; a read past
// the end fails. One reader belongs to one thread; it closes its handle when destroyed.
#pragma once

#include <cstdint>

#include "runtime/zor_bytecodec.h"

class IPakfile;

class SNavFileReader {
public:
    SNavFileReader() = default;
    ~SNavFileReader() { Close(); }
    SNavFileReader(const SNavFileReader&) = delete;
    SNavFileReader& operator=(const SNavFileReader&) = delete;

    // Opens path for reading; with a buffer of at least the file's size the whole file is
    // read into it at once. False when the file cannot be opened or the bulk read fails.
    bool Open(const char* path, uint8_t* buffer, uint32_t bufferSize);
    // Copies the next n bytes; false (out zero-filled) when fewer than n are left.
    bool Read(void* out, uint32_t n);
    // The next little-endian field; false (v zero) when fewer bytes are left.
    template <class T>
    bool ReadField(T& v) {
        uint8_t bytes[sizeof(T)];
        const bool ok = Read(bytes, sizeof bytes);
        v = SByteReader(bytes, sizeof bytes).Get<T>();
        return ok;
    }
    bool ReadU32(uint32_t& v) { return ReadField(v); }
    bool ReadI32(int32_t& v) { return ReadField(v); }
    bool Skip(uint32_t n);
    uint32_t Left() const { return m_Size - m_Pos; }
    // Whether count records of size bytes fit in what is left.
    bool Fits(uint64_t count, uint64_t size) const { return count * size <= Left(); }
    bool IsImage() const { return m_Image != nullptr; }
    void Close();

private:
    IPakfile* m_File = nullptr;
    const uint8_t* m_Image = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_Pos = 0;
};
