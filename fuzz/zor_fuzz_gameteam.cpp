// The client's team calls on the stocked world: alice and bob create, invite, join, lead,
// kick, mark, roll and vote through the team functions of the gate and the real message
// routine. Input: the records of zor_fuzzsteps.h over kTeamSteps. After every record the items
// are where they are listed and the two players gained no item and no money; at the end the
// saved item lists load back the same.
#include "fuzz/zor_fuzzsteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::PlaySteps(zorfuzz::kTeamSteps, data, size);
    return 0;
}
