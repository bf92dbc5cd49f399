/*
 * Gives fuzz targets a lazily made temporary directory for input files, one-time math tables and a
 * record reader that zero-fills short input, aborting the process when set-up or file writing
 * fails.
 */
#include "fuzz/zor_fuzzsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "runtime/zor_logicmath.h"

namespace {

std::string g_Scratch;

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_Scratch, ec);
}

}  // namespace

namespace zorfuzz {

const std::string& ScratchDir() {
    if (g_Scratch.empty()) {
        char pattern[] = "/tmp/zorfuzz.XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        g_Scratch = pattern;
        // Registered once, because later calls find g_Scratch filled and skip this block.
        std::atexit(RemoveScratch);
    }
    return g_Scratch;
}

std::string PutFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = ScratchDir() + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

void UseLogicMath() {
    static const bool built = g_MathUtility.Init(65535, 65536, 65536) != 0;
    if (!built) std::abort();
}

bool NextRecord(const uint8_t* data, size_t size, size_t& at, uint8_t& head, std::vector<uint8_t>& bytes) {
    if (at >= size) return false;
    head = data[at++];
    size_t length = at < size ? data[at++] : 0;
    // Low byte first: 05 02 gives 517, and a lone last byte is the low half.
    if (at < size) length |= size_t(data[at++]) << 8;
    const size_t take = std::min(length, size - at);
    bytes.assign(data + at, data + at + take);
    // With length 5 and 2 bytes left, three zeros are appended.
    bytes.resize(length, 0);
    at += take;
    return true;
}

}  // namespace zorfuzz
