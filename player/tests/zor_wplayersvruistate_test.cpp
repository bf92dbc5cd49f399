// The server-opened window of a player: one at a time, closed by walking more than 1024 units
// away unless told otherwise, by leaving the map or the game; its kept values and the item lock.
#include <gtest/gtest.h>

#include <string>

#include "player/tests/zor_oneplayer.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"

namespace {

class SvrUIStateTest : public playertest::OnePlayer {
protected:
    SWPlayerSvrUIState& UI() { return Player().GetSvrUIState(); }
    bool MoveCloses() {
        return (Player().GetSyncAttr(kSyncFlags) & SWPlayerSvrUIState::kFlagMoveCloses) != 0;
    }
    void MoveTo(SLogicVectorBase pos) {
        m_P->body->SetPos(pos);
        Player().OnMove();
    }
    // The client messages [127][4] (close the dialogue) the player was sent.
    size_t Closes() const {
        const std::string close("\x7f\x04", 2);
        size_t n = 0;
        for (const std::string& m : m_P->connection.sent) n += m == close ? 1 : 0;
        return n;
    }
};

TEST_F(SvrUIStateTest, WalkingAwayClosesTheWindowUnlessToldOtherwise) {
    struct Case {
        const char* why;
        SLogicVectorBase to;
        bool open;
    } cases[] = {
        {"1024 units along x", {1124, 100, 0}, true},
        {"1024 units up", {100, 100, 1024}, true},
        {"1025 units along x", {1125, 100, 0}, false},
        {"just beyond along the diagonal", {825, 825, 0}, false},
    };
    for (const Case& c : cases) {
        MoveTo({100, 100, 0});
        UI().OpenTrans();
        ASSERT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_trans));
        MoveTo(c.to);
        EXPECT_EQ(UI().GetCurUIType() != player_svr_ui_invalid, c.open) << c.why;
        EXPECT_TRUE(MoveCloses()) << c.why;
    }
    MoveTo({100, 100, 0});
    UI().OpenTalentTech();
    UI().CurUINoMoveInterrupt();
    EXPECT_FALSE(MoveCloses());
    MoveTo({90000, 100, 0});
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_talenttech));
    UI().Open(player_svr_ui_plant);
    EXPECT_TRUE(MoveCloses()) << "the next window moves with the player again";
    UI().OnChgMap();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_invalid));
}

TEST_F(SvrUIStateTest, KeptValuesAndWhatOpensNothing) {
    UI().OpenSkillLearn(1, 2, 3, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(UI().GetCurUIParam(i), i + 1);
    EXPECT_EQ(UI().GetCurUIParam(4), 0);
    EXPECT_EQ(UI().GetCurUIParam(-1), 0);
    // The same window again starts with cleared values; another one replaces it.
    UI().Open(player_svr_ui_skilllearn);
    EXPECT_EQ(UI().GetCurUIParam(0), 0);
    UI().OpenPraySetting(9);
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_praysetting));
    EXPECT_EQ(UI().GetCurUIParam(0), 9);
    // Client calls of their own leave the window as it is.
    const size_t sent = m_P->connection.sent.size();
    UI().OpenVip();
    UI().OpenFreeTrans(3);
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_praysetting));
    EXPECT_EQ(m_P->connection.sent.size(), sent + 2);
    UI().OnLeaveGame();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_invalid));

    // The item lock keeps the storage shut while its mask guards it and a password is set.
    Player().GetItemList().ResetPwdByGM("pw");
    Player().GetItemList().SetLockMaskVal(1);
    UI().OpenRepository();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_invalid));
    UI().OpenMail();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_mail));
    Player().GetItemList().SwitchLock(0);
    UI().OpenRepository();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_repository));

    // Without a body nothing opens.
    Player().SetNpcIndex(-1);
    UI().OpenTrans();
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_repository));
}

TEST_F(SvrUIStateTest, TaskDialoguesCloseOnTheClientUnlessAnNpcDialogueFollows) {
    struct Case {
        uint32_t task, next;
        size_t closes;
    } cases[] = {{player_svr_ui_taskrecv, player_svr_ui_dialogue, 0},
                 {player_svr_ui_taskdone, player_svr_ui_dialogue, 0},
                 {player_svr_ui_taskrecv, player_svr_ui_repository, 1},
                 {player_svr_ui_taskdone, player_svr_ui_invalid, 1},
                 {player_svr_ui_trans, player_svr_ui_repository, 0}};
    for (const Case& c : cases) {
        m_P->connection.sent.clear();
        UI().Open(c.task);
        if (c.next == player_svr_ui_invalid)
            UI().Close();
        else
            UI().Open(c.next);
        EXPECT_EQ(Closes(), c.closes) << c.task << " then " << c.next;
    }
}

TEST_F(SvrUIStateTest, TheOwnerOfAWindowClosesItsSideWhenAnotherOpens) {
    // An NPC dialogue closes on the client unless a task dialogue follows it.
    ASSERT_TRUE(m_Core.UseCompressorAndScript("uitest"));
    ASSERT_EQ(tolua_zor_world_all_open(SGetScriptEnv()->GetState()), 1);
    ASSERT_TRUE(SGetScriptEnv()->DoString("DiagEnv = {} function DiagEnv.DoDialogue() return 1 end"));
    UI().OpenDialogue(2, "hello");
    ASSERT_EQ(Player().GetDialogue().GetCurDialogueId(), 2u);
    UI().OpenTaskRecv(1, 0, "");
    EXPECT_EQ(Player().GetDialogue().GetCurDialogueId(), 0u);
    EXPECT_EQ(Closes(), 0u);
    UI().OpenDialogue(3, "");
    m_P->connection.sent.clear();
    UI().OpenSale(12);
    EXPECT_EQ(Closes(), 1u) << "the dialogue gives way to the shop";
    EXPECT_EQ(Player().GetBuySell().GetOpenShop(), 12u);
    UI().OpenMail();
    EXPECT_EQ(Player().GetBuySell().GetOpenShop(), 0u) << "the shop forgot its goods";
    // A stall window keeps the NPC shop from opening over it.
    UI().OpenUserView(5);
    UI().OpenSale(13);
    EXPECT_EQ(UI().GetCurUIType(), uint32_t(player_svr_ui_usersale));
    EXPECT_EQ(Player().GetBuySell().GetOpenShop(), 0u);
    UI().OpenRandTask(9);
    EXPECT_EQ(UI().GetCurUIParam(0), 9);
}

}  // namespace
