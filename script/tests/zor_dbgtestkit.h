// Test support for the remote debugger: a shell that records every
// callback of a debugger client, and a bounded wait that keeps clients dispatching.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "runtime/tests/zor_nettest.h"
#include "script/zor_scriptdbgclient.h"

namespace dbgtest {

// One entry of a debuggable list, holding copies that outlive the callback's record bytes.
struct Target {
    uint32_t id;
    std::string name, user;
};

// Appends each callback's arguments to a vector in order of arrival, or counts it, so a test can
// wait for a size to grow and then inspect the contents.
class RecordingShell : public IScriptRemoteDbgShell {
public:
    void OnLogginResult(int code) override { logins.push_back(code); }
    void OnDbgableList(int count, const uint8_t* records) override {
        // Added before the loop, so an answer with no records still shows up as an empty list.
        lists.emplace_back();
        for (int i = 0; i < count; ++i) {
            // A record is 196 bytes: the id in 4, the name in 128 and the user in 64, hence the
            // offsets 4 and 132.
            const uint8_t* r = records + i * 196;
            Target t;
            // Copied bytewise, as records need not be aligned for a uint32_t.
            memcpy(&t.id, r, 4);
            // strnlen stops at the field's end when the name fills all 128 bytes without a NUL.
            t.name.assign(reinterpret_cast<const char*>(r + 4),
                          strnlen(reinterpret_cast<const char*>(r + 4), 128));
            t.user.assign(reinterpret_cast<const char*>(r + 132),
                          strnlen(reinterpret_cast<const char*>(r + 132), 64));
            lists.back().push_back(t);
        }
    }
    void OnSelectResult(int code) override { selects.push_back(code); }
    void OnBreak(const char* text) override { breaks.emplace_back(text); }
    void OnExpressions(const char* text) override { expressions.emplace_back(text); }
    void OnStopped() override { ++stopped; }
    void OnPrintMsg(const char* text) override { prints.emplace_back(text); }

    bool HasExpression(const std::string& record) const {
        // Matches whole records, not parts of them.
        for (const std::string& e : expressions)
            if (e == record) return true;
        return false;
    }

    std::vector<int> logins, selects;
    std::vector<std::vector<Target>> lists;
    std::vector<std::string> breaks, expressions, prints;
    int stopped = 0;
};

// Dispatches the clients until done holds or 10 seconds pass; the result of done.
inline bool WaitFor(std::initializer_list<IScriptRemoteDbgClient*> clients,
                    const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one met in the last round still counts, and
    // one that already holds returns without dispatching. The deadline is looked at between
    // rounds, so a slow Dispatch can overrun it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        for (IScriptRemoteDbgClient* c : clients) c->Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace dbgtest
