// GuardedBuffer: a test buffer whose last byte lies just before an inaccessible page, so that
// any read or write past its end faults at once, also inside libraries built without sanitizers.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

class GuardedBuffer {
public:
    explicit GuardedBuffer(size_t size) : m_Size(size) {
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        m_Span = (size + page - 1) / page * page + page;
        void* p = mmap(nullptr, m_Span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        m_Base = static_cast<unsigned char*>(p);
        mprotect(m_Base + m_Span - page, page, PROT_NONE);
        m_Data = m_Base + m_Span - page - size;
    }
    GuardedBuffer(const void* bytes, size_t size) : GuardedBuffer(size) {
        if (m_Data != nullptr && size != 0) memcpy(m_Data, bytes, size);
    }
    ~GuardedBuffer() {
        if (m_Base != nullptr) munmap(m_Base, m_Span);
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    unsigned char* data() { return m_Data; }
    size_t size() const { return m_Size; }

private:
    unsigned char* m_Base = nullptr;
    unsigned char* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Span = 0;
};
