// The center's login sessions before a role plays, on the fuzz server's center (payment off,
// a signed-login key, both worlds ready, one place in the game so that a second session
// queues): three clients connect and send login packets of 482 bytes in all their forms and
// packets of any length (role requests among them, in the queue or out of it), the database
// answers the sessions' calls (role lists of any rows, and the codes of the other calls) and
// the clock moves on; the login manager's 50 ms pass runs after every record. Input: records
// of a head byte (bits 0-1 the client, modulo 3; bits 2-4 the kind) and then:
//   0 a packet: u16 length (modulo 8193), that many bytes;
//   1 a login packet: 482 bytes;
//   2 the answer to the client's last role-list call: u8 return code (the role count), u8 rows
//     (modulo 9), each of zorfuzz::kLoginRoleColumns cells of a u8 length and that many bytes;
//   3 the answer to the client's last other call: i8 return code;
//   4 the clock: u8 seconds forward;
//   5 the client goes away.
// Missing bytes read 0. At the end every client goes away (a role that entered a world is
// logged out there), and within a few minutes of clock every session and player must be gone.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzlogininput.h"
#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzsupport.h"
#include "login/tests/zor_fakeconn.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_cplayer.h"
#include "login/zor_cplayersession.h"
#include "runtime/zor_time.h"
#include "server/zor_centercore.h"
#include "server/zor_centermodulemgr.h"
#include "server/zor_servercore.h"

namespace {

using zorfuzz::kLoginClients;
constexpr uint32_t kMaxPacket = SCenterLoginMgr::kMaxClientPacket;
constexpr int kMaxRecords = 64;
constexpr int kEndPasses = 40;
constexpr uint32_t kEndPassSeconds = 20;

class SReader {
public:
    SReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool More() const { return m_At < m_Size; }
    uint8_t U8() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::string Bytes(size_t n) {
        std::string out(n, '\0');
        const size_t take = std::min(n, m_Size - m_At);
        std::memcpy(out.data(), m_Data + m_At, take);
        m_At += take;
        return out;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

// The context of the client's session's last call that the center routes back to the login
// manager, with (or, with other set, without) the sub-command; empty when there is none.
std::string LastContext(uint32_t session, uint8_t sub, bool other) {
    auto* proc = dynamic_cast<zortest::SRecordingProc*>(SGetProcedure(-1));
    if (proc == nullptr) return {};
    const SCenterModuleMgr& modules = SGetCenterCore()->GetModuleMgr();
    for (auto it = proc->contexts.rbegin(); it != proc->contexts.rend(); ++it) {
        uint32_t id = 0;
        if (it->size() < 6 || modules.GetDbModule(uint8_t((*it)[0])) != SGetCenterLoginMgr()) continue;
        std::memcpy(&id, it->data() + 2, 4);
        if (id == session && (uint8_t((*it)[1]) == sub) != other) return *it;
    }
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static logintest::SFakeConn* clients = new logintest::SFakeConn[kLoginClients];
    zorfuzz::SFuzzCenterCore& center = zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample sample;
    auto on = center.On();
    SCenterLoginMgr* login = SGetCenterLoginMgr();
    login->ChgLgLine(1);
    g_SysTime = zorfuzz::kFuzzLoginClock;
    uint32_t ids[kLoginClients] = {};
    for (int c = 0; c < kLoginClients; ++c) {
        clients[c].in.clear();
        clients[c].sent.clear();
        clients[c].connected = true;
        clients[c].shut = false;
        SCPlayerSession* session = login->Admit(&clients[c]);
        ids[c] = session != nullptr ? session->GetId() : 0;
    }
    SReader in(data, size);
    for (int n = 0; n < kMaxRecords && in.More(); ++n) {
        const uint8_t head = in.U8();
        const int c = (head & 3) % kLoginClients;
        logintest::SFakeConn& client = clients[c];
        switch ((head >> 2) & 7) {
            case zorfuzz::kLoginRecPacket: {
                const uint32_t length = (uint32_t(in.U8()) | uint32_t(in.U8()) << 8) % (kMaxPacket + 1);
                const std::string bytes = in.Bytes(length);
                client.in.emplace_back(bytes.begin(), bytes.end());
                break;
            }
            case zorfuzz::kLoginRecLogin: {
                const std::string bytes = in.Bytes(kLoginPacketLen);
                client.in.emplace_back(bytes.begin(), bytes.end());
                break;
            }
            case zorfuzz::kLoginRecRoleList: {
                const int32_t roles = in.U8();
                zorfuzz::SFuzzResult::SRows rows(in.U8() % 9);
                for (auto& row : rows) {
                    for (uint32_t col = 0; col < zorfuzz::kLoginRoleColumns; ++col)
                        row.push_back(in.Bytes(in.U8()));
                }
                const std::string context = LastContext(ids[c], kSubRoleList, false);
                zorfuzz::SFuzzResult result;
                if (!context.empty())
                    center.Core().GetModuleMgr().ProcessDbRet(result.Build(context, roles, 0, rows));
                break;
            }
            case zorfuzz::kLoginRecAnswer: {
                const int32_t code = int8_t(in.U8());
                const std::string context = LastContext(ids[c], kSubRoleList, true);
                zorfuzz::SFuzzResult result;
                if (!context.empty())
                    center.Core().GetModuleMgr().ProcessDbRet(result.Build(context, code, 0, {}));
                break;
            }
            case zorfuzz::kLoginRecClock:
                g_SysTime += in.U8();
                break;
            case zorfuzz::kLoginRecGone:
                client.connected = false;
                break;
            default:
                break;
        }
        login->ProcessSessions();
    }
    // Every client goes; a role that entered a world is logged out there, as the world reports
    // it when its connection ends.
    for (int c = 0; c < kLoginClients; ++c) clients[c].connected = false;
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    players->RestartIterPlayer();
    while (SCPlayer* player = players->NextIterPlayer())
        SGetCenterPlayerTransport()->ReqLogout(player->GetID(), 0);
    const auto left = [&] { return login->GetSessionCount() + login->GetQueueCnt() + players->GetCount(); };
    for (int pass = 0; pass < kEndPasses && left() != 0; ++pass) {
        g_SysTime += kEndPassSeconds;
        players->TimeTrigger1FPS(SGetMilliSecondes());
        login->ProcessSessions();
    }
    if (left() != 0)
        zorfuzz::Require("a session outlived its client by " + std::to_string(kEndPasses * kEndPassSeconds) +
                         " seconds");
    zorfuzz::SFuzzServer::Get().Forget();
    return 0;
}
