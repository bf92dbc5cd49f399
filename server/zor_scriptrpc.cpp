/*
 * Turns a script function call into a message and back. SPackScriptCall takes the name and
 * arguments from the Lua stack, writes a header through the builder it is given and puts the
 * packed arguments straight behind it. On the receiving side SProcessScriptRPC splits the message
 * with SReadRPCHeader, pushes the arguments and runs the function. Both sides must agree on the
 * number of kind bytes, since the reader looks for the name length right after them.
 */
#include "server/zor_scriptrpc.h"

#include <cstring>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_worldcenter.h"

const char* const kRPCNameUnterminated = "Script RPC without a terminated name, call dropped";

namespace {

int32_t PackHeader(const char* name, void* buf, int32_t cap, uint16_t kind, uint32_t kindBytes) {
    if (name == nullptr || buf == nullptr) return -1;
    size_t n = strlen(name);
    if (n > kRPCMaxName) return -1;
    // The 2 covers the name-length byte and the terminator: the name "abc" with a one-byte kind
    // takes 3 + 1 + 2 = 6 bytes.
    int32_t length = static_cast<int32_t>(n + kindBytes + 2);
    if (length > cap) return -1;
    SByteWriter out(buf, size_t(length));
    if (kindBytes == 1)
        out.U8(static_cast<uint8_t>(kind));
    else
        out.U16(kind);
    out.U8(static_cast<uint8_t>(n)).CText(std::string_view(name, n));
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

bool SReadRPCHeader(const uint8_t* msg, uint32_t len, uint32_t nameLenAt, const char*& name,
                    SSCRIPTPAKARG& args) {
    SByteReader in(msg, len);
    in.Skip(nameLenAt);
    // The name is not copied but points into msg, as the arguments do, so both are valid only as
    // long as the message buffer.
    const char* text = reinterpret_cast<const char*>(in.Take(in.U8()));
    if (text == nullptr || in.U8() != 0 || !in.Ok()) return false;
    name = text;
    args = SSCRIPTPAKARG{in.Cur(), static_cast<int32_t>(in.Left())};
    return true;
}

bool SProcessScriptRPC(IScriptEnv* env, const uint8_t* msg, uint32_t len, uint32_t nameLenAt) {
    if (msg == nullptr || len <= nameLenAt) return false;
    const char* name = nullptr;
    SSCRIPTPAKARG args{};
    if (!SReadRPCHeader(msg, len, nameLenAt, name, args)) {
        SLogChannelFailure(kRPCNameUnterminated);
        return false;
    }
    if (env == nullptr) return false;
    SScriptCallHelper call(env, name, 1);
    if (!call.IsValid()) return false;
    if (args.length > 0 && !env->PushVal(args)) return false;
    return call.DoCall();
}

int32_t SPackScriptCall(IScriptEnv* env, SRPCHeaderBuilder header, int nameIdx, uint8_t* buf, int32_t cap) {
    const char* name = nullptr;
    if (!env->ToVal(nameIdx, name) || name == nullptr) return -1;
    int32_t length = header(name, buf, cap);
    if (length < 0) return -1;
    SScriptValPacker packer(buf + length, cap - length);
    // nameIdx counts from the bottom of the stack: with the name at 1 and the top at 3, two
    // arguments are packed from index 2.
    int count = env->GetTopIdx() - nameIdx;
    if (count > 0 && !packer.PushStackVal(env, nameIdx + 1, count)) return -1;
    return length + packer.GetPackedSize();
}
