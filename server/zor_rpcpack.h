// Packing a script call of a fixed name with its values: the header the builder writes, then
// each value in order through the script value packer.
#pragma once

#include <cstdint>

#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"

// The message length in buf (cap bytes), 0 when the header or a value does not fit.
template <class... Values>
uint32_t SPackRPCCall(SRPCHeaderBuilder header, uint8_t* buf, int32_t cap, const char* name,
                      Values... values) {
    const int32_t head = header(name, buf, cap);
    if (head < 0) return 0;
    SScriptValPacker packer(buf + head, cap - head);
    if (!(packer.PushVal(values) && ...)) return 0;
    return uint32_t(head + packer.GetPackedSize());
}
