// The pets' once-a-second step through the player's second, run from the lists' next-timer
// index: a change goes out once in the next second, an expiry is met in its first second with
// the next pet sent out in the same second when it comes later in the list (in the next one
// when it comes earlier, as a pass over every pet would), and a change of form moved later ends
// at its new time, not at the old one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creatureproto.h"
#include "server/zor_servercore.h"

namespace {

using pettest::PetWorld;

class CreatureTimersTest : public PetWorld {
protected:
    void TearDown() override {
        g_SysTime = m_SavedTime;
        PetWorld::TearDown();
    }
    // One second of the player at Unix time now; the family 136 sub 1 messages it sent.
    std::vector<std::string> SecondAt(uint32_t now) {
        Take();
        g_SysTime = now;
        Player().TimeTrigger1FPS();
        return Family(Take(), creature_msg_unary);
    }
    static uint32_t PetOf(const std::string& msg) {
        uint32_t id = 0;
        std::memcpy(&id, msg.data() + 2, sizeof id);
        return id;
    }
    // The value of one attribute in a [136][1] message, or -1 when it is not there.
    static int32_t ValueOf(const std::string& msg, int32_t attr) {
        for (size_t at = kCrtMsgHeadSize; at + kCrtMsgUnaryEntry <= msg.size(); at += kCrtMsgUnaryEntry) {
            if (uint8_t(msg[at]) != attr) continue;
            int32_t value = 0;
            std::memcpy(&value, msg.data() + at + 1, sizeof value);
            return value;
        }
        return -1;
    }
    SCreature* Add(uint32_t templateId) {
        SCreature* pet = Pets().Add(templateId, 0, -1);
        EXPECT_NE(pet, nullptr);
        return pet;
    }

    const uint32_t m_SavedTime = g_SysTime.load();
    const uint32_t m_Now = g_SysTime.load() + 1000;
};

TEST_F(CreatureTimersTest, AChangeGoesOutOnceInTheNextSecond) {
    Add(1);
    SCreature* quiet = Add(1);
    SCreature* changed = Add(1);
    ASSERT_NE(changed, nullptr);
    SecondAt(m_Now);  // what the adds marked
    EXPECT_TRUE(SecondAt(m_Now + 1).empty()) << "nothing changed";

    changed->ChgBind(1);
    const std::vector<std::string> sent = SecondAt(m_Now + 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(PetOf(sent[0]), changed->GetId());
    EXPECT_EQ(sent[0].size(), kCrtMsgHeadSize + kCrtMsgUnaryEntry);
    EXPECT_EQ(ValueOf(sent[0], creature_ua_bind), 1);
    EXPECT_TRUE(SecondAt(m_Now + 3).empty()) << "sent once";
    EXPECT_EQ(Pets().GetTimers().GetWokenCount(), 0u);
    EXPECT_EQ(quiet->GetUnaryAttr(creature_ua_bind), 0);
}

TEST_F(CreatureTimersTest, AnExpiredGuardGivesWayInItsFirstSecond) {
    struct SCase {
        const char* why;
        bool expiringFirst;        // the expiring guard comes before the pet that replaces it
        size_t replacementSecond;  // 0: its new state goes out with the expiry, 1: a second later
    };
    const SCase cases[] = {
        {"the replacement later in the list", true, 0},
        {"the replacement earlier in the list", false, 1},
    };
    for (const SCase& c : cases) {
        Pets().Unit();
        ASSERT_TRUE(Pets().Init(Player().GetIndex()));
        SCreature* first = Add(1);
        SCreature* second = Add(1);
        ASSERT_NE(second, nullptr);
        SCreature* expiring = c.expiringFirst ? first : second;
        SCreature* replacement = c.expiringFirst ? second : first;
        // The first pet added goes out; the other one is sent out in its place.
        if (!c.expiringFirst) {
            ASSERT_EQ(Pets().SwitchGuardState(expiring->GetId(), creature_state_guard, 0), 1);
        }
        ASSERT_EQ(expiring->GetUnaryAttr(creature_ua_state), creature_state_guard) << c.why;
        expiring->StoreUnaryAttr(creature_ua_overdate, int32_t(m_Now + 5));
        SecondAt(m_Now);
        EXPECT_TRUE(SecondAt(m_Now + 5).empty()) << c.why << ": not expired at its end second";

        Take();
        g_SysTime = m_Now + 6;
        Player().TimeTrigger1FPS();
        const std::vector<std::string> all = Take();
        EXPECT_EQ(Count(all, "CrtOver"), 1u) << c.why;
        EXPECT_EQ(expiring->GetUnaryAttr(creature_ua_state), creature_state_null) << c.why;
        EXPECT_EQ(replacement->GetUnaryAttr(creature_ua_state), creature_state_guard) << c.why;
        std::vector<std::string> seconds[2] = {Family(all, creature_msg_unary), SecondAt(m_Now + 7)};
        size_t replacementAt = 2;
        for (size_t s = 0; s < 2; ++s) {
            for (const std::string& msg : seconds[s]) {
                if (PetOf(msg) == replacement->GetId() &&
                    ValueOf(msg, creature_ua_state) == creature_state_guard)
                    replacementAt = s;
            }
        }
        EXPECT_EQ(replacementAt, c.replacementSecond) << c.why;
        Take();
        g_SysTime = m_Now + 8;
        Player().TimeTrigger1FPS();
        EXPECT_EQ(Count(Take(), "CrtOver"), 0u) << c.why << ": told once";
    }
}

TEST_F(CreatureTimersTest, AChangeMovedLaterEndsAtItsNewTime) {
    SCreature* pet = Add(1);
    Pets().Seal(1, creature_original, 0);
    Pets().Seal(1, creature_original, 0);
    Pets().SetChangeEnergy(100);
    g_SysTime = m_Now;
    Pets().ChangeCreature(pet->GetId(), 1, 0, 0, 0);
    ASSERT_TRUE(pet->IsChanged());
    const uint32_t end = pet->GetChangeEndTime();
    SecondAt(m_Now);
    pet->ModChangeTime(10);
    SecondAt(end);
    EXPECT_TRUE(pet->IsChanged()) << "not at the former end";
    SecondAt(end + 9);
    EXPECT_TRUE(pet->IsChanged());
    SecondAt(end + 10);
    EXPECT_FALSE(pet->IsChanged());
}

TEST_F(CreatureTimersTest, ARemovedPetLeavesNoWorkBehind) {
    Add(1);
    SCreature* pet = Add(1);
    pet->StoreUnaryAttr(creature_ua_overdate, int32_t(m_Now + 2));
    SecondAt(m_Now);
    ASSERT_EQ(Pets().GetTimers().GetEntryCount(SCreatureTimers::kExpiry), 1u);
    ASSERT_EQ(Pets().Remove(pet->GetId(), -1), 1);
    // A new pet may take the freed block; the old entry must neither run it nor the old one.
    SCreature* next = Add(2);
    ASSERT_NE(next, nullptr);
    Take();
    g_SysTime = m_Now + 3;
    Player().TimeTrigger1FPS();
    EXPECT_EQ(Count(Take(), "CrtOver"), 0u);
    EXPECT_EQ(Pets().GetTimers().GetEntryCount(SCreatureTimers::kExpiry), 0u) << "the stale entry is dropped";
}

}  // namespace
