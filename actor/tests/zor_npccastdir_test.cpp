// The actor's steering of its cast and what a client that starts seeing it is told of the cast:
// a wolf at (1000, 2000, 0) facing 0, with and without a running cast.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "actor/zor_npc.h"
#include "runtime/zor_logicmath.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"
#include "zor_actorworld.h"

namespace {

class NpcCastDirTest : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        ASSERT_TRUE(g_SkillStore.InitCapacity(16));
        m_Wolf = Make(11);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, AddMap(7), {1000, 2000, 0});
        m_Wolf->SetDir(0);
        // A monster pays nothing and skips the range: the sample's direction, position and
        // friendly target skills cast anywhere.
        for (uint32_t id : {kVolley, kQuake, kMend})
            ASSERT_EQ(m_Wolf->GetSkillList().AddSkill(id, 2), 1) << id;
    }
    void TearDown() override {
        ActorWorld::TearDown();
        g_SkillStore.Unit();
    }
    static constexpr uint32_t kVolley = 2, kQuake = 3, kMend = 5;
    // The cast's parameters p2..p4 as the action holds them.
    std::array<int32_t, 3> Cast() const {
        int32_t p1, p2, p3, p4;
        m_Wolf->GetAction().GetCurDoing(p1, p2, p3, p4);
        return {p2, p3, p4};
    }
    SNpc* m_Wolf = nullptr;
};

TEST_F(NpcCastDirTest, TurningACastByDirectionOrPoint) {
    SNpcAction& a = m_Wolf->GetAction();
    m_Wolf->ChkUpdateCastDir(9000, 5, -1);
    EXPECT_EQ(m_Wolf->GetDir(), 0u) << "no cast, no turn";

    ASSERT_EQ(a.ForceCastSkill(kVolley, -2, 100, 0, 0), 0);
    m_Wolf->ChkUpdateCastDir(9000, 5, 700);
    EXPECT_EQ(m_Wolf->GetDir(), 9000u);
    // The Volley's pitch does not affect its cast, so the pitch is taken as 0.
    EXPECT_EQ(Cast(), (std::array<int32_t, 3>{-2, 9000, 0})) << "a direction cast takes the yaw";
    EXPECT_EQ(a.GetCastPersuitDir(), 700);
    m_Wolf->ChkUpdateCastDir(-1, 0, -1);
    EXPECT_EQ(m_Wolf->GetDir(), 65535u) << "wrapped into one turn";
    EXPECT_EQ(a.GetCastPersuitDir(), 700) << "pursuit -1 keeps it";

    // A point within 48 units keeps the given direction; a farther one steers through a
    // point pushed 16384 units along the direction from it.
    struct Case {
        const char* what;
        SLogicVectorBase point;
        int32_t dir;
        uint32_t facing;
    } cases[] = {
        {"40 units away", {1040, 2000, 0}, 12000, 12000},
        {"48 units away", {1000, 2048, 0}, 12000, 12000},
        {"2000 units east, pushed north", {3000, 2000, 0}, 16384, 15115},
        {"far east, pushed east", {3000, 2000, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        m_Wolf->ChkUpdatePosCastDir(c.point, c.dir, 0, -1);
        EXPECT_NEAR(double(m_Wolf->GetDir()), double(c.facing), 40.0) << c.what;  // table angles
    }

    a.ForceStand();
    ASSERT_EQ(a.ForceCastSkill(kMend, -1, m_Wolf->GetIndex(), 0, 0), 0);
    m_Wolf->ChkUpdateCastDir(0x1234, 0x56, -1);
    EXPECT_EQ(Cast()[2], 0x12340000) << "an actor-target cast packs the yaw high";
    a.ForceStand();
    ASSERT_EQ(a.ForceCastSkill(kQuake, 300, 400, 0, 0), 0);
    m_Wolf->ChkUpdateCastDir(0x1234, 0x56, -1);
    EXPECT_EQ(Cast(), (std::array<int32_t, 3>{300, 400, 0})) << "a point cast keeps its point";
    EXPECT_EQ(m_Wolf->GetDir(), 0x1234u);
}

TEST_F(NpcCastDirTest, PositionMessageCarriesTheBroadcastDoing) {
    uint8_t buf[64];
    struct Case {
        const char* what;
        int32_t p1, p2;
        uint8_t doing;
        int32_t p2Sent, p3Sent;
    } cases[] = {
        {"standing", 0, 0, npc_doing_stand, 0, 0},
        {"a direction cast", -2, 777, npc_doing_cast, -2, 777},
        {"a cast at an actor sends its id", -1, -1, npc_doing_cast, -1, 4000},
    };
    for (const Case& c : cases) {
        SNpcAction& a = m_Wolf->GetAction();
        a.ForceStand();
        if (c.doing == npc_doing_cast) {
            ASSERT_EQ(a.ForceCastSkill(c.p1 == -1 ? kMend : kVolley, c.p1,
                                       c.p2 == -1 ? m_Wolf->GetIndex() : c.p2, 0, 0),
                      0);
        }
        ASSERT_EQ(m_Wolf->PackPos(buf), 36u);
        int32_t sent[4];
        std::memcpy(sent, buf + 18, sizeof(sent));
        EXPECT_EQ(buf[17], c.doing) << c.what;
        EXPECT_EQ(sent[1], c.p2Sent) << c.what;
        EXPECT_EQ(sent[2], c.p3Sent) << c.what;
        EXPECT_EQ(buf[35] & 0x08, 0) << c.what << ": not reviving";
    }
}

}  // namespace
