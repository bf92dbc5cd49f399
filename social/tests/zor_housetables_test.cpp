// The house level, plant and life-skill resource tables as the catalogue loads them from a copy
// of the sample whose files the test rewrites: the limits derived on load (first flag of a kind
// counts, a kind without a flag stops at 0), costs and needs outside the table, the plant's growth
// states and the resources' whole life.
#include <gtest/gtest.h>

#include <string>

#include "config/zor_logiccfg.h"
#include "social/zor_houselvcfg.h"
#include "social/zor_plantcfg.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testfile.h"

namespace {

using zortest::SSampleTables;

template <class T>
const T* Loaded(const char* name, SSmtPtr<ILogicCfgReader>& reader) {
    reader = SSmtPtr<ILogicCfgReader>(g_CfgMgr->AquireCfgReader(name));
    return reader ? dynamic_cast<const T*>(reader->GetCfg()) : nullptr;
}

// A tab file of the table's declared columns and the rows (CRLF lines, every column updatable).
std::string TabFile(const STabConfigCreator& creator, const std::string& rows) {
    std::string head, flags;
    for (const auto& col : creator.GetDecleration().cols) {
        head += (head.empty() ? "" : "\t") + std::string(col.name);
        flags += flags.empty() ? "1" : "\t1";
    }
    return head + "\r\n" + flags + "\r\n" + rows;
}

TEST(HouseTables, LimitsCostsAndNeeds) {
    SSampleTables tree;
    // Levels 1..3: the planting-land flag on levels 2 and 3 (the first counts), the house flag on
    // 3, no output flag, the extra-plant flag on 1 with a 40-character text.
    const std::string plants40(40, 'p');
    std::string rows;
    for (int level = 1; level <= 3; ++level) {
        const std::string l = std::to_string(level);
        rows += l + "\t" + l + "0\t" + (level == 3 ? "1" : "0") + "\t" + l + "\t" + l + "1\t" + l + "2\t" + l +
                "3\t" + (level >= 2 ? "1" : "0") + "\t" + l + "\t" + l + "4\t" + l + "5\t" + l + "6\t0\t" +
                std::to_string(level + 1) + "\t" + l + "7\t" + (level == 1 ? plants40 : "x") + "\ty" + l +
                "\t" + (level == 1 ? "1" : "0") + "\r\n";
    }
    ASSERT_TRUE(zortest::WriteFile("settings/player/houselv.txt",
                                   TabFile(SPlayerHouseLv::m_Creator, rows)));
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();
    SSmtPtr<ILogicCfgReader> reader;
    const SPlayerHouseLv* lv = Loaded<SPlayerHouseLv>("houselv", reader);
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(lv->GetUpgradeLvLmt(kHouseKindHouse), 3);
    EXPECT_EQ(lv->GetUpgradeLvLmt(kHouseKindPlantLand), 2) << "the first flagged row counts";
    EXPECT_EQ(lv->GetUpgradeLvLmt(kHouseKindOutput), 0) << "no row flags the output";
    EXPECT_EQ(lv->GetUpgradeLvLmt(kHouseKindExtPlant), 1);
    EXPECT_EQ(lv->GetUpgradeLvLmt(4), 0);
    EXPECT_EQ(lv->GetHouseLevelLmt(), 3);
    EXPECT_EQ(lv->GetPlantLandNumLmt(), 22) << "column 5 of level 2";
    EXPECT_EQ(lv->GetOutputAdditionLmt(), 0);
    EXPECT_EQ(std::string(lv->GetEnablePlantLmt()), plants40.substr(0, 34));

    const struct {
        int32_t level, kind, cost, needs;
    } cases[] = {
        {1, kHouseKindHouse, 10, 1},          {2, kHouseKindPlantLand, 21, 2},
        {3, kHouseKindOutput, 34, 3},         {2, kHouseKindExtPlant, 27, 3},
        {0, kHouseKindHouse, kHouseNoRaise, kHouseNoRaise}, {4, kHouseKindHouse, kHouseNoRaise, kHouseNoRaise},
        {1, 4, kHouseNoRaise, kHouseNoRaise},  {1, -1, kHouseNoRaise, kHouseNoRaise},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lv->GetUpgradeLvCost(c.level, c.kind), c.cost) << c.level << "/" << c.kind;
        EXPECT_EQ(lv->GetUpgradeLvNeeds(c.level, c.kind), c.needs) << c.level << "/" << c.kind;
    }
    EXPECT_EQ(lv->GetHouseUpLvRes(3), 4);
    EXPECT_EQ(lv->GetHouseUpLvRes(4), 0);
    EXPECT_EQ(lv->GetCurPlantLand(1), 12);
    EXPECT_EQ(lv->GetOutputUpLvRes(2), 26);
    EXPECT_EQ(std::string(lv->GetExtPlantUpLvRes(3)), "y3");
    EXPECT_EQ(std::string(lv->GetCurExtPlant(0)), "");
}

TEST(HouseTables, PlantStatesAndResourceLife) {
    SSampleTables tree;
    ASSERT_TRUE(zortest::WriteFile(
        "settings/skill/lifeskillsource.txt",
        TabFile(SLifeResSet::m_Creator, "1\tHerb\t60\t30\t10\t3\t1\t1\t1\t1\t3\t0\r\n")));
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();
    SSmtPtr<ILogicCfgReader> plantReader, resReader;
    const SPlantSet* plants = Loaded<SPlantSet>("PlantTemplate", plantReader);
    const SLifeResSet* res = Loaded<SLifeResSet>("lifeskillsource", resReader);
    ASSERT_NE(plants, nullptr);
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(plants->GetStatePersistTime(1, 1), 120) << "the sample's plant 1";
    EXPECT_EQ(plants->GetStatePersistTime(1, 4), 300);
    EXPECT_EQ(plants->GetStateStatusId(1, 5), 0);
    EXPECT_EQ(plants->GetDephydrationInterval(1), 600);
    EXPECT_EQ(plants->GetDephydrationPersist(2), 60);
    EXPECT_EQ(plants->IsValidTemplateID(0), 0);
    EXPECT_EQ(plants->IsValidTemplateID(2), 1);
    EXPECT_EQ(plants->IsValidTemplateID(3), 0);
    EXPECT_EQ(res->GetTotalLifetime(1), 100000);
    EXPECT_EQ(res->GetTemplateNum(), 1);
    EXPECT_EQ(std::string(res->GetStrAttr(1, kLifeResName)), "Herb");
    EXPECT_EQ(res->GetIntAttr(1, kLifeResMaxHarvest), 3);
}

}  // namespace
