// Cross-server messages: the kind, then every reader on the same bytes.
#include "fuzz/zor_fuzzsupport.h"
#include "server/zor_crosssvrmsg.h"

// No result gates the next call, so each reader meets bytes meant for another kind, at any length
// including zero.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t len = static_cast<uint32_t>(size);
    uint16_t kind = 0;
    SCrossMsgKind(data, len, kind);
    uint32_t svrId = 0;
    SReadCrossReg(data, len, svrId);
    SCrossExchgReq req{};
    SReadCrossExchgReq(data, len, req);
    // Zeroed once, then shared by three readers, so a later one starts from whatever an earlier
    // one stored.
    SCrossExchgAnswer answer{};
    SReadCrossExchgRsp(data, len, answer);
    SReadCrossExchgOffline(data, len, answer);
    SReadCrossExchgState(data, len, answer);
    return 0;
}
