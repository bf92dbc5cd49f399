// Client script calls (family 0) on the stocked world: alice or bob call a function of the
// sample's gate table, or a name the gate must refuse (a global, a server function, a dotted
// path, the table itself, an empty name), with packed values of every type, through the real
// message routine. Input: records of a head byte (bit 0 the caller), the name as a text ended
// by a zero byte (the gate reads 31 characters of it), a length byte and that many bytes of
// packed values as the client sends them. After every call every listed item is live where
// it is listed and listed once, no item is stray and the bodies are on their map.
#include <algorithm>
#include <cstring>
#include <string>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "fuzz/zor_fuzzworld.h"

namespace {

constexpr int kMaxRecords = 48;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SGameRound round;
    size_t at = 0;
    for (int n = 0; n < kMaxRecords && at < size; ++n) {
        const uint8_t head = data[at++];
        const size_t nameEnd = std::find(data + at, data + size, 0) - data;
        const std::string name(reinterpret_cast<const char*>(data + at), nameEnd - at);
        at = std::min(nameEnd + 1, size);
        const size_t length = at < size ? std::min<size_t>(data[at], size - at - 1) : 0;
        at = std::min(at + 1, size);
        round.Call(head & 1, name.c_str(), data + at, int32_t(length));
        at += length;
        round.CheckWorld();
    }
    return 0;
}
