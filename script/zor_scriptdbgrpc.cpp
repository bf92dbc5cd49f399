#include "script/zor_scriptdbgrpc.h"

#include <cctype>
#include <cstring>

#include "script/zor_scriptdbgnet.h"

SScriptDBGRPCCaller::SScriptDBGRPCCaller(IScriptDbgNetConnection* connection, const char* name)
    : m_Connection(connection) {
    size_t len = name != nullptr ? strlen(name) : 0;
    if (name == nullptr || len + 2 > sizeof m_Buffer) return;
    m_Buffer[0] = kDbgMsgRPC;
    memcpy(m_Buffer + 1, name, len + 1);
    m_HeaderLen = static_cast<int32_t>(len + 2);
    Create(m_Buffer + m_HeaderLen, static_cast<int>(sizeof m_Buffer) - m_HeaderLen);
}

bool SScriptDBGRPCCaller::DoCall() {
    if (m_Connection == nullptr) return false;
    m_Connection->Send(m_Buffer, m_HeaderLen + GetPackedSize());
    return true;
}

int SDbgRPCName(const uint8_t* body, int length, char (&name)[kDbgRPCNameMax + 1]) {
    if (body == nullptr || length < 2 || body[0] != kDbgMsgRPC) return 0;
    int limit = length - 1 < kDbgRPCNameMax + 1 ? length - 1 : kDbgRPCNameMax + 1;
    const void* end = memchr(body + 1, 0, static_cast<size_t>(limit));
    if (end == nullptr) return 0;
    int len = static_cast<int>(static_cast<const uint8_t*>(end) - (body + 1));
    if (len == 0) return 0;
    for (int i = 1; i <= len; ++i)
        if (!isalnum(body[i]) && body[i] != '_') return 0;
    memcpy(name, body + 1, static_cast<size_t>(len) + 1);
    return len + 2;
}
