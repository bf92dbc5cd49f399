// The debugger's message types and SScriptDBGRPCCaller, which builds one RPC message (type
// 0, the function name and a zero byte, then the packed arguments) in its own buffer and
// sends it on a connection it does not own. Lives on the sender's stack for one message;
// one thread.
#pragma once

#include <cstdint>

#include "script/zor_scriptvalpacker.h"

class IScriptDbgNetConnection;

// First byte of every debugger message.
constexpr uint8_t kDbgMsgRPC = 0;
constexpr uint8_t kDbgMsgLogin = 1;
constexpr uint8_t kDbgMsgList = 2;
constexpr uint8_t kDbgMsgSelect = 3;

// Login body: type, account (64 bytes), password (64 bytes).
constexpr int kDbgAccountField = 64;
constexpr int kDbgLoginLength = 1 + 2 * kDbgAccountField;
constexpr int kDbgSelectLength = 5;
// Target record of a list answer: id, name (128 bytes), user (64 bytes); at most 64 listed.
constexpr int kDbgTargetName = 128;
constexpr int kDbgTargetRecord = 4 + kDbgTargetName + kDbgAccountField;
constexpr int kDbgTargetListMax = 64;
// Login and select result codes.
constexpr uint8_t kDbgAccepted = 0;
constexpr uint8_t kDbgConnectFailed = 1;
constexpr uint8_t kDbgRefused = 2;  // login refused; select of an unknown target
constexpr uint8_t kDbgTaken = 3;    // select of a target another user holds
// Longest RPC message and function name.
constexpr int kDbgRPCMessage = 4096;
constexpr int kDbgRPCNameMax = 255;

class SScriptDBGRPCCaller : public SScriptValPacker {
public:
    // A null name or one that leaves no room gives an empty message, which Send refuses.
    SScriptDBGRPCCaller(IScriptDbgNetConnection* connection, const char* name);

    // Sends header and packed arguments; false without a connection.
    bool DoCall();

private:
    uint8_t m_Buffer[kDbgRPCMessage];
    IScriptDbgNetConnection* m_Connection;  // not owned
    int32_t m_HeaderLen = 0;
};

// The function name of an RPC body: 1 to 255 letters, digits or underscores after the type
// byte, ended by a zero byte inside the body; a name is never a path to other values. Returns the offset of
// the packed arguments, or 0 when the body holds no such name.
int SDbgRPCName(const uint8_t* body, int length, char (&name)[kDbgRPCNameMax + 1]);
