// The battle record of a player with the sample PlayerCfg (gift score cap 1,000, losses cost the
// battle score from 100 on): wins and losses by type, the gift score's bounds, the cross score,
// and the battle result the database kept.
#include "player/zor_playerbattleman.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "player/tests/zor_periphworld.h"
#include "player/zor_playerbattleawardcfg.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using playertest::ClientCall;

class PlayerBattleManTest : public playertest::PeriphWorld {
protected:
    SPlayerBattleMan& Battle() { return Player().GetBattleMan(); }
    int32_t Rank(int32_t slot) { return Player().GetRankAgent().GetScore(slot); }
    // The battle score and the win and loss counters are kept in the rank agent and would carry
    // over from one case of a table to the next.
    void ClearRanks() {
        for (int32_t slot : {5, 39, 40, 41, 42}) Player().GetRankAgent().SetScore(slot, 0, -1, 0);
    }
};

TEST_F(PlayerBattleManTest, WinsAndLossesByType) {
    // The sign of the change decides between win and loss, and the type picks the counters: slots
    // 39 and 40 for type 0, 41 and 42 for type 1. From 100 a loss of 20 leaves 80; from 99 the
    // score stays at 99, yet the loss is still counted.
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
    // Drops what the setup call may have sent, so that the list below holds only the message of
    // the battle.
    Sent().clear();
    Battle().BattleChg(50, 0, 161, 0, 0);
    // From 990 the win would carry the gift score past 1,000, so it stops there, and the client is
    // told the resulting total, not the change.
    EXPECT_EQ(Battle().GetGiftScore(), 1000);
    EXPECT_EQ(Sent(), std::vector<std::string>{ClientCall("BtS", 0, 1000)});
    // The lower bound is 0: taking 5,000 from 1,000 does not leave a negative score.
    Battle().ModGiftScore(-5000);
    EXPECT_EQ(Battle().GetGiftScore(), 0);
    Battle().ModGiftScore(10, 1);  // only kind 0 has a gift score
    Battle().ChgGiftScore(10, 1);
    EXPECT_EQ(Battle().GetGiftScore(), 0);
}

TEST_F(PlayerBattleManTest, CrossScoreMovesOnlyAboveTheThresholdWhenLost) {
    Battle().ChgCrossScore(150);
    // The last argument, 1, sends the change to the cross score. 150 - 60 gives 90; since 90 is
    // below the threshold of 100, the next loss takes nothing, while a win adds at any score: 90 +
    // 20 = 110.
    Battle().BattleChg(-60, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 90);
    Battle().BattleChg(-60, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 90);
    Battle().BattleChg(20, 0, 161, 0, 1);
    EXPECT_EQ(Battle().GetCrossScore(), 110);
    EXPECT_EQ(Battle().GetScore(0), 0);  // the cross battles leave the battle score
    EXPECT_EQ(Rank(39), 0);

    Player().GetRankAgent().SetScore(SPlayerBattleMan::kScoreSlot, 321, -1, 0);
    // Copies the battle score over the cross score, so the 110 from before is replaced by 321, not
    // added to.
    Battle().ArrangeCrossScore();
    EXPECT_EQ(Battle().GetCrossScore(), 321);
    // ChgCrossScore sets the value: 321 becomes 5, not 326. The second arrange must then leave the
    // 5 alone, although the battle score is still 321.
    Battle().ChgCrossScore(5);
    Battle().ArrangeCrossScore();  // once per player
    EXPECT_EQ(Battle().GetCrossScore(), 5);
}

TEST_F(PlayerBattleManTest, KeptBattleResultAppliesOnlyWhenWhole) {
    // A result counts only with return code 1, execution code 0 and exactly one row. The row holds
    // the score change, the type and the cross flag. In the last case the change is read as one of
    // a cross battle, so the battle score stays 0.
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
    // Items lie in groups of kBattleAwardItemCols columns from kBattleAwardItemFirst on; an offset
    // inside a group picks one of its columns, and adding the group size moves to the next item.
    EXPECT_EQ(cfg->GetInt(0, kBattleAwardItemFirst + 2), 3);
    EXPECT_EQ(cfg->GetInt(0, kBattleAwardItemFirst + kBattleAwardItemCols + 1), 0);
    EXPECT_EQ(cfg->GetInt(1, kBattleAwardRankUpper), 10);
    EXPECT_STREQ(cfg->GetStr(1, kBattleAwardItemFirst + kBattleAwardItemCols), "");  // the group ends
}

// A packed table key as the packer writes an integer.
std::string IntKey(int32_t key) {
    // A type byte and then the four bytes of the number as they lie in memory, so that the key can
    // be searched for in a sent message.
    std::string k(1, char(kPackInt));
    k.append(reinterpret_cast<const char*>(&key), 4);
    return k;
}

TEST_F(PlayerBattleManTest, CenterRankAnswerBecomesTheClientTable) {
    // Total 30, offset 4, three records of which the last is cut short.
    std::vector<uint8_t> msg(10 + 37 * 3 - 10, 0);
    // In the head, byte 6 starts the total, byte 8 is the offset and byte 9 the record count.
    msg[6] = 30;
    msg[8] = 4;
    msg[9] = 3;
    const char* names[] = {"me", "rival"};
    for (int i = 0; i < 2; ++i) {
        // Within a record the rank is at 0, the name at 2, the server id at 19, the profession at
        // 23, the level at 24 and the score at 29. The rest stays zero.
        uint8_t* r = &msg[size_t(10 + 37 * i)];
        const uint16_t rank = uint16_t(7 + i);
        const uint32_t svr = 99;
        const uint32_t score = 1000u + uint32_t(i);
        std::memcpy(r, &rank, 2);
        std::memcpy(r + 2, names[i], std::strlen(names[i]));
        std::memcpy(r + 19, &svr, 4);
        r[23] = uint8_t(2 + i);
        r[24] = uint8_t(40 + i);
        std::memcpy(r + 29, &score, 4);
    }
    Battle().ProcessSrhBattleRank(msg.data(), int32_t(msg.size()));
    char buf[4096];
    const int32_t header = SS2CRPCPackHeader("ProcSrhBR", buf, sizeof buf);
    SScriptValPacker k(buf + header, static_cast<int>(sizeof buf) - header);
    // The comparison is byte by byte, so the keys must be packed in the very order the answer
    // uses. The server name is expected empty for server 99.
    auto record = [&k](const char* name, int prof, int level, uint32_t score, int rank) {
        k.BeginPushTable(), k.PushVal("Name"), k.PushVal(name), k.PushVal("Prof"), k.PushVal(prof),
            k.PushVal("Level"), k.PushVal(level), k.PushVal("SvrName"), k.PushVal(""), k.PushVal("Score"),
            k.PushVal(score), k.PushVal("Rank"), k.PushVal(rank), k.EndPushTable();
    };
    // The first record becomes SelfData and the others get number keys from 1, so RowCnt is 1 for
    // the two records that were read whole.
    k.BeginPushTable(), k.PushVal("TotalNum"), k.PushVal(30u), k.PushVal("RowCnt"), k.PushVal(1),
        k.PushVal("Offset"), k.PushVal(4), k.PushVal("SelfData");
    record("me", 2, 40, 1000u, 7);
    k.PushVal(1);
    record("rival", 3, 41, 1001u, 8);
    k.EndPushTable();
    EXPECT_EQ(Sent(), std::vector<std::string>{std::string(buf, size_t(header + k.GetPackedSize()))});

    Sent().clear();
    // Nine bytes are one short of the head, so nothing may be read from them or sent.
    Battle().ProcessSrhBattleRank(msg.data(), 9);  // shorter than the head
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PlayerBattleManTest, DatabaseRankAnswerShowsAtMost13Records) {
    playertest::SFakeResult result;
    for (int row = 0; row < 15; ++row)
        result.rows.push_back(
            {"0", "name" + std::to_string(row), "1", "30", "0", "0", "500", "0", std::to_string(row + 1)});
    Battle().ProcDbSrhBattleRank(&result);
    ASSERT_EQ(Sent().size(), 1u);
    // Names count from 0, so name12 is the 13th record and the last one kept, and name13 the first
    // one dropped.
    EXPECT_NE(Sent()[0].find("name12"), std::string::npos);
    EXPECT_EQ(Sent()[0].find("name13"), std::string::npos);
    EXPECT_NE(Sent()[0].find(IntKey(12)), std::string::npos);
}

}  // namespace
