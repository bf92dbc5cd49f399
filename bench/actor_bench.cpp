// Actors: (1) allocating and freeing actors from 8 threads at once through the actor pool
// (lock-free slots, atomic ids) against the same work on a pool guarded by one mutex (a
// free list of the same pre-reserved slots and the id counter under the lock); (2) a
// broadcast from an actor to the 1,000 players of its nine zones through the zone walk
// against a flat loop over all 2,000 players of the map that tests each one's zone. The
// two sides alternate in rounds; the figures are completed operations per second, printed
// as the median and the spread (lowest..highest) of the rounds with the ratio of medians.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "bench_connection.h"
#include "map/zor_map.h"
#include "player/zor_player.h"

namespace {

constexpr int kThreads = 8;
constexpr int kBatch = 32;
constexpr int kPoolRounds = 7;
constexpr int kPoolOpsPerThread = 20000;
constexpr int kBroadcastRounds = 7;
constexpr int kBroadcasts = 2000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

struct Figures {
    std::vector<double> rounds;
    double Median() const {
        std::vector<double> v = rounds;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    void Print(const char* name) const {
        std::printf("  %-34s median %12.0f /s  spread %.0f .. %.0f\n", name, Median(),
                    *std::min_element(rounds.begin(), rounds.end()),
                    *std::max_element(rounds.begin(), rounds.end()));
    }
};

// ---- pool

// The baseline: the same slots, handed out from a free list under one mutex.
class SMutexNpcPool {
public:
    explicit SMutexNpcPool(int32_t capacity) : m_Slots(new unsigned char[sizeof(SNpc) * size_t(capacity)]) {
        for (int32_t i = capacity - 1; i >= 0; --i) m_Free.push_back(i);
    }
    int32_t Require(uint32_t& id) {
        int32_t index;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Free.empty()) return -1;
            index = m_Free.back();
            m_Free.pop_back();
            m_Id += 5001;
            id = m_Id;
        }
        new (Slot(index)) SNpc;
        return index;
    }
    void Abandon(int32_t index) {
        Slot(index)->~SNpc();
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Free.push_back(index);
    }
    SNpc* Slot(int32_t index) {
        return reinterpret_cast<SNpc*>(m_Slots.get() + sizeof(SNpc) * size_t(index));
    }

private:
    std::unique_ptr<unsigned char[]> m_Slots;
    std::mutex m_Lock;
    std::vector<int32_t> m_Free;
    uint32_t m_Id = 4000;
};

template <class Require, class Get, class Abandon>
void Churn(Require require, Get get, Abandon abandon) {
    int32_t held[kBatch];
    for (int done = 0; done < kPoolOpsPerThread; done += kBatch) {
        for (int32_t& index : held) {
            uint32_t id = 0;
            index = require(id);
            get(index)->Init(index, id);
        }
        for (int k = kBatch - 1; k >= 0; --k) {
            get(held[k])->Unit();
            abandon(held[k]);
        }
    }
}

template <class Body>
double RunThreads(Body body) {
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body);
    for (std::thread& t : threads) t.join();
    return double(kThreads) * kPoolOpsPerThread / Seconds(start, Clock::now());
}

void PoolBench() {
    g_NpcStore.Init(1000);
    SMutexNpcPool mutexPool(g_NpcStore.GetCapacity());
    Figures ours, base;
    // Round -1 touches the slots of both pools (committing their pages) and is not counted.
    for (int r = -1; r < kPoolRounds; ++r) {
        const double o = RunThreads([] {
            Churn([](uint32_t& id) { return g_NpcStore.Require(false, id); },
                  [](int32_t i) { return g_NpcStore.GetNpc(i); },
                  [](int32_t i) { g_NpcStore.Abandon(false, i); });
        });
        const double b = RunThreads([&mutexPool] {
            Churn([&](uint32_t& id) { return mutexPool.Require(id); },
                  [&](int32_t i) { return mutexPool.Slot(i); }, [&](int32_t i) { mutexPool.Abandon(i); });
        });
        if (r < 0) continue;
        ours.rounds.push_back(o);
        base.rounds.push_back(b);
    }
    std::printf("actor allocate + free, %d threads, batches of %d:\n", kThreads, kBatch);
    ours.Print("actor pool (lock-free)");
    base.Print("baseline: mutex-guarded pool");
    std::printf("  ratio of medians %.2fx\n", ours.Median() / base.Median());
    g_NpcStore.Unit();
}

// ---- broadcast

// A client link that only counts what it is given.
class SCountingConnection : public SBenchConnection {
public:
    uint64_t packets = 0;
    bool SendPak(const void*, uint32_t) override {
        ++packets;
        return true;
    }
};

void BroadcastBench() {
    constexpr int kNear = 1000, kFar = 1000, kEdge = 7;
    g_NpcStore.Init(kNear + kFar);
    g_ZoneStore.Init(kNear + kFar);
    SMap map;
    map.InitArea(0, 7, kEdge * kZoneEdge, kEdge * kZoneEdge, -1, 0);
    g_Maps.slots.assign(1, &map);
    g_Players.slots.assign(kNear + kFar, nullptr);
    SCountingConnection link;
    std::vector<std::unique_ptr<SPlayer>> players;
    std::vector<SNpc*> bodies;
    auto place = [&](int32_t playerIndex, SLogicVectorBase pos) {
        uint32_t id = 0;
        const int32_t index = g_NpcStore.Require(true, id);
        SNpc* body = g_NpcStore.GetNpc(index);
        body->Init(index, id);
        body->SetType(npc_type_player);
        body->SetOwnPlayerIdx(playerIndex);
        body->SetPos(pos);
        int32_t zone = -1;
        map.MapCoordToZoneIdx(pos, zone);
        map.AddNpc(index, zone);
        body->SetMapZone(0, zone);
        players.push_back(std::make_unique<SPlayer>(playerIndex, &link, "p"));
        players.back()->Init(uint32_t(playerIndex) + 1, "uuid", nullptr);
        players.back()->SetNpcIndex(index);
        g_Players.slots[size_t(playerIndex)] = players.back().get();
        map.AddPlayer(playerIndex, zone);
        bodies.push_back(body);
    };
    // The nine zones around zone (3, 3) hold 1,000 players; the rest of the map 1,000 more.
    for (int i = 0; i < kNear; ++i) {
        place(i, {(2 + i % 3) * kZoneEdge + 100 + i % 97, (2 + i / 3 % 3) * kZoneEdge + 100 + i % 89, 0});
    }
    for (int i = 0; i < kFar; ++i) {
        const int zx = i % kEdge < 2 ? i % kEdge : 5 + i % 2, zy = i / kEdge % kEdge;
        place(kNear + i, {zx * kZoneEdge + 50, zy * kZoneEdge + 50, 0});
    }
    uint32_t id = 0;
    const int32_t senderIndex = g_NpcStore.Require(false, id);
    SNpc* sender = g_NpcStore.GetNpc(senderIndex);
    sender->Init(senderIndex, id);
    const SLogicVectorBase centre{3 * kZoneEdge + 10, 3 * kZoneEdge + 10, 0};
    sender->SetPos(centre);
    int32_t zone = -1;
    map.MapCoordToZoneIdx(centre, zone);
    map.AddNpc(senderIndex, zone);
    sender->SetMapZone(0, zone);
    const uint8_t msg[7] = {'J', 0, 0, 0, 0, 0, 0};

    // The baseline: every player of the map, each tested for standing in one of the nine zones.
    auto flat = [&] {
        const int32_t cx = zone % kEdge, cy = zone / kEdge;
        for (const auto& p : players) {
            const SNpc* body = p->GetNpc();
            if (body == nullptr) continue;
            const int32_t z = body->GetZoneIdx();
            if (std::abs(z % kEdge - cx) <= 1 && std::abs(z / kEdge - cy) <= 1) {
                p->SendNpcPackToClient(senderIndex, msg, sizeof(msg), 0);
            }
        }
    };
    Figures ours, base;
    uint64_t oursPackets = 0, basePackets = 0;
    for (int r = 0; r < kBroadcastRounds; ++r) {
        link.packets = 0;
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kBroadcasts; ++i) sender->Broadcast(msg, sizeof(msg), 0, 0, 0, 0xFFFFFFFFu, 0);
        ours.rounds.push_back(kBroadcasts / Seconds(start, Clock::now()));
        oursPackets = link.packets;
        link.packets = 0;
        start = Clock::now();
        for (int i = 0; i < kBroadcasts; ++i) flat();
        base.rounds.push_back(kBroadcasts / Seconds(start, Clock::now()));
        basePackets = link.packets;
    }
    std::printf(
        "broadcast to the %d players of nine zones (%d on the map), %llu / %llu deliveries a round:\n", kNear,
        kNear + kFar, static_cast<unsigned long long>(oursPackets),
        static_cast<unsigned long long>(basePackets));
    ours.Print("zone walk (broadcasts)");
    base.Print("baseline: flat loop over the map");
    std::printf("  ratio of medians %.2fx\n", ours.Median() / base.Median());
    g_Players.slots.clear();
    g_Maps.slots.clear();
    players.clear();
    g_NpcStore.Unit();
}

}  // namespace

int main() {
    PoolBench();
    BroadcastBench();
    return 0;
}
