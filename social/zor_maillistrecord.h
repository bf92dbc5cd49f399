// SMailBasicDesc: one mail of a list page as the center sends it to a world (SMailListRecord,
// kListRecordLen bytes), read and written through the byte codec. A plain value; safe from any
// thread.
#pragma once

#include <cstdint>

#include "runtime/zor_bytecodecfwd.h"
#include "social/zor_mailsizes.h"

namespace mailproto {

struct SMailBasicDesc {
    uint32_t id = 0;
    char sender[kNameField] = {};
    char title[kTitleField] = {};
    int32_t money = 0;
    int32_t price = 0;
    int32_t senderType = 0;
    int32_t mailType = 0;
    int32_t hasPlus = 0;
    int32_t state = 0;
    uint32_t reserved = 0;
    uint32_t timeLeft = 0;

    // Reads one record; false when short.
    bool Read(SByteReader& in);
    void Write(SByteWriter& out) const;
};

}  // namespace mailproto
