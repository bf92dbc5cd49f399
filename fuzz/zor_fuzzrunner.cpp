// The runner that the normal build holds the fuzz targets in, in place of libFuzzer:
// `zor_fuzzrun <target> <path>...` feeds the target every file under the directories (or the
// files) named after it, in name order (a missing one holds nothing), and reports how many it
// ran; none at all fails, since every target has seeds, and so does an unknown target. A
// finding ends the process as it would under the fuzzer (a crash, or an abort from a
// sanitizer build), so ctest marks it failed.
#include "fuzz/zor_fuzzrunner.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const zorfuzz::SFuzzTarget* target = nullptr;
    for (size_t i = 0; argc > 1 && i < zorfuzz::kFuzzTargetCount; ++i) {
        if (std::strcmp(zorfuzz::kFuzzTargets[i].name, argv[1]) == 0) target = &zorfuzz::kFuzzTargets[i];
    }
    if (!target) {
        std::fprintf(stderr, "usage: %s <target> <path>...; the targets:", argv[0]);
        for (size_t i = 0; i < zorfuzz::kFuzzTargetCount; ++i)
            std::fprintf(stderr, " %s", zorfuzz::kFuzzTargets[i].name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path arg = argv[i];
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            for (const auto& e : fs::recursive_directory_iterator(arg, ec)) {
                if (e.is_regular_file()) inputs.push_back(e.path());
            }
        } else if (fs::is_regular_file(arg, ec)) {
            inputs.push_back(arg);
        }  // a target without kept regressions has no directory for them
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        target->run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs run\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
