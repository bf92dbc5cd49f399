/*
 * Serves reads from one of two sources, a pak handle or the caller's buffer, with m_Size and m_Pos
 * tracking both alike. Open picks the source, and Read and Skip check the bytes left before they
 * touch it.
 */
#include "nav/zor_navfilereader.h"

#include <cstring>

#include "config/zor_pakfile.h"

namespace {

constexpr uint32_t kBadSize = 0xFFFFFFFF;

// Reads exactly n bytes from the handle; false on a failed or empty read.
bool ReadAll(IPakfile* f, uint8_t* out, uint32_t n) {
    while (n > 0) {
        uint32_t got = 0;
        // A count above n would make the remainder wrap round, so it fails as well.
        if (!f->ReadFile(out, n, &got) || got == 0 || got > n) return false;
        out += got;
        n -= got;
    }
    return true;
}

}  // namespace

bool SNavFileReader::Open(const char* path, uint8_t* buffer, uint32_t bufferSize) {
    Close();
    if (!path) return false;
    m_File = SCreatePakfile();
    if (!m_File) return false;
    if (!m_File->Open(path, nullptr, kPakfileRead, 1)) {
        Close();
        return false;
    }
    uint32_t high = 0;
    const uint32_t size = m_File->GetFileSize(&high);
    if (size == kBadSize || high != 0) {
        Close();
        return false;
    }
    m_Size = size;
    m_Pos = 0;
    // A buffer that is too small is no error: the handle stays open and reads go through it.
    if (buffer && bufferSize >= size) {
        if (!ReadAll(m_File, buffer, size)) {
            Close();
            return false;
        }
        m_File->Close();
        m_File->Release();
        m_File = nullptr;
        // The image is borrowed, so the buffer must outlive the reading.
        m_Image = buffer;
    }
    return true;
}

bool SNavFileReader::Read(void* out, uint32_t n) {
    if (n > Left() || (!m_Image && !m_File)) {
        std::memset(out, 0, n);
        return false;
    }
    if (m_Image) {
        std::memcpy(out, m_Image + m_Pos, n);
    } else if (!ReadAll(m_File, static_cast<uint8_t*>(out), n)) {
        std::memset(out, 0, n);
        // The handle's position is unknown after a partial read, so nothing counts as left and
        // later reads fail.
        m_Pos = m_Size;
        return false;
    }
    m_Pos += n;
    return true;
}

bool SNavFileReader::Skip(uint32_t n) {
    if (n > Left()) return false;
    if (!m_Image) {
        if (!m_File || m_File->SetFilePointer(m_Pos + n, nullptr, 0) == kBadSize) return false;
    }
    m_Pos += n;
    return true;
}

void SNavFileReader::Close() {
    if (m_File) {
        m_File->Close();
        m_File->Release();
        m_File = nullptr;
    }
    m_Image = nullptr;
    m_Size = m_Pos = 0;
}
