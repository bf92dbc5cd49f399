// The oracles of the game-family fuzz targets: checks of the world's state after a message
// that a sound server always passes, beyond what the sanitizers see. Each returns an empty
// text when the state holds and otherwise says what broke; Require ends the process with
// that text (a finding the fuzzer keeps). Called on the world core's thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class SPlayer;
class SPlayerItemList;

namespace zorfuzz {

// What a set of players holds: the stack counts by template and the money of both boxes.
struct SHoldings {
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, int64_t> counts;
    int64_t money = 0;
    int64_t bindMoney = 0;
};
SHoldings TakeHoldings(const std::vector<SPlayer*>& players);

// Every listed item is a live pool item owned by the list's player and lying in its cell,
// and no item id or unique id is listed twice across the players.
std::string CheckListed(const std::vector<SPlayer*>& players);
// Every live pool item is listed by one of the players or lies on the ground.
std::string CheckNoStray(const std::vector<SPlayer*>& players);
// Nothing was created: no template's count and no money total is above before.
std::string CheckNotCreated(const SHoldings& before, const SHoldings& after);
// The list's saved record loads into the item list of scratch (a spare player record, not in
// the world) with the same stacks in the same places; scratch's list is emptied again.
std::string CheckSaveLoad(SPlayerItemList& list, SPlayer& scratch);
// The player's body is alive in the pool, on the map of mapIndex, in the zone its position
// names, and inside the map.
std::string CheckOnMap(const SPlayer& player, int32_t mapIndex);

// Ends the process with the finding when text is not empty.
void Require(const std::string& text);

}  // namespace zorfuzz
