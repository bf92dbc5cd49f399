/*
 * Builds and reads the link's fixed-size messages field by field, so the order of the writer and
 * reader calls is the wire layout. A field added to a builder must be added at the same place in
 * its reader and counted in the size constant. The answers that carry an account share ReadAnswer,
 * which tells them apart by size alone.
 */
#include "server/zor_crosssvrmsg.h"

#include "runtime/zor_bytecodec.h"

namespace {

// An exchange response, offline message or state query: the kind, the account, then the game
// id and the answer text where the message of size bytes has them.
bool ReadAnswer(const uint8_t* msg, uint32_t len, uint32_t size, SCrossExchgAnswer& ans) {
    if (msg == nullptr || len < size) return false;
    ans = SCrossExchgAnswer{};
    // Bounded by size, not len, so bytes after the expected message are not read.
    SByteReader in(msg, size);
    in.Skip(kCrossKindSize).Text(ans.account, kCrossAccountField);
    // The bytes left after kind and account decide what follows. A state query has 34 - 34 = 0
    // left and gets neither field, an offline message has 4 and gets the game id, and a response
    // has 54: the id, then 50 bytes of text.
    if (in.Left() >= 4) in.Read(ans.gameId);
    if (in.Left() >= kCrossTextField) in.Text(ans.text, kCrossTextField);
    return true;
}

}  // namespace

bool SCrossMsgKind(const uint8_t* msg, uint32_t len, uint16_t& kind) {
    if (msg == nullptr || len < kCrossKindSize) return false;
    kind = SByteReader(msg, len).U16();
    return true;
}

uint32_t SPackCrossReg(uint32_t svrId, uint8_t (&out)[kCrossRegSize]) {
    SByteWriter(out, sizeof out).U32(svrId);
    return kCrossRegSize;
}

uint32_t SPackCrossPing(uint8_t (&out)[kCrossPingSize]) {
    SByteWriter(out, sizeof out).U16(kG2WSPing);
    return kCrossPingSize;
}

uint32_t SPackCrossExchgReq(uint16_t kind, const SCrossExchgReq& req, uint8_t (&out)[kCrossExchgReqSize]) {
    SByteWriter w(out, sizeof out);
    // The layout adds up to 85: gameId starts at 2 + 32 + 17 = 51, word55 at 55, the 2-byte
    // mapTemplateId at 59, the coordinates at 61, instanceId at 73, word77 at 77 and the last word
    // at 81.
    w.U16(kind).Text(req.account, kCrossAccountField).Text(req.roleName, kCrossRoleField);
    w.U32(req.gameId).U32(req.word55).I16(req.mapTemplateId).I32(req.x).I32(req.y).I32(req.z);
    w.U32(req.instanceId).U32(req.word77).U32(req.antiAddictionTime);
    return uint32_t(w.Pos());
}

uint32_t SPackCrossExchgRsp(const char* account, uint32_t gameId, const char* text,
                            uint8_t (&out)[kCrossExchgRspSize]) {
    SByteWriter w(out, sizeof out);
    w.U16(kG2WSExchgRsp).Text(account, kCrossAccountField).U32(gameId).Text(text, kCrossTextField);
    return uint32_t(w.Pos());
}

uint32_t SPackCrossExchgOffline(const char* account, uint32_t gameId,
                                uint8_t (&out)[kCrossExchgOfflineSize]) {
    SByteWriter w(out, sizeof out);
    w.U16(kWS2GExchgOffline).Text(account, kCrossAccountField).U32(gameId);
    return uint32_t(w.Pos());
}

uint32_t SPackCrossExchgState(const char* account, uint8_t (&out)[kCrossExchgStateSize]) {
    SByteWriter w(out, sizeof out);
    w.U16(kG2WSExchgState).Text(account, kCrossAccountField);
    return uint32_t(w.Pos());
}

bool SReadCrossReg(const uint8_t* msg, uint32_t len, uint32_t& svrId) {
    // A registration has no kind to recognise it by, so the length must match exactly.
    if (msg == nullptr || len != kCrossRegSize) return false;
    svrId = SByteReader(msg, len).U32();
    return true;
}

bool SReadCrossExchgReq(const uint8_t* msg, uint32_t len, SCrossExchgReq& req) {
    if (msg == nullptr || len < kCrossExchgReqSize) return false;
    SByteReader in(msg, len);
    in.Skip(kCrossKindSize).Text(req.account, kCrossAccountField).Text(req.roleName, kCrossRoleField);
    in.Read(req.gameId).Read(req.word55).Read(req.mapTemplateId).Read(req.x).Read(req.y).Read(req.z);
    in.Read(req.instanceId).Read(req.word77).Read(req.antiAddictionTime);
    return in.Ok();
}

bool SReadCrossExchgRsp(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& rsp) {
    return ReadAnswer(msg, len, kCrossExchgRspSize, rsp);
}

bool SReadCrossExchgOffline(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& offline) {
    return ReadAnswer(msg, len, kCrossExchgOfflineSize, offline);
}

bool SReadCrossExchgState(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& query) {
    return ReadAnswer(msg, len, kCrossExchgStateSize, query);
}
