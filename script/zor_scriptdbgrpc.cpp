#include "script/zor_scriptdbgrpc.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptdbgnet.h"

SScriptDBGRPCCaller::SScriptDBGRPCCaller(IScriptDbgNetConnection* connection, const char* name)
    : m_Connection(connection) {
    if (name == nullptr) return;
    SByteWriter out(m_Buffer, sizeof m_Buffer);
    if (!out.U8(kDbgMsgRPC).CText(name).Ok()) return;
    m_HeaderLen = static_cast<int32_t>(out.Pos());
    Create(m_Buffer + m_HeaderLen, static_cast<int>(sizeof m_Buffer) - m_HeaderLen);
}

bool SScriptDBGRPCCaller::DoCall() {
    if (m_Connection == nullptr) return false;
    m_Connection->Send(m_Buffer, m_HeaderLen + GetPackedSize());
    return true;
}

int SDbgRPCName(const uint8_t* body, int length, char (&name)[kDbgRPCNameMax + 1]) {
    if (length < 2) return 0;
    // The name and its terminator lie within the first kDbgRPCNameMax + 1 bytes after the type.
    SByteReader in(body, size_t(std::min(length, kDbgRPCNameMax + 2)));
    if (in.U8() != kDbgMsgRPC) return 0;
    const std::string_view text = in.CText();
    if (!in.Ok() || text.empty()) return 0;
    for (char c : text)
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_') return 0;
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = '\0';
    return static_cast<int>(in.Pos());
}
