// The center map manager with a center and three worlds in one process: world choice by EF,
// ids, channel choice, exchange and recycling, the life of a copy through every world's answer,
// tickets, world-side creation requests, the start counter and the arrangement dump.
#include "map/zor_centermapmgr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "league/zor_cleagueobj.h"
#include "login/tests/zor_logintestkit.h"
#include "map/tests/zor_centermaprig.h"
#include "script/zor_scriptenv.h"
#include "social/zor_centerteammgr.h"

namespace {

using namespace maptest;

// Drives the center's map manager by calling it directly and by feeding it messages as if from
// worlds, then checks its registry and the messages queued per world. Drain takes what has been
// queued, so a test drains before the step whose messages it wants to count; entry w - 1 of the
// result belongs to world w. Key sends the short messages that name a copy by template and id,
// FromWorld sends raw bytes. The two helpers cover the ends of a copy's life: Channel makes a
// Field channel with a chosen load, EndCopy plays the worlds' side of its removal.
class CenterMapMgrTest : public CenterMapRig {
protected:
    // A channel of Field with n players, made on the world the manager chooses.
    uint32_t Channel(int32_t players, int32_t recycle = 0) {
        const uint32_t id = mgr().CreateInstance(kField, 0, 0);
        // The load is written straight into the shared block, the same place the manager reads it
        // from when it chooses, exchanges or recycles channels. A refused creation has id 0 and no
        // block, so the helper hands back 0 too.
        SCenterInstanceShrData* block = mgr().FindInstShrData(kField, id);
        if (block == nullptr) return 0;
        block->ChgComData(kInstShrPlayerCnt, players);
        block->ChgComData(kInstShrRecycleReq, recycle);
        return id;
    }
    // Every world's own unregistration after the hosting world's destruction of the copy.
    void EndCopy(uint32_t tmpl, uint32_t id) {
        // The host is read before the first message goes out, because the last answer removes the
        // registration this pointer leads to. The copy must be registered when the helper is
        // called.
        const uint32_t host = mgr().FindInstReg(tmpl, id)->worldId;
        Key(host, kInstW2CDestroyed, tmpl, id);
        Key(host, kInstW2CUnreged, tmpl, id);
        // The host reports twice in all: once for its own unregistration above and once here, as
        // one of the worlds answering the notice that went to all of them.
        for (uint32_t w = 1; w <= kWorlds; ++w) Key(w, kInstW2CUnreged, tmpl, id);
    }
};

TEST_F(CenterMapMgrTest, IdsStartBelowTheTopAndWrapToOne) {
    // The first id is 2^32 - 999. The loop's 997 calls reach 4294967294, the next call gives the
    // top value 4294967295, and the one after it skips 0 because 0 means "no copy" to callers.
    EXPECT_EQ(mgr().GenId(), 4294966297u);
    for (int i = 0; i < 997; ++i) mgr().GenId();
    EXPECT_EQ(mgr().GenId(), 4294967295u);
    EXPECT_EQ(mgr().GenId(), 1u) << "0 is never handed out";
    EXPECT_EQ(mgr().GenId(), 2u);
}

TEST_F(CenterMapMgrTest, NewCopiesGoToTheConnectedWorldWithTheLowestEF) {
    // Built up world by world: 120 on world 1, 80 on worlds 2 and 3.
    const auto only = [&](uint32_t world) {
        // With a single world connected the manager has no choice, so the loads of the three
        // worlds can be set up exactly. EF stays with a world while it is disconnected, as the
        // checks after the last step show.
        for (uint32_t w = 1; w <= kWorlds; ++w)
            w == world ? mgr().OnWorldConnect(w) : mgr().OnWorldDisconnect(w);
    };
    only(1);
    ASSERT_NE(mgr().CreateInstance(kRuin, 0, 0), 0u);  // 70 + 50
    only(2);
    ASSERT_NE(mgr().CreateInstance(kArena, 0, 0), 0u);  // 30 + 50
    only(3);
    ASSERT_NE(mgr().CreateInstance(kArena, 0, 0), 0u);
    EXPECT_EQ(mgr().GetWorldEF(1), 120);
    EXPECT_EQ(mgr().GetWorldEF(2), 80);
    // Mask 7 connects all three: worlds 2 and 3 tie at 80 and the lower number wins. Mask 5 leaves
    // worlds 1 and 3, so 80 beats 120 and world 3 is taken. Mask 0 leaves none, and the answer is
    // 0.
    const struct {
        uint32_t connected;  // bit w - 1
        uint32_t world;
    } cases[] = {{7, 2}, {6, 2}, {5, 3}, {1, 1}, {0, 0}};
    for (const auto& c : cases) {
        for (uint32_t w = 1; w <= kWorlds; ++w)
            (c.connected >> (w - 1) & 1) != 0 ? mgr().OnWorldConnect(w) : mgr().OnWorldDisconnect(w);
        EXPECT_EQ(mgr().FindWorldForInsArrange(kRuin), c.world) << c.connected;
        // Template 513 lies past the last valid one, 512, and finds no world whatever is
        // connected.
        EXPECT_EQ(mgr().FindWorldForInsArrange(513), 0u);
    }
    EXPECT_EQ(mgr().CreateInstance(kRuin, 0, 0), 0u) << "no world connected";
}

TEST_F(CenterMapMgrTest, ACopyIsOrderedOnItsWorldAndAnnouncedToAll) {
    // With world 1 out, worlds 2 and 3 are both empty and the tie goes to world 2, which the
    // checks below rely on.
    mgr().OnWorldDisconnect(1);
    const int32_t values[] = {11, 12};
    const uint32_t id = mgr().CreateInstance(kRuin, 2, 3, nullptr, 0, nullptr, values, 2);
    ASSERT_EQ(id, 4294966297u);
    const SCenterMapMgr::SInstanceReg* reg = mgr().FindInstReg(kRuin, id);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->worldId, 2u);
    EXPECT_EQ(reg->shrData.GetComData(kInstShrCreateTime), 1000000);
    EXPECT_EQ(reg->shrData.GetComData(kInstShrSoleReg), 1);
    const auto sent = Drain();
    // World 2 hosts the copy, so it gets the creation order first and the registration notice
    // after it; the order of the two is checked by reading entry 0 here and the last entry further
    // down.
    ASSERT_EQ(sent[1].size(), 2u);
    SInstCreateMsg order;
    ASSERT_TRUE(SInstCreateMsg::Read(sent[1][0].data(), int32_t(sent[1][0].size()), order));
    EXPECT_EQ(sent[1][0].size(), size_t(kInstCreateMsgLen));
    EXPECT_EQ(order.instanceId, id);
    EXPECT_EQ(order.level, 2);
    EXPECT_EQ(order.mode, 3);
    EXPECT_EQ(order.ownerType, kInstOwnerNone);
    EXPECT_EQ(order.poolIndex, reg->mapIndex);
    EXPECT_NE(SGetMapBlock(order.poolIndex), nullptr);
    // The message carries the shared block as an address value. Converting it back must give the
    // block inside the registration itself, not a copy, since host and center work on the same
    // memory.
    EXPECT_EQ(SInstShrDataFromAddr(order.shrData), &reg->shrData);
    EXPECT_EQ(order.values[0], 11);
    EXPECT_EQ(order.values[1], 12);
    // Two values were passed in; the slots after them must read 0 rather than leftover bytes.
    EXPECT_EQ(order.values[2], 0);
    // The notice also goes to world 1, although it is disconnected here, and carries the same
    // block address as the host's order.
    for (int w = 0; w < kWorlds; ++w) {
        const Bytes& notice = sent[size_t(w)].back();
        SInstRegMsg reg2;
        ASSERT_TRUE(SInstRegMsg::Read(notice.data(), int32_t(notice.size()), reg2)) << w;
        EXPECT_EQ(notice[1], kInstC2WReg);
        EXPECT_EQ(reg2.shrData, order.shrData);
    }
    // A channel copy goes at level -1 and a second copy of the template is not the only one.
    const uint32_t c1 = mgr().CreateInstance(kField, 2, 0);
    // Channel maps number their copies from 1 on their own, apart from the large ids of GenId that
    // the Ruin copy used.
    EXPECT_EQ(c1, 1u);
    SInstCreateMsg channel;
    const auto again = Drain();
    const std::vector<Bytes>& host = again[mgr().FindInstReg(kField, c1)->worldId - 1];
    ASSERT_TRUE(SInstCreateMsg::Read(host[0].data(), int32_t(host[0].size()), channel));
    EXPECT_EQ(channel.level, -1);
    EXPECT_EQ(mgr().FindInstShrData(kField, mgr().CreateInstance(kField, 0, 0))->GetComData(kInstShrSoleReg),
              0);
}

TEST_F(CenterMapMgrTest, ADestroyedCopyStaysUntilEveryWorldHasAnswered) {
    const uint32_t id = mgr().CreateInstance(kRuin, 0, 0);
    const uint32_t host = mgr().FindInstReg(kRuin, id)->worldId;
    // The host's EF is kept now because the copy's weight must be gone again at the end: the final
    // value is this one less CalcMapEFVal of the template.
    const int32_t ef = mgr().GetWorldEF(host);
    Drain();
    // A world's request to destroy does not remove anything by itself. The center turns it into a
    // destroy order for the host, and the copy ends when the host reports it destroyed.
    Key(host, kInstW2CReqDestroy, kRuin, id);
    auto sent = Drain();
    ASSERT_EQ(sent[host - 1].size(), 1u);
    // The order is 8 bytes, little-endian: the template in two bytes, then the id in four.
    // 4294966297 is 0xFFFFFC19, hence 19 FC FF FF.
    EXPECT_EQ(sent[host - 1][0], (Bytes{2, kInstC2WDestroy, kRuin, 0, 0x19, 0xFC, 0xFF, 0xFF}));
    Key(host, kInstW2CDestroyed, kRuin, id);
    // From here the copy no longer counts as existing, yet its registration and shared block are
    // still there, which FindInstReg and the block reads below depend on.
    EXPECT_FALSE(mgr().IsInstanceExist(kRuin, id));
    sent = Drain();
    for (int w = 0; w < kWorlds; ++w) {
        ASSERT_EQ(sent[size_t(w)].size(), 1u) << "one UnregInstance per world";
        EXPECT_EQ(sent[size_t(w)][0][1], kInstC2WUnreg);
    }
    // The hosting world's own unregistration and then the answers of every world: each world's
    // block stays readable until that world has answered, in any order of the answers.
    const SCenterInstanceShrData* block = mgr().FindInstShrData(kRuin, id);
    // The first message is the host's own unregistration, the second its answer to the notice.
    // Together they settle the host alone, so the count of answered worlds starts at 1 and the
    // registration must survive both.
    Key(host, kInstW2CUnreged, kRuin, id);
    Key(host, kInstW2CUnreged, kRuin, id);
    uint32_t answered = 1;
    // The answers come in from the highest world down, and the registration is checked before each
    // one, so that it may vanish with the last answer and not earlier.
    for (uint32_t w = kWorlds; w >= 1; --w) {
        if (w == host) continue;
        ASSERT_NE(mgr().FindInstReg(kRuin, id), nullptr) << answered << " worlds answered";
        EXPECT_EQ(block->GetComData(kInstShrPlayerCnt), 0);  // a world still holding it reads it
        Key(w, kInstW2CUnreged, kRuin, id);
        ++answered;
    }
    EXPECT_EQ(mgr().FindInstReg(kRuin, id), nullptr);
    EXPECT_EQ(mgr().GetWorldEF(host), ef - SCenterMapMgr::CalcMapEFVal(kRuin));
    Key(1, kInstW2CUnreged, kRuin, id);  // a late answer finds nothing
    EXPECT_TRUE(Drain()[0].empty());
}

TEST_F(CenterMapMgrTest, ChannelIdsAreReusedLowestFirst) {
    for (uint32_t want : {1u, 2u, 3u, 4u}) EXPECT_EQ(mgr().CreateInstance(kField, 0, 0), want);
    EndCopy(kField, 3);
    // GenChnIdFor names the lowest free channel id without taking it: the creation on the next
    // line still receives 3.
    EXPECT_EQ(mgr().GenChnIdFor(kField), 3u);
    EXPECT_EQ(mgr().CreateInstance(kField, 0, 0), 3u);
    for (uint32_t c = 5; c <= 64; ++c) ASSERT_EQ(mgr().CreateInstance(kField, 0, 0), c);
    EXPECT_EQ(mgr().CreateInstance(kField, 0, 0), 0u) << "all 64 in use";
    EXPECT_EQ(mgr().GenChnIdFor(513), 0u);
}

TEST_F(CenterMapMgrTest, PlayersGoToTheLeastFilledChannelWithRoom) {
    // The ids are 1, 2 and 3 in this order. Channel 1 is full at 100 players; channel 2 has 40 and
    // a pending recycle request.
    const uint32_t full = Channel(100), asked = Channel(40, 1), third = Channel(60);
    const struct {
        int32_t thirdPlayers;
        uint32_t create, allowRequested;
        uint32_t want;  // 0: none; 4: a new channel
    } cases[] = {
        {60, 0, 1, 3},   // the requested channel is only a fallback
        {100, 0, 1, 2},  // ... taken when requests are allowed
        {100, 0, 0, 0},  // no room and no creation
        {100, 1, 0, 4},  // no room: a new channel
    };
    for (const auto& c : cases) {
        mgr().FindInstShrData(kField, third)->ChgComData(kInstShrPlayerCnt, c.thirdPlayers);
        uint32_t id = 99;
        const uint32_t world =
            mgr().FindEnterableChlWorld(kField, 2147483647, c.create, &id, c.allowRequested);
        // The id counts as an answer only with a world other than 0, so a failed search is
        // compared as 0 whatever was left in id.
        EXPECT_EQ(world != 0 ? id : 0u, c.want) << c.thirdPlayers << " " << c.create << c.allowRequested;
        if (world != 0) {
            EXPECT_EQ(world, mgr().FindInstReg(kField, id)->worldId);
        }
    }
    EXPECT_EQ(full, 1u);
    EXPECT_EQ(asked, 2u);
    uint32_t id = 7;
    EXPECT_EQ(mgr().FindEnterableChlWorld(kRuin, 100, 1, &id, 1), 0u) << "not a channel map";
    EXPECT_EQ(id, 7u);
    // The two searches treat id differently on failure: the channel search above left the caller's
    // 7 alone, while this one stores the id it was asked for, 5, and still returns no world.
    EXPECT_EQ(mgr().FindEnterableInsWorld(kRuin, 5, &id), 0u);
    EXPECT_EQ(id, 5u);
}

TEST_F(CenterMapMgrTest, AnExchangeOffersAChannelWithAtLeast21FewerPlayers) {
    const uint32_t held = Channel(30), other = Channel(9);
    // 30 - 9 = 21 players fewer is just enough to move. With 10 in the other channel the gap is 20
    // and the held channel is returned.
    EXPECT_EQ(mgr().FindExchangeInst(kField, held), other);
    mgr().FindInstShrData(kField, other)->ChgComData(kInstShrPlayerCnt, 10);
    EXPECT_EQ(mgr().FindExchangeInst(kField, held), held);
    EXPECT_EQ(mgr().FindExchangeInst(kField, 40), 40u) << "an unregistered channel is kept";
    // A map without channels has nothing to exchange, so the id comes back as given; a template
    // out of range gives 0 instead.
    EXPECT_EQ(mgr().FindExchangeInst(kRuin, 8), 8u);
    EXPECT_EQ(mgr().FindExchangeInst(513, 8), 0u);
}

TEST_F(CenterMapMgrTest, TheRecyclePassAsksOneEmptyChannelToClose) {
    // The recycle line is set to 10 players: channels a and b with 5 and 3 are under it, c with 50
    // is not.
    SChgCenterComShrData(kChnlRecycleShrSlot, 10);
    const uint32_t a = Channel(5), b = Channel(3), c = Channel(50);
    Channel(2);  // young: never the candidate
    mgr().FindInstShrData(kField, 4)->ChgComData(kInstShrCreateTime, 1000000);
    // These three are made 180 seconds old while the fourth keeps the current time 1000000.
    // Without the change all four would count as young and no channel would be asked.
    for (uint32_t id : {a, b, c})
        mgr().FindInstShrData(kField, id)->ChgComData(kInstShrCreateTime, 1000000 - 180);
    // A count of 1 here holds channel a back from recycling, which leaves b as the one candidate
    // of the pass.
    mgr().FindInstShrData(kField, a)->ChgComData(kInstShrNoRecycleCnt, 1);
    mgr().TimeTrigger1FPS();
    EXPECT_EQ(mgr().FindInstShrData(kField, b)->GetComData(kInstShrRecycleReq), 1);
    for (uint32_t id : {a, c, 4u})
        EXPECT_EQ(mgr().FindInstShrData(kField, id)->GetComData(kInstShrRecycleReq), 0);
    // Nothing new while that request is pending, however many passes run.
    mgr().FindInstShrData(kField, a)->ChgComData(kInstShrNoRecycleCnt, 0);
    for (int i = 0; i < 3; ++i) mgr().TimeTrigger1FPS();
    EXPECT_EQ(mgr().FindInstShrData(kField, a)->GetComData(kInstShrRecycleReq), 0);
    // Lane's capacity 10 is not above twice the line: never recycled.
    for (int i = 0; i < 3; ++i) mgr().CreateInstance(kLane, 0, 0);
    for (int i = 0; i < 3; ++i) mgr().TimeTrigger1FPS();
    for (uint32_t id = 1; id <= 3; ++id)
        EXPECT_EQ(mgr().FindInstShrData(kLane, id)->GetComData(kInstShrRecycleReq), 0);
}

TEST_F(CenterMapMgrTest, OwnersGetTheirTicketsAndLoseThemWithTheCopy) {
    SCPlayer* owner = Online(21, "owner-uuid", 2);
    ASSERT_NE(owner, nullptr);
    // The copy is made for the player named by uuid, and the manager itself writes the ticket; the
    // test never sets it.
    const uint32_t keep = mgr().CreateInstance(kKeep, 1, 0, "owner-uuid", 0, nullptr, nullptr, 0);
    ASSERT_NE(keep, 0u);
    EXPECT_EQ(owner->GetInstance().GetInstanceID(kKeep), keep) << "re-enterable: the owner keeps it";
    EXPECT_FALSE(mgr().IsInstanceNeedAutoReg(kKeep, keep));
    SCenterTeamMgr& teams = *SGetCenterTeamMgr();
    ASSERT_EQ(teams.Create(owner, 0), 0);
    // Here the owner is a team, given by id, so the ticket lands in the team's store and not in
    // the player's.
    const uint32_t teamCopy =
        mgr().CreateInstance(kRuin, 0, 0, nullptr, owner->GetTeam()->GetId(), nullptr, nullptr, 0);
    EXPECT_EQ(owner->GetTeam()->GetInstTickets().GetInstanceID(kRuin), teamCopy);
    // Unknown owners: nothing registered.
    const size_t ruins = mgr().GetRegCount(kRuin);
    // An owner that cannot be found by team id, uuid or league name refuses the whole creation
    // with 0; the copy is not made ownerless instead.
    EXPECT_EQ(mgr().CreateInstance(kRuin, 0, 0, nullptr, 12345, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(mgr().CreateInstance(kKeep, 0, 0, "nobody", 0, nullptr, nullptr, 0), 0u);
    EXPECT_EQ(mgr().CreateInstance(kLand, 0, 0, nullptr, 0, "league", nullptr, 0), 0u);
    EXPECT_EQ(mgr().GetRegCount(kRuin), ruins);
    // Ending the copies must also clear the tickets of player and team, or they would lead to
    // copies that are gone.
    EndCopy(kKeep, keep);
    EndCopy(kRuin, teamCopy);
    EXPECT_EQ(owner->GetInstance().GetInstanceID(kKeep), 0u);
    EXPECT_EQ(owner->GetTeam()->GetInstTickets().GetInstanceID(kRuin), 0u);
}

TEST_F(CenterMapMgrTest, TicketsLeadLeagueOverTeamOverOwn) {
    SCPlayer* p = Online(31, "p-uuid", 3);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(SGetCenterTeamMgr()->Create(p, 0), 0);
    // Three separate copies of one template let the returned id show which of the three tickets
    // was used.
    const uint32_t own = mgr().CreateInstance(kRuin, 0, 0), team = mgr().CreateInstance(kRuin, 0, 0),
                   league = mgr().CreateInstance(kRuin, 0, 0);
    SCLeagueObj guild;
    p->GetLeague().SetLeagueObj(&guild);
    p->GetInstance().SetInstanceID(kRuin, own);
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kRuin), own);
    p->GetTeam()->GetInstTickets().SetInstanceID(kRuin, team);
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kRuin), team);
    guild.GetInstTickets().SetInstanceID(kRuin, league);
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kRuin), team) << "a league not in the valid state";
    // The league's ticket was already stored and ignored; changing the state to 1 is what brings
    // it ahead of the team's.
    guild.SetUnaryAttr(league_unary_state, 1);
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kRuin), league);
    // The league object is a local of this test, so the player must let go of it before it goes
    // out of scope. It also takes the league's ticket out of the order for the checks below.
    p->GetLeague().SetLeagueObj(nullptr);
    // A stale own ticket is cleared: a copy with a recycle request, then one that is gone.
    SGetCenterTeamMgr()->Destroy(p->GetTeam());
    mgr().FindInstShrData(kRuin, own)->ChgComData(kInstShrRecycleReq, 1);
    // The lookup changes state: it finds the recycle request, returns 0 and drops the ticket, so
    // the store reads 0 afterwards.
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kRuin), 0u);
    EXPECT_EQ(p->GetInstance().GetInstanceID(kRuin), 0u);
    // A channel ticket is exchanged for an emptier channel.
    const uint32_t busy = Channel(40), quiet = Channel(5);
    p->GetInstance().SetInstanceID(kField, busy);
    EXPECT_EQ(p->GetInstance().FindEnterableInstance(kField), quiet);
}

TEST_F(CenterMapMgrTest, EveryInstanceRequestOfAnOnlinePlayerIsAnsweredOnce) {
    SCPlayer* p = Online(41, "q-uuid", 2);
    ASSERT_NE(p, nullptr);
    // The request always comes in from world 2, where the player is online, so the tests below
    // look for the answer in entry 1.
    const auto ask = [&](uint32_t player, uint32_t tmpl, uint8_t create) {
        SInstReqIDMsg req;
        req.playerId = player;
        req.templateId = tmpl;
        req.level = 1;
        req.create = create;
        req.values[0] = 4;
        uint8_t msg[kInstReqIDMsgLen];
        // Write fills msg and returns its length while the arguments are evaluated, so the buffer
        // is complete before FromWorld reads it.
        FromWorld(2, msg, req.Write(msg));
        return Drain();
    };
    const auto answer = [](const std::vector<Bytes>& sent) {
        SInstIDResponseMsg r;
        // The answer is the last message, because a creation queues its order and notices before
        // it. The list must not be empty, which is why the offline case above checks for emptiness
        // itself.
        EXPECT_TRUE(SInstIDResponseMsg::Read(sent.back().data(), int32_t(sent.back().size()), r));
        return r.instanceId;
    };
    EXPECT_TRUE(ask(999, kRuin, 1)[1].empty()) << "an offline player gets no answer";
    auto sent = ask(41, kRuin, 0);
    // Without the create flag nothing is made, so the answer, with id 0, is the sole message.
    ASSERT_EQ(sent[1].size(), 1u);
    EXPECT_EQ(answer(sent[1]), 0u);
    sent = ask(41, kRuin, 1);  // made ownerless: the player keeps it as his ticket
    const uint32_t made = answer(sent[1]);
    EXPECT_NE(made, 0u);
    EXPECT_EQ(p->GetInstance().GetInstanceID(kRuin), made);
    sent = ask(41, kKeep, 1);  // single-owner: his because it is re-enterable
    EXPECT_EQ(p->GetInstance().GetInstanceID(kKeep), answer(sent[1]));
    EXPECT_FALSE(mgr().IsInstanceNeedAutoReg(kKeep, answer(sent[1])));
    sent = ask(41, kField, 0);  // a channel map is opened even without the create flag
    EXPECT_EQ(answer(sent[1]), 1u);
    sent = ask(41, 600, 1);
    EXPECT_EQ(answer(sent[1]), 0u);
    // Tickets kept and dropped by the world.
    uint8_t msg[kInstRecordMsgLen];
    // The ticket is stored as the world sent it: this test never makes a Moor copy, and 77 is
    // still kept.
    FromWorld(2, msg, SInstTicketMsg{kInstW2CReqRecord, 41, kMoor, 77}.Write(msg));
    EXPECT_EQ(p->GetInstance().GetInstanceID(kMoor), 77u);
    FromWorld(2, msg, SInstTicketMsg{kInstW2CReset, 41, kMoor, 0}.Write(msg));
    EXPECT_EQ(p->GetInstance().GetInstanceID(kMoor), 0u);
}

TEST_F(CenterMapMgrTest, WorldCreationRequestsAreAnsweredInOrder) {
    const auto echo = [&](uint32_t tmpl, uint32_t team) {
        SInstEchoReqMsg req;
        req.templateId = tmpl;
        req.teamId = team;
        uint8_t msg[kInstEchoReqMsgLen];
        // The requests come from world 3, so the answers are read from entry 2.
        FromWorld(3, msg, req.Write(msg));
    };
    echo(kRuin, 0);
    echo(kRuin, 4242);  // no such team: answered with 0
    echo(kRuin, 0);
    std::vector<uint32_t> ids;
    const auto sent = Drain();
    for (const Bytes& m : sent[2]) {
        // The queue also holds orders and notices of the two copies that were made; they are
        // skipped so that the ids line up with the three requests.
        if (m[1] != kInstC2WEchoCreate) continue;
        SInstEchoAnswerMsg a;
        ASSERT_TRUE(SInstEchoAnswerMsg::Read(m.data(), int32_t(m.size()), a));
        ids.push_back(a.instanceId);
    }
    // The second request drew 4294966298 before its team was looked up, so the third gets
    // 4294966299 and the number in between is lost.
    EXPECT_EQ(ids, (std::vector<uint32_t>{4294966297u, 0u, 4294966299u})) << "the refused one used its id";
}

TEST_F(CenterMapMgrTest, UnknownSubIdsShortMessagesAndBadTemplatesChangeNothing) {
    const uint32_t id = mgr().CreateInstance(kRuin, 0, 0);
    Drain();
    const uint8_t unknown[] = {2, 8, kRuin, 0, 0x19, 0xFC, 0xFF, 0xFF};
    // Seven bytes: the last byte of the id is missing. Were it taken as complete, the running Ruin
    // copy would be destroyed, which the check below would notice.
    const uint8_t shortDestroy[] = {2, kInstW2CDestroyed, kRuin, 0, 0x19, 0xFC, 0xFF};
    FromWorld(1, unknown, sizeof unknown);
    FromWorld(1, shortDestroy, sizeof shortDestroy);
    // One byte holds no sub id, and a null pointer comes with a plausible length of 8; both must
    // be dropped before any field is read.
    FromWorld(1, unknown, 1);
    FromWorld(1, nullptr, 8);
    Key(1, kInstW2CDestroyed, 600, id);
    Key(1, kInstW2CReqDestroy, kRuin, 12);  // not registered: nothing sent
    EXPECT_TRUE(mgr().IsInstanceExist(kRuin, id));
    const auto sent = Drain();
    for (const auto& world : sent) EXPECT_TRUE(world.empty());
    Key(1, kInstW2CUnreged, kRuin, id);  // no unregistration asked for: not an answer
    EXPECT_NE(mgr().FindInstReg(kRuin, id), nullptr);
    EXPECT_EQ(mgr().CreateInstance(513, 0, 0), 0u);
    // 100 is within the range of templates but has no map behind it, unlike 513, which fails on
    // the range.
    EXPECT_EQ(mgr().CreateInstance(100, 0, 0), 0u) << "unknown template";
    EXPECT_EQ(mgr().FindInstShrData(513, 1), nullptr);
    EXPECT_FALSE(mgr().IsInstanceExist(513, 1));
}

TEST_F(CenterMapMgrTest, BattlesArePickedFromRunningBattleMaps) {
    SMapInstanceKey pick;
    EXPECT_FALSE(mgr().RandChooseBattle(pick));
    const uint32_t arena = mgr().CreateInstance(kArena, 0, 0);
    // A running copy of another kind is added so that the choice has something to reject; it is
    // still running when the last pick finds no battle.
    mgr().CreateInstance(kRuin, 0, 0);
    ASSERT_TRUE(mgr().RandChooseBattle(pick));
    EXPECT_EQ(pick.templateId, kArena);
    EXPECT_EQ(pick.instanceId, arena);
    EndCopy(kArena, arena);
    EXPECT_FALSE(mgr().RandChooseBattle(pick));
}

TEST_F(CenterMapMgrTest, TheDumpListsEveryWorldAndItsChannels) {
    // Leaving world 1 alone puts both channels there, which fixes their place in the text.
    for (uint32_t w = 2; w <= kWorlds; ++w) mgr().OnWorldDisconnect(w);
    Channel(12);
    Channel(0);
    const std::string text = mgr().ScheduleText();
    // In brackets stand channel id and players, 12 and 0. PlayerCnt stays 0 despite the 12, since
    // it is not summed from the channels' blocks.
    EXPECT_NE(text.find("WorldId:1\nPlayerCnt:0\nHotVal:300\nField(1):2  [1:12] [2:0]  \n\n"),
              std::string::npos)
        << text;
    // A disconnected world is still listed, with no channels and a load of 0.
    EXPECT_NE(text.find("WorldId:3\nPlayerCnt:0\nHotVal:0\n\n"), std::string::npos) << text;
}

TEST_F(CenterMapMgrTest, TheStartCounterIsReadIncrementedAndWrittenBack) {
    const auto result = [](int32_t ret, int32_t exe, std::vector<std::string> rows) {
        auto r = std::make_unique<logintest::SFakeResult>();
        r->ret = ret;
        r->exe = exe;
        for (std::string& cell : rows) r->rows.push_back({cell});
        // The second number tells the manager which of its calls the result belongs to: 1 for the
        // read, 0 for the write-back, as used further down.
        r->context = {kCMapDbId, 1};
        return r;
    };
    EXPECT_FALSE(mgr().StartupLoop());
    ASSERT_FALSE(db.calls.empty());
    EXPECT_EQ(db.calls.back(), "GetGlobal(1)");
    // The length is given because the value contains zero bytes, at which a plain C string would
    // end.
    const std::string five("\x01\x05\x00\x00\x00", 5);
    const struct {
        int32_t ret, exe;
        std::vector<std::string> rows;
        bool ready;
        uint32_t counter;
        std::string saved;  // the write-back, empty for none
    } cases[] = {
        {1, 0, {five}, true, 6, std::string("SetGlobal(1,'\x01\x06\x00\x00\x00')", 20)},
        {1, 0, {}, true, 0, ""},
        {1, 0, {std::string("\x01\x05\x00", 3)}, true, 0, ""},  // shorter than its layout
        {0, 0, {five}, false, 0, ""},
        {1, 3, {five}, false, 0, ""},
    };
    for (const auto& c : cases) {
        // Unit and Init reset the manager between cases, so a counter or ready state of one case
        // cannot pass for the result of the next.
        mgr().Unit();
        db.calls.clear();
        ASSERT_TRUE(mgr().Init());
        auto r = result(c.ret, c.exe, c.rows);
        mgr().ProcessDbRet(r.get());
        EXPECT_EQ(mgr().StartupLoop(), c.ready) << c.ret << c.exe;
        EXPECT_EQ(mgr().GetStartCounter(), c.counter);
        // With no write-back expected, the read must still be the last call made.
        EXPECT_EQ(db.calls.back(), c.saved.empty() ? "GetGlobal(1)" : c.saved);
        if (c.ready) continue;
        EXPECT_FALSE(mgr().StartupLoop());
        EXPECT_EQ(db.calls.size(), 1u) << "not again within the second";
        g_SysTime += 1;
        EXPECT_FALSE(mgr().StartupLoop());  // a failed read is asked again a second later
        EXPECT_EQ(db.calls.size(), 2u);
        EXPECT_EQ(db.calls.back(), "GetGlobal(1)");
        // The clock is shared by the cases, so the second added for the retry is taken back.
        g_SysTime -= 1;
    }
    // A write-back the database refused is written again a second later.
    mgr().Unit();
    ASSERT_TRUE(mgr().Init());
    mgr().ProcessDbRet(result(1, 0, {five}).get());
    auto refused = result(0, 0, {});
    refused->context = {kCMapDbId, 0};
    mgr().ProcessDbRet(refused.get());
    db.calls.clear();
    g_SysTime += 1;
    mgr().TimeTrigger1FPS();
    ASSERT_EQ(db.calls.size(), 1u);
    // The retry sends 6 again: the counter was raised once, on the read, and is not raised a
    // second time.
    EXPECT_EQ(db.calls[0], std::string("SetGlobal(1,'\x01\x06\x00\x00\x00')", 20));
    g_SysTime -= 1;
}

TEST_F(CenterMapMgrTest, AnOrderThatCannotBeQueuedUndoesTheCreation) {
    for (uint32_t w = 2; w <= kWorlds; ++w) mgr().OnWorldDisconnect(w);
    // World 1's batch cache is all but full and its ring refuses the flush.
    const std::vector<uint8_t> filler(15300, 9);
    // The filler has to go in while the ring still accepts; after that the creation order no
    // longer fits and forces a flush, which is refused.
    ASSERT_TRUE(SSendMsgToWorld(1, filler.data(), uint32_t(filler.size())));
    runners.refuse = true;
    // Reserving a block and giving it back reveals which one the pool hands out next. If the
    // failed creation returned its block, the same index comes up again at the end.
    const int32_t spare = SReserveMapBlock();
    SReleaseMapBlock(spare);
    EXPECT_EQ(mgr().CreateInstance(kField, 0, 0), 0u);
    EXPECT_EQ(mgr().GetRegCount(kField), 0u);
    EXPECT_EQ(mgr().GetWorldEF(1), 0);
    EXPECT_EQ(mgr().GenChnIdFor(kField), 1u) << "the channel id is free again";
    EXPECT_EQ(SReserveMapBlock(), spare) << "the map block went back to the pool";
    runners.refuse = false;
}

TEST_F(CenterMapMgrTest, CenterScriptsReachTheManagerAsCMapMgr) {
    IScriptEnv* env = core.GetScriptEnv();
    ASSERT_TRUE(
        env->DoString("g_Copy = CMapMgr:CreateInstance(5, 1)"
                      " if not CMapMgr:IsInstanceExist(5, g_Copy) then error('not there') end"
                      " CMapMgr:DestoryAllInstance(5)"));
    const auto sent = Drain();
    const uint32_t id = 4294966297u;
    // The script's destroy call has only sent the order to the host. The copy goes on existing
    // until that world reports it destroyed, so it is still found here.
    ASSERT_TRUE(mgr().IsInstanceExist(kRuin, id));
    const std::vector<Bytes>& host = sent[mgr().FindInstReg(kRuin, id)->worldId - 1];
    EXPECT_EQ(host.back(), (Bytes{2, kInstC2WDestroy, kRuin, 0, 0x19, 0xFC, 0xFF, 0xFF}));
}

}  // namespace

namespace {

// The notices of a recycled copy: player string 6 and team string 34, filled with the map's name
// and the value. The table's text is never a format: a placeholder past the two values reads as
// nothing and "%n" stays text.
class RecycleNoticeTest : public CenterMapRig {
protected:
    void SetUp() override {
        std::string strings = "STRING\tAudioId\r\n1\t1\r\n";
        // A row carries no id, its position is its id, so filler rows are needed to bring the two
        // texts to 1106 and 1354.
        for (uint32_t id = 1; id <= 1354; ++id) {
            strings += id == 1106 ? "%s closes in %d, %s %n" : id == 1354 ? "Team: %s %u%%" : "-";
            strings += "\t0\r\n";
        }
        // The table is written before the rig's SetUp, so that the texts are in place when the rig
        // starts up.
        zortest::WriteFile("./settings/stringres.txt", strings);
        CenterMapRig::SetUp();
    }
    // The literal system messages the world got, as player id and text.
    static std::vector<std::pair<uint32_t, std::string>> SysTexts(const std::vector<Bytes>& sent) {
        std::vector<std::pair<uint32_t, std::string>> out;
        for (const Bytes& m : sent) {
            // 13 bytes stand before the text and one closing byte after it, so 14 is the length of
            // a message with an empty text; shorter ones are passed over before the iterators are
            // formed.
            if (m.size() < 14 || m[0] != 5 || m[1] != 3) continue;
            out.emplace_back(uint32_t(m[2] | m[3] << 8 | m[4] << 16 | m[5] << 24),
                             std::string(m.begin() + 13, m.end() - 1));
        }
        return out;
    }
    void Notify(uint32_t tmpl, uint32_t id, uint32_t value) {
        uint8_t msg[kInstRecycleMsgLen];
        FromWorld(1, msg, SInstRecycleMsg{tmpl, id, value}.Write(msg));
    }
};

TEST_F(RecycleNoticeTest, TheOwnerOrTheOwningTeamHearsOfTheRecycling) {
    SCPlayer* owner = Online(21, "owner-uuid", 2);
    ASSERT_NE(owner, nullptr);
    const uint32_t keep = mgr().CreateInstance(kKeep, 1, 0, "owner-uuid", 0, nullptr, nullptr, 0);
    ASSERT_EQ(SGetCenterTeamMgr()->Create(owner, 0), 0);
    const uint32_t ruin =
        mgr().CreateInstance(kRuin, 0, 0, nullptr, owner->GetTeam()->GetId(), nullptr, nullptr, 0);
    const uint32_t free = mgr().CreateInstance(kRuin, 0, 0);
    ASSERT_NE(keep, 0u);
    ASSERT_NE(ruin, 0u);
    // The messages of the three creations are thrown away, leaving the first case with its own
    // notice alone.
    Drain();

    const struct {
        const char* why;
        uint32_t tmpl, id, value;
        std::vector<std::pair<uint32_t, std::string>> heard;
    } cases[] = {
        {"the owning player", kKeep, keep, 30, {{21, "Keep closes in 30,  %n"}}},
        {"the owning team's members", kRuin, ruin, 7, {{21, "Team: Ruin 7%"}}},
        {"a copy without an owner", kRuin, free, 7, {}},
        {"an unknown copy", kKeep, 999, 7, {}},
        {"a template above 512", 600, keep, 7, {}},
    };
    for (const auto& c : cases) {
        Notify(c.tmpl, c.id, c.value);
        // Notify reports from world 1, but the text is looked for at world 2, where the owner is
        // online: it follows the player and not the reporting world.
        EXPECT_EQ(SysTexts(Drain()[1]), c.heard) << c.why;
    }
}

}  // namespace
