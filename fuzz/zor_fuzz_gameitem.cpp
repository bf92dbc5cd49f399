// The client's item families on the stocked world, with trades between its two players:
// families 12 to 16 (use, move, split, decompose, throw, handed by the item module to the
// sender's item list) and the trade steps of the gate (kTradeSteps), all sent by alice or bob
// through the real message routine. Input: records of a head byte (bit 0 the sender, bits 1-7
// a step of kItemSteps: the families, then the trade calls) and then, for a family of fixed size,
// its bytes after the family byte as the gate's size table gives them; for family 15, a
// length byte and that many bytes; for a trade step, its whole-number arguments (i32 each).
// Missing bytes read 0; item ids below kItemStandIns stand for the players' items. After every
// message every listed item is live where it is listed and listed once, no item is stray, and
// (but after a use or a decomposition, which turn items into others by design) the two
// players together gained no item and no money; at the end each player's saved item list
// loads back with the same stacks in the same places.
#include "fuzz/zor_fuzzsteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::PlaySteps(zorfuzz::kItemSteps, data, size);
    return 0;
}
