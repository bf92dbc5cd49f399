// The client's pet and mount calls on the stocked world: alice or bob use an item (each holds
// a Pet Egg and a Whistle, which hatch a pet and summon a mount) and call the pet (Crt*) and
// mount (Ride*) functions of the gate, through the real message routine. Input: the records of
// zor_fuzzsteps.h over kPetSteps. After every record the items are where they are listed, and
// but after a use or an extraction the two players gained no item and no money; at the end the
// saved item lists load back the same.
#include "fuzz/zor_fuzzsteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::PlaySteps(zorfuzz::kPetSteps, data, size);
    return 0;
}
