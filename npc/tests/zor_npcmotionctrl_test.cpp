// The motion controller on a recording owner and a small geometry (a wall at x = 1100 and the
// ground at z = 0): frame timing and speed, loops and their conditions, hit and apex events,
// limited pushes and their message, runs into the wall, the stand rule and predictions.
#include "npc/zor_npcmotionctrl.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "nav/tests/zor_navtestmap.h"
#include "npc/zor_motiondata.h"
#include "npc/zor_npcnavgeometry.h"
#include "runtime/zor_logicmath.h"
#include "zor_motionwriter.h"

namespace {

using namespace motiontest;

// Drives a motion controller through an owner that records its events and messages, over a
// geometry simple enough to work out positions by hand. Play stores an act's record with the owner
// and starts it. Steps then advances the controller 50 ms at a time, and the controller calls back
// into the owner to move it and to report hits, barriers and pushes. The owner's step number links
// the events to the time they happened, so it must be reset together with the event list.
constexpr int32_t kWallX = 1100;

// The two checks return true when the whole move fits and false when they cut it short, with the
// reachable point in out. The call counter lets a test see how often the geometry was asked.
class WallGeometry : public IMotionGeometry {
public:
    bool ChkGroundPos(const SLogicVectorBase& from, int32_t dx, int32_t dy, SLogicVectorBase& out,
                      uint32_t& extra, SLogicVectorBase*) override {
        ++calls;
        extra = 0;
        out = {from.x + dx, from.y + dy, from.z};
        // Standing exactly on the wall still counts as free: a move from 1050 by 50 succeeds, and
        // the next one is cut back to 1100.
        if (out.x <= kWallX) return true;
        out.x = kWallX;
        return false;
    }
    bool StepPos(const SLogicVectorBase& from, const SLogicVectorBase& target, int32_t distance,
                 SLogicVectorBase& out) override {
        ++calls;
        const int32_t dx = target.x - from.x;
        // Steps along x alone and caps the step at distance: from 1000 towards 1100 with distance
        // 30 gives 1030. The wall plays no part here.
        out = {from.x + (dx > distance ? distance : dx), from.y, from.z};
        return true;
    }
    bool ChkSpacePos(const SLogicVectorBase& from, const SLogicVectorBase& move, SLogicVectorBase& out,
                     uint32_t& flags, uint32_t& extra, SLogicVectorBase*) override {
        ++calls;
        extra = 0;
        flags = 0;
        out = {from.x + move.x, from.y + move.y, from.z + move.z};
        // Height 0 is still free space, so a body is stopped once a move would take it below the
        // ground.
        if (out.z >= 0) return true;
        out.z = 0;
        flags = 4;
        return false;
    }
    int calls = 0;
};

// An actor that plays the acts it is given and records what it is told.
class Owner : public INpcMotionOwner {
public:
    bool IsValid() const override { return true; }
    // The pointer leads into the map. Replacing the record of an act overwrites it in place, so a
    // pointer handed out earlier then shows the new record.
    const SMotionData* GetActData(int act) const override {
        const auto it = acts.find(act);
        return it != acts.end() ? &it->second : nullptr;
    }
    int GetCurActGroup() const override { return group; }
    int GetDoing() const override { return doing; }
    // Derived from the height, so a test switches the body between air (0) and ground (1) by
    // setting pos.z.
    int GetPosType() const override { return pos.z > 0 ? 0 : 1; }
    int32_t GetBodyScale() const override { return scale; }
    SLogicVectorBase GetPos() const override { return pos; }
    uint32_t GetDir() const override { return 0; }
    uint32_t GetId() const override { return 0x01020304; }
    bool GetMap(int32_t& type, IMotionGeometry*& g) const override {
        type = mapType;
        // The cast is needed because the interface wants a changeable geometry from a const
        // method. The geometry is filled in even without a map; the return value tells whether it
        // may be used.
        g = other != nullptr ? other : const_cast<WallGeometry*>(&geometry);
        return hasMap;
    }
    bool MotionMoveNeedNormal() const override { return false; }
    void MoveTo(const SLogicVectorBase& p) override { pos = p; }
    void OnActHitPreTrigger(int hit) override { Note("pre" + std::to_string(hit)); }
    void OnActHitTrigger(int hit) override { Note("hit" + std::to_string(hit)); }
    void OnSkillDoneTrigger() override { Note("done"); }
    void OnEnvSpeedZChgDir(int up) override { Note(up != 0 ? "apex" : "fall"); }
    void OnActBarrier(uint32_t type, uint32_t landed, const SLogicVectorBase&, uint32_t,
                      const SLogicVectorBase&) override {
        Note("barrier" + std::to_string(type) + (landed != 0 ? "landed" : ""));
    }
    void OnActRunIntoBarrier() override { Note("ran into"); }
    void SetEnvCheck() override {}
    void Broadcast(const void* msg, uint32_t len) override {
        // Built from pointer and length, since the messages contain zero bytes that would end a
        // plain C string.
        sent.emplace_back(static_cast<const char*>(msg), len);
    }
    // The events of the current step, with its number, "2:hit0".
    void Note(const std::string& what) { events.push_back(std::to_string(step) + ":" + what); }

    std::map<int, SMotionData> acts;
    int group = 0;
    int doing = 2;  // running: the act always plays
    int32_t scale = 100;
    SLogicVectorBase pos{1000, 1000, 0};
    int32_t mapType = 1;
    bool hasMap = true;
    WallGeometry geometry;
    IMotionGeometry* other = nullptr;  // a geometry in place of the wall's
    std::vector<std::string> events;
    std::vector<std::string> sent;
    int step = 0;
};

// The record the motion set makes of an act description.
SMotionData Record(const SActDesc& act) {
    SMotionData d;
    d.moveType = act.moveType;
    d.barrierFlags = act.barrier;
    d.envCtrl = act.envCtrl;
    d.frameCount = int32_t(act.frames);
    d.mixLevel = act.mix;
    d.trans = act.trans;
    d.ctrl = act.ctrl;
    d.hits = act.hits;
    // The first tail entry packs two frames: 7 | 4 << 16 gives done frame 7 in the low half and
    // free frame 4 in the high half.
    d.doneFrame = act.tail.empty() ? uint16_t(0) : uint16_t(act.tail[0]);
    d.freeFrame = act.tail.empty() ? uint16_t(0) : uint16_t(act.tail[0] >> 16);
    // A done frame of 0 means the last frame, so an act of 10 frames is done at 9. An act without
    // frames keeps 0.
    if (d.doneFrame == 0 && d.frameCount > 0) d.doneFrame = uint16_t(d.frameCount - 1);
    return d;
}

class MotionCtrlTest : public ::testing::Test {
protected:
    // The math utility is a global, so one initialisation before the first test serves the whole
    // suite.
    static void SetUpTestSuite() { ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1); }
    void SetUp() override { m_Ctrl.Init(&m_Owner); }
    void Play(const SActDesc& act, float speed = 1.0f, unsigned motionOff = 0) {
        // The record is stored under id 1 whatever the act is called, so a second Play replaces
        // the first act.
        m_Owner.acts[1] = Record(act);
        m_Ctrl.PlayAct(1, speed, 0, 0, motionOff);
    }
    // Steps of 50 ms, numbered from 1 in the owner's events; the frames played, in order.
    std::vector<int> Steps(int n) {
        std::vector<int> frames;
        for (int i = 0; i < n; ++i) {
            ++m_Owner.step;
            // Taken before the controller advances, so the list holds the frame at the start of a
            // step. The frame reached by the last step is not in it.
            frames.push_back(m_Ctrl.GetCurFrame());
            m_Ctrl.Active(50);
        }
        return frames;
    }

    Owner m_Owner;
    SNpcMotionCtrl m_Ctrl;
};

TEST_F(MotionCtrlTest, FramesFollowTheClockAndTheSpeed) {
    EXPECT_EQ(m_Ctrl.GetEnvCtrl(), 1u) << "environment motion applies from the start";
    struct Case {
        float speed;
        std::vector<int> ms;
        int frame;
        int carried;
    };
    // A frame lasts 50 ms and the elapsed time is scaled by the speed. 120 ms at speed 1 makes two
    // frames and carries 20 ms; another 30 ms completes the third. At speed 0.5 a step of 50 ms
    // counts as 25, so two steps make one frame.
    for (const Case& c : {Case{1.0f, {120}, 2, 20}, Case{1.0f, {120, 30}, 3, 0}, Case{0.5f, {50}, 0, 25},
                          Case{0.5f, {50, 50}, 1, 0}, Case{2.0f, {50}, 2, 0}, Case{1.0f, {0}, 0, 0}}) {
        Play(MakeAct("walk", 20), c.speed);
        for (int ms : c.ms) m_Ctrl.Active(ms);
        EXPECT_EQ(m_Ctrl.GetCurFrame(), c.frame) << c.speed << " " << c.ms.size();
        EXPECT_EQ(m_Ctrl.GetCarriedTime(), c.carried) << c.speed << " " << c.ms.size();
    }
    // A 10-frame act is done after 10 steps; then only environment motion moves the body.
    SActDesc walk = MakeAct("walk", 10);
    walk.envCtrl = 1;
    // Ten frames of 5 units take the body from 1000 to 1050.
    for (int f = 0; f < 10; ++f) walk.trans.push_back(Trans(f, 5, 0, 0));
    Play(walk);
    Steps(9);
    EXPECT_EQ(m_Ctrl.IsActDone(), 0);
    Steps(1);
    EXPECT_EQ(m_Ctrl.IsActDone(), 1);
    EXPECT_EQ(m_Owner.pos.x, 1050);
    Steps(3);
    EXPECT_EQ(m_Owner.pos.x, 1050) << "done: nothing of its own";
    // A land velocity of 2 per frame over three steps adds 6 units, although the act itself stays
    // done.
    m_Ctrl.ChgLandEnv({2, 0, 0}, {0, 0, 0}, -1, 0);
    Steps(3);
    EXPECT_EQ(m_Owner.pos.x, 1056);
}

TEST_F(MotionCtrlTest, LoopsByTheirConditions) {
    SActDesc always = MakeAct("run", 10);
    // The key at frame 6 sends the act back to frame 3, so frames 3 to 6 repeat.
    always.ctrl = {Ctrl(6, motion_cond_always, 0, motion_ctrl_loop, 3, 10)};
    Play(always);
    EXPECT_EQ(Steps(12), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3}));
    EXPECT_TRUE(m_Ctrl.IsCurActLoopMove() == false) << "a loop speed of 10 is no loop move";
    // Twelve steps leave the act inside the loop; breaking it goes straight to frame 7, the one
    // after the loop key.
    m_Ctrl.BreakCurLoop();
    EXPECT_EQ(m_Ctrl.GetCurFrame(), 7);
    EXPECT_EQ(m_Ctrl.GetLoopKeyIndex(), -1);

    // In the air the loop holds; touching the ground inside it jumps past its last frame.
    SActDesc air = MakeAct("jump", 12);
    air.moveType = motion_method_sky;
    air.ctrl = {Ctrl(8, motion_cond_air, 0, motion_ctrl_loop, 4)};
    m_Owner.pos.z = 500;
    Play(air);
    EXPECT_TRUE(m_Ctrl.HasSkyCond());
    EXPECT_EQ(Steps(8), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Step 9 plays frame 8, the loop key, and the body is still in the air, so step 10 starts
    // again at 4.
    EXPECT_EQ(Steps(2), (std::vector<int>{8, 4}));
    m_Owner.pos.z = 0;
    // The body is on the ground at frame 5, within the loop of 4 to 8, so the next frame is 9 and
    // not 6.
    EXPECT_EQ(Steps(2), (std::vector<int>{5, 9}));
    EXPECT_EQ(m_Ctrl.GetLoopKeyIndex(), -1);
}

TEST_F(MotionCtrlTest, HitsApexesAndDone) {
    SActDesc attack = MakeAct("attack1", 10);
    // Step n plays frame n - 1, so the hit of frame 8 is told in step 9 and the done frame 9 in
    // step 10.
    attack.hits = {Hit(8, 8)};
    attack.tail = {9};
    Play(attack);
    EXPECT_EQ(m_Ctrl.IsDmging(), 0);
    Steps(10);
    // Pre-triggers run ahead of the frame: at step 8 (frame 7) for the hit of frame 8.
    EXPECT_EQ(m_Owner.events, (std::vector<std::string>{"8:pre0", "9:hit0", "10:done"}));
    // Damaging starts one frame before the hit frame, in line with the pre-trigger: frame 6 is too
    // early, frame 7 counts.
    for (const auto& [frame, dmging] : {std::pair{6, 0}, std::pair{7, 1}}) {
        m_Ctrl.SeekToFrame(0, frame);
        EXPECT_EQ(m_Ctrl.IsDmging(), dmging) << frame;
    }
    Play(MakeAct("stand", 5));
    EXPECT_EQ(m_Ctrl.IsDmging(), 1) << "no hit keys";

    // Base environment: velocity z 4, acceleration -1 per frame.
    m_Owner.events.clear();
    m_Owner.step = 0;
    m_Ctrl.StopAct();
    // High enough that the seven steps stay clear of the ground, which would otherwise add barrier
    // events.
    m_Owner.pos.z = 1000;
    m_Ctrl.ForceMoveType(motion_method_sky);
    // Taking 1 per frame from a velocity of 4 leaves 0 after four frames and -1 after five, so
    // step 6 is the first to go down.
    m_Ctrl.ChgSkyEnv({0, 0, 4}, {0, 0, -1}, 0);
    Steps(7);
    EXPECT_EQ(m_Owner.events, (std::vector<std::string>{"2:apex", "6:fall"}));
}

TEST_F(MotionCtrlTest, PushesAreLimitedAndTold) {
    m_Ctrl.StopAct();  // no act: only the environment moves the body
    // The push wants 4 units a step but may cover 10 in all, so the third step gets the remaining
    // 2 and the later ones nothing.
    m_Ctrl.Append({4, 0, 0}, {0, 0, 0}, 10, 0);
    std::vector<int32_t> moved;
    for (int i = 0; i < 5; ++i) {
        const int32_t before = m_Owner.pos.x;
        Steps(1);
        moved.push_back(m_Owner.pos.x - before);
    }
    EXPECT_EQ(moved, (std::vector<int32_t>{4, 4, 2, 0, 0}));
    EXPECT_EQ(m_Ctrl.IsEnvStoped(2), 1) << "stopped with velocity 0";
    ASSERT_EQ(m_Owner.sent.size(), 1u);
    // The layout is the letter, the id in four bytes with the lowest first, the limit in two, the
    // slot in one, the velocity as three 16-bit values and then the acceleration.
    const uint8_t want[kMotionAppendMsgLen] = {'L', 4, 3, 2, 1, 10, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(m_Owner.sent[0], std::string(reinterpret_cast<const char*>(want), sizeof(want)));
    uint8_t buf[kMotionAppendMsgLen];
    // The values are chosen to overflow their fields. The limit 0x12345 keeps its low 16 bits,
    // 0x2345. In the acceleration x and y have one byte each, so 0x1FF becomes 0xFF, while z has
    // four and keeps -1024 whole.
    SNpcMotionCtrl::PackAppend(buf, 7, 3, {-2, 300, 5}, {0x1FF, -1, -1024}, 0x12345);
    const uint8_t packed[kMotionAppendMsgLen] = {'L',  7, 0, 0, 0,    0x45, 0x23, 3,    0xFE, 0xFF,
                                                 0x2C, 1, 5, 0, 0xFF, 0xFF, 0,    0xFC, 0xFF, 0xFF};
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), sizeof(buf)),
              std::string(reinterpret_cast<const char*>(packed), sizeof(packed)));
    // Slot 2 is idle again after its stop only once its acceleration is gone too: fill both.
    m_Ctrl.Init(&m_Owner);
    m_Owner.sent.clear();
    // Two slots take pushes. The third push is dropped without a message, so counting messages
    // counts the accepted pushes.
    for (int i = 0; i < 3; ++i) m_Ctrl.Append({1, 0, 0}, {0, 0, 0}, 0, 0);
    EXPECT_EQ(m_Owner.sent.size(), 2u) << "a third push finds no idle slot";
    EXPECT_FALSE(m_Ctrl.IsNoAppend());
}

TEST_F(MotionCtrlTest, RunsStopAtTheWall) {
    SActDesc dash = MakeAct("run", 10);
    dash.barrier = 1;
    dash.envCtrl = 1;
    for (int f = 0; f < 10; ++f) dash.trans.push_back(Trans(f, 30, 0, 0));
    Play(dash);
    // The act's 30 and the environment's 20 make 50 units a step: 1050, then exactly 1100, which
    // is still allowed. The third step is the first to be cut short.
    m_Ctrl.ChgLandEnv({20, 0, 0}, {0, 0, 0}, -1, 0);
    Steps(10);
    EXPECT_EQ(m_Owner.pos.x, kWallX);
    EXPECT_EQ(m_Owner.events.front(), "3:barrier7");
    EXPECT_NE(std::find(m_Owner.events.begin(), m_Owner.events.end(), "3:ran into"), m_Owner.events.end());

    // A sky act falling onto the ground keeps moving through its first four frames, then lands.
    SActDesc fall = MakeAct("jump", 10);
    fall.moveType = motion_method_sky;
    fall.barrier = 3;
    fall.envCtrl = 1;
    m_Owner.events.clear();
    m_Owner.step = 0;
    m_Owner.pos = {500, 500, 0};
    Play(fall);
    // The body starts on the ground, so the downward velocity meets it from the first step, yet
    // the landing is told in step 5, after the four frames of grace.
    m_Ctrl.ChgSkyEnv({0, 0, -10}, {0, 0, 0}, 0);
    Steps(6);
    EXPECT_EQ(m_Owner.events, (std::vector<std::string>{"5:barrier4landed"}));
    EXPECT_EQ(m_Ctrl.IsEnvStoped(0), 1) << "landing stops the environment";
}

// The navigation test map's wall stands at x brick 20 across depth bricks 10..20: a dash
// along x at depth 15 stops in the brick before it; at depth 40 the floor runs on.
TEST_F(MotionCtrlTest, RunsIntoTheWallOfANavigationMesh) {
    zortest::STempDir dir;
    SNavigation* nav = SOpenTestMap(dir.Path(), "wallmap");
    ASSERT_NE(nav, nullptr);
    SNavMotionGeometry mesh(nav);
    // The owner keeps a bare pointer to this local geometry, so the controller must not be
    // advanced once the test body has ended.
    m_Owner.other = &mesh;
    SActDesc dash = MakeAct("run", 40);
    dash.barrier = 1;
    // Forty frames outlast the 20 steps played, so a body that stops early was stopped by the wall
    // and not by the end of the act.
    for (int f = 0; f < 40; ++f) dash.trans.push_back(Trans(f, 32, 0, 0));
    struct Case {
        int32_t depth;
        int32_t endX;
        bool barrier;
    };
    // On the free floor 20 steps of 32 units carry the body 640 units from its start in brick 18.
    // At depth 15 it has to end at the position of brick 19.
    for (const Case& c :
         {Case{15, SMapAt(19, 15, 16).x, true}, Case{40, SMapAt(18, 40, 16).x + 20 * 32, false}}) {
        m_Owner.events.clear();
        m_Owner.pos = SMapAt(18, c.depth, 16);
        Play(dash);
        Steps(20);
        EXPECT_EQ(m_Owner.pos.x, c.endX) << c.depth;
        // The list is tested for being empty first, since front() on an empty vector is undefined.
        EXPECT_EQ(!m_Owner.events.empty() && m_Owner.events.front().find("barrier7") != std::string::npos,
                  c.barrier)
            << c.depth;
    }
    nav->Release();
}

TEST_F(MotionCtrlTest, StandingPlaysOnlyWhereAndWhenAllowed) {
    struct Case {
        const char* what;
        int doing;
        int32_t mapType;
        bool push;
        bool plays;
    };
    for (const Case& c :
         {Case{"running", 2, 0, false, true}, Case{"standing on map type 0", 1, 0, false, false},
          Case{"standing on map type 4", 1, 4, true, false},
          Case{"standing on map type 1", 1, 1, false, false},
          Case{"standing on map type 1 with a push", 1, 1, true, true}}) {
        // Starting over drops the push and the frame of the case before, which would otherwise
        // decide this one.
        m_Ctrl.Init(&m_Owner);
        m_Owner.doing = c.doing;
        m_Owner.mapType = c.mapType;
        Play(MakeAct("stand", 10));
        if (c.push) m_Ctrl.Append({1, 0, 0}, {0, 0, 0}, 0, 0);
        // 100 ms are two frames at speed 1, so an act that plays stands at frame 2.
        m_Ctrl.Active(100);
        EXPECT_EQ(m_Ctrl.GetCurFrame() == 2, c.plays) << c.what;
    }
}

TEST_F(MotionCtrlTest, HuntingPositions) {
    SActDesc walk = MakeAct("walk", 20);
    // At 10 units a frame, 200 ms are four frames and lead to 1040. 2000 ms reach past the act's
    // 20 frames, whose 200 units would end beyond the wall.
    for (int f = 0; f < 20; ++f) walk.trans.push_back(Trans(f, 10, 0, 0));
    Play(walk);
    // 7 lies on none of the expected positions, so an output that was not written can be told from
    // a result.
    SLogicVectorBase out{7, 7, 7};
    m_Ctrl.GetHuntingPos(200, out);
    EXPECT_EQ(out.x, 1040);
    m_Ctrl.GetHuntingPos(2000, out);
    EXPECT_EQ(out.x, kWallX) << "the geometry stops the prediction";
    m_Ctrl.ForceMoveType(motion_method_none);
    m_Ctrl.GetHuntingPos(200, out);
    EXPECT_EQ(out.x, 1040) << "other move types: position plus offset";
    EXPECT_EQ(out.y, 1000);
    m_Owner.hasMap = false;
    out = {7, 7, 7};
    m_Ctrl.GetHuntingPos(200, out);
    EXPECT_EQ(out.x, 7) << "no map: unchanged";
    // Two queries in all: the predictions made after the move type was forced to none, or without
    // a map, add none.
    EXPECT_EQ(m_Owner.geometry.calls, 2);
}

}  // namespace
