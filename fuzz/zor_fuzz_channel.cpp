// World-center channel messages as a world core's dispatcher takes them from the ring:
// batches (plain, compressed, nested), script-call headers with their packed arguments,
// and module messages, on a world core with the sample scripts.
#include "fuzz/zor_fuzzsupport.h"
#include "server/zor_worldcomm.h"
#include "tests/support/zor_testcore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static zortest::STestWorldCore* core = [] {
        auto* c = new zortest::STestWorldCore;
        if (!c->UseCompressorAndScript("World1")) std::abort();
        return c;
    }();
    zortest::SOnCore on(core);
    core->GetCommunication().ProcessCenterProtocol(data, static_cast<uint32_t>(size));
    return 0;
}
