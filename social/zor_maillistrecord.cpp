/*
 * Moves one mail record between its packed bytes and plain fields, Read and Write taking the
 * fields in the same order.
 */
#include "social/zor_maillistrecord.h"

#include "runtime/zor_bytecodec.h"

namespace mailproto {

bool SMailBasicDesc::Read(SByteReader& in) {
    id = in.U32();
    in.Text(sender, kNameField).Text(title, kTitleField);
    money = in.I32();
    price = in.I32();
    const uint8_t types = in.U8();
    const uint8_t flags = in.U8();
    // Two values share each byte: 0x21 gives sender type 2 and mail type 1.
    senderType = types >> 4;
    mailType = types & 15;
    hasPlus = flags >> 4;
    state = flags & 15;
    reserved = in.U32();
    timeLeft = in.U32();
    return in.Ok();
}

void SMailBasicDesc::Write(SByteWriter& out) const {
    out.U32(id).Text(sender, kNameField).Text(title, kTitleField).I32(money).I32(price);
    out.U8(uint8_t((senderType << 4) | (mailType & 15))).U8(uint8_t((hasPlus << 4) | (state & 15)));
    out.U32(reserved).U32(timeLeft);
}

}  // namespace mailproto
