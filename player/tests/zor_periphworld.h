// Test support of the player's presentation facets: the actor world with one player standing on a
// map, a fixed clock, and the expected bytes of a server-to-client script call.
#pragma once

#include <string>

#include "actor/tests/zor_actorworld.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"

namespace playertest {

// The bytes of a client call: its name's header, then the values packed in order.
template <class... Values>
std::string ClientCall(const char* name, Values... values) {
    char buf[4096];
    const int32_t header = SS2CRPCPackHeader(name, buf, sizeof buf);
    SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
    (packer.PushVal(values), ...);
    return std::string(buf, static_cast<size_t>(header + packer.GetPackedSize()));
}

class PeriphWorld : public actortest::ActorWorld {
protected:
    static constexpr uint32_t kNow = 100000;

    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        m_SavedTime = g_SysTime.load();
        g_SysTime.store(kNow);
        m_Map = AddMap(3);
        m_P = &AddPlayer(m_Map, {100, 100, 0});
    }
    void TearDown() override {
        g_SysTime.store(m_SavedTime);
        ActorWorld::TearDown();
    }
    SPlayer& Player() { return *m_P->player; }
    std::vector<std::string>& Sent() { return m_P->connection.sent; }

    uint32_t m_SavedTime = 0;
    SMap* m_Map = nullptr;
    TestPlayer* m_P = nullptr;
};

}  // namespace playertest
