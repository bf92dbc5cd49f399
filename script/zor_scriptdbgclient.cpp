#include "script/zor_scriptdbgclient.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptdbgrpc.h"

namespace {

// Largest message the client reads.
constexpr int kClientRecvBuffer = 32768;

}  // namespace

const SScriptRemoteDbgClient::Handler SScriptRemoteDbgClient::m_ProtocolProcessReg[4] = {
    &SScriptRemoteDbgClient::ProcessRPC,
    &SScriptRemoteDbgClient::ProcessLogginResult,
    &SScriptRemoteDbgClient::ProcessDbgableList,
    &SScriptRemoteDbgClient::ProcessSelectResult,
};

IScriptRemoteDbgClient* SCreateScriptDbgClient(IScriptRemoteDbgShell* shell) {
    return new SScriptRemoteDbgClient(shell);
}

SScriptRemoteDbgClient::SScriptRemoteDbgClient(IScriptRemoteDbgShell* shell) : m_Shell(shell) {
    m_Env.Create("SScriptDbgClient", 1);
}

SScriptRemoteDbgClient::~SScriptRemoteDbgClient() {
    if (m_State != kStopped) Stop();
    m_Env.Destroy();
}

uint32_t SScriptRemoteDbgClient::AddRef() {
    return static_cast<uint32_t>(++m_Ref);
}

uint32_t SScriptRemoteDbgClient::Release() {
    int32_t left = --m_Ref;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

uint32_t SScriptRemoteDbgClient::GetRef() {
    return static_cast<uint32_t>(m_Ref);
}

void SScriptRemoteDbgClient::Start(const char* host, int port, const char* account, const char* password) {
    if (m_State != kStopped) Stop();
    m_Connection = CreateScriptDbgNetConnection(host, port);
    if (m_Connection == nullptr) {
        if (m_Shell != nullptr) m_Shell->OnLogginResult(kDbgConnectFailed);
        return;
    }
    uint8_t login[kDbgLoginLength];
    SByteWriter(login, sizeof login)
        .U8(kDbgMsgLogin)
        .Text(account, kDbgAccountField)
        .Text(password, kDbgAccountField);
    m_Connection->Send(login, sizeof login);
    memset(login, 0, sizeof login);
    m_State = kLoginSent;
}

void SScriptRemoteDbgClient::Stop() {
    if (m_Connection == nullptr) return;
    m_Connection->Release();
    m_Connection = nullptr;
    m_State = kStopped;
    if (m_Shell != nullptr) m_Shell->OnStopped();
}

void SScriptRemoteDbgClient::Dispatch() {
    if (m_Connection == nullptr) return;
    if (!m_Connection->IsConnecting()) {
        Stop();
        return;
    }
    std::vector<uint8_t> body(kClientRecvBuffer);
    while (m_State != kStopped && m_Connection != nullptr) {
        int length = m_Connection->Recv(body.data(), kClientRecvBuffer);
        if (length <= 0) {
            if (!m_Connection->IsConnecting()) Stop();
            return;
        }
        if (body[0] <= kDbgMsgSelect) (this->*m_ProtocolProcessReg[body[0]])(body.data(), length);
    }
}

void SScriptRemoteDbgClient::ProcessRPC(const uint8_t* body, int length) {
    char name[kDbgRPCNameMax + 1];
    int args = SDbgRPCName(body, length, name);
    if (args == 0) return;
    m_Env.PushVal(SSCRIPTOBJARG{this, "SScriptRemoteDbgClient"});
    m_Env.SetGlobal("Zorath.Debug.S2CRPCGate");
    char method[kDbgRPCNameMax + 32];
    snprintf(method, sizeof method, "%s:%s", "Zorath.Debug.S2CRPCGate", name);
    SScriptCallHelper call(&m_Env, method, 0);
    if (!call.IsValid()) return;
    if (args < length && !m_Env.PushVal(SSCRIPTPAKARG{body + args, length - args})) return;
    call.DoCall();
}

void SScriptRemoteDbgClient::ProcessLogginResult(const uint8_t* body, int length) {
    if (m_State != kLoginSent || length < 2) return;
    if (body[1] == kDbgAccepted) m_State = kLoggedIn;
    if (m_Shell != nullptr) m_Shell->OnLogginResult(body[1]);
}

void SScriptRemoteDbgClient::ProcessDbgableList(const uint8_t* body, int length) {
    if (length < 2) return;
    int count = body[1];
    if (length < 2 + count * kDbgTargetRecord) count = (length - 2) / kDbgTargetRecord;
    if (count > 0 && m_Shell != nullptr) m_Shell->OnDbgableList(count, body + 2);
}

void SScriptRemoteDbgClient::ProcessSelectResult(const uint8_t* body, int length) {
    if (m_State != kLoggedIn || length < 2) return;
    if (body[1] == kDbgAccepted) m_State = kSelected;
    if (m_Shell != nullptr) m_Shell->OnSelectResult(body[1]);
}

void SScriptRemoteDbgClient::SelectDbgTarget(uint32_t id) {
    if (m_State != kLoggedIn) return;
    uint8_t select[kDbgSelectLength];
    SByteWriter(select, sizeof select).U8(kDbgMsgSelect).U32(id);
    m_Connection->Send(select, sizeof select);
}

void SScriptRemoteDbgClient::QeuryDbgableList() {
    if (m_State != kLoggedIn) return;
    uint8_t query = kDbgMsgList;
    m_Connection->Send(&query, 1);
}

void SScriptRemoteDbgClient::SendRPC(const char* name) {
    SScriptDBGRPCCaller(m_Connection, name).DoCall();
}

void SScriptRemoteDbgClient::SendRPC(const char* name, const char* text) {
    SScriptDBGRPCCaller caller(m_Connection, name);
    if (text != nullptr) caller.PushVal(text);
    caller.DoCall();
}

void SScriptRemoteDbgClient::SendRPC(const char* name, int value) {
    SScriptDBGRPCCaller caller(m_Connection, name);
    caller.PushVal(value);
    caller.DoCall();
}

void SScriptRemoteDbgClient::SendBreakPoint(const char* name, const char* source, int line) {
    SScriptDBGRPCCaller caller(m_Connection, name);
    if (source != nullptr && caller.PushVal(source)) caller.PushVal(line);
    caller.DoCall();
}

void SScriptRemoteDbgClient::AddBreakPoint(const char* source, int line) {
    SendBreakPoint("AddBreakPoint", source, line);
}

void SScriptRemoteDbgClient::RemoveBreakPoint(const char* source, int line) {
    SendBreakPoint("RemoveBreakPoint", source, line);
}

void SScriptRemoteDbgClient::AddWatchExpression(const char* expression) {
    SendRPC("AddWatchExpression", expression);
}

void SScriptRemoteDbgClient::RemoveWatchExpression(const char* expression) {
    SendRPC("RemoveWatchExpression", expression);
}

void SScriptRemoteDbgClient::ChangeCurStackLayer(int layer) {
    SendRPC("ChangeCurStackLayer", layer);
}

void SScriptRemoteDbgClient::StepInto() {
    SendRPC("StepInto");
}

void SScriptRemoteDbgClient::StepOver() {
    SendRPC("StepOver");
}

void SScriptRemoteDbgClient::StepOut() {
    SendRPC("StepOut");
}

void SScriptRemoteDbgClient::Go() {
    SendRPC("Go");
}

void SScriptRemoteDbgClient::Pause() {
    SendRPC("Pause");
}

void SScriptRemoteDbgClient::DoString(const char* text) {
    SendRPC("DoString", text);
}

void SScriptRemoteDbgClient::Break(const char* text) {
    if (m_State == kSelected && m_Shell != nullptr) m_Shell->OnBreak(text);
}

void SScriptRemoteDbgClient::Expressions(const char* text) {
    if (m_State == kSelected && m_Shell != nullptr) m_Shell->OnExpressions(text);
}

void SScriptRemoteDbgClient::PrintMsg(const char* text) {
    if (m_State == kSelected && m_Shell != nullptr) m_Shell->OnPrintMsg(text);
}
