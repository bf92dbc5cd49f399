// Tab-separated tables (the configuration tables): parse, then read every cell back.
#include <string>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_tabfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The copy supplies the terminator the raw input lacks; a zero byte inside the input ends the
    // text Load sees.
    const std::string text(reinterpret_cast<const char*>(data), size);
    STabCtrl tab;
    if (!tab.Load(text.c_str())) return 0;
    // Both caps bound the work per input: at most 64 * 64 = 4096 cells, each read as three types.
    for (int r = 0; r < tab.GetHeight() && r < 64; ++r) {
        for (int c = 0; c < tab.GetWidth() && c < 64; ++c) {
            int v = 0;
            float f = 0;
            char buf[32];
            tab.GetVal(r, c, 0, v);
            tab.GetVal(r, c, 0.0f, f);
            tab.GetVal(r, c, "", buf, sizeof buf);
        }
    }
    // Column 0 has a name to look up only when the table has a column.
    if (tab.GetWidth() > 0) tab.FindColumn(tab.GetColName(0));
    return 0;
}
