// The client byte stream: the bytes arrive in a connection's receive ring, are cut into
// frames there (packets up to the gate's limit of 8192 bytes), and every frame goes through
// the world's player message intake (the family and size check, pings, script calls into the
// gate table, module messages).
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "login/zor_centerloginmgr.h"
#include "player/zor_player.h"
#include "runtime/zor_framing.h"
#include "runtime/zor_ringbuffer.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_playermsg.h"
#include "server/zor_scriptapi.h"
#include "server/zor_worldcore.h"
#include "tests/support/zor_testcore.h"

namespace {

// The gate's own limit: its listener refuses larger packets before any reach the ring.
constexpr uint32_t kRing = 65536, kMaxPacket = SCenterLoginMgr::kMaxClientPacket;

struct SIntake {
    zortest::STestWorldCore core;
    coretest::SConnectionDouble conn;
    SPlayer player{0, &conn, "Fuzz"};
    std::vector<uint8_t> area = std::vector<uint8_t>(kRing);
    SRingBuffer ring;

    SIntake() {
        if (!core.UseCompressorAndScript("World1")) std::abort();
        zortest::SOnCore on(&core);
        if (tolua_zor_world_all_open(core.GetScriptEnv()->GetState()) != 1) std::abort();
        // The gate scripts are the sample server directory's; the fuzzer's paths stay ours.
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(ZOR_SAMPLE_DIR);
        const bool ready = core.GetCommunication().Init();
        std::filesystem::current_path(here);
        if (!ready) std::abort();
        player.Init(1, "uuid", nullptr);
        g_Players.slots = {&player};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SIntake* in = new SIntake;
    zortest::SOnCore on(&in->core);
    if (!in->ring.Init(in->area.data(), kRing, kMaxPacket)) std::abort();
    SFrameState state;
    size_t at = 0;
    while (at < size) {
        uint32_t room = 0;
        uint8_t* dst = in->ring.PreFillEmpty(&room);
        if (dst == nullptr) break;
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(room, size - at));
        std::memcpy(dst, data + at, n);
        in->ring.EndFillEmpty(n);
        at += n;
        uint32_t len = 0;
        while (const uint8_t* frame = SRecvFrame(in->ring, state, len)) {
            SProcessPlayerMsg(0, frame, static_cast<int32_t>(len));
        }
        if (state.tooLong) break;
    }
    in->conn.sent.clear();
    return 0;
}
