// The batch compound against its baseline: one ExcRuleExceptSrc of 100 runs of the sample's
// rule 1 (two red potions and a blue one into a ruby; materials found and taken from the bag by
// description, the 100 rubies made as whole stacks) against 100 single compounds of the same
// rule through ExcRule, each offered the next potion stacks (goal at least 10x). Both count
// compounds done; the bag is filled again with the same stacks, untimed, before each round of
// 100. The tables, the world core and the player with its body run in a private copy of the
// sample settings.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_bodyplayer.h"
#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "item/zor_item.h"
#include "item/zor_itemcompoundrule.h"
#include "item/zor_itemmgr.h"
#include "player/zor_player.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr uint32_t kRule = 1;
constexpr int32_t kRuns = 100;
constexpr SItemTemplateId kRedPotion{1, 1, 1, 1};
constexpr SItemTemplateId kBluePotion{1, 2, 1, 1};
constexpr int32_t kStack = 20;

// A private directory with the sample settings, the tables built, a world core on this
// thread and one loaded player with a body.
class SCompoundWorld {
public:
    SCompoundWorld() : m_Base("compound_bench"), m_Who(200) {
        playertest::SFakeResult empty;
        m_Ready = m_Base.Ready() && m_Who.Ready() && List().Init(0) && List().OnLoadRet(&empty);
    }
    ~SCompoundWorld() { List().ClearItems(); }
    bool Ready() const { return m_Ready; }
    int32_t Player() const { return 0; }
    SPlayerItemList& List() { return m_Who.Player().GetItemList(); }
    // An empty bag with the potions of kRuns compounds in whole stacks; the ids of the red
    // and of the blue stacks. False when a stack does not fit.
    bool Refill(std::vector<uint32_t>& red, std::vector<uint32_t>& blue) {
        List().ClearItems();
        red.clear();
        blue.clear();
        return Add(kRedPotion, 2 * kRuns, red) && Add(kBluePotion, kRuns, blue);
    }

private:
    bool Add(const SItemTemplateId& id, int32_t units, std::vector<uint32_t>& ids) {
        for (; units > 0; units -= kStack) {
            const int32_t index = SItemMgr::CreateItem(id, kStack, 0, "");
            SItem* item = SGetLiveItem(index);
            if (item == nullptr || item->GetItemCount() != kStack) return false;
            ids.push_back(item->GetID());
            if (!List().Add(index, item_gain_type_gain, nullptr)) return false;
        }
        return true;
    }

    SBenchSampleWorld m_Base;
    SBenchBodyPlayer m_Who;
    bool m_Ready = false;
};

SCompoundWorld* g_World = nullptr;

// Rounds of kRuns compounds, each on a bag filled again untimed; round answers whether all
// of its compounds succeeded.
template <class Round>
void RunRounds(benchmark::State& state, Round&& round) {
    std::vector<uint32_t> red, blue;
    int64_t done = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool filled = g_World->Refill(red, blue);
        state.ResumeTiming();
        if (!filled || !round(red, blue)) {
            state.SkipWithError("a compound failed");
            break;
        }
        done += kRuns;
    }
    state.SetItemsProcessed(done);
}

void BM_BatchCompound(benchmark::State& state) {
    RunRounds(state, [](const std::vector<uint32_t>&, const std::vector<uint32_t>&) {
        SItemCompoundRuleHelper helper;
        return helper.ExcRuleExceptSrc(g_World->Player(), kRule, kRuns) == 0;
    });
}

// What a caller without the batch form would do: one checked compound after another, each
// offered the stacks that still hold its units.
void BM_SingleCompounds(benchmark::State& state) {
    RunRounds(state, [](const std::vector<uint32_t>& red, const std::vector<uint32_t>& blue) {
        for (int32_t n = 0; n < kRuns; ++n) {
            // Ten compounds empty a red stack of 20, twenty a blue one.
            const uint32_t offered[kCompoundOffered] = {red[size_t(n / 10)], blue[size_t(n / 20)]};
            SItemCompoundRuleHelper helper;
            if (helper.ExcRule(kRule, g_World->Player(), 0, offered, 0, 0) != 0) return false;
        }
        return true;
    });
}

BENCHMARK(BM_BatchCompound);
BENCHMARK(BM_SingleCompounds);

}  // namespace

int main(int argc, char** argv) {
    SCompoundWorld world;
    if (!world.Ready()) {
        fprintf(stderr, "compound_bench: the sample world did not load\n");
        return 1;
    }
    g_World = &world;
    return SRunWithRatios(argc, argv, {{"BM_BatchCompound", "BM_SingleCompounds"}});  // goal at least 10x
}
