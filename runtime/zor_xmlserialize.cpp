/*
 * Builds the document by appending at m_used in a single buffer, inline or heap. AddElement leaves
 * its start tag open so that attributes can follow, and the next element, text or end tag writes
 * the missing ">". The offsets in m_open form a stack from which EndElement copies the name back
 * out of the buffer. The private Put helpers just report a lack of room, and the public writers
 * turn that into Fail, which erases everything.
 */
#include "runtime/zor_xmlserialize.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "runtime/zor_charset.h"

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Numbers are formatted into a scratch text before they are copied.
struct SNumberText {
    // The overload picks the format matching the integer's width and sign. The temporary lives
    // until the writer it is passed to has returned, so handing out its text is enough.
    explicit SNumberText(int32_t v) { std::snprintf(text, sizeof(text), "%" PRId32, v); }
    explicit SNumberText(uint32_t v) { std::snprintf(text, sizeof(text), "%" PRIu32, v); }
    explicit SNumberText(int64_t v) { std::snprintf(text, sizeof(text), "%" PRId64, v); }
    explicit SNumberText(uint64_t v) { std::snprintf(text, sizeof(text), "%" PRIu64, v); }
    char text[256];
};

}  // namespace

SXmlSerialize::SXmlSerialize() {
    Clear();
}

SXmlSerialize::SXmlSerialize(uint32_t size) {
    // Sets the inline state first, so a failed allocation below simply leaves the 256-byte writer
    // in place.
    Clear();
    if (size > kInlineSize) {
        m_heap = new (std::nothrow) char[size];
        if (m_heap != nullptr) {
            m_buf = m_heap;
            m_capacity = size;
        }
    } else {
        m_capacity = size;
    }
    // Needed for a heap buffer, which new[] leaves uninitialised.
    Erase();
}

SXmlSerialize::~SXmlSerialize() {
    // Freed before Clear, which drops the pointer without freeing it.
    delete[] m_heap;
    Clear();
}

void SXmlSerialize::Clear() {
    m_heap = nullptr;
    m_buf = m_inline;
    m_capacity = kInlineSize;
    // Comes last because Erase fills m_capacity bytes at m_buf, so both must already describe the
    // inline buffer.
    Erase();
}

void SXmlSerialize::Erase() {
    std::memset(m_buf, 0, m_capacity);
    std::memset(m_open, 0, sizeof(m_open));
    m_used = 0;
    m_depth = 0;
    // No start tag is pending in an empty document, so the first AddElement writes no ">" ahead of
    // its "<".
    m_startTagClosed = true;
}

// Returns false so that writers can end with "return Fail()". A later AddElement would begin a new
// document at offset 0, so a caller has to stop at the first false.
bool SXmlSerialize::Fail() {
    Erase();
    return false;
}

bool SXmlSerialize::PutChar(char c) {
    if (!Room()) return false;
    m_buf[m_used++] = c;
    return true;
}

bool SXmlSerialize::PutText(const char* text) {
    if (text == nullptr) return false;
    size_t n = std::strlen(text);
    // m_used never exceeds m_capacity, so the subtraction cannot wrap. With 10 bytes left, 9
    // characters fit and 10 do not.
    if (n >= m_capacity - m_used) return false;
    std::memcpy(m_buf + m_used, text, n);
    m_used += static_cast<uint32_t>(n);
    return true;
}

bool SXmlSerialize::CloseStartTag() {
    if (m_startTagClosed) return true;
    if (!PutChar('>')) return false;
    m_startTagClosed = true;
    return true;
}

bool SXmlSerialize::AddElement(const char* name) {
    if (m_depth >= kMaxDepth || !CloseStartTag() || !PutChar('<')) return Fail();
    // Taken after the "<", so it points at the name itself: the first element's "<" is at 0 and
    // its name at 1. Offsets stay valid because text is only appended until the next erase.
    m_open[m_depth++] = m_used;
    if (!PutText(name)) return Fail();
    m_startTagClosed = false;
    return true;
}

bool SXmlSerialize::EndElement() {
    // An end without an open element also erases the document. The start tag is closed before the
    // name is looked up, because the scan below needs the ">" or blank behind the name to stop at.
    // For element a with attribute k="v", the scan begins at 1, stops at the blank at 2 and copies
    // one character.
    if (!Room() || m_depth == 0 || !CloseStartTag() || !PutChar('<') || !PutChar('/')) return Fail();
    // The name runs from its offset up to the ">" or blank that followed it in the start tag.
    uint32_t start = m_open[--m_depth];
    uint32_t end = start;
    while (end < m_used && m_buf[end] != '>' && m_buf[end] != ' ') ++end;
    uint32_t n = end - start;
    // Demands one byte more than the name, which the closing ">" then takes.
    if (n >= m_capacity - m_used) return Fail();
    std::memmove(m_buf + m_used, m_buf + start, n);
    m_used += n;
    if (!PutChar('>')) return Fail();
    return true;
}

bool SXmlSerialize::PutAttribute(const char* name, const char* value) {
    if (!Room() || !PutChar(' ') || !PutText(name) || !PutChar('=') || !PutChar('"') || !PutText(value) ||
        !PutChar('"'))
        return Fail();
    return true;
}

bool SXmlSerialize::SetAttribute(const char* name, const char* value) {
    return PutAttribute(name, value);
}
bool SXmlSerialize::SetAttribute(const char* name, int32_t value) {
    return PutAttribute(name, SNumberText(value).text);
}
bool SXmlSerialize::SetAttribute(const char* name, uint32_t value) {
    return PutAttribute(name, SNumberText(value).text);
}
bool SXmlSerialize::SetAttribute(const char* name, int64_t value) {
    return PutAttribute(name, SNumberText(value).text);
}
bool SXmlSerialize::SetAttribute(const char* name, uint64_t value) {
    return PutAttribute(name, SNumberText(value).text);
}

bool SXmlSerialize::PutTextContent(const char* text) {
    if (!Room() || !CloseStartTag() || !PutText(text)) return Fail();
    return true;
}

bool SXmlSerialize::SetText(const char* text, const char* charset) {
    if (charset == nullptr) return PutTextContent(text);
    if (text == nullptr || !Room() || !CloseStartTag()) return Fail();
    size_t n = std::strlen(text);
    // Measured after CloseStartTag, which may itself have used a byte.
    uint32_t room = m_capacity - m_used;
    // The converter takes int lengths, so larger values are refused rather than narrowed.
    if (n > INT32_MAX || room > INT32_MAX) return Fail();
    int written = SAnsiToUtf8(text, static_cast<int>(n), m_buf + m_used, static_cast<int>(room), charset);
    if (written < 0) return Fail();
    m_used += static_cast<uint32_t>(written);
    return true;
}

bool SXmlSerialize::SetText(int32_t value) {
    return PutTextContent(SNumberText(value).text);
}
bool SXmlSerialize::SetText(uint32_t value) {
    return PutTextContent(SNumberText(value).text);
}
bool SXmlSerialize::SetText(int64_t value) {
    return PutTextContent(SNumberText(value).text);
}
bool SXmlSerialize::SetText(uint64_t value) {
    return PutTextContent(SNumberText(value).text);
}

bool SXmlSerialize::SetText(const void* bytes, uint32_t len) {
    if (!Room() || !CloseStartTag()) return Fail();
    // Passed in as the free space and changed by Base64Encode to the characters written, which is
    // why it can be added to m_used afterwards. The encoder's NUL falls just past the used bytes
    // and is overwritten by the next write.
    uint32_t room = m_capacity - m_used;
    if (!Base64Encode(bytes, len, m_buf + m_used, room)) return Fail();
    m_used += room;
    return true;
}

bool SXmlSerialize::Base64Encode(const void* in, uint32_t len, char* out, uint32_t& outLen) {
    if (in == nullptr || out == nullptr) return false;
    // Computed in 64 bits so that a large len cannot wrap. 4 bytes need (4 + 2) / 3 * 4 + 1 = 9,
    // and 0 bytes need 1 for the NUL. Passing this check also bounds len well below the 32-bit
    // limit, so i + 3 in the loop cannot wrap.
    uint64_t need = (uint64_t{len} + 2) / 3 * 4 + 1;
    if (outLen < need) return false;
    const auto* src = static_cast<const uint8_t*>(in);
    char* dst = out;
    uint32_t i = 0;
    for (; i + 3 <= len; i += 3) {
        uint32_t v = uint32_t{src[i]} << 16 | uint32_t{src[i + 1]} << 8 | src[i + 2];
        *dst++ = kBase64[v >> 18];
        *dst++ = kBase64[(v >> 12) & 63];
        *dst++ = kBase64[(v >> 6) & 63];
        *dst++ = kBase64[v & 63];
    }
    // One or two bytes remain, and the missing ones count as zero bits. The single byte 0x4D
    // becomes "TQ==", and the pair 0x4D 0x61 becomes "TWE=".
    if (i < len) {
        bool two = len - i == 2;
        uint32_t v = uint32_t{src[i]} << 16 | (two ? uint32_t{src[i + 1]} << 8 : 0);
        *dst++ = kBase64[v >> 18];
        *dst++ = kBase64[(v >> 12) & 63];
        *dst++ = two ? kBase64[(v >> 6) & 63] : '=';
        *dst++ = '=';
    }
    *dst = '\0';
    outLen = static_cast<uint32_t>(dst - out);
    return true;
}
