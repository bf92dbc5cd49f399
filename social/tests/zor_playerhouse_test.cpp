// The house of a player as its load answers and its level-ups reach it: the best-ranked record is
// kept and the others deleted, a failed load makes no second house, a level-up at the house level
// saves a new house record, and the item-bill price of clearing a raise's cooldown. The house
// actor in the owner's sight takes the client's raises and renames; a league member's raise at its
// contribution cost starts the raise.
#include "social/zor_playerhouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "league/tests/zor_leaguemirror.h"
#include "league/zor_leaguemgr.h"
#include "player/tests/zor_loadedplayer.h"
#include "player/zor_playerexp.h"
#include "player/zor_wplayerdbmgr.h"
#include "social/tests/zor_socialworld.h"
#include "task/zor_playertask.h"

namespace {

// The cost is the seconds divided by 360, rounded up: 360 s fills one block and costs 1, 361 s has
// started a second and costs 2, 3600 s costs 10. Zero and negative times must cost nothing.
TEST(PlayerHouseCost, OneItemBillUnitPerStartedSixMinutes) {
    const struct {
        int32_t seconds, cost;
    } cases[] = {{1, 1}, {360, 1}, {361, 2}, {0, 0}, {-5, 0}, {3600, 10}};
    for (const auto& c : cases) EXPECT_EQ(SPlayerHouse::GetHouseLvUpIBCost(c.seconds), c.cost) << c.seconds;
}

class PlayerHouseTest : public playertest::LoadedPlayerWorld {
protected:
    // A record of the world set brought online and loaded, its house part answered with the
    // result given.
    SPlayer* LoadedWithHouse(playertest::SFakeResult house) {
        // Any step that fails gives nullptr, so a test has to assert the result before using the
        // player.
        if (SGetPlayerSet()->Create(kId, "role", &m_Link, "uuid", &m_Shr) != 1) return nullptr;
        SPlayer* player = SGetPlayerSet()->FindPlayer(kId);
        player->SetAccount("acc");
        if (!player->Online()) return nullptr;
        LoadedPlayerWorld::Answer(player, kDBBaseData, {playertest::BaseRow()});
        for (uint8_t part : {kDBItem, kDBTask, kDBConstellaction}) LoadedPlayerWorld::Answer(player, part);
        // The context tells the player which part of which role's load this result answers. It is
        // filled in here, on the by-value copy, so a caller sets just the rows and the return
        // code.
        house.context = playertest::Context(kDBRetLoad, kId, kDBHouse);
        player->ProcessDBRet(&house);
        LoadedPlayerWorld::Answer(player, kDBTreasureBowl);
        // Reported after the parts above have been answered, the house among them, so the tests
        // start with a player whose load has run through.
        player->CMapReady();
        return player;
    }
    // The bracket is part of the prefix, so a procedure whose name merely begins with this one
    // does not match. The calls stay in recorded order and the log is not emptied; a test clears
    // it before the step it wants to watch.
    std::vector<std::string> Calls(const char* name) {
        std::vector<std::string> out;
        for (const std::string& call : m_Proc.calls)
            if (call.rfind(std::string(name) + "(", 0) == 0) out.push_back(call);
        return out;
    }
};

TEST_F(PlayerHouseTest, TheBestRankedRecordIsKeptAndTheOthersDeleted) {
    playertest::SFakeResult house;
    // The last cell is the rank. The best one, 9, stands in the middle, so keeping simply the
    // first or the last row would fail the test.
    house.rows = {{"h-five", "uuid", "role", "659", "0", "0", "5"},
                  {"h-nine", "uuid", "role", "659", "0", "0", "9"},
                  {"h-seven", "uuid", "role", "659", "0", "0", "7"}};
    SPlayer* player = LoadedWithHouse(house);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::string(player->GetHouse().GetHouseId()), "h-nine");
    EXPECT_EQ(Calls("DeleteNpc"), (std::vector<std::string>{"DeleteNpc('h-five')", "DeleteNpc('h-seven')"}));
    EXPECT_EQ(Calls("GetRoleHouse"), std::vector<std::string>{"GetRoleHouse('uuid',659)"});
    // Drops the calls of the load, so what is found below comes from the level-up alone.
    m_Proc.calls.clear();
    player->GetExp().LevelUp(0);
    EXPECT_TRUE(Calls("SaveNpc").empty()) << "a player with a house gets no second one";
}

TEST_F(PlayerHouseTest, AFailedLoadMakesNoSecondHouse) {
    playertest::SFakeResult house;
    // A failed answer is not an empty one. With no rows the player has no house and may gain one;
    // after a failure it is unknown whether a record exists, so the level-up must save nothing.
    house.retCode = 0;
    SPlayer* player = LoadedWithHouse(house);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetHouse().IsLoaded(), 0u);
    m_Proc.calls.clear();
    player->GetExp().LevelUp(0);
    EXPECT_TRUE(Calls("SaveNpc").empty());
    EXPECT_EQ(player->GetHouse().HasHouse(), 0);
}

TEST_F(PlayerHouseTest, ALevelUpAtTheHouseLevelSavesANewHouse) {
    // The default result carries no rows: the load succeeds, but there is no house yet.
    SPlayer* player = LoadedWithHouse(playertest::SFakeResult());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetHouse().HasHouse(), 0);
    m_Proc.calls.clear();
    player->GetExp().LevelUp(0);
    const std::vector<std::string> saves = Calls("SaveNpc");
    ASSERT_EQ(saves.size(), 1u);
    const std::string id = player->GetHouse().GetHouseId();
    ASSERT_FALSE(id.empty());
    // The id is made during the run, so the expected start is built from the house itself. A match
    // at position 0 means the call begins with this text; the arguments after it are left to the
    // block check below.
    EXPECT_EQ(saves[0].rfind("SaveNpc('" + id + "','uuid','role',659,0,0,1,NULL,NULL,4294967295,", 0), 0u)
        << ::testing::PrintToString(saves[0]);
    // The block is the last quoted argument. The start skips the comma and opening quote, and the
    // length drops the closing quote and bracket: for a call ending in ,'ab') four characters
    // remain from the start, less 2 gives ab.
    const size_t at = saves[0].rfind(",'") + 2;
    const std::string block = saves[0].substr(at, saves[0].size() - at - 2);
    // The lengths are given because the pieces contain zero bytes, at which a plain C string would
    // end. They add up to 2 + 4 * 4 + 16 = 34.
    const std::string want = std::string("\x01\x00", 2) + std::string("\x01\x00\x00\x00", 4) +
                             std::string("\x01\x00\x00\x00", 4) + std::string("\x01\x00\x00\x00", 4) +
                             std::string("\xFF\xFF\xFF\xFF", 4) + std::string(16, '\0');
    EXPECT_EQ(block, want) << "the 34-byte value block of a new house";
}

// A player who gained his house at a level-up, its actor put beside him on his map (so that it
// comes into his sight and is linked).
class HouseActorTest : public socialtest::SocialWorld {
protected:
    // The task value that holds the contribution a raise spends.
    static constexpr uint32_t kContributeTaskVal = 24;
    static constexpr int kSociety = 11;

    void SetUp() override {
        SocialWorld::SetUp();
        // A fatal assertion in the base set-up returns from that function alone, so it has to be
        // checked before m_Me is used.
        if (HasFatalFailure()) return;
        m_Me->GetExp().LevelUp(0);
        SPlayerHouse& house = m_Me->GetHouse();
        ASSERT_EQ(house.HasHouse(), 1);
        m_House = g_NpcStore.GetNpc(SGetNpcSet()->Create(SPlayerHouse::kHouseTemplateId, 1, -1, 0, 0, 0));
        ASSERT_NE(m_House, nullptr);
        // The actor gets the house's id before it goes onto the map, because the link is made as
        // it comes into sight and is expected right after Add.
        m_House->SetUUID(house.GetHouseId());
        const SLogicVectorBase at = m_Me->GetNpc()->GetPos();
        ASSERT_TRUE(
            SGetNpcSet()->Add(m_House->GetIndex(), m_Me->GetNpc()->GetMapIdx(), {at.x + 200, at.y, at.z}));
        ASSERT_EQ(house.GetHouseNpc(), m_House) << "linked when it came into sight";
        // Takes away the messages caused so far, so a test reads just the answers to its own
        // requests.
        ToClient(m_Me);
    }

    SNpc* m_House = nullptr;
};

TEST_F(HouseActorTest, ARaiseOnePointShortOfItsContributionIsRefused) {
    const int32_t cost = m_Me->GetHouse().GetUpLvCostContribute(0);
    ASSERT_GT(cost, 0);
    // A positive cost, asserted above, keeps cost - 1 from wrapping when it is cast to unsigned.
    m_Me->GetTask().ChgTaskVal(kContributeTaskVal, uint32_t(cost - 1));
    // A true result means the gate call ran, not that the raise was granted; the refusal shows as
    // a code sent to the client.
    ASSERT_TRUE(Gate("ReqHouseLvUp", {0}));
    EXPECT_EQ(Codes(kSociety), std::vector<int>{46});
    EXPECT_EQ(m_House->GetStatusList().FindStatusByTpltID(SPlayerHouse::kCoolDownStatus), nullptr);
    EXPECT_EQ(m_Me->GetTask().GetTaskVal(kContributeTaskVal), uint32_t(cost - 1));
}

TEST_F(HouseActorTest, ASecondRenameWithin200MsIsRefused) {
    socialtest::g_Ms += 200;
    std::vector<std::string> calls;
    ASSERT_TRUE(Gate("ReqChgHouseName", {}, "Rose Cottage"));
    EXPECT_TRUE(Codes(kSociety, "OnChgHNSuc", &calls).empty());
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_STREQ(m_House->GetName(), "Rose Cottage");
    // Name and sign share one interval: the rename at time T blocks the sign at T + 199.
    socialtest::g_Ms += 199;
    ASSERT_TRUE(Gate("ReqChgHouseSign", {}, "Welcome"));
    EXPECT_EQ(Codes(kSociety), std::vector<int>{2});
    EXPECT_STRNE(m_House->GetDescribe(), "Welcome");
    socialtest::g_Ms += 1;
    // Now T + 200. The refused try 1 ms earlier did not restart the interval, or this one would be
    // refused too.
    ASSERT_TRUE(Gate("ReqChgHouseSign", {}, "Welcome"));
    EXPECT_STREQ(m_House->GetDescribe(), "Welcome");
}

// The owner is a present member of a league in use, so his contribution can be spent.
class MemberHouseTest : public HouseActorTest {
protected:
    void SetUp() override {
        HouseActorTest::SetUp();
        if (HasFatalFailure()) return;
        m_Leagues = SGetLeagueMgr();
        ASSERT_NE(m_Leagues, nullptr);
        ASSERT_TRUE(m_Leagues->Init());
        m_Block.Init();
        leaguetest::SJoinSkilledLeague(*m_Leagues, m_Block, m_Me->GetID());
        ASSERT_NE(m_Me->GetLeague().GetLeagueObj(), nullptr);
        ToClient(m_Me);
    }
    // GoogleTest calls this even when SetUp failed, so the manager may still be null. The leagues
    // are closed before the base fixture takes down the world.
    void TearDown() override {
        if (m_Leagues != nullptr) m_Leagues->Unit();
        HouseActorTest::TearDown();
    }

    SLeagueMgr* m_Leagues = nullptr;
    SCWLeagueShrData m_Block;
};

TEST_F(MemberHouseTest, ARaiseAtItsContributionSpendsItAndStartsTheCooldownOnce) {
    SPlayerHouse& house = m_Me->GetHouse();
    const int32_t cost = house.GetUpLvCostContribute(0);
    const int32_t seconds = house.GetUpLvCoolDown(0);
    ASSERT_GT(cost, 0);
    ASSERT_GT(seconds, 0);
    // Five points more than the cost, so the 5 left over shows that exactly the cost was taken.
    m_Me->GetTask().ChgTaskVal(kContributeTaskVal, uint32_t(cost + 5));
    ASSERT_TRUE(Gate("ReqHouseLvUp", {0}));
    std::vector<std::string> calls;
    EXPECT_TRUE(Codes(kSociety, "UpdateHouseLvUpCD", &calls).empty());
    ASSERT_EQ(calls.size(), 1u) << "the client is told the raise's remaining and whole time";
    const SStatus* cd = m_House->GetStatusList().FindStatusByTpltID(SPlayerHouse::kCoolDownStatus);
    ASSERT_NE(cd, nullptr);
    // The table gives seconds and the status lasts in milliseconds: 60 s would be 60000. The clock
    // has not moved, so the house still reports the whole time.
    EXPECT_EQ(cd->GetPersist(), seconds * 1000);
    EXPECT_EQ(house.GetHouseLvUpCD(), seconds);
    EXPECT_EQ(m_Me->GetTask().GetTaskVal(kContributeTaskVal), 5u);
    // A second raise while the first runs is refused and spends nothing.
    socialtest::g_Ms += 1000;
    // This sets the value rather than adding to the 5 left. The contribution is enough again, so
    // the refusal, 64 instead of 46, comes from the running cooldown.
    m_Me->GetTask().ChgTaskVal(kContributeTaskVal, uint32_t(cost));
    ASSERT_TRUE(Gate("ReqHouseLvUp", {0}));
    EXPECT_EQ(Codes(kSociety), std::vector<int>{64});
    EXPECT_EQ(m_Me->GetTask().GetTaskVal(kContributeTaskVal), uint32_t(cost));
}

}  // namespace
