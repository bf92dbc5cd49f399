#include "script/zor_scriptdbghooker.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/zor_thread.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptdbgrpc.h"
#include "script/zor_scriptremotedbg.h"

namespace {

constexpr const char* kRegistryKey = "SDbgHooker";
// Largest request a hooker reads.
constexpr int kHookerRecvBuffer = kDbgRPCMessage;
constexpr const char* kUnknown = "Unkown";

// Stores the value on top of the stack as field of "Zorath.Debug" and pops it.
void SetDebugField(lua_State* L, const char* field) {
    lua_getglobal(L, "Zorath");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "Debug");
        if (lua_istable(L, -1)) {
            lua_pushvalue(L, -3);
            lua_setfield(L, -2, field);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

// Result i of a finished call as text; empty when missing.
std::string ResultText(IScriptEnv* env, const SScriptCallHelper& call, int i) {
    std::string text;
    int idx = call.ResultIdx2StackIdx(i);
    if (idx != 0) env->ToVal(idx, text);
    return text;
}

}  // namespace

SScriptDbgHooker::SScriptDbgHooker(SScriptEnv* env, uint32_t id, SScriptRemoteDbgSvr* server)
    : m_Id(id), m_Env(env), m_Server(server) {
    Hook();
}

SScriptDbgHooker::~SScriptDbgHooker() {
    UnHook();
    m_BreakPoints.clear();
    m_Watches.clear();
}

void SScriptDbgHooker::Hook() {
    lua_State* L = State();
    if (L == nullptr) return;
    lua_pushlightuserdata(L, this);
    lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    lua_sethook(L, SLAPLineIHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE, 0);
}

void SScriptDbgHooker::UnHook() {
    if (lua_State* L = State()) {
        lua_sethook(L, nullptr, 0, 0);
        lua_pushnil(L);
        lua_setfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    }
    if (IScriptDbgNetConnection* connection = m_Connection.exchange(nullptr)) connection->Release();
}

void SScriptDbgHooker::SetCurDbgConnection(IScriptDbgNetConnection* connection) {
    m_Connection.store(connection, std::memory_order_release);
}

void SScriptDbgHooker::SLAPLineIHook(lua_State* L, lua_Debug* ar) {
    lua_getfield(L, LUA_REGISTRYINDEX, kRegistryKey);
    auto* hooker = static_cast<SScriptDbgHooker*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (hooker != nullptr) hooker->HookFunc(L, ar);
}

void SScriptDbgHooker::HookFunc(lua_State* L, lua_Debug* ar) {
    if (m_Env == nullptr || !CheckConnection()) return;
    if (ar->event == LUA_HOOKCALL) {
        ++m_Depth;
        return;
    }
    if (ar->event == LUA_HOOKRET || ar->event == LUA_HOOKTAILRET) {
        --m_Depth;
        return;
    }
    if (ar->event != LUA_HOOKLINE) return;
    ProtocolProcess();
    lua_getinfo(L, "Sl", ar);
    CheckBreakPoints(ar);
    if (m_State != kPaused) return;
    IScriptPrinter* previous = m_Env->ResetCurPrinter(this);
    UpdateStackFrame(0, 0);
    SendStack();
    CheckAndRefreshLocalVals();
    CheckAndRefreshWatchs();
    while (CheckConnection()) {
        ProtocolProcess();
        if (m_State != kPaused) break;
        SThreadYield();
    }
    m_Env->ResetCurPrinter(previous);
    UpdateStackFrame(-1, 0);
}

bool SScriptDbgHooker::CheckConnection() {
    IScriptDbgNetConnection* connection = m_Connection.load(std::memory_order_acquire);
    if (connection == nullptr) return false;
    if (connection->IsConnecting()) return true;
    m_Connection.store(nullptr);
    connection->Release();
    m_BreakPoints.clear();
    m_Watches.clear();
    m_State = kRunning;
    if (m_Server != nullptr) m_Server->ClearDbgableSessionInfo(m_Id);
    return false;
}

void SScriptDbgHooker::CheckBreakPoints(const lua_Debug* ar) {
    if (m_State == kPaused) return;
    bool stop = m_State == kStepInto || (m_State == kStepOver && m_Depth <= m_StepBase) ||
                (m_State == kStepOut && m_Depth < m_StepBase);
    if (stop || HasBreakPoint(ar->short_src, ar->currentline)) m_State = kPaused;
}

void SScriptDbgHooker::ProtocolProcess() {
    uint8_t body[kHookerRecvBuffer];
    for (;;) {
        IScriptDbgNetConnection* connection = m_Connection.load(std::memory_order_acquire);
        if (connection == nullptr) return;
        int length = connection->Recv(body, kHookerRecvBuffer);
        if (length <= 0) return;
        char name[kDbgRPCNameMax + 1];
        int args = SDbgRPCName(body, length, name);
        if (args == 0) continue;
        m_Env->PushVal(SSCRIPTOBJARG{this, "SScriptDbgHooker"});
        m_Env->SetGlobal("Zorath.Debug.C2SRPCGate");
        char method[kDbgRPCNameMax + 32];
        snprintf(method, sizeof method, "%s:%s", "Zorath.Debug.C2SRPCGate", name);
        SScriptCallHelper call(m_Env, method, 0);
        if (!call.IsValid()) continue;
        if (args < length && !m_Env->PushVal(SSCRIPTPAKARG{body + args, length - args})) continue;
        call.DoCall();
    }
}

bool SScriptDbgHooker::HasBreakPoint(const char* source, int line) const {
    auto it = source != nullptr ? m_BreakPoints.find(source) : m_BreakPoints.end();
    return it != m_BreakPoints.end() && it->second.count(line) != 0;
}

void SScriptDbgHooker::AddBreakPoint(const char* source, int line) {
    if (source != nullptr) m_BreakPoints[source].insert(line);
}

void SScriptDbgHooker::RemoveBreakPoint(const char* source, int line) {
    if (source == nullptr) return;
    auto it = m_BreakPoints.find(source);
    if (it == m_BreakPoints.end()) return;
    it->second.erase(line);
    if (it->second.empty()) m_BreakPoints.erase(it);
}

void SScriptDbgHooker::AddWatchExpression(const char* expression) {
    if (expression == nullptr || !m_Watches.insert(expression).second) return;
    if (m_State == kPaused) SendWatch(expression);
}

void SScriptDbgHooker::RemoveWatchExpression(const char* expression) {
    if (expression != nullptr) m_Watches.erase(expression);
}

void SScriptDbgHooker::StepFrom(uint32_t state) {
    if (m_State != kPaused) return;
    m_State = state;
    m_StepBase = m_Depth;
}

void SScriptDbgHooker::StepInto() {
    StepFrom(kStepInto);
}

void SScriptDbgHooker::StepOver() {
    StepFrom(kStepOver);
}

void SScriptDbgHooker::StepOut() {
    StepFrom(kStepOut);
}

void SScriptDbgHooker::Go() {
    StepFrom(kRunning);
}

void SScriptDbgHooker::Pause() {
    if (m_State == kRunning) m_State = kPaused;
}

void SScriptDbgHooker::DoString(const char* text) {
    if (m_State != kPaused || m_Env == nullptr || text == nullptr) return;
    {
        SScriptCallHelper call(m_Env, "Zorath.Debug:DoStringAtLayer", 0);
        if (call.IsValid() && m_Env->PushVal(text)) call.DoCall();
    }
    CheckAndRefreshLocalVals();
    CheckAndRefreshWatchs();
}

void SScriptDbgHooker::ChangeCurStackLayer(int layer) {
    if (m_State != kPaused || m_Env == nullptr || layer < 0 || !UpdateStackFrame(layer, 1)) return;
    CheckAndRefreshLocalVals();
    CheckAndRefreshWatchs();
}

void SScriptDbgHooker::Print(const char* text) {
    if (text != nullptr) SendRPC("PrintMsg", text);
}

bool SScriptDbgHooker::UpdateStackFrame(int layer, int offset) {
    lua_State* L = State();
    if (L == nullptr) return false;
    if (layer == -1) {
        m_CurLayer = -1;
        lua_pushnil(L);
        SetDebugField(L, "StackFrame");
        return true;
    }
    lua_Debug frame;
    if (lua_getstack(L, layer + offset, &frame) == 0) return false;
    m_CurLayer = layer;
    m_Frame = frame;
    lua_getinfo(L, "f", &frame);
    lua_getfenv(L, -1);
    SetDebugField(L, "FrameEnv");
    lua_pop(L, 1);
    lua_pushlightuserdata(L, &m_Frame);
    SetDebugField(L, "StackFrame");
    return true;
}

void SScriptDbgHooker::SendStack() {
    lua_State* L = State();
    std::string text;
    lua_Debug ar;
    for (int level = 0; lua_getstack(L, level, &ar) != 0; ++level) {
        lua_getinfo(L, "nSl", &ar);
        if (ar.source == nullptr || ar.source[0] != '@' || ar.currentline <= 0) continue;
        text += "\n@";
        text += ar.short_src;
        text += "@" + std::to_string(ar.currentline);
        if (ar.name != nullptr) {
            text += "@In function ";
            text += ar.name;
        } else if (strcmp(ar.what, "main") == 0) {
            text += "@In main chunk";
        } else if (strcmp(ar.what, "C") == 0 || strcmp(ar.what, "tail") == 0) {
            text += "@?";
        } else {
            text += "@In function <";
            text += ar.short_src;
            text += "," + std::to_string(ar.linedefined);
        }
    }
    SendRPC("Break", text.c_str());
}

void SScriptDbgHooker::CheckAndRefreshLocalVals() {
    lua_State* L = State();
    if (L == nullptr || m_CurLayer < 0) return;
    for (int i = 1;; ++i) {
        const char* name = lua_getlocal(L, &m_Frame, i);
        if (name == nullptr) break;
        int value = lua_gettop(L);
        if (name[0] != '(') {
            SScriptCallHelper call(m_Env, SSDataPath("Zorath", "Debug", "DumpExp"), 0);
            if (!call.IsValid()) {
                lua_pop(L, 1);
                return;
            }
            if (m_Env->PushCopy(value) && call.DoCall()) {
                std::string record = std::string("@l@") + name + "@" + ResultText(m_Env, call, 0) + "@" +
                                     ResultText(m_Env, call, 1);
                SendRPC("Expressions", record.c_str());
            }
        }
        lua_settop(L, value - 1);
    }
}

void SScriptDbgHooker::CheckAndRefreshWatchs() {
    for (const std::string& expression : m_Watches) SendWatch(expression);
}

void SScriptDbgHooker::SendWatch(const std::string& expression) {
    std::string type = kUnknown, value = kUnknown;
    {
        SScriptCallHelper call(m_Env, "Zorath.Debug:ExpParseToDumpAtLayer", 0);
        if (call.IsValid() && m_Env->PushVal(expression.c_str()) && call.DoCall()) {
            type = ResultText(m_Env, call, 0);
            value = ResultText(m_Env, call, 1);
        }
    }
    std::string record = "@w@" + expression + "@" + type + "@" + value;
    SendRPC("Expressions", record.c_str());
}

void SScriptDbgHooker::SendRPC(const char* name, const char* text) {
    IScriptDbgNetConnection* connection = m_Connection.load(std::memory_order_acquire);
    if (connection == nullptr) return;
    SScriptDBGRPCCaller caller(connection, name);
    // A report too long for one message is cut to what fits (tag, length and terminator
    // take 4 bytes).
    size_t room = static_cast<size_t>(kDbgRPCMessage) - strlen(name) - 2 - 4;
    if (!caller.PushVal(text)) caller.PushVal(std::string(text, strnlen(text, room)).c_str());
    caller.DoCall();
}
