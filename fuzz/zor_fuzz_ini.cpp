// Ini files (start-up and settings files): parse, then walk every section and key.
#include <string>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SIniCtrl ini;
    if (!ini.Load(text.c_str())) return 0;
    // The walk goes by name, so a repeated name starts it over: bound both loops.
    char sec[256] = "", key[256];
    for (int s = 0; s < ini.GetSecNum() && ini.GetNextSec(sec, sec, sizeof sec); ++s) {
        key[0] = '\0';
        for (int k = 0; k < 256 && ini.GetNextKey(sec, key, key, sizeof key); ++k) {
            int v = 0;
            char val[64];
            ini.GetVal(sec, key, 0, v);
            ini.GetVal(sec, key, "", val, sizeof val);
        }
    }
    return 0;
}
