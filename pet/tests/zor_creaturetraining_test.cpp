// Training through the pet list's requests with the sample's status scripts: up-mix answer codes
// (the same pet, an empty position, a fit at the other's genius, success), the window it needs
// and the fit after a failed merge; extraction of a low skill with a sure chance; fit raise with
// an item; reset keeping level and skills under a new unique id. Items are kept when the owner
// has no body to take the status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "item/zor_item.h"

#include "pet/tests/zor_trainingworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_wplayersvruistate.h"

namespace {

// Sends the pet list's training requests for two pets and reads the outcome from the pets, the
// item box and the messages sent. SetUp adds m_A at index 0 and m_B at index 1 and puts money in
// the item box. The tests override configured chances so that a draw has a certain result. The
// item tests built on this fixture send a request without a body first, where the items must stay,
// and then repeat it with one.
class TrainingTest : public trainingtest::TrainingWorld {
protected:
    void SetUp() override {
        TrainingWorld::SetUp();
        if (HasFatalFailure()) return;
        m_A = Pets().Add(1, 1);
        m_B = Pets().Add(1, 1);
        ASSERT_NE(m_A, nullptr);
        ASSERT_NE(m_B, nullptr);
        Player().GetItemList().SetRoomMoney(room_itembox, 1000000);
    }
    // The answer of an up-mix request in the up-mix window, -1 when none came.
    int32_t Upmix(int32_t i1, int32_t i2) {
        // Opened on each call, so a case does not depend on the window an earlier one left. The
        // Take after it drops earlier messages, so that the loop sees only what the request sent.
        Player().GetSvrUIState().Open(player_svr_ui_creature_openupmix);
        Take();
        Pets().ReqUpmix(i1, i2);
        for (const std::string& m : Take()) {
            const size_t at = m.find("UpmixResult");
            // The code is the last four bytes of the message. The size check keeps the subtraction
            // below from wrapping, and memcpy avoids an unaligned read.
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
    // The value may be limited on the way in, so the case runs only if the fit really equals the
    // other pet's genius.
    m_A->SetUnaryAttr(creature_ua_fit, m_B->GetGenius());
    if (m_A->GetFit() == m_B->GetGenius()) {
        EXPECT_EQ(Upmix(0, 1), creature_upmix_error_less_genius);
    }
    m_A->SetUnaryAttr(creature_ua_fit, 0);
    ASSERT_LT(m_A->GetFit(), m_B->GetGenius());
    // The request is sent directly here, since the Upmix helper would open the window again.
    Player().GetSvrUIState().Open(0);
    Pets().ReqUpmix(0, 1);
    EXPECT_EQ(Pets().GetCreatureCnt(), 2) << "no up-mix outside its window";
    EXPECT_EQ(Upmix(0, 1), creature_upmix_error_no);
    EXPECT_EQ(Pets().GetCreatureCnt(), 1) << "the merged pet is gone";
}

TEST_F(TrainingTest, AFailedUpmixDegradesTheFit) {
    // Covers fits 0 to 9, so the raise fails whatever fit a case starts from.
    for (int f = 0; f < 10; ++f) {
        Cfg(kCrtFitLv, kCrtFitUpdate0 + f, -1);  // never succeeds
        Cfg(kCrtFitLv, kCrtFitUpdateAdd0 + f, 0);
    }
    // These two entries decide the case of fit 2, which loses 1 and ends at 1; fit 0 has nothing
    // to lose. Fit 3 is expected to end at 1, a loss of 2, so it does not follow this degrade
    // value.
    Cfg(kCrtFitFaild, kCrtFitFaildRange0, 3);
    Cfg(kCrtFitFaild, kCrtFitFaildDegrade0, 1);
    struct {
        int32_t fit, want;
    } cases[] = {{0, 0}, {2, 1}, {3, 1}};
    for (const auto& c : cases) {
        m_A->SetUnaryAttr(creature_ua_fit, c.fit);
        if (m_A->GetFit() != c.fit) continue;  // above the template's most
        // A pet to merge whose genius lies above the fit.
        SCreature* other = Pets().GetCreatureByIdx(1);
        // Replaces the pet at index 1 until its genius exceeds the fit; fit 3, for example, needs
        // a genius of 4 or more. Removing before adding keeps the candidate at index 1. After 64
        // tries without luck the case is skipped below.
        for (int tries = 0; tries < 64 && (other == nullptr || other->GetGenius() <= c.fit); ++tries) {
            if (other != nullptr) Pets().RemoveByIdx(1, 0);
            other = Pets().Add(1, 1);
        }
        ASSERT_NE(other, nullptr);
        if (other->GetGenius() <= c.fit) continue;
        // The answer reports that the merge went through, not that the fit rose: it is the
        // no-error code even though the raise failed.
        EXPECT_EQ(Upmix(0, 1), creature_upmix_error_no);
        EXPECT_EQ(m_A->GetFit(), c.want) << "from fit " << c.fit;
        // The merge uses up the second pet, so the next case needs a new one. From here on m_B may
        // no longer exist, which is why the loop fetches the pet by index.
        if (Pets().GetCreatureByIdx(1) == nullptr) Pets().Add(1, 1);
    }
}

class TrainingItemTest : public TrainingTest {
protected:
    static constexpr SItemTemplateId kResetStone{2, 12, 12, 1};
    static constexpr SItemTemplateId kSkillLock{2, 16, 12, 1};
    static constexpr SItemTemplateId kLowExtractor{2, 17, 12, 1};
    static constexpr SItemTemplateId kFitCharm{2, 19, 12, 1};
    static constexpr uint32_t kLowSkill = 4;  // Toughness, a low skill (category 16)

    void Give(const SItemTemplateId& id) {
        ASSERT_TRUE(Player().SysAddItem(id.genre, id.detailType, id.particular, id.level, 1, 12, 12, 0, 0, 0, 0,
                                        -1, -1, -1));
    }
    int32_t Held(const SItemTemplateId& id) {
        return Player().GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
    // Counts the slots holding the skill instead of returning yes or no, so a test can compare
    // with the number it started from.
    int32_t Learned(uint32_t skill) const {
        int32_t n = 0;
        for (int32_t i = 0; i < m_A->GetDescSkillCnt(); ++i) n += m_A->GetDescSkillIdByIdx(i) == skill;
        return n;
    }
    // The owner without a body while fn runs.
    template <class Fn>
    void Bodiless(Fn fn) {
        Player().SetNpcIndex(-1);
        fn();
        // Restores the same actor, so the request can be repeated in the same test and succeed.
        Player().SetNpcIndex(Body().GetIndex());
    }
};

TEST_F(TrainingItemTest, ExtractionWithASureChanceTakesTheLowSkill) {
    Cfg(kCrtCommonVar, kCrtExtractLowSkillPro, 1000);
    m_A->StudyDescSkill(kLowSkill, 1, -1, -1, -1);
    const int32_t had = Learned(kLowSkill);
    ASSERT_GE(had, 1);
    Give(kLowExtractor);
    // The second argument is the category of the skill to extract, not its id.
    Bodiless([&] { Pets().ReqExtractSkill(m_A->GetId(), 16); });
    EXPECT_EQ(Held(kLowExtractor), 1) << "no body: the item stays";
    EXPECT_EQ(Learned(kLowSkill), had);
    Pets().ReqExtractSkill(m_A->GetId(), 16);
    EXPECT_EQ(Held(kLowExtractor), 0);
    EXPECT_EQ(Learned(kLowSkill), had - 1);
}

TEST_F(TrainingItemTest, AFitCharmRaisesTheFit) {
    for (int f = 0; f < 10; ++f) Cfg(kCrtFitLv, kCrtFitUpdate0 + f, 1000);  // always succeeds
    m_A->SetUnaryAttr(creature_ua_fit, 0);
    Give(kFitCharm);
    Bodiless([&] { Pets().ReqUpFitByItem(m_A->GetId()); });
    EXPECT_EQ(Held(kFitCharm), 1);
    EXPECT_EQ(m_A->GetFit(), 0);
    Pets().ReqUpFitByItem(m_A->GetId());
    EXPECT_EQ(Held(kFitCharm), 0);
    EXPECT_EQ(m_A->GetFit(), 1);
    // With the chance still certain, only the missing charm can keep the fit at 1.
    Pets().ReqUpFitByItem(m_A->GetId());
    EXPECT_EQ(m_A->GetFit(), 1) << "no charm left";
}

TEST_F(TrainingItemTest, AResetKeepsLevelAndSkillsUnderANewUniqueId) {
    m_A->SetLv(7);
    m_A->StudyDescSkill(kLowSkill, 1, -1, -1, -1);
    std::vector<uint32_t> skills;
    // Kept in slot order, so the later comparison also notices skills that changed places.
    for (int32_t i = 0; i < m_A->GetDescSkillCnt(); ++i) skills.push_back(m_A->GetDescSkillIdByIdx(i));
    const std::string old = m_A->GetUUID();
    Give(kResetStone);
    Give(kSkillLock);
    Bodiless([&] { Pets().ReqReset(m_A->GetId(), 1); });
    EXPECT_EQ(Held(kResetStone), 1) << "no body: the items stay";
    EXPECT_EQ(Held(kSkillLock), 1);
    EXPECT_EQ(m_A->GetUUID(), old);

    // Forgets earlier script calls, so the counts below belong to the successful reset alone.
    m_Proc.calls.clear();
    Pets().ReqReset(m_A->GetId(), 1);
    EXPECT_EQ(Held(kResetStone), 0);
    EXPECT_EQ(Held(kSkillLock), 0);
    // m_A is still valid here: the reset changes the pet in place and gives it another unique id.
    EXPECT_NE(m_A->GetUUID(), old);
    EXPECT_EQ(m_A->GetLv(), 7);
    std::vector<uint32_t> now;
    for (int32_t i = 0; i < m_A->GetDescSkillCnt(); ++i) now.push_back(m_A->GetDescSkillIdByIdx(i));
    EXPECT_EQ(now, skills);
    // The six ids from 44 to 49 must each be removed once under the old unique id. The text stops
    // after that id, so the remaining arguments are not checked.
    for (int32_t id = 44; id <= 49; ++id) {
        const std::string call = "RmvPoint(" + std::to_string(id) + ",'" + old + "'";
        EXPECT_EQ(Count(m_Proc.calls, call), 1u) << call;
    }

    Give(kResetStone);
    // The skill lock was used up by the reset above, so only the stone is held.
    Pets().ReqReset(m_A->GetId(), 1);
    EXPECT_EQ(Held(kResetStone), 1) << "keeping skills needs a lock item";
    m_A->StoreUnaryAttr(creature_ua_overdate, 100);
    Take();
    // With 0 the skills are not kept and no lock is needed, which leaves the time limit as the
    // reason for the refusal.
    Pets().ReqReset(m_A->GetId(), 0);
    EXPECT_EQ(Held(kResetStone), 1) << "a time-limited pet";
}

}  // namespace
