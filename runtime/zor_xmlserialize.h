// SXmlSerialize: writes a small XML-like document into one fixed buffer that it owns
// (inline up to 256 bytes, else allocated once at construction). Start tags, attributes,
// texts (optionally converted to UTF-8), numbers and Base64 blocks are copied without
// escaping or line breaks; elements are never self-closing. The first write that does not
// fit erases the whole document, so the owner gets a complete document or an empty one.
// The buffer stays zero-filled past the used bytes. One thread at a time.
#pragma once

#include <cstdint>

class SXmlSerialize {
public:
    static constexpr uint32_t kInlineSize = 256;
    static constexpr uint32_t kMaxDepth = 100;

    SXmlSerialize();
    // A writer of size bytes; a heap buffer when size exceeds 256 (256 bytes inline when
    // that allocation fails), else the inline buffer with capacity size.
    explicit SXmlSerialize(uint32_t size);
    ~SXmlSerialize();
    SXmlSerialize(const SXmlSerialize&) = delete;
    SXmlSerialize& operator=(const SXmlSerialize&) = delete;

    // Starts a new document: zero-fills the buffer and forgets every open element.
    void Erase();

    // Each writing call returns false, having erased the document, when its bytes do not fit.
    bool AddElement(const char* name);
    bool EndElement();
    // Attributes belong right after AddElement, while its start tag is open.
    bool SetAttribute(const char* name, const char* value);
    bool SetAttribute(const char* name, int32_t value);
    bool SetAttribute(const char* name, uint32_t value);
    bool SetAttribute(const char* name, int64_t value);
    bool SetAttribute(const char* name, uint64_t value);
    // Text content, converted from charset to UTF-8 when charset is set, else copied.
    bool SetText(const char* text, const char* charset = nullptr);
    bool SetText(int32_t value);
    bool SetText(uint32_t value);
    bool SetText(int64_t value);
    bool SetText(uint64_t value);
    // len bytes as Base64 text.
    bool SetText(const void* bytes, uint32_t len);

    // Standard Base64 of len bytes and a NUL into out; fails unless outLen holds
    // (len + 2) / 3 * 4 + 1 bytes. outLen becomes the characters written, NUL excluded.
    static bool Base64Encode(const void* in, uint32_t len, char* out, uint32_t& outLen);

    const char* GetBuffer() const { return m_buf; }
    uint32_t GetUsed() const { return m_used; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetDepth() const { return m_depth; }

private:
    // The state of an inline writer; the heap buffer, if any, is forgotten (not freed).
    void Clear();
    bool Fail();
    bool PutChar(char c);
    // Copies text up to its NUL; at least one byte must stay free after it.
    bool PutText(const char* text);
    bool CloseStartTag();
    bool Room() const { return m_used < m_capacity; }
    bool PutAttribute(const char* name, const char* value);
    bool PutTextContent(const char* text);

    char m_inline[kInlineSize];
    char* m_heap = nullptr;
    char* m_buf = m_inline;  // m_heap or m_inline
    uint32_t m_used = 0;
    uint32_t m_capacity = kInlineSize;
    uint32_t m_open[kMaxDepth];  // buffer offset of each open element's name
    uint32_t m_depth = 0;
    bool m_startTagClosed = true;
};
