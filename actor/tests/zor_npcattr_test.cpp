// Attribute values of an actor and their messages: life and mana percentages and clamps,
// the level fix, change marks, the synchronisation messages against golden bytes, the
// level attributes of a template, and the nine-zone broadcast with its quota.
#include <gtest/gtest.h>

#include <cstring>

#include "actor/tests/zor_actorworld.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_npcresset.h"
#include "actor/zor_npctemplateset.h"

namespace {

using actortest::ActorWorld;
using actortest::Bytes;

std::string Msg(const uint8_t* buf, uint32_t n) {
    return std::string(reinterpret_cast<const char*>(buf), n);
}

class NpcAttrTest : public ActorWorld {
protected:
    // The template whose maps fix the values of player bodies (method 2): life limit 5000 and
    // damage over time 77.
    static constexpr uint32_t kFixedMap = 2;
    void SetUp() override {
        AddTemplateCells(kFixedMap, {{"map_lvbalance_methord", "2"},
                                     {"map_lvbalance_param2", "77"},
                                     {"map_lvbalance_param6", "5000"}});
        ActorWorld::SetUp();
        g_NpcStore.ResetIds();
        m_Wolf = Make(11, 10);  // id 4000
        ASSERT_NE(m_Wolf, nullptr);
        ASSERT_EQ(m_Wolf->GetId(), 4000u);
    }
    SNpc* m_Wolf = nullptr;
};

TEST_F(NpcAttrTest, LifeAndManaPercentagesAndClamps) {
    m_Wolf->SetLifeUpLimit(compound_base_idx, 1000);
    m_Wolf->SetManaUpLimit(compound_base_idx, 1000);
    m_Wolf->SetLife(3);
    m_Wolf->SetMana(3);
    EXPECT_EQ(m_Wolf->GetLifePercent(), 1);  // a living 0.3 % shows as 1 %
    EXPECT_EQ(m_Wolf->GetManaPercent(), 0);
    m_Wolf->SetLife(-5);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 0);
    EXPECT_EQ(m_Wolf->GetLifePercent(), 0);
    m_Wolf->SetLifeUpLimit(compound_base_idx, 50);
    m_Wolf->ModLifeV(100);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 50);
    m_Wolf->ModLifeV(2147483647);  // the sum is formed in 64 bits
    EXPECT_EQ(m_Wolf->GetStoredLife(), 50);
    m_Wolf->ModLifeP(-50);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 25);
    m_Wolf->SetBroadcastFlag(kNpcStateGhost, true);
    m_Wolf->ModLifeV(10);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 25);  // dead
    m_Wolf->SetLifePercent(300);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 150);  // no cap on the percentage
    m_Wolf->SetWeaponEnergy(20000);
    EXPECT_EQ(m_Wolf->GetWeaponEnergy(), 10000);
    m_Wolf->ModWeaponEnergy(-2147483647);
    EXPECT_EQ(m_Wolf->GetWeaponEnergy(), 0);
}

TEST_F(NpcAttrTest, StrengthIsClampedAndReadAsAPercentage) {
    EXPECT_EQ(m_Wolf->GetStrength(), 80);
    m_Wolf->SetStrength(500);
    EXPECT_EQ(m_Wolf->GetStrength(), 80);
    EXPECT_EQ(m_Wolf->GetStrengthPercent(), 100);
    m_Wolf->SetStrength(20);
    EXPECT_EQ(m_Wolf->GetStrengthPercent(), 25);
    m_Wolf->SetStrength(-3);
    EXPECT_EQ(m_Wolf->GetStrengthPercent(), 0);
    m_Wolf->SetCompoundAttr(11, compound_base_idx, 0);
    EXPECT_EQ(m_Wolf->GetStrengthPercent(), 0);
}

TEST_F(NpcAttrTest, LevelFixReplacesValuesOfBodiesOnFixedMaps) {
    SMap* map = AddMap(kFixedMap);
    ASSERT_EQ(map->GetLvFixMethord(), 2);
    SNpc* body = Make(1, 1);
    Place(body, map, {10, 10, 0});
    Place(m_Wolf, map, {10, 10, 0});
    EXPECT_EQ(body->GetLifeUpLimit(compound_current_idx), 5000);
    EXPECT_EQ(body->GetLifeUpLimit(compound_base_idx), 100);  // the raw base
    EXPECT_EQ(body->GetDotDamage(0, range_low_idx, compound_current_idx), 77);
    EXPECT_EQ(body->GetDotDamage(0), 77);
    EXPECT_NE(m_Wolf->GetLifeUpLimit(compound_current_idx), 5000);  // only player bodies
    body->SetLife(100);
    body->BeginCombatLvFix();
    EXPECT_EQ(body->GetStoredLife(), 5000);
    body->EndCombatLvFix();
    EXPECT_EQ(body->GetStoredLife(), 100);
}

// Method 1 scales a body's values by the player level table: the theoretical value of the
// map's reference level (parameter 0) over the one of the body's own level.
class NpcLvFixByLevelTest : public ActorWorld {
protected:
    static constexpr uint32_t kScaledMap = 4;
    void SetUp() override {
        AddTemplateCells(kScaledMap, {{"map_lvbalance_methord", "1"}, {"map_lvbalance_param0", "2"}});
        ActorWorld::SetUp();
    }
};

TEST_F(NpcLvFixByLevelTest, ABodysValuesAreScaledToTheReferenceLevel) {
    SMap* map = AddMap(kScaledMap);
    ASSERT_EQ(map->GetLvFixMethord(), 1);
    SNpc* body = NewPlayer().body;
    body->SetLevel(6, 0);
    body->SetLifeUpLimit(compound_base_idx, 900);
    body->SetCompoundAttr(12, compound_base_idx, 60);
    Place(body, map, {10, 10, 0});
    // The sample's table of profession 0: theoretical maxima 100 x level.
    EXPECT_EQ(body->GetLifeUpLimit(compound_current_idx), 900 * 200 / 600);
    EXPECT_EQ(body->GetLifeUpLimit(compound_base_idx), 900) << "members other than current stay raw";
    EXPECT_EQ(body->GetDotDefense(0, compound_current_idx), 60 * 200 / 600);
    body->SetLevel(20, 0);  // beyond the table: no row, no fix
    EXPECT_EQ(body->GetLifeUpLimit(compound_current_idx), body->GetCompoundAttr(0, compound_current_idx));
}

// The human figure with a weapon part whose records name act groups of the sample's group
// table: a body wearing the second record plays its acts in group 1 ("weapon").
class NpcActGroupTest : public ActorWorld {
protected:
    void SetUp() override {
        ASSERT_TRUE(zortest::WriteFile(
            "./settings/npc/res/human/weapon.txt",
            "figure_resname\tfigure_afact\tfigure_desc\r\n1\t1\t1\r\n"
            "fist\t\tno group\r\nsword\tweapon\ta blade\r\nstaff\tswim\tno such group\r\n"));
        ActorWorld::SetUp();
    }
};

TEST_F(NpcActGroupTest, AWornRecordGivesTheBodyItsActGroup) {
    SNpc* body = Make(1, 1);
    const struct {
        uint32_t worn;
        int32_t group;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}};
    for (const auto& c : cases) {
        body->ChgFigure(SFigureResSet::kAniGroupPart, c.worn, 0);
        EXPECT_EQ(body->GetCurActGroup(), c.group) << c.worn;
    }
}

TEST_F(NpcAttrTest, CompoundChangesMarkMembersAndNeverLeaveANegativeCurrent) {
    SNpc* npc = m_Wolf;
    uint8_t buf[512];
    npc->PackCompound(buf, 1);  // clear what creation marked
    npc->PackCompound(buf, 2);
    npc->ModCompoundAttr(12, compound_append_idx, -1000000);
    EXPECT_EQ(npc->GetCompoundAttr(12, compound_current_idx), 0);
    npc->SetCompoundAttr(3, compound_base_idx, 0);
    npc->PackCompound(buf, 2);
    npc->SetCompoundAttr(3, compound_percent_idx, 50);  // a zero base: current stays 0
    // Method 1: compound 12 with its append (bit 1); method 2: compound 2 unchanged,
    // compound 3's percent is not a broadcast member, so nothing.
    EXPECT_EQ(npc->PackCompound(buf, 2), 0u);
    const uint32_t n = npc->PackCompound(buf, 1);
    EXPECT_EQ(Msg(buf, n), Bytes({35, 0xA0, 0x0F, 0, 0, 12, 0x02, 0xC0, 0xBD, 0xF0, 0xFF}));
    EXPECT_EQ(npc->PackCompound(buf, 1), 0u);            // marks are cleared
    npc->ModCompoundAttr(2, compound_percent_idx, 100);  // 350 -> 700
    EXPECT_EQ(Msg(buf, npc->PackCompound(buf, 2)), Bytes({35, 0xA0, 0x0F, 0, 0, 2, 0x08, 0xBC, 0x02, 0, 0}));
}

TEST_F(NpcAttrTest, AttributeMessagesAreByteExact) {
    SNpc* npc = m_Wolf;
    uint8_t buf[512];
    npc->PackUnary(buf, 2);
    npc->SetUnaryAttr(npc_unary_teamid, 7);
    npc->SetUnaryAttr(npc_unary_camp, 2);
    npc->ModUnaryAttr(npc_unary_vip, 1);
    EXPECT_EQ(npc->PackUnary(buf, 1), 0u);  // no unary attribute is sent by method 1
    const uint32_t n = npc->PackUnary(buf, 2);
    ASSERT_EQ(n, 20u);
    EXPECT_EQ(Msg(buf, n), Bytes({34, 0xA0, 0x0F, 0, 0, 2, 7, 0, 0, 0, 8, 2, 0, 0, 0, 12, 1, 0, 0, 0}));
    EXPECT_EQ(npc->PackUnary(buf, 2), 0u);

    npc->PackRange(buf);
    npc->SetRangeAttr(1, range_high_idx, compound_append_idx, 5);
    EXPECT_EQ(Msg(buf, npc->PackRange(buf)), Bytes({36, 0xA0, 0x0F, 0, 0, 1, 0x20, 5, 0, 0, 0}));

    npc->SetLifeUpLimit(compound_base_idx, 400);
    npc->SetLife(100);
    npc->SetMana(50);
    npc->SetWeaponEnergy(9);
    EXPECT_EQ(Msg(buf, npc->PackManaLife(buf)),
              Bytes({32, 0xA0, 0x0F, 0, 0, 100, 0, 0, 0, 50, 0, 0, 0, 100, 0, 0, 0, 9, 0, 0, 0}));
    // Life 100 of 400 is 25 %.
    const uint32_t pct = npc->PackPercents(buf);
    ASSERT_EQ(pct, 8u);
    EXPECT_EQ(buf[5], 25);
    EXPECT_EQ(Msg(buf, npc->PackSpecialLines(buf)).size(), 13u);
}

TEST_F(NpcAttrTest, LevelAttributesFollowTheTemplateBlocks) {
    // Level 10 with offset 5: life 10 * 15 + 100; kill experience without offset 2 * 10 + 10.
    EXPECT_EQ(m_Wolf->GetCompoundAttr(0, compound_base_idx), 250);
    EXPECT_EQ(m_Wolf->GetCompoundAttr(1, compound_base_idx), 5 * 15 + 50);
    EXPECT_EQ(m_Wolf->GetKillExp(), 30);
    EXPECT_EQ(m_Wolf->GetRangeAttr(0, range_low_idx, compound_base_idx), 2 * 15 + 10);
    EXPECT_EQ(m_Wolf->GetRangeAttr(0, range_high_idx, compound_base_idx), 3 * 15 + 20);
    EXPECT_EQ(m_Wolf->GetCompoundAttr(12, compound_base_idx), 2 * 15 + 5);  // line a 2, b 5
    EXPECT_EQ(m_Wolf->GetCompoundAttr(13, compound_base_idx), 5);           // line a 0, b 5
    EXPECT_EQ(m_Wolf->GetCompoundAttr(8, compound_base_idx), 100);
    // Blood blocks follow the maximum life: b = 1, factor 100: 250 * 100 / 10000.
    EXPECT_EQ(m_Wolf->GetCompoundAttr(9, compound_base_idx), 2);
    EXPECT_EQ(m_Wolf->GetCompoundAttr(15, compound_base_idx), 15);  // (1 * 10 + 5) * 100 / 100
    EXPECT_EQ(m_Wolf->GetCompoundAttr(25, compound_base_idx), 30);  // fire attack (2 * 10 + 10)
    EXPECT_EQ(m_Wolf->GetPhyMinistunRecovery(), 30);
    // Difficulty 1 reads the third slot: life factor 150, b 20, c 200.
    SNpc* hard = Make(11, 10, 1);
    EXPECT_EQ(hard->GetCompoundAttr(0, compound_base_idx), (20 * 15 + 200) * 150 / 100);
    EXPECT_EQ(m_Wolf->LoadLevelAttrCircle(10, 3, kNpcTaLife, true), 0);
    // RecalcAttr(2) with A 0, B 50, C 100 adds 100 % to the maximum life and fills it.
    m_Wolf->RecalcAttr(2);
    EXPECT_EQ(m_Wolf->GetCompoundAttr(0, compound_percent_idx), 100);
    EXPECT_EQ(m_Wolf->GetStoredLife(), 500);
    EXPECT_EQ(m_Wolf->GetCompoundAttr(8, compound_percent_idx), 20);
}

TEST_F(NpcAttrTest, TheLifeManaMarkIsSentOnceForEveryKind) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {100, 100, 0});
    auto& watcher = AddPlayer(map, {200, 100, 0});
    m_Wolf->SetUserId(42);
    m_Wolf->SetLife(10);
    ASSERT_TRUE(m_Wolf->IsLifeManaMarked());
    m_Wolf->SyncManaLifeMinistunL();
    EXPECT_FALSE(m_Wolf->IsLifeManaMarked());
    ASSERT_EQ(watcher.connection.sent.size(), 1u);
    EXPECT_EQ(watcher.connection.sent[0][0], 32);
    m_Wolf->SyncManaLifeMinistunL();
    EXPECT_EQ(watcher.connection.sent.size(), 1u);  // no resend every pass
}

TEST_F(NpcAttrTest, PositionFigureAndDetailLayouts) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {1, 2, 3});
    uint8_t buf[4096];
    EXPECT_EQ(m_Wolf->PackDetail(buf, 6), 0u);
    // Only the attack speed (compound 4) differs from the defaults.
    EXPECT_EQ(Msg(buf, m_Wolf->PackDetail(buf, sizeof(buf))), Bytes({29, 0xA0, 0x0F, 0, 0, 0x04, 0, 100, 0}));
    m_Wolf->SetUnaryAttr(npc_unary_teamid, 9);
    EXPECT_EQ(Msg(buf, m_Wolf->PackDetail(buf, sizeof(buf))),
              Bytes({29, 0xA0, 0x0F, 0, 0, 0x0C, 0, 100, 0, 9, 0, 0, 0}));
    m_Wolf->SetCompoundAttr(4, compound_base_idx, 0);
    m_Wolf->SetUnaryAttr(npc_unary_teamid, 0);
    EXPECT_EQ(Msg(buf, m_Wolf->PackDetail(buf, sizeof(buf))), Bytes({29, 0xA0, 0x0F, 0, 0, 0, 0}));
    const uint32_t pos = m_Wolf->PackPos(buf);
    ASSERT_EQ(pos, 36u);
    // x 1, y 2 << 17, template 11 << 34, least significant bit first.
    EXPECT_EQ(Msg(buf, 11), Bytes({26, 0xA0, 0x0F, 0, 0, 0x01, 0x00, 0x04, 0x00, 0x2C, 0x00}));
    EXPECT_EQ(m_Wolf->PackSpawnedPos(buf), 14u);
    EXPECT_EQ(Msg(buf, m_Wolf->PackFigure(buf)),
              Bytes({28, 0xA0, 0x0F, 0, 0, 0x90, 0x01, 100, 100, 100, 0, 'W', 'o', 'l', 'f', 0, 0}));
    m_Wolf->SetDir(0x1234);
    m_Wolf->SetWantedDir(0x5678);
    auto& watcher = AddPlayer(map, {10, 10, 0});
    m_Wolf->SyncDir(1, 1, 1000);
    ASSERT_EQ(watcher.connection.sent.size(), 1u);
    EXPECT_EQ(watcher.connection.sent[0], Bytes({'K', 0xA0, 0x0F, 0, 0, 0x34, 0x12, 0x78, 0x56}));
    m_Wolf->SyncDir(1, 1, 2000);  // nothing changed since
    EXPECT_EQ(watcher.connection.sent.size(), 1u);
}

TEST_F(NpcAttrTest, RunMessagesAreLongEveryThirdTimeOrInFight) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {0, 0, 0});
    uint8_t buf[16];
    const SLogicVectorBase dest{3, 4, 0};
    std::string kinds;
    for (int i = 1; i <= 6; ++i) {
        const uint32_t n = m_Wolf->PackRun(buf, dest, 0, 0);
        kinds += char(buf[0]);
        EXPECT_EQ(n, buf[0] == ',' ? 13u : 12u);
    }
    EXPECT_EQ(kinds, "++,++,");
    EXPECT_EQ(Msg(buf, 13).substr(7), Bytes({3, 0, 8, 0, 0x14, 0}));  // distance 5 in bits 34..
    m_Wolf->SetBroadcastFlag(kNpcStateFight, true);
    m_Wolf->PackRun(buf, dest, 0, 1);
    EXPECT_EQ(buf[0], '0');
}

// A 5 x 5 map; the actor stands in the middle zone, players in every zone.
TEST_F(NpcAttrTest, BroadcastReachesTheNineZonesAroundWithinTheQuota) {
    SMap* map = AddMap(7, 5, 5);
    const SLogicVectorBase centre{2 * kZoneEdge + 10, 2 * kZoneEdge + 10, 0};
    Place(m_Wolf, map, centre);
    std::vector<std::pair<int, int>> cells;
    std::vector<actortest::ActorWorld::TestPlayer*> players;
    for (int zy = 0; zy < 5; ++zy) {
        for (int zx = 0; zx < 5; ++zx) {
            if (players.size() >= size_t(kPlayers) - 2) break;
            players.push_back(&AddPlayer(map, {zx * kZoneEdge + 10, zy * kZoneEdge + 10, 0}));
            cells.emplace_back(zx, zy);
        }
    }
    const uint8_t msg[] = {'1', 0, 0, 0, 0};
    m_Wolf->Broadcast(msg, 5, 0, 0, 0, 0xFFFFFFFFu, 0);
    for (size_t i = 0; i < players.size(); ++i) {
        const bool near = std::abs(cells[i].first - 2) <= 1 && std::abs(cells[i].second - 2) <= 1;
        EXPECT_EQ(players[i]->connection.sent.size(), near ? 1u : 0u)
            << cells[i].first << "," << cells[i].second;
    }
}

TEST_F(NpcAttrTest, LimitedBroadcastSkipsIdleAndFarPlayersPastAThirdOfTheQuota) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {100, 100, 0});
    // Quota 24: a third is 8, so the first nine receive whatever; then only near movers.
    std::vector<actortest::ActorWorld::TestPlayer*> first;
    for (int i = 0; i < 9; ++i) first.push_back(&AddPlayer(map, {100, 100, 0}));
    auto& idle = AddPlayer(map, {200, 100, 0});
    auto& mover = AddPlayer(map, {5100, 100, 0});
    auto& far = AddPlayer(map, {100, 7000, 0});
    for (int s = 0; s < 25 * 20; ++s) idle.body->CountStep();  // stood still 25 seconds
    for (int s = 0; s < 3 * 20; ++s) mover.body->CountStep();
    mover.body->MarkMoved();
    for (int s = 0; s < 3 * 20; ++s) mover.body->CountStep();  // moved 3 seconds ago
    const uint8_t msg[] = {'J', 0, 0, 0, 0, 0, 0};
    m_Wolf->Broadcast(msg, 7, 0, 0, 1, 24, 0);
    for (auto* p : first) EXPECT_EQ(p->connection.sent.size(), 1u);
    EXPECT_EQ(idle.connection.sent.size(), 0u);
    EXPECT_EQ(mover.connection.sent.size(), 1u);
    EXPECT_EQ(far.connection.sent.size(), 0u);
}

}  // namespace

namespace {

TEST_F(NpcAttrTest, NameAndValueBufferScriptMessagesReachTheZone) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {100, 100, 0});
    auto& watcher = AddPlayer(map, {200, 100, 0});
    m_Wolf->SetName("Bob");
    ASSERT_EQ(watcher.connection.sent.size(), 1u);
    EXPECT_EQ(watcher.connection.sent[0],
              Bytes({2, 2, 'N', 'C', 0, 'u', 0xA0, 0x0F, 0, 0, 's', 3, 0, 'B', 'o', 'b', 0}));
    m_Wolf->SetName(nullptr);
    EXPECT_STREQ(m_Wolf->GetName(), "");
    m_Wolf->SetName("a name far longer than thirty-one bytes");
    EXPECT_EQ(strlen(m_Wolf->GetName()), 31u);
    watcher.connection.sent.clear();
    m_Wolf->SetValueBuffVal(2, -1, 1);
    ASSERT_EQ(watcher.connection.sent.size(), 1u);
    EXPECT_EQ(watcher.connection.sent[0], Bytes({2, 4,   'S', 'V', 'B', 'V', 0,   'u',  0xA0, 0x0F, 0,
                                                 0, 'i', 2,   0,   0,   0,   'i', 0xFF, 0xFF, 0xFF, 0xFF}));
    m_Wolf->SetValueBuffVal(2, -1, 1);  // unchanged: nothing
    EXPECT_EQ(watcher.connection.sent.size(), 1u);
    EXPECT_EQ(m_Wolf->GetValueBuffVal(2), -1);
}

TEST_F(NpcAttrTest, PlayerDetailCarriesHairAndTitlesWhenTheyApply) {
    SNpc* body = Make(1, 1);
    uint8_t buf[32];
    EXPECT_EQ(body->PackPlayerDetail(buf), 10u);
    body->SetUnaryAttr(npc_unary_haircolor, 0x00FFFFFF);
    EXPECT_EQ(body->PackPlayerDetail(buf), 10u);
    body->SetUnaryAttr(npc_unary_haircolor, 0x01000000);
    EXPECT_EQ(body->PackPlayerDetail(buf), 14u);
    body->ChgTitle(3, 0x12345);
    const uint32_t n = body->PackPlayerDetail(buf);
    ASSERT_EQ(n, 30u);
    EXPECT_EQ(buf[9], 3);
    EXPECT_EQ(buf[14 + 6], 0x45);  // title 3, low 16 bits
    EXPECT_EQ(buf[14 + 7], 0x23);
    EXPECT_EQ(body->GetTitle(8), 0u);
}

TEST_F(NpcAttrTest, LevelTitlesFiguresAndPKModeChanges) {
    m_Wolf->SetLevel(300, 0);
    EXPECT_EQ(m_Wolf->GetLevel(), 255);
    m_Wolf->SetLevel(0, 0);
    EXPECT_EQ(m_Wolf->GetLevel(), 1);
    // Mode 0 lets both kinds switch (switch 3 was refused, so its first rule has switch 2:
    // bodies only); mode 5's first rule has switch 1: other actors only; mode 2 has no rule.
    SNpc* body = Make(1, 1);
    EXPECT_FALSE(m_Wolf->ChgPKMode(0));
    EXPECT_TRUE(body->ChgPKMode(0));
    EXPECT_TRUE(m_Wolf->ChgPKMode(5));
    EXPECT_FALSE(body->ChgPKMode(5));
    EXPECT_FALSE(m_Wolf->ChgPKMode(2));
    EXPECT_FALSE(m_Wolf->ChgPKMode(6));
    // Hiding a slot that holds 1 does nothing; a worn slot hides and reads 1.
    body->ChgHideFigure(3, true);
    EXPECT_FALSE(body->ChkHideFigure(3));
    body->ChgFigure(3, 7, 0);
    body->ChgHideFigure(3, true);
    EXPECT_TRUE(body->ChkHideFigure(3));
    EXPECT_EQ(body->GetFigure(3, false), 1u);
    EXPECT_EQ(body->GetFigure(3, true), 7u);
    EXPECT_EQ(body->GetFigure(24, true), 1u);
    uint8_t buf[64];
    EXPECT_EQ(body->PackBodyFigure(buf), 1u);
    EXPECT_EQ(buf[0], 0x01 | 0x02 | 3 << 2 | 0x80);
    EXPECT_EQ(buf[1], 7);
    // A body wearing whole-figure record 1 of figure 1 acts as figure 3 ("mount"); record 2
    // names no figure row and nothing worn keeps the body's own.
    body->ChgFigure(kNpcFigureWholeSlot, 0, 0);
    EXPECT_EQ(body->GetCurActRes(), 1);
    body->ChgFigure(kNpcFigureWholeSlot, 2, 0);
    EXPECT_EQ(body->GetCurActRes(), 1);
    body->ChgFigure(kNpcFigureWholeSlot, 1, 0);
    EXPECT_EQ(body->GetCurActRes(), 3);
    EXPECT_EQ(body->GetCurActGroup(), 0);
    EXPECT_EQ(m_Wolf->GetCurActRes(), 2);
}

}  // namespace

namespace {

TEST_F(NpcAttrTest, TheStrategySendsPendingChangesOnTheActorsStep) {
    SMap* map = AddMap(7);
    Place(m_Wolf, map, {100, 100, 0});
    auto& watcher = AddPlayer(map, {200, 100, 0});
    m_Wolf->SyncStrategy();  // step 0: 0 % 5 == 4000 % 5, sends what creation left pending
    watcher.connection.sent.clear();
    m_Wolf->SetUnaryAttr(npc_unary_camp, 3);
    m_Wolf->SetLife(1);
    m_Wolf->CountStep();
    m_Wolf->SyncStrategy();  // step 1: not this actor's turn
    EXPECT_TRUE(watcher.connection.sent.empty());
    for (int i = 0; i < 4; ++i) m_Wolf->CountStep();
    m_Wolf->SyncStrategy();
    ASSERT_EQ(watcher.connection.sent.size(), 2u);
    EXPECT_EQ(watcher.connection.sent[0][0], 34);
    EXPECT_EQ(watcher.connection.sent[1][0], 33);
    m_Wolf->SwitchSyncMode(npc_sync_fast);
    EXPECT_EQ(m_Wolf->GetSyncPeriod(), 3);

    // A body's combat value reaches its player when its attributes changed.
    watcher.body->ModCompoundAttr(0, compound_append_idx, 50);
    ASSERT_TRUE(watcher.body->IsCombatValMarked());
    watcher.body->SyncCombatVal();
    EXPECT_FALSE(watcher.body->IsCombatValMarked());
    EXPECT_EQ(watcher.player->GetCombatVal(), watcher.body->GetNumeric().CalcCombatVal());
    EXPECT_NE(watcher.player->GetCombatVal(), 0);
}

}  // namespace

TEST_F(NpcAttrTest, RebirthLevelAndKillShareReadThePlayerConfiguration) {
    // The sample's "player_evolution_level" is 60; the gain parameters are -5, 5 and 10.
    const struct { int32_t level, trans; } cases[] = {{120, 60}, {61, 1}, {59, 59}, {60, 60}};
    for (const auto& c : cases) {
        SNpc* npc = Make(11, c.level);
        ASSERT_NE(npc, nullptr);
        ASSERT_EQ(npc->GetLevel(), c.level);
        EXPECT_EQ(npc->GetTransLevel(), c.trans) << c.level;
    }
    EXPECT_EQ(SNpcNumeric::KillExpCalc(55, 50, 100), 150);
    EXPECT_EQ(SNpcNumeric::KillExpCalc(58, 50, 100), 70);
    EXPECT_EQ(SNpcNumeric::KillExpCalc(44, 50, 100), 0);
}
