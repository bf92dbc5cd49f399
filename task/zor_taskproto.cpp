/*
 * Serializes the small task messages. The writers share one pattern: Head bounds a writer to the
 * message's fixed length and puts the two lead bytes, the fields follow in wire order, and that
 * same length is returned for the send call.
 */
#include "task/zor_taskproto.h"

#include "runtime/zor_bytecodec.h"

namespace {

// The caller's buffer must hold at least length bytes. Fields added later have to match the
// constant: a parameter message is 2 + 4 + 1 + 4 = 11 bytes.
SByteWriter Head(uint8_t* out, uint32_t length, STaskMsgKind kind) {
    SByteWriter w(out, length);
    w.U8(kTaskMsgHead).U8(kind);
    return w;
}

}  // namespace

uint32_t SWriteTaskMsgTimer(uint8_t* out, uint32_t task, uint32_t timer, uint32_t passed) {
    Head(out, kTaskMsgTimerLength, kTaskMsgTimer).U32(task).U32(timer).U32(passed);
    return kTaskMsgTimerLength;
}

uint32_t SWriteTaskMsgNpcState(uint8_t* out, uint32_t actorId, uint8_t state) {
    Head(out, kTaskMsgNpcStateLength, kTaskMsgNpcState).U32(actorId).U8(state);
    return kTaskMsgNpcStateLength;
}

uint32_t SWriteTaskMsgAdd(uint8_t* out, uint32_t task) {
    Head(out, kTaskMsgAddLength, kTaskMsgAdd).U32(task);
    return kTaskMsgAddLength;
}

uint32_t SWriteTaskMsgParam(uint8_t* out, uint32_t task, uint8_t param, int32_t value) {
    Head(out, kTaskMsgParamLength, kTaskMsgParam).U32(task).U8(param).I32(value);
    return kTaskMsgParamLength;
}

uint32_t SWriteTaskMsgRemove(uint8_t* out, uint32_t task, uint32_t done, uint8_t doneCnt) {
    // The done value is cut to its low byte, so 256 would arrive as 0.
    Head(out, kTaskMsgRemoveLength, kTaskMsgRemove).U32(task).U8(uint8_t(done)).U8(doneCnt);
    return kTaskMsgRemoveLength;
}

uint32_t SWriteTaskMsgDoneCnt(uint8_t* out, uint32_t task, uint8_t doneCnt) {
    Head(out, kTaskMsgDoneCntLength, kTaskMsgDoneCnt).U32(task).U8(doneCnt);
    return kTaskMsgDoneCntLength;
}

uint32_t SWriteTaskMsgActivity(uint8_t* out, uint32_t task, uint8_t enabled) {
    // Task ids run to 4096, so 16 bits hold them here.
    Head(out, kTaskMsgActivityLength, kTaskMsgActivity).U16(uint16_t(task)).U8(enabled);
    return kTaskMsgActivityLength;
}

uint32_t SWriteTaskMsgVal(uint8_t* out, uint32_t id, uint32_t value) {
    // Value ids stay below 512 and fit in 16 bits.
    Head(out, kTaskMsgValLength, kTaskMsgVal).U16(uint16_t(id)).U32(value);
    return kTaskMsgValLength;
}

uint32_t SWriteTaskMsgForceComp(uint8_t* out, uint32_t task, uint32_t flags) {
    Head(out, kTaskMsgForceCompLength, kTaskMsgForceComp).U32(task).U8(uint8_t(flags));
    return kTaskMsgForceCompLength;
}
