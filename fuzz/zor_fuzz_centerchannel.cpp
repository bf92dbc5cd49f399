// The center's side of the world-center channel, as the center takes a world's message from
// its ring: batches (plain, compressed, nested), script calls into the center's scripts with
// their packed arguments, and module messages to the center's modules (the player manager,
// maps, chat, teams, friends, mail, auction, items), on the fuzz server's center with its
// modules initialised and both worlds ready. Input: the world (byte 0, modulo 2), then the
// message.
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "server/zor_centercomm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    center.Core().GetCommunication().ProcessWorldProtocol(data[0] % 2, data + 1, uint32_t(size - 1));
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
