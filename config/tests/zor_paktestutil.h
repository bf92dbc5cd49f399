// Test fixtures of the pak layer: a private temporary directory that tests may chdir
// into, deterministic file contents, and digests of buffers.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "config/zor_pakwriter.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_dir.h"
#include "runtime/zor_md5.h"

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

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// A fresh directory under /tmp, removed at the end; optionally the working directory.
class TempDir {
public:
    explicit TempDir(bool enter = false) {
        char tmpl[] = "/tmp/zorpaktestXXXXXX";
        path_ = mkdtemp(tmpl);
        if (enter) {
            char cwd[4096];
            old_ = getcwd(cwd, sizeof(cwd)) ? cwd : "";
            EXPECT_EQ(chdir(path_.c_str()), 0);
        }
    }
    ~TempDir() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_;
        SDirDelete(path_.c_str());
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string old_;
};

}  // namespace paktest

namespace paktest {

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
        WriteFile(src, bytes);
        ASSERT_EQ(SPakAddFile(ar, src.c_str(), name.c_str(), flags), 1) << name;
        std::remove(src.c_str());
    }
    ASSERT_EQ(SPakCloseArchive(ar), 1);
}

// The pak list text with every section, the given archives and only-in-pak texts.
inline std::string PakList(const std::vector<std::string>& paks, int local,
                           const std::vector<std::string>& only) {
    std::string t =
        "[PakDir]\r\npaks\r\n[PakUpdateNamePerfix]\r\nupdate\r\n[AutoDownload]\r\nshadow\r\n"
        "[AutoDownloadDir]\r\n\r\n[Paks]\r\n";
    for (const std::string& p : paks) t += p + "\r\n";
    t += "\r\n[Local]\r\n" + std::to_string(local) + "\r\n[OnlyInPak]\r\n";
    for (const std::string& o : only) t += o + "\r\n";
    return t + "\r\n";
}

}  // namespace paktest
