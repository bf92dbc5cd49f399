// The damage helper: groups and their bounds, applying and the hit counter, the damage entries
// byte by byte (miss, heal, a mana change of 70000) and who gets which 'H' message.
#include "skill/zor_damagehelper.h"

#include <gtest/gtest.h>

#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

std::string Bytes(const uint8_t* p, int n) {
    return std::string(reinterpret_cast<const char*>(p), size_t(n));
}

TEST(DamageHelper, EntriesCarryOnlyTheirFieldsNegatedByTheCaller) {
    struct Case {
        const char* what;
        int life, mana, miss, marks, atkLife, atkMana, extra;
        std::string bytes;
    };
    const Case cases[] = {
        {"a miss", 0, 0, 1, 0, 0, 0, 0, std::string("\x07\x00\x00\x00\x10\x00", 6)},
        {"a heal of 120", 120, 0, 0, 0, 0, 0, 0, std::string("\x07\x00\x00\x00\x04\x00\x78\x00\x00\x00", 10)},
        {"mana 70000 as its low 16 bits", 0, 70000, 0, 0, 0, 0, 0,
         std::string("\x07\x00\x00\x00\x08\x00\x70\x11", 8)},
        {"every field", -5, -1, 1, 3, 2, 4, 9,
         std::string("\x07\x00\x00\x00\x7f\x00\x03\x09\xfb\xff\xff\xff\xff\xff\x02\x00\x04\x00", 18)},
    };
    for (const Case& c : cases) {
        uint8_t buf[32];
        const int n = SDamageHelper::PackDmg(buf, sizeof buf, 7, c.life, c.mana, c.miss, c.marks, c.atkLife,
                                             c.atkMana, c.extra);
        EXPECT_EQ(Bytes(buf, n), c.bytes) << c.what;
    }
    uint8_t buf[8];
    EXPECT_EQ(SDamageHelper::PackDmg(buf, 5, 7, 1, 0, 0, 0, 0, 0, 0), 0) << "room below 6";
}

TEST(DamageHelper, TenGroupsWaitAndTheEleventhIsRefused) {
    SDamageHelper h;
    SDamageRecord r;
    for (int g = 0; g < SDamageHelper::kGroupNum; ++g) {
        ASSERT_TRUE(h.BeginDamageGroup(g * 2));
        for (int i = 0; i <= SDamageHelper::kRecordNum; ++i) h.PushDamageRecord(r);  // the 65th is dropped
        h.MarkCurGroupHonor(1 << g);
        h.EndDamageGroup();
    }
    EXPECT_FALSE(h.BeginDamageGroup(99)) << "the eleventh";
    EXPECT_EQ(h.GetGroupRecordNum(9), SDamageHelper::kRecordNum);
    EXPECT_EQ(h.GetGroupHitIdx(9), 18);
    EXPECT_EQ(h.GetLastGroupHonor(), 1 << 9);
    EXPECT_EQ(h.GetRecord(10, 0), nullptr);
    EXPECT_EQ(h.GetRecord(0, SDamageHelper::kRecordNum), nullptr);
    EXPECT_EQ(h.GetGroupRecordNum(-1), 0);
    // Applying every closed group clears the helper; the hit counter goes on.
    for (int g = 0; g < SDamageHelper::kGroupNum; ++g) {
        EXPECT_TRUE(h.IsCurGroupNeedApply()) << g;
        h.Apply();
    }
    EXPECT_EQ(h.GetCurGroup(), 0);
    EXPECT_EQ(h.GetApplyIdx(), 0);
    EXPECT_EQ(h.GetHitCounter(), 10);
    EXPECT_TRUE(h.BeginDamageGroup(-1));
    h.EnableGroupApply(0);
    h.EndDamageGroup();
    EXPECT_EQ(h.GetHitCounter(), 11);
    EXPECT_FALSE(h.IsCurGroupNeedApply());
}

TEST(DamageHelper, HurtReactionsHaveTheirLayouts) {
    const int32_t p[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    struct Case {
        int type;
        int length;
    };
    for (const Case& c :
         {Case{1, 35}, Case{2, 41}, Case{3, 34}, Case{4, 21}, Case{5, 21}, Case{0, 0}, Case{6, 0}}) {
        uint8_t buf[SDamageHelper::kMsgRoom];
        EXPECT_EQ(SDamageHelper::PackHurt(buf, 0, 1, 10, 20, 3, 2, c.type, p, 0x1234, 1), c.length) << c.type;
    }
    uint8_t buf[SDamageHelper::kMsgRoom];
    const int n = SDamageHelper::PackHurt(buf, 0, 1, 10, 20, 3, 2, 3, p, 0x1234, 1);
    EXPECT_EQ(Bytes(buf, n),
              std::string("H\x02\x03\x01\x0a\x00\x00\x00\x14\x00\x00\x00\x32\x00\x01\x00\x00\x00"
                          "\x02\x00\x01\x00\x03\x00\x00\x00\x04\x00\x00\x00\x05\x00\x00\x00",
                          34));
}

class DamageSyncTest : public SkillListWorld {
protected:
    // The human figure keeps its head information (flag 1) but does not show damage numbers
    // (flag 8), so that the cases see what a victim without that flag is sent.
    DamageSyncTest() { SetCell("settings/npc/npcfigures.txt", 1, "npc_figure_flag", "1"); }
    SDamageRecord Hit(const SNpc* victim, int life, uint8_t hurt) {
        SDamageRecord r;
        r.victim = SNpcValidater(victim->GetId(), victim->GetIndex());
        r.lifeDamage = life;
        r.hurtType = hurt;
        return r;
    }
};

TEST_F(DamageSyncTest, TheAttackersPlayerGetsTheSummaryOfVictimsThatShowDamage) {
    // The wolf's figure shows damage numbers (flag 8); the fixture's human body's does not.
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Place(wolf, m_Map, {200, 100, 0});
    TestPlayer& other = AddPlayer(m_Map, {300, 100, 0});
    ASSERT_EQ(List().AddSkill(kSlash, 2), 1);
    const SSkill* slash = List().FindSkill(kSlash);

    SDamageHelper h;
    ASSERT_TRUE(h.BeginDamageGroup(-1));
    h.PushDamageRecord(Hit(wolf, 120, damage_hurt_none));
    h.PushDamageRecord(Hit(other.body, 30, damage_hurt_none));
    h.MarkCurGroupHonor(5);
    h.EndDamageGroup();
    Sent().clear();
    other.connection.sent.clear();
    h.SyncCurHit(Body().GetIndex(), slash, -1);

    std::string summary("H\x00\x00\x00\x00\x01\x00\x00\x00", 9);
    const uint32_t self = Body().GetId();
    summary.append(reinterpret_cast<const char*>(&self), 4);
    summary += std::string("\x05\x00\x01", 3);
    const uint32_t wolfId = wolf->GetId();
    summary.append(reinterpret_cast<const char*>(&wolfId), 4);
    summary += std::string("\x04\x00\x88\xff\xff\xff", 6);
    EXPECT_EQ(SentOf('H'), std::vector<std::string>{summary});
    EXPECT_EQ(h.GetLastGroupHonor(), 0) << "the marks are consumed";
    // The other player's body lacks the damage flag: no detail for it.
    for (const std::string& m : other.connection.sent) EXPECT_NE(m[0], 'H');
    // Without a hurt reaction nothing goes around and no hit counts.
    EXPECT_EQ(Player().GetSyncAttr(kSyncHitCnt), 0);

    // Nothing without a skill, and a second sync of the same group after its marks went.
    Sent().clear();
    h.SyncCurHit(Body().GetIndex(), nullptr, -1);
    EXPECT_TRUE(SentOf('H').empty());
}

TEST_F(DamageSyncTest, AVictimsPlayerGetsTheDetailAndEveryoneTheReaction) {
    SNpc* wolf = Make(11);
    ASSERT_NE(wolf, nullptr);
    Place(wolf, m_Map, {200, 100, 0});
    ASSERT_EQ(wolf->GetSkillList().AddSkill(kSlash, 2), 1);
    SDamageHelper h;
    ASSERT_TRUE(h.BeginDamageGroup(-1));
    h.PushDamageRecord(Hit(&Body(), 50, damage_hurt_nostun));
    h.EndDamageGroup();
    Sent().clear();
    h.SyncCurHit(wolf->GetIndex(), wolf->GetSkillList().FindSkill(kSlash), -1);
    // The body's figure does not show damage: no detail; its reaction goes around it, to its own
    // player too.
    std::vector<std::string> hs = SentOf('H');
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_EQ(hs[0].size(), 21u);
    EXPECT_EQ(hs[0][1], 2);
    EXPECT_EQ(uint8_t(hs[0][12]), 5 << 4);
}

}  // namespace
