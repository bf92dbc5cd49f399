// SInstLimitCodec: the saved "InstLimit" records of the instance choicer, widened into its kept
// records and narrowed back: AVX2 byte shuffles take several records at a time where the
// processor has them, a field-by-field loop does the same work elsewhere and for what is left.
// Pure functions; any thread.
#pragma once

#include <cstdint>

#include "map/zor_playerinstancechoicer.h"

class SInstLimitCodec {
public:
    using SRecord = SPlayerInstanceChoicer::SRecord;

    // The saved record of size bytes at at (version 1 records carry no completion count).
    static SRecord Read(const uint8_t* at, int32_t size);
    // Widens n saved records of size bytes at at into out, dropping records without counts (a
    // new key with no counts changes nothing); the kept keys must strictly ascend in stored
    // byte order. The number of records kept, or -1 when a key breaks the order.
    static int32_t DecodeSorted(const uint8_t* at, int32_t n, int32_t size, SRecord* out);
    // Narrows count records into the version 2 records at at, 7 * count bytes.
    static void Encode(const SRecord* records, int32_t count, uint8_t* at);
};
