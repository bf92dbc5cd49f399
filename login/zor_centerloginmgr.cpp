#include "login/zor_centerloginmgr.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <thread>

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayersession.h"
#include "login/zor_loginsettings.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kTaskLevel50ms = 3;
constexpr uint32_t kTaskLevel1s = 8;
constexpr uint32_t kQueueNoticeMs = 1000;
constexpr uint32_t kShutdownWait = 5;

void Log(const char* text, int32_t event, int32_t level, uint32_t flags) {
    if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog(text, event, level, flags);
}

void ActiveInvoker(void* self) {
    static_cast<SCenterLoginMgr*>(self)->Active();
}

void Active1FPSInvoker(void* self) {
    static_cast<SCenterLoginMgr*>(self)->Active1FPS();
}

std::string SignedKey(const char* account, uint32_t signTime) {
    return std::to_string(signTime) + ":" + account;
}

}  // namespace

SCenterLoginMgr::~SCenterLoginMgr() {
    Unit();
}

bool SCenterLoginMgr::Init() {
    m_GateOpen = 0;
    m_QueueChanged = 0;
    m_LastQueueNotice = SGetMilliSecondes();
    m_IdCounter = kFirstSessionId - 1;
    m_Payment = nullptr;
    SLoadLoginSettings();
    const SLoginSettings& cfg = SGetLoginSettings();
    if (m_PoolCreated == 0) {
        if (!m_Pool.Create(sizeof(SCPlayerSession), cfg.maxQueue + SGetMaxPlayerNum())) return false;
        m_PoolCreated = 1;
    }
    m_MaxPlayers = static_cast<uint32_t>(SGetMaxPlayerNum());
    if (cfg.paymentOn != 0) {
        // This server carries no platform client: a configuration that asks for one stops here.
        Log("Payment start failed, Error:no platform client", 16, 3, 1);
        return false;
    }
    Log("Payment platform off: development mode, any account with a non-empty password logs in", 1, 3, 0);
    return SRegTimeTask(kTaskLevel50ms, ActiveInvoker, this) &&
           SRegTimeTask(kTaskLevel1s, Active1FPSInvoker, this);
}

void SCenterLoginMgr::Unit() {
    m_GateOpen = 0;
    // Sessions first: their connections belong to the server.
    for (SCPlayerSession* session : m_Queue) FreeSession(session);
    m_Queue.clear();
    for (auto& entry : m_Sessions) FreeSession(entry.second);
    m_Sessions.clear();
    m_Registry.clear();
    m_SignedLogins.clear();
    if (m_Server != nullptr) {
        m_Server->Close();
        m_Server->Release();
        m_Server = nullptr;
    }
}

void SCenterLoginMgr::NotifyShutdown() {
    m_ShutdownNotice = SUnixTimeStamp();
}

bool SCenterLoginMgr::ShutdownLoop() {
    ProcessPayment();
    // No leave notice is pending without a platform.
    return true;
}

bool SCenterLoginMgr::OpenGate() {
    const SGateSettings& s = SGetGateSettings();
    if (m_Server == nullptr) m_Server = SCreateServer();
    uint32_t threads =
        s.threadNum >= 1 ? static_cast<uint32_t>(s.threadNum) : std::thread::hardware_concurrency();
    if (m_Server == nullptr || !m_Server->Start(s.port & 0xFFFF, s.maxCon + s.maxQueue, s.sendBuff,
                                                s.recvBuff, kMaxClientPacket, threads, s.bindIp.c_str())) {
        Log("Net Open Gate failed", 1, 3, 0);
        return false;
    }
    m_GateOpen = 1;
    return true;
}

uint32_t SCenterLoginMgr::GetPlayersInWorlds() const {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->GetCount() : 0;
}

void SCenterLoginMgr::Active() {
    ProcessConnection();
    ProcessSessions();
    ProcessPayment();
}

void SCenterLoginMgr::Active1FPS() {
    // Signed logins older than twice the window can no longer pass the time check.
    const uint32_t now = SUnixTimeStamp();
    const uint32_t keep = 2 * static_cast<uint32_t>(SGetLoginSettings().joinOver) + 1;
    for (auto it = m_SignedLogins.begin(); it != m_SignedLogins.end();) {
        it = now - it->second > keep ? m_SignedLogins.erase(it) : std::next(it);
    }
}

uint32_t SCenterLoginMgr::GenId() {
    if (++m_IdCounter == 0) m_IdCounter = 1;
    return m_IdCounter;
}

void SCenterLoginMgr::ProcessConnection() {
    if (m_GateOpen == 0 || m_Server == nullptr) return;
    IConnection* conn = nullptr;
    while ((conn = m_Server->GetNewConnection()) != nullptr && !conn->IsConnected()) conn->Shutdown();
    if (conn != nullptr) Admit(conn);
}

SCPlayerSession* SCenterLoginMgr::Admit(IConnection* conn) {
    const uint32_t id = GenId();
    void* block = m_Pool.Alloc();
    if (block == nullptr) {
        conn->Shutdown();
        return nullptr;
    }
    SCPlayerSession* session = new (block) SCPlayerSession();
    session->Init(id, conn);
    auto [it, fresh] = m_Sessions.emplace(id, session);
    if (!fresh) {
        FreeSession(it->second);
        it->second = session;
    }
    session->Online();
    return session;
}

void SCenterLoginMgr::RunSession(SCPlayerSession* session) {
    if (m_GateOpen == 0 && session->CanKick()) session->Offline(nullptr);
    session->Runtine();
}

void SCenterLoginMgr::FreeSession(SCPlayerSession* session) {
    session->Unit();
    session->~SCPlayerSession();
    m_Pool.Free(session);
}

void SCenterLoginMgr::ProcessSessions() {
    uint32_t active = 0;
    for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
        SCPlayerSession* session = it->second;
        RunSession(session);
        const int32_t state = session->GetState();
        if (state == kSessFree) {
            FreeSession(session);
            it = m_Sessions.erase(it);
            continue;
        }
        if (state == kSessWaitQueue) {
            it = m_Sessions.erase(it);
            m_Queue.push_back(session);
            m_QueueChanged = 1;
            continue;
        }
        if (state > kSessWaitQueue) ++active;
        ++it;
    }
    int64_t freePlaces = static_cast<int64_t>(m_MaxPlayers) - active;
    for (auto it = m_Queue.begin(); it != m_Queue.end();) {
        SCPlayerSession* session = *it;
        RunSession(session);
        if (session->GetState() == kSessFree) {
            m_Sessions[session->GetId()] = session;
            it = m_Queue.erase(it);
            m_QueueChanged = 1;
            continue;
        }
        if (freePlaces < 1) {
            ++it;
            continue;
        }
        session->OnQueueDone();
        m_Sessions[session->GetId()] = session;
        it = m_Queue.erase(it);
        --freePlaces;
        m_QueueChanged = 1;
    }
    const uint32_t nowMs = SGetMilliSecondes();
    if (m_QueueChanged != 0 && nowMs - m_LastQueueNotice > kQueueNoticeMs) {
        int32_t position = 1;
        for (SCPlayerSession* session : m_Queue) session->OnQueueChged(position++);
        m_QueueChanged = 0;
        m_LastQueueNotice = nowMs;
    }
}

void SCenterLoginMgr::ProcessPayment() {
    // Without a platform there is no link to poll, no leave notice to send and nothing to re-query.
}

void SCenterLoginMgr::ProcessDbRet(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(len) : nullptr;
    if (ctx == nullptr || len < 2) return;
    uint32_t id = 0;
    if (len >= 6) std::memcpy(&id, ctx + 2, 4);
    SCPlayerSession* session = len >= 6 ? FindSession(id) : nullptr;
    if (ctx[1] <= kSubRenameRole) {
        if (session != nullptr) session->ProcessDBRet(result);
        return;
    }
    // The account record: a refusal means the id derived from the name is another account's.
    if (ctx[1] == kSubAccountRes && session != nullptr &&
        (result->GetExeCode() != 0 || result->GetRetCode() != 1)) {
        char line[128];
        std::snprintf(line, sizeof line, "CreateOrUpdateAccount refused Name:%s", session->GetAccount());
        Log(line, 16, 3, 1);
        session->ToShut(2);
    }
}

SCPlayerSession* SCenterLoginMgr::FindSession(uint32_t id) const {
    auto it = m_Sessions.find(id);
    return it != m_Sessions.end() ? it->second : nullptr;
}

void SCenterLoginMgr::GenAccKey(const char* account, int32_t gameId, std::string& out) {
    out = std::to_string(static_cast<uint32_t>(gameId)) + account;
}

uint32_t SCenterLoginMgr::GenAccID(const char* account) {
    return SToCrc32(reinterpret_cast<const unsigned char*>(account),
                    static_cast<int>(std::strlen(account)) + 1);
}

void SCenterLoginMgr::Reg(int32_t gameId, const char* account, SCPlayerSession* session) {
    if (account == nullptr || account[0] == '\0') return;
    std::string key;
    GenAccKey(account, gameId, key);
    m_Registry[key] = session;
}

SCPlayerSession* SCenterLoginMgr::FindReged(int32_t gameId, const char* account) const {
    if (account == nullptr) return nullptr;
    std::string key;
    GenAccKey(account, gameId, key);
    auto it = m_Registry.find(key);
    return it != m_Registry.end() ? it->second : nullptr;
}

void SCenterLoginMgr::Unreg(int32_t gameId, const char* account) {
    if (account == nullptr || account[0] == '\0') return;
    std::string key;
    GenAccKey(account, gameId, key);
    m_Registry.erase(key);
}

bool SCenterLoginMgr::TakeSignedLogin(const char* account, uint32_t signTime) {
    return m_SignedLogins.emplace(SignedKey(account, signTime), SUnixTimeStamp()).second;
}

void SCenterLoginMgr::UserAuthenticationResult(uint32_t sessionId, const char* account, int32_t result,
                                               uint32_t accountId, uint32_t exemption) {
    SCPlayerSession* session = FindSession(sessionId);
    if (session == nullptr || std::strcmp(session->GetAccount(), account) != 0) return;
    session->OnPayAuthResult(result, accountId, exemption);
}

void SCenterLoginMgr::NSRoleCreateResult(uint32_t sessionId, int32_t result, uint32_t roleId) {
    if (SCPlayerSession* session = FindSession(sessionId)) session->OnPayCreateResult(result, roleId);
}

void SCenterLoginMgr::NSRoleRenameResult(uint32_t sessionId, int32_t result) {
    if (SCPlayerSession* session = FindSession(sessionId)) session->OnPayRenmaeResult(result);
}

void SCenterLoginMgr::RoleEnterGameResult(uint32_t sessionId, int32_t result, uint32_t allowance) {
    if (SCPlayerSession* session = FindSession(sessionId)) session->OnPayEnterGameResult(result, allowance);
}
