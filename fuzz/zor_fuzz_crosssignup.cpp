// The cross-server signup's calls from two children on the fuzz server's center, made a war server
// with a cross-server queue 2: the packed values of the calls "CCrossSignupMgr:RspSup",
// "CCrossSignupMgr:RspQuit" and "CCrossSignupMgr:OnPlayerOffline" through the link's gate, and a
// child's link dropping. Input: records of a head byte (bits 0-1 the call, 3 the drop; bit 2 the
// child slot 0 or 1), a u16 length and that many bytes of packed values. Every record the war
// server keeps belongs to a slot a call came on, and a record in the queue carries its key.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "center/zor_remotecentersignupmgr.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosssvrhandler.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"

namespace {

constexpr int kMaxRecords = 32;
constexpr uint32_t kQueue = 2;
constexpr const char* kCalls[] = {"CCrossSignupMgr:RspSup", "CCrossSignupMgr:RspQuit",
                                  "CCrossSignupMgr:OnPlayerOffline"};

// The war server's settings and the gate of a war server, once.
void BeWar() {
    static bool done = false;
    if (done) return;
    done = true;
    SCrossSvrSettings war;
    war.svrType = 1;
    war.svrId = war.warSvrId = 900;
    war.childCnt = 2;
    war.nodes = {{101, "127.0.0.1", 7101}, {102, "127.0.0.1", 7102}};
    SGetCrossSvr()->Configure(war, nullptr, nullptr);
    SSetSvrInfo(1, 900, "war");
    IScriptEnv* env = SGetScriptEnv();
    std::ifstream file("scripts/utility/center.lua", std::ios::binary);
    const std::string gate((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (env == nullptr || gate.empty() || !env->DoString(gate.c_str()) ||
        !env->DoString("CCrossSignupMgr:CreateSignup(2)"))
        zorfuzz::SetupFailed("crosssignup: the war server's gate");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = center.On();
    BeWar();
    SRemoteCenterSignupMgr* mgr = SRemoteGetCenterSignupMgr();
    if (mgr == nullptr) return 0;
    SCenterCrossSvrHandler handler;
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const int32_t child = (head >> 2) & 1;
        if ((head & 8) != 0) {
            handler.OnChildDisconnected(child);
        } else if ((head & 3) < 3) {
            uint8_t msg[1024];
            const int32_t len = SG2WSRPCPackHeader(kCalls[head & 3], msg, int32_t(sizeof msg));
            if (len < 0 || size_t(len) + bytes.size() > sizeof msg) continue;
            std::copy(bytes.begin(), bytes.end(), msg + len);
            handler.OnScriptCall(child, msg, uint32_t(len + int32_t(bytes.size())));
        }
        SRemotePlayerMgr& records = mgr->GetPlayers();
        records.RestartIter();
        while (const SRemotePlayerData* r = records.NextIter())
            if (r->m_ConIdx != 0 && r->m_ConIdx != 1)
                zorfuzz::Require("crosssignup: a record of no calling slot");
        if (SRemoteSignupProj* queue = mgr->FindSignup(kQueue)) {
            queue->BeginIt();
            while (const SRemotePlayerData* r = queue->NextIt())
                if (r->m_SignupKey != kQueue)
                    zorfuzz::Require("crosssignup: a queued record without its key");
            if (queue->GetCnt() > records.GetCnt()) zorfuzz::Require("crosssignup: more queued than held");
        }
    }
    // The next input starts with no players.
    handler.OnChildDisconnected(0);
    handler.OnChildDisconnected(1);
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
