// Activity signup through the sample's gate (ActSignup, ActQuit and their cross-server forms) and
// the center's answers through "WSignupMgr" as the world's script dispatch runs them: the calls
// to the center, the refusals 28/29/30, the signup shown at once ("Sigup", attribute 4, shared
// slot 9 and the activity's signup status) and the answers that confirm, change or end it.
#include "task/zor_wplayersignuper.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_chatproto.h"
#include "task/zor_worldsignupmgr.h"
#include "zor_signinfixture.h"

namespace {

constexpr uint32_t kActivity = 2;  // the sample's "Evening hunt", signup status 12
constexpr uint32_t kOther = 3;     // no signup status
constexpr uint32_t kSignupStatus = 12;
constexpr uint8_t kPlayerMsgType = 3;

class WPlayerSignuperTest : public tasktest::ActivityWorld {
protected:
    void SetUp() override {
        ActivityWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Signup.Init());
        ToClient(m_A);
        ToCenter();
    }
    SWPlayerSignuper& Signuper() { return m_A->GetSignuper(); }
    template <class... Values>
    static std::string Call(SRPCHeaderBuilder header, const char* name, Values... values) {
        uint8_t buf[1024];
        const uint32_t len = SPackRPCCall(header, buf, int32_t(sizeof buf), name, values...);
        return std::string(reinterpret_cast<const char*>(buf), len);
    }
    // A center answer as the world's script dispatch runs it.
    template <class... Values>
    bool FromCenter(const char* name, Values... values) {
        const std::string msg = Call(SC2WRPCPackHeader, name, values...);
        return SProcessScriptRPC(SGetScriptEnv(), reinterpret_cast<const uint8_t*>(msg.data()),
                                 uint32_t(msg.size()), 1);
    }
    static std::string Sigup(uint32_t activity, int32_t reason) {
        uint8_t buf[kClientCallBuffer];
        const int32_t len = SPackClientCall(buf, "Sigup", activity, reason);
        return std::string(reinterpret_cast<const char*>(buf), size_t(len));
    }
    // The player messages and the "Sigup" calls the client got since the last look.
    struct Seen {
        std::vector<int> refusals;
        std::vector<std::string> sigups;
    };
    Seen Client() {
        Seen seen;
        for (const std::string& m : ToClient(m_A)) {
            if (m.size() >= 4 && uint8_t(m[0]) == chatproto::kFamily && m[1] == chatproto::kPackSysMsgId &&
                uint8_t(m[2]) == kPlayerMsgType)
                seen.refusals.push_back(uint8_t(m[3]));
            else if (m.size() > 2 && uint8_t(m[0]) == 2 && std::string(m.c_str() + 2) == "Sigup")
                seen.sigups.push_back(m);
        }
        return seen;
    }
    int32_t Slot9() const { return m_A->GetShrData()->GetWorldShrIData(player_shrw_activity_task); }
    void ExpectShown(uint32_t activity, const char* why) {
        EXPECT_EQ(Signuper().GetCurSignuping(), activity) << why;
        EXPECT_EQ(m_A->GetSyncAttr(kSyncActivityTask), int32_t(activity)) << why;
        EXPECT_EQ(Slot9(), int32_t(activity)) << why;
        EXPECT_EQ(m_A->IsHaveStatus(kSignupStatus), activity == kActivity) << why;
    }

    SWorldSignupMgr m_Signup;
};

TEST_F(WPlayerSignuperTest, ASignupIsShownAtOnceAndASecondRequestBeforeTheAnswerGets30) {
    const uint32_t id = m_A->GetID();
    ASSERT_TRUE(Gate("ActSignup", {int(kActivity), 7, 8}));
    EXPECT_EQ(ToCenter(),
              std::vector<std::string>{Call(SW2CRPCPackHeader, "CSignupMgr:ReqSup", id, kActivity, 7u, 8u)});
    Seen seen = Client();
    EXPECT_EQ(seen.sigups, std::vector<std::string>{Sigup(kActivity, 0)});
    EXPECT_TRUE(seen.refusals.empty());
    ExpectShown(kActivity, "shown before the answer");
    EXPECT_EQ(Signuper().IsPending(), 1u);

    // Unanswered: a second signup and a quit are refused with 30 and send nothing.
    ASSERT_TRUE(Gate("ActSignup", {int(kOther)}));
    ASSERT_TRUE(Gate("ActQuit"));
    EXPECT_TRUE(ToCenter().empty());
    EXPECT_EQ(Client().refusals,
              (std::vector<int>{SWPlayerSignuper::kMsgPending, SWPlayerSignuper::kMsgPending}));

    // The center confirms the same activity: only the pending request ends.
    ASSERT_TRUE(FromCenter("WSignupMgr:RspSig", id, kActivity));
    EXPECT_EQ(Signuper().IsPending(), 0u);
    EXPECT_TRUE(Client().sigups.empty());
    ExpectShown(kActivity, "confirmed");

    // A quit waits for its answer; a refused quit keeps the signup, a granted one ends it.
    ASSERT_TRUE(Gate("ActQuit"));
    EXPECT_EQ(ToCenter(), std::vector<std::string>{Call(SW2CRPCPackHeader, "CSignupMgr:ReqQuit", id)});
    ExpectShown(kActivity, "the quit is only asked");
    ASSERT_TRUE(FromCenter("WSignupMgr:RspQuit", id, 0u, 0));
    EXPECT_EQ(Signuper().IsPending(), 0u);
    ExpectShown(kActivity, "quit refused");
    ASSERT_TRUE(Gate("ActQuit"));
    EXPECT_EQ(ToCenter().size(), 1u);
    ASSERT_TRUE(FromCenter("WSignupMgr:RspQuit", id, 1u, 2));
    EXPECT_EQ(Client().sigups, std::vector<std::string>{Sigup(0, 2)});
    ExpectShown(0, "quit granted");
    ASSERT_TRUE(Gate("ActQuit"));
    EXPECT_TRUE(ToCenter().empty()) << "nothing to quit";
    EXPECT_TRUE(Client().refusals.empty());
}

TEST_F(WPlayerSignuperTest, RefusalsAndAnswersChangeOnlyWhatTheyShould) {
    const uint32_t id = m_A->GetID();
    // Signing up forbidden by the scripts: 28; in an activity already (slot 9): 29.
    Signuper().SetJoinActivity(0);
    ASSERT_TRUE(Gate("ActSignup", {int(kActivity)}));
    EXPECT_EQ(Client().refusals, std::vector<int>{SWPlayerSignuper::kMsgForbidden});
    Signuper().SetJoinActivity(1);
    m_A->ChgActivityTaskId(int32_t(kOther));
    ToClient(m_A);
    ASSERT_TRUE(Gate("ActSignup", {int(kActivity)}));
    EXPECT_EQ(Client().refusals, std::vector<int>{SWPlayerSignuper::kMsgCannotJoin});
    EXPECT_TRUE(ToCenter().empty());
    m_A->ChgActivityTaskId(0);

    // The cross-server signup; the center changes it to another activity, whose answer moves
    // the status and the mirrors.
    ASSERT_TRUE(Gate("ActRemoteSignup", {int(kActivity)}));
    EXPECT_EQ(ToCenter(), std::vector<std::string>{
                              Call(SW2CRPCPackHeader, "CCrossSignupMgr:ReqSup", id, kActivity, 0u, 0u)});
    ToClient(m_A);
    ASSERT_TRUE(FromCenter("WSignupMgr:RspSig", id, kOther));
    EXPECT_EQ(Client().sigups, std::vector<std::string>{Sigup(kOther, 0)});
    ExpectShown(kOther, "changed by the center");

    // Signed up, a signup without replace is 29; with replace (the script cleared slot 9 meanwhile)
    // the local quit goes first, then the signup, and the request stays pending.
    m_A->ChgActivityTaskId(0);
    ASSERT_TRUE(Gate("ActSignup", {int(kActivity)}));
    EXPECT_EQ(Client().refusals, std::vector<int>{SWPlayerSignuper::kMsgCannotJoin});
    ASSERT_TRUE(Gate("ActSignup", {int(kActivity), 0, 0, 1}));
    EXPECT_EQ(ToCenter(), (std::vector<std::string>{
                              Call(SW2CRPCPackHeader, "CSignupMgr:ReqQuit", id),
                              Call(SW2CRPCPackHeader, "CSignupMgr:ReqSup", id, kActivity, 0u, 0u)}));
    EXPECT_EQ(Signuper().IsPending(), 1u);
    ExpectShown(kActivity, "replaced");

    // An answer for a player who is not on this world changes nothing here.
    ASSERT_TRUE(FromCenter("WSignupMgr:RspSig", id + 100, 0u));
    ASSERT_TRUE(FromCenter("WSignupMgr:RspQuit", id + 100, 1u, 0));
    EXPECT_EQ(Signuper().IsPending(), 1u);
    ExpectShown(kActivity, "someone else's answer");
}

// Entering a game-instance map tells the center to drop the player from its queues; a battle map
// (another map type) does not.
TEST_F(WPlayerSignuperTest, EnteringAGameInstanceQuitsPassively) {
    constexpr uint32_t kKeep = 2, kRedField = 3, kKeepCopy = 21, kFieldCopy = 22;  // map types 1 and 3
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("MapEnv = {ChkEnterCond = function() return 1 end}"));
    // Hosted over a small area without the geometry, each copy takes its template's type here.
    for (const auto& [map, copy, type] :
         {std::tuple{kRedField, kFieldCopy, 3}, std::tuple{kKeep, kKeepCopy, 1}}) {
        const int32_t slot = SGetMapSet()->OpenMap(map, copy, 4, 4, 0);
        ASSERT_GE(slot, 0);
        g_Maps.Get(slot)->SetMapType(type);
    }
    m_A->ChangeMap(kRedField, {100, 100, 0}, kFieldCopy, 0);
    m_A->CMapReady();  // the client confirms the map
    ASSERT_EQ(m_A->GetMap()->GetTemplateId(), kRedField);
    EXPECT_TRUE(ToCenter().empty());
    m_A->ChangeMap(kKeep, {100, 100, 0}, kKeepCopy, 0);
    m_A->CMapReady();
    ASSERT_EQ(m_A->GetMap()->GetTemplateId(), kKeep);
    EXPECT_EQ(ToCenter(),
              std::vector<std::string>{Call(SW2CRPCPackHeader, "CSignupMgr:PassiveQuit", m_A->GetID())});
}

}  // namespace
