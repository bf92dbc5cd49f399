// The simulated pet fight of the arena: one whole fight (final values, up to 20 rounds, the
// record filled) as the arena runs it, against the same fight written out here with both sides'
// skill lists resolved to weights and variables before the rounds, the least a fight must do. Both play the
// same seeded fights, checked to give the same records; the rounds alternate and the median and
// spread are printed beside the ratio (goal: the table form at least 0.7 times the resolved
// form's fights per second).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "bench_sampleworld.h"
#include "pet/zor_crtfight.h"
#include "pet/zor_crtfightcfg.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skilltemplate.h"

namespace {

// One benchmark iteration plays this many fights; SetItemsProcessed multiplies by it, so the items
// per second are fights per second.
constexpr int kFightsARound = 2000;
constexpr uint32_t kSeed = 4242;

// One skill as the resolved fight keeps it.
struct SResolvedSkill {
    uint32_t id = 0;
    // A skill with counts false stays in the list but is passed over in the draw.
    bool counts = false;  // of the fight category and of the list's
    int64_t weight = 0;   // already doubled for the drawing side's character
    int32_t value[kCrtFightVarNum] = {};
    // For each variable: -1 leaves it alone, a positive number is how many rounds the change
    // lasts, and any other value sets the variable back to its default.
    int32_t rounds[kCrtFightVarNum] = {};
};

struct SResolvedSide {
    std::vector<SResolvedSkill> own;    // this side's skills drawn from its own list
    std::vector<SResolvedSkill> other;  // the other side's skills this side may draw
};

// Reads everything the rounds need from the damage table, keeping the order of from.skills, which
// the draw depends on. drawer is the character of the side that will draw, not of the one that
// owns the skills.
void Resolve(const SCrtFightFinalCrtInfo& from, int cate, uint8_t drawer, std::vector<SResolvedSkill>& out) {
    const SCrtSkillDamageCfg* t = SGetCrtSkillDamageCfg();
    for (uint32_t id : from.skills) {
        // The first 0 ends the list: with ids 1, 0, 3 only skill 1 is taken. An id above 4000 ends
        // it too.
        if (id == 0 || id > 4000) break;
        SResolvedSkill s;
        s.id = id;
        s.counts = SSkillMgr::IsCate(id, kCrtSkillCateFight) && SSkillMgr::IsCate(id, cate);
        if (s.counts) {
            s.weight = t->GetIntBySkillID(id, kCrtSkillDamageWeight);
            // With a weight of 50, a drawer of the skill's best character gets 100.
            if (t->GetIntBySkillID(id, kCrtSkillDamageBestCharacter) == drawer) s.weight *= 2;
        }
        for (int j = 0; j < kCrtFightVarNum; ++j) {
            s.value[j] = t->GetIntBySkillID(id, kCrtSkillDamageVariable0 + j);
            s.rounds[j] = t->GetIntBySkillID(id, kCrtSkillDamageRound0 + j);
        }
        out.push_back(s);
    }
}

// Draws at most one skill by running sum and applies it to own. With weights 300 and 200 and
// var[5] at 10 the sums are 3000 and 5000: x = 3500 draws the second skill, while x = 5000 draws
// neither, as the sum must exceed x.
void ResolvedSkill(const SResolvedSide& side, SCrtFightRoundData& round, SCrtDamageHelper& own,
                   const SCrtDamageHelper& other) {
    round.skillId = 0;
    const int32_t x = SLogicRand(10000);
    int64_t sum = 0;
    const SResolvedSkill* drawn = nullptr;
    for (const SResolvedSkill& s : side.own) {
        if (s.counts && (sum += s.weight * own.var[5]) > x) {
            drawn = &s;
            break;
        }
    }
    // The sum is not reset here: the other side's skills continue from where the own list ended,
    // each weighted by var[5] of the side that owns it.
    if (drawn == nullptr) {
        for (const SResolvedSkill& s : side.other) {
            if (s.counts && (sum += s.weight * other.var[5]) > x) {
                drawn = &s;
                break;
            }
        }
    }
    if (drawn == nullptr) return;
    round.skillId = drawn->id;
    for (int j = 0; j < kCrtFightVarNum; ++j) {
        const int32_t n = drawn->rounds[j];
        if (n == -1) continue;
        // The value adds to what an earlier draw left, while the round count is replaced. With n =
        // 1 the change holds for this round only, as the next one starts by counting it down to 0.
        own.var[j] += drawn->value[j];
        own.rounds[j] = n;
        if (n <= 0) {
            own.var[j] = SCrtDamageHelper::kDefault[j];
            own.rounds[j] = 0;
        }
    }
}

// Subtracts in 64 bits and clamps, so life neither goes negative nor overflows; true means the
// side is down. Life 50 hit for 80 gives 0 and true; an amount of -20 raises it to 70.
bool Hit(int32_t& life, int32_t amount) {
    life = int32_t(std::clamp<int64_t>(int64_t(life) - amount, 0, INT32_MAX));
    return life == 0;
}

// The same fight as SCrtImitateFight with the skill lists resolved first.
SCrtFightResult ResolvedFight(const SCrtFightRules& rules, const SCrtFightCrtInfo& a, const SCrtFightCrtInfo& b,
                              SCrtFightInfo& record) {
    record = SCrtFightInfo();
    SCrtFightFinalCrtInfo fa, fb;
    InitFightVal(rules, &a, fa);
    InitFightVal(rules, &b, fb);
    SResolvedSide sa, sb;
    // Each side gets its own skills of the self category and the opponent's of the other category,
    // both weighted for its own character.
    Resolve(fa, kCrtSkillCateSelf, fa.character, sa.own);
    Resolve(fb, kCrtSkillCateOther, fa.character, sa.other);
    Resolve(fb, kCrtSkillCateSelf, fb.character, sb.own);
    Resolve(fa, kCrtSkillCateOther, fb.character, sb.other);
    // The higher attribute sum strikes first and takes slot 0 of the record; on a tie b does, so a
    // gets slot 1.
    const bool first = a.AttrSum() > b.AttrSum();
    const int cs = first ? 0 : 1, ds = 1 - cs;
    // Names and professions repeat the arguments Init passes to SCrtImitateFight; if they
    // differed, the records would not match.
    std::strcpy(record.masterName[cs], "alice");
    std::strcpy(record.masterName[ds], "bob");
    record.masterProf[cs] = 1;
    record.masterProf[ds] = 2;
    record.crt[cs] = a.head;
    record.crt[ds] = b.head;
    record.maxLife[cs] = fa.life;
    record.maxLife[ds] = fb.life;
    record.selfIdx = uint8_t(cs);
    SCrtDamageHelper ha, hb;
    ha.life = fa.life;
    hb.life = fb.life;
    for (int r = 0; r < kCrtFightRoundMax; ++r) {
        ++record.rounds;
        SCrtFightRoundData& ra = record.round[cs][r];
        SCrtFightRoundData& rb = record.round[ds][r];
        // Changes run out before this round's draws. The variable returns to its full default,
        // which drops all values stacked on it.
        for (SCrtDamageHelper* h : {&ha, &hb}) {
            for (int j = 0; j < kCrtFightVarNum; ++j) {
                if (h->rounds[j] > 0 && --h->rounds[j] == 0) h->var[j] = SCrtDamageHelper::kDefault[j];
            }
        }
        RandCrtFightState(rules, fa, ra, ha);
        RandCrtFightState(rules, fb, rb, hb);
        // The order is part of the result: a draws before b from the one seeded stream, and b's
        // draw already sees ha as a's skill left it. Damage is worked out after both draws, from
        // the changed variables.
        ResolvedSkill(sa, ra, ha, hb);
        ResolvedSkill(sb, rb, hb, ha);
        CalcCrtDamageVal(rules, fa, fb, ra, ha);
        CalcCrtDamageVal(rules, fb, fa, rb, hb);
        CalcCrtEffectVal(fa, ra, ha);
        CalcCrtEffectVal(fb, rb, hb);
        SCrtDamageHelper& x = first ? ha : hb;
        SCrtDamageHelper& y = first ? hb : ha;
        const SCrtFightRoundData& rx = first ? ra : rb;
        const SCrtFightRoundData& ry = first ? rb : ra;
        // The first striker's damage and its effect on itself come before the second's. The ||
        // stops at the first life to reach 0, so a side that is down no longer strikes and both
        // can't fall in one round.
        if (Hit(y.life, rx.damage) || Hit(x.life, rx.effect) || Hit(x.life, ry.damage) || Hit(y.life, ry.effect))
            break;
    }
    // The result is told from a's side, whichever struck first; with both alive after the last
    // round it is a draw.
    if (ha.life == 0) return crt_fight_lose;
    return hb.life == 0 ? crt_fight_win : crt_fight_draw;
}

struct SFightWorld {
    SBenchSampleWorld world{"crtfight"};
    SCrtFightRules rules;
    SCrtFightCrtInfo a, b;

    bool Init() {
        if (!world.Ready()) return false;
        // The sample's three fight skills: two drawn from the own list, one from the other's.
        SSkillTemplateSet* skills = SGetSkillTemplateSet();
        // Skill ids start at 1 and template rows at 0, hence id - 1. Both sides carry all three
        // skills, so each draws 1 and 2 from its own list and 3 from the opponent's.
        for (int id = 1; id <= 3; ++id) {
            skills->SetInt(id - 1, skill_attr_category_0, kCrtSkillCateFight);
            skills->SetInt(id - 1, skill_attr_category_0 + 1, id < 3 ? kCrtSkillCateSelf : kCrtSkillCateOther);
        }
        rules = SCrtFightRules::FromCfg();
        for (SCrtFightCrtInfo* s : {&a, &b}) {
            s->head.level = 30;
            s->attack = 300;
            s->defence = 900;
            s->fatal = 200;
            s->fatalResist = 100;
            s->skills[0] = 1;
            s->skills[1] = 2;
            s->skills[2] = 3;
        }
        b.attack = 280;
        b.head.character = 2;
        // Both forms must play the same fights.
        for (uint32_t seed = 1; seed <= 50; ++seed) {
            SCrtFightInfo x, y;
            // Set again before each form, so that both use the same random numbers from the start.
            SGetCurServerCore()->RandSeed() = seed;
            const SCrtFightResult rx = SCrtImitateFight(rules, a, "alice", 1, b, "bob", 2, x);
            SGetCurServerCore()->RandSeed() = seed;
            const SCrtFightResult ry = ResolvedFight(rules, a, b, y);
            uint8_t bx[2 + kCrtFightInfoSize], by[2 + kCrtFightInfoSize];
            SCrtWriteFightBlob(x, bx, sizeof bx);
            SCrtWriteFightBlob(y, by, sizeof by);
            // Compares the written blobs, not the structs, whose padding bytes could differ
            // between equal records.
            if (rx != ry || std::memcmp(bx, by, sizeof bx) != 0) return false;
        }
        return true;
    }
};

// A failed Init is remembered as null and not tried again. The benchmarks use the pointer
// unchecked, so main has to test it before running them.
SFightWorld* World() {
    static SFightWorld* world = [] {
        auto* w = new SFightWorld;
        if (!w->Init()) {
            delete w;
            return static_cast<SFightWorld*>(nullptr);
        }
        return w;
    }();
    return world;
}

void BM_FightReadingTheTables(benchmark::State& state) {
    SFightWorld* w = World();
    // Seeded once before the loop: later iterations play other fights, but both benchmarks follow
    // the same sequence from its start.
    SGetCurServerCore()->RandSeed() = kSeed;
    int64_t rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFightsARound; ++i) {
            SCrtFightInfo record;
            SCrtImitateFight(w->rules, w->a, "alice", 1, w->b, "bob", 2, record);
            rounds += record.rounds;
        }
    }
    // Averaged over iterations, not fights: if every fight took 12 rounds, this would show 24000.
    state.counters["rounds"] = benchmark::Counter(double(rounds), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFightsARound);
}
BENCHMARK(BM_FightReadingTheTables)->Unit(benchmark::kMillisecond);

void BM_FightWithResolvedSkills(benchmark::State& state) {
    SFightWorld* w = World();
    SGetCurServerCore()->RandSeed() = kSeed;
    int64_t rounds = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFightsARound; ++i) {
            SCrtFightInfo record;
            // The skill lists are resolved anew inside each call, so the time measured here
            // includes the table reads of Resolve and the filling of its vectors.
            ResolvedFight(w->rules, w->a, w->b, record);
            rounds += record.rounds;
        }
    }
    state.counters["rounds"] = benchmark::Counter(double(rounds), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(int64_t(state.iterations()) * kFightsARound);
}
BENCHMARK(BM_FightWithResolvedSkills)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (World() == nullptr) {
        fprintf(stderr, "crtfight_bench: the fight world did not start, or the two forms differ\n");
        return 1;
    }
    SBenchInit(argc, argv);
    SRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintRatio("BM_FightReadingTheTables", "BM_FightWithResolvedSkills");  // goal at least 0.7x speed
    return 0;
}
