// Pak archives: open, list every entry with its attributes and verify the name list.
#include <string>

#include "config/zor_pakarchive.h"
#include "config/zor_paktools.h"
#include "fuzz/zor_fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zorfuzz::PutFile("archive.pak", data, size);
    void* archive = nullptr;
    if (!SPakOpenArchive(path.c_str(), 0, 0, &archive) || archive == nullptr) return 0;
    std::string infos;
    SPakDumpFileInfos(archive, infos, nullptr);
    SPakHasFile(archive, kPakListFileName);
    SPakVerifyFile(archive, kPakListFileName, kPakVerifyCrc32 | kPakVerifyMd5);
    SPakCloseArchive(archive);
    return 0;
}
