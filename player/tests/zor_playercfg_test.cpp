/*
 * Pins the ini layout of SPlayerCfg and SPlayerCfg2: which sections they declare, how many keys
 * each holds and which key sits at which position. Values are fetched by section and key number,
 * so a key inserted into a declaration shifts the ones after it, and a caller with an old number
 * gets another key's value. The layout checks need only the creator's declaration, while the value
 * checks create a config through the creator, parse ini text from memory and read it back by
 * position.
 */
#include "player/zor_playercfg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The caller owns the returned config. A failed parse is reported with EXPECT, since gtest's
// ASSERT macros need a function returning void, so the object comes back either way.
std::unique_ptr<SPlayerCfg> Load(const std::string& text) {
    std::unique_ptr<SPlayerCfg> cfg(static_cast<SPlayerCfg*>(SPlayerCfg::m_Creator.Create()));
    EXPECT_TRUE(cfg->ReloadMem(text.c_str(), nullptr));
    return cfg;
}

TEST(PlayerCfgTest, SectionsDeclareTheirKeyCounts) {
    const SIniConfigDecleration& dec = SPlayerCfg::m_Creator.GetDecleration();
    const struct {
        const char* name;
        size_t keys;
    } expected[] = {{"PlayerCommonVar", 287},  {"PlayerPray", 4},      {"PlayerRandTask", 7},
                    {"PlayerTreasureBowl", 8}, {"SPlayerGBoss", 30},   {"SPlayerBillboardFigure", 25},
                    {"SPlayerBattleAttr", 4},  {"PlayerInstClean", 7}, {"PlayerOfflineBack", 9},
                    {"PlayerAntienthral", 10}};
    // Ends the test on a mismatch, because the loop below indexes the ten rows of expected by the
    // size of dec.
    ASSERT_EQ(dec.size(), size_t{kPlayerCfgSectionNum});
    for (size_t s = 0; s < dec.size(); ++s) {
        EXPECT_EQ(dec[s].name, expected[s].name);
        EXPECT_EQ(dec[s].keys.size(), expected[s].keys) << dec[s].name;
    }
}

TEST(PlayerCfgTest, KeysSitAtTheirPositions) {
    const SIniConfigDecleration& dec = SPlayerCfg::m_Creator.GetDecleration();
    const struct {
        int sec, key;
        const char* name;
    } cases[] = {
        {0, 8, "playersave_max_interval"},
        {0, 16, "player_com_cd_series_4"},
        {0, 62, "player_team_fatigue_percent_1"},
        {0, 67, "player_instance_choice_time"},
        {0, 106, "player_hit_clear_time"},
        {0, 119, "player_common_val_eco_exp_1"},
        {0, 175, "player_damageed_aitrigger_rec_5"},
        {0, 180, "player_exp_gain_param1"},
        {0, 182, "player_exp_gain_param3"},
        {0, 263, "playersave_max_interval_normal"},
        {0, 264, "playersave_max_interval_low"},
        {0, 266, "player_common_contionline_buff"},
        {0, 280, "player_evolution_level"},
        {0, 286, "player_common_buff_enableequip"},
        {2, 6, "task_rand_id_begin_3"},
        {4, 24, "gboss_enterpos_4"},
        {5, 7, "bb_figure_prof_1_2"},
        {7, 4, "instclean_fshclean_item"},
        {9, 8, "player_antienthralstate_str20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec[size_t(c.sec)].keys[size_t(c.key)].name, c.name) << c.sec << ":" << c.key;
}

TEST(PlayerCfgTest, ValuesAreReadByPositionAndMissingKeysReadMinusOne) {
    const std::string text =
        "[PlayerCommonVar]\r\nplayersave_max_interval=300\r\nplayer_instance_choice_time=20\r\n"
        "player_evolution_level=60\r\n[PlayerInstClean]\r\ninstclean_addexp_item=" +
        std::string(70, 'x') + "\r\ninstclean_buff=7\r\n";
    auto cfg = Load(text);
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, kPlayerSaveMaxInterval), 300);
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, kPlayerEvolutionLevel), 60);
    // One ini key declared twice fills both positions.
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, 61), 20);
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, 67), 20);
    // Position 106 is declared but its key is not in the text; the next check reads from a section
    // that is not there at all. Both give the same -1.
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, kPlayerHitClearTime), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerAntienthral, 0), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerInstClean, 6), 7);
    // Seventy characters go in and 64 come out: a long string is cut, not rejected, and the key
    // after it still reads 7. A missing string key reads as empty, where a missing number reads
    // -1.
    EXPECT_EQ(std::string(cfg->GetStr(kPlayerInstClean, 3)), std::string(64, 'x'));
    EXPECT_STREQ(cfg->GetStr(kPlayerInstClean, 4), "");
    // Positions beyond the declaration.
    EXPECT_EQ(cfg->GetInt(kPlayerCommonVar, kPlayerCommonVarKeyNum), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerCfgSectionNum, 0), -1);
    EXPECT_EQ(cfg->GetInt(-1, 0), -1);
}

// The rank_status keys form a grid of ten per first index, starting at position 1: rank_status_1_1
// is at 1 + 10 * 1 + 1 = 12 and rank_status_4_9 at 1 + 10 * 4 + 9 = 50. From position 9 on,
// diamond ranks and scores alternate, so diamond_score5 is at 9 + 2 * 4 + 1 = 18.
TEST(PlayerCfg2Test, KeysSitAtTheirPositionsAndReadByPosition) {
    const SIniConfigDecleration& dec = SPlayerCfg2::m_Creator.GetDecleration();
    ASSERT_EQ(dec.size(), size_t{kPlayerCfg2SectionNum});
    EXPECT_EQ(dec[0].name, "PlayerCommonVar");
    EXPECT_EQ(dec[0].keys.size(), 55u);
    EXPECT_EQ(dec[1].name, "PlayerPositiveActivity");
    EXPECT_EQ(dec[1].keys.size(), 19u);
    const struct {
        int sec, key;
        const char* name;
    } cases[] = {
        {0, 0, "game_branch"},
        {0, 1, "rank_status_0_0"},
        {0, 12, "rank_status_1_1"},
        {0, 50, "rank_status_4_9"},
        {0, 51, "switchtalent_cdtime_vcard_0"},
        {0, 54, "event_creature_collect"},
        {1, 6, "positive_score_arg1"},
        {1, 8, "positive_score_arg3"},
        {1, 9, "diamond_rank1"},
        {1, 10, "diamond_score1"},
        {1, 18, "diamond_score5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dec[size_t(c.sec)].keys[size_t(c.key)].name, c.name) << c.sec << ":" << c.key;

    std::unique_ptr<SPlayerCfg2> cfg(static_cast<SPlayerCfg2*>(SPlayerCfg2::m_Creator.Create()));
    ASSERT_TRUE(
        cfg->ReloadMem("[PlayerCommonVar]\r\ngame_branch=3\r\nswitchtalent_cdtime_vcard_2=90\r\n", nullptr));
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2GameBranch), 3);
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2CommonVar, 53), 90);
    // Position 54 is the last of the 55 keys and is merely unset in the text, while 55 is past the
    // end. The result is -1 for both, so a caller cannot tell an unset key from a wrong position.
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2CommonVar, 54), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2PositiveActivity, 0), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2CommonVar, 55), -1);
    EXPECT_EQ(cfg->GetInt(kPlayerCfg2SectionNum, 0), -1);
}

}  // namespace
