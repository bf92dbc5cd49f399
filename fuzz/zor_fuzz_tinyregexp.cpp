// The small expression engine: pattern, a NUL, then the subject text; the first byte's low
// bit asks for case folding.
#include <cstring>
#include <string>

#include "fuzz/zor_fuzzsupport.h"
#include "runtime/zor_tinyregexp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = input.find('\0');
    const std::string pattern = input.substr(0, split);
    const std::string subject = split == std::string::npos ? std::string() : input.substr(split + 1);
    STinyRegexp re(pattern.c_str(), data[0] & 1);
    if (!re.CompiledOK()) return 0;
    if (re.Match(subject.c_str())) {
        for (int i = 0; i < re.SubStrings(); ++i) re[static_cast<unsigned>(i)];
        re.GetReplaceString("\\0-\\1");
    }
    return 0;
}
