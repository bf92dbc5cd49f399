/*
 * Checks the way of a requested file from a download source to an installed mini file, which
 * readers then get in place of the pak's copy. A scripted source hands out prepared bytes, while
 * the fixture builds a small pak in a temporary directory, starts a manager on it and makes that
 * manager the global one that file handles use. Transfers run beside the test, so the source
 * guards its state with a mutex, and the tests learn of results by polling the manager's events
 * with a time limit. The manager has to be released before the source is destroyed, because its
 * downloader calls into the source.
 */
#include "config/zor_pakdownloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "config/zor_minifile.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "runtime/zor_file.h"
#include "runtime/zor_lzma.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_paktestutil.h"

using namespace paktest;
using Clock = std::chrono::steady_clock;

namespace {

// The bytes of a mini file holding `body`; `crc` as stored (the body's own by default).
std::string Mini(const std::string& body, int64_t crc = -1) {
    zortest::STempDir t;
    const std::string path = t.Path("m.ssk");
    void* h = SPakMiniCreate(path.c_str());
    SPakMiniWrite(h, const_cast<char*>(body.data()), unsigned(body.size()), nullptr);
    SVERSION v{1, 2, 3, 4};
    // A negative `crc` asks for the body's real checksum. The parameter is wider than the stored
    // 32 bits so that each possible stored value, 0 included, can still be given: Mini("no crc",
    // 0) stores 0.
    SPakMiniInfo(h, v, unsigned(body.size()), crc < 0 ? Crc(body) : uint32_t(crc));
    // Flushed and closed before the file is read back, so the returned bytes are those of the
    // complete file.
    SPakMiniFlush(h);
    SPakMiniClose(h);
    return zortest::ReadFile(path);
}

std::string Lzma(const std::string& bytes) {
    zortest::STempDir t;
    const std::string in = t.Path("in"), out = t.Path("out");
    zortest::WriteFile(in, bytes);
    // The array borrows the character data of `in` and `out`, which therefore stay alive as named
    // strings until the command has run.
    const char* argv[] = {"e", in.c_str(), out.c_str()};
    EXPECT_TRUE(SExcLzmaCmd(3, argv));
    return zortest::ReadFile(out);
}

// Flips a single bit and keeps the length, so only a check of the content can notice it. `at` must
// be below the size.
std::string Flipped(std::string s, size_t at) {
    s[at] = char(s[at] ^ 0x20);
    return s;
}

// Hands out the bytes the test gave for a path, in two halves with a progress report
// between; records the order of the transfers. A path may be held back until released.
class HandedSource : public IPakDownloadSource {
public:
    // An aggregate, so tests write it as {{bytes}, compressed, ok}. `versions` must not be empty
    // once handed over, because Fetch takes size() - 1 as the last index.
    struct Body {
        std::vector<std::string> versions;  // each transfer of the path takes the next, the last repeats
        bool compressed = false;
        bool ok = true;
    };

    // Replaces an earlier body for the path but keeps the path's transfer count in next_, so a
    // second Hand does not start again at the first version.
    void Hand(const std::string& path, Body body) {
        std::lock_guard<std::mutex> g(mu_);
        bodies_[path] = std::move(body);
    }
    // Holds one path at a time, and a later call replaces it. It has to come before the request,
    // since Fetch looks at held_ once, when the transfer starts.
    void Hold(const std::string& path) {
        std::lock_guard<std::mutex> g(mu_);
        held_ = path;
    }
    // Final for this source: nothing sets the flag back. It is atomic because Fetch polls it
    // without holding the mutex.
    void Release() { released_ = true; }
    // Returns a copy made under the lock, so callers can walk through it while further transfers
    // are being recorded.
    std::vector<std::string> Fetched() {
        std::lock_guard<std::mutex> g(mu_);
        return fetched_;
    }
    // True as soon as a transfer of the path has begun, not when it has ended: Fetch records the
    // path before it does anything else. Gives up after ten seconds.
    bool WaitFetched(const std::string& path) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until) {
            for (const std::string& p : Fetched())
                if (p == path) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    bool Fetch(SPakDownloader& dl, const char*, const char* path, int fd, bool& compressed) override {
        std::string bytes;
        bool ok = false, hold = false;
        {
            // The lock covers the bookkeeping only and ends before the wait below. If a held
            // transfer kept it, Fetched and WaitFetched would block, and the test could not get as
            // far as calling Release.
            std::lock_guard<std::mutex> g(mu_);
            fetched_.push_back(path);
            hold = held_ == path;
            auto it = bodies_.find(path);
            if (it == bodies_.end()) return false;
            Body& b = it->second;
            size_t& n = next_[path];
            // With two versions, the first transfer takes index 0, the second index 1, and the
            // third min(2, 1) = 1 again, so the last version repeats.
            bytes = b.versions[std::min(n++, b.versions.size() - 1)];
            compressed = b.compressed;
            ok = b.ok;
        }
        // The time limit lets a test that never calls Release end with a failure and not hang.
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (hold && !released_.load() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Rounds down, and the second write takes the rest: 7 bytes go out as 3 and 4. Empty
        // bodies pass through as two writes of length 0.
        const uint32_t half = uint32_t(bytes.size() / 2);
        SFileWriteAll(fd, bytes.data(), half);
        dl.OnProcess(half, (long long)bytes.size());
        SFileWriteAll(fd, bytes.data() + half, uint32_t(bytes.size() - half));
        // A body with `ok` false has still been written in full, so the return value is the only
        // sign that the transfer failed.
        return ok;
    }

private:
    std::mutex mu_;
    std::map<std::string, Body> bodies_;
    std::map<std::string, size_t> next_;
    std::vector<std::string> fetched_;
    std::string held_;
    std::atomic<bool> released_{false};
};

// An event copied out of the manager's queue, with a string of its own for the path, so it can be
// kept after further events are popped.
struct Event {
    uint32_t type;
    std::string path;
    int64_t a, b;
};

class PakDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDirCreate("paks", false);
        SDirCreate("settings", false);
        MakePak("paks/base.zpk", {{"./settings/a.txt", "pak a"},
                                  {"./settings/b.txt", "pak b"},
                                  {"./settings/hot.txt", "pak hot"},
                                  {"./settings/kept.txt", "pak kept"}});
        // The list has to exist before Init reads it, and it names the pak built just above. Paths
        // are relative because dir_ has already entered the temporary directory.
        zortest::WriteFile("paklist.txt", PakList({"base.zpk"}, 0, {}, "update", "http://files.example/"));
        mgr_ = static_cast<SPakfileMgr*>(SCreatePakfileMgr());
        ASSERT_EQ(mgr_->Init("./paklist.txt", 0, "downloads"), 1);
        dl_ = mgr_->GetDownloader();
        ASSERT_NE(dl_, nullptr);
        dl_->SetSource(&source_);
        // The file handles that Read opens are given no manager, so they find this one through the
        // global pointer.
        SSetGlobalPakfileMgr(mgr_);
    }
    void TearDown() override {
        // Cleared first, so that the global pointer does not refer to a manager that is already
        // released.
        SSetGlobalPakfileMgr(nullptr);
        mgr_->Release();  // stops the downloader before the source goes
    }

    // Moves the pending events into events_, which has no lock. It must be called from the test's
    // own thread only, as all the tests here do.
    void Drain() {
        while (const SPakDownloadEvent* e = mgr_->PopupEvent())
            events_.push_back({e->type, e->path, e->a, e->b});
    }
    // Takes events until one of `type` for `path` arrives (bounded in time).
    bool Wait(const std::string& path, uint32_t type) {
        const auto until = Clock::now() + std::chrono::seconds(10);
        // `seen` starts at 0 on each call, so an event that arrived before the call counts too.
        // For the same reason a second Wait for the same path and type returns at once; use Count
        // to tell repeated events apart.
        for (size_t seen = 0; Clock::now() < until;) {
            Drain();
            for (; seen < events_.size(); ++seen)
                if (events_[seen].path == path && events_[seen].type == type) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    // Looks only at events already taken from the manager, so call Drain or Wait first for an
    // up-to-date number.
    int Count(const std::string& path, uint32_t type) {
        int n = 0;
        for (const Event& e : events_) n += e.path == path && e.type == type;
        return n;
    }
    // The bytes the file handle reads for the path, and whether they came from a mini file.
    std::string Read(const char* path, bool* mini = nullptr) {
        SPakfile f;
        if (!f.Open(path, nullptr, kPakfileRead, 1)) return "<none>";
        if (mini) *mini = f.GetKind() == SPakfile::kMini;
        std::string out(f.GetFileSize(nullptr), '\0');
        unsigned int got = 0;
        f.ReadFile(out.data(), unsigned(out.size()), &got);
        // Cut to the bytes really read, so a short read shows as a wrong string and not as
        // trailing zeros.
        out.resize(got);
        return out;
    }
    // What is left in the download directory.
    std::vector<std::string> Leftovers() {
        std::vector<std::string> names;
        // The callback captures nothing, so it converts to a plain function pointer, and the
        // vector reaches it through the context argument.
        SDirIterateFiles(
            "shadow",
            [](const char* name, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(name); },
            &names);
        return names;
    }

    // Declared first and so destroyed last: the directory outlives the source and the collected
    // events.
    zortest::STempDir dir_{zortest::STempDir::kEnter};
    HandedSource source_;
    SPakfileMgr* mgr_ = nullptr;
    SPakDownloader* dl_ = nullptr;
    std::vector<Event> events_;
};

TEST(PakDownloaderQueue, TasksGoToTheirEndAndCancelsClearThePath) {
    using Ops = std::function<void(SPakDownloader&)>;
    using Want = std::vector<std::pair<std::string, uint32_t>>;
    constexpr uint32_t D = SPakDownloader::kTaskDownload, C = SPakDownloader::kTaskCancel;
    struct Case {
        const char* name;
        Ops ops;
        Want want;
    };
    const Case cases[] = {
        {"to the front",
         [](SPakDownloader& d) { d.PushTask("A", 0), d.PushTask("B", 0); },
         {{"B", D}, {"A", D}}},
        {"to the back",
         [](SPakDownloader& d) { d.PushTask("A", 1), d.PushTask("B", 1); },
         {{"A", D}, {"B", D}}},
        {"cancel",
         [](SPakDownloader& d) {
             // Two requests for "A" and one cancel leave a single cancel entry, ahead of "B". "a"
             // keeps its download, which shows that paths are compared with case.
             d.PushTask("A", 1), d.PushTask("B", 1), d.PushTask("A", 1), d.PushTask("a", 1);
             d.CancelTask("A");
         },
         {{"A", C}, {"B", D}, {"a", D}}},
        {"no path",
         [](SPakDownloader& d) {
             EXPECT_EQ(d.PushTask("", 1), 0);
             EXPECT_EQ(d.PushTask(nullptr, 0), 0);
             d.CancelTask("");
             d.CancelTask(nullptr);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the downloader, which refers to it, so it is also destroyed after it.
        SPakfileMgr mgr;
        SPakDownloader dl(mgr, "shadow");  // never started: the queue stays as built
        c.ops(dl);
        Want got;
        for (const auto& t : dl.GetTasks()) got.push_back({t.path, t.kind});
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(PakDownloaderTest, InstallsHandedMiniFilesThatTheHandleThenReadsFirst) {
    // Shows the starting point: before any download the text comes from the pak, so the later
    // change of content must be due to the mini file.
    EXPECT_EQ(Read("settings/a.txt"), "pak a");
    source_.Hand("settings/a.txt", {{Mini("mini a")}});
    source_.Hand("settings/b.txt", {{Lzma(Mini(Pattern(70000, 7)))}, true});
    ASSERT_EQ(mgr_->DownloadFile("settings/a.txt", 0), 1);
    ASSERT_EQ(mgr_->DownloadFile("settings/b.txt", 1), 1);
    ASSERT_TRUE(Wait("settings/a.txt", kPakEventInstalled));
    ASSERT_TRUE(Wait("settings/b.txt", kPakEventInstalled));
    bool mini = false;
    EXPECT_EQ(Read("settings/a.txt", &mini), "mini a");
    EXPECT_TRUE(mini);
    EXPECT_EQ(Read("settings/b.txt", &mini), Pattern(70000, 7));
    EXPECT_TRUE(mini);
    const std::string sizeA = std::to_string(Mini("mini a").size());
    bool progress = false;
    // The source reports once per transfer, halfway, with the bytes so far and the full size. The
    // search therefore looks for an event whose total is the size of the mini file and whose count
    // is half of that.
    for (const Event& e : events_)
        progress |= e.type == kPakEventProgress && e.path == "settings/a.txt" &&
                    std::to_string(e.b) == sizeA && e.a == e.b / 2;
    EXPECT_TRUE(progress);

    // An installation whose mini directory does not exist yet is tried again until it does.
    source_.Hand("later/c.txt", {{Mini("mini c")}});
    ASSERT_EQ(mgr_->DownloadFile("later/c.txt", 0), 1);
    ASSERT_TRUE(source_.WaitFetched("later/c.txt"));
    // The fetch has only begun when WaitFetched returns, so this pause leaves time for an
    // installation attempt. Afterwards neither an installed nor a failed event may exist, since a
    // missing directory means waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Drain();
    EXPECT_EQ(Count("later/c.txt", kPakEventInstalled) + Count("later/c.txt", kPakEventFailed), 0);
    SDirCreate("later", false);
    ASSERT_TRUE(Wait("later/c.txt", kPakEventInstalled));
    EXPECT_EQ(Read("later/c.txt"), "mini c");
    EXPECT_TRUE(Leftovers().empty());

    // A mini file already in the download directory is moved to its place.
    char name[256];
    ASSERT_EQ(mgr_->MiniFileName("fresh/d.txt", name, sizeof(name)), 1);
    // Swaps the first directory of the mini file's name for "shadow" and keeps the rest, so the
    // file is placed where the manager looks for finished downloads. The name must contain a
    // slash.
    const std::string shadow = "shadow/" + std::string(std::strchr(name, '/') + 1);
    zortest::WriteFile(shadow, Mini("local d"));
    EXPECT_EQ(dl_->ChkCpyLocal("fresh/d.txt"), 1);
    EXPECT_EQ(Read("fresh/d.txt"), "local d");
    EXPECT_FALSE(SDirIsExist(shadow.c_str()));
}

TEST_F(PakDownloaderTest, BadDownloadsAreNeverInstalled) {
    zortest::WriteFile("mini.src", Mini("good kept"));
    // Installs a working mini file first, so the failed update of the same path can show that the
    // old one is left in place and still read.
    ASSERT_EQ(mgr_->ExchgMini("mini.src", "settings/kept.txt"), 1);
    const std::string good = Mini(Pattern(5000, 3));
    struct Case {
        const char* path;
        HandedSource::Body body;
        const char* reads;  // what the file handle reads afterwards
    };
    // Each row breaks at another stage. The archive cut to 200 bytes already fails to unpack,
    // while the one made from a damaged file unpacks without error and is caught only when the
    // mini file inside is checked.
    const Case cases[] = {
        {"settings/a.txt", {{good.substr(0, good.size() - 1)}}, "pak a"},         // truncated
        {"settings/b.txt", {{Flipped(good, 100)}}, "pak b"},                      // body damaged
        {"settings/c.txt", {{Mini("no crc", 0)}}, "<none>"},                      // no checksum
        {"settings/d.txt", {{""}}, "<none>"},                                     // nothing sent
        {"settings/e.txt", {{good}, false, false}, "<none>"},                     // transfer failed
        {"settings/f.txt", {{Lzma(good).substr(0, 200)}, true}, "<none>"},        // truncated .lzma
        {"settings/g.txt", {{Lzma(Flipped(good, 4000))}, true}, "<none>"},        // .lzma of a damaged file
        {"settings/h.txt", {{Pattern(3000, 9)}, true}, "<none>"},                 // no .lzma at all
        {"settings/kept.txt", {{Flipped(Mini("good update"), 2)}}, "good kept"},  // the old mini stays
        {"settings/unknown.txt", {}, "<none>"},                                   // the source has nothing
    };
    for (const Case& c : cases) {
        // "settings/unknown.txt" has no versions and is not handed over, so Fetch does not find
        // the path and returns false.
        if (!c.body.versions.empty()) source_.Hand(c.path, c.body);
        ASSERT_EQ(mgr_->DownloadFile(c.path, 0), 1);
    }
    // Waiting starts only after all requests are made, so the failures are also seen with a filled
    // queue, where one bad download must not stop the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Wait(c.path, kPakEventFailed));
    }
    // Without a source every download fails.
    dl_->SetSource(nullptr);
    // The body is good and handed over, so the failure that follows can come only from the source
    // having been taken away.
    source_.Hand("settings/i.txt", {{good}});
    ASSERT_EQ(mgr_->DownloadFile("settings/i.txt", 1), 1);
    ASSERT_TRUE(Wait("settings/i.txt", kPakEventFailed));
    // Takes in events that arrived late, so that the counts of 0 below also cover them.
    Drain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Count(c.path, kPakEventInstalled), 0);
        EXPECT_EQ(Read(c.path), c.reads);
        EXPECT_EQ(mgr_->IsMiniExist(c.path), std::string(c.path) == "settings/kept.txt");
    }
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(PakDownloaderTest, HighPriorityComesFirstAndCancelledRequestsNever) {
    for (const char* p : {"s/gate", "s/n1", "s/n2", "s/h1", "s/h2"}) source_.Hand(p, {{Mini(p)}});
    SDirCreate("s", false);
    // Holding the first transfer keeps the downloader busy, so the requests below gather in the
    // queue and their order can be seen. The test waits for that transfer to begin before it
    // queues them.
    source_.Hold("s/gate");
    ASSERT_EQ(mgr_->DownloadFile("s/gate", 0), 1);
    ASSERT_TRUE(source_.WaitFetched("s/gate"));
    mgr_->DownloadFile("s/n1", 0);
    // A 1 in DownloadFile means high priority and goes to the front, whereas in PushTask it is 0
    // that does so. The four requests thus line up as h2, h1, n1, n2, the later high one ahead of
    // the earlier.
    mgr_->DownloadFile("s/h1", 1);
    mgr_->DownloadFile("s/n2", 0);
    mgr_->DownloadFile("s/h2", 1);
    mgr_->CancelDownloadFile("s/n2");  // no shadow file: it needs no download, nothing changes
    char shadow[256];
    ASSERT_EQ(mgr_->FilePath2ShdFileName("s/n2", shadow, sizeof(shadow)), 1);
    // With a shadow file in place the path counts as needing a download, so the second cancel
    // takes effect where the first changed nothing.
    zortest::WriteFile(shadow, "http\t1\t1.0.0.0\t\r\n");
    mgr_->CancelDownloadFile("s/n2");
    source_.Release();
    // "s/n1" is the last request left after the cancel, so once it is installed the record of
    // transfers is complete and can be compared as a whole.
    ASSERT_TRUE(Wait("s/n1", kPakEventInstalled));
    EXPECT_EQ(source_.Fetched(), (std::vector<std::string>{"s/gate", "s/h2", "s/h1", "s/n1"}));
    EXPECT_EQ(mgr_->IsMiniExist("s/n2"), 0);
    mgr_->SetDownloadRateOffset(-7);
    EXPECT_EQ(dl_->GetRateOffset(), -7);
}

// Requests come from several threads while readers keep opening a path whose mini file
// is installed again and again: every read is one whole version of the file.
TEST_F(PakDownloaderTest, ConcurrentRequestsAndReadersDuringInstallation) {
    // Lists the contents a reader may see. The pak's text is among them because reads can happen
    // before the first installation.
    std::vector<std::string> hot{"pak hot"};
    HandedSource::Body hotBody;
    for (int v = 0; v < 8; ++v) {
        // The sizes run from 20000 to 69000 in steps of 7000 and the patterns differ, so a mix of
        // two versions would match no entry.
        hot.push_back(Pattern(20000 + 7000 * size_t(v), 50 + v));
        hotBody.versions.push_back(Mini(hot.back()));
    }
    source_.Hand("settings/hot.txt", hotBody);
    constexpr int kThreads = 4, kEach = 20;
    auto name = [](int t, int i) {
        return "settings/p" + std::to_string(t) + "_" + std::to_string(i) + ".txt";
    };
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) source_.Hand(name(t, i), {{Mini(name(t, i))}});

    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0}, reads{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < 2; ++r) {
        threads.emplace_back([&] {
            while (!stop.load()) {
                // The readers only count mismatches in atomics, and the checks follow on the main
                // thread after the join. `hot` is complete before the threads start, so they can
                // read it without a lock.
                const std::string got = Read("settings/hot.txt");
                bool known = false;
                for (const std::string& h : hot) known |= got == h;
                if (!known) ++wrong;
                ++reads;
            }
        });
    }
    std::vector<std::thread> pushers;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is captured by value because the loop changes it while the threads run. The other
        // captures are shared and outlive the threads.
        pushers.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                mgr_->DownloadFile(name(t, i).c_str(), i % 2);
                // Happens for i = 0, 4, 8, 12 and 16, so five times per thread and 4 * 20 / 4 = 20
                // times in all. Each of these requests must bring an installation of its own.
                if (i % 4 == 0) mgr_->DownloadFile("settings/hot.txt", 0);
            }
        });
    }
    for (auto& p : pushers) p.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) ASSERT_TRUE(Wait(name(t, i), kPakEventInstalled)) << name(t, i);
    const auto until = Clock::now() + std::chrono::seconds(10);
    // Wait would return at the first installation of this path, so the loop counts the events
    // until all 20 have arrived or the time is up.
    while (Count("settings/hot.txt", kPakEventInstalled) < kThreads * kEach / 4 && Clock::now() < until) {
        Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    for (auto& r : threads) r.join();
    EXPECT_EQ(Count("settings/hot.txt", kPakEventInstalled), kThreads * kEach / 4);
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(reads.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i) EXPECT_EQ(Read(name(t, i).c_str()), name(t, i));
    // Twenty transfers against eight versions: the first eight take one each and the rest repeat
    // the last, so that one must be in place at the end.
    EXPECT_EQ(Read("settings/hot.txt"), hot.back());
}

}  // namespace
