// Movies on a player's client: one at a time, holding the player's showing and moving until it
// stops; and the queries of the sample movie table (1: replaced per profession and sex by 11..20,
// fade 1; 2: flag 2).
#include <gtest/gtest.h>

#include <vector>

#include "player/tests/zor_periphworld.h"
#include "player/zor_moviecfg.h"

namespace {

using playertest::ClientCall;

class PlayerMovieTest : public playertest::PeriphWorld {};

TEST_F(PlayerMovieTest, OneMovieAtATimeHoldsShowingAndMoving) {
    SPlayer& player = Player();
    ASSERT_TRUE(player.PlayMovie(5));
    EXPECT_FALSE(player.IsActionEnabled(kActionShow));
    EXPECT_FALSE(player.IsActionEnabled(kActionMove));
    EXPECT_TRUE(player.IsActionEnabled(kActionExp));
    EXPECT_FALSE(player.PlayMovie(6));
    EXPECT_FALSE(player.PlayMovie(0));  // asks to stop the one playing
    player.ReqStopMovie();
    EXPECT_TRUE(player.IsActionEnabled(kActionShow));
    EXPECT_TRUE(player.IsActionEnabled(kActionMove));
    player.StopMovie();  // nothing plays
    const std::vector<std::string> want = {ClientCall("PlayMovie", 5u), ClientCall("StopMovie")};
    EXPECT_EQ(Sent(), want);
    EXPECT_FALSE(player.PlayMovie(0));
    EXPECT_EQ(Sent().size(), 2u);
}

TEST_F(PlayerMovieTest, TableQueries) {
    const SMovieCfg* cfg = SGetMovieCfg();
    ASSERT_NE(cfg, nullptr);
    const struct {
        const char* what;
        int got;
        int want;
    } cases[] = {
        {"profession 0, sex 0", cfg->GetMovieChgByProf(1, 0, 0), 11},
        {"profession 2, sex 1", cfg->GetMovieChgByProf(1, 2, 1), 16},
        {"profession 4, sex 1", cfg->GetMovieChgByProf(1, 4, 1), 20},
        {"profession 5", cfg->GetMovieChgByProf(1, 5, 0), 0},
        {"sex 2", cfg->GetMovieChgByProf(1, 0, 2), 0},
        {"movie 0", cfg->GetFadeType(0), 0},
        {"movie past the table", cfg->GetFlag(3), 0},
        {"fade type", cfg->GetFadeType(1), 1},
        {"flag", cfg->GetFlag(2), 2},
        {"end position", cfg->GetIntAttr(2, kMovieEndMainRoleY), 200},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
    ASSERT_NE(SGetAudioCfg(), nullptr);
    EXPECT_STREQ(SGetAudioCfg()->GetStr(1, 0), "bgm_field.ogg");
}

}  // namespace
