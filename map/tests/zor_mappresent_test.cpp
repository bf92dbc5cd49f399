// What a map shows its players: the script calls of its panels, synced value and flags against
// packed golden calls, banners and system messages against golden bytes, the scene movie that the second of
// two skips stops, and the team and player search replies against golden bytes and their pages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actor/tests/zor_actorworld.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "social/zor_worldteamagentmgr.h"

namespace {

using actortest::Bytes;

// The call as the client receives it.
template <class... Values>
std::string Call(const char* name, Values... values) {
    // The header goes in first and its returned length is where the values start, so the packer
    // gets only the room left behind it. The fold over && packs the values left to right and stops
    // at the first that does not fit.
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader(name, buf, kClientCallBuffer);
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    (void)(SPackClientVal(packer, values) && ...);
    // The length is passed explicitly because packed numbers contain zero bytes, at which a plain
    // C string would end.
    return std::string(reinterpret_cast<char*>(buf), size_t(header + packer.GetPackedSize()));
}

// Two players, m_A and m_B, stand on one map of template 1, and crowd players can be added on top.
// The crowd is built by hand here, so this class must also take it down before the base class does
// its own part.
class MapPresentTest : public actortest::ActorWorld {
protected:
    // Room for the player indices. The two players take 0 and 1 and the largest crowd in these
    // tests is 33, so the highest index used is 34.
    static constexpr int32_t kCrowd = 40;

    void SetUp() override {
        ActorWorld::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so without this
        // check the lines below would run on a half-built world.
        if (HasFatalFailure()) return;
        // assign overwrites the whole table, so it has to come before players are added; later it
        // would drop entries already there.
        g_Players.slots.assign(kCrowd, nullptr);
        m_Map = AddMap(1);
        m_A = &AddPlayer(m_Map, {100, 100, 0});
        m_B = &AddPlayer(m_Map, {5000, 5000, 0});
        // Called twice, once for each of the two players added above.
        m_Map->OnPlayerPlaced();
        m_Map->OnPlayerPlaced();
    }
    void TearDown() override {
        // The crowd leaves the map first, because the zone index is read through the player and
        // its body, and the players are destroyed by m_Extra.clear() below.
        for (int32_t index : m_Crowd)
            m_Map->RemovePlayer(index, g_Players.Get(index)->GetNpc()->GetZoneIdx());
        if (SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr()) {
            // The team manager is reached through a global accessor and is not owned by the
            // fixture, so the teams are taken out by id. The range 1 to 200 covers the 101 to 133
            // and 150 used here; ids that were not registered are simply passed too.
            for (uint32_t team = 1; team <= 200; ++team) teams->DtyReg(team);
        }
        m_Extra.clear();
        ActorWorld::TearDown();
    }
    // What both players received since the last call, which must be the same.
    std::vector<std::string> Sent() {
        // Comparing the two lists here lets a test check a broadcast once for both players. Both
        // lists are cleared afterwards, so the next call sees only newer messages.
        EXPECT_EQ(m_A->connection.sent, m_B->connection.sent);
        std::vector<std::string> sent = m_A->connection.sent;
        m_A->connection.sent.clear();
        m_B->connection.sent.clear();
        return sent;
    }
    // More players on the map, with bodies from the monster pool; the last one's connection.
    coretest::SConnectionDouble& AddCrowd(int32_t n, int32_t team = 0) {
        for (int32_t i = 0; i < n; ++i) {
            // Taken before the emplace_back, which would raise it by one. With two players present
            // the first crowd player gets index 2, then id 3 and a body of level 3, since both are
            // index + 1.
            const int32_t index = int32_t(m_Players.size() + m_Extra.size());
            auto& p = m_Extra.emplace_back(std::make_unique<TestPlayer>());
            p->player = std::make_unique<SPlayer>(index, &p->connection, "crowd");
            p->player->Init(uint32_t(index) + 1, "uuid", nullptr);
            g_Players.slots[size_t(index)] = p->player.get();
            p->body = Make(11, 1 + index);
            // The pool body becomes a player's body by its type and by the player index it
            // carries; SetNpcIndex below makes the link in the other direction.
            p->body->SetType(npc_type_player);
            p->body->SetOwnPlayerIdx(index);
            // With a team given, crowd player i gets team + i, so no two share one: 101 and n = 33
            // give teams 101 to 133. A 0 stands for no team.
            p->body->SetUnaryAttr(npc_unary_teamid, team != 0 ? team + i : 0);
            p->player->SetNpcIndex(p->body->GetIndex());
            // The body is placed before the player is added, because AddPlayer on the map takes
            // the zone index of the placed body.
            Place(p->body, m_Map, {300, 300, 0});
            m_Map->AddPlayer(index, p->body->GetZoneIdx());
            // The entry steps count the team on the map.
            if (team != 0) m_Map->OnLocalTeamMembChg(uint32_t(team + i), 1);
            // Remembered in the order of adding, so m_Crowd[0] is the crowd player with the lowest
            // level.
            m_Crowd.push_back(index);
        }
        // Needs at least one crowd player, since back() of an empty vector is undefined.
        return m_Extra.back()->connection;
    }

    SMap* m_Map = nullptr;
    TestPlayer* m_A = nullptr;
    TestPlayer* m_B = nullptr;
    // Owns the crowd. The unique_ptr keeps a TestPlayer at its address while the vector grows,
    // which matters because its SPlayer holds a pointer to the connection inside it.
    std::vector<std::unique_ptr<TestPlayer>> m_Extra;
    // Player indices of the crowd, needed to take them off the map again in TearDown.
    std::vector<int32_t> m_Crowd;
};

// The rows run in order on the same map and build on each other, so moving or removing one changes
// what later rows should send. The value 7 set by one row is why the next, unforced, sends
// nothing; flag 0x10 joined by 0x4 gives 0x14, and clearing 0x10 leaves 0x4.
TEST_F(MapPresentTest, PanelsSyncedValuesAndFlagsReachEveryPlayer) {
    const struct {
        const char* what;
        void (*act)(SMap&);
        // An empty list means that neither player may receive anything.
        std::vector<std::string> sent;
    } cases[] = {
        {"versus",
         [](SMap& m) { m.ShowGameVS(3, "red", "blue", 10, 20, "x", "y"); },
         {Call("ShowVs", 3u, "red", "blue", 10, 20, "x", "y")}},
        {"versus closed", [](SMap& m) { m.HideGameVS(); }, {Call("CloseVs")}},
        {"start counter", [](SMap& m) { m.ShowGameStartCounter(5); }, {Call("ShowGSC", 5u)}},
        {"synced value", [](SMap& m) { m.SetSyncVal(0, 7, 0); }, {Call("SyncMapVal", 1u, 0, 7)}},
        {"the same value unforced", [](SMap& m) { m.SetSyncVal(0, 7, 0); }, {}},
        {"the same value forced", [](SMap& m) { m.SetSyncVal(0, 7, 1); }, {Call("SyncMapVal", 1u, 0, 7)}},
        {"another index", [](SMap& m) { m.SetSyncVal(1, 9, 1); }, {}},
        {"forbid exit", [](SMap& m) { m.SetForbidPlyExit(1); }, {Call("SyncMapFlags", 1u, 0x10)}},
        {"forbid exit again", [](SMap& m) { m.SetSpecialFlagBit(0x10, 1); }, {}},
        {"a second bit", [](SMap& m) { m.SetSpecialFlagBit(0x4, 1); }, {Call("SyncMapFlags", 1u, 0x14)}},
        {"exit allowed", [](SMap& m) { m.SetForbidPlyExit(0); }, {Call("SyncMapFlags", 1u, 0x4)}},
        {"a banner shows whole seconds",
         [](SMap& m) { m.ShowBanner(9, 5500, 7, "a", "", "", "", 1, 3, 0, 0, 2); },
         {Bytes({126, 7, 9, 0, 0, 0, 5, 0, 7, 0, 0, 0, 1, 2, 'a', 0, 0, 0, 0})}},
        {"another display type is a message of the id",
         [](SMap& m) { m.ShowBanner(9, 2000, 0, "a", "b", "", "", 1, 1, 4, 6, 1); },
         {Bytes({126, 0, 0, 0, 9, 0, 0, 0, 6, 0, 0, 0, 0xD0, 0x07, 1, 4, 'a', 0, 'b', 0, 0, 0})}},
        {"a banner without a text",
         [](SMap& m) { m.ShowBanner(9, 0, 0, nullptr, "", "", "", 1, 3, 0, 0, 1); },
         {}},
        {"banner hidden", [](SMap& m) { m.HideBanner(); }, {Call("HideBaner")}},
        {"message of an id",
         [](SMap& m) { m.SysMsgId(12, 3, 4); },
         {Bytes({126, 0, 4, 3, 12, 0, 0, 0, 0, 0, 0, 0, 0xD0, 0x07, 1, 0, 0, 0, 0, 0})}},
        {"message text", [](SMap& m) { m.SysMsg("hi", 2, 5); }, {Bytes({126, 1, 5, 2, 0, 1, 'h', 'i', 0})}},
    };
    // In the golden bytes a banner's 5500 becomes 5 whole seconds, while the message form keeps
    // 2000 as it is, low byte first: 0xD0, 0x07. Texts follow one another, each closed by a zero,
    // so an empty text is a lone zero.
    for (const auto& c : cases) {
        c.act(*m_Map);
        EXPECT_EQ(Sent(), c.sent) << c.what;
    }
    EXPECT_EQ(m_Map->GetSyncVal(0), 7);
    // The 9 sent to index 1 was not stored, although it was forced; -1 is the answer for a value
    // that is not set.
    EXPECT_EQ(m_Map->GetSyncVal(1), -1);
    EXPECT_EQ(m_Map->HaveSpecialFlagBit(0x4), 1);
    EXPECT_EQ(m_Map->HaveSpecialFlagBit(0x10), 0);
    const char* texts[20] = {"a", "b"};
    // The initializer sets only the first two pointers and leaves the other 18 null, so they are
    // pointed at empty strings before the map and the golden call read them.
    for (int i = 2; i < 20; ++i) texts[i] = "";
    m_Map->ShowGameBillboard(1, -2, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                             texts[7], texts[8], texts[9], texts[10], texts[11], texts[12], texts[13],
                             texts[14], texts[15], texts[16], texts[17], texts[18], texts[19]);
    // The map takes the 20 texts as separate arguments, and the golden call packs the same 20 from
    // one span behind the two numbers.
    EXPECT_EQ(Sent(), std::vector<std::string>{Call("ShowBib", 1u, -2, std::span<const char* const>(texts))});
}

TEST_F(MapPresentTest, TheSecondOfTwoSkipsStopsTheSceneMovieForBoth) {
    m_Map->PlaySceneMovie(1);
    EXPECT_EQ(Sent(), std::vector<std::string>{Call("PlayMovie", 1u)});
    EXPECT_EQ(m_Map->IsPlayingMovie(), 1);
    // A second movie is refused while the first plays: nothing is sent, and the first one goes on.
    m_Map->PlaySceneMovie(2);
    EXPECT_TRUE(Sent().empty()) << "one movie at a time";
    m_A->player->GetMovie().ReqStopMovie();
    // The repeated request from the same player must not count as the second skip, or one player
    // could end the movie for both.
    m_A->player->GetMovie().ReqStopMovie();
    EXPECT_EQ(m_Map->GetMovieStopReqs(), 1) << "a player asks once";
    EXPECT_EQ(m_Map->IsPlayingMovie(), 1);
    EXPECT_TRUE(Sent().empty());
    // This is the second different player of two, so the movie ends and each gets one StopMovie.
    m_B->player->GetMovie().ReqStopMovie();
    EXPECT_EQ(m_Map->IsPlayingMovie(), 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{Call("StopMovie")});
    // With no movie running a stop sends nothing, so calling it again has no effect on the
    // clients.
    m_Map->StopSceneMovie();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MapPresentTest, APlayerLeavingTheMovieTakesHisSkipWithHim) {
    m_Map->PlaySceneMovie(1);
    // Called only to empty both lists of the PlayMovie call, so that the checks below see nothing
    // but what the leaving sends.
    Sent();
    m_A->player->GetMovie().ReqStopMovie();
    // The request count drops from 1 back to 0 with the player who made it, and so no longer
    // counts towards ending the movie for the one who stays.
    m_Map->OnPlayerLeave(m_A->player.get());
    EXPECT_EQ(m_Map->GetMovieStopReqs(), 0);
    EXPECT_EQ(m_Map->IsPlayingMovie(), 1) << "the other player still watches";
    EXPECT_FALSE(m_A->player->GetMovie().IsPlaying());
    EXPECT_TRUE(m_B->player->GetMovie().IsPlaying());
    // The two lists are read directly and not through Sent(), which would fail here: only the
    // leaving player is told to stop.
    EXPECT_EQ(m_A->connection.sent, std::vector<std::string>{Call("StopMovie")});
    EXPECT_TRUE(m_B->connection.sent.empty());
}

TEST_F(MapPresentTest, ThirtyThreeTeamsMakeTwoPagesOfTheTeamSearch) {
    SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
    ASSERT_NE(teams, nullptr);
    // The teams are registered before the captains create theirs below, since the loop looks up
    // each registry and needs it to exist.
    for (uint32_t team = 101; team <= 133; ++team) teams->CrtReg(team);
    AddCrowd(33, 101);  // teams 101..133, each crowd player its captain
    for (size_t i = 0; i < m_Extra.size(); ++i) {
        const uint32_t team = 101 + uint32_t(i);
        m_Extra[i]->player->GetTeamAgent().Create(team);
        SWorldTeamRegestry* reg = teams->FindTeamRegistry(team);
        ASSERT_NE(reg, nullptr);
        reg->Update(3, 0, 0, 0, 2);
        // Only team 120 is named "ruins", which gives the pattern search below a single match
        // among 33 teams.
        reg->Edit(1, 0x01020304, 3, team == 120 ? "ruins" : "keep", 4, 5, 6);
    }
    teams->Active();  // the captains' edits make the search texts
    teams->CrtReg(150);
    // If a team without players on the map were listed, there would be 34 entries and page 2 would
    // hold two instead of one.
    teams->FindTeamRegistry(150)->Update(2, 0, 0, 0, 2);  // known here, nobody on the map
    const auto ask = [this](const char* pattern, int32_t page) {
        // Cleared before the search, so what is returned is the reply to this request alone.
        m_A->connection.sent.clear();
        m_Map->SearchLocalTeamTo(m_A->player.get(), pattern, page);
        return m_A->connection.sent;
    };
    // One entry is 78 bytes: 6 from the edit (0x01020304 lies low byte first as 4, 3, 2, 1), the
    // name padded with zeros to 64, the three numbers 4, 5, 6, the team id in four bytes, and the
    // 3 given to Update. The team id therefore starts at 6 + 64 + 3 = 73.
    std::string entry =
        Bytes({1, 4, 3, 2, 1, 3}) + "keep" + std::string(60, '\0') + Bytes({4, 5, 6, 133, 0, 0, 0, 3});
    const std::vector<std::string> second = ask("", 2);
    ASSERT_EQ(second.size(), 1u);
    // The third header byte holds the page count in its high half and the page in its low half. 33
    // teams at 32 a page make 2 pages, so page 2 gives 0x22.
    EXPECT_EQ(second[0], Bytes({128, 7, 0x22}) + entry) << "page count 2, page 2: the 33rd team";
    const std::vector<std::string> first = ask("", 1);
    ASSERT_EQ(first.size(), 1u);
    // A full page: the 3 header bytes and 32 entries of 78, or 2499 bytes.
    EXPECT_EQ(first[0].size(), 3u + 78 * 32);
    EXPECT_EQ(uint8_t(first[0][2]), 0x21);
    // Offset 6 is where the name starts. Four letters are swapped for four and the fifth of
    // "ruins" is left out, because the check below compares only the first 10 bytes, 6 + 4.
    entry.replace(6, 4, "ruin");
    // The pattern sits inside "ruins" and not at its start, so the search matches any part of a
    // name.
    const std::vector<std::string> found = ask("uin", 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].size(), 3u + 78);
    EXPECT_EQ(found[0].substr(3, 10), entry.substr(0, 10));
    EXPECT_EQ(uint8_t(found[0][3 + 73]), 120);
    // Pages count from 1; page 0 gets no reply, not even a header.
    EXPECT_TRUE(ask("", 0).empty());
    // Nothing is checked afterwards: the point is that a null player is tolerated.
    m_Map->SearchLocalTeamTo(nullptr, "", 1);
}

TEST_F(MapPresentTest, OfTwentyOnePlayersPageThreeHoldsOneAndPageFourOnlyTheHeader) {
    AddCrowd(19);  // 21 with the two players, levels 3..21
    // Sort key 1 orders by level, and a level range of 0 to 0 leaves the level unfiltered, as the
    // full count of 21 shows.
    const auto ask = [this](int32_t page, int32_t sortKey, int32_t descending, int32_t minLv = 0,
                            int32_t maxLv = 0) {
        m_A->connection.sent.clear();
        m_Map->SearchLocalPlayerTo(m_A->player.get(), "", -1, minLv, maxLv, "", sortKey, descending, page);
        return m_A->connection.sent;
    };
    const std::vector<std::string> third = ask(3, 1, 1);
    ASSERT_EQ(third.size(), 1u);
    // Ten players fit on a page, so 21 fill two pages and leave one entry of 40 bytes on the
    // third.
    ASSERT_EQ(third[0].size(), 3u + 40);
    // Page count 3 in the high half and page 3 in the low half.
    EXPECT_EQ(uint8_t(third[0][2]), 0x33);
    // Level descending: the 21st is the lowest, the first crowd player at level 3.
    const SPlayer* lowest = g_Players.Get(m_Crowd[0]);
    // The 40 bytes are a name field of 17, the level at offset 17, the profession at 18, 17 zeros,
    // and the id in four bytes, low byte first.
    EXPECT_EQ(third[0].substr(3), std::string("crowd") + std::string(12, '\0') +
                                      Bytes({3, uint8_t(lowest->GetProf())}) + std::string(17, '\0') +
                                      Bytes({int(lowest->GetID()), 0, 0, 0}));
    // A page past the end is still answered, with the count of 3 and the asked page 4 but no
    // entries.
    EXPECT_EQ(ask(4, 1, 1), std::vector<std::string>{Bytes({128, 9, 0x34})});
    // Both ends of the level range count: 12 to 14 gives exactly three players.
    const std::vector<std::string> band = ask(1, 1, 0, 12, 14);
    ASSERT_EQ(band.size(), 1u);
    ASSERT_EQ(band[0].size(), 3u + 3 * 40);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(uint8_t(band[0][3 + 40 * i + 17]), 12 + i) << "level ascending";
    m_A->connection.sent.clear();
    m_Map->SearchLocalPlayerTo(m_A->player.get(), "", -1, 0, 0, "guild", 1, 0, 1);
    // When nobody matches, the page count is 0 and the asked page 1 is still echoed, hence 0x01.
    // This differs from page 0, which is not answered.
    EXPECT_EQ(m_A->connection.sent, std::vector<std::string>{Bytes({128, 9, 0x01})}) << "nobody has a league";
    EXPECT_TRUE(ask(0, 1, 0).empty());
}

}  // namespace
