// The login scene table: the figure values of a new role by profession and sex, with
// missing and negative values read as 1, and the introductions of professions 0..3 only.
#include "login/zor_loginscencecfg.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LoginScenceCfg, NewRoleFiguresAndIntroductions) {
    std::unique_ptr<SLoginScenceCfg> cfg(static_cast<SLoginScenceCfg*>(SLoginScenceCfg::m_Creator.Create()));
    ASSERT_TRUE(
        cfg->ReloadMem("[login_scence_newrole3]\r\nfigure_0=9\r\nfigure_1=-5\r\nfigure_2=0\r\n"
                       "[login_scence_prof_1_intro]\r\nprofname=Archer\r\ndifficult=2\r\n",
                       nullptr));
    const struct {
        int profession, index, sex, figure;
    } cases[] = {
        {1, 0, 1, 9},  {1, 1, 1, 1},  // -5 gives 1
        {1, 2, 1, 0},  {1, 3, 1, 1},  // 0 stays; a missing key gives 1
        {0, 0, 0, 1},  {4, 0, 1, 1},  // a missing section: all 1s
        {1, 24, 1, 1}, {5, 0, 0, 1},  // outside the table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cfg->GetNewRoleFigure(c.profession, c.index, c.sex), c.figure)
            << c.profession << " " << c.index << " " << c.sex;
    }
    EXPECT_STREQ(cfg->GetProfIntro(0, kIntroProfName, 1), "Archer");  // 2 x 0 + 1 = intro 1
    EXPECT_EQ(cfg->GetProfIntroInt(0, kIntroDifficult, 1), 2);
    EXPECT_STREQ(cfg->GetProfIntro(4, kIntroProfName, 0), "");  // profession 4 has none
    EXPECT_EQ(cfg->GetProfIntroInt(4, kIntroDifficult, 0), -1);
}

}  // namespace
