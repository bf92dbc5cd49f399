/*
 * Drives many client connections from one thread through an edge-triggered epoll set, whose
 * entries carry an index shared by m_Links and m_Bots. Start makes the set, the compressor and the
 * first bots; each PollOnce then connects due links, hands ready sockets to their bots and, at
 * intervals, polls the whole fleet for its timers. Run repeats that until no bot is busy or the
 * deadline passes, then folds the bots' counters into one report.
 */
#include "tools/bot/zor_botfleet.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "runtime/zor_compressor.h"

namespace bot {

namespace {

constexpr uint32_t kMaxPak = 16384;
// Failures past this count still raise failed, but their text is dropped, which keeps the report
// short for a large fleet.
constexpr size_t kKeptErrors = 5;
constexpr int kEventsPerWait = 512;

}  // namespace

uint32_t SFleetReport::Quantile(std::vector<uint32_t> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank instead of interpolating: four samples at q 0.5 give 1.5 + 0.5 =
    // 2, the third smallest.
    size_t at = size_t(q * double(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

std::string SFleetReport::Text() const {
    char line[1024];
    const double seconds = double(elapsedUs) / 1e6;
    std::snprintf(line, sizeof line,
                  "bots %u done %u failed %u in %.2f s\n"
                  "logins %u (%.1f/s), entered the world %u\n"
                  "messages in %llu out %llu, bytes in %llu out %llu\n"
                  "round trip p50 %u us p99 %u us (%zu pings)\n"
                  "login p50 %u ms p99 %u ms; enter p50 %u ms p99 %u ms\n"
                  "disconnects %u\n",
                  bots, done, failed, seconds, total.logins, seconds > 0 ? total.logins / seconds : 0.0,
                  total.entered, (unsigned long long)total.msgsIn, (unsigned long long)total.msgsOut,
                  (unsigned long long)total.bytesIn, (unsigned long long)total.bytesOut,
                  Quantile(total.rttUs, 0.5), Quantile(total.rttUs, 0.99), total.rttUs.size(),
                  Quantile(total.loginMs, 0.5), Quantile(total.loginMs, 0.99), Quantile(total.enterMs, 0.5),
                  Quantile(total.enterMs, 0.99), total.disconnects);
    // Appended outside the fixed buffer, so long error texts are not cut.
    std::string text = line;
    for (const std::string& e : errors) text += "failure: " + e + "\n";
    return text;
}

SFleet::SFleet() = default;

SFleet::~SFleet() {
    Stop();
}

bool SFleet::Start(const SFleetArgs& args) {
    m_Args = args;
    m_Epoll = epoll_create1(EPOLL_CLOEXEC);
    m_Lzo = SCreateMiniLzoCompressor();
    // After a failure, whichever of the two was made stays in its member until Stop releases it.
    if (m_Epoll < 0 || m_Lzo == nullptr) return false;
    Grow(args.count);
    return true;
}

void SFleet::Grow(uint32_t count) {
    const SFleetArgs& args = m_Args;
    for (uint32_t i = 0; i < count; ++i) {
        // Numbering continues from the bots already present: with firstNumber 100 and 50 bots, the
        // next is 150.
        auto b = std::make_unique<SBot>(int32_t(args.firstNumber + m_Bots.size()), args.account, args.password,
                                        args.major, args.minor);
        b->SetSteps(args.steps);
        b->KeepMessages(false);
        b->SetStepTimeout(args.stepTimeoutMs);
        b->SetKeepAlive(args.keepAliveMs);
        if (args.onMessage) {
            const uint32_t number = uint32_t(b->Number());
            b->OnMessage([this, number](const SServerMsg& msg) { m_Args.onMessage(number, msg); });
        }
        // The bot gets a raw pointer while m_Links keeps ownership; the link is on the heap, so
        // its address survives growth of the vector.
        m_Links.push_back(std::make_unique<SBotLink>(args.host, uint16_t(args.port), kMaxPak));
        b->Adopt(m_Links.back().get());
        m_Bots.push_back(std::move(b));
    }
    m_Unconnected += count;
}

void SFleet::ConnectDue(uint64_t nowUs) {
    if (m_Unconnected == 0) return;
    // Counted afresh on each scan, so once no link is left waiting, later polls skip the walk over
    // the links.
    m_Unconnected = 0;
    for (size_t i = 0; i < m_Links.size(); ++i) {
        SBotLink& link = *m_Links[i];
        if (!link.Pending()) continue;
        const int32_t fd = link.TryConnect(nowUs);
        if (fd < 0) {
            ++m_Unconnected;
            continue;
        }
        epoll_event ev{};
        ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
        // The index stays valid because Grow only appends, to both vectors in step.
        ev.data.u64 = i;
        if (epoll_ctl(m_Epoll, EPOLL_CTL_ADD, fd, &ev) != 0) link.Shutdown();
    }
}

void SFleet::PollOnce(uint32_t waitMs) {
    ConnectDue(NowUs());
    epoll_event events[kEventsPerWait];
    // An interrupted wait returns -1, which skips the event loop but still lets the timers run.
    const int n = epoll_wait(m_Epoll, events, kEventsPerWait, int(waitMs));
    uint64_t now = NowUs();
    for (int e = 0; e < n; ++e) {
        const size_t i = size_t(events[e].data.u64);
        // Edge-triggered readiness is not reported again until it changes, so the link must take
        // the events before its bot is polled.
        m_Links[i]->OnEvents(events[e].events);
        m_Bots[i]->Poll(now, m_Lzo);
    }
    now = NowUs();
    // Busy sockets can end the wait at once, so the pass over the whole fleet is held to one per
    // kTimerMs.
    if (now - m_LastTimersUs < uint64_t(kTimerMs) * 1000) return;
    m_LastTimersUs = now;
    for (auto& b : m_Bots) b->Poll(now, m_Lzo);
    AskMore();
}

void SFleet::AskMore() {
    if (!m_Args.more) return;
    std::vector<SStep> next;
    for (auto& b : m_Bots) {
        if (!b->Done()) continue;
        next.clear();
        m_Args.more(uint32_t(b->Number()), *b, next);
        for (const SStep& step : next) b->AddStep(step);
    }
}

SFleetReport SFleet::Run() {
    const uint64_t start = NowUs();
    const uint64_t deadline = start + uint64_t(m_Args.deadlineMs) * 1000;
    for (uint64_t checked = start;;) {
        PollOnce(kTimerMs);
        const uint64_t now = NowUs();
        if (now > deadline) break;
        // The deadline is tested on every turn, but the walk over all bots only once per kTimerMs.
        if (now - checked < uint64_t(kTimerMs) * 1000) continue;
        checked = now;
        // A bot that is through its steps may be given more before the fleet counts it done.
        AskMore();
        bool busy = false;
        for (auto& b : m_Bots) busy = busy || b->Busy();
        if (!busy) break;
    }
    SFleetReport r;
    r.elapsedUs = NowUs() - start;
    r.bots = uint32_t(m_Bots.size());
    for (auto& b : m_Bots) {
        if (b->Done()) ++r.done;
        // The loop ends with a bot still busy only when the deadline passed, hence the error text
        // below.
        if (b->Failed() || b->Busy()) {
            ++r.failed;
            if (r.errors.size() < kKeptErrors)
                r.errors.push_back(b->Account() + ": " + (b->Busy() ? "deadline" : b->Error()));
        }
        const SBotStats& s = b->Stats();
        r.total.logins += s.logins;
        r.total.entered += s.entered;
        r.total.msgsIn += s.msgsIn;
        r.total.msgsOut += s.msgsOut;
        r.total.bytesIn += s.bytesIn;
        r.total.bytesOut += s.bytesOut;
        r.total.disconnects += s.disconnects;
        // Samples are joined, not averaged, because Quantile needs the whole set to rank them.
        r.total.rttUs.insert(r.total.rttUs.end(), s.rttUs.begin(), s.rttUs.end());
        r.total.enterMs.insert(r.total.enterMs.end(), s.enterMs.begin(), s.enterMs.end());
        r.total.loginMs.insert(r.total.loginMs.end(), s.loginMs.begin(), s.loginMs.end());
    }
    return r;
}

void SFleet::Stop() {
    // Bots go before the links they point to, and the compressor they are polled with goes last.
    for (auto& b : m_Bots) b->Close();
    m_Bots.clear();
    m_Links.clear();
    m_Unconnected = 0;
    if (m_Epoll >= 0) close(m_Epoll);
    // The reset lets the destructor run Stop again after an explicit call without closing the
    // descriptor twice.
    m_Epoll = -1;
    if (m_Lzo != nullptr) {
        m_Lzo->Release();
        m_Lzo = nullptr;
    }
}

}  // namespace bot
