// The daily activities' outside bytes: the database results of the sign-in (module 8), the
// recharge ranking (module 3, subs 7..9) and the treasure bowl (module 10, subs 0..3), and the
// center's purchase ranking (message 12/4), handed to the stocked world's module manager for
// alice or bob. Input: records of a head byte (bit 0 the player, bits 1..2 the kind: 0 the
// center message, 1 sign-in, 2 recharge, 3 bowl), a u16 length and that many bytes (missing
// bytes read 0). A result's bytes are its sub byte, its return code (signed), the number of
// context bytes after the player id, those bytes, then rows of three u32 cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"
#include "player/zor_player.h"
#include "server/zor_worldmodulemgr.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr uint8_t kModules[] = {12, 8, 3, 10};
constexpr size_t kCells = 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    SWorldModuleMgr* modules = SGetWorldModuleMgr();
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size && modules != nullptr; ++n) {
        const uint8_t head = data[at++];
        size_t length = at < size ? data[at++] : 0;
        if (at < size) length |= size_t(data[at++]) << 8;
        const size_t take = std::min(length, size - at);
        std::vector<uint8_t> bytes(data + at, data + at + take);
        bytes.resize(std::max<size_t>(length, 3), 0);
        at += take;
        const uint32_t id = round.Player(head & 1)->GetID();
        const uint8_t kind = (head >> 1) & 3;
        if (kind == 0) {
            bytes.insert(bytes.begin(), kModules[0]);
            if (bytes.size() >= 6) std::memcpy(&bytes[2], &id, 4);
            modules->ProcessCenterMsg(bytes.data(), int32_t(bytes.size()));
        } else {
            playertest::SFakeResult result;
            const size_t extra = std::min<size_t>(bytes[2], bytes.size() - 3);
            result.context = std::string{char(kModules[kind]), char(bytes[0])};
            result.context.append(reinterpret_cast<const char*>(&id), 4);
            result.context.append(reinterpret_cast<const char*>(bytes.data() + 3), extra);
            result.retCode = int8_t(bytes[1]);
            for (size_t r = 3 + extra; r + 4 * kCells <= bytes.size(); r += 4 * kCells) {
                std::vector<std::string> row;
                for (size_t c = 0; c < kCells; ++c) {
                    uint32_t v = 0;
                    std::memcpy(&v, bytes.data() + r + 4 * c, 4);
                    row.push_back(std::to_string(v));
                }
                result.rows.push_back(row);
            }
            modules->ProcessDbRet(&result);
        }
        round.CheckWorld();
    }
    return 0;
}
