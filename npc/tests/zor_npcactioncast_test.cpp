// Casts through the action machine and the passive doings, on the skill list world: a player
// body and wolves whose figures carry numbered test acts. Casts are checked, paid, shown and
// stepped; hurts, knock-aways, deaths, revives and catches play their acts and end as they should.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "actor/zor_npcatktool.h"
#include "nav/zor_navinit.h"
#include "npc/tests/zor_motionwriter.h"
#include "npc/tests/zor_samplefloor.h"
#include "npc/zor_motiondata.h"
#include "npc/zor_npcaction.h"
#include "script/zor_scriptbind.h"
#include "skill/tests/zor_skilllistworld.h"
#include "skill/zor_skill.h"
#include "tests/support/zor_recordingproc.h"

namespace {

using motiontest::Hit;
using motiontest::MakeAct;
using motiontest::SActDesc;
using motiontest::SMotionFileDesc;
using namespace skilltest;

constexpr int kActNames = 200;
constexpr uint32_t kWolf = 11;
// Copies of Slash made into the casts of the cases.
constexpr unsigned kStrike = 30;    // act 66 (attack id 0): 20 frames, a hit on frame 7
constexpr unsigned kInstant = 31;   // no act: cast at once
constexpr unsigned kRunCast = 32;   // may be cast while running
constexpr unsigned kJumpCast = 33;  // a direction skill that may be cast in the air
constexpr unsigned kChannel = 34;   // continuous on act 67 (attack id 1), limited to 1000 ms

struct SAct {
    int id;
    uint32_t frames;
    uint8_t mix = 0;
    std::vector<SMotionSkillDmgKeyFrame> hits = {};
    uint32_t tail = 0;  // done frame | free frame << 16
    uint8_t moveType = 1;
};

SMotionFileDesc Figure(const std::vector<SAct>& acts) {
    std::vector<SActDesc> list;
    for (const SAct& a : acts) {
        SActDesc act = MakeAct("a" + std::to_string(a.id), a.frames);
        act.mix = a.mix;
        act.hits = a.hits;
        act.tail = {a.tail};
        act.moveType = a.moveType;
        list.push_back(act);
    }
    SMotionFileDesc file;
    file.groups = {{"default", list, {}}};
    return file;
}

class NpcCastTest : public SkillListWorld {
protected:
    void SetUp() override {
        std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}};
        for (int i = 0; i < kActNames; ++i) names.push_back({"a" + std::to_string(i)});
        zortest::WriteFile("./settings/npc/res/aniname.txt", cfgtest::Tab(names));
        // Player bodies play the acts of figure 3, which reads the human figure's file here.
        std::string figures = zortest::ReadFile("./settings/npc/npcfigures.txt");
        const size_t mount = figures.find("\tmount\t");
        ASSERT_NE(mount, std::string::npos);
        figures.replace(mount, 7, "\thuman\t");
        zortest::WriteFile("./settings/npc/npcfigures.txt", figures);
        Write("human", HumanActs());
        Write("wolf", WolfActs());
        const std::string tpl = "settings/skill/skilltemplate.txt";
        for (unsigned id : {kStrike, kRunCast, kJumpCast}) SetCell(tpl, int(id), "skill_attr_castacion", "0");
        SetCell(tpl, int(kInstant), "skill_attr_castacion", "-1");
        for (unsigned id : {kStrike, kInstant}) SetCell(tpl, int(id), "skill_attr_notify_trigger_flag", "-1");
        SetCell(tpl, int(kRunCast), "skill_attr_canmovecast", "1");
        SetCell(tpl, int(kJumpCast), "skill_attr_canmovecast", "2");
        SetCell(tpl, int(kJumpCast), "skill_attr_style", "2");
        SetCell(tpl, int(kChannel), "skill_attr_castacion", "1");
        SetCell(tpl, int(kChannel), "skill_attr_casttype", "1");
        SetCell(tpl, int(kChannel), "skill_attr_contitime", "1000");
        SkillListWorld::SetUp();
        if (HasFatalFailure()) return;
        SNpcAtkToolInit();
        for (unsigned id : {kStrike, kInstant, kRunCast, kJumpCast, kChannel})
            ASSERT_EQ(List().AddSkill(id, 2), 1) << id;
        Body().SetMana(1000);
        SetStep(&Body(), 20 * 1024);
        m_Wolf = Make(kWolf);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, m_Map, {300, 100, 0});
        m_Wolf->SetCamp(1);
        Body().GetAction().ForceStand();
        m_Wolf->GetAction().ForceStand();
    }
    static void Write(const char* figure, const std::vector<SAct>& acts) {
        const std::vector<uint8_t> bytes = motiontest::SWriteMotionFile(Figure(acts));
        zortest::WriteFile(std::string("./settings/npc/motion/") + figure + ".sct",
                           std::string(bytes.begin(), bytes.end()));
    }
    virtual std::vector<SAct> HumanActs() const {
        return {{0, 4},
                {3, 10, 1},
                {30, 20, 0, {}, 0, 2},
                {23, 4},
                {15, 20},
                {18, 2},
                {66, 20, 1, {Hit(6, 8)}, 12 | 14u << 16},
                {67, 100, 0, {}, 0}};
    }
    // The wolf's hurt acts: normal 20 frames, knock-away 60 and 12, lying 4, revive 4.
    static std::vector<SAct> WolfActs() {
        return {{0, 4}, {3, 10}, {15, 20}, {18, 60}, {43, 12}, {19, 8}, {23, 4}, {24, 4}, {25, 4}, {27, 4}};
    }
    SNpcAction& Act(SNpc* npc) { return npc->GetAction(); }
    // Sets the run speed so that a run step covers step raw units (1/1024 of a unit).
    static void SetStep(SNpc* npc, int32_t step) {
        const int32_t base = npc->GetCompoundAttr(2, compound_base_idx);
        const int32_t extra = npc->GetCompoundAttr(2, compound_current_idx) - base;
        const int32_t figure = npc->GetRunDistDir(0, 0, 1) * 100 / (base + extra);
        npc->SetCompoundAttr(2, compound_base_idx, step * 100 / figure - extra);
    }
    void Steps(SNpc* npc, int n) {
        for (int i = 0; i < n; ++i) Act(npc).Active(50);
    }
    int Count(char kind) {
        int n = 0;
        for (const std::string& m : Sent())
            if (!m.empty() && m[0] == kind) ++n;
        return n;
    }
    int32_t Mana() { return Body().GetMana(); }

    SNpc* m_Wolf = nullptr;
};

// A cast is checked before anything is paid: a far or unknown target is refused with its code.
TEST_F(NpcCastTest, RefusedCastsPayNothingAndChangeNothing) {
    SNpc* far = Make(kWolf);
    ASSERT_NE(far, nullptr);
    Place(far, m_Map, {3000, 100, 0});
    far->SetCamp(1);
    struct Case {
        const char* what;
        int32_t p2, p3;
        int32_t code;
    } cases[] = {
        {"a target too far", -1, far->GetIndex(), skill_string_faraway},
        {"an unknown target", -1, 9999, skill_string_targetneeded},
        {"oneself", -1, Body().GetIndex(), skill_string_wrongtarget},
    };
    for (const Case& c : cases) {
        Sent().clear();
        const int32_t mana = Mana();
        EXPECT_EQ(Act(&Body()).ForceCastSkill(kStrike, c.p2, c.p3, 0, 1), c.code) << c.what;
        EXPECT_EQ(Mana(), mana) << c.what;
        EXPECT_EQ(Act(&Body()).GetDoing(), npc_doing_stand) << c.what;
        EXPECT_EQ(Count('2'), 0) << c.what;
    }
    EXPECT_EQ(Act(&Body()).ForceCastSkill(kMend, -1, m_Wolf->GetIndex(), 0, 1), skill_string_commonfailed)
        << "a skill not learned";
}

// A cast with an act is paid, shown with '2', faces its target, computes and shows its hit
// before the hit frame and ends in stand; a skill without an act is cast at once.
TEST_F(NpcCastTest, CastsArePaidShownAndHitOnTheHitFrame) {
    SNpcAction& a = Act(&Body());
    struct Case {
        const char* what;
        unsigned skill;
        int32_t doing;
        int shown;
    } cases[] = {
        {"action id -1: cast at once", kInstant, npc_doing_stand, 0},
        {"an act: the skill doing", kStrike, npc_doing_cast, 1},
    };
    for (const Case& c : cases) {
        List().ClearCoolDown(c.skill);
        a.ForceStand();
        Sent().clear();
        const int32_t mana = Mana();
        ASSERT_EQ(a.ForceCastSkill(c.skill, -1, m_Wolf->GetIndex(), 0, 1), 0) << c.what;
        EXPECT_EQ(Mana(), mana - 10) << c.what;
        EXPECT_EQ(a.GetDoing(), c.doing) << c.what;
        EXPECT_EQ(Count('2'), c.shown) << c.what;
    }
    const std::vector<std::string> shown = SentOf('2');
    ASSERT_EQ(shown.size(), 1u);
    ASSERT_EQ(shown[0].size(), 28u);
    uint32_t id = 0, target = 0;
    int32_t p2 = 0;
    memcpy(&id, shown[0].data() + 1, 4);
    memcpy(&p2, shown[0].data() + 6, 4);
    memcpy(&target, shown[0].data() + 10, 4);
    EXPECT_EQ(id, Body().GetId());
    EXPECT_EQ(p2, -1);
    EXPECT_EQ(target, m_Wolf->GetId()) << "the target's id, not its index";
    EXPECT_EQ(a.GetCurSkillTarget(), m_Wolf->GetIndex());
    EXPECT_EQ(Body().GetDir(), 0u) << "the wolf stands east";

    Sent().clear();
    int hitStep = -1;
    for (int step = 1; step <= 30 && a.GetDoing() == npc_doing_cast; ++step) {
        Steps(&Body(), 1);
        if (hitStep < 0 && Count('H') > 0) hitStep = step;
    }
    // The hit is computed and shown a few frames ahead of its frame 7, and applied on it.
    EXPECT_GE(hitStep, 4);
    EXPECT_LE(hitStep, 7);
    EXPECT_EQ(a.GetDoing(), npc_doing_stand) << "the act ended the cast";
    EXPECT_EQ(a.GetCurSkillTarget(), -1);
}

// A run taken into a running cast moves the body while it casts and goes on as a run when
// the act ends first; a continuous cast of 1000 ms stops on its 20th step with 'W' 1.
TEST_F(NpcCastTest, RunsTakenIntoCastsAndContinuousLimits) {
    SNpcAction& a = Act(&Body());
    ASSERT_EQ(a.ForceCastSkill(kRunCast, -1, m_Wolf->GetIndex(), 0, 1), 0);
    const int32_t x = Body().GetPosX();
    EXPECT_EQ(a.ForceRun(x, 3000, 0, 0), 0) << "the run is taken into the cast";
    EXPECT_EQ(a.GetDoing(), npc_doing_cast);
    EXPECT_EQ(a.GetSkillMerged(), 1);
    Steps(&Body(), 5);
    EXPECT_EQ(a.GetDoing(), npc_doing_cast);
    EXPECT_GT(Body().GetPosY(), 100) << "the cast moves";
    Steps(&Body(), 20);
    EXPECT_EQ(a.GetDoing(), npc_doing_run) << "the act ended before the run";

    a.ForceStand();
    Sent().clear();
    ASSERT_EQ(a.ForceCastSkill(kChannel, -1, m_Wolf->GetIndex(), 0, 1), 0);
    Steps(&Body(), 19);
    EXPECT_EQ(a.GetCurCastingSkill(), kChannel);
    EXPECT_TRUE(SentOf('W').empty());
    Steps(&Body(), 1);
    const std::vector<std::string> results = SentOf('W');
    ASSERT_EQ(results.size(), 1u) << "stopped on step 20";
    EXPECT_EQ(results[0][5], 1) << "flag";
    EXPECT_EQ(results[0][6], 1) << "cast result 1";
}

// A cancelled cast plays out the end of its act before the body stands.
TEST_F(NpcCastTest, ACancelledCastPlaysOutItsEnd) {
    SNpcAction& a = Act(&Body());
    ASSERT_EQ(a.ForceCastSkill(kStrike, -1, m_Wolf->GetIndex(), 0, 1), 0);
    EXPECT_EQ(a.GetCurSkillRepeat(), 0);
    a.CancelCurSkill(0);
    EXPECT_EQ(a.GetCurCastingSkill(), kStrike) << "a cancelled cast plays out its end";
    Steps(&Body(), 30);
    EXPECT_EQ(a.GetDoing(), npc_doing_stand);
}

// Only a change of kind is noticed at the end of a step: a cast that ends in stand tells the
// statuses once; two changes between steps are one change from the doing before the second.
TEST_F(NpcCastTest, CastEndsAreToldOncePerChangeOfKind) {
    SNpc* npc = &Body();
    ASSERT_TRUE(
        Run("Ends = ''\n"
            "StatusEnv.PreCond = function(self, t) return 1 end\n"
            "StatusEnv.OnSkillEnd = function(self, t, s, id, b) Ends = Ends .. id .. ',' .. b .. ';' end"));
    ASSERT_NE(Add(npc, npc, statustest::kScripted), 0u);
    SNpcAction& a = npc->GetAction();
    struct Case {
        const char* what;
        std::vector<int32_t> after;  // doings forced after the cast, before the next step
        const char* told;
    } cases[] = {
        {"cast, then stand", {npc_doing_stand}, "30,0;"},
        {"cast, stand, then run", {npc_doing_stand, npc_doing_run}, ""},
        {"cast goes on", {}, ""},
    };
    for (const Case& c : cases) {
        a.ForceStand();
        a.Active(50);
        List().ClearCoolDown(kStrike);
        ASSERT_EQ(a.ForceCastSkill(kStrike, -1, m_Wolf->GetIndex(), 0, 1), 0) << c.what;
        a.Active(50);
        Run("Ends = ''");
        for (int32_t doing : c.after) {
            if (doing == npc_doing_stand) a.ForceStand();
            if (doing == npc_doing_run) a.ForceRun(npc->GetPosX() + 500, npc->GetPosY(), 0, 0);
        }
        a.Active(50);
        a.Active(50);
        EXPECT_EQ(Eval("Ends"), c.told) << c.what;
    }
}

// The hurts of a wolf: a normal hurt fills its frames with its act; a knock-away's act speed
// follows its flight, and a hit during the flight keeps it.
TEST_F(NpcCastTest, HurtsPlayAtTheSpeedTheirFramesAndFlightAsk) {
    SNpcAction& w = Act(m_Wolf);
    struct Case {
        const char* what;
        int32_t type, frames, vz, g, kind;
        float speed;
        bool slowed;
    } cases[] = {
        {"a 10-frame hurt on a 20-frame act", 1, 10, 0, 0, 0, 2.0f, false},
        {"a hurt of 0 frames", 1, 0, 0, 0, 0, 1.0f, false},
        {"vz 300, G 20 on an act of 60 frames", 2, 0, 300, 20, 0, 2.0f, false},
        {"vz 300, G 20 on an act of 12 frames", 2, 0, 300, 20, 2, 1.6f, true},
        {"a bounce act plays as it is", 2, 0, 300, 20, 1, 1.0f, false},
    };
    for (const Case& c : cases) {
        w.ForceStand();
        ASSERT_EQ(w.ForceHurt(0, c.type, c.frames, 0, c.vz, c.g, c.kind, 255, 0, 7, 1, kStrike), 1) << c.what;
        EXPECT_EQ(w.GetDoing(), npc_doing_hurt) << c.what;
        EXPECT_EQ(w.GetHurtType(), c.type) << c.what;
        EXPECT_FLOAT_EQ(w.GetMotionCtrl().GetSpeed(), c.speed) << c.what;
        EXPECT_EQ(w.IsHurtSlowed(), c.slowed) << c.what;
    }
    // vz 20 with G 20 on an act of 2 frames: the body's knock-away act is that short.
    SNpcAction& b = Act(&Body());
    ASSERT_EQ(b.ForceHurt(0, 2, 0, 0, 20, 20, 0, 255, 0, 0, -1, 0), 1);
    EXPECT_FLOAT_EQ(b.GetMotionCtrl().GetSpeed(), 1.0f);

    // A normal hurt while the knock-away has not landed becomes one that keeps the flight.
    w.ForceStand();
    ASSERT_EQ(w.ForceHurt(0, 2, 100, 0, 300, 20, 0, 255, 0, 0, -1, 0), 1);
    ASSERT_EQ(w.ForceHurt(0, 1, 10, 0, 0, 0, 0, 255, 0, 0, -1, 0), 1);
    EXPECT_EQ(w.GetHurtType(), 2) << "turned into a knock-away";
    int32_t p1, p2, p3, p4;
    w.GetCurDoing(p1, p2, p3, p4);
    EXPECT_NE(p1 | (p3 >> 16), 0) << "the flight it had";

    // A normal hurt ends after its frames.
    w.ForceStand();
    ASSERT_EQ(w.ForceHurt(0, 1, 3, 0, 0, 0, 0, 255, 0, 0, -1, 0), 1);
    Steps(m_Wolf, 3);
    EXPECT_EQ(w.GetDoing(), npc_doing_hurt);
    Steps(m_Wolf, 1);
    EXPECT_EQ(w.GetDoing(), npc_doing_stand);
}

// Death tells '(' to the clients around, lies and completes; with negative lie frames it lies
// until revived. A revive plays its act, waits ten steps and stands.
TEST_F(NpcCastTest, DeathLiesAndReviveStands) {
    SNpcAction& w = Act(m_Wolf);
    Sent().clear();
    w.ForceDead(0, 0, 0, 0, 3);
    ASSERT_EQ(w.GetDoing(), npc_doing_death);
    const std::vector<std::string> deaths = SentOf('(');
    ASSERT_EQ(deaths.size(), 1u);
    ASSERT_EQ(deaths[0].size(), 32u);
    uint32_t id = 0;
    memcpy(&id, deaths[0].data() + 1, 4);
    EXPECT_EQ(id, m_Wolf->GetId());
    EXPECT_EQ(deaths[0][31] & 15, 3) << "the death kind";
    EXPECT_EQ(w.GetDeathStage(), 0);
    w.ForceDead(0, 0, 0, 0, 0);
    EXPECT_EQ(SentOf('(').size(), 1u) << "a second death is ignored";
    Steps(m_Wolf, 6);
    EXPECT_EQ(w.GetDeathStage(), 1) << "lying once its act is done";

    Sent().clear();
    w.ForceRevive();
    EXPECT_EQ(w.GetDoing(), npc_doing_revive);
    EXPECT_EQ(SentOf('D').size(), 1u);
    int steps = 0;
    while (w.GetDoing() == npc_doing_revive && steps < 40) {
        Steps(m_Wolf, 1);
        ++steps;
    }
    EXPECT_EQ(w.GetDoing(), npc_doing_stand);
    EXPECT_GE(steps, 11) << "the act, then ten steps of waiting";
}

// A special action of three loops plays its act three times and tells the clients around of
// the first play only; a special needs the act in the figure and a free body.
TEST_F(NpcCastTest, SpecialsLoopAndNeedTheirAct) {
    SNpcAction& w = Act(m_Wolf);
    Sent().clear();
    w.ForceSpecial(120, 0, 1, 1, -1, 0, 1, 100, 0, 1);
    EXPECT_EQ(w.GetDoing(), npc_doing_stand) << "the figure lacks act 120";
    w.ForceSpecial(23, 0, 1, 3, -1, 0, 1, 100, 0, 1);
    ASSERT_EQ(w.GetSpecialId(), 23);
    int steps = 0;
    while (w.GetDoing() == npc_doing_special && steps < 40) {
        Steps(m_Wolf, 1);
        ++steps;
    }
    EXPECT_EQ(w.GetDoing(), npc_doing_stand);
    EXPECT_GE(steps, 12) << "three plays of four frames";
    const std::vector<std::string> shown = SentOf(';');
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), 25u);
    EXPECT_EQ(uint8_t(shown[0][5]), 23);
    EXPECT_EQ(uint8_t(shown[0][12]), 3) << "loops";
}

// A caught body follows its catcher; a normal one is released on the first step without a
// valid catcher, a passenger on the 60th.
TEST_F(NpcCastTest, CaughtBodiesAreReleasedWhenTheirCatcherIsGone) {
    struct Case {
        const char* what;
        int32_t passenger;
        int releasedOn;
    } cases[] = {{"a normal catch", 0, 1}, {"a passenger", 1, 60}};
    for (const Case& c : cases) {
        SNpc* catcher = Make(kWolf);
        ASSERT_NE(catcher, nullptr);
        Place(catcher, m_Map, {400, 100, 0});
        SNpcAction& w = Act(m_Wolf);
        w.ForceStand();
        Sent().clear();
        ASSERT_EQ(w.ForceCatched(catcher->GetIndex(), 5, c.passenger), 1) << c.what;
        EXPECT_EQ(SentOf('<').size(), 1u) << c.what;
        EXPECT_TRUE(w.IsBeingCatched()) << c.what;
        EXPECT_EQ(w.GetCatcher(), catcher->GetIndex()) << c.what;
        Release(catcher->GetIndex());
        int step = 0;
        while (w.IsBeingCatched() && step < 100) {
            Steps(m_Wolf, 1);
            ++step;
        }
        EXPECT_EQ(step, c.releasedOn) << c.what;
        EXPECT_EQ(w.GetDoing(), npc_doing_caught) << "released two steps later";
        Steps(m_Wolf, 2);
        EXPECT_EQ(w.GetDoing(), npc_doing_stand) << c.what;
    }
}

// The same actors on the sample map's navigation: high above its floor a jump is in the air,
// and a cast made there keeps the jump's flight and is shown with '4'.
class NpcCastAirTest : public NpcCastTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SNavInit(64), 1);
        NpcCastTest::SetUp();
        if (HasFatalFailure()) return;
        m_Floor.Open(m_Core);
        if (HasFatalFailure()) return;
        m_Map->RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
        m_Map->RemoveNpc(Body().GetIndex(), Body().GetZoneIdx());
        Place(&Body(), &m_Floor.Map(), {6000, 6000, 700});
        m_Floor.Map().AddPlayer(Player().GetIndex(), Body().GetZoneIdx());
    }
    void TearDown() override {
        if (Body().GetMap() == &m_Floor.Map()) {
            m_Floor.Map().RemovePlayer(Player().GetIndex(), Body().GetZoneIdx());
            m_Floor.Map().RemoveNpc(Body().GetIndex(), Body().GetZoneIdx());
        }
        m_Floor.Close();
        NpcCastTest::TearDown();
        SNavUnInit();
    }
    npctest::SSampleFloor m_Floor;
};

TEST_F(NpcCastAirTest, AJumpThenACastSendsTheSkyCast) {
    SNpcAction& a = Act(&Body());
    ASSERT_EQ(a.ForceJump(0, 0, 0, 1, 0), 1);
    Sent().clear();
    ASSERT_EQ(a.ForceCastSkill(kJumpCast, -2, 0, 0, 1), 0);
    EXPECT_EQ(a.GetSkillMerged(), 2) << "the jump's flight goes on";
    const std::vector<std::string> shown = SentOf('4');
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].size(), 35u);
    EXPECT_TRUE(SentOf('3').empty());
}

// The script's casts: CastSkillTo and ContiCastSkill go through the action machine, ImeCastSkillTo
// casts at once without a doing, and CanCast and the cast queries see the same state.
TEST_F(NpcCastTest, ScriptsCastThroughTheActionMachine) {
    SNpc* far = Make(kWolf);
    ASSERT_NE(far, nullptr);
    Place(far, m_Map, {3000, 100, 0});
    far->SetCamp(1);
    lua_State* L = SGetScriptEnv()->GetState();
    SScriptSetGlobalObj(L, "Me", &Body(), "SNpc");
    SScriptSetGlobalObj(L, "W", m_Wolf, "SNpc");
    SScriptSetGlobalObj(L, "Far", far, "SNpc");
    const std::string strike = std::to_string(kStrike);
    EXPECT_EQ(Eval("Me:CanCast(" + strike + ", W) .. Me:CanCast(" + strike + ", Far)"), "10");
    EXPECT_EQ(Eval("Me:CastSkillTo(" + std::to_string(kMend) + ", W)"), "0")
        << "a saved skill the actor lacks is not learned for the cast";
    EXPECT_EQ(List().FindSkill(kMend), nullptr);

    Sent().clear();
    EXPECT_EQ(Eval("Me:CastSkillTo(" + strike + ", W)"), "1");
    EXPECT_EQ(Count('2'), 1);
    Steps(&Body(), 2);
    EXPECT_EQ(
        Eval("Me:GetCurCastSkillID() .. ',' .. Me:GetCurCastMinisconds() .. ',' .. Me:GetCurCastSkillGrp()"),
        strike + ",100,0");
    for (int i = 0; i < 30 && Body().IsCasting(); ++i) Steps(&Body(), 1);
    EXPECT_EQ(Eval("Me:GetCurCastMinisconds() .. Me:GetCurCastSkillGrp()"), "00");

    // Not casting, ContiCastSkill casts the direction skill without a target.
    Sent().clear();
    ASSERT_TRUE(Run("Me:ContiCastSkill(" + std::to_string(kJumpCast) + ")"));
    EXPECT_EQ(Act(&Body()).GetCurCastingSkill(), kJumpCast);
    EXPECT_EQ(Count('3'), 1);
    Act(&Body()).ForceStand();

    struct Case {
        const char* what;
        std::string call;
        bool hits;
    } cases[] = {
        {"an instant skill at the wolf", "Me:ImeCastSkillTo(" + std::to_string(kInstant) + ", W)", true},
        {"skill 0", "Me:ImeCastSkillTo(0, W)", false},
        {"skill 4001", "Me:ImeCastSkillTo(4001, W)", false},
    };
    for (const Case& c : cases) {
        Sent().clear();
        const int32_t mana = Mana();
        ASSERT_TRUE(Run(c.call)) << c.what;
        EXPECT_EQ(Count('H') > 0, c.hits) << c.what;
        EXPECT_EQ(Mana(), mana) << c.what << ": nothing is paid";
        EXPECT_EQ(Act(&Body()).GetDoing(), npc_doing_stand) << c.what;
    }
}

// A watched player's casts are recorded, one record a cast; an unwatched player's are not.
TEST_F(NpcCastTest, AWatchedPlayersCastsAreRecorded) {
    zortest::SRecordingProc proc;
    m_Core.SetDBProcs(&proc, nullptr);
    for (uint32_t watch : {0u, 1u}) {
        Player().SetSpyLv(watch);
        proc.calls.clear();
        List().ClearCoolDown(kInstant);
        ASSERT_EQ(Act(&Body()).ForceCastSkill(kInstant, -1, m_Wolf->GetIndex(), 0, 1), 0) << watch;
        size_t recorded = 0;
        for (const std::string& call : proc.calls)
            if (call.rfind("RecordPlayerAction(", 0) == 0) ++recorded;
        EXPECT_EQ(recorded, watch) << watch;
    }
    Player().SetSpyLv(0);
    m_Core.SetDBProcs(nullptr, nullptr);
}

// A monster that casts stays in the fight state, which a hit alone opens for ten minutes.
TEST_F(NpcCastTest, AMonstersCastHoldsItsFightStateOpen) {
    ASSERT_TRUE(m_Wolf->IsFightStateAutoChg());
    struct Case {
        const char* what;
        bool cast;
        bool after;
    } cases[] = {{"a hit", false, false}, {"a cast", true, true}};
    for (const Case& c : cases) {
        m_Wolf->SetFightState(0, 0);
        if (c.cast)
            m_Wolf->OnSkillEndOut(kStrike);
        else
            m_Wolf->SetFightState(1, 0);
        ASSERT_TRUE(m_Wolf->IsFightState()) << c.what;
        for (int i = 0; i < 601; ++i) m_Wolf->ChkFightState();
        EXPECT_EQ(m_Wolf->IsFightState(), c.after) << c.what;
    }
}

// The AI hears the end of a hurt with its type, the high half of its third parameter and the
// doing that follows; an actor without an AI type tells nothing.
TEST_F(NpcCastTest, TheEndOfAHurtIsToldToTheAI) {
    ASSERT_TRUE(
        Run("Hurts = ''\n"
            "NpcAi = {OnHurtEnd = function(self, t, npc, a, b, c)\n"
            "  Hurts = Hurts .. t .. ':' .. a .. ',' .. b .. ',' .. c .. ';' end}"));
    struct Case {
        uint32_t aiType;
        const char* told;
    } cases[] = {{0, ""}, {4, "4:1,5,1;"}};
    SNpcAction& w = Act(m_Wolf);
    for (const Case& c : cases) {
        Run("Hurts = ''");
        m_Wolf->GetAICtrl().SetAIType(c.aiType);
        w.ForceStand();
        w.Active(50);
        ASSERT_EQ(w.ForceHurt(0, 1, 2, 0, 5, 0, 0, 255, 0, 0, -1, 0), 1) << c.aiType;
        Steps(m_Wolf, 5);
        EXPECT_EQ(w.GetDoing(), npc_doing_stand) << c.aiType;
        EXPECT_EQ(Eval("Hurts"), c.told) << c.aiType;
    }
    m_Wolf->GetAICtrl().SetAIType(0);
}

// The death message marks a killer whose experience or level changed while the death was
// handled.
TEST_F(NpcCastTest, TheDeathMessageMarksAKillerThatGained) {
    struct Case {
        const char* what;
        const char* onDeath;
        int mark;
    } cases[] = {{"nothing gained", "", 0}, {"experience gained", "killer:GetPlayer():TaskAddExp(5, 0)", 16}};
    for (const Case& c : cases) {
        SNpc* wolf = Make(kWolf);
        ASSERT_NE(wolf, nullptr);
        Place(wolf, m_Map, {300, 100, 0});
        ASSERT_TRUE(Run(std::string("NpcEnv = NpcEnv or {}\n"
                                    "function NpcEnv.DefDeathFunc(npc, killer) ") +
                        c.onDeath + " end"));
        Sent().clear();
        wolf->ForceDead(Body().GetIndex(), 0, 0, 0, 0, 0);
        const std::vector<std::string> deaths = SentOf('(');
        ASSERT_EQ(deaths.size(), 1u) << c.what;
        uint32_t killer = 0;
        memcpy(&killer, deaths[0].data() + 5, 4);
        EXPECT_EQ(killer, Body().GetId()) << c.what;
        EXPECT_EQ(deaths[0][31] & 16, c.mark) << c.what;
    }
}

// A pet skill starts the player's one pet cooldown of its cooldown in seconds, which blocks
// every pet skill until it runs out or is cleaned, and not the skill's own cooldown; the
// client hears "SSkillCD" with the seconds, and 0 when cleaned.
class NpcPetCastTest : public NpcCastTest {
protected:
    void SetUp() override {
        const std::string tpl = "settings/skill/skilltemplate.txt";
        SetCell(tpl, int(kInstant), "skill_attr_usercd", "2");
        SetCell(tpl, int(kInstant), "skill_attr_cooldown", "5000");
        NpcCastTest::SetUp();
    }
};

TEST_F(NpcPetCastTest, APetSkillStartsThePetCooldown) {
    SNpcAction& a = Act(&Body());
    SCreatureList& pets = Player().GetCreatureList();
    EXPECT_TRUE(pets.CanBeCoolDownSkill());
    Sent().clear();
    ASSERT_EQ(a.ForceCastSkill(kInstant, -1, m_Wolf->GetIndex(), 0, 1), 0);
    EXPECT_FALSE(pets.CanBeCoolDownSkill());
    const auto told = [this](int32_t seconds) {
        return std::count(Sent().begin(), Sent().end(), playertest::ClientCall("SSkillCD", seconds));
    };
    EXPECT_EQ(told(5), 1);
    EXPECT_EQ(a.ForceCastSkill(kInstant, -1, m_Wolf->GetIndex(), 0, 1), skill_string_cooldowning);
    EXPECT_EQ(told(5), 1) << "a running cooldown is not started again";
    EXPECT_EQ(a.ForceCastSkill(kStrike, -1, m_Wolf->GetIndex(), 0, 1), 0) << "other skills cast";

    pets.CleanSkillCD();
    EXPECT_TRUE(pets.CanBeCoolDownSkill());
    EXPECT_EQ(told(0), 1);
    pets.NotifyCoolDownSkill(-1);
    EXPECT_EQ(told(-1), 0) << "nothing is told of a negative time left";
}
}  // namespace
