// Saving Greenvale's split navigation set (main file, tile file, a cube file per block of
// 8192 units), built from its scene in the sample, against writing the same bytes with one
// write per file through the same file layer. Prints the time ratio (goal: at least 0.5x the
// speed, so at most 2x the time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "config/zor_pakfile.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navscene.h"
#include "runtime/zor_logicmath.h"

namespace {

constexpr unsigned int kBlockEdge = 8192;

std::string Dir() {
    static const std::string dir = "/tmp/navbuild_save_bench." + std::to_string(getpid());
    return dir;
}

INavMeshEditor* Editor() {
    static INavMeshEditor* e = [] {
        INavMeshEditor* ed = SCreatNavMeshEditor();
        if (!ed || !ed->Init()) std::abort();
        std::string error;
        if (!SNavLoadScene(ZOR_SOURCE_DIR "/sample/navscene/greenvale.scene", *SGetNavEditorEngine(ed),
                           error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::abort();
        }
        if (!ed->BuildNavmesh()) std::abort();
        ed->SetTileFileSize(kBlockEdge);
        return ed;
    }();
    return e;
}

struct SFile {
    std::string path;
    std::vector<char> bytes;
};

// The files one save writes, read back.
std::vector<SFile>& Files() {
    static std::vector<SFile> files = [] {
        std::string main = Dir() + "/m.SNav";
        if (!Editor()->SaveNavmeshToTileFile(main.c_str())) std::abort();
        std::vector<std::string> paths;
        Editor()->GetTilePathes(main, paths);
        std::vector<SFile> out;
        for (const std::string& p : paths) {
            std::ifstream in(p, std::ios::binary);
            out.push_back({Dir() + "/copy/" + std::to_string(out.size()) + ".SNav",
                           {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
        }
        return out;
    }();
    return files;
}

void BM_SaveSplit(benchmark::State& state) {
    const std::string main = Dir() + "/m.SNav";
    for (auto _ : state) benchmark::DoNotOptimize(Editor()->SaveNavmeshToTileFile(main.c_str()));
}

void BM_WriteBytes(benchmark::State& state) {
    for (auto _ : state) {
        for (SFile& f : Files()) {
            IPakfile* file = SCreatePakfile();
            unsigned int written = 0;
            if (file->Create(f.path.c_str(), 1))
                file->WriteFile(f.bytes.data(), static_cast<unsigned int>(f.bytes.size()), &written);
            file->Close();
            file->Release();
            benchmark::DoNotOptimize(written);
        }
    }
}

BENCHMARK(BM_SaveSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBytes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!g_MathUtility.Init(65535, 65536, 65536)) return 1;
    size_t bytes = 0;
    for (const SFile& f : Files()) bytes += f.bytes.size();
    std::printf("split save: %zu files, %zu bytes\n", Files().size(), bytes);
    const int rc = SRunWithRatios(argc, argv, {{"BM_SaveSplit", "BM_WriteBytes"}});
    std::filesystem::remove_all(Dir());
    return rc;
}
