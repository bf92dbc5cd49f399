#include "server/zor_scriptrpc.h"

#include <cstring>

#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_worldcenter.h"

const char* const kRPCNameUnterminated = "Script RPC without a terminated name, call dropped";

namespace {

int32_t PackHeader(const char* name, void* buf, int32_t cap, uint16_t kind, uint32_t kindBytes) {
    if (name == nullptr || buf == nullptr) return -1;
    size_t n = strlen(name);
    if (n > kRPCMaxName) return -1;
    int32_t length = static_cast<int32_t>(n + kindBytes + 2);
    if (length > cap) return -1;
    auto* out = static_cast<uint8_t*>(buf);
    if (kindBytes == 1) {
        out[0] = static_cast<uint8_t>(kind);
    } else {
        std::memcpy(out, &kind, 2);
    }
    out[kindBytes] = static_cast<uint8_t>(n);
    std::memcpy(out + kindBytes + 1, name, n + 1);
    return length;
}

}  // namespace

int32_t SC2WRPCPackHeader(const char* name, void* buf, int32_t cap) {
    return PackHeader(name, buf, cap, 1, 1);
}

int32_t SW2CRPCPackHeader(const char* name, void* buf, int32_t cap) {
    return PackHeader(name, buf, cap, 1, 1);
}

int32_t SS2CRPCPackHeader(const char* name, void* buf, int32_t cap) {
    return PackHeader(name, buf, cap, 2, 1);
}

int32_t SWS2GRPCPackHeader(const char* name, void* buf, int32_t cap) {
    return PackHeader(name, buf, cap, 1, 2);
}

int32_t SG2WSRPCPackHeader(const char* name, void* buf, int32_t cap) {
    return PackHeader(name, buf, cap, 1, 2);
}

bool SProcessScriptRPC(IScriptEnv* env, const uint8_t* msg, uint32_t len, uint32_t nameLenAt) {
    if (msg == nullptr || len <= nameLenAt) return false;
    uint32_t n = msg[nameLenAt];
    uint32_t end = nameLenAt + 1 + n;  // position of the terminator
    if (end >= len || msg[end] != 0) {
        SLogChannelFailure(kRPCNameUnterminated);
        return false;
    }
    if (env == nullptr) return false;
    SScriptCallHelper call(env, reinterpret_cast<const char*>(msg + nameLenAt + 1), 1);
    if (!call.IsValid()) return false;
    SSCRIPTPAKARG args{msg + end + 1, static_cast<int32_t>(len - end - 1)};
    if (args.length > 0 && !env->PushVal(args)) return false;
    return call.DoCall();
}

int32_t SPackScriptCall(IScriptEnv* env, SRPCHeaderBuilder header, int nameIdx, uint8_t* buf, int32_t cap) {
    const char* name = nullptr;
    if (!env->ToVal(nameIdx, name) || name == nullptr) return -1;
    int32_t length = header(name, buf, cap);
    if (length < 0) return -1;
    SScriptValPacker packer(buf + length, cap - length);
    int count = env->GetTopIdx() - nameIdx;
    if (count > 0 && !packer.PushStackVal(env, nameIdx + 1, count)) return -1;
    return length + packer.GetPackedSize();
}
