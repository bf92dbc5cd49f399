#include "server/zor_crosssvrmsg.h"

#include <cstring>

namespace {

// Offsets of the exchange request.
constexpr uint32_t kReqAccount = 2;
constexpr uint32_t kReqRole = 34;
constexpr uint32_t kReqGameId = 51;
constexpr uint32_t kReqWord55 = 55;
constexpr uint32_t kReqMap = 59;
constexpr uint32_t kReqX = 61;
constexpr uint32_t kReqY = 65;
constexpr uint32_t kReqZ = 69;
constexpr uint32_t kReqInstance = 73;
constexpr uint32_t kReqWord77 = 77;
constexpr uint32_t kReqAntiAddiction = 81;
// Offsets shared by the response, the offline message and the state query.
constexpr uint32_t kAnsAccount = 2;
constexpr uint32_t kAnsGameId = 34;
constexpr uint32_t kAnsText = 38;

template <class T>
void Put(uint8_t* out, uint32_t at, T value) {
    std::memcpy(out + at, &value, sizeof value);
}

template <class T>
T Get(const uint8_t* msg, uint32_t at) {
    T value;
    std::memcpy(&value, msg + at, sizeof value);
    return value;
}

// Copies text into a zeroed field of size bytes, keeping the last byte as terminator.
void PutText(uint8_t* out, uint32_t at, uint32_t size, const char* text) {
    std::memset(out + at, 0, size);
    if (text == nullptr) return;
    size_t n = strnlen(text, size - 1);
    std::memcpy(out + at, text, n);
}

// Reads a field of size bytes into dst (size bytes too), always terminated.
void GetText(const uint8_t* msg, uint32_t at, uint32_t size, char* dst) {
    size_t n = strnlen(reinterpret_cast<const char*>(msg + at), size - 1);
    std::memcpy(dst, msg + at, n);
    std::memset(dst + n, 0, size - n);
}

bool ReadAnswer(const uint8_t* msg, uint32_t len, uint32_t size, SCrossExchgAnswer& ans) {
    if (msg == nullptr || len < size) return false;
    ans = SCrossExchgAnswer{};
    GetText(msg, kAnsAccount, kCrossAccountField, ans.account);
    if (size >= kAnsGameId + 4) ans.gameId = Get<uint32_t>(msg, kAnsGameId);
    if (size >= kAnsText + kCrossTextField) GetText(msg, kAnsText, kCrossTextField, ans.text);
    return true;
}

}  // namespace

bool SCrossMsgKind(const uint8_t* msg, uint32_t len, uint16_t& kind) {
    if (msg == nullptr || len < kCrossKindSize) return false;
    kind = Get<uint16_t>(msg, 0);
    return true;
}

uint32_t SPackCrossReg(uint32_t svrId, uint8_t (&out)[kCrossRegSize]) {
    Put(out, 0, svrId);
    return kCrossRegSize;
}

uint32_t SPackCrossPing(uint8_t (&out)[kCrossPingSize]) {
    Put<uint16_t>(out, 0, kG2WSPing);
    return kCrossPingSize;
}

uint32_t SPackCrossExchgReq(uint16_t kind, const SCrossExchgReq& req, uint8_t (&out)[kCrossExchgReqSize]) {
    Put(out, 0, kind);
    PutText(out, kReqAccount, kCrossAccountField, req.account);
    PutText(out, kReqRole, kCrossRoleField, req.roleName);
    Put(out, kReqGameId, req.gameId);
    Put(out, kReqWord55, req.word55);
    Put(out, kReqMap, req.mapTemplateId);
    Put(out, kReqX, req.x);
    Put(out, kReqY, req.y);
    Put(out, kReqZ, req.z);
    Put(out, kReqInstance, req.instanceId);
    Put(out, kReqWord77, req.word77);
    Put(out, kReqAntiAddiction, req.antiAddictionTime);
    return kCrossExchgReqSize;
}

uint32_t SPackCrossExchgRsp(const char* account, uint32_t gameId, const char* text,
                            uint8_t (&out)[kCrossExchgRspSize]) {
    Put<uint16_t>(out, 0, kG2WSExchgRsp);
    PutText(out, kAnsAccount, kCrossAccountField, account);
    Put(out, kAnsGameId, gameId);
    PutText(out, kAnsText, kCrossTextField, text);
    return kCrossExchgRspSize;
}

uint32_t SPackCrossExchgOffline(const char* account, uint32_t gameId,
                                uint8_t (&out)[kCrossExchgOfflineSize]) {
    Put<uint16_t>(out, 0, kWS2GExchgOffline);
    PutText(out, kAnsAccount, kCrossAccountField, account);
    Put(out, kAnsGameId, gameId);
    return kCrossExchgOfflineSize;
}

uint32_t SPackCrossExchgState(const char* account, uint8_t (&out)[kCrossExchgStateSize]) {
    Put<uint16_t>(out, 0, kG2WSExchgState);
    PutText(out, kAnsAccount, kCrossAccountField, account);
    return kCrossExchgStateSize;
}

bool SReadCrossReg(const uint8_t* msg, uint32_t len, uint32_t& svrId) {
    if (msg == nullptr || len != kCrossRegSize) return false;
    svrId = Get<uint32_t>(msg, 0);
    return true;
}

bool SReadCrossExchgReq(const uint8_t* msg, uint32_t len, SCrossExchgReq& req) {
    if (msg == nullptr || len < kCrossExchgReqSize) return false;
    GetText(msg, kReqAccount, kCrossAccountField, req.account);
    GetText(msg, kReqRole, kCrossRoleField, req.roleName);
    req.gameId = Get<uint32_t>(msg, kReqGameId);
    req.word55 = Get<uint32_t>(msg, kReqWord55);
    req.mapTemplateId = Get<int16_t>(msg, kReqMap);
    req.x = Get<int32_t>(msg, kReqX);
    req.y = Get<int32_t>(msg, kReqY);
    req.z = Get<int32_t>(msg, kReqZ);
    req.instanceId = Get<uint32_t>(msg, kReqInstance);
    req.word77 = Get<uint32_t>(msg, kReqWord77);
    req.antiAddictionTime = Get<uint32_t>(msg, kReqAntiAddiction);
    return true;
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
