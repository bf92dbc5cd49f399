// Missiles in a small world: the module's seeds, ids, pool and pass; the flight's life, steps,
// follow turns and distance limit; the hit limits and the damage stack; the messages that
// show missiles to clients.
#include "skill/zor_missle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "actor/tests/zor_actorworld.h"
#include "skill/zor_missleset.h"
#include "zor_navtestenv.h"

namespace {

// The values are row numbers: TemplateTable writes kRows[r] with id r + 1, so a new entry needs
// its row at the same place in kRows. A tick is 50 ms, which turns a speed of 200000 a second into
// 10000 a tick and a life of 4050 ms into 81 ticks.
enum : uint32_t {
    kStraight = 1,  // 10000 a tick, radius 100, no collision checks
    kWaitLife,      // waits 10 ticks, lives 20
    kFollow,        // turns at most 90 degrees at each re-aim
    kLimit,         // 1000 a tick, ends at 2500 flown
    kLimitFall,     // the same, falling at the limit
    kNearest,       // static, radius 1000, one hit, vanishes with it
    kThreeACheck,   // static, radius 1000, 3 hits a check
    kShortLife,     // 80 ticks of life
    kLongLife,      // 81 ticks of life
    kBackwards,     // 1000 a tick, no collision checks
    kLine,          // follows the sample's ripple line, through any barrier
    kLineTurned,    // the same a quarter turn left, twice as long forward
};

using Cells = std::map<std::string, std::string>;

// Rows in file units (milliseconds, per second); unnamed int cells 0.
const std::vector<Cells> kRows = {
    {{"missle_move_kind", "1"},
     {"missle_speed", "200000"},
     {"missle_colide_range", "100"},
     {"missle_mcolide_flag", "16"}},
    {{"missle_startwaittime", "500"}, {"missle_lifetime", "1000"}, {"missle_mcolide_flag", "80"}},
    {{"missle_move_kind", "4"},
     {"missle_speed", "20"},
     {"missle_follow_chgangle_limit", "90"},
     {"missle_mcolide_flag", "16"}},
    {{"missle_move_kind", "1"},
     {"missle_speed", "20000"},
     {"missle_max_flyed_dist", "2500"},
     {"missle_mcolide_flag", "16"}},
    {{"missle_move_kind", "1"},
     {"missle_speed", "20000"},
     {"missle_max_flyed_dist", "2500"},
     {"missle_mcolide_flag", "16"},
     {"missle_represent_flag", "2"}},
    {{"missle_colide_range", "1000"},
     {"missle_max_hitcount", "1"},
     {"missle_colide_vanlish", "1"},
     {"missle_mcolide_flag", "68"}},
    {{"missle_colide_range", "1000"}, {"missle_max_hitcount_pertime", "3"}, {"missle_mcolide_flag", "68"}},
    {{"missle_lifetime", "4000"}, {"missle_mcolide_flag", "80"}},
    {{"missle_lifetime", "4050"}, {"missle_mcolide_flag", "80"}},
    {{"missle_move_kind", "1"}, {"missle_speed", "20000"}, {"missle_mcolide_flag", "16"}},
    {{"missle_move_kind", "5"},
     {"missle_move_style", "1"},
     {"missle_com_moveline", "ripple"},
     {"missle_ignore_barrier", "1"},
     {"missle_mcolide_flag", "16"}},
    {{"missle_move_kind", "5"},
     {"missle_move_style", "1"},
     {"missle_com_moveline", "ripple"},
     {"missle_com_moveline_scale_x", "200"},
     {"missle_com_moveline_yaw", "16384"},
     {"missle_ignore_barrier", "1"},
     {"missle_mcolide_flag", "16"}},
};

// Builds the table from the sample's first two lines, kept as they are, and one line for each
// entry of kRows. Cells are written in the order of the sample's own header, so kRows can name its
// columns freely; a name the header lacks is silently left out.
std::string TemplateTable(const std::string& sample) {
    const size_t header = sample.find('\n') + 1;
    std::string text = sample.substr(0, sample.find('\n', header) + 1);
    std::vector<std::string> names;
    for (size_t at = 0, end; at < header - 1; at = end + 1) {
        end = sample.find_first_of("\t\r\n", at);
        names.push_back(sample.substr(at, end - at));
        // Anything but a tab after a name ends the header, so a line ending in \r\n leaves no
        // stray \r in the last name.
        if (sample[end] != '\t') break;
    }
    for (size_t r = 0; r < kRows.size(); ++r) {
        for (size_t c = 0; c < names.size(); ++c) {
            const auto it = kRows[r].find(names[c]);
            // Zero is the default, but not for every column. The lines below give an unnamed
            // lifetime -1 (unlimited), unnamed move line scales 100 and unnamed text cells an
            // empty string. Two columns are -1 in every row, even if kRows names them.
            std::string cell = it != kRows[r].end() ? it->second : "0";
            if (c == 0) cell = std::to_string(r + 1);
            if (names[c] == "missle_lifetime" && it == kRows[r].end()) cell = "-1";
            if (names[c] == "missle_mcolide_z" || names[c] == "missle_follow_rechginterval") cell = "-1";
            if (names[c].rfind("missle_com_moveline_scale", 0) == 0 && it == kRows[r].end()) cell = "100";
            if ((names[c] == "missle_desc" || names[c] == "missle_com_moveline" ||
                 names[c] == "missle_colide_chgangle" || names[c].rfind("missle_ef_", 0) == 0) &&
                it == kRows[r].end())
                cell = "";
            text += (c == 0 ? "" : "\t") + cell;
        }
        text += "\r\n";
    }
    return text;
}

class MissleTest : public actortest::ActorWorld {
protected:
    // The table is written before the base class sets up its world, so that the world starts with
    // these templates. A failed ASSERT in the base only leaves the base's function, hence the
    // check of HasFatalFailure before the map is added.
    void SetUp() override {
        SNavTestMath();
        const std::string path = m_Dir.Path("settings/skill/missletemplate.txt");
        zortest::WriteFile(path, TemplateTable(zortest::ReadFile(path)));
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(1);
        m_Set = SGetMissleSet();
        ASSERT_NE(m_Set, nullptr);
    }
    void TearDown() override {
        // m_Set is still null when SetUp stopped early. The missiles go first, while the world
        // they fly in still stands.
        if (m_Set != nullptr) m_Set->Unit();
        ActorWorld::TearDown();
    }
    // Creates a missile under a fresh id and points it along heading, where 65536 is a full turn:
    // 0 flies along +x, 16384 along +y and 32768 along -x. Gives null when Create refuses, as it
    // does with a full pool.
    SMissle* Make(uint32_t tmpl, SLogicVectorBase pos, int32_t heading = 0) {
        SMissle* m = m_Set->GetMissle(m_Set->Create(tmpl, m_Map->GetIndex(), pos, ++m_NextId));
        if (m != nullptr) m->SetDir({g_MathUtility.AngleCos(heading), g_MathUtility.AngleSin(heading), 0});
        return m;
    }
    // Runs n ticks of the whole set, so every missile alive moves on, not just the one a test
    // looks at.
    void Passes(int n) {
        for (int i = 0; i < n; ++i) m_Set->TimeTrigger20FPS();
    }

    SMap* m_Map = nullptr;
    SMissleSet* m_Set = nullptr;
    uint32_t m_NextId = 0;
};

TEST_F(MissleTest, SeedsWrapPastZeroAndIdsStayUnique) {
    // Draws 65534 seeds, which leaves 65535 as the last one before the wrap. The count holds only
    // for a set that has given out no seed yet.
    for (int i = 1; i < 65535; ++i) m_Set->GenMissleSeed();
    EXPECT_EQ(m_Set->GenMissleSeed(), 65535u);
    EXPECT_EQ(m_Set->GenMissleSeed(), 1u) << "0 is never a seed";
    const uint32_t id = 1u << 16 | 5;
    EXPECT_GE(m_Set->Create(kStraight, m_Map->GetIndex(), {100, 100, 0}, id), 0);
    EXPECT_EQ(m_Set->Create(kStraight, m_Map->GetIndex(), {100, 100, 0}, id), -1) << "the clash";
    EXPECT_EQ(m_Set->GetCount(), 1);
}

TEST_F(MissleTest, BadCreationsLeaveNoPoolEntryTaken) {
    struct Case {
        uint32_t tmpl;
        int32_t map;
        SLogicVectorBase pos;
        const char* why;
    };
    const Case cases[] = {
        {99, 0, {100, 100, 0}, "template without a row"},
        {kStraight, -1, {100, 100, 0}, "negative map index"},
        {kStraight, 7, {100, 100, 0}, "map index past the pool"},
        {kStraight, 0, {-5, 100, 0}, "position outside every zone"},
    };
    for (const Case& c : cases) EXPECT_EQ(m_Set->Create(c.tmpl, c.map, c.pos, ++m_NextId), -1) << c.why;
    const int32_t capacity = SMissleSet::GetCapacity();
    // Filling the pool to its capacity proves the title: had one of the four refused creations
    // kept its entry, this loop would run out before the end.
    for (int32_t i = 0; i < capacity; ++i) ASSERT_NE(Make(kWaitLife, {100, 100, 0}), nullptr) << i;
    EXPECT_EQ(Make(kWaitLife, {100, 100, 0}), nullptr) << "the pool is full";
}

TEST_F(MissleTest, LifeCountsTheStartWaitAndVanishedGoAtTheNextPass) {
    SMissle* timed = Make(kWaitLife, {100, 100, 0});
    SMissle* forever = Make(kStraight, {100, 100, 0}, 16384);
    ASSERT_NE(timed, nullptr);
    ASSERT_NE(forever, nullptr);
    // The id is taken while the missile is alive, because the later lookups happen after the pool
    // entry may have been given up.
    const uint32_t id = timed->GetMissleId();
    // A wait of 10 ticks and a life of 20 make 30 passes alive. The 31st pass marks the missile as
    // vanished and the 32nd takes it off the list.
    Passes(30);
    EXPECT_FALSE(timed->IsVanished()) << "alive 30 ticks";
    EXPECT_EQ(timed->GetState(), missle_state_fly);
    Passes(1);
    EXPECT_TRUE(timed->IsVanished());
    EXPECT_NE(m_Set->FindMissle(id), nullptr) << "still listed for one tick";
    Passes(1);
    EXPECT_EQ(m_Set->FindMissle(id), nullptr);
    EXPECT_NE(m_Set->FindMissle(forever->GetMissleId()), nullptr) << "unlimited life";
}

TEST_F(MissleTest, StraightFlightSplitsATickIntoSubSteps) {
    SMissle* m = Make(kStraight, {100, 500, 0});
    ASSERT_NE(m, nullptr);
    Passes(1);
    // A sub-step is at most 4096 long, the width of a zone, so 10000 is flown as 4096 + 4096 +
    // 1808 and x goes from 100 to 10100.
    ASSERT_EQ(m->GetLastStepCount(), 3);
    EXPECT_EQ(m->GetLastStep(0), 4096);
    EXPECT_EQ(m->GetLastStep(1), 4096);
    EXPECT_EQ(m->GetLastStep(2), 1808);
    EXPECT_EQ(m->GetPos().x, 10100);
}

// The missile turns by its full limit of 90 degrees although 45 would do. From heading 0 a target
// on the left gives 16384 and not 8192; one on the right gives -16384, which becomes 49151 by
// adding 65535.
TEST_F(MissleTest, AFollowTurnIsTheLimitEvenPastTheWantedHeading) {
    struct Case {
        SLogicVectorBase target;
        int32_t heading;
    };
    const Case cases[] = {
        {{6000, 6000, 0}, 16384},  // wanted 45 degrees left
        {{6000, 2000, 0}, 49151},  // wanted 45 degrees right, wrapped by 65535
    };
    for (const Case& c : cases) {
        TestPlayer& p = AddPlayer(m_Map, c.target);
        SMissle* m = Make(kFollow, {4000, 4000, 0});
        ASSERT_NE(m, nullptr);
        m->SetTarget(p.body->GetIndex());
        Passes(1);
        EXPECT_EQ(m->GetHeading(), c.heading);
        m->DoVanish(0);
    }
}

TEST_F(MissleTest, TheDistanceLimitEndsOrFalls) {
    SMissle* ends = Make(kLimit, {1000, 500, 0});
    SMissle* falls = Make(kLimitFall, {1000, 1500, 0});
    ASSERT_NE(ends, nullptr);
    ASSERT_NE(falls, nullptr);
    // Both fly 1000 a tick and have 2000 behind them after two passes, so a third full step would
    // make 3000 and pass the limit of 2500. One missile stops at x 3000 and vanishes; the other
    // makes a shortened step of 500 to x 3500 and lives on, its speed halving from 500 to 250 in
    // the passes checked below.
    Passes(3);
    EXPECT_TRUE(ends->IsVanished());
    EXPECT_EQ(ends->GetPos().x, 3000) << "the step past the limit is not made";
    EXPECT_FALSE(falls->IsVanished());
    EXPECT_EQ(falls->GetPos().x, 3500) << "exactly onto the limit";
    Passes(1);
    EXPECT_EQ(falls->GetSpeed(), 500);
    Passes(1);
    EXPECT_EQ(falls->GetSpeed(), 250);
}

TEST_F(MissleTest, HitLimitsPickTheNearestOrStopPerCheck) {
    struct Case {
        uint32_t tmpl;
        int hit;  // victims hit by the first check
        bool vanished;
    };
    const Case cases[] = {{kNearest, 1, true}, {kThreeACheck, 3, false}};
    // All five stand within the radius of 1000. The nearest is the second one added, so a check
    // that took victims in order of creation would hit the wrong body.
    const int32_t offsets[] = {300, 200, 500, 400, 600};
    std::vector<int32_t> bodies;
    for (int32_t d : offsets) bodies.push_back(AddPlayer(m_Map, {6000 + d, 6000, 0}).body->GetIndex());
    for (const Case& c : cases) {
        SMissle* m = Make(c.tmpl, {6000, 6000, 0});
        ASSERT_NE(m, nullptr);
        Passes(1);
        int hit = 0;
        // CheckRepeatDamage is true for an actor already in the missile's damage stack, which
        // makes it a test of who was hit. It can still be asked after the missile vanished, since
        // the entry stays until the next pass.
        for (int32_t b : bodies) hit += m->CheckRepeatDamage(b) ? 1 : 0;
        EXPECT_EQ(hit, c.hit) << c.tmpl;
        EXPECT_EQ(m->IsVanished(), c.vanished) << c.tmpl;
        if (c.tmpl == kNearest) {
            EXPECT_TRUE(m->CheckRepeatDamage(bodies[1])) << "the nearest";
        }
        m->DoVanish(0);
    }
}

// A zone keeps a copy of its actors' places for the checks; whatever moves or reshapes an actor
// after a check reaches the next one.
TEST_F(MissleTest, AChecksSeesActorsAsTheyStandNow) {
    // Each case starts just out of reach and ends within it. The reach is 1040 for a body of
    // radius 40: the first two go from 1100 to 1000, while the third stays at 1060 and its new
    // radius of 80 widens the reach to 1080.
    struct Case {
        const char* change;
        int32_t away;  // from the missile, outside its reach of 1000 + the body's 40
        void (*apply)(SNpc&);
    };
    const Case cases[] = {
        {"placed", 1100,
         [](SNpc& n) {
             n.SetPos({7000, 6000, 0});
         }},
        {"moved", 1100,
         [](SNpc& n) {
             n.SetPos({7000, 6000, 0}, 0, 0, 0);
         }},
        {"figure of radius 80", 1060, [](SNpc& n) { n.ChgRes(3); }},
    };
    for (const Case& c : cases) {
        // Bodies of earlier cases stay on the map at a distance of 1000. In the last case three
        // are therefore in reach, as many as this template may hit in one check.
        SNpc* body = AddPlayer(m_Map, {6000 + c.away, 6000, 0}).body;
        SMissle* m = Make(kThreeACheck, {6000, 6000, 0});
        ASSERT_NE(m, nullptr);
        // This first pass matters: it makes the check look at the actor's old place, so the second
        // one fails if it still uses that.
        Passes(1);
        EXPECT_FALSE(m->CheckRepeatDamage(body->GetIndex())) << c.change << ": out of reach";
        c.apply(*body);
        Passes(1);
        EXPECT_TRUE(m->CheckRepeatDamage(body->GetIndex())) << c.change;
        m->DoVanish(0);
    }
}

TEST_F(MissleTest, TheDamageStackStartsEmptyAndRingsAt25) {
    SMissle* m = Make(kStraight, {100, 100, 0});
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->CheckRepeatDamage(0)) << "actor 0 has not been hit";
    // 26 pushes into 25 places: the value 25 lands on the place of 0, and 1 to 25 remain. Actor 0
    // is a valid index, so an unused place must not read as 0.
    for (int32_t i = 0; i < 26; ++i) m->PushNpcInDamageStack(i);
    EXPECT_FALSE(m->CheckRepeatDamage(0)) << "overwritten by the 26th";
    EXPECT_TRUE(m->CheckRepeatDamage(1));
    EXPECT_TRUE(m->CheckRepeatDamage(25));
}

// Missile id -> kind of the removals (message 0x5F) among the sent messages.
std::map<uint32_t, int> Removals(const std::vector<std::string>& sent) {
    std::map<uint32_t, int> kinds;
    for (const std::string& s : sent) {
        if (s.size() != 6 || uint8_t(s[0]) != 0x5F) continue;
        uint32_t id = 0;
        // The id is sent low byte first. The cast to uint8_t comes before the widening, because a
        // signed char of 0x80 or more would otherwise fill the upper bits with ones.
        for (int i = 0; i < 4; ++i) id |= uint32_t(uint8_t(s[1 + i])) << (8 * i);
        // A second removal of the same id overwrites the first, so the map does not show
        // duplicates.
        kinds[id] = uint8_t(s[5]);
    }
    return kinds;
}

// The full states (message 0x5C) among the sent messages.
int FullStates(const std::vector<std::string>& sent) {
    int n = 0;
    for (const std::string& s : sent) n += !s.empty() && uint8_t(s[0]) == 0x5C;
    return n;
}

TEST_F(MissleTest, RemovalKindsAndWhoSeesAMissile) {
    m_Map = AddMap(1, 4, 1);
    TestPlayer& p = AddPlayer(m_Map, {2000, 2000, 0});
    SMissle* blocked = Make(kBackwards, {500, 500, 0}, 32768);
    SMissle* plain = Make(kWaitLife, {600, 600, 0});
    ASSERT_NE(blocked, nullptr);
    ASSERT_NE(plain, nullptr);
    const uint32_t ids[2] = {blocked->GetMissleId(), plain->GetMissleId()};
    p.connection.sent.clear();
    // The first missile's step from x 500 to -500 would leave the map, which removes it with kind
    // 0. The second lives 30 ticks and is gone by the 32nd pass with kind 2, so 33 passes cover
    // both.
    Passes(33);
    EXPECT_EQ(Removals(p.connection.sent), (std::map<uint32_t, int>{{ids[0], 0}, {ids[1], 2}}));

    struct Case {
        uint32_t tmpl;
        bool shown;
    };
    // The player walks from a zone out of view (x 14000 is three zones away) into view of the
    // missile's zone, and back.
    const Case cases[] = {{kShortLife, false}, {kLongLife, true}, {kStraight, true}};
    for (const Case& c : cases) {
        // The player leaves before the missile is created, so a full state among the messages can
        // only come from walking back into view. No pass runs in between, so the missile still has
        // its whole life: 80 ticks are not shown, 81 and an unlimited life are.
        p.body->MoveTo({14000, 2000, 0}, 0, 0);
        SMissle* m = Make(c.tmpl, {2000, 2000, 0});
        ASSERT_NE(m, nullptr);
        p.connection.sent.clear();
        p.body->MoveTo({6000, 2000, 0}, 0, 0);
        std::vector<std::string> full;
        for (const std::string& msg : p.connection.sent)
            if (!msg.empty() && uint8_t(msg[0]) == 0x5C) full.push_back(msg);
        ASSERT_EQ(full.size(), c.shown ? 1u : 0u) << c.tmpl;
        if (c.shown) {
            EXPECT_EQ(full[0].size(), 47u);
            EXPECT_EQ(uint8_t(full[0][1]), m->GetMissleId() & 0xFF);
        }
        p.connection.sent.clear();
        p.body->MoveTo({14000, 2000, 0}, 0, 0);
        // Leaving the view sends the removal even for the missile that was never shown on the way
        // in.
        EXPECT_EQ(Removals(p.connection.sent), (std::map<uint32_t, int>{{m->GetMissleId(), 2}})) << c.tmpl;
        m->DoVanish(0);
        // The vanished missile leaves the list only in a pass; without this one the next case
        // would still find it in the zone.
        Passes(1);
    }
}

// A missile flying across zone borders (x 8192, 4096) is shown only to the zones that come into
// its view; it stays listed in exactly the zone of its position.
TEST_F(MissleTest, AFlightAcrossZonesShowsItselfToZonesComingIntoView) {
    m_Map = AddMap(1, 4, 1);
    TestPlayer& p = AddPlayer(m_Map, {2000, 2000, 0});
    SMissle* m = Make(kBackwards, {9500, 2000, 0}, 32768);
    ASSERT_NE(m, nullptr);
    p.connection.sent.clear();
    std::vector<int> shownAt;  // ticks at which the player got the full state
    int32_t zoneBefore = m->GetZoneIdx();
    for (int tick = 1; tick <= 8 && !m->IsVanished(); ++tick) {
        Passes(1);
        const int n = FullStates(p.connection.sent);
        p.connection.sent.clear();
        // One entry for each message, so a state sent twice in one tick would show up as {2, 2}.
        for (int i = 0; i < n; ++i) shownAt.push_back(tick);
        if (m->GetZoneIdx() == zoneBefore) continue;
        // The lists can be compared as a whole because this missile is the only one on the map:
        // the zone left must be empty and the zone entered must hold just its pool index.
        EXPECT_EQ(m_Map->GetZone(zoneBefore)->GetMissles().size(), 0u);
        EXPECT_EQ(m_Map->GetZone(m->GetZoneIdx())->GetMissles(), std::vector<int32_t>{m->GetPoolIdx()});
        zoneBefore = m->GetZoneIdx();
    }
    // x 9500 -> 8500 (zone 2), 7500 (zone 1: zone 0 comes into view), 6500, ... 3500 (zone 0).
    EXPECT_EQ(shownAt, std::vector<int>{2});
    EXPECT_EQ(m->GetZoneIdx(), 0);
}

TEST_F(MissleTest, AMoveLineStepsByItsRecordScaledAndTurned) {
    // The ripple line steps 40 forward and 20 to the side, the side changing every 5 frames.
    struct Case {
        uint32_t tmpl;
        SLogicVectorBase afterOne;
        SLogicVectorBase afterSix;
    };
    // Six frames make 6 * 40 = 240 forward and 5 * 20 - 20 = 80 to the side. The turned line
    // doubles the forward part to 480 and turns both a quarter left: forward becomes +y (5480) and
    // the side becomes -x (4920).
    const Case cases[] = {
        {kLine, {5040, 5020, 0}, {5240, 5080, 0}},
        {kLineTurned, {4980, 5080, 0}, {4920, 5480, 0}},
    };
    for (const Case& c : cases) {
        SMissle* m = Make(c.tmpl, {5000, 5000, 0});
        ASSERT_NE(m, nullptr);
        Passes(1);
        EXPECT_EQ(m->GetPos().x, c.afterOne.x) << c.tmpl;
        EXPECT_EQ(m->GetPos().y, c.afterOne.y) << c.tmpl;
        Passes(5);
        EXPECT_EQ(m->GetPos().x, c.afterSix.x) << c.tmpl;
        EXPECT_EQ(m->GetPos().y, c.afterSix.y) << c.tmpl;
        EXPECT_EQ(m->GetMoveLineFrame(), 6) << c.tmpl;
        m->DoVanish(0);
        Passes(1);
    }
}

}  // namespace
