#include "server/zor_scriptapi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "actor/zor_npc.h"
#include "assembly/tests/zor_boundfixture.h"
#include "assembly/zor_scriptapigen.h"
#include "assembly/zor_testapigen.h"
#include "center/zor_centergmcmd.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "script/zor_scriptbind.h"
#include "script/zor_scriptconsts.h"
#include "server/tests/zor_coretest.h"
#include "tests/support/zor_recordingproc.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "task/zor_worldglobaltaskagentmgr.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

int32_t STestRootSum(int32_t a, int32_t b) {
    return a + b;
}

namespace {

using namespace zortest;

// Runs text as a chunk: "=" and its results through tostring, joined by ",", or "!" and
// the error message without the chunk's position and the final new line.
std::string Eval(lua_State* L, const std::string& text) {
    int top = lua_gettop(L);
    std::string out;
    if (luaL_loadstring(L, text.c_str()) != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
        std::string message = lua_tostring(L, -1);
        size_t at = message.rfind("]:1: ");
        if (message.compare(0, 8, "[string ") == 0 && at != std::string::npos) message.erase(0, at + 5);
        if (!message.empty() && message.back() == '\n') message.pop_back();
        out = "!" + message;
    } else {
        out = "=";
        for (int i = top + 1; i <= lua_gettop(L); ++i) {
            lua_getglobal(L, "tostring");
            lua_pushvalue(L, i);
            lua_call(L, 1, 1);
            out += std::string(i > top + 1 ? "," : "") + lua_tostring(L, -1);
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    return out;
}

// A world core of the test thread with the world package, the test package, and the test
// objects T (an STestBound) and C (an STestBoundChild).
class ScriptApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.SetWorldId(2);
        ASSERT_TRUE(world_.UseCompressorAndScript("World2"));
        L = world_.GetScriptEnv()->GetState();
        ASSERT_EQ(tolua_zor_world_all_open(L), 1);
        SReg_zor_test_all(L);
        SScriptSetGlobalObj(L, "T", &bound_, "STestBound");
        SScriptSetGlobalObj(L, "C", &child_, "STestBoundChild");
    }

    STestRunnerMgr mgr_;
    STestWorldCore world_;
    SOnCore on_{&world_, &mgr_};
    lua_State* L = nullptr;
    STestBound bound_;
    STestBoundChild child_;
};

constexpr const char* kNumExpected = "'number' expected.";

TEST_F(ScriptApiTest, BindingConventions) {
    struct Case {
        const char* text;
        std::string want;  // exact, or a prefix when it ends in "..."
    };
    const Case cases[] = {
        // Numbers into integer parameters: truncated toward zero, unsigned through 64 bits.
        {"return T:Num(7.9), T:Num(-7.9)", "=7,-7"},
        {"return T:UNum(-1), T:UNum(4294967296 + 5)", "=4294967295,5"},
        {"return T:Num(2^31), T:Num(-2^40), T:Num(0/0), T:Num(1e300)",
         "=2147483647,-2147483648,0,2147483647"},
        {"return T:Wide(2^40)", "=1099511627776"},
        {"return T:Num('12')", "=12"},               // a string that reads as a number passes
        {"return T:Truth(3), T:Truth(-3)", "=1,0"},  // truth values are numbers
        // Texts: a number passes, nil reaches the function as "", a null result is nil.
        {"return T:Text(5), T:Text(nil), T:NullText()", "=5,,nil"},
        // Defaults of absent optional arguments; a present one must pass its check.
        {"return T:Def(1)", "=1,5,,nil"},
        {"return T:Def(1, 2, 'x', T), T:Def(1, 2, 'x', C)", "=1,2,x,obj,1,2,x,obj"},
        {"return T:Def(1, nil)",
         "!error in function 'Def'.\n     argument #3 is 'nil'; " + std::string(kNumExpected)},
        // Overloads in the order listed: the first form, then the next.
        {"return T:Pick(1, 2), T:Pick('a'), T:Pick(4)", "=3,-1,-1"},
        {"return T:Pick()",
         "!error in function 'Pick'.\n     argument #2 is '[no object]'; 'string' expected."},
        // Objects: the same object is the same value; null is nil; a derived class passes.
        {"return T:Self() == T, T:Self() == T:Self(), T:Null()", "=true,true,nil"},
        {"return T:Take(C), T:Take(nil)", "=7,0"},
        {"return T:Take(5)",
         "!error in function 'Take'.\n     argument #2 is 'number'; 'STestBound' expected."},
        // Calling form and count: plain call, nil self, one argument too many or too few.
        {"return T.Num(5)",
         "!error in function 'Num'.\n     argument #1 is 'number'; 'STestBound' expected."},
        {"return STestBound.Num(nil, 5)", "!invalid 'self' in function 'Num'"},
        {"return T:Num(1, 2)",
         "!error in function 'Num'.\n     argument #3 is 'number'; '[no object]' expected."},
        {"return T:Num()",
         "!error in function 'Num'.\n     argument #2 is '[no object]'; " + std::string(kNumExpected)},
        {"return T:Num('x')",
         "!error in function 'Num'.\n     argument #2 is 'string'; " + std::string(kNumExpected)},
        // Only bound entries exist: a listed function, class or root function is nil.
        {"return T.Missing, SNotYet, SNotThere, SNotBound, STestRootSum(2, 3)", "=nil,nil,nil,nil,5"},
        // Variables: read and assigned as fields; numbers truncated, unsigned through 64 bits.
        {"T.Lv = 9.7 T.SvrId = -1 return T.Lv, T.SvrId, T.Name", "=9,4294967295,Bound"},
        {"T.Lv = 'x'", "!invalid type in variable assignment.\n     value is 'string'; 'number' expected."},
        {"return STestBound.Lv", "!invalid 'self' in accessing variable 'Lv'"},  // no object behind it
        // Root functions of the world package follow the same rules.
        {"return SGetValBit(5, 2) ~= 0, SGetValBit(5, 1), SGetValBit(5, 32)", "=true,0,0"},
        {"return SGetChgedValBit(7.9, 0, 0), SGetChgedValBit(-7.9, 0, 1), SGetChgedValBit(6, 33, 1)",
         "=6,-7,0"},
        {"return SGetValBit('x', 1)",
         "!error in function 'SGetValBit'.\n     argument #1 is 'string'; " + std::string(kNumExpected)},
        {"return SGetValBit(1, 2, 3)",
         "!error in function 'SGetValBit'.\n     argument #3 is 'number'; '[no object]'..."},
        {"return SLogicRand(0), SGetCurWorldId(), SLogicRandPercent(0), SLogicRandPercent(100)", "=0,2,0,1"},
        {"return SSDo('ranBySSDo = 3'), ranBySSDo, SSDo('error(1)')", "=1,3,0"},
        {"return SStringRes.Id2String(5)",
         "!error in function 'Id2String'.\n     argument #1 is 'number'; 'SStringRes'..."},
        {"return SGetStringRes(), SIdToString(1)", "=nil,"},  // no string table on this core
        {"return SGetGBoss():GetCurLife()", "=0"},            // the process-wide boss, idle
    };
    for (const Case& c : cases) {
        std::string got = Eval(L, c.text);
        std::string want = c.want;
        if (want.size() > 3 && want.compare(want.size() - 3, 3, "...") == 0)
            EXPECT_EQ(got.substr(0, want.size() - 3), want.substr(0, want.size() - 3)) << c.text;
        else
            EXPECT_EQ(got, want) << c.text;
    }
    EXPECT_EQ(Eval(L, "T:Store(9.5) return 1"), "=1");
    EXPECT_EQ(bound_.m_Stored, 9);
    EXPECT_EQ(bound_.m_Lv, 9);
    Eval(L, "T.Name = 5");
    EXPECT_EQ(bound_.m_Name, "Bound");  // a read-only variable keeps its value
}

// A map's identity, script data and walks through the global M.
TEST_F(ScriptApiTest, MapFunctions) {
    ASSERT_TRUE(g_ZoneStore.Init(1));
    {
        SMap map;
        ASSERT_EQ(map.InitArea(4, 12, 2 * kZoneEdge, kZoneEdge, 1, 3), 1);
        map.SetInstanceId(9);
        SScriptSetGlobalObj(L, "M", &map, "SMap");
        const struct {
            const char* text;
            const char* want;
        } cases[] = {
            {"return M:GetTemplateID(), M:GetInstanceId(), M:GetRuntimeId(), M:GetInstanceLv(), "
             "M:GetInstanceMode(), "
             "M:GetPlayerCount()",
             "=12,9,5,1,3,0"},
            {"M:SetData(1, 7) M:ModData(1, 2) M:SetUData(4, 1) return M:GetData(1), M:GetUData(1), "
             "M:GetData(4)",
             "=9,9,0"},
            {"M:RestartIterPlayer() M:RestartIterNpc() return M:IterPlayer(), M:IterNpc(), "
             "M:IterNpc('wolves')",
             "=nil,nil,nil"},
        };
        for (const auto& c : cases) EXPECT_EQ(Eval(L, c.text), c.want) << c.text;
    }
    g_ZoneStore.Unit();
}

// The actor's class through the global N (a monster off any map) and its numeric Num.
TEST_F(ScriptApiTest, ActorFunctions) {
    auto npc = std::make_unique<SNpc>();
    ASSERT_TRUE(npc->Init(7, 4000));
    SScriptSetGlobalObj(L, "N", npc.get(), "SNpc");
    SScriptSetGlobalObj(L, "Num", &npc->GetNumeric(), "SNpcNumeric");
    npc->SetPos({10, -20, 30});
    npc->SetCompoundAttr(15, compound_base_idx, 12);
    struct Case {
        const char* text;
        std::string want;
    };
    const Case cases[] = {
        // Names the script and the C++ side spell differently, and a truth value as a number.
        {"return N:GetID(), N:GetIndex(), N:IsPlayer(), N:GetLevel(), N:GetPlayer()", "=4000,7,0,1,nil"},
        // Integer arguments with the member defaulting to current: (100 + 50) * (100 + 20) / 100.
        {"N:ModLifeUpLimit(1, 50) N:SetLifeUpLimit(2, 20) return N:GetLifeUpLimit(), N:GetLifeUpLimit(1)",
         "=180,50"},
        {"N:SetElemAttr(1, 2, 1, 40) N:ModElemAttr(1, 2, 1, 2.9)"
         "return N:GetElemAttr(1, 2, 1), N:GetElemAttr(1, 2)",
         "=42,42"},
        {"N:SetLife(90) N:ModLifeP(-50) return N:GetLife(), N:GetLifePercent()", "=0,0"},
        // Texts: stored at most 31 bytes, nil as empty.
        {"N:SetName('Grey Wolf') return N:GetName()", "=Grey Wolf"},
        {"N:SetName(string.rep('x', 40)) return #N:GetName()", "=31"},
        {"N:SetName(nil) return N:GetName()", "="},
        // Out of range: an element or member past its end reads 0 and writes nothing (value 5 of
        // element 0 would be value 0 of element 1); a number beyond the parameter's range
        // arrives as its nearest end.
        {"N:SetElemAttr(5, 0, 1, 40) N:ModElemAttr(0, 5, 1, 40)"
         "return N:GetElemAttr(5, 0, 1), N:GetElemAttr(1, 0, 1), N:GetLifeUpLimit(4), N:GetLifeUpLimit(-1)",
         "=0,0,0,0"},
        {"N:SetWeaponEnergy(2^40) N:SetStrength(-2^40) return N:GetStrength()", "=0"},
        // A function listed without a result gives none.
        {"return N:ChgPKMode(1)", "="},
        // Checks: nil self, plain call form, wrong kinds, one argument too many.
        {"return SNpc.GetLife(nil)", "!invalid 'self' in function 'GetLife'"},
        {"return N.GetLife()",
         "!error in function 'GetLife'.\n     argument #1 is '[no object]'; 'SNpc' expected."},
        {"N:SetLife('x')",
         "!error in function 'SetLife'.\n     argument #2 is 'string'; " + std::string(kNumExpected)},
        {"N:SyncBodyEF(N, 1, 2)",
         "!error in function 'SyncBodyEF'.\n     argument #2 is 'SNpc'; 'SPlayer' expected."},
        {"return N:GetLifeUpLimit(3, 3)",
         "!error in function 'GetLifeUpLimit'.\n     argument #3 is 'number'; '[no object]' expected."},
        {"return Num:CalcDamageVal(), SNpcNumeric.CalcDamageVal(nil)",
         "!invalid 'self' in function 'CalcDamageVal'"},
        {"return Num:CalcDamageVal()", "=0"},
        // Unary attributes; SetPKMode answers with the stored mode.
        {"N:SetCamp(3) N:SetNpcTitleColor(5) return N:GetCamp(), N:GetNpcTitleColor(), N:SetPKMode(2), "
         "N:GetPKMode()",
         "=3,5,2,2"},
        // Compound attributes: the member given, else the current one (run speed 100 + 30, a
        // negative current as 0); one past the members reads 0.
        {"N:ModRunSpeed(1, 30) N:ModPhyVal(0, 7) N:ModMiniStunRist(0, -4)"
         "return N:GetRunSpeed(), N:GetRunSpeed(1), N:GetPhyVal(0), N:GetMiniStunRist(), N:GetRunSpeed(4)",
         "=130,30,7,0,0"},
        {"return N:GetIgnoreDefDamage(), N:GetFinalDecDamage()", "=12,0"},
        // Kinds, and the kind as a number.
        {"N:ChgToDialoger() local t, d, n = N:GetType(), N:IsDialoger(), N:IsNormal() N:ChgToNormal()"
         "return t, d, n, N:GetType(), N:IsNormal(), N:IsCreature()",
         "=2,1,0,1,1,0"},
        {"N:ChgGhostState(1) local a = N:IsAlive() N:ChgGhostState(0) return a, N:IsAlive(), N:IsDead()",
         "=0,1,0"},
        {"return N:GetPosX(), N:GetPosY(), N:GetPosZ(), N:GetNumeric() == Num, N:IsVisible()",
         "=10,-20,30,true,1"},
        // Levels are clamped to 1..255; LevelUp goes one above the current level.
        {"N:SetLevel(300) local a = N:GetLevel() N:SetLevel(0) N:LevelUp() return a, N:GetLevel()", "=255,2"},
        // A figure slot past the last reads 1; an actor on no map has none.
        {"return N:GetFigure(30), tostring(N:GetMap())", "=1,nil"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(L, c.text), c.want) << c.text;
    // The state flags, set on and off by their script forms (SetAbleAttacked(0) forbids attacks).
    EXPECT_EQ(Eval(L,
                   "N:EnablePopup(0) N:EnableChkDynamic(1) N:SetForceShowBlood(1) N:SetEnableShowVip(1)"
                   "N:SetEnableShowVip(0) N:SetAbleAttacked(0) N:ChgFigure(3, 77) N:ChgRide(9)"
                   "N:ModExplodeRist(1, 5) N:ModLifeRec(0, 6) N:SetActAccPercent(40)"),
              "=");
    EXPECT_EQ(npc->GetUnaryAttr(npc_unary_stateflag), (kNpcStateInit & ~kNpcStatePopup) |
                                                          kNpcStateChkDynamic | kNpcStateNoAttack |
                                                          kNpcStateForceShowBlood);
    EXPECT_EQ(npc->GetFigure(3, true), 77u);
    EXPECT_EQ(npc->GetFigure(kNpcFigureWholeSlot, true), 9u);
    EXPECT_EQ(npc->GetCompoundAttr(5, compound_append_idx), 5);
    EXPECT_EQ(npc->GetCompoundAttr(57, compound_base_idx), 6);
    EXPECT_EQ(npc->GetUnaryAttr(npc_unary_actacc), 40);
    EXPECT_EQ(npc->GetWeaponEnergy(), ZOR_NPC_WEAPON_ENERGY_LMT);
    EXPECT_EQ(npc->GetCompoundAttr(20 + 5 * 1 + 2, compound_append_idx), 42);
    EXPECT_EQ(Eval(L, "N:SetStand2RelaxTime(1000) N:SetStand2RelaxTime(500.9, 0) return 1"), "=1");
    EXPECT_EQ(npc->GetStand2RelaxTime(1), 20u);
    EXPECT_EQ(npc->GetStand2RelaxTime(0), 10u);
}

// The player's money, experience and flag methods as the scripts call them, on a record
// without a body; refusals come back as 0.
TEST_F(ScriptApiTest, PlayerRulesFunctions) {
    coretest::SConnectionDouble link;
    auto player = std::make_unique<SPlayer>(0, &link, "p");
    g_Players.slots.assign(1, player.get());
    player->Init(5, "uuid", nullptr);
    player->GetItemList().SetMoney(100, 0, 0);
    player->GetItemList().SetBindMoney(40, 0);
    SScriptSetGlobalObj(L, "P", player.get(), "SPlayer");
    struct Case {
        const char* text;
        std::string want;
    };
    const Case cases[] = {
        {"return P:GetID(), P:GetName(), P:GetMoneyInBox(), P:GetBindMoneyInBox()", "=5,p,100,40"},
        {"return P:Pay(30), P:BindPay(50), P:GMEarn(5), P:GetMoneyInBox(), P:GetBindMoneyInBox()",
         "=1,0,1,75,40"},
        {"return P:GainVocher(0), P:GainVocher(3)", "=0,1"},
        {"P:SetKillExpP(150) P:ModKillExpP(-20) P:SetTaskExpP(90) return P:GetKillExpP(), P:GetTaskExpP()",
         "=130,90"},
        {"P:GMModHistry(0, 0) return P:GetExp(), P:GetLvExp(), P:GetHistroy(), P:GetLevel()", "=0,0,0,0"},
        {"P:SvrCtrl(1) return P:ChkNewroleFlags(1), P:GetSeries(), P:GetIB()", "=0,0,0"},
        {"return P:Pay('x')",
         "!error in function 'Pay'.\n     argument #2 is 'string'; " + std::string(kNumExpected)},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(L, c.text), c.want) << c.text;
    EXPECT_TRUE(player->IsSvrCtrl());
    g_Players.slots.clear();
}

TEST_F(ScriptApiTest, SharedSlotsOutsideTheBlockAreNeitherReadNorWritten) {
    const int32_t last = static_cast<int32_t>(kCShrDataSlots) - 1;
    const int32_t first = SGetCenterComShrData(0), fifth = SGetCenterComShrData(5);
    const int32_t lastValue = SGetCenterComShrData(last);
    EXPECT_EQ(
        Eval(L,
             "SChgCenterComShrData(-1, 77) SChgCenterComShrData(6764, 77) SChgCenterComShrData(2^32 + 5, 77)"
             "return SGetCenterComShrData(-1), SGetCenterComShrData(6764)"),
        "=0,0");
    EXPECT_EQ(SGetCenterComShrData(0), first);
    EXPECT_EQ(SGetCenterComShrData(5), fifth);  // a slot beyond 32 bits does not wrap into the block
    EXPECT_EQ(SGetCenterComShrData(last), lastValue);
    EXPECT_EQ(Eval(L, "SChgCenterComShrData(6763, 77) return SGetCenterComShrData(6763)"), "=77");
    SChgCenterComShrData(last, lastValue);
}

TEST_F(ScriptApiTest, GlobalTaskValuesThroughTheModuleGlobal) {
    const int32_t saved = SGetGlobalTaskShrData(3);
    SWorldGlobalTaskAgentMgr gtask;
    ASSERT_TRUE(gtask.Init());
    EXPECT_EQ(Eval(L,
                   "GTask:ChgTaskUVal(3, -1) GTask:ChgTaskVal(501, 9)"
                   "return GTask:GetTaskVal(3), GTask:GetTaskUVal(3), GTask:GetTaskVal(501)"),
              "=-1,4294967295,0");
    EXPECT_EQ(SGetGlobalTaskShrData(3), -1);
    SChgGlobalTaskShrData(3, saved);
}

TEST_F(ScriptApiTest, TextRunnersAreKnownByTheirFunctions) {
    for (const char* name : {"SSDo", "SWorldDoUpdate"}) {
        lua_getglobal(L, name);
        EXPECT_TRUE(SIsScriptTextRunner(lua_tocfunction(L, -1))) << name;
        lua_pop(L, 1);
    }
    lua_getglobal(L, "SGetValBit");
    EXPECT_FALSE(SIsScriptTextRunner(lua_tocfunction(L, -1)));
    lua_pop(L, 1);
}

// The center's GM module publishes itself while it initialises; the worlds' "GM:SendLog" calls
// reach it as a method of that object and land in the center's log.
TEST(ScriptApiCenter, GMIsTheModuleObjectAndLogsWhatScriptsSend) {
    STempDir dir(STempDir::kEnter);
    STestRunnerMgr mgr;
    STestCenterCore center(1);
    ASSERT_TRUE(center.UseCompressorAndScript("Center"));
    lua_State* L = center.GetScriptEnv()->GetState();
    ASSERT_EQ(tolua_zor_center_all_open(L), 1);
    SOnCore on(&center, &mgr);
    ASSERT_EQ(center.GetLoger().Init(), 1);
    // Its start asks the database for the global commands.
    SRecordingProc db;
    center.SetDBProcs(&db, &db);
    SCenterGMCmd gm;
    ASSERT_TRUE(gm.Init());
    EXPECT_EQ(Eval(L, "GM:SendLog(5, 'sent by a script', 2) return type(GM)"), "=userdata");
    EXPECT_EQ(Eval(L, "GM.SendLog(5, 'not sent', 2)"),
              "!error in function 'SendLog'.\n     argument #1 is 'number'; 'SCenterGMCmd' expected.");
    std::string log = ReadFile(kRunningLogPath);
    EXPECT_NE(log.find("sent by a script"), std::string::npos) << log;
    EXPECT_EQ(log.find("not sent"), std::string::npos) << log;
    center.SetDBProcs(nullptr, nullptr);
}

// Every constant of a module table as name -> value.
std::map<std::string, double> Constants(lua_State* L, const char* module) {
    std::map<std::string, double> out;
    lua_getglobal(L, module);
    if (lua_istable(L, -1)) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
                out[lua_tostring(L, -2)] = lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
    }
    lua_pop(L, 1);
    return out;
}

// The names of the constants script/consts.txt declares, by module.
std::map<std::string, std::set<std::string>> DeclaredConstants() {
    std::ifstream in(std::string(ZOR_SOURCE_DIR) + "/script/consts.txt");
    EXPECT_TRUE(in.good());
    std::map<std::string, std::set<std::string>> out;
    std::set<std::string>* module = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first, word;
        if (!(words >> first)) continue;
        if (first == "module") {
            words >> word;
            module = &out[word];
        } else if (module != nullptr && (first == "from" || first == "flags")) {
            words >> word;  // the first value
            while (words >> word) module->insert(word);
        } else if (module != nullptr) {
            module->insert(first);
        }
    }
    return out;
}

TEST_F(ScriptApiTest, ConstantModulesAreTheSameInTheWorldAndTheCenter) {
    IScriptEnv* center = SCreateScriptEnv("Center", 1);
    ASSERT_NE(center, nullptr);
    ASSERT_EQ(tolua_zor_center_all_open(center->GetState()), 1);
    // Every module holds exactly the constants the list declares, in both states.
    std::map<std::string, std::set<std::string>> declared = DeclaredConstants();
    for (const SScriptConstModule& m : g_ScriptConstModules) {
        std::map<std::string, double> world = Constants(L, m.name);
        std::set<std::string> names;
        for (const auto& [name, value] : world) names.insert(name);
        EXPECT_EQ(names, declared[m.name]) << m.name;
        EXPECT_EQ(world.size(), m.count) << m.name;
        EXPECT_EQ(world, Constants(center->GetState(), m.name)) << m.name;
        declared.erase(m.name);
    }
    center->Release();
    EXPECT_TRUE(declared.empty()) << declared.begin()->first << " is not registered";
    EXPECT_EQ(Eval(L,
                   "return Playerdef.player_newrole_instrole, Constelldef.constellation_type_null,"
                   "Constelldef.constellation_type_capricorn, Npcdef.npc_type_normal,"
                   "Npcdef.ZOR_NPC_ELEMATTR_COMPOUND_NUM == Itemdef.ZOR_NPC_ELEMATTR_COMPOUND_NUM"),
              "=-2147483648,-1,0,1,true");
    static_assert(Npcdef::npc_type_normal == 1 && Playerdef::player_newrole_instrole == INT32_MIN);
}

// Every listed user type, root function, class, class function and variable of a package is
// bound, and each bound root and class exists in a state of the package; the failure names
// the entries that are not (a class's functions as Class:Name).
void CheckAllBound(lua_State* L, const char* package, const SScriptApiEntry* entries, size_t count) {
    std::string unbound;
    for (size_t i = 0; i < count; ++i) {
        const SScriptApiEntry& e = entries[i];
        const std::string kind = e.kind;
        if (kind == "root" || kind == "class") {
            lua_getglobal(L, e.name);
            EXPECT_EQ(!lua_isnil(L, -1), e.bound) << package << " " << e.name;
            lua_pop(L, 1);
        }
        if (!e.bound) unbound += " " + (e.owner[0] != '\0' ? std::string(e.owner) + ":" : "") + e.name;
    }
    EXPECT_EQ(unbound, "") << package << ": listed entries not bound";
}

// Every bound function refuses arguments of the wrong kind or count with the package's
// "error in function '...'" message and runs nothing: a class function called on a number, a
// root function given a table for each of its arguments and more arguments than it takes.
void CheckWrongArgumentsAreRefused(lua_State* L, const char* package, const SScriptApiEntry* entries,
                                   size_t count) {
    std::string unrefused;
    for (size_t i = 0; i < count; ++i) {
        const SScriptApiEntry& e = entries[i];
        const std::string kind = e.kind;
        if (!e.bound || (kind != "root" && kind != "function")) continue;
        const std::string fn = kind == "root" ? std::string(e.name) : std::string(e.owner) + "." + e.name;
        const std::string args = kind == "root" ? std::string(24, 't') : "";
        std::string call = "local t = {} return pcall(" + fn + (kind == "root" ? "" : ", 42");
        for (char c : args) call += c == 't' ? ", t" : "";
        call += ")";
        const int base = lua_gettop(L);
        const bool ran = luaL_loadstring(L, call.c_str()) == 0 && lua_pcall(L, 0, 2, 0) == 0;
        const std::string message = ran && lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
        if (!ran || lua_toboolean(L, -2) || message.find(std::string("in function '") + e.name + "'") ==
                                               std::string::npos)
            unrefused += " " + fn;
        lua_settop(L, base);
    }
    EXPECT_EQ(unrefused, "") << package << ": calls with wrong arguments not refused";
}

// A check of a package's entries, run on the fixture's world state and on a new center state.
using SPackageCheck = void (*)(lua_State*, const char*, const SScriptApiEntry*, size_t);
void CheckBothPackages(lua_State* world, SPackageCheck check) {
    check(world, "zor_world_all", g_zor_world_all_entries, std::size(g_zor_world_all_entries));
    IScriptEnv* center = SCreateScriptEnv("Center", 1);
    ASSERT_NE(center, nullptr);
    ASSERT_EQ(tolua_zor_center_all_open(center->GetState()), 1);
    check(center->GetState(), "zor_center_all", g_zor_center_all_entries, std::size(g_zor_center_all_entries));
    center->Release();
}

TEST_F(ScriptApiTest, WrongArgumentKindsAndCountsAreRefusedByEveryFunction) {
    CheckBothPackages(L, CheckWrongArgumentsAreRefused);
}

TEST_F(ScriptApiTest, EveryListedEntryIsBound) {
    CheckBothPackages(L, CheckAllBound);
}

}  // namespace
