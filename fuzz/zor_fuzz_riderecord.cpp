// A "Ride" record as the database returns it to a world, on the stocked world: loaded into a
// fresh mount list of alice, saved, loaded into a second fresh list and saved again; a record
// that loads must save, load again and give the same bytes. Input: the record.
#include <cstdint>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_rideproto.h"
#include "player/zor_player.h"

namespace {

using SBytes = std::vector<uint8_t>;

// Loads the bytes into the player's emptied mount list; the saved record, or nothing when the
// load was refused.
bool LoadAndSave(SPlayer& owner, const uint8_t* data, size_t size, SBytes& saved) {
    SRideList& list = owner.GetRideList();
    list.Unit();
    list.Init(owner.GetIndex());
    const bool loaded = list.LoadFromBuff(data, int32_t(size));
    if (loaded) {
        saved.assign(kRideBlobMax, 0);
        saved.resize(list.SaveToBuff(saved.data()));
    }
    list.Unit();
    list.Init(owner.GetIndex());
    return loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kRideBlobMax) return 0;
    zorfuzz::SGameRound round;
    SPlayer& alice = *round.Player(0);
    SBytes first, second;
    if (!LoadAndSave(alice, data, size, first) || size == 0) return 0;
    if (first.empty()) zorfuzz::Require("Ride: loaded, it did not save");
    if (!LoadAndSave(alice, first.data(), first.size(), second))
        zorfuzz::Require("Ride: saved, it did not load again");
    if (first != second) zorfuzz::Require("Ride: saved, loaded and saved again, it changed");
    return 0;
}
