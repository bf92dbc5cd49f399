/*
 * Checks how statuses on an actor are made, stacked, timed, ended, scripted and reported to
 * clients. Most tests put template ids on an actor through its status list, while m_Mgr hands out
 * ids and counts the instances. Results are read back from the list, from Lua globals or from the
 * bytes a test connection received. Script handlers are put into StatusEnv with Run, and a
 * template that asks for PreCond needs it there before the add. A removed status is at first only
 * marked as killed; it stays in the list's size and event counters until Active1FPS sweeps it out.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_statustemplateset.h"
#include "runtime/zor_time.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include "zor_statusworld.h"

namespace {

using statustest::StatusWorld;
using namespace statustest;

// Little-endian message bytes.
struct Msg {
    std::string s;
    Msg& U8(uint32_t v) {
        s.push_back(char(uint8_t(v)));
        return *this;
    }
    // U8 keeps only the low byte, so the shifts need no mask. U16(0x1234) appends 34 12, and
    // U32(60000) appends 60 EA 00 00.
    Msg& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    Msg& U32(uint32_t v) { return U16(v).U16(v >> 16); }
};

class StatusTest : public StatusWorld {};

TEST_F(StatusTest, TemplateReadersAndCategories) {
    EXPECT_EQ(SGetStatusTemplateNum(), int(kTemplateNum));
    // Template ids run from 1 to kTemplateNum inclusive, so both 0 and one past the number are
    // refused, by the reader and by CreateStatus alike.
    EXPECT_FALSE(SStatusAttrQueryer(0u).IsValid());
    EXPECT_FALSE(SStatusAttrQueryer(unsigned(kTemplateNum) + 1).IsValid());
    EXPECT_EQ(m_Mgr->CreateStatus(0, 0), nullptr);
    EXPECT_EQ(m_Mgr->CreateStatus(kTemplateNum + 1, 0), nullptr);

    SStatus* s = m_Mgr->CreateStatus(kHaste, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->GetName(), "Haste");
    EXPECT_EQ(s->GetPersist(), 60000);
    EXPECT_EQ(s->GetCurPileCount(), 1);
    EXPECT_EQ(s->GetParam(0), 5);
    EXPECT_EQ(s->GetParam(2), 7);
    EXPECT_EQ(s->GetParam(3), 0);
    EXPECT_EQ(s->GetParam(-1), 0);
    // A category column left at 0 matches 0 on the instance, never in the module's test.
    EXPECT_TRUE(s->IsCate(0));
    EXPECT_TRUE(s->IsCate(1));
    EXPECT_FALSE(m_Mgr->IsCate(kHaste, 0));
    EXPECT_TRUE(m_Mgr->IsCate(kHaste, 1));
    EXPECT_TRUE(m_Mgr->IsCate(kSwift, 4));
    EXPECT_FALSE(m_Mgr->IsCate(0, 1));
    // Writes to an index outside the value slots are dropped, and reading such an index gives 0.
    s->SetIntVal(-1, 5);
    s->SetIntVal(3, 5);
    EXPECT_EQ(s->GetIntVal(3), 0);
    // The signed and unsigned accessors share the same 32 bits: 0xFFFFFFFF reads back as -1, and
    // adding 2 gives 1.
    s->SetUIntVal(1, 0xFFFFFFFFu);
    EXPECT_EQ(s->GetIntVal(1), -1);
    s->ModIntVal(1, 2);
    EXPECT_EQ(s->GetUIntVal(1), 1u);
    m_Mgr->DestroyStatus(s);
    EXPECT_EQ(m_Mgr->GetStatisticCount(kHaste), 0);
}

TEST_F(StatusTest, IdsWrapPastZeroAndAGivenIdIsKept) {
    std::vector<unsigned> ids;
    // The sequence starts 1000 below the wrap, so 1000 creations use up the ids to 0xFFFFFFFF and
    // the one after them shows what follows. Each status is destroyed at once to keep the pool
    // from filling, and a freed id is not reused.
    for (int i = 0; i < 1001; ++i) {
        SStatus* s = m_Mgr->CreateStatus(kHaste, 0);
        ASSERT_NE(s, nullptr);
        ids.push_back(s->GetID());
        m_Mgr->DestroyStatus(s);
    }
    EXPECT_EQ(ids[0], 0u - 1000u);
    EXPECT_EQ(ids[1], 0u - 999u);
    EXPECT_EQ(ids[999], 0xFFFFFFFFu);
    EXPECT_EQ(ids[1000], 1u);  // 0 is never handed out
    SStatus* given = m_Mgr->CreateStatus(kHaste, 77);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->GetID(), 77u);
    m_Mgr->DestroyStatus(given);

    // An exhausted pool makes nothing.
    std::vector<SStatus*> all;
    while (SStatus* s = m_Mgr->CreateStatus(kHaste, 0)) all.push_back(s);
    // The loop ends at the first null, so the number made must equal the store's capacity, and the
    // manager must have counted each one.
    EXPECT_EQ(int(all.size()), g_StatusStore.GetCapacity());
    EXPECT_EQ(m_Mgr->GetStatisticCount(kHaste), int(all.size()));
    for (SStatus* s : all) m_Mgr->DestroyStatus(s);
}

TEST_F(StatusTest, StackingRules) {
    struct Case {
        const char* what;
        // Template ids put on one actor in this order, with the actor as its own source.
        std::vector<unsigned> adds;
        std::vector<bool> added;  // answer non-zero
        // Templates still alive after the last add, in list order.
        std::vector<unsigned> live;
        int pile;  // of the first live status
    } cases[] = {
        {"lower level of the group is refused", {kStrong, kWeak}, {true, false}, {kStrong}, 1},
        {"higher level replaces the group", {kWeak, kStrong}, {true, true}, {kStrong}, 1},
        {"equal group, higher level", {kHaste, kSwift}, {true, true}, {kSwift}, 1},
        {"lower level refused", {kSwift, kHaste}, {true, false}, {kSwift}, 1},
        {"piles up to the limit",
         {kPoison, kPoison, kPoison, kPoison},
         {true, false, false, false},
         {kPoison},
         3},
        {"replace kills the present one", {kShield, kShield}, {true, true}, {kShield}, 1},
        {"share lives side by side", {kMark, kMark}, {true, true}, {kMark, kMark}, 1},
        {"instantaneous is gone at once", {kFlash}, {false}, {}, 0},
        {"other groups stay", {kPoison, kShield, kWeak}, {true, true, true}, {kPoison, kShield, kWeak}, 1},
    };
    for (const Case& c : cases) {
        // A new actor for each case, so that nothing left by an earlier case can stack with its
        // statuses.
        SNpc* npc = Make(11);
        ASSERT_NE(npc, nullptr);
        for (size_t i = 0; i < c.adds.size(); ++i) {
            SStatus* out = nullptr;
            const unsigned id = Add(npc, npc, c.adds[i], &out);
            EXPECT_EQ(id != 0, c.added[i]) << c.what << " add " << i;
            if (id != 0) {
                EXPECT_EQ(out->GetID(), id) << c.what;
            }
            // A refused or instantaneous status names nothing; a pile names the existing one.
            if (id == 0 && c.adds[i] == kPoison) {
                EXPECT_NE(out, nullptr) << c.what;
            } else if (id == 0) {
                EXPECT_EQ(out, nullptr) << c.what;
            }
        }
        EXPECT_EQ(Live(npc), c.live) << c.what;
        // The instantaneous case leaves nothing alive, so there is no first status whose pile
        // could be read.
        if (!c.live.empty()) {
            EXPECT_EQ(npc->GetStatusList().FindStatusByTpltID(c.live[0])->GetCurPileCount(), c.pile)
                << c.what;
        }
        // A replaced status is dead but still in the list; after the sweep the size must equal the
        // number of live ones.
        npc->GetStatusList().Active1FPS();
        EXPECT_EQ(npc->GetStatusList().GetSize(), int(c.live.size())) << c.what;
        Release(npc->GetIndex());
    }
    // Every actor has been released, so the report has no line after its heading: each status
    // counted in was also counted out.
    EXPECT_EQ(m_Mgr->FormatStatistic(0), "------Status Statistic, CurWorldId:0------\n");
}

// A status that piles onto a live one or loses to a higher level is never made, but it draws
// its id as one that joins does, and it is not counted.
TEST_F(StatusTest, PiledAndRefusedStatusesDrawTheirIds) {
    SNpc* npc = Make(11);
    ASSERT_NE(npc, nullptr);
    const unsigned poison = Add(npc, npc, kPoison);
    ASSERT_NE(poison, 0u);
    EXPECT_EQ(Add(npc, npc, kPoison), 0u);  // piles
    const unsigned strong = Add(npc, npc, kStrong);
    // With poison holding id n, the pile drew n + 1 and this one gets n + 2. The refused kWeak
    // then draws n + 3, which leaves n + 4 for kShield.
    EXPECT_EQ(strong, poison + 2);
    EXPECT_EQ(Add(npc, npc, kWeak), 0u);  // a lower level of the group
    EXPECT_EQ(Add(npc, npc, kShield), strong + 2);
    EXPECT_EQ(npc->GetStatusList().FindStatusByTpltID(kPoison)->GetCurPileCount(), 2);
    EXPECT_EQ(m_Mgr->GetStatisticCount(kPoison), 1);
    EXPECT_EQ(m_Mgr->GetStatisticCount(kWeak), 0);
    Release(npc->GetIndex());
    EXPECT_EQ(m_Mgr->FormatStatistic(0), "------Status Statistic, CurWorldId:0------\n");
}

TEST_F(StatusTest, RemovalsLookupsAndFilters) {
    SNpc* npc = Make(11);
    SNpcStatusList& list = npc->GetStatusList();
    const unsigned a = list.AddStatus(npc->GetIndex(), kMark, 0, 0, 4, 9, nullptr, 0, 0, -2);
    // This mark is given both 5 and 77 for its first value slot. The 77 wins, so the lookups below
    // find it by 77 and not by 5.
    const unsigned b = list.AddStatus(npc->GetIndex(), kMark, 0, 0, 5, 9, nullptr, 0, 77, -2);
    Add(npc, npc, kPoison);
    EXPECT_EQ(list.CalcStatusNumByTpltID(kMark), 2);
    EXPECT_TRUE(list.FilterStatusByTemplateId(kMark, 4, 0));
    EXPECT_TRUE(list.FilterStatusByTemplateId(kMark, -1, 2));
    EXPECT_FALSE(list.FilterStatusByTemplateId(kMark, 5, 3));
    EXPECT_TRUE(list.FilterStatusyByTemplateIDUInt(kMark, 77));  // u0 replaced p0
    EXPECT_FALSE(list.FilterStatusyByTemplateIDUInt(kMark, 5));
    // Picks the marks whose slot 1 holds 9 and sets their slot 2 to 3. Both marks were added with
    // 9 there.
    list.ChgStatusIntValByTmpId(kMark, 1, 9, 2, 3);
    EXPECT_EQ(list.FindStatusInstanceByID(a)->GetIntVal(2), 3);
    EXPECT_TRUE(list.IsHaveStatusByCate(2));
    EXPECT_TRUE(list.IsHaveStatusByGroupID(5));
    EXPECT_EQ(m_Mgr->FormatStatistic(1),
              "------Status Statistic, CurWorldId:0------\nTmpId:5 Num:2\nTmpId:3 Num:1\n");
    EXPECT_EQ(m_Mgr->FormatStatistic(3), "------Status Statistic, CurWorldId:0------\n");
    // Only the first of the two marks dies here; the second one stays alive.
    list.RmvStatusByTemplateID(kMark, 0);
    EXPECT_EQ(list.FindStatusInstanceByID(a), nullptr);
    EXPECT_NE(list.FindStatusInstanceByID(b), nullptr);
    // Killed statuses stay counted until the tick.
    EXPECT_EQ(list.GetSize(), 3);
    list.RmvStatusByCate(2);
    EXPECT_FALSE(list.IsHaveStatusByTemplateID(kPoison));
    list.Active1FPS();
    // The sweep takes out the first mark and the poison, both killed above, and leaves the second
    // mark. DirectRmvAll then empties the list without waiting for a tick.
    EXPECT_EQ(list.GetSize(), 1);
    list.DirectRmvAll();
    EXPECT_EQ(list.GetSize(), 0);

    // Death removes the statuses whose template says so.
    Add(npc, npc, kHaste);
    Add(npc, npc, kShield);
    list.OnDeathIn(-1);
    EXPECT_EQ(Live(npc), std::vector<unsigned>{kShield});
}

TEST_F(StatusTest, ScriptsLoadPerTemplateAndNeedThePreload) {
    ASSERT_TRUE(zortest::WriteFile("./scripts/status/statusevent/15.lua",
                                   "StatusEnv.OnJump = function() Jumped = 1 end\n"));
    // A script file is named after its template's id. One that does not compile must not fail the
    // whole reload or keep 15.lua from working, whereas a missing preload.lua makes both
    // ReloadScripts and Init fail.
    ASSERT_TRUE(zortest::WriteFile("./scripts/status/statusevent/14.lua", "this is no lua"));
    ASSERT_TRUE(m_Mgr->ReloadScripts());
    SNpc* npc = Make(11);
    Add(npc, npc, kEcho);
    npc->GetStatusList().OnJump();
    EXPECT_EQ(Eval("Jumped"), "1");
    EXPECT_EQ(Eval("StatusMgr:IsCate(1, 1)"), "1");
    ASSERT_EQ(std::remove("./scripts/status/preload.lua"), 0);
    EXPECT_FALSE(m_Mgr->ReloadScripts());
    EXPECT_FALSE(m_Mgr->Init());
}

TEST_F(StatusTest, ClientRemovalOnlyForManualStatusesTheScriptAllows) {
    SNpc* npc = Make(11);
    SNpcStatusList& list = npc->GetStatusList();
    const unsigned manual = Add(npc, npc, kHaste);
    const unsigned other = Add(npc, npc, kPoison);
    // Two refusals: the status is there but its template is not manual, and the next id belongs to
    // no status at all.
    EXPECT_FALSE(list.RmvStatusByClient(other));
    EXPECT_FALSE(list.RmvStatusByClient(12345));
    EXPECT_TRUE(list.RmvStatusByClient(manual));
    EXPECT_NE(list.FindStatusInstanceByID(other), nullptr);
    // A manual status whose "OnReqRmv" answers 0 stays.
    ASSERT_TRUE(
        Run("StatusEnv.PreCond = function(self, t) return 1 end\n"
            "StatusEnv.OnReqRmv = function(self, t, s) return 0 end"));
    ASSERT_TRUE(Run("StatusEnv.OnStatusIn = function(self, t, s, l, n) return n end"));
    const unsigned scripted = Add(npc, npc, kScripted);
    ASSERT_NE(scripted, 0u);
    EXPECT_FALSE(list.RmvStatusByClient(scripted));  // not manual
    EXPECT_NE(list.FindStatusInstanceByID(scripted), nullptr);
}

TEST_F(StatusTest, HandlersGetTheirArgumentsVetoAndFilter) {
    SNpc* npc = Make(11);
    SNpc* other = Make(11);
    SNpcStatusList& list = npc->GetStatusList();
    // No "PreCond" refuses the template that asks for one.
    EXPECT_EQ(Add(npc, other, kScripted), 0u);
    ASSERT_TRUE(Run(R"(
        Calls = {}
        local function log(...)
            local t = {...}
            for i = 1, select('#', ...) do t[i] = tostring(t[i]) end
            Calls[#Calls + 1] = table.concat(t, ',')
        end
        StatusEnv.PreCond = function(self, t, s, l, a, b) log(t, a, b) return 1 end
        StatusEnv.OnAdd = function(self, t, s, l, a, b, f) log(t, a, b, f) end
        StatusEnv.OnBloodDmgIn = function(self, t, s, o, d, c, e) return d * 2 end
        StatusEnv.OnStatusIn = function(self, t, s, l, n) if n == 3 then return 0 end return n end
        StatusEnv.OnSkillOut = function(self, t, s, o, id) end
        StatusEnv.OnExplodeIn = function(self, t, s, o, v) error('boom') end
    )"));
    ASSERT_NE(npc->GetStatusList().AddStatus(other->GetIndex(), kScripted, 7, 8, 0, 0, nullptr, 0, 0, -2),
              0u);
    // PreCond runs before OnAdd, and both get the template id 8 followed by the two arguments of
    // the add, 7 and 8. OnAdd has one more argument, which is 0 here.
    EXPECT_EQ(Eval("Calls[1]"), "8,7,8");
    EXPECT_EQ(Eval("Calls[2]"), "8,7,8,0");
    // The arguments reach the handlers in order, the status and the actor as objects or nil.
    ASSERT_TRUE(Run(
        "StatusEnv.OnMoved = function(...) Moved = select('#', ...) .. ':' .. type((select(3, ...))) end"));
    list.OnMoved();
    EXPECT_EQ(Eval("Moved"), "3:userdata");
    ASSERT_TRUE(
        Run("StatusEnv.OnCommonEvent = function(self, t, s, k, a, b) Common = select('#', k, a, b) .. ':' .. "
            "k .. a .. b end"));
    list.OnCommonEvent(9, 4, 0);
    // The count of 3 shows that the final 0 is passed as an argument of its own and not left out.
    EXPECT_EQ(Eval("Common"), "3:940");
    // Filters pass values on; a veto refuses; a missing handler and an error give the default.
    EXPECT_EQ(list.OnBloodDmgIn(other->GetIndex(), 10, 0, 0), 20);
    EXPECT_EQ(list.OnBloodDmgIn(other->GetIndex(), 0, 0, 0), 0);
    // StatusEnv has no OnManaDmgIn, so the damage comes back unchanged. The next check reaches a
    // handler that raises an error, and its input of 33 comes back in the same way.
    EXPECT_EQ(list.OnManaDmgIn(other->GetIndex(), 10, 0, 0), 10);
    EXPECT_EQ(list.OnExplodeIn(other->GetIndex(), 33), 33);
    // A handler that runs but returns nothing counts as answering 0, unlike a missing or failing
    // one, which would have given 42.
    EXPECT_EQ(list.OnSkillOut(-1, 42), 0u);  // ran without a value
    EXPECT_EQ(list.OnCommonFilter(3, 0, 0), 0);
    EXPECT_EQ(list.OnCommonFilter(3, 6, 0), 6);
    // OnStatusIn of the scripted status answers 0 for template 3, which is kPoison, and so blocks
    // the add. For kShield it returns the id it was given and the add goes on.
    EXPECT_EQ(Add(npc, npc, kPoison), 0u);
    EXPECT_NE(Add(npc, npc, kShield), 0u);
    // A status that does not listen passes the value through without a call.
    SNpc* plain = Make(11);
    Add(plain, plain, kShield);
    EXPECT_EQ(plain->GetStatusList().GetCounter(kStatusEvBloodDmgIn), 0u);
    EXPECT_EQ(plain->GetStatusList().OnBloodDmgIn(npc->GetIndex(), 10, 0, 0), 10);
}

// T.Kill(id) removes a status of the test actor by id from inside a handler.
SNpc* g_Target = nullptr;
// Works on g_Target, which must be set before a handler can call it. A Lua number is a double and
// holds any 32-bit id exactly. Returning 0 tells Lua that there are no results.
int LuaKill(lua_State* L) {
    g_Target->GetStatusList().RmvStatusByID(unsigned(lua_tonumber(L, 1)));
    return 0;
}

TEST_F(StatusTest, TheGuardStopsReentryAndNestedRemovalsRunAtOnce) {
    SNpc* npc = Make(11);
    g_Target = npc;
    const luaL_Reg fns[] = {{"Kill", LuaKill}, {nullptr, nullptr}};
    ASSERT_TRUE(SGetScriptEnv()->Register("T", fns));
    // Each removal kills both statuses again from inside its handler.
    ASSERT_TRUE(Run(R"(
        Rmv = {}
        StatusEnv.OnRmv = function(self, t, s, reason)
            Rmv[#Rmv + 1] = s:GetID()
            T.Kill(First) T.Kill(Second)
        end
    )"));
    SNpcStatusList& list = npc->GetStatusList();
    const unsigned a = Add(npc, npc, kEcho), b = Add(npc, npc, kEcho);
    ASSERT_TRUE(a != 0 && b != 0);
    // The ids are known only after the adds, and the handler reads both globals, so they must be
    // set before the first removal.
    ASSERT_TRUE(Run("First = " + std::to_string(a) + " Second = " + std::to_string(b)));
    // Killing a records a and marks it dead, so Kill(First) inside its handler does nothing.
    // Kill(Second) then runs b's handler, which records b and finds both already dead. That gives
    // two entries, a before b.
    list.RmvStatusByID(a);
    // a's handler removed b at once (b's handler ran inside it); neither ran twice.
    EXPECT_EQ(Eval("#Rmv .. ':' .. Rmv[1] .. ':' .. Rmv[2]"),
              "2:" + std::to_string(a) + ":" + std::to_string(b));
    EXPECT_TRUE(Live(npc).empty());
    EXPECT_EQ(list.GetCounter(kStatusEvRmv), 2u);  // counted until the tick
    list.Active1FPS();
    EXPECT_EQ(list.GetCounter(kStatusEvRmv), 0u);

    // The guard: an event raised again from its own handler on the same status returns the
    // default at once.
    ASSERT_TRUE(Run(R"(
        Depth = 0
        StatusEnv.OnExplodeIn = function(self, t, s, o, v)
            Depth = Depth + 1
            return T.Explode(v) + 1
        end
    )"));
    // Lua takes a plain function pointer, so the lambda below cannot capture the local list; a
    // static pointer can be used without a capture.
    static SNpcStatusList* s_List = nullptr;
    s_List = &list;
    const luaL_Reg more[] = {{"Explode",
                              [](lua_State* L) {
                                  lua_pushnumber(L, s_List->OnExplodeIn(-1, int(lua_tonumber(L, 1))));
                                  return 1;
                              }},
                             {nullptr, nullptr}};
    ASSERT_TRUE(SGetScriptEnv()->Register("T", more));
    Add(npc, npc, kEcho);
    // The handler raises the event again with 10. The guard answers that inner call with its
    // input, 10, without running the script, and the outer handler adds 1, so the result is 11 at
    // a depth of 1.
    EXPECT_EQ(list.OnExplodeIn(-1, 10), 11);
    EXPECT_EQ(Eval("Depth"), "1");
}

TEST_F(StatusTest, TimeTriggersAndCountdown) {
    SNpc* npc = Make(11);
    ASSERT_TRUE(
        Run("Ticks = 0\nStatusEnv.PreCond = function() return 1 end\n"
            "StatusEnv.OnTime = function() Ticks = Ticks + 1 end"));
    SStatus* s = nullptr;
    Add(npc, npc, kScripted, &s, 2500);
    ASSERT_NE(s, nullptr);
    // Active takes the elapsed milliseconds and then the time in seconds. With a 300 ms trigger,
    // 1000 ms fire it three times and leave 100, so the next 200 ms are enough for a fourth.
    s->Active(1000, 0);
    EXPECT_EQ(Eval("Ticks"), "3");  // every 300 ms, 100 ms kept
    s->Active(200, 0);
    EXPECT_EQ(Eval("Ticks"), "4");
    s->ResetTimeTriggerParam(0);
    s->Active(1000, 0);
    EXPECT_EQ(Eval("Ticks"), "4");
    // 2500 less the 1000, 200 and 1000 ms that have passed. Setting the trigger to 0 stopped the
    // script calls but not the countdown.
    EXPECT_EQ(s->GetPersist(), 300);
    // While suspended, a step takes nothing off the duration; the second call lets it run again,
    // and 1000 ms against the remaining 300 end the status at 0, not below.
    s->SuspendResume();
    s->Active(1000, 0);
    EXPECT_EQ(s->GetPersist(), 300);
    s->SuspendResume();
    s->Active(1000, 0);
    EXPECT_TRUE(s->IsKilled());
    EXPECT_EQ(s->GetPersist(), 0);

    // The hour trigger fires once in its hour, not again later in it.
    ASSERT_TRUE(Run("Ticks = 0"));
    SStatus* h = nullptr;
    Add(npc, npc, kHourly, &h);
    ASSERT_NE(h, nullptr);
    _ZOR_DATETIME dt{2026, 12, 27, 12, 0, 5, 0};
    const uint32_t noon = uint32_t(SFromDataTime(dt));
    // One step for every second of an hour, so the trigger's condition is met again and again
    // while only the first match may fire. The step 86400 seconds after the start is in the same
    // hour of the next day and fires again.
    for (uint32_t t = noon; t < noon + 3600; t += 1) h->Active(1000, t);
    EXPECT_EQ(Eval("Ticks"), "1");
    h->Active(1000, noon + 86400);
    EXPECT_EQ(Eval("Ticks"), "2");
    EXPECT_LT(h->GetPersist(), 0);  // endless
}

TEST_F(StatusTest, DurationsAndPiles) {
    SNpc* npc = Make(11);
    SStatus* e = nullptr;
    Add(npc, npc, kEndless, &e);
    // An endless duration is held as -1 and the change is plain addition, so 500 more gives 499
    // and the status now runs out.
    e->ModPersist(500);
    EXPECT_EQ(e->GetPersist(), 499);
    e->ModPersistLimit(100);  // the template's ceiling is endless: nothing
    EXPECT_EQ(e->GetPersist(), 499);
    SStatus* p = nullptr;
    Add(npc, npc, kPoison, &p);
    // The extension stops at the template's ceiling of 10000, and taking off more than is left
    // stops at 0.
    p->ModPersistLimit(50000);
    EXPECT_EQ(p->GetPersist(), 10000);
    p->ModPersist(-20000);
    EXPECT_EQ(p->GetPersist(), 0);
    p->ChgPersist(4000);
    // A duration argument of -1 leaves the 4000 as it is. The pile goes from 1 to 2 to 3, and the
    // third call changes nothing because 3 is the limit.
    p->IncPile(-1, 0, 0);
    p->IncPile(-1, 0, 0);
    p->IncPile(-1, 0, 0);
    EXPECT_EQ(p->GetCurPileCount(), 3);
    EXPECT_EQ(p->GetPersist(), 4000);
    p->DecPile();
    p->DecPile();
    EXPECT_FALSE(p->IsKilled());
    // Two removals brought the pile from 3 to 1 with the status still alive; taking the last one
    // kills it.
    p->DecPile();
    EXPECT_TRUE(p->IsKilled());
    // ModPersist does nothing to a killed status, while ChgPersist still writes its value.
    p->ModPersist(100);
    EXPECT_EQ(p->GetPersist(), 4000);
    p->ChgPersist(7);
    EXPECT_EQ(p->GetPersist(), 7);
}

TEST_F(StatusTest, ClientMessages) {
    SMap* map = AddMap(7);
    TestPlayer& me = AddPlayer(map, {100, 100, 0});
    TestPlayer& near = AddPlayer(map, {200, 100, 0});
    SNpc* wolf = Make(11);
    Place(wolf, map, {150, 100, 0});
    const uint32_t meId = me.body->GetId();

    // Visible to all on a body: the owner gets 101, the others 100; removal 102 to everyone.
    SStatus* s = nullptr;
    const unsigned id = Add(me.body, me.body, kHaste, &s);
    ASSERT_EQ(me.connection.sent.size(), 1u);
    // The owner's message holds the status id, template, duration and pile count. The one for
    // others starts with the owner's actor id and tells neither duration nor pile.
    EXPECT_EQ(me.connection.sent[0], Msg().U8(101).U32(id).U16(kHaste).U32(60000).U8(1).s);
    ASSERT_EQ(near.connection.sent.size(), 1u);
    EXPECT_EQ(near.connection.sent[0], Msg().U8(100).U32(meId).U32(id).U16(kHaste).s);
    me.body->GetStatusList().RmvStatusByID(id);
    EXPECT_EQ(me.connection.sent.back(), Msg().U8(102).U32(meId).U32(id).s);
    EXPECT_EQ(near.connection.sent.back(), Msg().U8(102).U32(meId).U32(id).s);

    // An explicit duration sends 103 before 101; piles send 103 with op 1. Owner only.
    me.connection.sent.clear();
    near.connection.sent.clear();
    const unsigned pid = Add(me.body, me.body, kPoison, nullptr, 777);
    Add(me.body, me.body, kPoison);
    // Two messages come from the first add and one from the pile. In 103 the byte after the id
    // says what the last number is: 0 for a duration, here 777, and 1 for a pile count, here 2.
    ASSERT_EQ(me.connection.sent.size(), 3u);
    EXPECT_EQ(me.connection.sent[0], Msg().U8(103).U32(pid).U8(0).U32(777).s);
    EXPECT_EQ(me.connection.sent[1], Msg().U8(101).U32(pid).U16(kPoison).U32(777).U8(1).s);
    EXPECT_EQ(me.connection.sent[2], Msg().U8(103).U32(pid).U8(1).U32(2).s);
    EXPECT_TRUE(near.connection.sent.empty());

    // Sync 0 sends nothing, sync 2 on a monster nothing either.
    me.connection.sent.clear();
    Add(me.body, me.body, kMark);
    Add(wolf, wolf, kPoison);
    wolf->GetStatusList().RmvStatusByTemplateID(kPoison, 1);
    EXPECT_TRUE(me.connection.sent.empty());
    EXPECT_TRUE(near.connection.sent.empty());

    // The snapshot lists what the viewer may see, at most 50 records in list order.
    wolf->GetStatusList().DirectRmvAll();
    me.connection.sent.clear();
    Msg want;
    want.U8(99).U32(wolf->GetId());
    Add(wolf, wolf, kMark);  // sync 0: not listed
    Add(wolf, wolf, kCamp);  // the wolf has no camp
    for (int i = 0; i < 60; ++i) {
        const unsigned sid = Add(wolf, wolf, kAura);
        ASSERT_NE(sid, 0u);
        // 60 auras are added but only the first 50 are expected, so the snapshot must cut off at
        // the end of the list and not at its start.
        if (i < kStatusSnapshotMax) want.U32(sid).U16(kAura);
    }
    // Drops what the adds themselves sent, so that the snapshot is the only message left to
    // compare.
    me.connection.sent.clear();
    wolf->GetStatusList().SyncAllMin(me.player->GetIndex());
    ASSERT_EQ(me.connection.sent.size(), 1u);
    // The head takes 5 bytes, a type and the actor id, and each record 6, a status id and a 16-bit
    // template: 305 in all.
    EXPECT_EQ(me.connection.sent[0].size(), 5u + 6u * 50u);
    EXPECT_EQ(me.connection.sent[0], want.s);
    // Camp visibility reaches the players of the owner's camp only.
    wolf->GetStatusList().DirectRmvAll();
    // Both camps are set before the add, because the receivers are chosen when the status goes on.
    // The player me is not put into camp 2 and must get nothing.
    wolf->SetUnaryAttr(npc_unary_camp, 2);
    near.body->SetUnaryAttr(npc_unary_camp, 2);
    me.connection.sent.clear();
    near.connection.sent.clear();
    const unsigned cid = Add(wolf, wolf, kCamp);
    EXPECT_TRUE(me.connection.sent.empty());
    ASSERT_EQ(near.connection.sent.size(), 1u);
    EXPECT_EQ(near.connection.sent[0], Msg().U8(100).U32(wolf->GetId()).U32(cid).U16(kCamp).s);
    near.connection.sent.clear();
    wolf->GetStatusList().SyncAllMin(near.player->GetIndex());
    ASSERT_EQ(near.connection.sent.size(), 1u);
    EXPECT_EQ(near.connection.sent[0], Msg().U8(99).U32(wolf->GetId()).U32(cid).U16(kCamp).s);

    // Nothing visible: no message.
    me.body->GetStatusList().DirectRmvAll();
    Add(me.body, me.body, kMark);
    near.connection.sent.clear();
    me.body->GetStatusList().SyncAllMin(near.player->GetIndex());
    EXPECT_TRUE(near.connection.sent.empty());
}

}  // namespace
