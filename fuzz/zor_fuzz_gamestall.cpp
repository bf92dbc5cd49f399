// Stalls on the stocked world: alice or bob open a stall, put items (and pets) on it at a price,
// name and extend it, and the other views it and buys, through the stall functions of the gate
// and the real message routine. Input: the records of zor_fuzzsteps.h over kStallSteps. After
// every record the items are where they are listed, none is stray and the two players together
// gained no item and no money (a sale only moves them); at the end the saved item lists load
// back the same.
#include "fuzz/zor_fuzzsteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::PlaySteps(zorfuzz::kStallSteps, data, size);
    return 0;
}
