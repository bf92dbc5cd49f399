// The battle race's finals as a server's game database holds them, for the tests that start a
// server in the finals: eight finalists of one test (their qualifying rows and finalist rows with
// their saved data, placed in the round-0 bracket in order) and the tournament's saved block, and
// the settings table of a season whose windows are given by weekday. Used on the test's thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "center/zor_battleracedata.h"

namespace e2e {

// One finalist: bracket position p plays match p / 2 in group p % 2 + 1.
struct SBRFinalist {
    std::string role;  // role UUID text
    std::string name;
    uint32_t svrId = 1;
    int32_t combat = 100;
    int32_t premiumPool = 0;  // premium currency wagered on it in round 0
};

// Eight finalists of names and roles unique to this run, tagged with base.
std::vector<SBRFinalist> BRFinalists(const std::string& base);
// The statements (single-quoted literals only) that store the finalists and the saved block of
// state with the round-0 bracket of the finalists in order.
std::string BRFinalsSql(const std::vector<SBRFinalist>& finalists, const SBattleRaceSavedState& state);
// The settings of a one-week season: qualifying ends on day qualifyEnd, lots are drawn on day draw
// in the window drawTime, the three rounds are played on day rounds with round 0 in round0 and its
// spectators in watch0 (rounds 1 and 2 in an empty window at 23:59); spectators of side 0 pay 1 in
// game money and at most watchMax watch a side; awards of the sample's wagers. Weekdays 0 (Sunday)
// to 6.
std::string BRSeasonCfg(int32_t qualifyEnd, int32_t draw, const std::string& drawTime, int32_t rounds,
                        const std::string& round0, const std::string& watch0, int32_t watchMax);

}  // namespace e2e
