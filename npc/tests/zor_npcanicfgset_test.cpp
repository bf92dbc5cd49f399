// The act and group names: every act id gets a name slot, later duplicates win for names and
// lose for groups, and a missing file fails the table.
#include "npc/zor_npcanicfgset.h"

#include <gtest/gtest.h>

#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

// Writes the act and group tables as files, loads a fresh name set from them and checks its
// look-ups in both directions. Load puts the text where the set reads it, so the tests fail a load
// by leaving a file out. Ids are row positions below the two heading rows. The temporary directory
// is declared before the set, so it is in place when a set loads and outlives it.
class AniCfgTest : public ::testing::Test {
protected:
    // An empty string writes nothing, so a file left by an earlier Load in the same directory is
    // read again.
    bool Load(const std::string& names, const std::string& groups) {
        if (!names.empty()) zortest::WriteFile("./settings/npc/res/aniname.txt", names);
        if (!groups.empty()) zortest::WriteFile("./settings/npc/res/anigroup.txt", groups);
        m_Set.Reset(new SNpcAniCfgSet);
        m_Set->Preload();
        return m_Set->Reload(nullptr);
    }

    zortest::SSampleTree m_Dir{{}, zortest::SSampleTree::kOpen};
    SSmtPtr<SNpcAniCfgSet> m_Set;
};

TEST_F(AniCfgTest, NamesAndGroups) {
    std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}};
    for (const char* n : {"none", "stand", "run", "attack1", "run", "hurt", "death", "jump", "cast", "walk"})
        names.push_back({n});
    ASSERT_TRUE(Load(
        cfgtest::Tab(names),
        cfgtest::Tab({{"action_group_name"}, {"1"}, {"default"}, {"weapon"}, {"default"}, {"mounted"}})));
    const SNpcAnimationNameSet& set = m_Set->GetNameSet();
    struct Case {
        const char* name;
        int known;
        SNpcClientAction act;
    };
    for (const Case& c : {Case{"none", 1, 0}, Case{"stand", 1, 1}, Case{"run", 1, 4} /* the later row */,
                          Case{"walk", 1, 9}, Case{"fly", 0, 77}, Case{"", 0, 77}}) {
        // 77 is no id of the table, so finding it unchanged shows that a failed look-up leaves the
        // output alone.
        SNpcClientAction act = 77;
        EXPECT_EQ(set.AniName2CDoing(c.name, act), c.known) << c.name;
        EXPECT_EQ(act, c.act) << c.name;
    }
    SNpcClientAction act = 77;
    EXPECT_EQ(set.AniName2CDoing(nullptr, act), 0);
    EXPECT_STREQ(set.GetComAniName(2), "run");
    EXPECT_STREQ(set.GetComAniName(4), "run");
    EXPECT_STREQ(set.GetComAniName(10), "") << "ten rows still name 256 acts, the rest empty";
    EXPECT_STREQ(set.GetComAniName(255), "");
    EXPECT_STREQ(set.GetComAniName(256), "");

    const SNpcAnimationGroupSet& groups = m_Set->GetGroupSet();
    // The second "default" is passed over without using up a number, so "mounted" gets 2 and not
    // its row position 3.
    EXPECT_EQ(groups.AniGroup2Id("default"), 0);
    EXPECT_EQ(groups.AniGroup2Id("weapon"), 1);
    EXPECT_EQ(groups.AniGroup2Id("mounted"), 2) << "a repeated name takes no id";
    EXPECT_EQ(groups.AniGroup2Id("swim"), -1);
    EXPECT_EQ(groups.AniGroup2Id(""), -1);
    EXPECT_EQ(groups.AniGroup2Id(nullptr), -1);
}

TEST_F(AniCfgTest, EmptyGroupsLoadAndMissingFilesFail) {
    const std::string names = cfgtest::Tab({{"ani_name"}, {"1"}, {"stand"}});
    EXPECT_TRUE(Load(names, cfgtest::Tab({{"action_group_name"}, {"1"}})));
    EXPECT_EQ(m_Set->GetGroupSet().AniGroup2Id("default"), -1);
    // The first Load left both files behind; entering another directory puts them out of reach.
    zortest::STempDir other{zortest::STempDir::kEnter};
    EXPECT_FALSE(Load("", ""));
    EXPECT_FALSE(Load(names, "")) << "the group file is missing";
}

}  // namespace
