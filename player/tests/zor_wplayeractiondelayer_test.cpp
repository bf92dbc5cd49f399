// The delayed actions of a player: the hurt delay, movement and cancels, actions without
// delay, replacing a foreground dialogue and the silent forced transfer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/tests/zor_oneplayer.h"
#include "player/zor_playercfg.h"

namespace {

using actortest::Bytes;

// Drives a player's action delayer with hand-set clock values and events, and reads the outcome
// from its slots and from the messages recorded on the test connection. SetUp starts the clock at
// 1000 and then clears the messages, so pass times in the tests are absolute: an action of 100 ms
// begun right after SetUp is due at 1100. The second argument of NewAction is 0 for the foreground
// action, which reports to the client, and 1 for a silent background one.
class ActionDelayerTest : public playertest::OnePlayer {
protected:
    void SetUp() override {
        OnePlayer::SetUp();
        if (HasFatalFailure()) return;
        // With a value of 1, a hurt adds up to 1000 ms, as the steps of the first test show.
        SGetPlayerCfg()->SetInt(kPlayerCommonVar, kPlayerHurtDly, 1);
        Delayer().Active(1000);  // starts the delayer's clock
        m_P->connection.sent.clear();
    }
    SWPlayerActionDelayer& Delayer() { return m_P->player->GetActionDelayer(); }
    SPlayerDelayedAction UseItem(int32_t delay) {
        return SPlayerDelayedAction(m_P->player->GetIndex(), kDelayedUseItem, delay, kDelayedShowUseItem);
    }
    // Seven bytes: 14, the operation, the value with its low byte first, the kind. A value of 3000
    // becomes 184, 11, 0, 0. Operation 0 is a start, 1 an extension, 2 a cancel.
    static std::string Msg(int op, int value, int kind) {
        return Bytes({14, op, value & 255, value >> 8 & 255, value >> 16 & 255, value >> 24 & 255, kind});
    }
    void MoveBy(int32_t dx) {
        SLogicVectorBase pos = m_P->body->GetPos();
        pos.x += dx;
        m_P->body->SetPos(pos);
    }
};

TEST_F(ActionDelayerTest, HurtExtendsAnItemUseUpToItsTotal) {
    ASSERT_TRUE(Delayer().NewAction(UseItem(3000), 0));
    EXPECT_EQ(m_P->connection.sent, std::vector<std::string>{Msg(0, 3000, 3)});
    struct Step {
        uint32_t at;  // millisecond clock of the pass
        bool hurt;    // a hurt event after the pass
        int32_t remaining;
    };
    // Remaining time step by step: 3000 - 500 + 1000 is capped at the total of 3000; 3000 - 1000 +
    // 1000 is 3000; 3000 - 2000 leaves 1000; 1000 - 500 + 1000 is 1500.
    const Step steps[] = {{1500, true, 3000}, {2500, true, 3000}, {4500, false, 1000}, {5000, true, 1500}};
    for (const Step& s : steps) {
        Delayer().Active(s.at);
        if (s.hurt) Delayer().OnEvent(kDelayedEventHurt, nullptr);
        EXPECT_EQ(Delayer().GetForeground().GetRemaining(), s.remaining) << s.at;
    }
    EXPECT_EQ(m_P->connection.sent.back(), Msg(1, 1000, 0));
    Delayer().OnEvent(kDelayedEventSkill, nullptr);
    // The 1500 ms left at 5000 are used up exactly at 6500.
    Delayer().Active(6500);
    EXPECT_FALSE(Delayer().HasAction()) << "ran when its time was up";
}

TEST_F(ActionDelayerTest, MovingFarCancelsAndAnActionWithoutDelayRunsAtOnce) {
    struct Case {
        int32_t move;
        bool cancelled;
    };
    for (const Case& c : {Case{50, false}, Case{99, false}, Case{100, true}, Case{150, true}}) {
        ASSERT_TRUE(Delayer().NewAction(UseItem(3000), 0));
        m_P->connection.sent.clear();
        MoveBy(c.move);
        Delayer().OnEvent(kDelayedEventMove, nullptr);
        EXPECT_EQ(Delayer().HasAction(), !c.cancelled) << c.move;
        EXPECT_EQ(m_P->connection.sent,
                  c.cancelled ? std::vector<std::string>{Msg(2, 0, 0)} : std::vector<std::string>{})
            << c.move;
        // Back to the start, with a cancel for an action that survived, so that the next case
        // finds the foreground free.
        MoveBy(-c.move);
        Delayer().OnEvent(kDelayedEventCancel, nullptr);
    }
    m_P->connection.sent.clear();
    ASSERT_TRUE(Delayer().NewAction(UseItem(0), 0));
    EXPECT_FALSE(Delayer().HasAction());
    EXPECT_TRUE(m_P->connection.sent.empty()) << "no start message";
}

TEST_F(ActionDelayerTest, BadTypesAndBusySlotsAreRefused) {
    const int32_t me = m_P->player->GetIndex();
    EXPECT_FALSE(Delayer().NewAction(SPlayerDelayedAction(me, 7, 100, 0), 0));
    EXPECT_FALSE(Delayer().NewAction(SPlayerDelayedAction(me, -1, 100, 0), 1));
    ASSERT_TRUE(Delayer().NewAction(SPlayerDelayedAction(me, kDelayedAddStatus, 500, 0), 1));
    // A second background action of the same type is refused while the first still waits.
    EXPECT_FALSE(Delayer().NewAction(SPlayerDelayedAction(me, kDelayedAddStatus, 500, 0), 1));
    EXPECT_NE(Delayer().GetAction(kDelayedAddStatus), nullptr);
    EXPECT_EQ(Delayer().GetAction(kDelayedTransfer), nullptr);
    EXPECT_TRUE(m_P->connection.sent.empty()) << "background actions are silent";
    // A foreground action whose time is up cannot be cancelled: the next one waits.
    ASSERT_TRUE(Delayer().NewAction(UseItem(100), 0));
    Delayer().Active(1050);
    EXPECT_TRUE(Delayer().NewAction(UseItem(100), 0)) << "50 ms were left: cancelled";
}

TEST_F(ActionDelayerTest, TheForcedTransferRunsAfterThirtySecondsWhateverHappens) {
    SPlayerDelayedAction transfer(m_P->player->GetIndex(), kDelayedTransfer, kTransferOutDelay,
                                  kDelayedShowTransfer);
    transfer.SetParam(2, 1);
    transfer.SetParam(3, 3);
    for (int i = 5; i <= 7; ++i) transfer.SetParam(i, 500);
    ASSERT_TRUE(Delayer().NewAction(transfer, 1));
    for (int event : {kDelayedEventHurt, kDelayedEventMove, kDelayedEventCancel})
        Delayer().OnEvent(event, nullptr);
    // One millisecond before the due time the transfer must still be waiting; the pass after it
    // runs it.
    Delayer().Active(1000 + kTransferOutDelay - 1);
    ASSERT_NE(Delayer().GetAction(kDelayedTransfer), nullptr);
    Delayer().Active(1000 + kTransferOutDelay);
    EXPECT_EQ(Delayer().GetAction(kDelayedTransfer), nullptr);
    // Running the transfer may send messages of its own, but the first must not be a delayer
    // message, which begins with 14.
    EXPECT_TRUE(m_P->connection.sent.empty() || uint8_t(m_P->connection.sent[0][0]) != 14);
}

}  // namespace
