/*
 * Holds a constant table that cuts the counters into groups and pairs each group with a function
 * turning one entry into records. Such a function gets x, the entry's offset from the group's
 * first counter, and c, the entry's counters; it recovers map, task, level and the like from x by
 * division and remainder and fills the records through Rec, ItemRec or SampleRec. These divisions
 * undo the index formulas of the SWorldStatisticMgr hooks, so both sides must change together. The
 * functions only read counters; clearing is left to the save pass.
 */
#include "db/log/zor_worldstatisticgroups.h"

#include <iterator>

namespace {

// Cp / Cq truncated toward zero; 0 for a zero divisor (the conditions rule it out).
int64_t Div(const int64_t* c, int p, int q) {
    return c[q] != 0 ? c[p] / c[q] : 0;
}

// Fields not passed keep their defaults: c and d 0, item -1, and clearCount 0, which stands for
// the whole entry. ComItemColor and Attr overwrite some of them afterwards.
SStatRecord Rec(int32_t kind, int32_t a, int32_t b, int64_t v0, int64_t v1, int64_t v2, int64_t v3) {
    SStatRecord r;
    r.kind = kind;
    r.a = a;
    r.b = b;
    r.value[0] = v0;
    r.value[1] = v1;
    r.value[2] = v2;
    r.value[3] = v3;
    return r;
}

SStatRecord ItemRec(int32_t kind, int32_t a, int32_t b, int32_t item, int64_t count) {
    SStatRecord r = Rec(kind, a, b, count, 0, 0, 0);
    r.item = item;
    return r;
}

int One(SStatRecord* out, const SStatRecord& r) {
    out[0] = r;
    return 1;
}

int32_t I(uint32_t v) {
    return int32_t(v);
}

// A sample entry (minimum, maximum, sum, number) as minimum, maximum, average and number.
SStatRecord SampleRec(int32_t kind, int32_t a, int32_t b, const int64_t* c) {
    // Relies on the order in which SWorldStatisticMgr::Sample stores its figures: samples 10 and
    // 21 leave 10, 21, 31, 2 and go out as 10, 21, 15, 2.
    return Rec(kind, a, b, c[0], c[1], Div(c, 2, 3), c[3]);
}

// The money flows: record k of counters 4k..4k+3 (RestartSave passes the last three and a 0).
int MoneyRecords(uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0) return 0;
    return One(out, Rec(I(x / 4), 0, 0, c[0], c[1], c[2], c[3]));
}

int MapEnter(uint32_t x, const int64_t* c, SStatRecord* out) {
    // The minimum stays 0 when every sample was 0, because MinChg skips that value, so such an
    // entry gives no record here. TaskRcv and TaskComp test c[3] alone and do write it.
    if (c[0] == 0 || c[3] == 0) return 0;
    // x = 4 is map 1 and difficulty index 1, the hooks' difficulty 0: records carry the difficulty
    // one higher than the hooks take it.
    return One(out, SampleRec(19, I(x / 16 + 1), I(x / 4 % 4), c));
}

int MapProcess(uint32_t x, const int64_t* c, SStatRecord* out) {
    // c[4] divides the four averages and also decides for the whole entry: while it is 0, the
    // plain counters c[5] to c[9] are not written either.
    if (c[4] == 0) return 0;
    const int32_t map = I(x / 40 + 1), d = I(x / 10 % 4);
    out[0] = Rec(20, map, d, Div(c, 0, 4), Div(c, 1, 4), Div(c, 2, 4), Div(c, 3, 4));
    out[1] = Rec(23, map, d, c[0], c[1], c[5], 0);
    out[2] = Rec(44, map, d, c[6], c[7], c[8], c[9]);
    return 3;
}

int MapEnd(uint32_t x, const int64_t* c, SStatRecord* out) {
    // c[5] is the number that c[0] to c[4] are averaged over; c[6] goes out undivided, since
    // MapEndMaxChg can keep a maximum there.
    if (c[5] == 0) return 0;
    const int32_t map = I(x / 28 + 1), d = I(x / 7 % 4);
    out[0] = Rec(21, map, d, Div(c, 0, 5), Div(c, 1, 5), Div(c, 2, 5), Div(c, 3, 5));
    out[1] = Rec(22, map, d, c[5], c[6], Div(c, 4, 5), 0);
    return 2;
}

int TaskRcv(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[3] == 0 ? 0 : One(out, SampleRec(24, I(x / 4 + 1), 0, c));
}

int TaskComp(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[3] == 0 ? 0 : One(out, SampleRec(25, I(x / 4 + 1), 0, c));
}

int TaskTotal(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, Rec(26, I(x / 4 + 1), 0, c[0], c[1], c[2], c[3]));
}

int FuncUse(uint32_t x, const int64_t* c, SStatRecord* out) {
    // Each entry has a kind of its own: 48 counters in fours give kinds 28 to 39. One more entry
    // would collide with kind 40 of SkillUse.
    return c[3] == 0 ? 0 : One(out, SampleRec(I(28 + x / 4), 0, 0, c));
}

// The skill kinds name the skill of a position of the main-series sub-skill list; no hook
// fills their counters, so their records are never written and a is 0.
int SkillUse(uint32_t, const int64_t* c, SStatRecord* out) {
    return c[3] == 0 ? 0 : One(out, SampleRec(40, 0, 0, c));
}

int SkillAtk(uint32_t, const int64_t* c, SStatRecord* out) {
    return c[3] == 0 ? 0 : One(out, SampleRec(41, 0, 0, c));
}

int EquipEnhance(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[2] == 0 ? 0 : One(out, Rec(42, I(x / 3), 0, Div(c, 0, 2), Div(c, 1, 2), 0, 0));
}

int PlayerLv(uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[0] == 0 || c[3] == 0) return 0;
    // Level 30 of profession 2 starts at x = 4 * 230 = 920, giving 920 / 400 + 1 = 3 and 920 / 4 %
    // 100 = 30. The profession goes out one higher than the hook takes it, unlike in PVPDeath.
    return One(out, SampleRec(43, I(x / 400 + 1), I(x / 4 % 100), c));
}

// The 16 totals as one entry: source s's colours 2..5 are counters 4s..4s+3.
int ComItemColor(uint32_t, const int64_t* c, SStatRecord* out) {
    // n moves only for a source that holds something, so out has no gaps: with sources 1 and 3
    // filled, out[0] is kind 46 and out[1] is kind 48.
    int n = 0;
    for (uint8_t s = 0; s < 4; ++s) {
        const int64_t* v = c + 4 * s;
        if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) continue;
        out[n] = Rec(45 + s, 0, 0, v[0], v[1], v[2], v[3]);
        // Each record names its own four counters, 12 to 15 for source 3, so that a record that is
        // not queued keeps its counts while the others are cleared.
        out[n].clearFrom = uint8_t(4 * s);
        out[n].clearCount = 4;
        ++n;
    }
    return n;
}

int MapColor(int32_t kind, uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0) return 0;
    return One(out, Rec(kind, I(x / 16 + 1), I(x / 4 % 4), c[0], c[1], c[2], c[3]));
}

int MapColor0(uint32_t x, const int64_t* c, SStatRecord* out) {
    return MapColor(49, x, c, out);
}

int MapColor1(uint32_t x, const int64_t* c, SStatRecord* out) {
    return MapColor(50, x, c, out);
}

int ComItem(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, ItemRec(I(51 + x / 128), 0, 0, I(x % 128), c[0]));
}

int MapItem(uint32_t x, const int64_t* c, SStatRecord* out) {
    // A map takes 4 difficulties of 128 items, 512 counters: x = 700 is map 2, difficulty index 1,
    // item entry 60.
    return c[0] == 0 ? 0 : One(out, ItemRec(54, I(x / 512 + 1), I(x / 128 % 4), I(x % 128), c[0]));
}

int TaskItem(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, ItemRec(55, I(x / 128 + 1), 0, I(x % 128), c[0]));
}

int ItemCost(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, ItemRec(56, 0, 0, I(x), c[0]));
}

int InstGift(uint32_t, const int64_t* c, SStatRecord* out) {
    return c[2] == 0 ? 0 : One(out, Rec(57, 0, 0, Div(c, 0, 2), Div(c, 1, 2), 0, 0));
}

int SkillDmg(uint32_t, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 && c[1] == 0 ? 0 : One(out, Rec(58, 0, 0, c[0], c[1], 0, 0));
}

// The kind is a template argument because the table needs a function with exactly the
// SStatRecordsFn parameters. Complex<60> reads what CommonTalentAddP collects.
template <int32_t Kind>
int Complex(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[3] == 0 ? 0 : One(out, SampleRec(Kind, I(x / 4 + 1), 0, c));
}

// The dead player's profession, the killer's; the maximum before the minimum.
int PVPDeath(uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[3] == 0) return 0;
    return One(out, Rec(63, I(x / 20), I(x / 4 % 5), c[1], c[0], Div(c, 2, 3), c[3]));
}

int Creature(uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) return 0;
    return One(out, Rec(64, I(x / 3 + 1), 0, c[0], c[1], c[2], 0));
}

int CreatureFunc(uint32_t, const int64_t* c, SStatRecord* out) {
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0) return 0;
    return One(out, Rec(65, 0, 0, c[0], c[1], c[2], c[3]));
}

int Others66(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 && c[1] == 0 ? 0 : One(out, Rec(66, I(x / 3 + 1), 0, c[0], c[1], c[2], 0));
}

int Others67(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, Rec(67, I(x / 2 + 1), 0, c[0], c[1], 0, 0));
}

int Others68(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 && c[1] == 0 ? 0 : One(out, Rec(68, I(x / 2 + 1), 0, c[0], c[1], c[0] + c[1], 0));
}

// Sign-ups, average score, highest score, number of scores.
int Activity(uint32_t x, const int64_t* c, SStatRecord* out) {
    // The number of scores is both divisor and test, so sign-ups alone give no record. With 3
    // sign-ups and scores 50 and 70 the entry is 3, 2, 120, 70 and the values are 3, 60, 70, 2.
    return c[1] == 0 ? 0 : One(out, Rec(69, I(x / 4 + 1), 0, c[0], Div(c, 2, 1), c[3], c[1]));
}

// Profession, level, and the compound attribute (c) or range attribute (d) of the entry.
int Attr(uint32_t x, const int64_t* c, SStatRecord* out) {
    if (c[2] == 0) return 0;
    // A level takes 62 attributes of 3 counters, 186, and a profession 100 levels, 18600. x =
    // 20643 is profession 1, level 10, attribute 61, so c is -1 and d is 1.
    const int32_t attr = I(x / 3 % 62);
    SStatRecord r = Rec(70, I(x / 18600), I(x / 186 % 100), c[0], Div(c, 1, 2), 0, 0);
    r.c = attr < 60 ? attr : -1;
    r.d = attr >= 60 ? attr - 60 : -1;
    return One(out, r);
}

int Others71(uint32_t x, const int64_t* c, SStatRecord* out) {
    return c[0] == 0 ? 0 : One(out, Rec(71, I(x + 1), 0, 0, 0, 0, 0));
}

// Savers by their position in the calling order, each named after the group walk it stands for.
enum : uint8_t {
    // The position here is the number in the saver column of kGroups. It need not follow the
    // counters: EquipEnhance lies just before PlayerLv, but its saver comes seven places later.
    ProcessInsEnterSave,
    ProcessInsProcessSave,
    ProcessInsEndSave,
    ProcessTaskSave,
    ProcessFuncUseSave,
    ProcessSkillSave,
    ProcessPlayerLvSave,
    ProcessComItemColorSave,
    ProcessMapItemColorSave,
    ProcessComItemSave,
    ProcessMapItemSave,
    ProcesTaskItemSave,
    ProcessItemCostSave,
    ProcessEquipEnahnceSave,
    ProcessInstGiftSave,
    ProcessSkillDmgSave,
    ProcessComplex,
    ProcessCreature,
    ProcessOthers,
};
static_assert(ProcessOthers + 1 == kStatSaverNum);

constexpr SStatClear kAlways = kStatClearAlways;
constexpr SStatClear kOnSuccess = kStatClearOnSuccess;

const SStatGroup kGroups[] = {
    {0, 74, 4, kStatNoSaver, kAlways, 0, 0, false, MoneyRecords},
    {75, 8266, 4, ProcessInsEnterSave, kAlways, 1, 1, false, MapEnter},
    {8267, 28746, 10, ProcessInsProcessSave, kAlways, 1, 3, false, MapProcess},
    {28747, 43082, 7, ProcessInsEndSave, kAlways, 1, 2, false, MapEnd},
    {43083, 55370, 4, ProcessTaskSave, kAlways, 1, 1, false, TaskRcv},
    {55371, 67658, 4, ProcessTaskSave, kAlways, 1, 1, false, TaskComp},
    {67659, 79946, 4, ProcessTaskSave, kAlways, 1, 1, false, TaskTotal},
    {79947, 79994, 4, ProcessFuncUseSave, kAlways, 1, 1, false, FuncUse},
    {79995, 82042, 4, ProcessSkillSave, kAlways, 1, 1, false, SkillUse},
    {82043, 84090, 4, ProcessSkillSave, kAlways, 1, 1, false, SkillAtk},
    {84091, 84162, 3, ProcessEquipEnahnceSave, kOnSuccess, 3, 1, false, EquipEnhance},
    {84163, 86162, 4, ProcessPlayerLvSave, kAlways, 1, 1, false, PlayerLv},
    {86163, 86178, 16, ProcessComItemColorSave, kOnSuccess, 4, 1, true, ComItemColor},
    {86179, 94370, 4, ProcessMapItemColorSave, kAlways, 1, 2, false, MapColor0},
    {94371, 102562, 4, ProcessMapItemColorSave, kAlways, 1, 2, false, MapColor1},
    {102563, 102946, 1, ProcessComItemSave, kOnSuccess, 1, 1, false, ComItem},
    {102947, 365090, 1, ProcessMapItemSave, kOnSuccess, 1, 1, false, MapItem},
    {365091, 758306, 1, ProcesTaskItemSave, kOnSuccess, 1, 1, false, TaskItem},
    {758307, 758434, 1, ProcessItemCostSave, kOnSuccess, 1, 1, false, ItemCost},
    {758435, 758437, 3, ProcessInstGiftSave, kOnSuccess, 3, 1, false, InstGift},
    {758438, 759461, 2, ProcessSkillDmgSave, kOnSuccess, 1, 1, false, SkillDmg},
    {759462, 761509, 4, ProcessComplex, kAlways, 1, 1, false, Complex<59>},
    {761510, 762533, 4, ProcessComplex, kAlways, 1, 1, false, Complex<60>},
    {762534, 762573, 4, ProcessComplex, kAlways, 1, 1, false, Complex<61>},
    {762574, 762593, 4, ProcessComplex, kAlways, 1, 1, false, Complex<62>},
    {762594, 762693, 4, ProcessComplex, kOnSuccess, 4, 1, false, PVPDeath},
    {762694, 763077, 3, ProcessCreature, kOnSuccess, 3, 1, false, Creature},
    {763078, 763081, 4, ProcessCreature, kOnSuccess, 4, 1, false, CreatureFunc},
    {763082, 763177, 3, ProcessOthers, kOnSuccess, 3, 1, false, Others66},
    {763178, 763305, 2, ProcessOthers, kOnSuccess, 2, 1, false, Others67},
    {763306, 765353, 2, ProcessOthers, kOnSuccess, 2, 1, false, Others68},
    {765354, 777641, 4, ProcessOthers, kOnSuccess, 4, 1, false, Activity},
    {777642, 870641, 3, ProcessOthers, kOnSuccess, 3, 1, false, Attr},
    {870642, 873713, 1, ProcessOthers, kOnSuccess, 1, 1, false, Others71},
};

}  // namespace

const SStatGroup* SStatGroups(size_t& count) {
    count = std::size(kGroups);
    return kGroups;
}
