// The world league module and its mirrors driven by the center's league messages: registration
// and unregistration with the world count of the shared block, the members present, the full
// information and the other entries in their byte layouts, and the messages that are dropped.
#include "runtime/zor_bytecodec.h"
#include "zor_leaguemirror.h"

namespace {

using namespace leaguetest;

class LeagueMgrTest : public LeagueWorld {};

TEST_F(LeagueMgrTest, RegistrationCountsEachWorldOnceAndUnregistrationDetaches) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 1);
    // A second world registers the league with its own module.
    SLeagueMgr second;
    ASSERT_TRUE(second.Init());
    const std::string reg = SCenterDriver::Reg(kLeague, &m_Block);
    second.ProcessCenterMsg(reinterpret_cast<const uint8_t*>(reg.data()), int32_t(reg.size()));
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 2);
    Center(reg);  // again on this world: nothing changes
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 2);
    EXPECT_EQ(m_Mgr->FindLeague(kLeague), mirror);
    EXPECT_EQ(mirror->GetMembCnt(), kMembers);

    Center(SCenterDriver::UnReg(kLeague));
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 1) << "lowered by exactly 1";
    EXPECT_EQ(m_Mgr->FindLeague(kLeague), nullptr);
    EXPECT_FALSE(m_Mgr->HaveLeague(SLeagueKeyOf(kLeague)));
    Center(SCenterDriver::UnReg(kLeague));  // unknown now: nothing
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 1);
    // The module's end lets its mirrors go without lowering the count.
    second.Unit();
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 1);
}

TEST_F(LeagueMgrTest, MembersGetTheFullPacketOnlyOnceTheLeagueIsComplete) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(m_Mgr->AttachWorld(m_Members[0], "no-such-league"), nullptr);
    // Before message 2 nothing is sent.
    EXPECT_EQ(m_Mgr->GetLeagueQueryer(m_Members[0], kLeague), mirror);
    EXPECT_TRUE(Got(0).empty());
    Center(SCenterDriver::AllHead(kLeague, 3));
    for (int i = 0; i < kMembers; ++i) ASSERT_EQ(Got(i).size(), 1u) << i;
    // Registered again: the failure is logged and the packet still sent.
    mirror->RegMemb(m_Members[0]->GetIndex());
    const auto again = Got(0);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].size(), kClientAllHeadLen + 14 * 6 /* the skills of the settings */ + 6 + 2)
        << "names, skills, empty prayer data, empty texts";
    // The mirror's own packet carries the arms goods of the shared block.
    m_Block.ChgCWShrIData(league_shrcw_arms_goods, 77);
    mirror->SyncAllInfoTo(m_Members[1]->GetIndex());
    const auto own = Got(1);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(SByteReader(reinterpret_cast<const uint8_t*>(own[0].data()), own[0].size()).At<int32_t>(58),
              77);

    m_Mgr->NotifyPlyLeave(m_Members[0], mirror);
    m_Mgr->DettachWorld(m_Members[1], mirror);
    EXPECT_FALSE(mirror->HaveMemb(m_Members[0]->GetIndex()));
    EXPECT_FALSE(mirror->HaveMemb(m_Members[1]->GetIndex()));
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{league_unary_gold, 1}}));
    EXPECT_TRUE(Got(0).empty());
    EXPECT_EQ(Got(2).size(), 1u);
}

TEST_F(LeagueMgrTest, FullInformationKeepsItsLayoutAndItsTail) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    // A tail of two skills, prayer data, bulletin and declaration.
    SPrayData pray;
    pray.AddPrayable(3, 1201);
    uint8_t prayBytes[16];
    ASSERT_EQ(pray.SaveToBuff(prayBytes, sizeof prayBytes), 10);
    std::string full = SCenterDriver::AllHead(kLeague, 3, 3, 2, 10);
    const uint8_t records[12] = {0x10, 0x08, 0, 0, 4, 0, 0x11, 0x08, 0, 0, 2, 0};  // 2064 lv 4, 2065 lv 2
    full.append(reinterpret_cast<const char*>(records), 12);
    full.append(reinterpret_cast<const char*>(prayBytes), 10);
    full += std::string("Hello") + '\0' + "Ours" + '\0';
    Center(full);
    EXPECT_TRUE(mirror->IsComplete());
    EXPECT_STREQ(mirror->GetName(), "Lions");
    EXPECT_EQ(mirror->GetLevel(), 3);
    EXPECT_EQ(mirror->GetLeagueBuildLv(5), 6);
    EXPECT_EQ(mirror->GetLeagueBuildLv(6), 0);
    EXPECT_EQ(mirror->GetUnaryAttr(league_unary_popularity), 40);
    EXPECT_EQ(mirror->GetUnaryAttr(league_unary_free_land_c), 3);
    EXPECT_EQ(mirror->GetFreeLandCnt(), 6);
    EXPECT_EQ(mirror->GetWarLimit(2), 1);
    EXPECT_EQ(mirror->GetSkills(), (std::map<uint32_t, int32_t>{{2064, 4}, {2065, 2}}));
    EXPECT_TRUE(mirror->GetPrayData().CanPray(1201));
    EXPECT_STREQ(mirror->GetBulletin(), "Hello");
    EXPECT_STREQ(mirror->GetDeclaration(), "Ours");
    auto got = Got(0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), full.size() - 108);
    EXPECT_EQ(got[0].substr(2, 5), "Lions");
    EXPECT_EQ(got[0].substr(kClientAllHeadLen), full.substr(kAllHeadLen)) << "the tail unchanged";

    // Exactly 286 bytes: every head field, the skills and texts kept; byte 183 of 255 is -1.
    Drain();
    Center(SCenterDriver::AllHead(kLeague, 4, 255));
    EXPECT_EQ(mirror->GetLevel(), 4);
    EXPECT_EQ(mirror->GetCurBuild(), -1);
    EXPECT_EQ(mirror->GetSkills().size(), 2u);
    EXPECT_STREQ(mirror->GetBulletin(), "Hello");
    got = Got(1);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].size(), kClientAllHeadLen);
    EXPECT_EQ(uint8_t(got[0][0]), kClientFamily);
    EXPECT_EQ(uint8_t(got[0][1]), kS2CInfoAll);
    EXPECT_EQ(uint8_t(got[0][36]), 4);
    EXPECT_EQ(uint8_t(got[0][82]), 255);

    // With n = 0 and a longer message the skills are emptied.
    Center(SCenterDriver::AllHead(kLeague, 4) + std::string(1, '\0'));
    EXPECT_TRUE(mirror->GetSkills().empty());

    // A tail that does not hold its skills is dropped, nothing changed.
    Drain();
    Center(SCenterDriver::AllHead(kLeague, 9, 3, 5) + std::string(6, '\0'));
    EXPECT_EQ(mirror->GetLevel(), 4);
    EXPECT_TRUE(Got(0).empty());
}

TEST_F(LeagueMgrTest, EntriesSendTheirPacketsInTheirLayouts) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    // Entry 6, three records, one of them past the attributes: forwarded unchanged.
    Center(SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague, {{2, 900}, {11, 5}, {22, 7}}));
    auto got = Got(0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 17u);
    EXPECT_EQ(uint8_t(got[0][12]), 22);
    EXPECT_EQ(mirror->GetUnaryAttr(league_unary_gold), 900);
    EXPECT_EQ(mirror->GetUnaryAttr(22), 0);

    Drain();
    // Entry 8: bytes 1, 2 and 9 make one [134][20] of the grab count.
    m_Block.ChgCWShrIData(league_shrcw_arms_grab, 42);
    Center(SCenterDriver::Head(kC2WSyncInfoShrData, kLeague) + std::string{1, 2, 9});
    got = Got(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string({char(kClientFamily), char(kS2CShrData), 0, 42, 0, 0, 0}));

    Drain();
    // Entry 9: a 16-character name is kept whole.
    Center(SCenterDriver::Head(kC2WSyncInfoLgName, kLeague) + "ABCDEFGHIJKLMNOP" + '\0');
    got = Got(2);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 19u);
    EXPECT_STREQ(mirror->GetName(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(m_Mgr->FindLeagueByName("ABCDEFGHIJKLMNOP"), mirror);

    // Entry 12, then 18 with no tasks, and 23.
    Drain();
    Center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoSkill, kLeague), {2086, 3}));
    EXPECT_EQ(mirror->GetRealySkillLv(2086), 3);
    EXPECT_EQ(Got(0).size(), 1u);
    Center(SCenterDriver::ToPlayer(kC2WSyncInfoTaskBase, m_Members[0]->GetID()) + std::string(1, '\0'));
    got = Got(0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string({char(kClientFamily), char(kS2CTaskBase), 0}));
    Drain();
    Center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoApplyLeaderState, kLeague), {2}));
    EXPECT_EQ(mirror->GetApplyLeaderState(), 2);
    EXPECT_EQ(Got(1).size(), 1u);

    Drain();
    // Entry 17 reaches the holders of the power but the excepted player; the members here hold
    // no position with it.
    Center(SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoBaseEvent, kLeague), {5, 2, 0, 9}));
    for (int i = 0; i < kMembers; ++i) EXPECT_TRUE(Got(i).empty()) << i;
}

TEST_F(LeagueMgrTest, BadMessagesAreDroppedWithNothingChanged) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    Center(SCenterDriver::AllHead(kLeague, 3));
    Drain();
    const struct {
        std::string message;
        const char* why;
    } cases[] = {
        {std::string({char(kCenterId), char(40)}) + std::string(60, '\1'), "sub above 39"},
        {std::string({char(kCenterId)}), "no sub"},
        {SCenterDriver::AllHead(kLeague, 9).substr(0, 285), "entry 2 one byte short"},
        {SCenterDriver::AllHead("other-league", 9), "an unknown league"},
        {SCenterDriver::Head(kC2WSyncInfoUnary, kLeague).substr(0, 40), "entry 6 short of its league id"},
        {SCenterDriver::Attrs(kC2WSyncInfoUnary, kLeague,
                              std::vector<std::pair<uint8_t, int32_t>>(23, {0, 9})),
         "entry 6 with more records than attributes"},
        {SCenterDriver::WithI32s(SCenterDriver::Head(kC2WSyncInfoPray, kLeague), {4000}),
         "prayer data past the end"},
        {SCenterDriver::Head(kC2WSyncInfoPosPower, kLeague) + std::string(5, '\7'), "position 7"},
        {SCenterDriver::ToPlayer(kC2WSyncInfoTaskBase, m_Members[0]->GetID()) + std::string(1, '\3'),
         "three tasks announced, none there"},
        {SCenterDriver::ToPlayer(kC2WSyncInfoTaskProc, 9999) + std::string(4, '\0'), "an unknown player"},
        {SCenterDriver::ToPlayer(30, m_Members[0]->GetID()), "a player facet entry"},
        {SCenterDriver::Reg(kLeague, &m_Block).substr(0, 59), "a short registration"},
    };
    for (const auto& c : cases) {
        Center(c.message);
        EXPECT_EQ(mirror->GetLevel(), 3) << c.why;
        EXPECT_EQ(mirror->GetUnaryAttr(league_unary_gold), 5000) << c.why;
        EXPECT_EQ(mirror->GetPositionPower(0), 4094u) << c.why;
        for (int i = 0; i < kMembers; ++i) EXPECT_TRUE(Got(i).empty()) << c.why;
    }
    EXPECT_EQ(m_Block.GetWorldShrIData(league_shrw_reg_cnt), 1);
    EXPECT_EQ(m_Mgr->GetLeagueCnt(), 1);
}

TEST_F(LeagueMgrTest, PositionsAndPowers) {
    SLeagueObj* mirror = Registered();
    ASSERT_NE(mirror, nullptr);
    EXPECT_FALSE(mirror->HavePower(0, 2)) << "not created yet";
    Center(SCenterDriver::AllHead(kLeague, 3));
    EXPECT_TRUE(mirror->HavePower(0, 2048));
    EXPECT_TRUE(mirror->HavePower(2, 4));
    EXPECT_FALSE(mirror->HavePower(2, 16));
    EXPECT_FALSE(mirror->HavePower(5, 2));
    EXPECT_FALSE(mirror->HavePower(0, 4096));
    EXPECT_FALSE(mirror->HavePower(0, 0));
    EXPECT_STREQ(mirror->GetPositionName(2), "Officer");
    EXPECT_STREQ(mirror->GetPositionName(5), "");
    EXPECT_EQ(m_Mgr->ChkLgPosName("a", "b", "c", "d", "e"), 0);
    EXPECT_EQ(m_Mgr->ChkLgPosName("a", "", "c", "d", "e"), 33);
    EXPECT_EQ(m_Mgr->ChkLgPosName("a", "b", "c", "b", "e"), 34);
    EXPECT_STREQ(m_Mgr->GetDefPositionName(0), "Leader");
    EXPECT_STREQ(m_Mgr->GetDefPositionName(5), "");
    EXPECT_EQ(m_Mgr->GetWarLevelCfg(8), 1);
    EXPECT_EQ(GetLandAreaByMapTmpId(432), 1);
    EXPECT_EQ(GetLandAreaByMapTmpId(1), -1);
    EXPECT_EQ(GetMapTmpIdByLandArea(3), 0u);
}

}  // namespace
