// The skill a worn item activates: the sample's charm activates skill 301 (here a copy of the
// sample's Slash); switching the charm on teaches it, switching it off removes exactly what
// switching on taught.
#include <gtest/gtest.h>

#include <string>

#include "item/tests/zor_itemworld.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillmgr.h"

namespace {

using namespace itemtest;

constexpr unsigned kCharmSkill = 301;

class ItemEquipSkillTest : public ItemWorld {
protected:
    ItemEquipSkillTest() {
        // Skills are found by row (id - 1): copies of Slash, row 2 of the file (row 0 the names,
        // row 1 the types), fill the ids after the sample's five up to the charm's.
        const std::string path = "settings/skill/skilltemplate.txt";
        std::string text = zortest::ReadFile(path);
        size_t begin = 0;
        for (int row = 0; row < 2; ++row) begin = text.find('\n', begin) + 1;
        const std::string slash = text.substr(begin, text.find('\n', begin) + 1 - begin);
        if (!text.empty() && text.back() != '\n') text += "\r\n";
        for (unsigned id = 6; id <= kCharmSkill; ++id)
            text += std::to_string(id) + slash.substr(slash.find('\t'));
        zortest::WriteFile(path, text);
    }
    void SetUp() override {
        ItemWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_SkillStore.InitCapacity(16));
        m_Wearer = actortest::ActorWorld::Make(1);
        ASSERT_NE(m_Wearer, nullptr);
        m_Charm = ItemWorld::Make(kFangCharm);
        ASSERT_NE(m_Charm, nullptr);
        ASSERT_EQ(m_Charm->GetActivateSkillID(), int32_t(kCharmSkill));
    }
    void TearDown() override {
        ItemWorld::TearDown();
        g_SkillStore.Unit();
    }
    bool Knows() { return m_Wearer->GetSkillList().FindSkill(kCharmSkill) != nullptr; }

    SNpc* m_Wearer = nullptr;
    SItem* m_Charm = nullptr;
};

TEST_F(ItemEquipSkillTest, SwitchingOffRemovesOnlyWhatSwitchingOnTaught) {
    const struct {
        const char* why;
        bool knownBefore;
    } cases[] = {
        {"a skill the wearer lacks is taught and removed again", false},
        {"a skill the wearer knows already stays after switching off", true},
    };
    for (const auto& c : cases) {
        m_Wearer->GetSkillList().RemoveSkill(kCharmSkill);
        if (c.knownBefore) {
            ASSERT_EQ(m_Wearer->GetSkillList().AddSkill(kCharmSkill), 1) << c.why;
        }
        m_Charm->ApplyAttr(*m_Wearer);
        ASSERT_TRUE(Knows()) << c.why;
        EXPECT_EQ(m_Wearer->GetSkillList().FindSkill(kCharmSkill)->GetStatus(),
                  SSkillMgr::GetSkillInitStatus(kCharmSkill))
            << c.why;
        m_Charm->DeApplyAttr(*m_Wearer);
        EXPECT_EQ(Knows(), c.knownBefore) << c.why;
        m_Charm->DeApplyAttr(*m_Wearer);
        EXPECT_EQ(Knows(), c.knownBefore) << c.why << ": a second switch-off removes nothing";
    }
}

}  // namespace
