// The center's teams with players on three worlds, driven through the manager's request
// methods (the worlds' "CTeamMgr:" calls) and its one-second pass: ids and the pool limit,
// invitations and join requests with their expiry and limits, leaving with succession, the
// modes, groups and text, the summaries, and the rejoin after a login.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "login/zor_cplayer.h"
#include "map/tests/zor_centermaprig.h"
#include "social/tests/zor_centerteamrig.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_scriptrpc.h"
#include "social/zor_centerteammgr.h"
#include "social/zor_cteam.h"
#include "social/zor_friendproto.h"
#include "social/zor_teamproto.h"
#include "tests/support/zor_fakeresult.h"

namespace {

using maptest::Bytes;
using teamtest::Call;
using teamtest::CenterTeamTest;

// World numbers in these tests follow from the rig: player id is placed on world 1 + id % 3, and
// Sent() prefixes each message with that number. Player 1 is thus on world 2, player 2 on world 3,
// player 3 on world 1.
TEST_F(CenterTeamTest, IdsStartBelowTheTopAndWrapToOne) {
    ASSERT_EQ(teams().ReqCreate(1, 0), 1);
    EXPECT_EQ(TeamOf(1)->GetId(), 4294966297u);
    // Sent() drains the queues, so the result is kept once and searched twice; a second call here
    // would find nothing. CrtReg is looked for on world 1, which does not host player 1.
    const auto sent = Sent();
    EXPECT_TRUE(Has(sent, "1 " + Call("TeamMgr:CrtReg", 4294966297u)));
    EXPECT_TRUE(Has(sent, "2 " + Call("TeamMgr:Create", 1u, 4294966297u))) << "to player 1's world";
    // The next id is the last one plus one: 4294967294 gives 4294967295, and the id after that
    // skips 0 and becomes 1.
    teams().SetLastID(4294967294u);
    ASSERT_EQ(teams().ReqCreate(2, 0), 1);
    ASSERT_EQ(teams().ReqCreate(3, 0), 1);
    EXPECT_EQ(TeamOf(2)->GetId(), 4294967295u);
    EXPECT_EQ(TeamOf(3)->GetId(), 1u);
    // Already in a team: 5.
    Drain();
    EXPECT_EQ(teams().ReqCreate(1, 0), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 5u)));
}

// Raises the player limit so that one more player than the team pool holds can be online at once.
class CenterTeamPoolTest : public CenterTeamTest {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which reads maxPlayers and only raises it when it is
        // below 40. The 8 spare places leave room for the late player.
        maxPlayers = int32_t(kTeamPoolSize + 8);
        CenterTeamTest::SetUp();
    }
};

TEST_F(CenterTeamPoolTest, TheTwoThousandFirstTeamIsRefused) {
    // Further players fill the pool with one-member teams.
    for (uint32_t id = kPlayers + 1; id <= kTeamPoolSize; ++id)
        ASSERT_NE(Online(id, ("x" + std::to_string(id)).c_str(), 1), nullptr);
    // Each creation takes one pool slot, since the players stay alone in their teams. The first 32
    // ids come from the rig, the rest from the loop above.
    for (uint32_t id = 1; id <= kTeamPoolSize; ++id) ASSERT_EQ(teams().ReqCreate(id, 0), 1) << id;
    ASSERT_EQ(teams().GetTeamNum(), kTeamPoolSize);
    SCPlayer* late = Online(kTeamPoolSize + 1, "late", 1);
    // Throws away the messages of all the creations, so the refusal is searched for among its own
    // output only.
    Drain();
    EXPECT_EQ(teams().ReqCreate(late->GetID(), 0), 0);
    EXPECT_TRUE(Has(Sent(), "1 " + Call("TeamMgr:ResCode", late->GetID(), 6u)));
    // Player 1 is captain of the first team made; ending it frees the one slot that the late
    // player's second try needs.
    teams().ReqDissmiss(1);
    EXPECT_EQ(teams().ReqCreate(late->GetID(), 0), 1) << "after one team ended";
}

// Each round builds the same three-member team with a different captain, so the heir depends on
// the ids and not on who was invited first.
TEST_F(CenterTeamTest, TheCaptaincyGoesToTheLowestRemainingMember) {
    struct SCase {
        uint32_t captain;
        uint32_t heir;
    };
    // With 7 leaving, 12 and 30 remain and 12 inherits; with 12 or 30 leaving, 7 is the lowest id
    // left.
    for (const SCase& c : {SCase{7, 12}, SCase{12, 7}, SCase{30, 7}}) {
        std::vector<uint32_t> others;
        for (uint32_t id : {7u, 12u, 30u})
            if (id != c.captain) others.push_back(id);
        SCTeam* team = Team(c.captain, others);
        ASSERT_NE(team, nullptr);
        ASSERT_EQ(team->GetTeamMemNum(), 3);
        EXPECT_EQ(teams().ReqLeave(c.captain, 0), 1);
        EXPECT_EQ(team->GetCaptain(), P(c.heir)) << c.captain;
        const auto sent = Sent();
        // The heir is told on his own world: 12 gives 1 + 12 % 3 = 1, while 7 gives world 2.
        EXPECT_TRUE(Has(sent, std::to_string(1 + c.heir % 3) + " " + Call("TeamMgr:SwtCap", c.heir, c.heir)));
        // The last value is 0 for a leave by request; the logout test below expects 1 in the same
        // place.
        EXPECT_TRUE(
            Has(sent, std::to_string(1 + c.captain % 3) + " " + Call("TeamMgr:Leaved", c.captain, 0u)));
        EXPECT_EQ(TeamOf(c.captain), nullptr);
        // The heir is captain now and can end the remaining team of two. Without this the next
        // round's Team() would start with players who are still teamed.
        teams().ReqDissmiss(c.heir);
        Drain();
    }
    // Kicking one's own id hands the captaincy on as well; the captain hears "Kicked".
    SCTeam* team = Team(7, {12, 30});
    EXPECT_EQ(teams().ReqKick(7, 7), 1);
    EXPECT_EQ(team->GetCaptain(), P(12));
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:Kicked", 7u)));
}

TEST_F(CenterTeamTest, ALoneCaptainsLogoutEndsTheTeamWithoutLeaved) {
    ASSERT_EQ(teams().ReqCreate(4, 0), 1);
    // The id is read while the team exists; after the logout the team can only be asked for by id.
    const uint32_t id = TeamOf(4)->GetId();
    Drain();
    P(4)->Offline(0);
    const auto sent = Sent();
    EXPECT_TRUE(Has(sent, "2 " + Call("TeamMgr:Destroy", 4u)));
    EXPECT_TRUE(Has(sent, "1 " + Call("TeamMgr:DtyReg", id)));
    // The loop covers all three worlds, so a Leaved call sent to any of them fails the test.
    for (const std::string& s : sent) EXPECT_EQ(s.find("TeamMgr:Leaved"), std::string::npos);
    EXPECT_EQ(teams().FindTeam(id), nullptr);
    EXPECT_STREQ(P(4)->GetPlayerTeam().GetSavedUUID(), "") << "the team ended";
    // A member who logs out keeps the UUID for the rejoin.
    SCTeam* team = Team(5, {6});
    // Player 5 stays behind as captain, so this team survives the logout and its UUID remains
    // worth keeping.
    P(6)->Offline(0);
    EXPECT_STREQ(P(6)->GetPlayerTeam().GetSavedUUID(), team->GetUUID());
    EXPECT_TRUE(Has(Sent(), "1 " + Call("TeamMgr:Leaved", 6u, 1u)));
}

// The rig sets the invitation expiry time to 30 seconds, and the clock is moved by hand through
// g_SysTime, so the limits are hit exactly and without waiting.
TEST_F(CenterTeamTest, InvitationsExpireAreLimitedAndNotRepeated) {
    SCTeam* team = Team(1, {});
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(teams().ReqInviteId(1, 2), 1);
    EXPECT_TRUE(Has(Sent(), "3 " + Call("TeamMgr:Invite", 2u, "role1", team->GetId(), "")));
    EXPECT_EQ(teams().ReqInviteId(1, 2), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 17u))) << "invited already";
    // At T + 29 the invitation waits; at T + 30 it is refused with event 0 to the invited player.
    g_SysTime = g_SysTime + 29;
    teams().TimeTrigger1FPS();
    EXPECT_TRUE(team->IsInInviting(2));
    Drain();
    g_SysTime = g_SysTime + 1;
    // Moving the clock alone changes nothing; the invitation is dropped by the one-second pass. An
    // age of 30 counts as expired, an age of 29 does not.
    teams().TimeTrigger1FPS();
    EXPECT_FALSE(team->IsInInviting(2));
    const auto sent = Sent();
    EXPECT_TRUE(Has(sent, "3 " + Call("TeamMgr:Event", 0u, 2u, team->GetId())));
    // (The captain's refusal text is team string 32 of the string resources, which this rig lacks.)

    // Invitations are capped at 30; join requests too.
    for (uint32_t id = 2; id <= 31; ++id) EXPECT_EQ(teams().ReqInviteId(1, id), 1) << id;
    Drain();
    // Ids 2 to 31 hold 30 open invitations, player 2 again because his first one expired. Nobody
    // has accepted, so it is the invitation limit that refuses player 32 and not the member limit.
    EXPECT_EQ(teams().ReqInviteId(1, 32), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 6u)));
    SCTeam* other = Team(32, {});
    for (uint32_t id = 2; id <= 31; ++id) EXPECT_EQ(teams().ReqJoin(id, other->GetId()), 1) << id;
    // The repeated request is still answered with 1 although 30 are stored, and the size check
    // below shows that no second entry was added.
    EXPECT_EQ(teams().ReqJoin(2, other->GetId()), 1) << "a second request changes nothing";
    EXPECT_EQ(other->GetRequires().size(), 30u);
    ASSERT_EQ(teams().ReqDissmiss(1), 1);
    ASSERT_EQ(teams().ReqCreate(1, 0), 1);
    Drain();
    EXPECT_EQ(teams().ReqJoin(1, other->GetId()), 0) << "in a team";
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 14u)));
}

// The second argument of ReqCreate, 1, makes the team passive. Such a team may consist of its
// captain alone only while an invitation is open.
TEST_F(CenterTeamTest, APassiveTeamEndsWithItsLastInvitation) {
    ASSERT_EQ(teams().ReqCreate(1, 1), 1);
    SCTeam* team = TeamOf(1);
    // Kept because the team pointer must not be used once the refusal has ended the team.
    const uint32_t id = team->GetId();
    ASSERT_EQ(teams().ReqInviteId(1, 2), 1);
    teams().TimeTrigger1FPS();
    EXPECT_NE(teams().FindTeam(id), nullptr) << "an invitation waits";
    // A last argument of 0 refuses and 1 accepts. The team is gone as soon as this call returns,
    // with no further one-second pass.
    EXPECT_EQ(teams().ReplyInvite(2, id, 0), 1);
    EXPECT_EQ(teams().FindTeam(id), nullptr) << "refused: the passive team ends";
    EXPECT_EQ(TeamOf(1), nullptr);
}

// Mode 0 holds 5 members and mode 1 is filled here to 25. The steps build on each other: the
// groups tested later come from the order in which the players join.
TEST_F(CenterTeamTest, ModesGroupsAndTheTeamText) {
    SCTeam* team = Team(1, {2, 3, 4, 5});
    ASSERT_EQ(team->GetTeamMemNum(), 5);
    Drain();
    EXPECT_EQ(teams().ReqInviteId(1, 6), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 11u))) << "full in mode 0";
    EXPECT_EQ(teams().ReqSwtMod(2, 1), 0);
    EXPECT_TRUE(Has(Sent(), "3 " + Call("TeamMgr:ResCode", 2u, 7u))) << "not the captain";
    ASSERT_EQ(teams().ReqSwtMod(1, 1), 1);
    // World 3 hosts player 2, so this shows the change reaching a member other than the captain
    // who asked for it.
    EXPECT_TRUE(Has(Sent(), "3 " + Call("TeamMgr:SwtMod", 1u, 2u)));
    // The results of the two calls are not checked one by one; a failed join shows up in the
    // member count after the loop.
    for (uint32_t id = 6; id <= 25; ++id) {
        teams().ReqInviteId(1, id);
        teams().ReplyInvite(id, team->GetId(), 1);
    }
    ASSERT_EQ(team->GetTeamMemNum(), 25);
    // Joining members fill groups 0 to 3 with five each: id 13 gives (13 - 1) / 5 = 2. Ids 21 to
    // 25 find all four groups full and stay at -1.
    for (uint32_t id = 1; id <= 25; ++id)
        EXPECT_EQ(team->FindMember(id)->group, id <= 20 ? int32_t((id - 1) / 5) : -1) << id;
    Drain();
    EXPECT_EQ(teams().ReqSwtMod(1, 0), 0);
    EXPECT_TRUE(Has(Sent(), "2 " + Call("TeamMgr:ResCode", 1u, 16u))) << "25 members in mode 0";
    // Groups: a full group or group 4 is refused; the member's own group changes nothing.
    EXPECT_EQ(teams().ReqCG(1, 21, 0), 0);
    EXPECT_EQ(teams().ReqCG(1, 21, 4), 0);
    // Removes the answers to the two refused changes, so the emptiness check below speaks only of
    // the change to the member's own group.
    Drain();
    EXPECT_EQ(teams().ReqCG(1, 6, 1), 1);
    EXPECT_TRUE(Sent().empty()) << "already in group 1";
    // Ids 16 to 20 are the whole of group 3; once they leave, player 21 can move there.
    for (uint32_t id = 16; id <= 20; ++id) EXPECT_EQ(teams().ReqLeave(id, 0), 1);
    Drain();
    EXPECT_EQ(teams().ReqCG(1, 21, 3), 1);
    EXPECT_EQ(team->FindMember(21)->group, 3);
    const Bytes moved = {6, 4, 1, 0, 0, 0};  // to the captain, player 1
    const auto sent = Sent();
    bool binary = false;
    // Sent() returns a message that is not a script call as its raw bytes. The expected 15 bytes
    // are the header and receiver above, the team id and the member id with their low bytes first,
    // and the new group 3.
    for (const std::string& s : sent)
        binary = binary || s == "2 " + std::string(moved.begin(), moved.end()) +
                                    std::string{char(team->GetId()), char(team->GetId() >> 8),
                                                char(team->GetId() >> 16), char(team->GetId() >> 24)} +
                                    std::string{21, 0, 0, 0, 3};
    EXPECT_TRUE(binary) << "MembChgGroup to the captain's world, his id in bytes 2 to 5";

    // A 70-character text is kept as its first 63.
    const std::string text(70, 't');
    Drain();
    EXPECT_EQ(teams().ReqModify(2, 0, 5, 1, text.c_str(), 0, 0, 0), 0);
    EXPECT_TRUE(Has(Sent(), "3 " + Call("TeamMgr:ResCode", 2u, 7u)));
    EXPECT_EQ(teams().ReqModify(1, 0, 5, 1, text.c_str(), 7, 8, 9), 1);
    // The text is cut and not refused: 63 characters and the closing zero fill a 64-byte field.
    EXPECT_EQ(std::string(team->GetText()), text.substr(0, 63));
    const auto edit = Drain();
    ASSERT_FALSE(edit[0].empty());
    // The text field takes bytes 12 to 75 of the message: the last kept character is at 74, its
    // zero at 75, and three more bytes bring the size to 79.
    EXPECT_EQ(edit[0].back().size(), 79u);
    EXPECT_EQ(edit[0].back()[75], 0);
    EXPECT_EQ(edit[0].back()[74], 't');
}

TEST_F(CenterTeamTest, SummaryAndMemberListOfThree) {
    SCTeam* team = Team(1, {2, 3});
    ASSERT_NE(team, nullptr);
    // Level and job are given values different from the other members', so the bytes checked below
    // can only come from player 2's own data.
    P(2)->GetShrData()->ChgWorldShrIData(player_shrw_level, 12);
    P(2)->GetShrData()->ChgWorldShrIData(player_shrw_job, 3);
    EXPECT_EQ(teams().ReqSum(9, team->GetId()), 1) << "any player may ask";
    auto sent = Drain();
    ASSERT_EQ(sent[0].size(), 1u);
    const Bytes& sum = sent[0][0];
    // A 75-byte head is followed by 19 bytes for each member: 75 + 3 * 19 = 132. Player 2's record
    // is the second and starts at byte 94.
    ASSERT_EQ(sum.size(), 132u);
    EXPECT_EQ(sum[0], 6);
    EXPECT_EQ(sum[1], 6);
    EXPECT_EQ(sum[2], 9);
    EXPECT_EQ(sum[74], 5) << "the member limit of mode 0";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sum.data() + 75 + 19)), "role2");
    EXPECT_EQ(sum[75 + 19 + 17], 12);
    // The last byte of a record packs the job into the high four bits and a member mark into the
    // low four: job 3 with mark 1 gives 49. The captain's mark is 2.
    EXPECT_EQ(sum[75 + 19 + 18], (3 << 4) | 1);
    EXPECT_EQ(sum[75 + 18], 2) << "the captain";
    EXPECT_EQ(teams().ReqSearchMemInfo(9, team->GetId()), 1);
    sent = Drain();
    ASSERT_EQ(sent[0].size(), 1u);
    // After the asking player's id, four zero bytes and the member limit 5, each member takes five
    // bytes: his id, low byte first, and the same mark as in the summary, 2 for the captain and 1
    // for the others.
    const Bytes expect = {6, 7, 9, 0, 0, 0, 0, 0, 0, 0, 5, 1, 0, 0, 0, 2, 2, 0, 0, 0, 1, 3, 0, 0, 0, 1};
    EXPECT_EQ(sent[0][0], expect);
    EXPECT_EQ(teams().ReqSum(9, 12345), 0);
    EXPECT_TRUE(Has(Sent(), "1 " + Call("TeamMgr:ResCode", 9u, 4u))) << "an unknown team";
}

TEST_F(CenterTeamTest, TheFirstPassSendsTheUpdateAndRuntimeGoesToOtherWorlds) {
    SCTeam* team = Team(1, {2, 4});  // worlds 2, 3 and 2
    const uint32_t id = team->GetId();
    teams().TimeTrigger1FPS();
    auto sent = Drain();
    const Bytes update = {
        6, 3, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24), 3, 0x10, 2, 0, 0, 0, 0};
    // World 1 hosts no member of this team but must get the update as well.
    for (int w = 0; w < maptest::kWorlds; ++w) {
        EXPECT_NE(std::find(sent[size_t(w)].begin(), sent[size_t(w)].end(), update), sent[size_t(w)].end())
            << w;
    }
    // Member 1 (world 2) this second: to world 3 once, not to its own world.
    size_t runtime[3] = {};
    // The size is tested before m[1] is read, so an empty or one-byte message is never indexed
    // past its end.
    for (int w = 0; w < maptest::kWorlds; ++w)
        for (const Bytes& m : sent[size_t(w)]) runtime[w] += m.size() == 47 && m[1] == 2 ? 1 : 0;
    EXPECT_EQ(runtime[0], 0u);
    EXPECT_EQ(runtime[1], 0u);
    EXPECT_EQ(runtime[2], 1u);
    // The passes take the members in turn, one a second: the first sent player 1's data to world
    // 3, this one sends player 2's to world 2. The update is not repeated.
    teams().TimeTrigger1FPS();
    sent = Drain();
    EXPECT_EQ(sent[1].size(), 1u) << "member 2 (world 3) to world 2 once, nothing else changed";
}

TEST_F(CenterTeamTest, AnEngagedOrMarriedPairWearsTheCoupleStatusWhileTeamed) {
    // Player 2's friend list: role3 married to role2, role4 a plain friend.
    playertest::SFakeResult loaded;
    uint8_t ctx[7];
    // The context of the database answer is seven bytes: three single bytes and then the player
    // id, here 2. No rows are set, so the friend list starts empty and is filled by hand below.
    SByteWriter(ctx, sizeof ctx).U8(2).U8(0).U8(0).U32(2);
    loaded.context.assign(reinterpret_cast<char*>(ctx), sizeof ctx);
    Players().ProcessDbRet(&loaded);
    P(2)->GetShrData()->ChgWorldShrIData(player_shrw_friend_limit, 100);
    SFrdIntimityInfo married, related;
    married.appellation = frdproto::kAppMarried;
    related.appellation = frdproto::kAppRelated;
    for (auto [name, record] : {std::pair{"role3", &married}, std::pair{"role4", &related}}) {
        ASSERT_EQ(P(2)->GetFriends().AddFriend(name, frdproto::kGroupDefault, frdproto::kAppNone), 0) << name;
        const char recordId[frdproto::kRecordIdField] = "record";  // a stored record's whole id field
        P(2)->GetFriends().CreateIntimity(name, recordId, record);
    }
    const std::string on = "Me:AddStatus(4316)", off = "Me:RmvStatusByTpltId(4316)";
    SCTeam* team = Team(2, {4});
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->GetTeamMemNum(), 2);
    // Player 3 is brought in step by step because Team() drains the queues and would discard the
    // status calls under test.
    ASSERT_EQ(teams().ReqInviteId(2, 3), 1);
    Drain();
    ASSERT_EQ(teams().ReplyInvite(3, team->GetId(), 1), 1);
    auto sent = Sent();
    // Only player 2's list holds the marriage record, yet both partners must get the status, each
    // on his own world.
    EXPECT_TRUE(Has(sent, "3 " + Call("PlayerSet:PlayerExc", 2u, on.c_str())))
        << "the member holding the record";
    EXPECT_TRUE(Has(sent, "1 " + Call("PlayerSet:PlayerExc", 3u, on.c_str()))) << "the new member";
    // Exactly two calls: role4 is in the team too, but the plain friend gets nothing and the pair
    // gets nothing twice.
    EXPECT_EQ(std::count_if(
                  sent.begin(), sent.end(),
                  [](const std::string& m) { return m.find("PlayerSet:PlayerExc") != std::string::npos; }),
              2);
    // Role4 leaving takes nothing off; role3 leaving takes the status off both.
    ASSERT_EQ(teams().ReqLeave(4, 0), 1);
    for (const std::string& m : Sent()) EXPECT_EQ(m.find("PlayerSet:PlayerExc"), std::string::npos) << m;
    ASSERT_EQ(teams().ReqLeave(3, 0), 1);
    sent = Sent();
    EXPECT_TRUE(Has(sent, "3 " + Call("PlayerSet:PlayerExc", 2u, off.c_str())));
    EXPECT_TRUE(Has(sent, "1 " + Call("PlayerSet:PlayerExc", 3u, off.c_str())));
    // The records are locals of this test and TearDown removes the players only after they are
    // gone, so they are taken out of the friend list here.
    for (const char* name : {"role3", "role4"}) P(2)->GetFriends().DeleteIntimity(name);
}

// Player 1 keeps the team alive throughout. Each case logs in a new player who was never a member,
// so the saved record alone leads him to the team.
TEST_F(CenterTeamTest, ALoginRejoinsWithin600Seconds) {
    SCTeam* team = Team(1, {2});
    const std::string uuid = team->GetUUID();
    P(2)->Offline(0);
    Drain();
    struct SCase {
        uint32_t age;
        uint32_t war;
        bool joins;
    };
    uint32_t next = 100;
    // An age of exactly 600 seconds still joins and 601 does not. The third case has a fresh
    // record and fails only because of the server's war setting.
    for (const SCase& c : {SCase{600, 0, true}, SCase{601, 0, false}, SCase{0, 1, false}}) {
        SSetSvrInfo(c.war, 0, "");
        SCPlayer* p = Online(next, ("r" + std::to_string(next)).c_str(), 1);
        ++next;
        ASSERT_NE(p, nullptr);
        playertest::SFakeResult result;
        // Built from character lists because a string literal would end at the first zero byte.
        // The id fits into one byte, as the cases use only 100 to 102.
        result.context = std::string{2, 0, 1} + std::string{char(p->GetID()), 0, 0, 0};
        // The 55-byte record holds 2 in byte 0, the save time in bytes 1 to 4 and the UUID from
        // byte 5; the zero fill ends the UUID.
        std::string record(55, '\0');
        record[0] = 2;
        const uint32_t saved = SUnixTimeStamp() - c.age;
        std::memcpy(record.data() + 1, &saved, 4);
        std::memcpy(record.data() + 5, uuid.data(), uuid.size());
        result.rows = {{record}};
        p->ProcessDBRet(&result);
        // Put back before the checks, so the war setting of one case does not carry over into the
        // next.
        SSetSvrInfo(0, 0, "");
        EXPECT_EQ(p->GetTeam() == team, c.joins) << c.age << " " << c.war;
        // Leaves the team with player 1 alone again, so the cases do not add up members.
        if (p->GetTeam() != nullptr) teams().ReqLeave(p->GetID(), 0);
    }
}

// No team has this UUID when the record arrives. For an account with exchangedHere set, the login
// makes a new team under the saved UUID instead of giving up, with the returning player as
// captain.
TEST_F(CenterTeamTest, ACrossServerLoginRecreatesTheTeamUnderItsUUID) {
    const std::string uuid = "0123456789abcdef-saved-team";
    SAccountData account = {};
    account.dbSelector = -1;
    account.exchangedHere = 1;
    std::snprintf(account.account, sizeof account.account, "cross");
    // The player is added directly and not through Online(), so that the account carrying
    // exchangedHere can be passed in. The three calls after the check then set his world and ready
    // state before the record is processed.
    SCPlayer* p = Players().Add(200, account, &conn, "cross-uuid", "crosser", 200, SWorldPos{});
    ASSERT_NE(p, nullptr);
    p->SetInTrans(0);
    p->SetWorldID(1);
    p->ModDataReady(kCPlayerReadyWorld);
    playertest::SFakeResult result;
    result.context = std::string{2, 0, 1, char(200), 0, 0, 0};
    std::string record(55, '\0');
    record[0] = 2;
    const uint32_t saved = SUnixTimeStamp();
    std::memcpy(record.data() + 1, &saved, 4);
    std::memcpy(record.data() + 5, uuid.data(), uuid.size());
    result.rows = {{record}};
    p->ProcessDBRet(&result);
    ASSERT_NE(p->GetTeam(), nullptr);
    EXPECT_EQ(std::string(p->GetTeam()->GetUUID()), uuid);
    EXPECT_EQ(p->GetTeam()->GetCaptain(), p);
    EXPECT_EQ(teams().FindTeam(uuid.c_str()), p->GetTeam()) << "a second returning member finds it";
}

}  // namespace
