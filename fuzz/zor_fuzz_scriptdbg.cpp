// The remote script debugger's protocol as the server reads a tool, in one script
// environment registered for debugging: the tool's login session on the debugger server's
// pass (login, the target list, the selection, each of its one length; anything else ends
// the session), and, once the tool holds the target, its requests (RPC messages with packed
// arguments: breakpoints, steps, go, pause, stack layers) read by the environment's hooker at
// every line of a script that runs there, pausing where asked, reporting the stack and the
// locals. The tool's own text (DoString) and watch expressions are Lua the logged-in tool
// wrote and are not taken from the input. Input: frames of a u16 length and that many bytes
// (zor_fuzzdbginput.h), one per receive; an empty frame is a moment without one.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzdbginput.h"
#include "fuzz/zor_fuzzsupport.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptdbgrpc.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptremotedbg.h"

namespace {

// The tool's link: the input's frames in order, then gone; an empty frame is a moment in
// which nothing has arrived (one receive finds nothing).
class SToolLink : public IScriptDbgNetConnection {
public:
    uint32_t IsConnecting() override { return !m_Released && !frames.empty() ? 1 : 0; }
    bool Send(const void*, int length) override { return length > 0 && length <= kDbgFrameMax; }
    int Recv(void* buffer, int capacity) override {
        if (m_Released || frames.empty()) return 0;
        std::vector<uint8_t> frame = std::move(frames.front());
        frames.pop_front();
        if (frame.empty()) return 0;
        if (int(frame.size()) > capacity) {  // as the socket link: such a frame ends it
            frames.clear();
            return 0;
        }
        std::memcpy(buffer, frame.data(), frame.size());
        return int(frame.size());
    }
    void Release() override { m_Released = true; }
    void Reset() {
        frames.clear();
        m_Released = false;
    }

    std::deque<std::vector<uint8_t>> frames;

private:
    bool m_Released = false;
};

// The listening socket: the tool's link once per input.
class SToolSocket : public IScriptDbgNetServer {
public:
    bool Open(const char*, int) override { return true; }
    void Close() override {}
    IScriptDbgNetConnection* AcceptConnection() override {
        IScriptDbgNetConnection* c = pending;
        pending = nullptr;
        return c;
    }
    void Release() override {}
    IScriptDbgNetConnection* pending = nullptr;
};

class SToolAccount : public IScriptRemoteDbgAccountValidator {
public:
    bool IsAccountValid(const char* account, const char* password) override {
        return std::strcmp(account, zorfuzz::kDbgAccount) == 0 &&
               std::strcmp(password, zorfuzz::kDbgPassword) == 0;
    }
};

// The back-off's clock: each input starts an hour after the last one's refusals.
uint64_t g_Now = 0;
uint64_t Now() {
    return g_Now;
}

// A request whose text the tool itself wrote is left out.
bool ToolsOwnCode(const std::vector<uint8_t>& body) {
    char name[kDbgRPCNameMax + 1];
    if (SDbgRPCName(body.data(), int(body.size()), name) == 0) return false;
    return std::strcmp(name, "DoString") == 0 || std::strcmp(name, "AddWatchExpression") == 0;
}

constexpr int kLoginPasses = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SToolAccount account;
    static SToolLink link;
    static SToolSocket socket;
    static SScriptRemoteDbgSvr* server = [] {
        auto* s = new SScriptRemoteDbgSvr;
        s->SetAccountValidator(&account);
        s->SetClock(Now);
        return s;
    }();
    static IScriptEnv* env = [] {
        IScriptEnv* e = SCreateScriptEnv("FuzzDbg", 1);
        if (e == nullptr || !e->EnableDebug(server)) std::abort();
        return e;
    }();
    g_Now += 3600000;
    link.Reset();
    for (size_t at = 0; at + 2 <= size;) {
        const size_t length = std::min<size_t>(data[at] | size_t(data[at + 1]) << 8, size - at - 2);
        std::vector<uint8_t> body(data + at + 2, data + at + 2 + length);
        at += 2 + length;
        if (!ToolsOwnCode(body)) link.frames.push_back(std::move(body));
    }
    socket.pending = &link;
    for (int pass = 0; pass < kLoginPasses && !link.frames.empty(); ++pass) server->ServePass(socket);
    // The target's state runs: its hooker reads what the tool sent after the selection.
    env->DoString(zorfuzz::kDbgScript);
    // The link is spent: whoever holds it lets it go (the session at its next pass, the
    // hooker at its next line).
    link.frames.clear();
    server->ServePass(socket);
    env->DoString("local spent = true");
    return 0;
}
