// The actor's action entry points: the attack-to-act table, the jump, cast and hurt
// messages with their receivers, specials, dodges and catches.
#include <gtest/gtest.h>

#include <functional>

#include "actor/zor_npc.h"
#include "actor/zor_npcatktool.h"
#include "runtime/zor_logicmath.h"
#include "zor_actorworld.h"

namespace {

using actortest::Bytes;

// The low byte goes first, as in the messages: 0x0102 gives 02 01 00 00. The last shift needs no
// mask because v is unsigned and has 32 bits.
std::string U32(uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// Both ends of each run are tested, since each run has its own offset: 0 to 31 add 66, 32 to 41
// add 169, 42 to 51 add 181 and 52 to 66 add 183. Ids outside give -1.
TEST(NpcAtkToolTest, AttackIdsMapToActsInFourRuns) {
    SNpcAtkToolInit();
    const struct {
        int32_t atk, act;
    } cases[] = {{0, 66},   {31, 97},  {32, 201}, {41, 210}, {42, 223}, {51, 232},
                 {52, 235}, {66, 249}, {67, -1},  {-1, -1},  {1000, -1}};
    for (const auto& c : cases) EXPECT_EQ(SNpcAttackId2ActId(c.atk), c.act) << c.atk;
}

// A wolf at (1000, 2000, 30) facing 0x1234 on a map with two players near it: the first
// one's body is the actor of the own-client cases.
class NpcActTest : public actortest::ActorWorld {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the failure is checked
    // before the world is used.
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
        SMap* map = AddMap(7);
        m_Wolf = Make(11);
        ASSERT_NE(m_Wolf, nullptr);
        Place(m_Wolf, map, {1000, 2000, 30});
        m_Wolf->SetDir(0x1234);
        m_Me = &AddPlayer(map, {1100, 2000, 0});
        m_Other = &AddPlayer(map, {1200, 2000, 0});
        // Drops whatever the setup itself sent, so that a test sees only its own messages.
        Clear();
    }
    void Clear() {
        m_Me->connection.sent.clear();
        m_Other->connection.sent.clear();
    }
    std::string Wolf() const { return U32(m_Wolf->GetId()); }
    std::string Pos() const { return U32(1000) + U32(2000) + U32(30); }

    SNpc* m_Wolf = nullptr;
    // Points into an object the fixture holds by unique_ptr, so adding further players does not
    // move it.
    TestPlayer* m_Me = nullptr;
    TestPlayer* m_Other = nullptr;
};

// Each case sends one message and compares everything both connections received, so a wrong byte,
// a wrong receiver and a message sent twice all fail.
TEST_F(NpcActTest, MessagesAreByteExactAndReachTheirReceivers) {
    SNpc* body = m_Me->body;
    const std::string me = U32(body->GetId());
    struct Case {
        const char* what;
        std::function<void()> send;
        std::string bytes;
        bool toMe, toOther;
    };
    // Multi-byte numbers are low byte first, and negative ones two's complement. In the jump the
    // vector takes 16 bits a part: -2 is FE FF and 400 is 90 01. Level 2 with flags 5 packs into
    // one byte as 2 << 4 | 5 = 0x25.
    const Case cases[] = {
        {"jump (63): facing, position, vector, level << 4 | flags",
         [&] {
             m_Wolf->BroadcastJump({-2, 3, 400}, 2, 5);
         },
         Bytes({63}) + Wolf() + Bytes({0x34, 0x12}) + Pos() + Bytes({0xFE, 0xFF, 3, 0, 0x90, 0x01, 0x25}),
         true, true},
        {"cast effect (66) broadcast, aimed at a body", [&] { m_Wolf->CastEF(0x0102, 1, body); },
         Bytes({66}) + Wolf() + Bytes({2, 1}) + me, true, true},
        {"cast effect (66) of a body to its own client, no target", [&] { body->CastEF(9, 0, nullptr); },
         Bytes({66}) + me + Bytes({9, 0}) + U32(0), true, false},
        {"cast result (87) of an NPC is broadcast: second argument first",
         [&] { m_Wolf->SyncCastResult(1, 2, 0); }, Bytes({87}) + Wolf() + Bytes({2, 1}), true, true},
        {"cast result (87) of a body to its own client", [&] { body->SyncCastResult(3, 4, 0); },
         Bytes({87}) + me + Bytes({4, 3}), true, false},
        {"knock-away (38): position, the arguments, ministun type, eleventh last",
         [&] { m_Wolf->ForceHurtawayWithSync(0x0A0B, 1, 2, 3, 4, 5, 6); },
         Bytes({38}) + Wolf() + Pos() + Bytes({0x0B, 0x0A, 1, 0, 2, 0, 3, 0, 4, 0, 5, 6}) + U32(0) +
             Bytes({0, 0, 0xFF}),
         true, true},
        {"dizzy cancel (39) of an NPC is broadcast even when not asked",
         [&] { m_Wolf->SyncHurtDizzCancel(0); }, Bytes({39}) + Wolf(), true, true},
        {"dizzy cancel (39) of a body to its own client", [&] { body->SyncHurtDizzCancel(0); },
         Bytes({39}) + me, true, false},
    };
    // Written out by hand as a check on the expected strings themselves. The jump is 1 + 4 + 2 +
    // 12 + 6 + 1 = 26 bytes.
    const size_t lengths[] = {26, 11, 11, 7, 7, 36, 5, 5};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        Clear();
        c.send();
        EXPECT_EQ(c.bytes.size(), lengths[i]) << c.what;
        EXPECT_EQ(m_Me->connection.sent,
                  c.toMe ? std::vector<std::string>{c.bytes} : std::vector<std::string>{})
            << c.what;
        EXPECT_EQ(m_Other->connection.sent,
                  c.toOther ? std::vector<std::string>{c.bytes} : std::vector<std::string>{})
            << c.what;
    }
    // An NPC's cast effect that is not broadcast reaches nobody.
    Clear();
    // The wolf has no client of its own, so without the broadcast flag there is no receiver left.
    m_Wolf->CastEF(7, 0, nullptr);
    EXPECT_TRUE(m_Me->connection.sent.empty());
    EXPECT_TRUE(m_Other->connection.sent.empty());
}

TEST_F(NpcActTest, SpecialsJumpsAndDodgesGoThroughTheActionMachine) {
    SNpcAction& act = m_Wolf->GetAction();
    constexpr int32_t kHurtAct = 6;                           // an act of the sample wolf's figure
    m_Wolf->StartSpecial(kHurtAct, 3, 1, 1, 1, 0, -1, 1, 0);  // a2 of 3 is refused
    EXPECT_FALSE(m_Wolf->IsDoSpecial(-1));
    m_Wolf->StartSpecial(120, 0, 1, 1, 1, 0, -1, 1, 0);
    EXPECT_FALSE(m_Wolf->IsDoSpecial(-1)) << "the figure lacks act 120";
    // The same call as the first with a2 at 0 is accepted, which shows that a2 alone caused that
    // refusal.
    m_Wolf->StartSpecial(kHurtAct, 0, 1, 1, 1, 0, -1, 1, 0);
    EXPECT_TRUE(m_Wolf->IsDoSpecial(kHurtAct));
    EXPECT_TRUE(m_Wolf->IsDoSpecial(-1));
    EXPECT_FALSE(m_Wolf->IsDoSpecial(121));
    m_Wolf->OnTakeDrug(-1);  // only while standing or running
    EXPECT_TRUE(m_Wolf->IsDoSpecial(kHurtAct));
    // Back to standing, the state in which a drug may be taken, so the next two calls are not
    // turned away for the special.
    m_Wolf->EndSpecial();
    EXPECT_EQ(act.GetDoing(), npc_doing_stand);
    m_Wolf->OnTakeDrug(-2);
    EXPECT_EQ(act.GetDoing(), npc_doing_stand);
    m_Wolf->OnTakeDrug(-1);  // out of fight: act 250, which the figure lacks
    EXPECT_EQ(act.GetDoing(), npc_doing_stand);

    m_Wolf->ForceJump(0, 0x4000, 0, 1, 77, 0);  // the wolf's figure has no jump act
    EXPECT_FALSE(act.IsActJumping());
    EXPECT_EQ(m_Wolf->GetDir(), 0x4000u) << "the turn comes first";

    m_Wolf->ForceDodge(0x2000, 1, 2);
    EXPECT_EQ(act.GetDoing(), npc_doing_dodge);
    EXPECT_EQ(act.GetDodgeKind(), 2);
    EXPECT_EQ(m_Wolf->GetDir(), 0x2000u);

    // Weakness 3 is recorded as bit 3 and 8 is ignored, so the attribute ends as exactly 8, the
    // value of 1 << 3.
    m_Wolf->EnableWeakness(3, 1);
    m_Wolf->EnableWeakness(8, 1);
    EXPECT_EQ(m_Wolf->GetUnaryAttr(npc_unary_weakness), 1 << 3);
}

// The hold is kept on both sides, victim and catcher, and the steps build on each other: the wolf
// stays held through the refused releases until CancelCatched.
TEST_F(NpcActTest, ACatchHoldsTheVictimUntilReleased) {
    SNpc* body = m_Me->body;
    EXPECT_FALSE(m_Wolf->CanbeCatchedBy(nullptr));
    EXPECT_FALSE(m_Wolf->CanbeCatchedBy(m_Wolf));
    EXPECT_TRUE(m_Wolf->CanbeCatchedBy(body));
    // Called on the victim with the catcher as argument; the wolf is the one held.
    m_Wolf->ForceCatched(body, 0, 0);
    EXPECT_TRUE(m_Wolf->IsCatched());
    EXPECT_EQ(m_Wolf->GetCatcher(), body);
    EXPECT_FALSE(m_Wolf->CanbeCatchedBy(m_Other->body)) << "another catcher holds it";
    body->ForceThrow(1);  // holds nothing: the body never saw a successful catch
    EXPECT_TRUE(m_Wolf->IsCatched());
    m_Wolf->ReqCancelCatched();  // only a body may ask
    EXPECT_TRUE(m_Wolf->IsCatched());
    // The roles are now reversed, with the body as victim, to show that a body's own request does
    // free it.
    body->ForceCatched(m_Wolf, 0, 0);
    body->ReqCancelCatched();
    EXPECT_FALSE(body->IsCatched());
    // Unlike the request above, this works on an NPC too.
    m_Wolf->CancelCatched(0);
    EXPECT_FALSE(m_Wolf->IsCatched());
    EXPECT_EQ(body->GetCatchedTime(), -1);
}

}  // namespace
