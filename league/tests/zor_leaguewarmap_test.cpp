// The league war map's side counts through the map's player entry: the entry that takes a side's
// count past league_war_max_member (30 in the sample) sends the player away, the one that
// reaches it lets him stay; each entry is counted.
#include <iterator>

#include "league/tests/zor_leaguemirror.h"
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "server/zor_centershrdata.h"
#include "task/zor_playertask.h"

namespace {

using namespace leaguetest;

class LeagueWarMapTest : public LeagueWorld {
protected:
    static constexpr uint32_t kWarMap = 324;
    void SetUp() override {
        AddTemplateCells(kWarMap, {{"map_instance_director_npc_id", "12"}});
        LeagueWorld::SetUp();
    }
};

TEST_F(LeagueWarMapTest, AnEntryPastTheMostIsSentAway) {
    const int32_t index = SGetMapSet()->OpenMap(kWarMap, 4, 4, 4);
    ASSERT_GE(index, 0);
    SMap* war = g_Maps.Get(index);
    war->OnMapOpen();
    ASSERT_NE(war->GetDirector(), nullptr);
    constexpr int32_t kSide1 = 6669;  // side 1 of group 0 at level 0
    const struct {
        int32_t before;
        bool away;
    } cases[] = {{29, false}, {30, true}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SPlayer* player = m_Members[i];
        player->GetTask().ChgTaskVal(2, 1);
        SChgCenterComShrData(kSide1, cases[i].before);
        SNpc* body = player->GetNpc();
        body->GetMap()->RemoveNpc(body->GetIndex(), body->GetZoneIdx());
        Place(body, war, {2000, 2000, 0});
        war->OnPlayerEnter(player);
        EXPECT_EQ(SGetCenterComShrData(kSide1), cases[i].before + 1) << cases[i].before;
        EXPECT_EQ(player->GetTransSchedule() != kTransNone, cases[i].away) << cases[i].before;
    }
    SChgCenterComShrData(kSide1, 0);
}

}  // namespace
