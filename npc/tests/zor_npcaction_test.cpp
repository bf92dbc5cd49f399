// The action machine on actors of a small world whose figures carry numbered test acts: the
// human figure (player bodies) has the walk, the second jump level and every dodge act, the
// wolf figure lacks them. Time, pauses, big turns, flies, cast ends, runs, jumps, dodges and the
// end of a knock-away.
#include "npc/zor_npcaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npcset.h"
#include "nav/zor_navinit.h"
#include "npc/tests/zor_motionwriter.h"
#include "npc/tests/zor_samplefloor.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_cfgtestutil.h"

namespace {

using actortest::Bytes;
using motiontest::MakeAct;
using motiontest::SActDesc;
using motiontest::SMotionFileDesc;

constexpr int kActNames = 200;
constexpr uint32_t kWolf = 11;

std::string U16(uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF)});
}
std::string U32(uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// A motion file whose default group holds act n as "a<n>" for each listed (id, frames, free frame).
SMotionFileDesc Figure(const std::vector<std::array<int, 3>>& acts) {
    std::vector<SActDesc> list;
    for (const auto& a : acts) {
        SActDesc act = MakeAct("a" + std::to_string(a[0]), uint32_t(a[1]));
        act.tail = {uint32_t(a[2]) << 16};
        list.push_back(act);
    }
    SMotionFileDesc file;
    file.groups = {{"default", list, {}}};
    return file;
}

class NpcActionTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}};
        for (int i = 0; i < kActNames; ++i) names.push_back({"a" + std::to_string(i)});
        zortest::WriteFile("./settings/npc/res/aniname.txt", cfgtest::Tab(names));
        const auto write = [](const char* file, const SMotionFileDesc& desc) {
            const std::vector<uint8_t> bytes = motiontest::SWriteMotionFile(desc);
            zortest::WriteFile(file, std::string(bytes.begin(), bytes.end()));
        };
        // Player bodies play the acts of figure 3, which reads the human figure's file here.
        std::string figures = zortest::ReadFile("./settings/npc/npcfigures.txt");
        const size_t mount = figures.find("\tmount\t");
        ASSERT_NE(mount, std::string::npos);
        figures.replace(mount, 7, "\thuman\t");
        zortest::WriteFile("./settings/npc/npcfigures.txt", figures);
        write("./settings/npc/motion/human.sct", Figure({{0, 4, 0},
                                                         {3, 4, 0},
                                                         {30, 20, 0},
                                                         {31, 20, 0},
                                                         {34, 20, 0},
                                                         {39, 4, 0},
                                                         {44, 10, 8},
                                                         {136, 10, 8},
                                                         {38, 10, 8},
                                                         {139, 4, 0},
                                                         {140, 4, 0},
                                                         {158, 4, 0},
                                                         {160, 4, 0},
                                                         {23, 4, 0},
                                                         {173, 4, 0},
                                                         {175, 4, 0},
                                                         {176, 4, 0},
                                                         {179, 4, 0}}));
        write("./settings/npc/motion/wolf.sct", WolfFigure());
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        m_Map = AddMap(7);
        m_Wolf = Make(kWolf);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, m_Map, {3000, 3000, 0});
        m_Me = &AddPlayer(m_Map, {3100, 3000, 0});
        m_Me->connection.sent.clear();
    }
    // The wolf's acts: the first jump level but not the second, run stops, big turns.
    virtual std::vector<std::array<int, 3>> WolfActs() const {
        return {{0, 4, 0}, {3, 4, 0}, {30, 20, 0}, {139, 4, 0}, {140, 4, 0}, {158, 4, 0}, {160, 4, 0}};
    }
    virtual SMotionFileDesc WolfFigure() const { return Figure(WolfActs()); }
    SNpcAction& Act(SNpc* npc) { return npc->GetAction(); }
    // Sets the run and walk speed so that a run step covers step raw units (1/1024 of a unit).
    static void SetStep(SNpc* npc, int32_t step) {
        for (uint32_t attr : {2u, 3u}) {
            const int32_t base = npc->GetCompoundAttr(attr, compound_base_idx);
            const int32_t extra = npc->GetCompoundAttr(attr, compound_current_idx) - base;
            const int32_t figure = (attr == 2 ? npc->GetRunDistDir(0, 0, 1) : npc->GetRunDistDir(0, 1, 1)) *
                                   100 / (base + extra);
            npc->SetCompoundAttr(attr, compound_base_idx, step * 100 / figure - extra);
        }
        ASSERT_EQ(npc->GetRunDistDir(0, 0, 1), step);
    }
    // The messages the observer got since the last call whose kind byte is kind.
    std::vector<std::string> Got(char kind) {
        std::vector<std::string> out;
        for (const std::string& m : m_Me->connection.sent)
            if (!m.empty() && m[0] == kind) out.push_back(m);
        m_Me->connection.sent.clear();
        return out;
    }
    void Steps(SNpc* npc, int n) {
        for (int i = 0; i < n; ++i) Act(npc).Active(50);
    }

    SMap* m_Map = nullptr;
    SNpc* m_Wolf = nullptr;
    TestPlayer* m_Me = nullptr;
};

// Time is cut into 50 ms steps at the action speed, with the rest carried; pauses swallow
// steps and end the call; a lock refuses runs while it counts down.
TEST_F(NpcActionTest, StepsCarryPausesAndLocks) {
    SNpcAction& a = Act(m_Wolf);
    struct Case {
        const char* what;
        int32_t speed, pause;
        std::vector<int32_t> calls;
        int32_t stepsMade, carry, pauseLeft;
    } cases[] = {
        {"30 ms twice: one step, 10 left", 100, 0, {30, 30}, 1, 10, 0},
        {"speed 0 never steps", 0, 0, {50, 200}, 0, 0, 0},
        {"150 percent: three steps in two calls", 150, 0, {50, 50}, 3, 0, 0},
        {"a pause of 3 swallows one step of four and ends the call", 100, 3, {200}, 0, 0, 2},
        {"the next two calls swallow one step each", 100, 3, {200, 200, 200}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        m_Wolf->SetActAccPercent(c.speed);
        a.Init(m_Wolf->GetIndex());
        a.ForceStand();
        a.Pause(uint32_t(c.pause));
        for (int32_t ms : c.calls) a.Active(ms);
        EXPECT_EQ(a.GetStandFrames(), c.stepsMade) << c.what;
        EXPECT_EQ(a.GetCarry(), c.carry) << c.what;
        EXPECT_EQ(a.GetPauseSteps(), c.pauseLeft) << c.what;
    }
    m_Wolf->SetActAccPercent(100);
    a.StopPosRelativeAct(2);
    EXPECT_EQ(a.ForceRun(3500, 3000, 0, 0), 0) << "locked";
    Steps(m_Wolf, 2);
    EXPECT_EQ(a.ForceRun(3500, 3000, 0, 0), 1);
    EXPECT_EQ(a.GetDoing(), npc_doing_run);
}

// A standing body passes its motion controller by while nothing pushes it; a push that comes
// after it has stood still for some steps moves it all the same, until the push is spent.
TEST_F(NpcActionTest, APushMovesABodyThatStoodStill) {
    m_Map->SetMapType(3);  // maps of types 0 and 4 keep standing bodies still whatever pushes
    SNpcAction& a = Act(m_Wolf);
    a.ForceStand();
    const SLogicVectorBase start = m_Wolf->GetPos();
    Steps(m_Wolf, 3);
    ASSERT_EQ(m_Wolf->GetPos().x, start.x) << "nothing moves a standing body";
    a.GetMotionCtrl().Append({-10, 0, 0}, {}, 40, 0);
    Steps(m_Wolf, 8);
    EXPECT_EQ(m_Wolf->GetPos().x, start.x - 40) << "the push of 40 units moved it whole";
    EXPECT_EQ(a.GetDoing(), npc_doing_stand);
    Steps(m_Wolf, 2);
    EXPECT_EQ(m_Wolf->GetPos().x, start.x - 40) << "a spent push moves nothing";
}

// A big turn turns a quarter from the given (or current) facing, wrapping by 65535.
TEST_F(NpcActionTest, BigTurnsWrapAndTellTheirSpeed) {
    struct Case {
        int32_t from, dir, side, speed;
        uint32_t end;
        uint8_t speedByte;
    } cases[] = {
        {16383, -1, 0, 200, 65534, 200},  // -1 wraps to 65534
        {0, 49152, 1, 200, 1, 200},       // 65536 wraps to 1
        {1000, -1, 1, 0, 1000, 1},        // speed 0 plays at 1 percent: still turning
        {1000, 1000, 2, 300, 50151,
         44},  // any side but 1 turns back (-15384 + 65535); the speed byte is the low byte
    };
    for (const Case& c : cases) {
        SNpcAction& a = Act(m_Wolf);
        a.ForceStand();
        m_Wolf->SetDir(uint32_t(c.from));
        Got('*');
        ASSERT_EQ(a.ForceBigTurn(c.dir, c.side, c.speed), 1);
        const std::vector<std::string> sent = Got('*');
        ASSERT_EQ(sent.size(), 1u);
        const int32_t dir = c.dir == -1 ? c.from : c.dir;
        EXPECT_EQ(sent[0], "*" + U32(m_Wolf->GetId()) + U16(uint32_t(dir)) + Bytes({c.side, c.speedByte}) +
                               U32(3000) + U32(3000) + U32(0));
        Steps(m_Wolf, 3);
        EXPECT_EQ(m_Wolf->GetDir(), c.end) << c.from << " side " << c.side;
        EXPECT_EQ(a.GetDoing(), c.speed == 0 ? npc_doing_bigturn : npc_doing_stand);
    }
    Act(m_Wolf).ForceStand();
    Act(m_Wolf).ForceFly(9000, 3000, 0, 10);
    EXPECT_EQ(Act(m_Wolf).ForceBigTurn(0, 1, 100), 0) << "a flying body is not free";
}

// A client's step (family 11) sets the wanted direction as a run does and plays the step act of
// its action direction, out of fight or in fight; a step the figure has no act for plays nothing.
// A standing body told to face more than 13652 off turns through its big turn instead: the
// turn's speed follows the difference, the facing moves only with the act, and the step waits.
TEST_F(NpcActionTest, ClientStepsPlayTheirActsAndAFarOneTurnsTheBigTurn) {
    SNpc* body = m_Me->body;
    SNpcAction& a = Act(body);
    const auto step = [&](uint32_t dir, int side) {
        const std::string msg = Bytes({11}) + U16(dir) + Bytes({side});
        SGetNpcSet()->ProcessClientMsg(m_Me->player->GetIndex(), reinterpret_cast<const uint8_t*>(msg.data()),
                                       int32_t(msg.size()));
    };
    struct Case {
        const char* what;
        bool fight;
        int side;
        int32_t doing, act;
    } cases[] = {
        {"forward", false, 0, npc_doing_special, 175},
        {"back", false, 1, npc_doing_special, 176},
        {"to the left", false, 2, npc_doing_special, 173},
        {"to the right: the figure has no act", false, 3, npc_doing_stand, -1},
        {"forward in fight", true, 0, npc_doing_special, 179},
    };
    const int32_t flags = body->GetUnaryAttr(npc_unary_stateflag) & ~kNpcStateFight;
    for (const Case& c : cases) {
        body->SetUnaryAttr(npc_unary_stateflag, c.fight ? flags | kNpcStateFight : flags);
        a.ForceStand();
        step(body->GetDir(), c.side);
        EXPECT_EQ(a.GetDoing(), c.doing) << c.what;
        EXPECT_EQ(a.GetSpecialId(), c.act) << c.what;
    }
    body->SetUnaryAttr(npc_unary_stateflag, flags);

    a.ForceStand();
    body->Turn(0, 0, 1, 1, 0);
    Got('*');
    step(20000, 0);
    EXPECT_EQ(a.GetDoing(), npc_doing_bigturn);
    const std::vector<std::string> turns = Got('*');
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(uint8_t(turns[0][8]), (20000 * 30 - 409590) / 19115 + 120) << "its speed";
    EXPECT_EQ(body->GetDir(), 0u) << "the facing waits for the act";
    Steps(body, 8);
    EXPECT_EQ(a.GetDoing(), npc_doing_stand);
    EXPECT_EQ(body->GetDir(), 16384u) << "a quarter turn the way it was told";
    step(20000, 0);
    EXPECT_EQ(body->GetDir(), 20000u) << "near enough now: at once";
    EXPECT_EQ(a.GetSpecialId(), 175);
}

// A figure resource changed from outside (ChgRes) plays the new figure's acts: a running body
// stands, a dying wolf keeps its death.
TEST_F(NpcActionTest, ANewFigureStandsARunnerAndKeepsADeath) {
    SNpc* body = m_Me->body;
    ASSERT_EQ(Act(body).ForceRun(9000, 3000, 0, 0), 1);
    ASSERT_EQ(Act(body).GetDoing(), npc_doing_run);
    body->ChgRes(2);
    EXPECT_EQ(Act(body).GetDoing(), npc_doing_stand);
    m_Wolf->ForceDead(-1, 0, 0, 0, 0, 0);
    ASSERT_EQ(Act(m_Wolf).GetDoing(), npc_doing_death);
    m_Wolf->ChgRes(1);
    EXPECT_EQ(Act(m_Wolf).GetDoing(), npc_doing_death);
}

// A fly farther than 400 units tells its progress every sixth step; a near one only its start
// and end.
TEST_F(NpcActionTest, FliesTellProgressOnlyWhenFar) {
    struct Case {
        int32_t targetX;
        std::vector<uint8_t> kinds;
        std::vector<int32_t> steps;
    } cases[] = {
        {3000 + 1000, {0, 1, 1}, {6, 12}},
        {3000 + 200, {0, 2}, {}},
    };
    for (const Case& c : cases) {
        Act(m_Wolf).ForceStand();
        Place(m_Wolf, m_Map, {3000, 3000, 0});
        Got(':');
        ASSERT_EQ(Act(m_Wolf).ForceFly(c.targetX, 3000, 0, 20), 1);
        Steps(m_Wolf, 12);
        std::vector<uint8_t> kinds;
        std::vector<int32_t> steps;
        for (const std::string& m : Got(':')) {
            kinds.push_back(uint8_t(m[5]));
            if (m[5] == 1) steps.push_back(int32_t(uint8_t(m[6])));
        }
        EXPECT_EQ(kinds, c.kinds) << c.targetX;
        EXPECT_EQ(steps, c.steps) << c.targetX;
    }
    EXPECT_EQ(Act(m_Wolf).GetDoing(), npc_doing_stand) << "the near fly ended standing";
    EXPECT_EQ(m_Wolf->GetPosX(), 3200);
    EXPECT_EQ(Act(m_Wolf).ForceFly(5000, 3000, 0, 0), 0) << "speed 0";
}

// The client act shown follows the doing: run 3, stand 0, fly and big turn none.
TEST_F(NpcActionTest, ClientActsFollowTheDoing) {
    SNpcAction& a = Act(m_Wolf);
    struct Case {
        int32_t doing;
        uint32_t act;
    } cases[] = {{npc_doing_run, 3}, {npc_doing_stand, 0}, {npc_doing_fly, 256}, {npc_doing_bigturn, 256}};
    for (const Case& c : cases) {
        a.ForceStand();
        if (c.doing == npc_doing_run) a.ForceRun(9000, 3000, 0, 0);
        if (c.doing == npc_doing_fly) a.ForceFly(9000, 3000, 0, 10);
        if (c.doing == npc_doing_bigturn) a.ForceBigTurn(0, 1, 0);
        ASSERT_EQ(a.GetDoing(), c.doing);
        EXPECT_EQ(a.GetCurCAct(), c.act) << c.doing;
    }
}

// Runs: a goal within 3 units stands; the stride follows the step distance and the fight
// state; a walk without its forward act runs.
TEST_F(NpcActionTest, RunsStrideAndWalks) {
    SNpc* body = m_Me->body;
    struct Case {
        const char* what;
        SNpc* npc;
        int32_t dx, runType, step;
        bool fight;
        int32_t doing, usedType, stride;
    } cases[] = {
        {"a goal 3 units away stands", body, 2, 0, 307200, false, npc_doing_stand, 2, 1},
        {"a long step in fight keeps stride 1", body, 2000, 0, 307200, true, npc_doing_run, 0, 1},
        {"a long step out of fight: stride 2", body, 2000, 0, 307200, false, npc_doing_run, 0, 2},
        {"a step of 1024..8191 in fight: stride 2", body, 2000, 0, 3072, true, npc_doing_run, 0, 2},
        {"a walk of the human walks", body, 2000, 1, 307200, false, npc_doing_run, 1, 2},
        {"a walk of the wolf runs", m_Wolf, 2000, 1, 307200, false, npc_doing_run, 0, 2},
    };
    for (const Case& c : cases) {
        SNpcAction& a = Act(c.npc);
        a.ForceStand();
        SetStep(c.npc, c.step);
        const int32_t flags = c.npc->GetUnaryAttr(npc_unary_stateflag) & ~kNpcStateFight;
        c.npc->SetUnaryAttr(npc_unary_stateflag, c.fight ? flags | kNpcStateFight : flags);
        const SLogicVectorBase pos = c.npc->GetPos();
        EXPECT_EQ(a.ForceRun(pos.x + c.dx, pos.y, c.runType, 0), 1) << c.what;
        a.ForceRun(pos.x + c.dx, pos.y, c.runType, 0);  // re-forced while running: the stride rule again
        EXPECT_EQ(a.GetDoing(), c.doing) << c.what;
        EXPECT_EQ(a.GetRunType(), c.usedType) << c.what;
        EXPECT_EQ(a.GetStride(), c.stride) << c.what;
        c.npc->SetUnaryAttr(npc_unary_stateflag, flags);
    }
}

// A run that arrives plays its stop act; a sideways stop with only forward and back stop
// acts turns the body by at most 8192 (player bodies) or 10922 (other actors).
TEST_F(NpcActionTest, RunStopsTurnAtMostTheirLimit) {
    struct Case {
        SNpc* npc;
        uint32_t end;
    } cases[] = {{m_Me->body, 8192}, {m_Wolf, 10922}};
    for (const Case& c : cases) {
        SNpcAction& a = Act(c.npc);
        a.ForceStand();
        SetStep(c.npc, 307200);
        c.npc->SetDir(0);
        const SLogicVectorBase pos = c.npc->GetPos();
        // Sideways (a quarter turn left of the facing); the body keeps facing 0 while running.
        ASSERT_EQ(a.ForceRun(pos.x, pos.y + 1200, 0, 0), 1);
        c.npc->SetDir(0);
        for (int i = 0; i < 40 && a.GetDoing() == npc_doing_run; ++i) Steps(c.npc, 1);
        EXPECT_EQ(c.npc->GetPosY(), pos.y + 1200);
        EXPECT_EQ(a.GetSpecialId(), 139) << "the forward stop act";
        EXPECT_EQ(c.npc->GetDir(), c.end);
        Steps(c.npc, 6);
        EXPECT_EQ(a.GetDoing(), npc_doing_stand);
    }
}

// A run is told to the clients around on its first step; the own client of a player body hears
// it only while the server steers the body or when the run carries flags.
TEST_F(NpcActionTest, TheOwnClientHearsItsRunOnlyWhenSteeredOrFlagged) {
    SNpc* body = m_Me->body;
    SetStep(body, 307200);
    struct Case {
        bool steered;
        uint32_t flags;
        size_t heard;
    } cases[] = {{false, 0, 0}, {true, 0, 1}, {false, 1, 1}};
    for (const Case& c : cases) {
        Act(body).ForceStand();
        Place(body, m_Map, {3100, 3000, 0});
        m_Me->player->ChgFlags(1, c.steered ? 1 : 0);
        m_Me->connection.sent.clear();
        ASSERT_EQ(Act(body).ForceRun(3100, 9000, 0, c.flags), 1);
        Steps(body, 2);  // the last run's stride may swallow the first
        size_t heard = 0;
        for (const std::string& m : m_Me->connection.sent)
            heard += m.size() > 5 && std::string(",+0/").find(m[0]) != std::string::npos &&
                     m.substr(1, 4) == U32(body->GetId());
        EXPECT_EQ(heard, c.heard) << c.steered << " " << c.flags;
    }
    m_Me->player->ChgFlags(1, 0);
}

// A client's reported position moves a running body at most three run steps.
TEST_F(NpcActionTest, ClientPositionsPullARunningBodyAtMostThreeSteps) {
    SNpc* body = m_Me->body;
    SNpcAction& a = Act(body);
    SetStep(body, 307200);
    const int32_t reach = 3 * body->GetRunDist(1, 0);
    struct Case {
        bool running;
        int32_t reportedDx, movedDx;
    } cases[] = {{false, 100, 0}, {true, 100, 100}, {true, 10 * reach, reach}, {true, 0, 0}};
    for (const Case& c : cases) {
        a.ForceStand();
        Place(body, m_Map, {3100, 3000, 0});
        if (c.running) {
            ASSERT_EQ(a.ForceRun(9000, 3000, 0, 0), 1);
        }
        a.ChkClientRunPos({3100 + c.reportedDx, 3000, 0});
        EXPECT_EQ(body->GetPosX(), 3100 + c.movedDx) << c.reportedDx;
    }
}

// Jumps: level 255 chains to level 2 only for a figure with act 34; a jump direction change is
// taken once, in the air.
TEST_F(NpcActionTest, JumpsChainOnlyWithTheSecondLevelAct) {
    struct Case {
        SNpc* npc;
        int32_t levelAfterChain;
    } cases[] = {{m_Me->body, 2}, {m_Wolf, 1}};
    for (const Case& c : cases) {
        SNpcAction& a = Act(c.npc);
        a.ForceStand();
        Got('?');
        ASSERT_EQ(a.ForceJump(0, 0, 0, 1, 0), 1);
        EXPECT_EQ(a.GetCurJumpLv(), 1);
        EXPECT_EQ(a.ForceJump(10, 0, 0, 255, 0), c.levelAfterChain == 2 ? 1 : 0);
        EXPECT_EQ(a.GetCurJumpLv(), c.levelAfterChain);
        EXPECT_EQ(Got('?').size(), size_t(c.levelAfterChain));
        Steps(c.npc, 25);
        EXPECT_EQ(a.GetDoing(), npc_doing_stand);
    }
    m_Wolf->ForceJump(0, 0, 0, 3, 0, 0);
    EXPECT_FALSE(Act(m_Wolf).IsActJumping()) << "level 3 is refused by the actor";
}

// Land dodges chain up to level 4; the fifth is refused and changes and sends nothing. A dodge
// act the figure lacks enters the dodge without a message and ends on the next step.
TEST_F(NpcActionTest, LandDodgesChainToFour) {
    SNpc* body = m_Me->body;
    SNpcAction& a = Act(body);
    a.ForceStand();
    body->SetDir(0x100);
    Got(')');
    for (int level = 1; level <= 4; ++level) {
        ASSERT_EQ(a.ForceDodge(npc_dir_forward, npc_dodge_land), 1) << level;
        EXPECT_EQ(a.GetDodgeLv(), level);
        const std::vector<std::string> sent = Got(')');
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], ")" + U32(body->GetId()) + U16(0x100) + Bytes({0, 1}) + U32(3100) + U32(3000) +
                               U32(0) + Bytes({level > 1 ? 1 : 0}));
        a.OnSkillDoneTrigger();  // the act's done frame lets it chain
    }
    EXPECT_EQ(a.ForceDodge(npc_dir_forward, npc_dodge_land), 0);
    EXPECT_EQ(a.GetDodgeLv(), 4);
    EXPECT_TRUE(m_Me->connection.sent.empty());
    Steps(body, 12);
    EXPECT_EQ(a.GetDoing(), npc_doing_stand);

    SNpcAction& w = Act(m_Wolf);
    w.ForceStand();
    EXPECT_EQ(w.ForceDodge(npc_dir_forward, npc_dodge_normal), 1);
    EXPECT_EQ(w.GetDoing(), npc_doing_dodge);
    EXPECT_TRUE(Got(')').empty());
    Steps(m_Wolf, 1);
    EXPECT_EQ(w.GetDoing(), npc_doing_stand);
    for (const auto& bad : {std::array<int32_t, 2>{4, 0}, {0, 3}, {-1, 1}})
        EXPECT_EQ(a.ForceDodge(bad[0], bad[1]), 0) << bad[0] << " " << bad[1];
}

// The same actors on the sample map's navigation, where the wolf has no jump act. A standing
// body whose ground is gone reacts when its ground check comes (at most every 200 ms): high
// above the floor with the first jump act it falls as a jump, without one it is put on the floor.
class NpcActionGroundTest : public NpcActionTest {
protected:
    std::vector<std::array<int, 3>> WolfActs() const override { return {{0, 4, 0}, {3, 4, 0}}; }
    void SetUp() override {
        ASSERT_EQ(SNavInit(64), 1);
        NpcActionTest::SetUp();
        if (HasFatalFailure()) return;
        m_Floor.Open(m_Core);
    }
    void TearDown() override {
        for (SNpc* npc : {m_Wolf, m_Me->body})
            if (npc->GetMap() == &m_Floor.Map()) m_Floor.Map().RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
        m_Floor.Close();
        NpcActionTest::TearDown();
        SNavUnInit();
    }
    npctest::SSampleFloor m_Floor;
};

TEST_F(NpcActionGroundTest, AStandingBodyWithoutGroundFallsOrIsPutOnTheFloor) {
    struct Case {
        SNpc* npc;
        int32_t doing;
        bool onFloor;
    } cases[] = {{m_Me->body, npc_doing_jump, false}, {m_Wolf, npc_doing_stand, true}};
    for (const Case& c : cases) {
        // A check on the floor first, so the 200 ms count starts here and not at the body's making.
        c.npc->GetMap()->RemoveNpc(c.npc->GetIndex(), c.npc->GetZoneIdx());
        Place(c.npc, &m_Floor.Map(), {6000, 6000, 0});
        Act(c.npc).ForceStand();
        Act(c.npc).SetEnvCheck();
        std::this_thread::sleep_for(std::chrono::milliseconds(210));
        Steps(c.npc, 1);
        c.npc->GetMap()->RemoveNpc(c.npc->GetIndex(), c.npc->GetZoneIdx());
        Place(c.npc, &m_Floor.Map(), {6000, 6000, 700});
        Act(c.npc).ForceStand();
        Act(c.npc).SetEnvCheck();
        Steps(c.npc, 1);
        EXPECT_EQ(Act(c.npc).GetDoing(), npc_doing_stand) << "the check waits its 200 ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(210));
        Steps(c.npc, 1);
        EXPECT_EQ(Act(c.npc).GetDoing(), c.doing);
        EXPECT_EQ(c.npc->GetPosZ() < 100, c.onFloor) << c.npc->GetPosZ();
    }
}

// The actor's queries of its template, its figure's acts, its action and the ground below, on
// a wolf whose template carries the values and whose act 50 glides over 10 frames, and on a
// body: standing on the floor and jumping high above it.
class NpcQueryTest : public NpcActionGroundTest {
protected:
    static constexpr int32_t kGlide = 50;
    SMotionFileDesc WolfFigure() const override {
        SMotionFileDesc file = Figure(WolfActs());
        SActDesc glide = MakeAct("a" + std::to_string(kGlide), 10);
        glide.trans = {{0, {30, -20, 7}, {}}, {5, {25, 0, 0}, {}}};
        file.groups[0].acts.push_back(glide);
        return file;
    }
    void SetUp() override {
        ASSERT_TRUE(zortest::SetTabCells("./settings/npc/npctemplate.txt", std::to_string(kWolf),
                                         {{"npcta_relaxdlg_timeintv", "7"},
                                          {"npcta_dlg_movie_style", "3"},
                                          {"npcta_force_use_figureflag", "1"},
                                          {"npcta_figure_flag", "1"},
                                          {"npcta_deathmovieid", "9"},
                                          {"npcta_reviveframe", "500"}}));
        NpcActionGroundTest::SetUp();
    }
};

TEST_F(NpcQueryTest, TemplateActAndGroundQueriesOfRealActors) {
    SNpc* body = m_Me->body;
    for (SNpc* npc : {m_Wolf, body}) npc->GetMap()->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
    Place(m_Wolf, &m_Floor.Map(), {6000, 6000, 0});
    Place(body, &m_Floor.Map(), {6400, 6000, 700});
    Act(body).ForceStand();
    Act(body).ForceJump(0, 0, 0, 1, 1);
    m_Wolf->Turn(12345, 0, 1, 1);

    SLogicVectorBase glide{}, missing{1, 1, 1}, wolfGround{}, bodyGround{};
    m_Wolf->CalcActSpeed(kGlide, glide);
    m_Wolf->CalcActSpeed(99, missing);
    const int32_t wolfDrop = m_Wolf->GetLandPosHight(wolfGround, 200);
    const int32_t bodyDrop = body->GetLandPosHight(bodyGround, 200);
    struct Case {
        const char* what;
        int64_t got, want;
    } cases[] = {
        {"relax chatter interval", m_Wolf->GetRelaxDiaIntv(), 7},
        {"dialog movie style", m_Wolf->GetDlgMovieStyle(), 3},
        {"forced head info", m_Wolf->OriginalNeedHeadInfo(), 1},
        {"head info of a template that does not force it", body->OriginalNeedHeadInfo(), 0},
        {"revive wait, in steps of 50 ms", m_Wolf->GetReviveWaitFrame(), 10},
        {"death movie", m_Wolf->GetDeathMovieId(), 9},
        {"figure radius", m_Wolf->GetCollideR(), 60},
        {"frames of an act", m_Wolf->GetActionFrame(kGlide), 10},
        {"frames of a missing act", m_Wolf->GetActionFrame(99), 0},
        // (30 + 25) / 10, -20 / 10 and 7 / 10, each truncated.
        {"act speed x", glide.x, 5},
        {"act speed y", glide.y, -2},
        {"act speed z", glide.z, 0},
        {"missing act speed", int64_t{missing.x} | missing.y | missing.z, 0},
        {"standing direction", m_Wolf->GetEnvDir(), 12345},
        {"drop of an actor on the ground", wolfDrop, 0},
        {"ground point of an actor on the ground", wolfGround.z, 0},
        {"a standing actor is not in a jump", m_Wolf->IsJumpSkying(), 0},
        {"a jump high above the floor", body->IsJumpSkying(), 1},
        {"drop of the jumping body", bodyDrop, 700 - bodyGround.z},
        {"the ground point lies below the body", bodyGround.x == 6400 && bodyGround.y == 6000 && bodyGround.z < 100, 1},
        {"not a dialog movie body", body->GetDlgMovieStyle(), 0},
        {"no weak points without an act barrier", m_Wolf->GetWeaknessCnt(), 0},
        {"no spawn row, no movie role", m_Wolf->GetSpawnMovieRoleName()[0], 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A knock-away's end drops the barrier the actor's checks passed through, whatever follows it,
// and shows the motion around for a wolf of special flag bit 20 unless another knock-away
// follows; the end of another hurt does neither.
class NpcKnockAwayEndTest : public NpcActionTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(zortest::SetTabCells("./settings/npc/npctemplate.txt", std::to_string(kWolf),
                                         {{"npcta_special_flag", std::to_string(1 << 20)}}));
        NpcActionTest::SetUp();
    }
};

TEST_F(NpcKnockAwayEndTest, DropsTheCollisionExceptionAndShowsTheMotion) {
    const auto away = [this] { return Act(m_Wolf).ForceHurt(0, 2, 0, 0, 300, 20, 1, 255, 0, 0, -1, 0); };
    const auto normal = [this] { return Act(m_Wolf).ForceHurt(0, 1, 10, 0, 0, 0, 0, 102, 0, 0, -1, 0); };
    const auto stand = [this] {
        Act(m_Wolf).ForceStand();
        return int32_t(Act(m_Wolf).GetDoing() == npc_doing_stand);
    };
    struct Case {
        const char* what;
        std::function<int32_t()> first, next;
        bool kept;
        size_t motions;  // 'O' messages the change sends
    } cases[] = {
        {"a knock-away, then a stand", away, stand, false, 1},
        {"a knock-away, then another", away, away, false, 0},
        {"a knock-away, then a normal hurt in the air, which knocks it on", away, normal, false, 0},
        {"a normal hurt, then a stand", normal, stand, true, 0},
    };
    SLogicBarrier passed;
    for (const Case& c : cases) {
        Act(m_Wolf).ForceStand();
        ASSERT_EQ(c.first(), 1) << c.what;
        m_Wolf->ResetColExcepter(&passed);
        Got('O');
        ASSERT_EQ(c.next(), 1) << c.what;
        EXPECT_EQ(Got('O').size(), c.motions) << c.what;
        EXPECT_EQ(m_Wolf->GetBarrier().m_ColExcepter == &passed, c.kept) << c.what;
    }
    m_Wolf->ResetColExcepter(nullptr);
}

// The wolf's own barrier on the sample floor, for a wolf template that causes a barrier and
// takes it off in the air (special flag 32, which also kills it when it lands): entered once
// and following its moves, off while caught and back when released, off during a knock-away
// and back with the death on landing.
class NpcBarrierTest : public NpcActionGroundTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(zortest::SetTabCells("./settings/npc/npctemplate.txt", std::to_string(kWolf),
                                         {{"npcta_barrier", "1"}, {"npcta_special_flag", "32"}}));
        NpcActionGroundTest::SetUp();
        if (HasFatalFailure()) return;
        for (SNpc* npc : {m_Wolf, m_Me->body}) {
            npc->GetMap()->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
            Place(npc, &m_Floor.Map(), {6000, npc == m_Wolf ? 6000 : 6100, 700});
            Act(npc).ForceStand();
        }
    }
    void TearDown() override {
        for (SNpc* npc : {m_Wolf, m_Me->body}) npc->RmvBarrier();
        NpcActionGroundTest::TearDown();
    }
    // Steps the wolf until its doing is the one given; false when it is not within 20 seconds.
    bool Until(int32_t doing) {
        for (int i = 0; i < 400; ++i) {
            if (Act(m_Wolf).GetDoing() == doing) return true;
            Steps(m_Wolf, 1);
        }
        return false;
    }
};

TEST_F(NpcBarrierTest, TheBarrierComesOffAndBackWithTheDoings) {
    const int32_t before = g_GeoRegistry;
    m_Wolf->AddBarrier();
    ASSERT_TRUE(m_Wolf->IsBarrierAttached());
    m_Wolf->AddBarrier();
    EXPECT_EQ(g_GeoRegistry, before + 1) << "entered once";
    const SLogicBarrier& b = m_Wolf->GetBarrier();
    EXPECT_EQ(b.kind, uint32_t(NAV_SHAPE_CAPSULE));
    EXPECT_EQ(b.a, m_Wolf->GetCollideH());
    EXPECT_EQ(b.b, m_Wolf->GetCollideR());
    EXPECT_EQ(b.m_OwnerId, m_Wolf->GetId());
    EXPECT_EQ(b.m_OwnerKind, 1u) << "a monster of a barrier type";
    m_Wolf->MoveTo({6050, 6000, m_Wolf->GetPosZ()}, 1, 1);
    m_Wolf->Turn(16384, 0, 1, 1, 0);
    EXPECT_EQ(b.pos.x, 6050);
    EXPECT_EQ(b.angleZ, 16384);

    ASSERT_EQ(Act(m_Wolf).ForceCatched(m_Me->body->GetIndex(), 0, 0), 1);
    EXPECT_FALSE(m_Wolf->IsBarrierAttached()) << "off while caught";
    EXPECT_EQ(g_GeoRegistry, before);
    Act(m_Wolf).CancelCatched(0);
    ASSERT_TRUE(Until(npc_doing_stand));
    EXPECT_TRUE(m_Wolf->IsBarrierAttached()) << "back when released";

    // A knock-away straight up with gravity 20, from high above the floor.
    ASSERT_EQ(Act(m_Wolf).ForceHurt(0, 2, 0, 0, 300, 20, 1, 255, 0, 0, -1, 0), 1);
    EXPECT_FALSE(m_Wolf->IsBarrierAttached()) << "off in the air";
    EXPECT_EQ(g_GeoRegistry, before);
    ASSERT_TRUE(Until(npc_doing_death)) << "flag 32 kills it on landing";
    EXPECT_TRUE(m_Wolf->IsBarrierAttached()) << "back with the death";

    m_Wolf->RmvBarrier();
    EXPECT_FALSE(m_Wolf->IsBarrierAttached());
    EXPECT_EQ(g_GeoRegistry, before);
}

// Without a barrier type the template's actor enters nothing; switching the cause flag off
// and on again takes its barrier out and puts it back.
TEST_F(NpcBarrierTest, OnlyActorsThatCauseABarrierEnterOne) {
    SNpc* body = m_Me->body;
    body->AddBarrier();
    ASSERT_TRUE(body->IsBarrierAttached()) << "player bodies cause barriers";
    EXPECT_EQ(body->GetBarrier().m_OwnerKind, 2u);
    body->SetCauseBarrier(0);
    EXPECT_FALSE(body->IsBarrierAttached());
    body->SetCauseBarrier(1);
    EXPECT_TRUE(body->IsBarrierAttached());
    EXPECT_FALSE(body->NeedSkyRmvBarrier());
    EXPECT_TRUE(m_Wolf->NeedSkyRmvBarrier());
}

// A wolf that causes a barrier and stands 400 high (its figure made so), beside a body on the
// sample floor; both barriers in the map. A lower barrier the walk of a body climbs as a step.
class NpcBarrierRunTest : public NpcActionGroundTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(zortest::SetTabCells("./settings/npc/npctemplate.txt", std::to_string(kWolf),
                                         {{"npcta_barrier", "1"}}));
        ASSERT_TRUE(zortest::SetTabCells("./settings/npc/npcfigures.txt", "2", {{"npc_figure_h", "400"}}));
        NpcActionGroundTest::SetUp();
        if (HasFatalFailure()) return;
        for (SNpc* npc : {m_Wolf, m_Me->body}) {
            npc->GetMap()->RemoveNpc(npc->GetIndex(), npc->GetZoneIdx());
            Place(npc, &m_Floor.Map(), {6000, npc == m_Wolf ? 6000 : 5000, 0});
            npc->AddBarrier();
            ASSERT_TRUE(npc->IsBarrierAttached());
        }
    }
    void TearDown() override {
        for (SNpc* npc : {m_Wolf, m_Me->body}) npc->RmvBarrier();
        NpcActionGroundTest::TearDown();
    }
    // The actor on the floor at (x, y), standing.
    void Stand(SNpc* npc, int32_t x, int32_t y) {
        SLogicVectorBase at;
        ASSERT_TRUE(m_Floor.Map().CanAddNpc(npc->GetIndex(), {x, y, 0}, at));
        npc->MoveTo(at, 1, 0);
        Act(npc).ForceStand();
    }
};

// A client's run (family 10) meets the barrier of an actor that causes one: the body stops short
// of the wolf in its way, and runs through the same place once the wolf's barrier is out of the map.
TEST_F(NpcBarrierRunTest, ABarrierStopsARunThroughIt) {
    SNpc* body = m_Me->body;
    for (const bool barrier : {true, false}) {
        if (!barrier) m_Wolf->RmvBarrier();
        Stand(m_Wolf, 6000, 6000);
        Stand(body, 6000, 5000);
        body->Turn(16384, 0, 1, 1, 0);
        const std::string run = Bytes({10}) + U16(16384) + U32(6000) + U32(7000) + Bytes({0});
        SGetNpcSet()->ProcessClientMsg(m_Me->player->GetIndex(), reinterpret_cast<const uint8_t*>(run.data()),
                                       int32_t(run.size()));
        ASSERT_EQ(Act(body).GetDoing(), npc_doing_run);
        for (int i = 0; i < 400 && Act(body).GetDoing() == npc_doing_run; ++i) Steps(body, 1);
        if (barrier) {
            EXPECT_GT(body->GetPosY(), 5000);
            EXPECT_LT(body->GetPosY(), 6000 - m_Wolf->GetCollideR()) << "stopped at the wolf";
        } else {
            EXPECT_EQ(body->GetPosY(), 7000) << "through the wolf without its barrier";
        }
    }
}

}  // namespace
