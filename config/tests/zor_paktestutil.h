// Test fixtures of the pak layer: deterministic file contents, digests of buffers, archives
// and pak lists built from (path, bytes) pairs. Directories and files come from tests/support.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "config/zor_pakentry.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_md5.h"
#include "tests/support/zor_testfile.h"

namespace paktest {

// Bytes that differ at every position and between seeds.
inline std::string Pattern(size_t size, uint32_t seed = 1) {
    std::string s(size, '\0');
    uint32_t x = seed * 2654435761u + 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        s[i] = char(x >> 23);
    }
    return s;
}

inline uint32_t Crc(const std::string& s) {
    return SToCrc32(reinterpret_cast<const unsigned char*>(s.data()), int(s.size()));
}

inline std::string Md5(const std::string& s) {
    SMD5_CONTEX c;
    SMD5_Init(&c);
    SMD5_Update(&c, reinterpret_cast<const unsigned char*>(s.data()), int(s.size()));
    unsigned char d[16];
    SMD5_Finish(&c, d);
    return std::string(reinterpret_cast<char*>(d), 16);
}

// Makes the archive `path` holding each (pak path, bytes); sources are written beside it.
inline void MakePak(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files,
                    unsigned int flags = 0, unsigned int hashSize = 64) {
    void* ar = nullptr;
    ASSERT_EQ(
        SPakCreateArchiveEx(path.c_str(), kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes,
                            hashSize, &ar),
        1);
    for (const auto& [name, bytes] : files) {
        const std::string src = path + ".src";
        zortest::WriteFile(src, bytes);
        ASSERT_EQ(SPakAddFile(ar, src.c_str(), name.c_str(), flags), 1) << name;
        std::remove(src.c_str());
    }
    ASSERT_EQ(SPakCloseArchive(ar), 1);
}

// The pak list text with every section, the given archives and only-in-pak texts.
inline std::string PakList(const std::vector<std::string>& paks, int local,
                           const std::vector<std::string>& only, const std::string& prefix = "update",
                           const std::string& source = "") {
    std::string t = "[PakDir]\r\npaks\r\n[PakUpdateNamePerfix]\r\n" + prefix +
                    "\r\n[AutoDownload]\r\nshadow\r\n[AutoDownloadDir]\r\n" + source + "\r\n[Paks]\r\n";
    for (const std::string& p : paks) t += p + "\r\n";
    t += "\r\n[Local]\r\n" + std::to_string(local) + "\r\n[OnlyInPak]\r\n";
    for (const std::string& o : only) t += o + "\r\n";
    return t + "\r\n";
}

// The bytes of the path as the manager alone finds it in its archives, or "".
inline std::string FoundIn(SPakfileMgr& mgr, const char* path, const char* pakName = nullptr) {
    void* h = nullptr;
    if (!mgr.FindFile(path, pakName, &h, 1)) return "";
    std::string out(SPakGetFileSize(h, nullptr), '\0');
    unsigned int got = 0;
    SPakReadFile(h, out.data(), unsigned(out.size()), &got);
    mgr.CloseFile(h);
    return out;
}

}  // namespace paktest
