// Mini files (version-stamped files with a stored CRC): open, read the version, check the
// CRC and read the whole body.
#include "config/zor_minifile.h"
#include "fuzz/zor_fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zorfuzz::PutFile("mini.dat", data, size);
    void* h = SPakMiniOpen(path.c_str());
    if (h == nullptr) return 0;
    SVERSION v{};
    SPakMiniReadVersion(h, v);
    SPakMiniChkCRC(h);
    SPakMiniSetFilePointer(h, 0, 0);
    uint8_t buf[512];
    unsigned int got = 0;
    while (SPakMiniRead(h, buf, sizeof buf, &got) && got > 0) {
    }
    SPakMiniClose(h);
    return 0;
}
