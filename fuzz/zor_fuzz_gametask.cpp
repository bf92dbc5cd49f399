// The client's task family 19 and the task and dialogue calls of the gate on the stocked world,
// sent by alice or bob through the real message routine. Input: the records of zor_fuzzsteps.h
// over kTaskSteps. After every record the items are where they are listed and, but after a
// family 19 message or a reward, the two players gained no item and no money; at the end the
// saved item lists load back the same.
#include "fuzz/zor_fuzzsteps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::PlaySteps(zorfuzz::kTaskSteps, data, size);
    return 0;
}
