// Studying skill books through the pet list's request: a new slot or a replaced one, nine skills,
// all skills locked, a slot forced open on the third study, the offer and its answer, and the
// order of paying: the book is taken once the lock price is paid, at once when there is none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_trainingworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"

namespace {


constexpr SItemTemplateId kBook{2, 11, 6, 4};  // the sample's book of skill 4
constexpr uint32_t kBookSkill = 4;

class StudyTest : public trainingtest::TrainingWorld {
protected:
    void SetUp() override {
        TrainingWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Pet = Pets().Add(1, 1);
        ASSERT_NE(m_Pet, nullptr);
        for (int i = 0; i < 12; ++i)
            ASSERT_TRUE(Player().SysAddItem(kBook.genre, kBook.detailType, kBook.particular, kBook.level, 1, 12,
                                            12, 0, 0, 0, 0, -1, -1, -1));
    }
    // Every unlocked count u: opening never drawn, never forced, never barred.
    void NoRandomOpening() {
        for (int u = 0; u < 8; ++u) {
            Cfg(kCrtOpenGrid, kCrtSkillCnt1 + u, -1);
            Cfg(kCrtOpenGrid, kCrtStudyMustOpen1 + u, 0);
            Cfg(kCrtOpenGrid, kCrtStudyMustClose1 + u, 0);
        }
    }
    // n skills 11, 12, ..., each studied into a slot that always opens.
    void SetSkills(int n) {
        while (m_Pet->GetDescSkillCnt() > 0) m_Pet->RmvSkill(m_Pet->GetDescSkillIdByIdx(0));
        for (int u = 0; u < 8; ++u) {
            Cfg(kCrtOpenGrid, kCrtSkillCnt1 + u, 1000);
            Cfg(kCrtOpenGrid, kCrtStudyMustClose1 + u, 0);
        }
        for (int i = 0; i < n; ++i) Study(1);
        ASSERT_EQ(m_Pet->GetDescSkillCnt(), n);
        for (int i = 0; i < n; ++i) m_Pet->ReplaceDescSkill(uint32_t(11 + i), i);
    }
    int32_t Books() {
        return Player().GetItemList().CountItemInBox(kBook.genre, kBook.detailType, kBook.particular, kBook.level);
    }
    uint32_t BookId() {
        const SItem* b = Player().GetItemList().FindInItemBox(kBook.genre, kBook.detailType, kBook.particular,
                                                             kBook.level);
        return b != nullptr ? b->GetID() : 0;
    }
    void Study(uint32_t replaceNow, int32_t l1 = -1, int32_t l2 = -1, int32_t l3 = -1) {
        Pets().ReqStudySkill(m_Pet->GetId(), BookId(), replaceNow, l1, l2, l3);
    }
    SCreature* m_Pet = nullptr;
};

TEST_F(StudyTest, NineSkillsNeverOpenATenthAndLockedSlotsStay) {
    SetSkills(9);  // every slot count still always opens, but nine is the most
    Cfg(kCrtStudySkill, kCrtStudyLockCost0 + 1, 0);  // two locks, no price
    Study(1, 2, 5);
    ASSERT_EQ(m_Pet->GetDescSkillCnt(), 9);
    int replaced = 0;
    for (int i = 0; i < 9; ++i) replaced += m_Pet->GetDescSkillIdByIdx(i) == kBookSkill ? 1 : 0;
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(2), 13u);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(5), 16u);
}

TEST_F(StudyTest, AllSkillsLockedOpensANewSlot) {
    SetSkills(2);
    NoRandomOpening();
    Cfg(kCrtStudySkill, kCrtStudyLockCost0 + 1, 0);  // two locks, no price
    const int32_t books = Books();
    Study(1, 0, 1);
    ASSERT_EQ(m_Pet->GetDescSkillCnt(), 3);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(2), kBookSkill);
    EXPECT_EQ(Books(), books - 1) << "no price: the book is taken at once";
}

TEST_F(StudyTest, TheThirdStudyIsForcedOpenAndTheCountRestarts) {
    SetSkills(3);
    NoRandomOpening();
    Cfg(kCrtOpenGrid, kCrtStudyMustOpen1 + 2, 3);  // u = 3
    Cfg(kCrtOpenGrid, kCrtStudyMustOpen1 + 3, 3);  // u = 4 after the opening
    const int32_t sizes[] = {3, 3, 4, 4, 4, 5};
    for (int32_t want : sizes) {
        Study(1);
        EXPECT_EQ(m_Pet->GetDescSkillCnt(), want);
    }
}

TEST_F(StudyTest, AnOfferWaitsForTheAnswer) {
    SetSkills(1);
    NoRandomOpening();
    Take();
    Study(0);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(0), 11u);
    EXPECT_EQ(Count(Take(), "RefSSI"), 1u);
    Pets().ReqReplaceSkill(0);
    Pets().ReqReplaceSkill(1);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(0), 11u) << "the refusal cleared the offer";
    Study(0);
    Pets().ReqReplaceSkill(1);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(0), kBookSkill);
}

TEST_F(StudyTest, ALockPriceAboveTheBalanceKeepsTheBook) {
    SetSkills(2);
    Cfg(kCrtStudySkill, kCrtStudyLockCost0, 50);
    const int32_t books = Books();
    Study(1, 0);
    EXPECT_EQ(Books(), books);
    EXPECT_EQ(m_Pet->GetDescSkillIdByIdx(1), 12u);
}

}  // namespace
