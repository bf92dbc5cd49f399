// The rank list and constellation tables as the catalogue loads them from a copy of the sample
// whose files the test rewrites: labels pack from the first existing one and keep their award in
// 8 bits, a label without a score type reports the list's own, instance lists follow the file for
// the instance maps 5 and 9 (and a file row of type 12 takes the first of them); a sign's stars
// are indexed by their order ids and a sign's kept weight is the sum of its positive weights.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "map/zor_instancechoice.h"
#include "social/zor_constellationcfg.h"
#include "social/zor_ranklistcfg.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using zortest::SSampleTables;

// A tab table of the sample copy: its two head lines and its rows as cells (CRLF lines).
struct STable {
    explicit STable(std::string file) : path(std::move(file)) {
        std::istringstream lines(zortest::ReadFile(path));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::vector<std::string> cells;
            std::istringstream in(line);
            for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
            (head.size() < 2 ? head : rows).push_back(cells);
        }
        for (auto& row : rows) row.resize(head[0].size());
    }
    bool Write() const {
        std::string text;
        for (const auto* part : {&head, &rows})
            for (const auto& row : *part) {
                for (size_t c = 0; c < row.size(); ++c) text += (c != 0 ? "\t" : "") + row[c];
                text += "\r\n";
            }
        return zortest::WriteFile(path, text);
    }
    std::string path;
    std::vector<std::vector<std::string>> head, rows;
};

template <class T>
const T* Loaded(const char* name, SSmtPtr<ILogicCfgReader>& reader) {
    reader = SSmtPtr<ILogicCfgReader>(g_CfgMgr->AquireCfgReader(name));
    return reader ? dynamic_cast<const T*>(reader->GetCfg()) : nullptr;
}

// Label l's columns of a rank list row.
size_t Label(int l, int field) {
    return size_t(48 + 5 * l + field);
}

TEST(RankTables, LabelsInstanceListsAndAwards) {
    SSampleTables tree;
    STable lists("settings/task/ranklist.txt");
    ASSERT_FALSE(lists.rows.empty());
    const std::vector<std::string> base = lists.rows[0];
    lists.rows.assign(20, base);
    for (int i = 0; i < 20; ++i) lists.rows[size_t(i)][0] = std::to_string(i + 1);
    // List 1: main score type 3; label group 0 without a name, group 1 without a score type,
    // group 2 with score type 7 and award 300.
    std::vector<std::string>& first = lists.rows[0];
    first[6] = "3";
    first[Label(0, 0)] = "";
    first[Label(1, 0)] = "B";
    first[Label(1, 1)] = "0";
    first[Label(2, 0)] = "C";
    first[Label(2, 1)] = "7";
    first[Label(2, 2)] = "300";
    // List 6 an instance list itself; row 13 the template of the instance lists: three labels.
    lists.rows[5][5] = "12";
    for (int l = 0; l < 3; ++l) {
        lists.rows[13][Label(l, 0)] = "D" + std::to_string(l);
        lists.rows[13][Label(l, 2)] = l == 0 ? "300" : "2";
    }
    ASSERT_TRUE(lists.Write());
    ASSERT_TRUE(zortest::WriteFile(
        "settings/map/instancechoice.txt",
        zortest::WithEveryColumn(
            SInstanceChoice::m_Creator.GetDecleration(),
            "instance_choice_group_id\tinstance_choice_group_name\tinstance_choice_group_mapcount\t"
            "instance_choice_map_id0_lv0\tinstance_choice_map_id1_lv0\tinstance_choice_map_id2_lv0\r\n"
            "1\t1\t1\t1\t1\t1\r\n"
            "1\tKeeps\t2\t9\t5\t0\r\n")));
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();

    SSmtPtr<ILogicCfgReader> reader;
    const SRankListSet* set = Loaded<SRankListSet>("RankList", reader);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetRecordNum(), 22);
    EXPECT_EQ(set->GetRankListLabelCnt(1), 2) << "the nameless label is skipped";
    EXPECT_EQ(set->GetRankListLabelDesc(1, 0), std::string("B"));
    EXPECT_EQ(set->GetScoreType(1, 0), 3) << "no score type: the list's own";
    EXPECT_EQ(set->GetScoreType(1, 1), 7);
    EXPECT_EQ(set->GetRankGainsID(1, 1), 44) << "300 kept in 8 bits";
    EXPECT_EQ(set->GetRankListLabelByScoreType(1, 7), 1);
    EXPECT_EQ(set->GetScoreType(6, -1), 327681) << "a file row of type 12: map 5, difficulty 1";
    EXPECT_EQ(set->GetScoreType(6, 0), 327682);
    const struct {
        int32_t list;
        uint32_t map;
    } instances[] = {{21, 5}, {22, 9}};
    for (const auto& c : instances) {
        const SRankListBuildData* rec = set->GetRankListBuildData(c.list - 1);
        ASSERT_NE(rec, nullptr) << c.list;
        EXPECT_EQ(rec->id, c.list);
        EXPECT_EQ(set->GetRankListType(c.list), 12);
        EXPECT_EQ(set->GetScoreType(c.list, -1), int32_t(c.map * 65536)) << c.list;
        ASSERT_EQ(set->GetRankListLabelCnt(c.list), 3) << c.list;
        for (int l = 0; l < 3; ++l)
            EXPECT_EQ(set->GetScoreType(c.list, l), int32_t(c.map * 65536 + 2 - l)) << c.list << " " << l;
        EXPECT_EQ(set->GetRankGainsID(c.list, 0), 44);
    }
    EXPECT_EQ(set->GetRankListName(21), std::string("Ember Ring")) << "map template 5's name";
}

TEST(ConstellationTables, StarsByOrderAndSignWeights) {
    SSampleTables tree;
    STable stars("settings/player/constellstar.txt");
    ASSERT_GE(stars.rows.size(), 1u);
    const std::vector<std::string> base = stars.rows[0];
    stars.rows.assign(4, base);
    const char* orders[] = {"30", "10", "20", "1"};
    for (size_t i = 0; i < 4; ++i) {
        stars.rows[i][0] = std::to_string(i + 1);
        stars.rows[i][2] = i < 3 ? "4" : "12";  // the last belongs to no sign
        stars.rows[i][3] = orders[i];
    }
    ASSERT_TRUE(stars.Write());
    STable signs("settings/player/constellation.txt");
    ASSERT_EQ(signs.rows.size(), 12u);
    const char* weights[] = {"-5", "10", "0", "7", "0", "0", "0", "0", "0", "0", "0", "0"};
    for (size_t s = 0; s < 12; ++s) signs.rows[2][6 + s] = weights[s];
    ASSERT_TRUE(signs.Write());
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();

    SSmtPtr<ILogicCfgReader> starReader, signReader;
    const SConstellStarSet* starSet = Loaded<SConstellStarSet>("constellstar", starReader);
    const SConstellationSet* signSet = Loaded<SConstellationSet>("constellation", signReader);
    ASSERT_NE(starSet, nullptr);
    ASSERT_NE(signSet, nullptr);
    EXPECT_EQ(starSet->GetStarNum(4), 3);
    EXPECT_EQ(starSet->GetStarId(4, 0), 2) << "order 10 first";
    EXPECT_EQ(starSet->GetStarId(4, 1), 3);
    EXPECT_EQ(starSet->GetStarId(4, 2), 1);
    EXPECT_EQ(starSet->GetStarId(4, 3), 0);
    EXPECT_EQ(starSet->GetStarNum(0), 0);
    EXPECT_EQ(starSet->GetStarNum(12), 0) << "a star of type 12 belongs to no sign";
    EXPECT_EQ(signSet->GetTotalWeight(2), 17) << "-5 left out";
    EXPECT_EQ(signSet->GetTotalWeight(1), 110);
    EXPECT_EQ(signSet->GetTotalWeight(12), 0);
}

}  // namespace
