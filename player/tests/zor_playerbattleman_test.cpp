// The battle record of a player with the sample PlayerCfg (gift score cap 1,000, losses cost the
// battle score from 100 on): wins and losses by type, the gift score's bounds, the cross score,
// and the battle result the database kept.
#include "player/zor_playerbattleman.h"

#include <gtest/gtest.h>

#include <vector>

#include "player/tests/zor_fakeresult.h"
#include "player/tests/zor_periphworld.h"
#include "player/zor_playerbattleawardcfg.h"

namespace {

using playertest::ClientCall;

class PlayerBattleManTest : public playertest::PeriphWorld {
protected:
    SPlayerBattleMan& Battle() { return Player().GetBattleMan(); }
    int32_t Rank(int32_t slot) { return Player().GetRankAgent().GetScore(slot); }
    void ClearRanks() {
        for (int32_t slot : {5, 39, 40, 41, 42}) Player().GetRankAgent().SetScore(slot, 0, -1, 0);
    }
};

TEST_F(PlayerBattleManTest, WinsAndLossesByType) {
    const struct {
        const char* what;
        int32_t startScore, delta, type;
        int32_t score, wins0, losses0, wins1, losses1;
    } cases[] = {
        {"a win of type 0", 0, 30, 0, 30, 1, 0, 0, 0},
        {"a win of type 1", 0, 30, 1, 30, 0, 0, 1, 0},
        {"a win of another type counts no win", 0, 30, 2, 30, 0, 0, 0, 0},
        {"a loss at the threshold costs the score", 100, -20, 1, 80, 0, 0, 0, 1},
        {"a loss below the threshold keeps the score", 99, -20, 0, 99, 0, 1, 0, 0},
        {"no change", 50, 0, 0, 50, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ClearRanks();
        Player().GetRankAgent().SetScore(SPlayerBattleMan::kScoreSlot, c.startScore, -1, 0);
        Battle().BattleChg(c.delta, 0, 161, c.type, 0);
        EXPECT_EQ(Battle().GetScore(0), c.score) << c.what;
        EXPECT_EQ(Battle().GetScore(1), 0) << c.what;
        EXPECT_EQ(Rank(39), c.wins0) << c.what;
        EXPECT_EQ(Rank(40), c.losses0) << c.what;
        EXPECT_EQ(Rank(41), c.wins1) << c.what;
        EXPECT_EQ(Rank(42), c.losses1) << c.what;
    }
}

TEST_F(PlayerBattleManTest, GiftScoreStaysWithinItsBounds) {
    Battle().ChgGiftScore(990, 0);
    Sent().clear();
    Battle().BattleChg(50, 0, 161, 0, 0);
    EXPECT_EQ(Battle().GetGiftScore(), 1000);
    EXPECT_EQ(Sent(), std::vector<std::string>{ClientCall("BtS", 0, 1000)});
    Battle().ModGiftScore(-5000);
    EXPECT_EQ(Battle().GetGiftScore(), 0);
    Battle().ModGiftScore(10, 1);  // only kind 0 has a gift score
    Battle().ChgGiftScore(10, 1);
    EXPECT_EQ(Battle().GetGiftScore(), 0);
}

TEST_F(PlayerBattleManTest, CrossScoreMovesOnlyAboveTheThresholdWhenLost) {
    Battle().ChgCrossScore(150);
    Battle().BattleChg(-60, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 90);
    Battle().BattleChg(-60, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 90);
    Battle().BattleChg(20, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 110);
    EXPECT_EQ(Battle().GetScore(0), 0);  // the cross battles leave the battle score
    EXPECT_EQ(Rank(39), 0);

    Player().GetRankAgent().SetScore(SPlayerBattleMan::kScoreSlot, 321, -1, 0);
    Battle().ArrangeCrossScore();
    EXPECT_EQ(Battle().GetCrossScore(), 321);
    Battle().ChgCrossScore(5);
    Battle().ArrangeCrossScore();  // once per player
    EXPECT_EQ(Battle().GetCrossScore(), 5);
}

TEST_F(PlayerBattleManTest, KeptBattleResultAppliesOnlyWhenWhole) {
    const struct {
        const char* what;
        int32_t retCode, exeCode;
        std::vector<std::vector<std::string>> rows;
        int32_t score;
    } cases[] = {
        {"a win of type 0", 1, 0, {{"40", "0", "0"}}, 40},
        {"two rows", 1, 0, {{"40", "0", "0"}, {"40", "0", "0"}}, 0},
        {"no row", 1, 0, {}, 0},
        {"the procedure failed", 1, 1, {{"40", "0", "0"}}, 0},
        {"return code 0", 0, 0, {{"40", "0", "0"}}, 0},
        {"a missing cross column means a cross battle", 1, 0, {{"40", "0"}}, 0},
    };
    for (const auto& c : cases) {
        ClearRanks();
        playertest::SFakeResult result;
        result.retCode = c.retCode;
        result.exeCode = c.exeCode;
        result.rows = c.rows;
        Battle().ProcessBattleResult(&result);
        EXPECT_EQ(Battle().GetScore(0), c.score) << c.what;
    }
}

TEST_F(PlayerBattleManTest, AwardTableReadsEveryColumn) {
    const SPlayerBattleAwardCfg* cfg = SGetBattleAwardCfg();
    ASSERT_NE(cfg, nullptr);
    ASSERT_EQ(cfg->GetRowNum(), 2);
    EXPECT_EQ(cfg->GetInt(0, kBattleAwardRankLower), 1);
    EXPECT_STREQ(cfg->GetStr(0, kBattleAwardItemFirst), "1,862,0,0");
    EXPECT_EQ(cfg->GetInt(0, kBattleAwardItemFirst + 2), 3);
    EXPECT_EQ(cfg->GetInt(0, kBattleAwardItemFirst + kBattleAwardItemCols + 1), 0);
    EXPECT_EQ(cfg->GetInt(1, kBattleAwardRankUpper), 10);
    EXPECT_STREQ(cfg->GetStr(1, kBattleAwardItemFirst + kBattleAwardItemCols), "");  // the group ends
}

}  // namespace
