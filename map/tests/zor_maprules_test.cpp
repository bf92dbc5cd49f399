// The map's rule answers over the sample templates (1 a main-world map, 2 an instance of type
// 1, 3 a PVP map of type 3), the trap positions of template 1's trap table, and what stands at
// its revive rows (gate (6000, 6000), square (12000, 6000)).
#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"

namespace {

class MapRulesTest : public actortest::ActorWorld {};

TEST_F(MapRulesTest, TypesDecidePvpFightAndRiding) {
    const struct {
        uint32_t tmpl;
        int32_t pvp, fight;
    } cases[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 1}};
    for (const auto& c : cases) {
        SMap* map = AddMap(c.tmpl);
        EXPECT_EQ(map->IsPVP(), c.pvp) << c.tmpl;
        EXPECT_EQ(map->IsFightMap(), c.fight) << c.tmpl;
        EXPECT_EQ(map->GetParentTemplateId(), c.tmpl) << "no parent";
        EXPECT_EQ(map->GetSkillLimitCate(5), 0);
        EXPECT_EQ(map->GetItemLimitCate(-1), 0);
    }
    SMap* field = AddMap(1);
    field->SetSpecialFlagBit(0x800, 1);
    EXPECT_EQ(field->CanRide(), 1) << "type 0 always";
    SMap* red = AddMap(3);
    EXPECT_EQ(red->CanRide(), 1);
    red->SetSpecialFlagBit(0x800, 1);
    EXPECT_EQ(red->CanRide(), 0) << "flag 0x800 off types 0, 5 and 6";
    EXPECT_STREQ(AddMap(9)->GetResName(), "") << "no row";
}

TEST_F(MapRulesTest, TrapsAreFoundByNameAndRow) {
    SMap* map = AddMap(1);
    SLogicVectorBase at{1, 1, 1};
    EXPECT_EQ(map->GetTrapPos("keepdoor", at), 1);
    EXPECT_EQ(at.x, 20000);
    EXPECT_EQ(at.y, 20000);
    EXPECT_EQ(map->GetTrapPos("nowhere", at), 0);
    EXPECT_EQ(map->GetTrapPos(nullptr, at), 0);
    EXPECT_EQ(map->GetTrapDir(2), 16384);
    EXPECT_EQ(map->GetTrapDir(0), 0);
    EXPECT_EQ(map->GetTrapDir(99), 0);
    EXPECT_EQ(AddMap(3)->GetTrapPos("keepdoor", at), 0) << "no trap table";
}

TEST_F(MapRulesTest, TheAverageLevelOfThePlayers) {
    SMap* map = AddMap(1);
    EXPECT_EQ(map->CalcPlayerAvgLv(), 0);
    AddPlayer(map, {100, 100, 0}).body->SetLevel(10);
    AddPlayer(map, {5000, 100, 0}).body->SetLevel(15);
    EXPECT_EQ(map->CalcPlayerAvgLv(), 12);
}

TEST_F(MapRulesTest, RevivePositionsPlaceStatusObjectsAndFindPlayerBodies) {
    ASSERT_TRUE(SCreateObjPool(kPlayers));
    SMap* map = AddMap(1, 4, 4);
    const SNpc* near = AddPlayer(map, {6050, 6000, 0}).body;
    const struct {
        uint32_t revive;
        int32_t range;
        const SNpc* found;
    } cases[] = {{1, 100, near},    {1, 40, nullptr},   {2, 100, nullptr},
                 {0, 100, nullptr}, {99, 100, nullptr}, {1, -1, nullptr}};
    for (const auto& c : cases)
        EXPECT_EQ(map->FindNpcByPos(c.revive, c.range), c.found) << c.revive << " " << c.range;
    const int32_t obj = map->CreateStatusObj(5, 3, 2);
    ASSERT_NE(SGetObj(obj), nullptr);
    EXPECT_EQ(SGetObj(obj)->m_Pos.x, 12000);
    EXPECT_EQ(map->CreateStatusObj(5, 3, 99), 0);
    map->DestroyObj(4);
    EXPECT_NE(SGetObj(obj), nullptr) << "another object template";
    map->DestroyObj(3);
    EXPECT_EQ(SGetObj(obj), nullptr);
    SReleaseObjPool();
}

}  // namespace
