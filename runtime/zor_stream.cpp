/*
 * Renders values for a byte device and reads their binary form back. The output operators choose
 * text or raw bytes by the stream's mode and hand the result to the virtual ToDevice, where each
 * device decides what it accepts. The operators return the stream whatever the device answered, so
 * a refusal is seen only by calling ToDevice directly. The input operators mirror the binary
 * branch through the virtual read, so both sides must agree on type widths, byte order and the
 * order of values.
 */
#include "runtime/zor_stream.h"

#include <cstdarg>
#include <cstdio>

#include "runtime/zor_strutil.h"

namespace {

// The length up to the first NUL, or len when there is none; the search is bounded because data
// need not be terminated.
uint32_t TextLength(const char* data, uint32_t len) {
    const void* nul = memchr(data, '\0', len);
    return nul ? static_cast<uint32_t>(static_cast<const char*>(nul) - data) : len;
}

}  // namespace

void SOutput::Out(const char* text) {
    if (text != nullptr) ToDevice(text, static_cast<uint32_t>(strlen(text)));
}

void SOutput::FormatV(const char* format, va_list args) {
    char text[ZOR_OUT_TEXT_SIZE] = {};
    vsnprintf(text, sizeof(text), format, args);
    // The length is measured on the buffer because vsnprintf returns the uncut length: for a
    // 10000-character result it returns 10000, but only 8191 characters are here to write.
    ToDevice(text, static_cast<uint32_t>(strlen(text)));
}

void SOutput::OutFormat(const char* format, ...) {
    if (format == nullptr) return;
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void SOutput::Out(const std::string& text) {
    ToDevice(text.data(), static_cast<uint32_t>(text.size()));
}

SOutput& SOutput::operator<<(const std::string& s) {
    // In binary mode "abc" becomes 7 bytes: a 4-byte count of 3, then the characters without a
    // NUL.
    if (IsBinary()) *this << static_cast<unsigned int>(s.size());
    ToDevice(s.data(), static_cast<uint32_t>(s.size()));
    return *this;
}

SOutput& SOutput::operator<<(const char* s) {
    // Null is written as an empty string, so binary output still carries a length of 0 for the
    // reader.
    if (s == nullptr) s = "";
    uint32_t len = static_cast<uint32_t>(strlen(s));
    if (IsBinary()) *this << len;
    ToDevice(s, len);
    return *this;
}

// Formats one value for all the numeric operators. Passing v through the variable arguments widens
// char and short to int and float to double, which is why "%d", "%u" and "%f" fit the narrow
// types.
template <typename T>
SOutput& SOutput::Number(T v, const char* format) {
    if (IsBinary()) {
        char raw[sizeof(T)];
        memcpy(raw, &v, sizeof(T));
        ToDevice(raw, sizeof(T));
    } else {
        // Wide enough for every value of every operand type, the largest float included.
        char text[64] = {};
        // The longest case is the most negative float: a sign, 39 digits, a point and 6 decimals
        // make 47 characters.
        snprintf(text, sizeof(text), format, v);
        ToDevice(text, static_cast<uint32_t>(strlen(text)));
    }
    return *this;
}

SOutput& SOutput::operator<<(char v) {
    // A char is rendered as its number, not as a character: 'A' comes out as 65.
    return Number(v, "%d");
}
SOutput& SOutput::operator<<(unsigned char v) {
    return Number(v, "%u");
}
SOutput& SOutput::operator<<(short v) {
    return Number(v, "%d");
}
SOutput& SOutput::operator<<(unsigned short v) {
    return Number(v, "%u");
}
SOutput& SOutput::operator<<(int v) {
    return Number(v, "%d");
}
SOutput& SOutput::operator<<(unsigned int v) {
    return Number(v, "%u");
}
SOutput& SOutput::operator<<(long long v) {
    return Number(v, "%lld");
}
SOutput& SOutput::operator<<(unsigned long long v) {
    return Number(v, "%llu");
}

SOutput& SOutput::operator<<(float v) {
    return Number(v, "%f");
}

SOutput& SOutput::operator<<(SOBin b) {
    // A block over the limit of its mode is dropped whole, never cut, and nothing is written in
    // its place.
    if (b.data == nullptr) return *this;
    if (IsBinary()) {
        if (b.size <= ZOR_OUT_BIN_MAX) ToDevice(static_cast<const char*>(b.data), b.size);
    } else if (b.size <= ZOR_OUT_HEX_MAX) {
        char text[2 * ZOR_OUT_HEX_MAX + 1];
        ToDevice(text, SStrHex(b.data, text, b.size));
    }
    return *this;
}

SOutput& SOutput::operator<<(SOBinInv b) {
    if (b.data == nullptr) return *this;
    // Reversal applies to text only: bytes 01 02 03 read "030201" there but go out as 01 02 03 in
    // binary mode.
    if (IsBinary()) return *this << SOBin(b.data, b.size);
    if (b.size > ZOR_OUT_HEX_MAX) return *this;
    const unsigned char* in = static_cast<const unsigned char*>(b.data);
    unsigned char reversed[ZOR_OUT_HEX_MAX];
    for (uint32_t i = 0; i < b.size; ++i) reversed[i] = in[b.size - 1 - i];
    char text[2 * ZOR_OUT_HEX_MAX + 1];
    ToDevice(text, SStrHex(reversed, text, b.size));
    return *this;
}

SOutput& SOutput::operator<<(SOEndl) {
    // Text devices read up to the NUL; memory and file devices keep both bytes.
    static const char kLine[2] = {'\n', '\0'};
    ToDevice(kLine, IsBinary() ? 1 : 2);
    return *this;
}

uint32_t SStrOutput::ToDevice(const char* data, uint32_t len) {
    if (IsBinary()) return 0;
    // Cuts at the NUL but reports the full len: the two bytes of an end of line add only the
    // newline, yet count as accepted.
    m_Text.append(data, TextLength(data, len));
    return len;
}

uint32_t SStdOutput::ToDevice(const char* data, uint32_t len) {
    if (IsBinary()) return 0;
    fwrite(data, 1, TextLength(data, len), stdout);
    return len;
}

uint32_t SDebugOutput::ToDevice(const char* data, uint32_t len) {
    if (IsBinary()) return 0;
    fwrite(data, 1, TextLength(data, len), stdout);
    // Flushed at once so that the text is not lost in the stdio buffer if the process dies.
    fflush(stdout);
    return len;
}

SFileOutput::SFileOutput(const char* path, uint32_t mode) : SOutput(mode) {
    // A null path leaves the file closed, and ToDevice then refuses every write.
    if (path != nullptr) m_File.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
}

uint32_t SFileOutput::ToDevice(const char* data, uint32_t len) {
    if (!m_File.is_open()) return 0;
    m_File.write(data, len);
    m_File.flush();
    // Checked after the flush, so a failure to reach the file counts too. The error state is not
    // cleared, so later writes also return 0.
    return m_File.good() ? len : 0;
}

SInput& SInput::operator>>(std::string& s) {
    unsigned int len = 0;
    *this >> len;
    // 8191 is the longest length taken; from 8192 on, the announced bytes stay unread in the
    // input.
    if (len > ZOR_OUT_TEXT_SIZE - 1) return *this;
    char text[ZOR_OUT_TEXT_SIZE];
    read(text, len);
    s.assign(text, TextLength(text, len));
    return *this;
}

SInput& SInput::operator>>(char* buf) {
    unsigned int len = 0;
    *this >> len;
    if (buf == nullptr) return *this;
    if (len > ZOR_OUT_TEXT_SIZE - 1) {
        buf[0] = '\0';
        return *this;
    }
    read(buf, len);
    // len is at most 8191 here, so the terminator fits in the last of the 8192 bytes.
    buf[len] = '\0';
    return *this;
}

SInput& SInput::operator>>(char& v) {
    // Raw takes sizeof(v) bytes, exactly what Number writes in binary mode for the same type.
    return Raw(v);
}
SInput& SInput::operator>>(unsigned char& v) {
    return Raw(v);
}
SInput& SInput::operator>>(short& v) {
    return Raw(v);
}
SInput& SInput::operator>>(unsigned short& v) {
    return Raw(v);
}
SInput& SInput::operator>>(int& v) {
    return Raw(v);
}
SInput& SInput::operator>>(unsigned int& v) {
    return Raw(v);
}
SInput& SInput::operator>>(long long& v) {
    return Raw(v);
}
SInput& SInput::operator>>(unsigned long long& v) {
    return Raw(v);
}
SInput& SInput::operator>>(float& v) {
    return Raw(v);
}

SInput& SInput::operator>>(SOBin& b) {
    // The caller sets the size beforehand, since the writer sends no length for a block.
    if (b.data != nullptr) read(b.data, b.size);
    return *this;
}

SInput& SInput::operator>>(SOEndl) {
    return *this;
}
