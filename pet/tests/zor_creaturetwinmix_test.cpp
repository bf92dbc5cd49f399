// A twin mix between the two members of a team on one world: opening needs a team of exactly
// two, both sides open together once no mix is pending, the first confirmation only moves its
// side to state 3 and the second performs the mix for both; when the first player cannot pay
// nothing is taken from the partner, and when the partner cannot pay the first is refunded;
// each side whose new pet the database did not store gets its cost and its pet's count back,
// also when its answer was lost with the link and the database tells later that it is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pet/tests/zor_pettwoplayers.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturemix.h"
#include "pet/zor_creatureproto.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_fakeresult.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"
#include "tests/support/zor_recordingproc.h"

namespace {

constexpr uint32_t kTeam = 91;
constexpr int32_t kMoney = 10000;

class TwinMixTest : public pettest::PetTwoPlayers {
protected:
    void SetUp() override {
        PetTwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        // The new pets are queued on each receiver's own database.
        m_Core.SetDBProcs(&m_Proc, &m_Log);
        const int32_t db = std::max(m_A->GetDataSvr(), m_B->GetDataSvr());
        if (db >= 0)
            m_Core.SetChildDBProcs(std::vector<std::pair<IProcedure*, IProcedure*>>(size_t(db) + 1, {&m_Proc, &m_Log}));
        SCreatureCfg* cfg = SGetCreatureCfg();
        m_KeptLv = SCreatureCfgInt(kCrtMixTimes, kCrtMixTimesNeedLv1);
        cfg->SetInt(kCrtMixTimes, kCrtMixTimesNeedLv1, 1);
        m_PetA = Give(*m_A, 1);
        ASSERT_NE(m_PetA, nullptr);
        for (int tries = 0; tries < 64 && (m_PetB == nullptr || m_PetB->GetGender() == m_PetA->GetGender()); ++tries) {
            if (m_PetB != nullptr) m_B->GetCreatureList().Remove(m_PetB->GetId(), 0);
            m_PetB = Give(*m_B, 1);
        }
        ASSERT_NE(m_PetB, nullptr);
        ASSERT_NE(m_PetB->GetGender(), m_PetA->GetGender());
        SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
        ASSERT_NE(teams, nullptr);
        teams->CrtReg(kTeam);
        m_Reg = teams->FindTeamRegistry(kTeam);
        ASSERT_NE(m_Reg, nullptr);
        for (SPlayer* p : {m_A, m_B}) {
            p->SetTeamId(kTeam);
            p->GetTeamAgent().RegInWorld();
            SetMoney(*p, kMoney);
        }
        m_Reg->Update(2, 20, 0, 0, 2);
    }
    void TearDown() override {
        for (SPlayer* p : {m_A, m_B})
            if (p != nullptr) p->GetTeamAgent().UnRegInWorld();
        if (SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr()) teams->DtyReg(kTeam);
        if (SCreatureCfg* cfg = SGetCreatureCfg()) cfg->SetInt(kCrtMixTimes, kCrtMixTimesNeedLv1, m_KeptLv);
        m_Core.SetChildDBProcs({});
        m_Core.SetDBProcs(nullptr, nullptr);
        PetTwoPlayers::TearDown();
    }
    static SCreatureMix& Mix(SPlayer& p) { return p.GetCreatureMix(); }
    // A's twin window asked for; the count query answered with nothing pending.
    void Open() {
        m_A->GetSvrUIState().OpenCreatureTwinMix();
        playertest::SFakeResult result;
        result.rows = {{"0", "0"}, {"0", "0"}};
        result.retCode = 0;
        uint8_t context[kCrtMixCountContextSize];
        SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getcrtnum).U32(m_A->GetID()).U32(1);
        result.context.assign(reinterpret_cast<const char*>(context), sizeof context);
        m_A->GetCreatureList().ProcessDbRet(&result);
    }
    // Both sides choose and lock their pets.
    void ChooseAndLock() {
        Mix(*m_A).ReqChgCreature(m_PetA->GetId());
        Mix(*m_B).ReqChgCreature(m_PetB->GetId());
        Mix(*m_A).Lock();
        Mix(*m_B).Lock();
    }

    SCreature* m_PetA = nullptr;
    SCreature* m_PetB = nullptr;
    SWorldTeamRegestry* m_Reg = nullptr;
    int m_KeptLv = 0;
    zortest::SRecordingProc m_Proc;
    zortest::SRecordingProc m_Log;
};

TEST_F(TwinMixTest, OpeningNeedsATeamOfTwo) {
    m_Reg->Update(3, 30, 0, 0, 2);
    EXPECT_EQ(Mix(*m_A).ChkOpenTwinMix(), creature_twinopen_team);
    m_Reg->Update(2, 20, 0, 0, 2);
    EXPECT_EQ(Mix(*m_A).ChkOpenTwinMix(), creature_twinopen_ok);
    EXPECT_EQ(Mix(*m_A).GetPartnerId(), m_B->GetID());
    Open();
    EXPECT_EQ(Mix(*m_A).GetTwinState(), SCreatureMix::twin_open);
    EXPECT_EQ(Mix(*m_B).GetTwinState(), SCreatureMix::twin_open);
    EXPECT_EQ(m_B->GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_creature_opentwinmix));
    EXPECT_EQ(Mix(*m_B).GetPartnerId(), m_A->GetID());
}

TEST_F(TwinMixTest, TheFirstConfirmationWaitsAndTheSecondMixesForBoth) {
    Open();
    Calls(m_LinkA);
    Calls(m_LinkB);
    ChooseAndLock();
    EXPECT_EQ(Mix(*m_A).GetTwinState(), SCreatureMix::twin_locked);
    const std::vector<std::string> toB = Calls(m_LinkB);
    EXPECT_NE(std::find(toB.begin(), toB.end(), "TarCrtChg"), toB.end());
    EXPECT_NE(std::find(toB.begin(), toB.end(), "MixEabOK"), toB.end());
    Mix(*m_A).TwinMix();
    EXPECT_EQ(Mix(*m_A).GetTwinState(), SCreatureMix::twin_confirmed);
    EXPECT_EQ(Money(*m_A), kMoney) << "nothing paid yet";
    Mix(*m_B).TwinMix();
    EXPECT_EQ(Mix(*m_A).GetTwinState(), SCreatureMix::twin_closed);
    EXPECT_EQ(Mix(*m_B).GetTwinState(), SCreatureMix::twin_closed);
    EXPECT_EQ(Money(*m_A), kMoney - SCreatureMix::GetCost());
    EXPECT_EQ(Money(*m_B), kMoney - SCreatureMix::GetCost());
    EXPECT_EQ(m_PetA->GetUnaryAttr(creature_ua_mixtimes), 1);
    EXPECT_EQ(m_PetB->GetUnaryAttr(creature_ua_mixtimes), 1);
}

TEST_F(TwinMixTest, PaymentOrder) {
    struct SCase {
        const char* why;
        int32_t moneyA, moneyB;
        int32_t wantA, wantB;
    } cases[] = {
        {"the first cannot pay: nothing from the partner", 0, kMoney, 0, kMoney},
        {"the partner cannot pay: the first is refunded", kMoney, 0, kMoney, 0},
    };
    for (const SCase& c : cases) {
        Open();
        ChooseAndLock();
        SetMoney(*m_A, c.moneyA);
        SetMoney(*m_B, c.moneyB);
        // B confirms first, A's confirmation performs: A is the paying first player.
        Mix(*m_B).TwinMix();
        Mix(*m_A).TwinMix();
        EXPECT_EQ(Money(*m_A), c.wantA) << c.why;
        EXPECT_EQ(Money(*m_B), c.wantB) << c.why;
        EXPECT_EQ(m_PetA->GetUnaryAttr(creature_ua_mixtimes), 0) << c.why;
        EXPECT_EQ(Mix(*m_A).GetTwinState(), SCreatureMix::twin_closed) << c.why;
    }
}

TEST_F(TwinMixTest, ARefusedChoiceTellsThePartnerNothing) {
    Open();
    m_PetA->StoreUnaryAttr(creature_ua_mixtimes, 2);
    Calls(m_LinkB);
    Mix(*m_A).ReqChgCreature(m_PetA->GetId());
    EXPECT_EQ(Mix(*m_A).GetChosenId(), 0u);
    const std::vector<std::string> toB = Calls(m_LinkB);
    EXPECT_NE(std::find(toB.begin(), toB.end(), "TarCrtChg"), toB.end());
    Mix(*m_A).CancelTwinMix();
    EXPECT_EQ(Mix(*m_B).GetTwinState(), SCreatureMix::twin_closed);
    EXPECT_EQ(Mix(*m_B).GetPartnerId(), 0u);
}

TEST_F(TwinMixTest, ASideWhosePetWasNotStoredGetsItsShareBack) {
    constexpr int32_t kServerError = 1146;  // the server refused the call
    constexpr int32_t kLostDuring = 2013;   // the link went while the call ran: it may have stored
    constexpr int32_t kNone = -1;
    struct SSide {
        int32_t exe;
        int32_t found = kNone;  // a lost answer's finding call: 1 the pending mix is there, 0 not
    };
    struct SCase {
        const char* why;
        SSide a, b;  // the answers for the new pet of A, then of B
        bool aBack, bBack;
    } cases[] = {
        {"A's pet stored, B's refused by the server", {0}, {kServerError}, false, true},
        {"both answers lost, A's pet stored, B's not", {kLostDuring, 1}, {kLostDuring, 0}, false, true},
        {"A's answer lost before it stored, B's pet stored", {kLostDuring, 0}, {0}, true, false},
    };
    for (const SCase& c : cases) {
        for (SPlayer* p : {m_A, m_B}) SetMoney(*p, kMoney);
        m_PetA->StoreUnaryAttr(creature_ua_mixtimes, 0);
        m_PetB->StoreUnaryAttr(creature_ua_mixtimes, 0);
        Open();
        ChooseAndLock();
        m_Proc.contexts.clear();
        Mix(*m_B).TwinMix();
        Mix(*m_A).TwinMix();
        ASSERT_EQ(m_Proc.contexts.size(), 2u) << c.why;
        ASSERT_EQ(Money(*m_A), kMoney - SCreatureMix::GetCost()) << c.why;
        ASSERT_EQ(Money(*m_B), kMoney - SCreatureMix::GetCost()) << c.why;
        const SSide sides[2] = {c.a, c.b};
        const std::vector<std::string> adds = m_Proc.contexts;
        auto answer = [](const std::string& context, int32_t exe, int32_t ret) {
            playertest::SFakeResult result;
            result.exeCode = exe;
            result.retCode = ret;
            result.context = context;
            SGetCreatureMgr()->ProcessDbRet(&result);
        };
        for (int i = 0; i < 2; ++i) answer(adds[size_t(i)], sides[i].exe, 0);
        // Each lost answer asks, for its receiver, whether its pet is there; the payment waits.
        std::vector<std::string> finds(m_Proc.contexts.begin() + 2, m_Proc.contexts.end());
        size_t lost = 0;
        for (const SSide& side : sides) lost += side.found != kNone;
        ASSERT_EQ(finds.size(), lost) << c.why;
        for (int i = 0, f = 0; i < 2; ++i) {
            if (sides[i].found == kNone) continue;
            const std::string& find = finds[size_t(f++)];
            ASSERT_EQ(find.size(), kCrtAddMixContextSize) << c.why;
            EXPECT_EQ(uint8_t(find[1]), creature_db_findmix) << c.why;
            EXPECT_EQ(find.substr(2), adds[size_t(i)].substr(2)) << c.why << ": the same receiver, pet and payment";
            EXPECT_TRUE(Mix(i == 0 ? *m_A : *m_B).IsAwaitingAnswer()) << c.why;
            EXPECT_EQ(Money(i == 0 ? *m_A : *m_B), kMoney - SCreatureMix::GetCost()) << c.why;
            answer(find, 0, sides[i].found);
        }
        EXPECT_FALSE(Mix(*m_A).IsAwaitingAnswer() || Mix(*m_B).IsAwaitingAnswer()) << c.why;
        EXPECT_EQ(Money(*m_A), c.aBack ? kMoney : kMoney - SCreatureMix::GetCost()) << c.why;
        EXPECT_EQ(m_PetA->GetUnaryAttr(creature_ua_mixtimes), c.aBack ? 0 : 1) << c.why;
        EXPECT_EQ(Money(*m_B), c.bBack ? kMoney : kMoney - SCreatureMix::GetCost()) << c.why;
        EXPECT_EQ(m_PetB->GetUnaryAttr(creature_ua_mixtimes), c.bBack ? 0 : 1) << c.why;
    }
}

}  // namespace
