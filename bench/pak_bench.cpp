// Whole-file read throughput of a 100 MB set of game-sized files through the pak file
// handle (pak manager, search order, archive entry), against the baseline of the same bytes
// read from one plain file (the files concatenated, each read at its offset in one pread), as
// the archive keeps them; page cache warm for both.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "config/zor_pakwriter.h"
#include "runtime/zor_dir.h"

namespace {

constexpr size_t kTotal = 100u << 20;
constexpr size_t kSizes[] = {3000, 17000, 64000, 131072, 200000, 700000, 2300000};

// The file set, written to disk and packed once into archives of two layouts.
struct SFileSet {
    std::string root;
    std::vector<std::string> names;  // relative to root
    std::vector<size_t> sizes;       // of each file, in the order of names
    size_t bytes = 0;
    size_t largest = 0;

    SFileSet() {
        char tmpl[] = "/tmp/zorpakbenchXXXXXX";
        root = mkdtemp(tmpl);
        SDirCreate((root + "/data").c_str(), false);
        SDirCreate((root + "/paks").c_str(), false);
        std::string content;
        FILE* all = fopen((root + "/all.bin").c_str(), "wb");
        for (size_t i = 0; bytes < kTotal; ++i) {
            const size_t size = kSizes[i % (sizeof(kSizes) / sizeof(kSizes[0]))];
            content.resize(size);
            for (size_t j = 0; j < size; ++j) content[j] = char((j * 131 + i) >> 3);
            names.push_back("data/f" + std::to_string(i) + ".bin");
            FILE* f = fopen((root + "/" + names.back()).c_str(), "wb");
            fwrite(content.data(), 1, size, f);
            fclose(f);
            fwrite(content.data(), 1, size, all);
            sizes.push_back(size);
            bytes += size;
            largest = std::max(largest, size);
        }
        fclose(all);
        Pack("plain.zpk", 0);
        Pack("scrambled.zpk", kPakFileScrambled | kPakFileCompressed);
        // Pages cached by writing are laid out by the write pattern; drop them and warm the
        // cache by reading, as a server finds it after start-up.
        sync();
        Rewarm(root + "/all.bin");
        Rewarm(root + "/paks/plain.zpk");
        Rewarm(root + "/paks/scrambled.zpk");
    }

    static void Rewarm(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        std::vector<char> buf(1 << 20);
        while (read(fd, buf.data(), buf.size()) > 0) {
        }
        close(fd);
    }
    ~SFileSet() { SDirDelete(root.c_str()); }

    void Pack(const char* name, unsigned int flags) {
        void* ar = nullptr;
        SPakCreateArchiveEx((root + "/paks/" + name).c_str(),
                            kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes, 4096, &ar);
        for (const std::string& n : names)
            SPakAddFile(ar, (root + "/" + n).c_str(), ("./" + n).c_str(), flags);
        SPakCloseArchive(ar);
    }
};

SFileSet& Files() {
    static SFileSet set;
    return set;
}

// The file set served by a pak manager whose list names one archive.
class SPakServer {
public:
    explicit SPakServer(const char* archive) {
        chdir(Files().root.c_str());
        FILE* f = fopen("paklist.txt", "wb");
        fprintf(f,
                "[PakDir]\r\npaks\r\n[PakUpdateNamePerfix]\r\nnone\r\n[AutoDownload]\r\n\r\n[AutoDownloadDir]"
                "\r\n\r\n"
                "[Paks]\r\n%s\r\n\r\n[Local]\r\n0\r\n[OnlyInPak]\r\n\r\n",
                archive);
        fclose(f);
        m_Mgr = SCreatePakfileMgr();
        m_Mgr->Init("./paklist.txt", 0, nullptr);
        SSetGlobalPakfileMgr(m_Mgr);
    }
    ~SPakServer() {
        SSetGlobalPakfileMgr(nullptr);
        m_Mgr->Release();
    }

private:
    IPakfileMgr* m_Mgr;
};

void ReadThroughPaks(benchmark::State& state, const char* archive) {
    SFileSet& set = Files();
    SPakServer server(archive);
    std::vector<char> buf(set.largest);
    for (auto _ : state) {
        for (const std::string& name : set.names) {
            SPakfile f;
            if (!f.Open(name.c_str(), nullptr, kPakfileRead, 1)) state.SkipWithError("open failed");
            unsigned int got = 0;
            f.ReadFile(buf.data(), f.GetFileSize(nullptr), &got);
            benchmark::DoNotOptimize(buf.data());
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes));
}

void BM_PakPlain(benchmark::State& state) {
    ReadThroughPaks(state, "plain.zpk");
}
void BM_PakScrambled(benchmark::State& state) {
    ReadThroughPaks(state, "scrambled.zpk");
}

void BM_OneFileRead(benchmark::State& state) {
    SFileSet& set = Files();
    const int fd = open((set.root + "/all.bin").c_str(), O_RDONLY);
    std::vector<char> buf(set.largest);
    for (auto _ : state) {
        off_t at = 0;
        for (size_t size : set.sizes) {
            size_t done = 0;
            while (done < size) {
                const ssize_t n = pread(fd, buf.data() + done, size - done, at + off_t(done));
                if (n <= 0) break;
                done += size_t(n);
            }
            at += off_t(size);
            benchmark::DoNotOptimize(buf.data());
        }
    }
    close(fd);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(set.bytes));
}

BENCHMARK(BM_OneFileRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PakScrambled)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv,
                          {{"BM_PakPlain", "BM_OneFileRead"}, {"BM_PakScrambled", "BM_OneFileRead"}});
}
