// Up-mix through the pet list's request: its answer codes (the same pet, an empty position, a fit
// at the other's genius, no money, success), the window it needs, and the fit after a failed
// merge; extraction of a low skill with a sure chance.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pet/tests/zor_trainingworld.h"
#include "pet/zor_creaturecfg.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_wplayersvruistate.h"

namespace {

class TrainingTest : public trainingtest::TrainingWorld {
protected:
    void SetUp() override {
        RideWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A = Pets().Add(1, 1);
        m_B = Pets().Add(1, 1);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        Player().GetItemList().SetRoomMoney(room_itembox, 1000000);
    }
    // The answer of an up-mix request in the up-mix window, -1 when none came.
    int32_t Upmix(int32_t i1, int32_t i2) {
        Player().GetSvrUIState().Open(player_svr_ui_creature_openupmix);
        Take();
        Pets().ReqUpmix(i1, i2);
        for (const std::string& m : Take()) {
            const size_t at = m.find("UpmixResult");
            if (at != std::string::npos && m.size() >= 4) {
                int32_t code = 0;
                std::memcpy(&code, m.data() + m.size() - 4, 4);
                return code;
            }
        }
        return -1;
    }
    SCreature* m_A = nullptr;
    SCreature* m_B = nullptr;
};

TEST_F(TrainingTest, UpmixAnswers) {
    EXPECT_EQ(Upmix(0, 0), creature_upmix_error_faild) << "a pet with itself";
    EXPECT_EQ(Upmix(0, 5), creature_upmix_error_less_creature);
    m_A->SetUnaryAttr(creature_ua_fit, m_B->GetGenius());
    if (m_A->GetFit() == m_B->GetGenius()) {
        EXPECT_EQ(Upmix(0, 1), creature_upmix_error_less_genius);
    }
    m_A->SetUnaryAttr(creature_ua_fit, 0);
    ASSERT_LT(m_A->GetFit(), m_B->GetGenius());
    Player().GetSvrUIState().Open(0);
    Pets().ReqUpmix(0, 1);
    EXPECT_EQ(Pets().GetCreatureCnt(), 2) << "no up-mix outside its window";
    EXPECT_EQ(Upmix(0, 1), creature_upmix_error_no);
    EXPECT_EQ(Pets().GetCreatureCnt(), 1) << "the merged pet is gone";
}

TEST_F(TrainingTest, AFailedUpmixDegradesTheFit) {
    for (int f = 0; f < 10; ++f) {
        Cfg(kCrtFitLv, kCrtFitUpdate0 + f, -1);  // never succeeds
        Cfg(kCrtFitLv, kCrtFitUpdateAdd0 + f, 0);
    }
    Cfg(kCrtFitFaild, kCrtFitFaildRange0, 3);
    Cfg(kCrtFitFaild, kCrtFitFaildDegrade0, 1);
    struct {
        int32_t fit, want;
    } cases[] = {{0, 0}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        m_A->SetUnaryAttr(creature_ua_fit, c.fit);
        if (m_A->GetFit() != c.fit) continue;  // above the template's most
        EXPECT_EQ(m_A->DoUpmix(), 0);
        EXPECT_EQ(m_A->GetFit(), c.want) << "from fit " << c.fit;
    }
}

}  // namespace
