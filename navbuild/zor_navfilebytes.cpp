/*
 * Writes the gathered bytes to a pak-layer file in one call and treats a short write as failure;
 * an empty buffer still creates the file, and both outcomes close and release it.
 */
#include "navbuild/zor_navfilebytes.h"

#include <limits>

#include "config/zor_pakfile.h"

bool SNavFileBytes::WriteTo(const char* path) const {
    if (!path || m_Bytes.size() > std::numeric_limits<unsigned int>::max()) return false;
    IPakfile* file = SCreatePakfile();
    if (!file) return false;
    bool ok = file->Create(path, 1) != 0;
    if (ok && !m_Bytes.empty()) {
        unsigned int written = 0;
        const unsigned int n = static_cast<unsigned int>(m_Bytes.size());
        ok = file->WriteFile(const_cast<uint8_t*>(m_Bytes.data()), n, &written) != 0 && written == n;
    }
    file->Close();
    file->Release();
    return ok;
}
