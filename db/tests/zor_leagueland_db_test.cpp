// League land through the private database: a land map of area 0 opened for its league spawns
// its land markers and asks QueryLandAndHouse for the members' houses; the answer, routed by the
// world's modules, puts each house at the "l%d" spot of its land on the sample map; a land
// without a spot, land in another area and other actors of the owners stay off the map; an
// unloaded house is saved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "actor/zor_npc.h"
#include "league/tests/zor_leaguemirror.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "server/zor_worldmodulemgr.h"
#include "zor_dbfixture.h"

namespace {

using namespace leaguetest;

class LeagueLandDbTest : public LeagueWorld {
protected:
    void SetUp() override {
        LeagueWorld::SetUp();
        if (HasFatalFailure()) return;
        if (!zortest::UseDb()) GTEST_SKIP() << zortest::kNoDb;
        m_Db = zortest::OpenChannel("zorath", 1 << 18, 16);
        ASSERT_NE(m_Db, nullptr);
        m_Core.SetDBProcs(m_Db, nullptr);
        ASSERT_TRUE(m_Plain.Open("zorath"));
        m_Tag = std::to_string(getpid());  // tests of other processes share the tables
        Clean();
    }
    void TearDown() override {
        if (m_Db != nullptr) {
            Answers([] { return false; }, 50);
            Clean();
        }
        LeagueWorld::TearDown();
        if (m_Db != nullptr) SCreateDBService(ZOR_DB_MYSQL)->Close();
    }
    std::string Owner(int n) const { return "own" + std::to_string(n) + "-" + m_Tag; }
    void Clean() {
        m_Plain.Exec(std::string("DELETE FROM society_land WHERE society_id = '") + kLeague + "'");
        for (int n = 1; n <= 4; ++n) m_Plain.Exec("DELETE FROM npc_saved WHERE master_uuid = '" + Owner(n) + "'");
        m_Plain.Exec("DELETE FROM npc_map_relation WHERE uuid LIKE 'h%-" + m_Tag + "'");
    }
    // Land n of area for owner n, with a saved actor of template tpl named after it.
    void Land(int n, int area, int land, uint32_t tpl) {
        const std::string house = "h" + std::to_string(n) + "-" + m_Tag;
        ASSERT_TRUE(m_Plain.Exec(std::string("INSERT INTO society_land (society_id, area, land_id, owner_id) VALUES ('") +
                                 kLeague + "', " + std::to_string(area) + ", " + std::to_string(land) + ", '" +
                                 Owner(n) + "')"));
        ASSERT_TRUE(m_Plain.Exec(
            "INSERT INTO npc_saved (uuid, master_uuid, master_name, template_id, life, mana, level, birth, name) "
            "VALUES ('" + house + "', '" + Owner(n) + "', 'm" + std::to_string(n) + "', " + std::to_string(tpl) +
            ", 100, 0, 2, 0, 'house" + std::to_string(n) + "')"));
    }
    // Routes the database answers through the world's modules until done (bounded in time).
    bool Answers(const std::function<bool()>& done, int ms = zortest::kAnswerWaitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            while (IProcResult* result = m_Db->GetResult()) {
                SGetWorldModuleMgr()->ProcessDbRet(result);
                result->Release();
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // The live actors of a template on the map by owner, or by spawn group for those without one.
    static std::map<std::string, SNpc*> Actors(SMap* map, uint32_t tpl) {
        std::map<std::string, SNpc*> out;
        map->RestartIterNpc();
        while (SNpc* npc = map->IterNpc(nullptr))
            if (npc->IsAlive() && !npc->IsDestroyPending() && npc->GetTemplateId() == tpl)
                out[npc->GetMasterUUIDStr()[0] != '\0' ? npc->GetMasterUUIDStr() : npc->GetSpawnGroupName()] = npc;
        return out;
    }
    static std::map<std::string, SNpc*> Houses(SMap* map) { return Actors(map, 659); }

    IProcedure* m_Db = nullptr;
    zortest::SPlainConnection m_Plain;
    std::string m_Tag;
};

TEST_F(LeagueLandDbTest, OpeningALandMapPlacesHousesAtTheirSpots) {
    Land(1, 0, 1, 659);
    Land(2, 0, 3, 659);
    Land(3, 0, 4, 659);  // the sample map has no "l4"
    Land(4, 1, 2, 659);  // area 1 is another map
    ASSERT_TRUE(m_Plain.Exec("INSERT INTO npc_saved (uuid, master_uuid, master_name, template_id, life, mana, level, "
                             "birth, name) VALUES ('x1-" + m_Tag + "', '" + Owner(1) + "', 'm1', 11, 1, 0, 1, 0, 'wolf')"));
    SLeagueObj* league = Registered();
    ASSERT_NE(league, nullptr);
    const int32_t index = SGetMapSet()->OpenMap(146, 9, 4, 4);
    ASSERT_GE(index, 0);
    SMap* map = g_Maps.Get(index);
    map->SetOwnLeague(league);
    map->OnMapOpen();
    ASSERT_TRUE(Answers([&] { return !Houses(map).empty(); }));
    auto houses = Houses(map);
    ASSERT_EQ(houses.size(), 2u);
    const struct {
        int owner;
        int32_t x, land, spawn;
        const char* group;
    } want[] = {{1, 4000, 1, 0, "l1"}, {2, 10000, 3, 4, "l3"}};
    for (const auto& w : want) {
        SNpc* house = houses[Owner(w.owner)];
        ASSERT_NE(house, nullptr) << w.group;
        EXPECT_EQ(house->GetTemplateId(), 659u);
        EXPECT_EQ(house->GetPos().x, w.x);
        EXPECT_EQ(house->GetPos().y, 8000);
        EXPECT_EQ(house->GetDir(), 32768u);
        EXPECT_STREQ(house->GetSpawnGroupName(), w.group);
        EXPECT_EQ(house->GetUnaryAttr(npc_unary_spawnid), w.spawn);
        EXPECT_EQ(house->GetLeagueLandPos(), w.land);
    }
    // The land markers spawned with the map tell their "r%d" numbers.
    const auto markers = Actors(map, 661);
    ASSERT_EQ(markers.size(), 3u);
    for (const auto& [group, marker] : markers) EXPECT_EQ("r" + std::to_string(marker->GetLeagueLandPos()), group);
    // Unloading one owner's land saves his house and takes it off, and leaves the other.
    houses[Owner(1)]->SetLevel(5);
    map->DestroyLeagueLand(Owner(1).c_str(), 0);
    houses = Houses(map);
    EXPECT_EQ(houses.size(), 1u);
    EXPECT_EQ(houses.count(Owner(2)), 1u);
    const std::string saved = "SELECT level FROM npc_saved WHERE uuid = 'h1-" + m_Tag + "'";
    EXPECT_TRUE(Answers([&] {
        const auto rows = m_Plain.Query(saved);
        return rows.size() == 1 && rows[0].size() == 1 && rows[0][0] == "5";
    })) << "the unloaded house is saved";
    map->SetOwnLeague(nullptr);
}

}  // namespace
