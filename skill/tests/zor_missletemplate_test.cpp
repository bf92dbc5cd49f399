// The missile templates: the unit conversions of the load, the heading changes and the move
// line each row derives, and a load without the motion set.
#include "skill/zor_missletemplate.h"

#include <gtest/gtest.h>

#include "npc/zor_npcmotionset.h"
#include "zor_skilltabletest.h"

namespace {

using skilltest::SRow;
using skilltest::TabText;

constexpr const char* kPath = "./settings/skill/missletemplate.txt";

const std::vector<std::string> kCols = {"missle_id",
                                        "missle_desc",
                                        "missle_speed",
                                        "missle_accelerate",
                                        "missle_lifetime",
                                        "missle_damageinterval",
                                        "missle_colide_chgangle",
                                        "missle_startwaittime",
                                        "missle_com_moveline",
                                        "missle_follow_rechginterval",
                                        "missle_max_flyed_g",
                                        "missle_accelerateex",
                                        "missle_revivetime",
                                        "missle_colide_range"};

// A manager with the animation names, the motion set (of the sample's move lines) and the
// missile templates, as the process-wide manager.
class MissleTemplateTest : public skilltest::TableTest {
protected:
    // Copies the sample files the two sets read into the test's own settings, then loads both.
    // g_CfgMgr has to point at this manager, because the template load finds the motion set
    // through it.
    MissleTemplateTest() {
        for (const char* f :
             {"npc/res/aniname.txt", "npc/res/anigroup.txt", "npc/npcfigures.txt", "npc/motion/moveline.sct"})
            zortest::WriteFile(std::string("./settings/") + f,
                               zortest::ReadFile(zortest::SourcePath(std::string("sample/settings/") + f)));
        m_Mgr->RegCfg("Anicfgs", &g_AniCfgCreator, kCfgLoadFirstPass);
        m_Mgr->RegCfg("MotionCfg", &SNpcMotionSet::m_Creator, kCfgLoadFirstPass);
        g_CfgMgr = m_Mgr;
        EXPECT_EQ(m_Mgr->LoadAll(), 1);
    }
    ~MissleTemplateTest() override {
        m_Mgr->UnloadAll();
        // Cleared before the release, so that the global never points at a manager that is gone.
        g_CfgMgr = nullptr;
        m_Mgr->Release();
    }
    // Builds a template set from rows alone; the result is null when the load fails, which the
    // tests check before they use it.
    SSmtPtr<SMissleTemplateSet> Load(const std::vector<SRow>& rows) {
        return Build<SMissleTemplateSet>(SMissleTemplateSet::m_Creator, kPath, TabText(kCols, rows));
    }

    ILogicCfgMgr* m_Mgr = SCreateLogicCfgMgr();
};

TEST_F(MissleTemplateTest, ConvertsTimesAndRates) {
    struct Case {
        int col;
        const char* file;
        int held;
    };
    // Times are divided by the 50 ms of a tick, speeds by 20, and the rates per second squared and
    // cubed by 400 and 8000: 16000 / 8000 = 2. Fractions are cut towards zero, so 399 / 20 gives
    // 19 and -1 / 50 gives 0. A negative lifetime or damage interval is kept as written, while a
    // negative re-aim interval is converted: -200 becomes -4.
    const Case cases[] = {
        {missle_lifetime, "3000", 60},
        {missle_lifetime, "-1", -1},  // unlimited
        {missle_lifetime, "0", 0},
        {missle_speed, "399", 19},
        {missle_speed, "-40", -2},
        {missle_accelerate, "399", 0},
        {missle_accelerateex, "16000", 2},
        {missle_damageinterval, "120", 2},
        {missle_damageinterval, "-50", -50},
        {missle_startwaittime, "500", 10},
        {missle_max_flyed_g, "800", 2},
        {missle_revivetime, "1000", 20},
        {missle_follow_rechginterval, "-1", 0},
        {missle_follow_rechginterval, "-200", -4},
        {missle_colide_range, "0", 0},
    };
    for (const Case& c : cases) {
        SRow row = {{"missle_id", "1"}};
        // The column name comes from the declaration at the same index that the query uses, so a
        // case cannot write one column and read another.
        row[SMissleTemplateSet::m_Creator.GetDecleration().cols[size_t(c.col)].name] = c.file;
        SSmtPtr<SMissleTemplateSet> set = Load({row});
        ASSERT_TRUE(set);
        EXPECT_EQ(SMissleAttrQueryer(set.Get(), 1).GetInt(c.col), c.held) << c.col << " " << c.file;
    }
}

TEST_F(MissleTemplateTest, DerivesHeadingChangesAndMoveLines) {
    SSmtPtr<SMissleTemplateSet> set =
        Load({{{"missle_colide_chgangle", "8192,-8192"}, {"missle_com_moveline", "rise"}},
              {{"missle_colide_chgangle", ""}, {"missle_com_moveline", "nosuchline"}},
              {{"missle_colide_chgangle", "1,2,3,4,5"}, {"missle_com_moveline", "ripple"}}});
    ASSERT_TRUE(set);
    struct Case {
        unsigned int id;
        int n;
        int change;
    };
    // The index wraps at the number of changes held. Row 1 has two, so change 2 is the first
    // again, 8192; row 3 keeps four of its five, so change 4 is 1 and the 5 is never seen. A row
    // without changes and the ids 0 and 4, which have no row, give 0.
    for (const Case& c : {Case{1, 0, 8192}, Case{1, 1, -8192}, Case{1, 2, 8192}, Case{2, 0, 0}, Case{3, 3, 4},
                          Case{3, 4, 1}, Case{4, 0, 0}, Case{0, 0, 0}})
        EXPECT_EQ(set->GetAngleChg(c.id, c.n), c.change) << c.id << " " << c.n;
    EXPECT_EQ(set->GetAngleChgCount(1), 2);
    EXPECT_EQ(set->GetAngleChgCount(3), 4) << "at most four changes";
    // The index is the line's place in the motion set, not the template's row: rise is 1 and
    // ripple 0. An id without a row gives -1, just like an unknown line.
    EXPECT_EQ(set->GetMoveLineIdx(1), 1);
    EXPECT_EQ(set->GetMoveLineIdx(2), -1) << "a line the motion set does not know";
    EXPECT_EQ(set->GetMoveLineIdx(3), 0);
    EXPECT_EQ(set->GetMoveLineIdx(4), -1);
    for (unsigned id : {0u, 4u}) EXPECT_FALSE(SMissleAttrQueryer(set.Get(), id).IsValid()) << id;
}

TEST_F(MissleTemplateTest, NeedsTheMotionSetUnlessEmpty) {
    // Without the manager a single row is enough to make the load fail. The checks are EXPECT and
    // not ASSERT, so the pointer is put back even after a failure and the destructor unloads with
    // it in place.
    g_CfgMgr = nullptr;
    EXPECT_FALSE(Load({{{"missle_id", "1"}}}));
    EXPECT_TRUE(Load({})) << "an empty table builds nothing";
    g_CfgMgr = m_Mgr;
}

}  // namespace
