// SCallsEnd: a test end of a cross-server link that keeps the script call messages and the
// player messages it gets, whole, and ignores everything else. Used on the test's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "server/zor_crosssvrhandler.h"

namespace zortest {

class SCallsEnd : public ICrossSvrHandler {
public:
    void OnScriptCall(int32_t, const uint8_t* msg, uint32_t len) override {
        calls.emplace_back(msg, msg + len);
    }
    void OnExchgeSvrReq(uint32_t, const SCrossExchgReq&) override {}
    void OnExchgRsp(uint32_t, const SCrossExchgAnswer&) override {}
    void OnParentExchgerOffline(const SCrossExchgAnswer&) override {}
    bool IsAccountReged(uint32_t, const char*) override { return false; }
    void SendExchgeOffline(const char*, uint32_t, int32_t) override {}
    void OnGameSvrPlayerMsg(int32_t, const uint8_t* msg, uint32_t len) override {
        players.emplace_back(msg, msg + len);
    }
    void OnWarSvrPlayerMsg(const uint8_t* msg, uint32_t len) override { players.emplace_back(msg, msg + len); }
    void OnLgWarInfo(const uint8_t*, uint32_t) override {}
    void OnBattleRaceMsg(const uint8_t*, uint32_t) override {}
    void OnChildConnected(int32_t) override {}
    void OnChildDisconnected(int32_t) override {}
    void OnParentConnected() override {}
    void OnParentDisconnected() override {}

    std::vector<std::vector<uint8_t>> calls;
    std::vector<std::vector<uint8_t>> players;
};

}  // namespace zortest
