// Ground objects: their ids and life times, the messages 124 and 125 that the players around
// them receive on appearance, on coming into view and on expiry, and refused input.
#include "map/zor_objset.h"

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"

namespace {

using actortest::ActorWorld;
using actortest::Bytes;

// Builds the object pool, the object set and one map of five zones in a row on top of the actor
// world, so that the zone a player stands in decides whether an object is in view. Ids start at
// 1000, which lets the tests spell out the expected message bytes. On the way down the objects
// still lying in the map are destroyed before the pool is released.
class ObjSetTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on with an unfinished world.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SCreateObjPool(kPlayers));
        m_Set = SGetObjSet();
        ASSERT_NE(m_Set, nullptr);
        SObjSet::ResetIDGen(1000);
        m_Map = AddMap(3, 5, 1);  // five zones in a row
    }
    void TearDown() override {
        // TearDown runs even after a failed SetUp, in which case m_Map can still be null.
        for (int32_t z = 0; m_Map != nullptr && z < m_Map->GetTotalZone(); ++z) {
            // The loop walks a copy, because destroying an object may shorten the zone's own list.
            const std::vector<int32_t> objs = m_Map->GetZone(z)->GetObjs();
            for (int32_t obj : objs) m_Set->Destroy(obj);
        }
        SReleaseObjPool();
        // Puts the default start back, so that the 1000 chosen in SetUp does not carry over to
        // later tests in the same process.
        SObjSet::ResetIDGen();
        ActorWorld::TearDown();
    }
    // The bytes expected below imply a zone edge of 4096: zone 1 gives x = 4096 + 10 = 4106 =
    // 0x100A, sent low byte first as 0A 10 00 00.
    static SLogicVectorBase InZone(int32_t zx) { return {zx * kZoneEdge + 10, 20, 30}; }

    SObjSet* m_Set = nullptr;
    SMap* m_Map = nullptr;
};

TEST_F(ObjSetTest, IdsRunFromBelowTheTopAndNeverGiveZero) {
    SObjSet::ResetIDGen();
    EXPECT_EQ(SObjSet::GenID(), 4294966296u);
    EXPECT_EQ(SObjSet::GenID(), 4294966297u);
    // The default start is 2^32 - 1000. The two calls above and the 998 here use the ids up to
    // 4294967295; the next value would wrap to 0, which is skipped, so 1 follows.
    for (int i = 2; i < 1000; ++i) SObjSet::GenID();
    EXPECT_EQ(SObjSet::GenID(), 1u) << "the 1001st id";
    EXPECT_EQ(SObjSet::GenID(), 2u);
}

TEST_F(ObjSetTest, LifeTimesComeFromTheTemplateWithinBounds) {
    const struct {
        uint32_t objTemplate;
        int32_t life;
    } cases[] = {{2, 60}, {3, 60}, {0, 60}, {999, 60}, {4, 3600}, {5, 1}, {6, 120}};
    for (const auto& c : cases) {
        const int32_t obj = m_Set->GenObj(c.objTemplate);
        ASSERT_GE(obj, 0);
        EXPECT_EQ(SGetObj(obj)->m_Life, c.life) << c.objTemplate;
        // The setter clamps to 0..3600 instead of refusing: -3 becomes 0 and 9000 becomes 3600.
        SGetObj(obj)->SetLifeTime(-3);
        EXPECT_EQ(SGetObj(obj)->m_Life, 0);
        SGetObj(obj)->SetLifeTime(9000);
        EXPECT_EQ(SGetObj(obj)->m_Life, 3600);
        m_Set->Destroy(obj);
        EXPECT_EQ(SGetObj(obj), nullptr);
    }
}

TEST_F(ObjSetTest, MoneyBetweenTwoPlayersReachesBothAndExpires) {
    TestPlayer& west = AddPlayer(m_Map, InZone(0));
    TestPlayer& east = AddPlayer(m_Map, InZone(2));
    TestPlayer& far = AddPlayer(m_Map, InZone(4));
    for (TestPlayer* p : {&west, &east, &far}) p->connection.sent.clear();
    // The object lies in zone 1, next to the players in zones 0 and 2; the third player, in zone
    // 4, is three zones away and must hear nothing.
    const int32_t obj = m_Set->CreateMoneyObj(500, m_Map->GetIndex(), InZone(1), 0x01020304, 0, 1);
    ASSERT_GE(obj, 0);
    EXPECT_EQ(m_Set->FindByID(1000), obj);
    const std::string shown = Bytes(
        {124, 0xE8, 0x03, 0, 0, 1, 0, 4, 3, 2, 1, 0x0A, 0x10, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 0, 0x22, 0});
    for (TestPlayer* p : {&west, &east}) {
        ASSERT_EQ(p->connection.sent.size(), 1u);
        EXPECT_EQ(p->connection.sent[0], shown);
        p->connection.sent.clear();
    }
    EXPECT_TRUE(far.connection.sent.empty());

    // Each pass takes one from the life of 60. The loop makes 59 passes, so the object must still
    // be there, and the single pass after it ends the life.
    for (int pass = 1; pass < 60; ++pass) m_Set->TimeTrigger1FPS();
    EXPECT_EQ(m_Set->FindByID(1000), obj) << "still lying after 59 passes";
    EXPECT_TRUE(west.connection.sent.empty());
    m_Set->TimeTrigger1FPS();
    // The byte after the id is 5 when the life runs out; it is 0 when the object merely drops out
    // of a player's view.
    const std::string gone = Bytes({125, 0xE8, 0x03, 0, 0, 5, 0, 0, 0, 0});
    for (TestPlayer* p : {&west, &east}) {
        ASSERT_EQ(p->connection.sent.size(), 1u);
        EXPECT_EQ(p->connection.sent[0], gone);
    }
    EXPECT_EQ(m_Set->FindByID(1000), -1);
    EXPECT_EQ(SGetObj(obj), nullptr);
    EXPECT_TRUE(m_Map->GetZone(1)->GetObjs().empty());
}

TEST_F(ObjSetTest, AnObjectComesIntoViewAndLeavesItWithThePlayer) {
    const int32_t obj = m_Set->CreateStatusObj(0, 6, m_Map->GetIndex(), InZone(0), 77, 0, 1);
    ASSERT_GE(obj, 0);
    SGetObj(obj)->SetName("Sparkling stone and more than thirty-one characters");
    TestPlayer& walker = AddPlayer(m_Map, InZone(2));
    walker.connection.sent.clear();
    // From zone 2 the object in zone 0 is out of view; a step to zone 1 makes the zones
    // neighbours. The move may send other messages too, so the last one is compared.
    walker.body->MoveTo(InZone(1), 0, 0);
    ASSERT_FALSE(walker.connection.sent.empty());
    // The name is cut to its first 31 characters and closed with one zero byte.
    std::string add =
        Bytes({124, 0xE8, 0x03, 0, 0, 6, 0, 77, 0, 0, 0, 0x0A, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 0, 0x31}) +
        "Sparkling stone and more than t" + std::string(1, '\0');
    EXPECT_EQ(walker.connection.sent.back(), add) << "a death drop coming into view has mode 1";
    walker.connection.sent.clear();
    walker.body->MoveTo(InZone(2), 0, 0);
    ASSERT_FALSE(walker.connection.sent.empty());
    EXPECT_EQ(walker.connection.sent.back(), Bytes({125, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0}));
}

// An object of a task reaches only the players that have the task in progress, on appearance and
// coming into view; no player keeps tasks in progress while the task list is not built.
TEST_F(ObjSetTest, ATaskObjectShowsOnlyToThePlayersOfItsTask) {
    TestPlayer& near = AddPlayer(m_Map, InZone(0));
    TestPlayer& walker = AddPlayer(m_Map, InZone(3));
    near.connection.sent.clear();
    const int32_t plain = m_Set->CreateStatusObj(0, 6, m_Map->GetIndex(), InZone(1), 0, 0, 0);
    // The 7 is what ties this object to a task. It is created second and so has id 1001, which
    // lets the id in the message tell the two objects apart.
    const int32_t task = m_Set->CreateStatusObj(0, 6, m_Map->GetIndex(), InZone(1), 0, 7, 0);
    ASSERT_GE(plain, 0);
    ASSERT_GE(task, 0);
    ASSERT_EQ(near.connection.sent.size(), 1u) << "the plain object alone appeared";
    EXPECT_EQ(near.connection.sent[0].substr(1, 4), Bytes({0xE8, 0x03, 0, 0}))
        << "the first id, the plain one's";
    walker.connection.sent.clear();
    walker.body->MoveTo(InZone(2), 0, 0);
    size_t shown = 0;
    for (const std::string& m : walker.connection.sent) shown += m[0] == 124;
    EXPECT_EQ(shown, 1u) << "coming into view, the plain object alone";
}

TEST_F(ObjSetTest, OwnershipEndsBeforeTheLife) {
    TestPlayer& owner = AddPlayer(m_Map, InZone(0));
    const int32_t obj = m_Set->CreateMoneyObj(5, m_Map->GetIndex(), InZone(0), 0, 0, 2);
    ASSERT_GE(obj, 0);
    SObj* money = SGetObj(obj);
    EXPECT_EQ(money->m_TemplateId, SObjSet::kBoundMoneyObjTemplate);
    // SetBelong takes the player's pool index, while m_OwnerPlayer holds the player's id; the two
    // must not be mixed up.
    money->SetBelong(owner.player->GetIndex());
    money->SetBelong(-1);  // refused: the owner stays
    // A short protection is written directly so that two passes are enough: the first leaves 1 and
    // the owner stays, the second reaches 0 and clears the owner.
    money->m_Protection = 2;
    EXPECT_EQ(money->m_OwnerPlayer, owner.player->GetID());
    m_Set->TimeTrigger1FPS();
    EXPECT_EQ(money->m_OwnerPlayer, owner.player->GetID());
    m_Set->TimeTrigger1FPS();
    EXPECT_EQ(money->m_OwnerPlayer, 0u);
    EXPECT_EQ(m_Set->FindByID(money->m_Id), obj) << "it keeps lying";
}

TEST_F(ObjSetTest, BadInputCreatesNothing) {
    // With five zones the valid x values run from 0 to 5 * kZoneEdge - 1, so the last two cases
    // are the first values outside at either end.
    const struct {
        int32_t map;
        SLogicVectorBase pos;
        const char* why;
    } cases[] = {
        {-1, InZone(0), "no map"},
        {7, InZone(0), "a map slot past the pool"},
        {0, {-1, 5, 5}, "off the map"},
        {0, {5 * kZoneEdge, 5, 5}, "past the last zone"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_Set->CreateMoneyObj(5, c.map, c.pos, 0, 0, 1), -1) << c.why;
        EXPECT_EQ(m_Set->CreateStatusObj(1, 6, c.map, c.pos, 0, 0, 0), -1) << c.why;
    }
    // A refused creation must not leave an id behind in the index either.
    EXPECT_EQ(m_Set->GetIndexedCount(), 0u);
    EXPECT_EQ(m_Set->CreateItemObj(-1, 0, InZone(0), 0, 0, 0, -1), -1);
    EXPECT_FALSE(m_Set->Add(-1, 0, InZone(0)));
    m_Set->Destroy(-1);
    m_Set->Destroy(1 << 20);
    EXPECT_EQ(m_Set->FindByID(0), -1);
    // The refused objects went back to the pool: none of its elements is in use.
    for (int32_t i = 0; i < g_Objs.GetCapacity(); ++i) EXPECT_EQ(SGetObj(i), nullptr) << i;
}

}  // namespace
