// The pet arena of one player, through its database results and requests: the candidate ranges,
// the candidate list and a changed candidate, refused challenges (message 11), both record copies
// with their contexts and the 220-byte result message, the five-record cache, the older result
// layout and the money by rank.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "pet/tests/zor_petworld.h"
#include "pet/zor_creatureactivity.h"
#include "pet/zor_creatureproto.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using pettest::PetWorld;
using playertest::SFakeResult;

constexpr uint32_t kArenaSwitch = 5;

std::string Blob(const SCrtFightCrtInfo& snapshot) {
    // The writer returns how many bytes it wrote; building the string from that length, not up to
    // a terminator, keeps the zeros inside the blob.
    uint8_t b[2 + kCrtFightCrtInfoSize];
    return std::string(reinterpret_cast<char*>(b), SCrtWriteCrtBlob(snapshot, b, sizeof b));
}

SCrtFightCrtInfo Snapshot(const char* uuid, uint32_t templateId, int32_t fightVal) {
    SCrtFightCrtInfo s;
    std::strcpy(s.head.uuid, uuid);
    std::strcpy(s.head.name, "pet");
    s.head.templateId = templateId;
    s.head.level = 1;
    s.attack = 10;
    s.defence = 100;
    s.fightVal = fightVal;
    return s;
}

class ArenaTest : public PetWorld {
protected:
    void SetUp() override {
        PetWorld::SetUp();
        // A fatal failure in the base leaves only the base's SetUp, so it is checked before the
        // world is used.
        if (HasFatalFailure()) return;
        SChgGlobalFuncSwitchEnable(kArenaSwitch, 1);
        m_Shr.ChgCenterShrIData(player_shrc_data_svr, -1);  // the server's own database
        Take();
    }
    void TearDown() override {
        SChgGlobalFuncSwitchEnable(kArenaSwitch, 0);
        PetWorld::TearDown();
    }
    SCreatureActivity& Arena() { return Pets().GetActivity(); }
    // A result of sub-kind sub for the player, as the pet module hands it to the pet list.
    void Answer(uint8_t sub, SFakeResult r, const std::string& tail = "") {
        // A context is the module's id byte, the sub-kind byte, the player's 32-bit id and then a
        // tail that depends on the sub-kind. The result comes by value, so the caller's own copy
        // is not changed.
        r.context.assign({char(kCrtDbResultId), char(sub)});
        const uint32_t id = Player().GetID();
        r.context.append(reinterpret_cast<const char*>(&id), 4);
        r.context += tail;
        Pets().ProcessDbRet(&r);
    }
    static std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    void SetRank(int32_t rank) {
        SFakeResult r;
        // A single cell holds the rank; taking it in also sets off the query for candidates.
        r.rows = {{std::to_string(rank)}};
        Answer(creature_db_setrank, r);
    }
    std::string LastCall() const { return m_Proc.calls.empty() ? "" : m_Proc.calls.back(); }
    // Waits just over the one second that must lie between two challenge requests.
    static void PassChallengeSpacing() { std::this_thread::sleep_for(std::chrono::milliseconds(1010)); }
};

TEST_F(ArenaTest, CandidatesComeFromTheRangeAboveTheOwnRank) {
    struct SCase {
        // The range reaches from 20 ranks above the own one down to it, as 5 to 25 for rank 25.
        // Near the top it starts at 1, and rank 2000 gets 981 to 1001.
        int32_t rank;
        const char* call;
    } cases[] = {{0, "GetRandomCrts(1,7,0,5)"},   // unranked yet: the top six (registration gives 0 here)
                 {7, "GetRandomCrts(1,7,7,5)"},
                 {25, "GetRandomCrts(5,25,25,5)"},
                 {2000, "GetRandomCrts(981,1001,2000,5)"}};
    for (const SCase& c : cases) {
        int32_t low = 0, high = 0;
        SCreatureActivity::GetChallengeRandRange(c.rank, low, high);
        Arena().Init(Player().GetIndex());
        SetRank(c.rank);
        EXPECT_EQ(LastCall(), c.call) << c.rank;
        EXPECT_EQ(Arena().GetSelfRank(), c.rank);
    }
}

TEST_F(ArenaTest, CandidateListAChangedCandidateAndRefusals) {
    SetRank(30);
    ASSERT_NE(Pets().Add(1, 1), nullptr);
    Take();
    SFakeResult list;
    // A row is the owner's name, the rank, the pet's snapshot and a small number sent as one byte.
    // Template 0x10002 goes out as 2, as the message holds its low 16 bits.
    list.rows = {{"Bob", "12", Blob(Snapshot("u-bob", 0x10002, 77)), "2"},
                 {"Cid", "14", Blob(Snapshot("u-cid", 3, 55)), "1"}};
    Answer(creature_db_randomcrts, list);
    auto sent = Family(Take(), creature_msg_challenger);
    ASSERT_EQ(sent.size(), 1u);
    std::string row(26, '\0');
    SByteWriter(row.data(), 26).U16(12).U16(2).Text("Bob", 17).U8(2).U32(77);
    EXPECT_EQ(sent[0].size(), 3u + 52u);
    // The third byte is 1 with a full list and 0 further down, where a single candidate is
    // replaced.
    EXPECT_EQ(sent[0].substr(0, 3), std::string("\x88\x07\x01", 3));
    EXPECT_EQ(sent[0].substr(3, 26), row);

    const size_t before = m_Proc.calls.size();
    Arena().ReqChallenge(12);
    EXPECT_EQ(m_Proc.calls.size(), before) << "within the first second nothing is queued";
    PassChallengeSpacing();
    Arena().ReqChallenge(30);  // the own rank
    // Asking for the own rank starts no challenge but draws new candidates, from 30 - 20 = 10 to
    // 30.
    EXPECT_EQ(LastCall(), "GetRandomCrts(10,30,30,5)");
    PassChallengeSpacing();
    Arena().ReqChallenge(12);
    // A valid challenge first fetches who holds the rank now, since the list shown may be out of
    // date.
    EXPECT_EQ(LastCall(), "GetCreatureByRank(12)");
    ASSERT_EQ(m_Proc.contexts.back().size(), 18u);
    PassChallengeSpacing();
    const size_t calls = m_Proc.calls.size();
    Arena().ReqChallenge(14);
    EXPECT_EQ(m_Proc.calls.size(), calls) << "a challenge is pending";

    // Rank 12 changed hands: the candidate is replaced and shown again, no fight, no count.
    SFakeResult fetched;
    fetched.rows = {{"Dan", "12", Blob(Snapshot("u-dan", 9, 88)), "4"}};
    SFakeResult answer = fetched;
    // The answer goes back with the 18-byte context its own request was queued with; the shorter
    // one built by Answer would not match it.
    answer.context = m_Proc.contexts.back();
    Pets().ProcessDbRet(&answer);
    sent = Family(Take(), creature_msg_challenger);
    ASSERT_EQ(sent.size(), 1u);
    SByteWriter(row.data(), 26).U16(12).U16(9).Text("Dan", 17).U8(4).U32(88);
    EXPECT_EQ(sent[0], std::string("\x88\x07\x00", 3) + row);
    EXPECT_STREQ(Arena().GetChallengeByRank(12)->masterName, "Dan");
    EXPECT_EQ(Arena().GetResidueChallengeCnt(), Arena().GetMaxChallengeCnt());
}

TEST_F(ArenaTest, BothRecordCopiesAndTheFightResultMessage) {
    SetRank(9);
    SCrtFightInfo record;
    SCrtImitateFight(SCrtFightRules(), Snapshot("u-mine", 0x20001, 1), "p", 1, Snapshot("u-bob", 0x30004, 1),
                     "Bob", 2, record);
    SCrtFightResultInfoV2 info;
    info.result = crt_fight_win;
    info.challenger = 1;
    info.money = 150;
    info.rankAfter = 4;
    info.rankChange = 1;
    info.bindMoney = 75;
    ASSERT_TRUE(Arena().SaveFightInfo(record, info, 9));
    // The last argument, 9, travels in the context so that the answer can bring it back.
    EXPECT_EQ(m_Proc.contexts.back(), std::string("\x07\x09", 2) + U32(Player().GetID()) + U32(9));

    uint8_t rb[2 + kCrtFightInfoSize], ib[2 + kCrtFightResultSize];
    const std::string recordBlob(reinterpret_cast<char*>(rb), SCrtWriteFightBlob(record, rb, sizeof rb));
    const std::string resultBlob(reinterpret_cast<char*>(ib), SCrtWriteResultBlob(info, ib, sizeof ib));
    ASSERT_EQ(resultBlob.size(), 17u);
    SFakeResult saved;
    saved.rows = {{"key-1", "p", recordBlob, resultBlob}};
    // The same 9 comes back as the tail, from which the defender's copy below takes its rank after
    // the fight.
    Answer(creature_db_addfight, saved, U32(9));
    auto sent = Family(Take(), creature_msg_fightresult);
    ASSERT_EQ(sent.size(), 1u);
    std::string want(220, '\0');
    SByteWriter w(want.data(), want.size());
    w.U8(136).U8(8).Text("key-1", 50).Text("Bob", 17).U8(2);
    w.Text("u-mine", 50).Text("pet", 17).U16(1).Text("u-bob", 50).Text("pet", 17).U16(4);
    // The first byte packs 0 in its high half and 1 in its low half; money 150, bound money 75 and
    // the rank after, 4, end the 220 bytes.
    w.U8(0 * 16 + 1).U8(1).U32(150).U32(75).U16(4);
    EXPECT_EQ(sent[0], want);
    EXPECT_EQ(Arena().GetFightCacheCnt(), 1u);
    EXPECT_EQ(Arena().GetAllRound(), record.rounds) << "the own fight is being replayed";

    // The defender's copy: sides, result and rank change turned, its rank after in the context.
    std::string ctx = m_Proc.contexts.back();
    // 6 bytes of head, 17 for the defender's zero-filled name and 4 for the rank make 27.
    ASSERT_EQ(ctx.size(), 27u);
    EXPECT_EQ(ctx.substr(6, 17), std::string("Bob") + std::string(14, '\0'));
    EXPECT_EQ(ctx.substr(23), U32(9));
    const std::string& call = m_Proc.calls.back();
    EXPECT_NE(call.find(",'Bob',"), std::string::npos);
    // The blob starts with its layout number 2, then the result; searching from the end skips
    // equal bytes earlier in the call. Offset 3 holds the challenger mark and 12, after two 32-bit
    // fields, the rank change.
    const size_t at = call.rfind(std::string("\x02\x00", 2) + char(crt_fight_lose));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(uint8_t(call[at + 3]), 0) << "not the challenger";
    EXPECT_EQ(uint8_t(call[at + 12]), 2) << "worse";
}

TEST_F(ArenaTest, SixRecordsKeepTheLastFiveAndTheReplayedOneMayGo) {
    for (int i = 0; i < 6; ++i) {
        SCacheCrtFightInfo entry;
        std::snprintf(entry.key, sizeof entry.key, "k%d", i);
        // Rounds i + 1 mark each record, so GetAllRound tells which one is being replayed: k1
        // gives 2.
        entry.record.rounds = uint8_t(i + 1);
        entry.record.selfIdx = i == 5 ? 2 : 0;  // a side index of 2 is cached but never shown
        Arena().PushFightInfo(entry);
        // k0 is looked at while still cached; the sixth push then removes it, the oldest, together
        // with its replay.
        if (i == 0) Arena().DoLookResult("k0");
    }
    EXPECT_EQ(Arena().GetFightCacheCnt(), 5u);
    EXPECT_EQ(Arena().GetAllRound(), 0) << "the replayed record was pushed out";
    Arena().DoLookResult("k0");
    EXPECT_EQ(Count(Take(), "CloseCF"), 1u) << "only the first look found k0";
    Arena().DoLookResult("k1");
    EXPECT_EQ(Arena().GetAllRound(), 2);
    EXPECT_EQ(Arena().GetCrtDamageVal(2, 0), 0);
    EXPECT_EQ(Arena().GetCrtEffectVal(0, 20), 0);
    EXPECT_STREQ(Arena().GetCrtMasterName(2), "");
}

TEST_F(ArenaTest, ResultBlobsOfBothLayouts) {
    struct SCase {
        std::string blob;
        SCrtFightResultInfoV2 want;
    };
    auto old = [](uint8_t result, uint32_t money) {
        std::string b(13, '\0');
        // 13 bytes: layout 1, result, challenger, one 32-bit money, rank and rank change; this
        // layout has no bound money.
        SByteWriter(b.data(), b.size()).U16(1).U8(result).U8(1).U32(money).U32(3).U8(0);
        return b;
    };
    // The old single amount goes to money after a win and to bound money after a loss, so 40
    // changes field with the result.
    SCrtFightResultInfoV2 lost;
    lost.result = crt_fight_lose;
    lost.challenger = 1;
    lost.rankAfter = 3;
    lost.bindMoney = 40;
    SCrtFightResultInfoV2 won = lost;
    won.result = crt_fight_win;
    won.money = 40;
    won.bindMoney = 0;
    // One byte too few, or a lone byte, is refused whole and leaves the defaults.
    const SCase cases[] = {{old(1, 40), lost}, {old(0, 40), won}, {old(1, 40).substr(0, 12), {}}, {"\x02", {}}};
    for (const SCase& c : cases) {
        SCrtFightResultInfoV2 got;
        GetSaveFightResultInfo(reinterpret_cast<const uint8_t*>(c.blob.data()), c.blob.size(), got);
        EXPECT_EQ(got.result, c.want.result);
        EXPECT_EQ(got.money, c.want.money);
        EXPECT_EQ(got.bindMoney, c.want.bindMoney);
        EXPECT_EQ(got.rankAfter, c.want.rankAfter);
    }
}

TEST_F(ArenaTest, MoneyByRankBandAndTheChallengePrice) {
    // Sample bands: rank <= 10 pays 200 - 10 per rank, <= 100 pays 150 - 1 per rank; losers 50 %.
    struct SCase {
        // The per-rank step counts from rank 1: rank 10 pays 200 - 9 x 10 = 110, rank 11 pays 150
        // - 10 = 140, and rank 0 comes to 210. Rank 500 pays 150 - 99 = 51, as rank 100 would, and
        // its half is cut to 25.
        int32_t rank, win, bound;
    } cases[] = {{0, 210, 105}, {1, 200, 100}, {10, 110, 55}, {11, 140, 70}, {500, 51, 25}};
    for (const SCase& c : cases) {
        Arena().Init(Player().GetIndex());
        SetRank(c.rank);
        EXPECT_EQ(Arena().GetAwardMoney(crt_fight_win, 0), c.win) << c.rank;
        EXPECT_EQ(Arena().GetAwardMoney(crt_fight_draw, 0), 0);
        EXPECT_EQ(Arena().GetAwardMoney(crt_fight_lose, 1), c.bound) << c.rank;
    }
    // Sample prices: the 1st purchase 1 x 1, the 2nd 5 x 2, the 3rd to 5th 10 x n, past them 10 x n.
    const int32_t prices[] = {1, 10, 30, 40, 50, 60};
    for (int32_t n = 0; n < 6; ++n) {
        // The task value holds the purchases already made, so n = 2 prices the third: 10 x 3 = 30.
        Player().GetTask().ChgTaskVal(SCreatureActivity::kTaskValBought, uint32_t(n));
        EXPECT_EQ(Arena().GetChallengeIBCost(), prices[n]) << n + 1;
    }
}

}  // namespace
