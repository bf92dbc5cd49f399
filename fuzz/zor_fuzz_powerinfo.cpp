// A "PowerInfo" record as the database returns it to a world, on the stocked world: loaded into
// a fresh power list of alice; a record that loads leaves a sound list, and its saved record
// loads into a second fresh list and saves the same bytes. Input: the record.
#include <cstdint>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzpower.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kPowerRecBuffer) return 0;
    zorfuzz::SGameRound round;
    SPlayer& alice = *round.Player(0);
    SPlayerPowerList& list = alice.GetPowerList();
    list.Unit();
    list.Init(alice.GetIndex());
    if (list.LoadFromBuff(data, int32_t(size))) {
        zorfuzz::Require(zorfuzz::CheckPowerList(list));
        zorfuzz::Require(zorfuzz::CheckPowerRecordRound(list, alice.GetIndex()));
    }
    list.Unit();
    list.Init(alice.GetIndex());
    return 0;
}
