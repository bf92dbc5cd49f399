// The actor tables on the sample settings: the template, common variables, figures, PK
// relations, drops and appearance resources load with their fix-ups and answer their
// look-ups; missing columns read -1 and bad ids address nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "actor/zor_actortables.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "npc/zor_npcanicfgset.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

// GoogleTest constructs a new fixture for each test, and the sample tree with it, before the body
// runs. The tables are read from paths under ./settings, so the tree has to stand before a table
// is built, and some tests write their own files over it.
class NpcTablesTest : public ::testing::Test {
protected:
    zortest::SSampleTree m_Dir{{"settings"}, zortest::SSampleTree::kLater};
};

TEST_F(NpcTablesTest, TemplateLoadsWithItsFixUpAndQueries) {
    SSmtPtr<SNpcTemplateSet> set(zortest::BuildTable<SNpcTemplateSet>(SNpcTemplateSet::m_Creator));
    ASSERT_TRUE(set);
    ASSERT_GE(set->GetRowNum(), 14);
    // Template ids address rows by position; 0 and one past the end address nothing.
    for (unsigned id : {0u, unsigned(set->GetRowNum()) + 1, 0xFFFFFFFFu})
        EXPECT_FALSE(SNpcTemplateQueryer(set.Get(), id).IsValid()) << id;
    SNpcTemplateQueryer wolf(set.Get(), 11);
    ASSERT_TRUE(wolf.IsValid());
    EXPECT_STREQ(wolf.GetStr(kNpcTaName), "Wolf");
    EXPECT_EQ(wolf.GetInt(kNpcTaReviveFrame), 20);                               // 1000 / 50
    EXPECT_EQ(SNpcTemplateQueryer(set.Get(), 12).GetInt(kNpcTaReviveFrame), 0);  // 49 / 50
    EXPECT_EQ(SNpcTemplateQueryer(set.Get(), 1).GetInt(kNpcTaReviveFrame), -1);  // stays
    // A queryer for a bad id still returns a readable, empty string rather than null; the check
    // reads its first character.
    EXPECT_FALSE(SNpcTemplateQueryer(set.Get(), 0).GetStr(kNpcTaName)[0] != '\0');

    struct DropCase {
        int difficulty, strategy, attr, expect;
    };
    // Difficulties run from -1 to 2 and are stored one slot higher, so -1 is slot 0 and 2 is slot
    // 3. A difficulty of 3 or -2, or a strategy of 2, is out of range and answers -1, the same
    // value an empty cell gives.
    for (const DropCase& c : {DropCase{3, 0, 0, -1}, DropCase{-2, 0, 0, -1}, DropCase{-1, 2, 0, -1},
                              DropCase{-1, 0, 1, 10000}, DropCase{-1, 0, 5, 3}, DropCase{2, 1, 8, 649}}) {
        EXPECT_EQ(wolf.GetDropAttr(c.difficulty, c.strategy, SNpcTemplateDropAttr(c.attr)), c.expect)
            << c.difficulty << " " << c.strategy << " " << c.attr;
    }
    // Strategy 0 (0, 10000] wins every roll; strategy 1 has lower bound -1 and never does.
    for (int roll : {0, 1, 9999}) EXPECT_EQ(wolf.ChooseDropStrategy(-1, roll), roll == 0 ? -1 : 0) << roll;
    // A window leaves out its lower bound and includes its upper one, so (0, 0] holds no roll at
    // all and no strategy is chosen.
    EXPECT_EQ(wolf.ChooseDropStrategy(0, 5000), -1);  // slot 1 has zero windows
    // When the bounds are equal or reversed there is nothing to draw, and the first argument is
    // returned.
    EXPECT_EQ(SNpcRollDropCount(3, 3), 3);
    EXPECT_EQ(SNpcRollDropCount(4, 1), 4);
    // The lower bound is left out of the draw here too: 1 and 3 give 2 or 3. The result is random,
    // hence the repeated rolls.
    for (int i = 0; i < 50; ++i) {
        const int n = SNpcRollDropCount(1, 3);
        EXPECT_TRUE(n == 2 || n == 3) << n;
    }
}

TEST_F(NpcTablesTest, AnEmptyCellReadsMinusOne) {
    // The text names three columns and WithEveryColumn supplies the others that the table
    // declares, which leaves their cells empty in the row. The first two lines are not data, so id
    // 1 is the third line, "Bare".
    zortest::WriteFile(
        "./settings/npc/npctemplate.txt",
        zortest::WithEveryColumn(SNpcTemplateSet::m_Creator.GetDecleration(),
                                 "npcta_id\tnpcta_name\tnpcta_reviveframe\r\n1\t1\t1\r\n1\tBare\t100\r\n"));
    SSmtPtr<SNpcTemplateSet> set(zortest::BuildTable<SNpcTemplateSet>(SNpcTemplateSet::m_Creator));
    ASSERT_TRUE(set);
    SNpcTemplateQueryer q(set.Get(), 1);
    EXPECT_EQ(q.GetInt(kNpcTaReviveFrame), 2);
    // The skill columns follow one another, so they are reached by counting on from the first.
    for (int col = 0; col < kNpcSkillCols; ++col) EXPECT_EQ(q.GetInt(kNpcTaSkill0 + col), -1);
    EXPECT_EQ(q.GetInt(kNpcTaType), -1);
    // An empty text cell reads as an empty string; -1 is for numbers.
    EXPECT_STREQ(q.GetStr(kNpcTaSaveUUID), "");
}

TEST_F(NpcTablesTest, CommonVariablesAreScaledOnceAfterEveryLoad) {
    SSmtPtr<SNpcCfg> cfg(zortest::BuildTable<SNpcCfg>(SNpcCfg::m_Creator));
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcRelaxInterval), 60);          // 3000 / 50
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcHurtAwayLandKeepFrame), 10);  // 500 / 50
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcDefGNormal), 10);             // 4000 / 400
    // Level 2, profession 3 is key 4 + 3 * 3 + 1 = 14, written as 8000 + 400 * 14.
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcJumpG + 3 * 3 + 1), (8000 + 400 * 14) / 400);
    // 200 + 20 * 33 is 860, and divided by 20 gives 43.
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcJumpZSpeed), (200 + 20 * 33) / 20);
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcLifeManaRecoveryInterval), 5000);  // as written
    EXPECT_EQ(cfg->GetInt(kNpcValueSettings, 2 * 14 + 1), 100);
    // A reload of the same text scales the file's values again, not the scaled ones.
    const std::string text = zortest::ReadFile("./settings/npc/npccfg.ini");
    // Scaling the stored value a second time would show up here, as 60 / 50 gives 1 and not 60.
    ASSERT_TRUE(cfg->ReloadMem(text.c_str(), cfg.Get()));
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcRelaxInterval), 60);
    // A missing npc_defg_normal reads -1 and becomes 0.
    ASSERT_TRUE(cfg->ReloadMem("[NpcCommonVar]\r\nnpc_relax_interval=100\r\n", nullptr));
    // The 10 from the earlier load is not kept. The missing key reads -1, and -1 / 400 in whole
    // numbers is 0, so after scaling a missing value can no longer be told from a written 0.
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcDefGNormal), 0);
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcRelaxInterval), 2);
    // This value is not scaled, so the -1 of a missing key remains visible.
    EXPECT_EQ(cfg->GetInt(kNpcCommonVar, kNpcValueParam), -1);
}

TEST_F(NpcTablesTest, FiguresFixPopupSpeedAndResolveNames) {
    SSmtPtr<SNpcFigureSet> set(zortest::BuildTable<SNpcFigureSet>(SNpcFigureSet::m_Creator));
    ASSERT_TRUE(set);
    // Figure ids count rows from 1, as template ids do; 0 and 4 lie just outside the three rows.
    EXPECT_EQ(SNpcFigureQueryer(set.Get(), 1).GetInt(kNpcFigurePopupSpeedLimit), 5);
    EXPECT_EQ(SNpcFigureQueryer(set.Get(), 2).GetInt(kNpcFigurePopupSpeedLimit), -1);
    EXPECT_EQ(SNpcFigureQueryer(set.Get(), 3).GetInt(kNpcFigurePopupSpeedLimit), -2);
    EXPECT_FALSE(SNpcFigureQueryer(set.Get(), 0).IsValid());
    EXPECT_FALSE(SNpcFigureQueryer(set.Get(), 4).IsValid());
    // Looking up a name gives the row's id, and 0, which addresses no row, when the name is null,
    // empty or unknown. Callers can therefore test the result against 0.
    EXPECT_EQ(set->GetFigureIDByName("wolf"), 2u);
    EXPECT_EQ(set->GetFigureIDByName(""), 0u);
    EXPECT_EQ(set->GetFigureIDByName(nullptr), 0u);
    EXPECT_EQ(set->GetFigureIDByName("nosuch"), 0u);
    zortest::WriteFile("./settings/npc/npcfigures.txt",
                       zortest::WithEveryColumn(SNpcFigureSet::m_Creator.GetDecleration(),
                                                "npc_figure_res\r\n1\r\nsame\r\nsame\r\n"));
    SSmtPtr<SNpcFigureSet> twin(zortest::BuildTable<SNpcFigureSet>(SNpcFigureSet::m_Creator));
    ASSERT_TRUE(twin);
    // When two rows carry the same name, the earlier one is found.
    EXPECT_EQ(twin->GetFigureIDByName("same"), 1u);
}

TEST_F(NpcTablesTest, PKRulesAreIndexedAndDecideRelations) {
    SSmtPtr<SNpcPKRelationSet> set(zortest::BuildTable<SNpcPKRelationSet>(SNpcPKRelationSet::m_Creator));
    ASSERT_TRUE(set);
    // Mode 0: the switch 3 rule is skipped; mode 1: the result 17 rule is skipped.
    struct CountCase {
        int mode, count;
    };
    // Modes -1 and 6 lie outside the table and count as having no rules, as does mode 2, which is
    // in range but empty. Skipped rules are not counted.
    for (const CountCase& c : {CountCase{-1, 0}, CountCase{6, 0}, CountCase{0, 2}, CountCase{1, 2},
                               CountCase{2, 0}, CountCase{3, 2}, CountCase{5, 2}}) {
        EXPECT_EQ(set->GetPKModeEntryNum(c.mode), c.count) << c.mode;
    }
    SNpcPKRelationEntryQueryer first(set.Get(), 0, 0);
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.GetInt(kNpcPKResult), 2);
    // Entries are numbered from 0 among the rules kept for the mode, so with a count of 2 the
    // index 2 is already past the end.
    EXPECT_FALSE(SNpcPKRelationEntryQueryer(set.Get(), 0, 2).IsValid());
    EXPECT_FALSE(SNpcPKRelationEntryQueryer(set.Get(), 6, 0).IsValid());
    struct RelCase {
        int mode;
        uint32_t cond;
        int relation;
    };
    // The answer depends on the mode's rules and the condition bits together: in mode 1, condition
    // 4 gives 5 and condition 1 gives 3. Mode 2 has no rules and answers 1, the same as a search
    // ended by a negative result.
    for (const RelCase& c : {RelCase{0, 2, 2}, RelCase{0, 1, 0}, RelCase{0, 4, 0},  // mask 0 match 0 applies
                             RelCase{1, 4, 5}, RelCase{1, 1, 3}, RelCase{3, 0, 1},  // negative ends with 1
                             RelCase{5, 8, 4}, RelCase{2, 8, 1}}) {
        EXPECT_EQ(set->GetRelation(c.mode, c.cond), c.relation) << c.mode << " " << c.cond;
    }
}

TEST_F(NpcTablesTest, DropsParseItemIdsAndLeaveCountsOnFailure) {
    SSmtPtr<SNpcDropSet> set(zortest::BuildTable<SNpcDropSet>(SNpcDropSet::m_Creator));
    ASSERT_TRUE(set);
    EXPECT_FALSE(SNpcDropQueryer(set.Get(), 0).IsValid());
    EXPECT_FALSE(SNpcDropQueryer(set.Get(), 3).IsValid());
    SNpcDropQueryer q(set.Get(), 1);
    SItemTemplateId id;
    // The bounds start at -7, which no expected count uses, so it can be seen whether a call wrote
    // to them.
    int lo = -7, hi = -7;
    ASSERT_TRUE(q.GetDropItemAttr(0, id, lo, hi));
    EXPECT_EQ(id.genre, 1);
    EXPECT_EQ(id.level, 4);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 2);
    // This overload takes two indices instead of one running item number.
    ASSERT_TRUE(q.GetDropItemAttr(2, 3, id, lo, hi));
    EXPECT_EQ(id.particular, 7);
    EXPECT_EQ(lo, 3);
    // The successful calls above have overwritten both bounds, so they are set back before the
    // failing ones.
    lo = hi = -7;
    for (int item : {1, 2, 6, -1}) EXPECT_FALSE(q.GetDropItemAttr(item, id, lo, hi)) << item;
    EXPECT_FALSE(q.GetDropItemAttr(3, 0, id, lo, hi));
    // A failed look-up leaves the counts as they were, so a caller has to check the returned value
    // before using them.
    EXPECT_EQ(lo, -7);
    EXPECT_EQ(hi, -7);
}

// The appearance resources need the process's pak manager and the tables they read.
class NpcResTest : public NpcTablesTest {
protected:
    // The order matters: the paks are opened first, then both tables are registered, and LoadAll
    // comes last because it loads what has been registered by then.
    void SetUp() override {
        ASSERT_TRUE(m_Dir.OpenPaks());
        g_CfgMgr = SCreateLogicCfgMgr();
        ASSERT_EQ(g_CfgMgr->RegCfg("Anicfgs", &g_AniCfgCreator, kCfgLoadFirstPass), 1);
        ASSERT_EQ(g_CfgMgr->RegCfg("NpcFigure", &SNpcFigureSet::m_Creator, kCfgLoadFirstPass), 1);
        ASSERT_EQ(g_CfgMgr->LoadAll(), 1);
    }
    // Undoes SetUp backwards: the tables are unloaded while their manager still exists, and the
    // paks are closed last. The global pointer is cleared so that it does not keep pointing at the
    // released manager.
    void TearDown() override {
        g_CfgMgr->UnloadAll();
        g_CfgMgr->Release();
        g_CfgMgr = nullptr;
        m_Dir.ClosePaks();
    }
};

TEST_F(NpcResTest, PartListsLoadPerFigureWithTheirWholeFigureIds) {
    // Create gives an object with nothing loaded; Reload then reads the files and tells whether
    // that worked.
    SSmtPtr<SNpcResSet> res(static_cast<SNpcResSet*>(SNpcResSet::m_Creator.Create()));
    ASSERT_TRUE(res->Reload(nullptr));
    EXPECT_STREQ(res->GetDescSet().GetFigurePartDesc(6), "whole");
    // Part numbers run from 0 to 23, so 24 and -1 have no description. The look-up of a figure's
    // part below answers null for part 24 as well.
    EXPECT_EQ(res->GetDescSet().GetFigurePartDesc(24), nullptr);
    EXPECT_EQ(res->GetDescSet().GetFigurePartDesc(-1), nullptr);
    const SFigureResSet& set = res->GetResSet();
    EXPECT_TRUE(set.HasPartSet(1));
    EXPECT_FALSE(set.HasPartSet(2));  // a body list but no part-0 file
    ASSERT_NE(set.GetFigureRes(1, 0, 2), nullptr);
    EXPECT_STREQ(set.GetFigureRes(1, 0, 2)->resName, "helm02");
    EXPECT_STREQ(set.GetFigureRes(1, 0, 1)->desc, "plain helm");
    // Entries of a part list count from 1. This list has two, so 0 and 3 both give null.
    EXPECT_EQ(set.GetFigureRes(1, 0, 0), nullptr);
    EXPECT_EQ(set.GetFigureRes(1, 0, 3), nullptr);
    EXPECT_EQ(set.GetFigureRes(1, 1, 1), nullptr);
    EXPECT_EQ(set.GetFigureRes(1, 24, 1), nullptr);
    EXPECT_EQ(set.GetFigureRes(2, 1, 1), nullptr);
    EXPECT_EQ(set.GetFigureRes(1, 6, 1)->figureId, 3);  // "mount" is figure row 3
    // An entry that names no whole figure has figure id 0, which is not a valid row.
    EXPECT_EQ(set.GetFigureRes(1, 6, 2)->figureId, 0);
    EXPECT_EQ(set.GetFigureRes(1, 0, 1)->aniGroup, -1);
    // The smart pointer took over the reference that Create gave and added none of its own.
    EXPECT_EQ(res->GetRef(), 1u);
    res->AddRef();
    // Release returns the references that remain. The one added above has to be given back here,
    // or the set would outlive the smart pointer.
    EXPECT_EQ(res->Release(), 1u);
}

TEST_F(NpcResTest, AMissingFileFailsTheLoad) {
    // SetUp has already loaded the figure table, but the load still fails once npcfigures.txt is
    // gone, so the table in memory does not stand in for the file.
    for (const char* path : {"./settings/npc/res/figuredesc.txt", "./settings/npc/npcfigures.txt"}) {
        const std::string text = zortest::ReadFile(path);
        std::filesystem::remove(path);
        SSmtPtr<SNpcResSet> res(static_cast<SNpcResSet*>(SNpcResSet::m_Creator.Create()));
        EXPECT_FALSE(res->Reload(nullptr)) << path;
        // The file is put back before the next round, so that each load fails for the one file
        // taken away and not for an earlier one.
        zortest::WriteFile(path, text);
    }
}

}  // namespace
