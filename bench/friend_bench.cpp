// The center's per-second friend pass: 5,000 online players with 150 friends each (all of them
// online players too), each player's pass refreshing its next three friends round-robin from
// the friends' current state, in the steady state where nothing changed. One iteration is the
// pass of every player. The baseline is a plain loop over the same data shapes doing the same
// three map reads and compares per friend: the step of a cursor in the player's friend map, the
// name's lookup among the online players and the read of that player's state, compared with the
// copy kept. The rounds alternate; median and spread are printed.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_centercore.h"
#include "bench_ratio.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_recordingproc.h"

namespace {

constexpr int kPlayers = 5000;
constexpr int kFriends = 150;
constexpr uint32_t kFirstId = 1000;
constexpr uint32_t kLevel = 10, kProfession = 1;

std::string Name(int i) {
    return "bf" + std::to_string(i);
}

// The baseline's data: a player's friends with the state kept of each and a cursor, and the
// online players' state by name.
struct SPlainState {
    uint32_t online = 0, profession = 0, level = 0, map = 0;
};
struct SPlainPlayer {
    std::map<std::string, SPlainState> friends;
    std::map<std::string, SPlainState>::iterator cursor;
    SPlainState self;
};

class SFriendCenter {
public:
    bool Init() {
        if (!m_Center.Init(kPlayers, &m_Db)) return false;
        for (int i = 0; i < kPlayers; ++i) {
            const uint32_t id = kFirstId + uint32_t(i);
            SCPlayer* p = m_Center.AddPlayer(id, Name(i), id);
            if (p == nullptr) return false;
            p->GetShrData()->ChgWorldShrIData(player_shrw_level, int32_t(kLevel));
            p->GetShrData()->ChgWorldShrIData(player_shrw_job, int32_t(kProfession));
            p->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit, kFriends);
            playertest::SFakeResult loaded;
            uint8_t ctx[7];
            SByteWriter(ctx, sizeof ctx).U8(2).U8(0).U8(0).U32(id);
            loaded.context.assign(reinterpret_cast<char*>(ctx), sizeof ctx);
            SGetCenterPlayerMgr()->ProcessDbRet(&loaded);
            if (p->GetFriends().IsLoaded() == 0) return false;
            m_Players.push_back(p);
        }
        SFriendRtInfo rt;
        rt.online = 1;
        rt.profession = kProfession;
        rt.level = kLevel;
        m_Plain.resize(kPlayers);
        for (int i = 0; i < kPlayers; ++i) {
            m_Plain[size_t(i)].self = SPlainState{1, kProfession, kLevel, 0};
            for (int k = 1; k <= kFriends; ++k) {
                const std::string name = Name((i + k) % kPlayers);
                uint32_t existed = 0;
                if (m_Players[size_t(i)]->GetFriends().AddFriend(name.c_str(), frdproto::kGroupDefault,
                                                                 existed, &rt) != frdproto::kFrdOk)
                    return false;
                m_Plain[size_t(i)].friends[name] = SPlainState{1, kProfession, kLevel, 0};
            }
            m_Plain[size_t(i)].cursor = m_Plain[size_t(i)].friends.end();
            m_Online[Name(i)] = &m_Plain[size_t(i)].self;
        }
        m_Db.calls.clear();
        m_Db.contexts.clear();
        return true;
    }

    void Pass() {
        for (SCPlayer* p : m_Players) p->GetFriends().Active();
        m_Center.Runners().sent.clear();
    }
    // The same three reads and compares per friend on plain maps.
    uint64_t PlainPass() {
        uint64_t changed = 0;
        for (SPlainPlayer& p : m_Plain) {
            for (int step = 0; step < 3; ++step) {
                if (p.cursor != p.friends.end())
                    ++p.cursor;
                else
                    p.cursor = p.friends.begin();
                if (p.cursor == p.friends.end()) break;
                auto online = m_Online.find(p.cursor->first);
                SPlainState now = online != m_Online.end() ? *online->second : SPlainState{};
                SPlainState& kept = p.cursor->second;
                if (now.online != kept.online || now.profession != kept.profession ||
                    now.level != kept.level || now.map != kept.map) {
                    kept = now;
                    ++changed;
                }
            }
        }
        return changed;
    }

private:
    zortest::SRecordingProc m_Db;
    SBenchCenterCore m_Center;
    std::vector<SCPlayer*> m_Players;
    std::vector<SPlainPlayer> m_Plain;
    std::map<std::string, const SPlainState*> m_Online;
};

SFriendCenter* g_Center = nullptr;

void BM_FriendPass(benchmark::State& state) {
    for (auto _ : state) g_Center->Pass();
    state.SetItemsProcessed(state.iterations() * kPlayers);
}

void BM_FriendPassPlainLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(g_Center->PlainPass());
    state.SetItemsProcessed(state.iterations() * kPlayers);
}

BENCHMARK(BM_FriendPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FriendPassPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    SFriendCenter center;
    if (!center.Init()) {
        std::fprintf(stderr, "friend_bench: the center did not start\n");
        return 1;
    }
    g_Center = &center;
    return SRunWithRatios(argc, argv, {{"BM_FriendPass", "BM_FriendPassPlainLoop"}});
}
