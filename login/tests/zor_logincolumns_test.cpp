// Every section and key constant of the login scenes against the section or key it indexes.
#include <gtest/gtest.h>

#include "config/tests/zor_colcheck.h"
#include "login/zor_loginscencecfg.h"

namespace {

TEST(LoginColumnsTest, LoginScence) {
    const auto& creator = SLoginScenceCfg::m_Creator;
    cfgtest::ExpectSections(creator, -1,
                            {{kLoginScenceMap, "login_scence_map"},
                             {kLoginScenceRole, "login_scence_role"},
                             {kLoginScenceNewRole0, "login_scence_newrole0"},
                             {kLoginScenceNewRole0 + kLoginScenceIntroSections - 1, "login_scence_newrole9"},
                             {kLoginScenceProfIntro0, "login_scence_prof_0_intro"}});
    cfgtest::ExpectKeys(creator, kLoginScenceNewRole0, kLoginScenceFigures,
                        {{kLoginScenceFigures - 1, "figure_23"}});
    cfgtest::ExpectKeys(creator, kLoginScenceProfIntro0, -1,
                        {{kIntroGameMethod, "gamemethord"},
                         {kIntroHistory, "histroy"},
                         {kIntroProfName, "profname"},
                         {kIntroFocusFrame, "focuseframe"},
                         {kIntroBasic, "basicintro"},
                         {kIntroSkillDesc, "skilldesc"},
                         {kIntroDifficult, "difficult"},
                         {kIntroPos, "pos"}});
}

}  // namespace
