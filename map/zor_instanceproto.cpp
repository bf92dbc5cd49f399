/*
 * Turns the instance messages into bytes and back. A Write starts with Head and appends its
 * fields; the matching Read passes Body's length check and then takes the fields in the same order
 * without further checks, except in SInstTicketMsg, whose length depends on the sub id. Order and
 * widths on both sides and the length constants in the header therefore have to change together.
 * No Read compares the module id or refuses a sub id, so the caller has to pick the right record
 * type first.
 */
#include "map/zor_instanceproto.h"

#include "runtime/zor_bytecodec.h"

namespace {

// A record's writer after its module id and sub id; the caller's buffer has room for the
// longest record.
SByteWriter Head(uint8_t* out, uint8_t sub) {
    SByteWriter put(out, kInstMsgMax);
    put.U8(kInstanceModuleId).U8(sub);
    return put;
}

// A record's reader after its module id and sub id; null for a message shorter than need.
bool Body(const uint8_t* msg, int32_t len, int32_t need, SByteReader& get) {
    // The lengths passed as need are positive, so a negative len fails before the cast to size_t.
    // A longer message passes and its extra bytes are ignored.
    if (msg == nullptr || len < need) return false;
    get = SByteReader(msg, size_t(len));
    get.Skip(2);
    return true;
}

}  // namespace

// The cast keeps the low 16 bits: template 70000 would arrive as 4464.
int32_t SInstKeyMsg::Write(uint8_t* out) const {
    return int32_t(Head(out, sub).U16(uint16_t(templateId)).U32(instanceId).Pos());
}

bool SInstKeyMsg::Read(const uint8_t* msg, int32_t len, SInstKeyMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstKeyMsgLen, get)) return false;
    out.sub = msg[1];
    out.templateId = get.U16();
    out.instanceId = get.U32();
    return true;
}

int32_t SInstTicketMsg::Write(uint8_t* out) const {
    SByteWriter put = Head(out, sub);
    put.U32(playerId).U16(uint16_t(templateId));
    // A reset ends after the template id: 2 + 4 + 2 = 8 bytes, against 12 with the instance id.
    if (sub != kInstW2CReset) put.U32(instanceId);
    return int32_t(put.Pos());
}

bool SInstTicketMsg::Read(const uint8_t* msg, int32_t len, SInstTicketMsg& out) {
    SByteReader get;
    // The shorter layout is checked first, because the sub id in byte 1 decides whether 12 bytes
    // are needed. A ReqRecordInstance of 10 bytes passes here and fails below, with out already
    // partly filled.
    if (!Body(msg, len, kInstResetMsgLen, get)) return false;
    out.sub = msg[1];
    out.instanceId = 0;
    out.playerId = get.U32();
    out.templateId = get.U16();
    if (out.sub == kInstW2CReset) return true;
    if (len < kInstRecordMsgLen) return false;
    out.instanceId = get.U32();
    return true;
}

int32_t SInstReqIDMsg::Write(uint8_t* out) const {
    SByteWriter put = Head(out, kInstW2CReqInstanceID);
    // The record takes 2 + 4 + 2 + 1 + 1 + 1 + 4 x 4 + 4 = 31 bytes, kInstReqIDMsgLen. Level -1 is
    // stored as byte 255 and read back as -1 through I8.
    put.U32(playerId).U16(uint16_t(templateId)).I8(int8_t(level)).U8(mode).U8(create);
    for (int32_t v : values) put.I32(v);
    return int32_t(put.U32(sendTime).Pos());
}

bool SInstReqIDMsg::Read(const uint8_t* msg, int32_t len, SInstReqIDMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstReqIDMsgLen, get)) return false;
    out.playerId = get.U32();
    out.templateId = get.U16();
    out.level = get.I8();
    get.Read(out.mode).Read(out.create);
    for (int32_t& v : out.values) get.Read(v);
    get.Read(out.sendTime);
    return true;
}

int32_t SInstRecycleMsg::Write(uint8_t* out) const {
    return int32_t(
        Head(out, kInstW2CRecycleNotify).U16(uint16_t(templateId)).U32(instanceId).U32(value).Pos());
}

bool SInstRecycleMsg::Read(const uint8_t* msg, int32_t len, SInstRecycleMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstRecycleMsgLen, get)) return false;
    out.templateId = get.U16();
    get.Read(out.instanceId).Read(out.value);
    return true;
}

int32_t SInstEchoReqMsg::Write(uint8_t* out) const {
    SByteWriter put = Head(out, kInstW2CEchoCreate);
    put.U16(uint16_t(templateId)).I8(int8_t(level)).U8(mode).Text(owner, kInstUUIDField).U32(teamId);
    // A second text field fills the record up to 2 + 2 + 1 + 1 + 50 + 4 + 50 = 110 bytes. Read
    // demands the full length but stops after teamId.
    return int32_t(put.Text("", kInstUUIDField).Pos());
}

bool SInstEchoReqMsg::Read(const uint8_t* msg, int32_t len, SInstEchoReqMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstEchoReqMsgLen, get)) return false;
    out.templateId = get.U16();
    out.level = get.I8();
    get.Read(out.mode).Text(out.owner, kInstUUIDField).Read(out.teamId);
    return true;
}

int32_t SInstCreateMsg::Write(uint8_t* out) const {
    SByteWriter put = Head(out, kInstC2WCreate);
    put.U32(instanceId).U16(uint16_t(templateId)).I8(int8_t(level)).U8(mode).U8(ownerType).I32(poolIndex);
    put.U32(teamId).Text(owner, kInstUUIDField).U64(shrData);
    for (int32_t v : values) put.I32(v);
    return int32_t(put.Pos());
}

bool SInstCreateMsg::Read(const uint8_t* msg, int32_t len, SInstCreateMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstCreateMsgLen, get)) return false;
    out.instanceId = get.U32();
    out.templateId = get.U16();
    out.level = get.I8();
    // These calls name no width; it follows from the field's own type, so a changed type in
    // SInstCreateMsg moves everything behind it.
    get.Read(out.mode).Read(out.ownerType).Read(out.poolIndex).Read(out.teamId);
    get.Text(out.owner, kInstUUIDField).Read(out.shrData);
    for (int32_t& v : out.values) get.Read(v);
    return true;
}

int32_t SInstRegMsg::Write(uint8_t* out) const {
    return int32_t(Head(out, kInstC2WReg).U32(instanceId).U16(uint16_t(templateId)).U64(shrData).Pos());
}

bool SInstRegMsg::Read(const uint8_t* msg, int32_t len, SInstRegMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstRegMsgLen, get)) return false;
    out.instanceId = get.U32();
    out.templateId = get.U16();
    get.Read(out.shrData);
    return true;
}

int32_t SInstIDResponseMsg::Write(uint8_t* out) const {
    return int32_t(
        Head(out, kInstC2WIDResponse).U32(playerId).U16(uint16_t(templateId)).U32(instanceId).Pos());
}

bool SInstIDResponseMsg::Read(const uint8_t* msg, int32_t len, SInstIDResponseMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstIDResponseMsgLen, get)) return false;
    out.playerId = get.U32();
    out.templateId = get.U16();
    get.Read(out.instanceId);
    return true;
}

int32_t SInstEchoAnswerMsg::Write(uint8_t* out) const {
    return int32_t(Head(out, kInstC2WEchoCreate).U32(instanceId).Pos());
}

bool SInstEchoAnswerMsg::Read(const uint8_t* msg, int32_t len, SInstEchoAnswerMsg& out) {
    SByteReader get;
    if (!Body(msg, len, kInstEchoAnswerMsgLen, get)) return false;
    get.Read(out.instanceId);
    return true;
}

uint64_t SInstShrDataAddr(SCenterInstanceShrData* block) {
    return uint64_t(reinterpret_cast<uintptr_t>(block));
}

// Nothing is checked or owned here: the block must still be alive when the receiver uses the
// pointer.
SCenterInstanceShrData* SInstShrDataFromAddr(uint64_t addr) {
    return reinterpret_cast<SCenterInstanceShrData*>(uintptr_t(addr));
}
