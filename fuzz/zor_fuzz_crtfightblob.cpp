// A pet arena blob as the database returns it to a world, read as each of the three arena
// blobs (fight record, pet snapshot, fight result); whatever was read must write and read back
// to the same bytes. Input: the blob.
#include <cstdint>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "pet/zor_creatureactivity.h"
#include "pet/zor_crtfight.h"

namespace {

using SBytes = std::vector<uint8_t>;

template <class T, class Read, class Write>
void RoundTrip(const uint8_t* data, size_t size, Read read, Write write, const char* what) {
    T first;
    read(data, size, first);
    uint8_t a[1024], b[1024];
    const size_t na = write(first, a, sizeof a);
    T second;
    read(a, na, second);
    const size_t nb = write(second, b, sizeof b);
    if (na == 0 || na != nb || SBytes(a, a + na) != SBytes(b, b + nb)) zorfuzz::Require(what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RoundTrip<SCrtFightInfo>(data, size, GetSaveFightInfo, SCrtWriteFightBlob, "fight record: read back changed");
    RoundTrip<SCrtFightCrtInfo>(data, size, GetSaveCreatureInfo, SCrtWriteCrtBlob, "snapshot: read back changed");
    RoundTrip<SCrtFightResultInfoV2>(data, size, GetSaveFightResultInfo, SCrtWriteResultBlob,
                                     "fight result: read back changed");
    return 0;
}
