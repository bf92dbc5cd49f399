/*
 * Packs and unpacks the login message field by field; Write and Read must keep the same order and
 * widths, which add up to 2 + 4 + 50 + 16 + 17 + 32 + 20 = 141 bytes.
 */
#include "player/zor_transportproto.h"

#include "runtime/zor_bytecodec.h"

void SLoginTransMsg::Write(uint8_t* out) const {
    SByteWriter w(out, kLoginMsgLength);
    w.U8(kWorldTransportModule).U8(kTransLoginSub).U32(playerId).Text(uuid, kTransUUIDField);
    w.U64(reinterpret_cast<uintptr_t>(connection)).U64(reinterpret_cast<uintptr_t>(shr));
    w.Text(name, kTransNameField).Text(account, kTransAccountField);
    w.U32(pos.mapTemplateId).U32(pos.instanceId).I32(pos.x).I32(pos.y).I32(pos.z);
}

bool SLoginTransMsg::Read(const uint8_t* msg, int32_t len, SLoginTransMsg& out) {
    if (msg == nullptr || len < int32_t(kLoginMsgLength)) return false;
    SByteReader in(msg, kLoginMsgLength);
    // The module and sub bytes are passed over without a check; picking the message by them is up
    // to the caller.
    in.Skip(2).Read(out.playerId).Text(out.uuid, kTransUUIDField);
    out.connection = reinterpret_cast<IConnection*>(uintptr_t(in.U64()));
    out.shr = reinterpret_cast<SCWPlayerShrData*>(uintptr_t(in.U64()));
    in.Text(out.name, kTransNameField).Text(out.account, kTransAccountField);
    in.Read(out.pos.mapTemplateId).Read(out.pos.instanceId).Read(out.pos.x).Read(out.pos.y).Read(out.pos.z);
    return in.Ok();
}
