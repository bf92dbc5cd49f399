// A single mix through the player's mixing: the opening refused by a pending mix, the check
// codes of the two pets, and the order of paying: the cost comes back when the mix fails before
// anything is queued, the mix item is taken only when both new pets were made, and a success
// queues both pets for the player and counts a mix on each parent; a pet the database does not
// store gives its parent's count back, and the cost and the item come back when neither was;
// an answer lost with the link leaves the payment waiting until the database tells whether the
// pet's pending mix is there (asked again on the player set's pass while it cannot answer),
// each outcome settled once; a logout waits for those answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "item/zor_item.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_trainingworld.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturemix.h"
#include "pet/zor_creatureproto.h"
#include "player/zor_playerset.h"
#include "player/zor_worldplayertransport.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr SItemTemplateId kMixSeed{2, 20, 12, 1};
constexpr int32_t kMoney = 100000;

class MixTest : public trainingtest::TrainingWorld {
protected:
    void SetUp() override {
        TrainingWorld::SetUp();
        if (HasFatalFailure()) return;
        Cfg(kCrtMixTimes, kCrtMixTimesNeedLv1, 1);
        Cfg(kCrtMixTimes, kCrtMixTimesNeedLv1 + 1, 1);
        m_A = Pets().Add(1, 1);
        ASSERT_NE(m_A, nullptr);
        // A partner of the other gender.
        for (int tries = 0; tries < 64 && (m_B == nullptr || m_B->GetGender() == m_A->GetGender()); ++tries) {
            if (m_B != nullptr) Pets().Remove(m_B->GetId(), 0);
            m_B = Pets().Add(1, 1);
        }
        ASSERT_NE(m_B, nullptr);
        ASSERT_NE(m_B->GetGender(), m_A->GetGender());
        Player().GetItemList().SetRoomMoney(room_itembox, kMoney);
        ASSERT_TRUE(Player().SysAddItem(kMixSeed.genre, kMixSeed.detailType, kMixSeed.particular, kMixSeed.level, 2,
                                        12, 12, 0, 0, 0, 0, -1, -1, -1));
        Player().GetSvrUIState().Open(player_svr_ui_creature_opensignlemix);
    }
    SCreatureMix& Mix() { return Player().GetCreatureMix(); }
    int32_t Seeds() {
        return Player().GetItemList().CountItemInBox(kMixSeed.genre, kMixSeed.detailType, kMixSeed.particular,
                                                     kMixSeed.level);
    }
    int32_t Money() { return Player().GetItemList().GetItemboxMoney(); }
    // The unique id in the pet record a queuing call carries: its last argument, ending the
    // call, holds the record, whose id text starts at its third byte.
    static std::string QueuedUuid(const std::string& call) {
        if (call.size() < kCrtRecordSize + 2) return {};
        const char* id = call.data() + call.size() - 2 - kCrtRecordSize + 2;
        return std::string(id, strnlen(id, kUUIDTextSize));
    }
    std::vector<std::string> QueuedCalls(const char* name) const {
        std::vector<std::string> out;
        for (const std::string& c : m_Proc.calls) {
            if (c.rfind(name, 0) == 0) out.push_back(c);
        }
        return out;
    }
    // The contexts of the finding calls for the pet of that parent, in order.
    std::vector<std::string> FindContexts(uint32_t parentId) const {
        std::vector<std::string> out;
        for (const std::string& c : m_Proc.contexts) {
            if (c.size() == kCrtAddMixContextSize && uint8_t(c[1]) == creature_db_findmix &&
                SByteReader(reinterpret_cast<const uint8_t*>(c.data()), uint32_t(c.size())).At<uint32_t>(6) == parentId)
                out.push_back(c);
        }
        return out;
    }
    void Answer(const std::string& context, int32_t exe, int32_t ret) {
        playertest::SFakeResult result;
        result.exeCode = exe;
        result.retCode = ret;
        result.context = context;
        Pets().ProcessDbRet(&result);
    }
    size_t Queued() const {
        size_t n = 0;
        for (const std::string& c : m_Proc.calls) n += c.rfind("AddCreatureMix(", 0) == 0;
        return n;
    }
    // The code of the last "MixFsh", -1 when none came.
    int32_t Finished() {
        int32_t code = -1;
        for (const std::string& m : Take()) {
            const size_t at = m.find("MixFsh");
            if (at == std::string::npos) continue;
            // Two typed values end the call: the code, then the failing pet id (a type byte and
            // four bytes each).
            if (m.size() >= 9) std::memcpy(&code, m.data() + m.size() - 9, 4);
        }
        return code;
    }
    SCreature* m_A = nullptr;
    SCreature* m_B = nullptr;
};

TEST_F(MixTest, TheChecksOfEachPet) {
    struct SCase {
        const char* why;
        int32_t attr, value;
        int32_t code;
    } cases[] = {
        {"mixed twice", creature_ua_mixtimes, 2, creature_mix_mixtimes},
        {"time-limited", creature_ua_overdate, 100, creature_mix_overdate},
        {"below the level of its next mix", creature_ua_level, 0, creature_mix_level},
    };
    for (const SCase& c : cases) {
        const int32_t kept = m_A->GetUnaryAttr(c.attr);
        m_A->StoreUnaryAttr(c.attr, c.value);
        EXPECT_EQ(Mix().ChkOneCreature(m_A), c.code) << c.why;
        m_A->StoreUnaryAttr(c.attr, kept);
    }
    m_A->SetType(creature_variation);
    EXPECT_EQ(Mix().ChkOneCreature(m_A), creature_mix_notoriginal);
    m_A->SetType(creature_original);
    EXPECT_EQ(Mix().ChkOneCreature(m_A), creature_mix_ok);
    EXPECT_EQ(Mix().ChkOneCreature(nullptr), creature_mix_other);
}

TEST_F(MixTest, AFailedMixGivesTheCostBackAndKeepsTheSeed) {
    SCreature* same = Pets().Add(1, 1);
    ASSERT_NE(same, nullptr);
    const bool sameGender = same->GetGender() == m_A->GetGender();
    Take();
    struct SCase {
        const char* why;
        uint32_t id1, id2;
        int32_t code;
    } cases[] = {
        {"the same pet twice", m_A->GetId(), m_A->GetId(), creature_mix_other},
        {"an unknown pet", m_A->GetId(), 9999, creature_mix_other},
    };
    for (const SCase& c : cases) {
        Mix().SelfMix(c.id1, c.id2);
        EXPECT_EQ(Finished(), c.code) << c.why;
        EXPECT_EQ(Money(), kMoney) << c.why;
        EXPECT_EQ(Seeds(), 2) << c.why;
    }
    if (sameGender) {
        Mix().SelfMix(m_A->GetId(), same->GetId());
        EXPECT_EQ(Finished(), creature_mix_gender);
    }
    Player().GetItemList().SetRoomMoney(room_itembox, 0);
    Mix().SelfMix(m_A->GetId(), m_B->GetId());
    EXPECT_EQ(Finished(), creature_mix_money);
    EXPECT_EQ(Seeds(), 2);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(MixTest, ASingleMixQueuesTwoPetsForThePlayer) {
    Player().GetSvrUIState().Open(0);
    Mix().SelfMix(m_A->GetId(), m_B->GetId());
    EXPECT_EQ(Queued(), 0u) << "only in the single mixing window";
    Player().GetSvrUIState().Open(player_svr_ui_creature_opensignlemix);
    Take();
    Mix().SelfMix(m_A->GetId(), m_B->GetId());
    EXPECT_EQ(Finished(), creature_mix_ok);
    EXPECT_EQ(Queued(), 2u);
    EXPECT_EQ(Seeds(), 1);
    EXPECT_EQ(Money(), kMoney - SCreatureMix::GetCost());
    EXPECT_EQ(m_A->GetUnaryAttr(creature_ua_mixtimes), 1);
    EXPECT_EQ(m_B->GetUnaryAttr(creature_ua_mixtimes), 1);
    EXPECT_EQ(Pets().GetCreatureCnt(), 2) << "the new pets wait in the database";
    ASSERT_FALSE(m_Proc.contexts.empty());
    const std::string& context = m_Proc.contexts.back();
    ASSERT_EQ(context.size(), kCrtAddMixContextSize);
    EXPECT_EQ(uint8_t(context[0]), kCrtDbResultId);
    EXPECT_EQ(uint8_t(context[1]), creature_db_addmix);
}

TEST_F(MixTest, APendingMixOfEitherRoleRefusesTheOpening) {
    struct SCase {
        const char* why;
        std::vector<std::vector<std::string>> rows;
        bool opens;
    } cases[] = {
        {"nothing pending", {{"0", "0"}, {"0", "0"}}, true},
        {"the first role's mix runs", {{"1", "0"}, {"0", "0"}}, false},
        {"the second role's mix waits to be drawn", {{"0", "0"}, {"0", "1"}}, false},
    };
    for (const SCase& c : cases) {
        playertest::SFakeResult result;
        result.rows = c.rows;
        result.retCode = 0;
        uint8_t context[kCrtMixCountContextSize];
        SByteWriter(context, sizeof context)
            .U8(kCrtDbResultId)
            .U8(creature_db_getcrtnum)
            .U32(Player().GetID())
            .U32(0);
        result.context.assign(reinterpret_cast<const char*>(context), sizeof context);
        Take();
        Pets().ProcessDbRet(&result);
        const std::vector<std::string> sent = Take();
        EXPECT_EQ(Count(sent, "OpenSigMix"), c.opens ? 1u : 0u) << c.why;
        EXPECT_EQ(Count(sent, "MixOpnError"), c.opens ? 0u : 1u) << c.why;
    }
}

TEST_F(MixTest, AnAnswerThatStoredNoPetGivesItsShareBack) {
    constexpr int32_t kServerError = 1146;  // the server refused the call
    constexpr int32_t kNotSent = 2006;      // the link was gone before the call went out
    constexpr int32_t kLostDuring = 2013;   // the link went while the call ran: it may have stored
    constexpr int32_t kNone = -1;
    struct SAnswer {
        int32_t exe, ret;
        int32_t found = kNone;  // a lost answer's finding call: 1 the pending mix is there, 0 not
    };
    struct SCase {
        const char* why;
        SAnswer first, second;
        int32_t countA, countB;
        bool paymentBack;
    } cases[] = {
        {"both stored", {0, 0}, {0, 0}, 1, 1, false},
        {"both refused by the server", {kServerError, 0}, {kServerError, 0}, 0, 0, true},
        {"the database was unreachable", {kNotSent, 0}, {kNotSent, 0}, 0, 0, true},
        {"the procedure answered -1 for the first", {0, -1}, {0, 0}, 0, 1, false},
        {"the link went during both calls, which had stored", {kLostDuring, 0, 1}, {kLostDuring, 0, 1}, 1, 1, false},
        {"the link went during both calls, before they stored", {kLostDuring, 0, 0}, {kLostDuring, 0, 0}, 0, 0, true},
        {"the first lost before it stored, the second stored", {kLostDuring, 0, 0}, {0, 0}, 0, 1, false},
        {"the first refused, the second lost after it stored", {kServerError, 0}, {kLostDuring, 0, 1}, 0, 1, false},
    };
    SCreature* parents[2] = {m_A, m_B};
    for (const SCase& c : cases) {
        ASSERT_TRUE(Player().SysAddItem(kMixSeed.genre, kMixSeed.detailType, kMixSeed.particular, kMixSeed.level, 1,
                                        12, 12, 0, 0, 0, 0, -1, -1, -1));
        m_A->StoreUnaryAttr(creature_ua_mixtimes, 0);
        m_B->StoreUnaryAttr(creature_ua_mixtimes, 0);
        Player().GetSvrUIState().Open(player_svr_ui_creature_opensignlemix);
        const int32_t money = Money();
        const int32_t seeds = Seeds();
        m_Proc.contexts.clear();
        m_Proc.calls.clear();
        Take();
        Mix().SelfMix(m_A->GetId(), m_B->GetId());
        ASSERT_EQ(Finished(), creature_mix_ok) << c.why;
        ASSERT_EQ(m_Proc.contexts.size(), 2u) << c.why;
        const std::vector<std::string> adds = QueuedCalls("AddCreatureMix(");
        ASSERT_EQ(adds.size(), 2u) << c.why;
        const std::vector<std::string> addContexts = m_Proc.contexts;
        EXPECT_EQ(Money(), money - SCreatureMix::GetCost()) << c.why;
        EXPECT_EQ(Seeds(), seeds - 1) << c.why;
        const SAnswer answers[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i) Answer(addContexts[size_t(i)], answers[i].exe, answers[i].ret);
        // A lost answer settles nothing yet: the database is asked whether that very pet is there.
        std::vector<std::string> finds;
        for (int i = 0; i < 2; ++i) {
            const std::vector<std::string> asked = FindContexts(parents[i]->GetId());
            ASSERT_EQ(asked.size(), answers[i].found == kNone ? 0u : 1u) << c.why << ", pet " << i;
            if (asked.empty()) continue;
            finds.push_back(asked[0]);
            EXPECT_EQ(uint32_t(std::count(m_Proc.calls.begin(), m_Proc.calls.end(),
                                          "FindCreatureMix('" + std::string(Player().GetUUIDStr()) + "','" +
                                              QueuedUuid(adds[size_t(i)]) + "')")),
                      1u)
                << c.why << ", pet " << i;
        }
        if (!finds.empty()) {
            EXPECT_TRUE(Mix().IsAwaitingAnswer()) << c.why;
            EXPECT_EQ(Money(), money - SCreatureMix::GetCost()) << c.why;
            EXPECT_EQ(Seeds(), seeds - 1) << c.why;
        }
        for (int i = 0; i < 2; ++i) {
            if (answers[i].found == kNone) continue;
            const std::vector<std::string> asked = FindContexts(parents[i]->GetId());
            ASSERT_FALSE(asked.empty()) << c.why;
            Answer(asked[0], 0, answers[i].found);
        }
        EXPECT_FALSE(Mix().IsAwaitingAnswer()) << c.why;
        // Answers that come again settle nothing a second time.
        for (int i = 0; i < 2; ++i) Answer(addContexts[size_t(i)], answers[i].exe, answers[i].ret);
        for (const std::string& f : finds) Answer(f, 0, 0);
        EXPECT_EQ(m_A->GetUnaryAttr(creature_ua_mixtimes), c.countA) << c.why;
        EXPECT_EQ(m_B->GetUnaryAttr(creature_ua_mixtimes), c.countB) << c.why;
        EXPECT_EQ(Money(), c.paymentBack ? money : money - SCreatureMix::GetCost()) << c.why;
        EXPECT_EQ(Seeds(), c.paymentBack ? seeds : seeds - 1) << c.why;
    }
}

TEST_F(MixTest, AnOutcomeIsAskedAgainUntilTheDatabaseAnswers) {
    // Both answers are lost and the first questions fail too: the payment waits, the pending
    // mixes are not drawn meanwhile, a logout waits, and the player set's pass asks again, also
    // while the player logs out; once the database tells that neither pet is there, the cost
    // and the seed come back, once.
    constexpr int32_t kNotSent = 2006;
    constexpr int32_t kLostDuring = 2013;
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    SPlayerSet* set = SGetPlayerSet();
    ASSERT_TRUE(trans != nullptr && set != nullptr);
    const int32_t money = Money();
    const int32_t seeds = Seeds();
    m_Proc.contexts.clear();
    m_Proc.calls.clear();
    Take();
    Mix().SelfMix(m_A->GetId(), m_B->GetId());
    ASSERT_EQ(Finished(), creature_mix_ok);
    const std::vector<std::string> adds = m_Proc.contexts;
    ASSERT_EQ(adds.size(), 2u);
    for (const std::string& add : adds) Answer(add, kLostDuring, 0);
    const uint32_t parents[2] = {m_A->GetId(), m_B->GetId()};
    for (const uint32_t parent : parents) {
        ASSERT_EQ(FindContexts(parent).size(), 1u);
        Answer(FindContexts(parent)[0], kNotSent, 0);
    }
    EXPECT_EQ(QueuedCalls("FindCreatureMix(").size(), 2u) << "asked again only by the pass";
    EXPECT_EQ(Money(), money - SCreatureMix::GetCost());
    EXPECT_EQ(Seeds(), seeds - 1);

    Take();
    Pets().ReqDrawCreature();
    EXPECT_EQ(Count(Take(), "DrawMixFsh"), 1u);
    EXPECT_TRUE(QueuedCalls("GetMixTimeup(").empty()) << "no pending mix is drawn while one is unsure";

    set->Add(Player().GetIndex());
    ASSERT_EQ(set->FindPlayer(Player().GetID()), &Player());
    Player().ReqLogout();
    ASSERT_EQ(trans->TransState(Player().GetID()), 2);
    const size_t before = m_Proc.calls.size();
    trans->PrcocessTask(true);
    EXPECT_EQ(m_Proc.calls.size(), before) << "the final save waits";

    set->TimeTrigger1FPS();
    for (const uint32_t parent : parents) ASSERT_EQ(FindContexts(parent).size(), 2u) << "asked again";
    set->TimeTrigger1FPS();
    for (const uint32_t parent : parents) EXPECT_EQ(FindContexts(parent).size(), 2u) << "one question at a time";
    EXPECT_EQ(Money(), money - SCreatureMix::GetCost());
    for (const uint32_t parent : parents) Answer(FindContexts(parent)[1], 0, 0);
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Seeds(), seeds);
    EXPECT_EQ(m_A->GetUnaryAttr(creature_ua_mixtimes), 0);
    EXPECT_EQ(m_B->GetUnaryAttr(creature_ua_mixtimes), 0);
    for (const uint32_t parent : parents) Answer(FindContexts(parent)[0], 0, 0);
    EXPECT_EQ(Money(), money) << "given back once";
    EXPECT_EQ(Seeds(), seeds);
    set->TimeTrigger1FPS();
    EXPECT_EQ(QueuedCalls("FindCreatureMix(").size(), 4u) << "nothing left to ask";
    Pets().ReqDrawCreature();
    EXPECT_EQ(QueuedCalls("GetMixTimeup(").size(), 1u) << "settled, the pending mixes are drawn again";
    const size_t settled = m_Proc.calls.size();
    trans->PrcocessTask(true);
    EXPECT_GT(m_Proc.calls.size(), settled) << "the final save starts once the mix is settled";
    set->Remove(Player().GetIndex());
}

TEST_F(MixTest, ALogoutWaitsForTheAnswersThatSettleTheMix) {
    // The player leaves right after the mix, before the database answered: the logout pass
    // starts the final save (its first calls to the database) only once both answers came, so
    // the refused mix's cost and seed reach the role's saved record.
    SWorldPlayerTransport* trans = SGetWorldPlayerTransport();
    SPlayerSet* set = SGetPlayerSet();
    ASSERT_TRUE(trans != nullptr && set != nullptr);
    const int32_t money = Money();
    const int32_t seeds = Seeds();
    m_Proc.contexts.clear();
    Take();
    Mix().SelfMix(m_A->GetId(), m_B->GetId());
    ASSERT_EQ(Finished(), creature_mix_ok);
    ASSERT_EQ(m_Proc.contexts.size(), 2u);
    EXPECT_EQ(Money(), money - SCreatureMix::GetCost());
    EXPECT_EQ(Seeds(), seeds - 1);
    set->Add(Player().GetIndex());
    ASSERT_EQ(set->FindPlayer(Player().GetID()), &Player());
    Player().ReqLogout();
    ASSERT_EQ(trans->TransState(Player().GetID()), 2);
    // The pass's database calls, the final save's among them.
    auto passCalls = [&] {
        const size_t before = m_Proc.calls.size();
        trans->PrcocessTask(true);
        return m_Proc.calls.size() - before;
    };
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(passCalls(), 0u) << "the final save waits for answer " << i;
        constexpr int32_t kNotSent = 2006;
        playertest::SFakeResult result;
        result.exeCode = kNotSent;
        result.context = m_Proc.contexts[i];
        Pets().ProcessDbRet(&result);
    }
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(Seeds(), seeds);
    EXPECT_GT(passCalls(), 0u) << "the final save starts once the mix is settled";
    set->Remove(Player().GetIndex());
}

}  // namespace
