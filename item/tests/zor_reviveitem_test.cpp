// A player's revive items: those of the template the player settings name (91..94), counted
// in the item box only.
#include <gtest/gtest.h>

#include <string>

#include "item/tests/zor_twoplayers.h"
#include "player/zor_player.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr SItemTemplateId kRedPotion{1, 1, 1, 1};  // stacks 20
constexpr SItemTemplateId kBluePotion{1, 2, 1, 1};

class ReviveItemTest : public itemtest::TwoPlayers {
protected:
    void PrepareSettings() override {
        const std::string path = "./settings/player/playercfg.ini";
        std::string text = zortest::ReadFile(path);
        // The line break belongs to the search text, so the keys are inserted at the start of the
        // line after the section's header and fall under that section.
        const std::string section = "[PlayerCommonVar]\r\n";
        const size_t at = text.find(section);
        ASSERT_NE(at, std::string::npos);
        // The four ones name the template of kRedPotion.
        text.insert(at + section.size(),
                    "player_death_item_general=1\r\nplayer_death_item_detail=1\r\n"
                    "player_death_item_particular=1\r\nplayer_death_item_level=1\r\n");
        ASSERT_TRUE(zortest::WriteFile(path, text));
    }
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        JoinBoth();
    }
};

TEST_F(ReviveItemTest, CountsTheSettingsTemplateInTheItemBoxOnly) {
    EXPECT_EQ(m_A->CountReviveItem(), 0);
    EXPECT_FALSE(m_A->HasReviveItem());
    // The blue potion differs from the revive item in its detail alone, so a comparison that left
    // out that part would count it.
    ASSERT_NE(Put(*m_A, kBluePotion, {pos_room_itembox, 0, 0}, 5), 0u);
    ASSERT_NE(Put(*m_A, kRedPotion, {pos_room_trade, 0, 0}, 4), 0u);
    EXPECT_FALSE(m_A->HasReviveItem());  // another template, and a revive item outside the box
    ASSERT_NE(Put(*m_A, kRedPotion, {pos_room_itembox, 1, 0}, 3), 0u);
    ASSERT_NE(Put(*m_A, kRedPotion, {pos_room_itembox, 2, 0}, 2), 0u);
    // Stack counts are added up, not cells: 3 + 2 = 5. The 4 potions in the trade room stay out.
    EXPECT_EQ(m_A->CountReviveItem(), 5);
    EXPECT_TRUE(m_A->HasReviveItem());
    EXPECT_EQ(m_B->CountReviveItem(), 0);
}

}  // namespace
