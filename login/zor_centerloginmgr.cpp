/*
 * Runs the login side of a server: it admits client connections, drives their sessions, lines them
 * up when the server is full, and links the payment platform, the database and the players. Two
 * timed tasks registered in Init do the periodic work, while OpenGate lets clients in. A platform
 * notice becomes a database call whose context bytes come back through ProcessDbRet and say where
 * the answer belongs. Roles moving between a home server and the war server are tracked by issued
 * tokens in m_ExchgKeys and by absent accounts in m_ExchgCache.
 */
#include "login/zor_centerloginmgr.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "center/zor_centerrankingmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "login/zor_cplayersession.h"
#include "login/zor_loginsettings.h"
#include "login/zor_payment_platform.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_charset.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_time.h"
#include "runtime/zor_uuid.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centercomm.h"
#include "server/zor_crosssvrmsg.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_runnerloger.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_serverinterface.h"
#include "server/zor_startuplog.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kTaskLevel50ms = 3;
constexpr uint32_t kTaskLevel1s = 8;
// Queue positions are sent at most once in this many milliseconds, however often the queue
// changes.
constexpr uint32_t kQueueNoticeMs = 1000;
// Seconds that ShutdownLoop waits for the pending leave notices before it gives up on them.
constexpr uint32_t kShutdownWait = 5;

void Log(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t flags) {
    SSysDbgLog(text, event, level, flags);
}

// The timer calls a plain function; self is the manager pointer that Init registered with it.
void ActiveInvoker(void* self) {
    static_cast<SCenterLoginMgr*>(self)->Active();
}

void Active1FPSInvoker(void* self) {
    static_cast<SCenterLoginMgr*>(self)->Active1FPS();
}

// The time comes first and consists of digits, so the first colon ends it and two different pairs
// can't give the same key, even if the account contains colons: 100 and "5:a" give "100:5:a".
std::string SignedKey(const char* account, uint32_t signTime) {
    return std::to_string(signTime) + ":" + account;
}

// The attribute makes the compiler check the arguments against the format: the format is parameter
// 4 and its values start at 5.
void LogLine(SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t flags, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

void LogLine(SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t flags, const char* format, ...) {
    // vsnprintf cuts a longer text at 511 characters and still ends it with a zero.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Log(line, event, level, flags);
}

// Why the platform could not be bound, for the operator: the address and the error.
std::string PaymentStartCause(int32_t code, int error) {
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    const std::string platform = std::string(cfg->GetStr(kSecPayment, kPayHostName)) + ":" +
                                 std::to_string(cfg->GetInt(kSecPayment, kPayPort));
    // An error of 0 means that no system error was noted, and then the text gets no bracketed
    // reason.
    const std::string what = error != 0 ? std::string(" (") + std::strerror(error) + ")" : "";
    switch (code) {
        case kPayConnect:
            return "Payment start failed: no platform can be reached at " + platform + what;
        case kPayListen: {
            // An empty bind address is shown as "*", for all addresses.
            const std::string bind = SGetGateSettings().bindIp;
            return "Payment start failed: the recharge port " + (bind.empty() ? "*" : bind) + ":" +
                   std::to_string(cfg->GetInt(kSecPayment, kPayRechargePort)) + " cannot be listened on" +
                   what;
        }
        case kPayTimeout:
            return "Payment start failed: the platform at " + platform + " did not answer the bind";
        // 0 is not a refusal code of the platform, so it needs its own text and must not fall into
        // the default branch.
        case 0:
            return "Payment start failed: the platform at " + platform +
                   " closed the link or sent a wrong answer";
        case kPayNoNetInfo:
        case kPayNoMac:
            return "Payment start failed: no network card address to bind with";
        default:
            return "Payment start failed: the platform at " + platform + " refused the bind with code " +
                   std::to_string(code);
    }
}

// The columns 0..6 that the unacknowledged payment and use rows share.
struct SUnAckHead {
    // Each cN is column N, with a type to match: c3 is the 64-bit detail id. c6 differs by query:
    // an IPv4 address in payment rows, a game id in use rows.
    char account[256] = {};
    unsigned int c1 = 0, c2 = 0, c6 = 0;
    unsigned long long c3 = 0;
    int c4 = 0, c5 = 0;

    void Read(IProcResult* result, uint32_t r) {
        result->GetData(r, 0, account, sizeof account);
        result->GetData(r, 1, c1);
        result->GetData(r, 2, c2);
        result->GetData(r, 3, c3);
        result->GetData(r, 4, c4);
        result->GetData(r, 5, c5);
        result->GetData(r, 6, c6);
    }
};

// The player's text of a refused or failed exchange.
void RefuseExchg(SCPlayer* player) {
    // Without the string table the message goes out with id 0 instead of failing.
    const SStringRes* res = SGetStringRes();
    const uint32_t id = res != nullptr ? res->PlayerResStringID(SCenterLoginMgr::kExchgRefusedText) : 0;
    player->GetChater().SysMsgID(id, 0, 0, 0, 0);
}

// Codes with which the platform has taken a premium-currency operation.
bool PlatformTook(int32_t result) {
    // The three negative codes count as taken just like 1, so AckPaid acknowledges the record in
    // the database for them too.
    return result == 1 || result == -1460 || result == -1282 || result == -1458;
}

}  // namespace

// Unit clears what it frees and nulls its pointers, so it may already have been called before the
// destructor runs.
SCenterLoginMgr::~SCenterLoginMgr() {
    Unit();
}

// The settings must be loaded before the pool is sized and the platform is started. The timed
// tasks are registered last, so they can't run on a half-built manager.
bool SCenterLoginMgr::Init() {
    m_GateOpen = 0;
    m_QueueChanged = 0;
    m_LastQueueNotice = SGetMilliSecondes();
    // GenId adds one before it returns, so the first session gets exactly kFirstSessionId.
    m_IdCounter = kFirstSessionId - 1;
    SLoadLoginSettings();
    const SLoginSettings& cfg = SGetLoginSettings();
    if (m_PoolCreated == 0) {
        // One block for each place in the queue plus one for each player. The pool is created
        // once; a second Init keeps its first size even if the settings have changed.
        if (!m_Pool.Create(sizeof(SCPlayerSession), cfg.maxQueue + SGetMaxPlayerNum())) return false;
        m_PoolCreated = 1;
    }
    m_MaxPlayers = static_cast<uint32_t>(SGetMaxPlayerNum());
    if (cfg.paymentOn != 0) {
        if (!StartPayment()) return false;
    } else {
        Log("Payment platform off: development mode, any account with a non-empty password logs in",
            kSysLogServer, kSysLevelImportant, kSysLogNoDb);
    }
    // A failed first registration skips the second, and Init reports failure.
    return SRegTimeTask(kTaskLevel50ms, ActiveInvoker, this) &&
           SRegTimeTask(kTaskLevel1s, Active1FPSInvoker, this);
}

// Starts the platform client and hands it to m_Payment only once it is bound. On failure the
// client is released here and m_Payment stays as it was.
bool SCenterLoginMgr::StartPayment() {
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    // The concrete type is needed for SetRechargeBindIp and GetStartErrno. Without a startup
    // configuration no client is created, and the null case below reports it.
    SPlatformPayment* payment = cfg != nullptr ? static_cast<SPlatformPayment*>(SCreatePayment(0)) : nullptr;
    if (payment == nullptr) {
        Log("Payment start failed, Error:no platform client", kSysLogPayment, kSysLevelImportant,
            kSysLogToDb);
        return false;
    }
    // The recharge listener takes the server's own address only, like the client gate.
    payment->SetRechargeBindIp(SGetGateSettings().bindIp.c_str());
    const SLoginSettings& s = SGetLoginSettings();
    // this is passed as the callback, so the platform's answers and notices arrive in the Result
    // and Notify methods below.
    const int32_t code = payment->Start(
        cfg->GetStr(kSecPayment, kPayHostName), static_cast<uint16_t>(cfg->GetInt(kSecPayment, kPayPort)),
        cfg->GetStr(kSecPayment, kPayRechargeHost),
        static_cast<uint16_t>(cfg->GetInt(kSecPayment, kPayRechargePort)),
        cfg->GetStr(kSecPayment, kPayGatewayAcc), cfg->GetStr(kSecPayment, kPayGatewayPwd),
        static_cast<uint32_t>(s.gateId), static_cast<uint32_t>(s.gameId), this, 1);
    if (code != kPayBound) {
        // Where the platform was looked for, never with its password.
        LogLine(kSysLogPayment, kSysLevelImportant, kSysLogToDb,
                "Payment start failed, Error:%d, Host:%s, Port:%d, RechargeIp:%s, RechargePort:%d, GateId:%d",
                code, cfg->GetStr(kSecPayment, kPayHostName), cfg->GetInt(kSecPayment, kPayPort),
                cfg->GetStr(kSecPayment, kPayRechargeHost), cfg->GetInt(kSecPayment, kPayRechargePort),
                s.gateId);
        // The error number lives in the client, so it has to be read before Release.
        SWriteStartupFailure(PaymentStartCause(code, payment->GetStartErrno()).c_str());
        payment->Release();
        return false;
    }
    m_Payment = payment;
    // Makes Unit close and release the client; one that isn't owned is merely forgotten there.
    m_OwnsPayment = 1;
    // Counts from now, so the first query for unacknowledged records waits a full kReQueryMs.
    m_LastReQuery = SGetMilliSecondes();
    Log("Payment platform bound", kSysLogPayment, kSysLevelImportant, kSysLogNoDb);
    return true;
}

void SCenterLoginMgr::Unit() {
    m_GateOpen = 0;
    // Sessions first: their connections belong to the server.
    for (SCPlayerSession* session : m_Queue) FreeSession(session);
    m_Queue.clear();
    for (auto& entry : m_Sessions) FreeSession(entry.second);
    m_Sessions.clear();
    for (auto& entry : m_Resting) FreeSession(entry.second);
    m_Resting.clear();
    // The registry holds bare pointers to the sessions just freed, so it must be emptied along
    // with them.
    m_Registry.clear();
    m_SignedLogins.clear();
    m_LogoutCache.clear();
    // Exchanges dropped here send no leave notice. To have them sent, NotifyShutdown and
    // ShutdownLoop must run before Unit.
    m_ExchgKeys.clear();
    m_ExchgCache.clear();
    if (m_Payment != nullptr && m_OwnsPayment != 0) {
        m_Payment->Close();
        m_Payment->Release();
    }
    m_Payment = nullptr;
    m_OwnsPayment = 0;
    if (m_Server != nullptr) {
        m_Server->Close();
        m_Server->Release();
        m_Server = nullptr;
    }
}

// Turns each exchanged account into a pending leave notice, which the ShutdownLoop calls that
// follow then send.
void SCenterLoginMgr::NotifyShutdown() {
    m_ShutdownNotice = SUnixTimeStamp();
    UnregAllExchgeCache();
}

// To be called repeatedly until it returns true. Each call sends one batch of leave notices; a
// notice time of 100 ends the wait at 105 even if some are left.
bool SCenterLoginMgr::ShutdownLoop() {
    ProcessPayment();
    return m_LogoutCache.empty() || SUnixTimeStamp() - m_ShutdownNotice >= kShutdownWait;
}

bool SCenterLoginMgr::OpenGate() {
    const SGateSettings& s = SGetGateSettings();
    // The server object survives a failed Start, so a later OpenGate tries again with the same
    // one.
    if (m_Server == nullptr) m_Server = SCreateServer();
    // A thread number below 1 means one thread for each hardware thread.
    uint32_t threads =
        s.threadNum >= 1 ? static_cast<uint32_t>(s.threadNum) : std::thread::hardware_concurrency();
    // The connection limit includes the queue, because a waiting client keeps its connection. The
    // mask keeps the low 16 bits of the port.
    if (m_Server == nullptr || !m_Server->Start(s.port & 0xFFFF, s.maxCon + s.maxQueue, s.sendBuff,
                                                s.recvBuff, kMaxClientPacket, threads, s.bindIp.c_str())) {
        Log("Net Open Gate failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    m_GateOpen = 1;
    return true;
}

uint32_t SCenterLoginMgr::GetPlayersInWorlds() const {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->GetCount() : 0;
}

void SCenterLoginMgr::GetPlayerListCounts(uint32_t& inWorlds, uint32_t& byGame) const {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    inWorlds = players != nullptr ? players->GetInWorldsCount() : 0;
    byGame = players != nullptr ? players->GetByGameCount() : 0;
}

// Copies the platform counters in a fixed order that the reader of values relies on. values is
// left untouched when false is returned.
bool SCenterLoginMgr::GetPaymentStat(uint32_t (&values)[kPaymentStatCount]) const {
    _ZOR_PaymentInfo info = {};
    if (m_Payment == nullptr || !m_Payment->GetPaymentInfo(info)) return false;
    // The two codes are signed and are stored as their 32-bit pattern: -1 appears as 4294967295
    // until it is cast back.
    const uint32_t all[] = {info.requestBound,
                            uint32_t(info.requestCode),
                            info.requestsSent,
                            info.requestRecv,
                            info.reconnects,
                            info.rechargeUp,
                            uint32_t(info.rechargeCode),
                            info.answersSent,
                            info.rechargeRecv,
                            info.rechargeLosses};
    // Guards the number of entries, not their order; a new counter needs kPaymentStatCount raised
    // as well.
    static_assert(sizeof all / sizeof all[0] == kPaymentStatCount);
    std::copy(std::begin(all), std::end(all), values);
    return true;
}

// Connections come first, so a client admitted in this round gets its first session step in the
// same round.
void SCenterLoginMgr::Active() {
    ProcessConnection();
    ProcessSessions();
    ProcessPayment();
}

void SCenterLoginMgr::Active1FPS() {
    ProcessExchgeKeyset();
    ProcessExchgCache();
    // Signed logins older than twice the window can no longer pass the time check.
    const uint32_t now = SUnixTimeStamp();
    // With a joinOver of 60 this is 121 seconds: a login recorded at 1000 is kept through 1121 and
    // dropped at 1122.
    const uint32_t keep = 2 * static_cast<uint32_t>(SGetLoginSettings().joinOver) + 1;
    for (auto it = m_SignedLogins.begin(); it != m_SignedLogins.end();) {
        // erase returns the next element, so the loop goes on without touching the removed one.
        it = now - it->second > keep ? m_SignedLogins.erase(it) : std::next(it);
    }
}

uint32_t SCenterLoginMgr::GenId() {
    // 0 is never given out: after 4294967295 the counter wraps to 0 and is moved on to 1.
    if (++m_IdCounter == 0) m_IdCounter = 1;
    return m_IdCounter;
}

void SCenterLoginMgr::ProcessConnection() {
    if (m_GateOpen == 0 || m_Server == nullptr) return;
    IConnection* conn = nullptr;
    while ((conn = m_Server->GetNewConnection()) != nullptr && !conn->IsConnected()) conn->Shutdown();
    // One live connection at most is admitted in a round; the loop above shuts down the dead ones
    // it meets on the way, and further ones wait for the next round.
    if (conn != nullptr) Admit(conn);
}

// Builds a session in a pool block and enters it under a new id. Returns null, with the connection
// shut down, when the pool has no block left.
SCPlayerSession* SCenterLoginMgr::Admit(IConnection* conn) {
    const uint32_t id = GenId();
    void* block = m_Pool.Alloc();
    if (block == nullptr) {
        conn->Shutdown();
        return nullptr;
    }
    SCPlayerSession* session = new (block) SCPlayerSession();
    session->Init(id, conn);
    // Ids repeat once the counter has wrapped. A resting session that still holds this id is moved
    // to m_Sessions, so that the check below finds and frees it.
    if (auto resting = m_Resting.find(id); resting != m_Resting.end()) {
        m_Sessions.emplace(id, resting->second);
        m_Resting.erase(resting);
    }
    auto [it, fresh] = m_Sessions.emplace(id, session);
    // emplace doesn't overwrite, so an older holder of the id is freed first and its slot then
    // takes the new session.
    if (!fresh) {
        FreeSession(it->second);
        it->second = session;
    }
    // Comes after the insertion, so an answer that carries this id can be matched by FindSession
    // from the start.
    session->Online();
    return session;
}

// One step of one session. With the gate closed a session that may be kicked is taken offline
// first, and Runtine then acts on that in the same step.
void SCenterLoginMgr::RunSession(SCPlayerSession* session) {
    if (m_GateOpen == 0 && session->CanKick()) session->Offline(nullptr);
    session->Runtine();
}

// The session was built with placement new in a pool block, so its destructor is called by hand
// before the block goes back. The caller must remove the pointer from its container; this method
// doesn't.
void SCenterLoginMgr::FreeSession(SCPlayerSession* session) {
    session->Unit();
    session->~SCPlayerSession();
    m_Pool.Free(session);
}

// Puts a resting session back among those that are run each round. For a session that isn't
// resting it just clears the flag.
void SCenterLoginMgr::WakeSession(SCPlayerSession* session) {
    session->SetResting(false);
    // The id alone is not enough, since after a wrap it may belong to another session; the pointer
    // must match too.
    if (auto it = m_Resting.find(session->GetId()); it != m_Resting.end() && it->second == session) {
        m_Resting.erase(it);
        m_Sessions[session->GetId()] = session;
    }
}

// Works in three steps: run m_Sessions and sort out who is free, waiting or idle; run the queue
// and let in as many as there are places; tell the rest their positions.
void SCenterLoginMgr::ProcessSessions() {
    // A closed gate kicks every session that may be kicked: the resting ones come back first.
    if (m_GateOpen == 0)
        while (!m_Resting.empty()) WakeSession(m_Resting.begin()->second);
    // Every resting session is past the queue.
    uint32_t active = uint32_t(m_Resting.size());
    for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
        SCPlayerSession* session = it->second;
        RunSession(session);
        const int32_t state = session->GetState();
        // The session ended in the step just run; its memory goes first and its entry right after,
        // before anything can look it up.
        if (state == kSessFree) {
            FreeSession(session);
            it = m_Sessions.erase(it);
            continue;
        }
        // The session leaves the map for the end of the queue. The queue loop below runs it again
        // in this same round, so with a free place it doesn't wait at all.
        if (state == kSessWaitQueue) {
            it = m_Sessions.erase(it);
            m_Queue.push_back(session);
            m_QueueChanged = 1;
            continue;
        }
        // Counted before it may be moved to m_Resting, so it is counted once in this round; from
        // the next round on m_Resting.size() covers it.
        if (state > kSessWaitQueue) ++active;
        // An idle session is no longer run each round until WakeSession brings it back. It still
        // occupies a place.
        if (m_GateOpen != 0 && state > kSessWaitQueue && session->IsIdleState()) {
            session->SetResting(true);
            m_Resting.emplace(it->first, session);
            it = m_Sessions.erase(it);
            continue;
        }
        ++it;
    }
    // Signed and 64 bits wide, because the result can be negative: with a limit of 100, 98 active
    // and 5 exchanged it is -3 and nobody is let in.
    int64_t freePlaces = static_cast<int64_t>(m_MaxPlayers) - active - GetExchgCount();
    for (auto it = m_Queue.begin(); it != m_Queue.end();) {
        SCPlayerSession* session = *it;
        RunSession(session);
        // A session that ended while waiting returns to m_Sessions, where the first loop of the
        // next round frees it.
        if (session->GetState() == kSessFree) {
            m_Sessions[session->GetId()] = session;
            it = m_Queue.erase(it);
            m_QueueChanged = 1;
            continue;
        }
        // Goes on instead of leaving the loop: sessions further back must still be run, or their
        // disconnects would go unnoticed.
        if (freePlaces < 1) {
            ++it;
            continue;
        }
        // The queue is walked from the front, so the longest waiting get the places first. The
        // session must be back in m_Sessions for FindSession to find it.
        session->OnQueueDone();
        m_Sessions[session->GetId()] = session;
        it = m_Queue.erase(it);
        --freePlaces;
        m_QueueChanged = 1;
    }
    const uint32_t nowMs = SGetMilliSecondes();
    // If the last notice was too recent, m_QueueChanged stays set and the positions go out in a
    // later round. The unsigned difference also survives a wrap of the millisecond counter.
    if (m_QueueChanged != 0 && nowMs - m_LastQueueNotice > kQueueNoticeMs) {
        // The first in the queue is told 1, not 0.
        int32_t position = 1;
        for (SCPlayerSession* session : m_Queue) session->OnQueueChged(position++);
        m_QueueChanged = 0;
        m_LastQueueNotice = nowMs;
    }
}

void SCenterLoginMgr::ProcessPayment() {
    if (m_Payment != nullptr) {
        m_Payment->Process(100);
        const uint32_t nowMs = SGetMilliSecondes();
        // Asks the database again for records the platform has not confirmed; each record that
        // comes back is sent to the platform once more.
        if (nowMs - m_LastReQuery > kReQueryMs) {
            QueryUnAckIBPay();
            QueryUnAckIBUse();
            QueryUnAckCashExchg();
            m_LastReQuery = nowMs;
        }
    }
    // Runs without a platform client too; otherwise m_LogoutCache would never empty and
    // ShutdownLoop would always wait its full time.
    ProcessLogutCache();
}

// Queues a leave notice instead of sending it, so a burst of logouts is spread over several
// rounds. There is one entry for each account id: a second logout before the sending replaces the
// first.
void SCenterLoginMgr::PayLogout(const char* account, int32_t gameId, uint32_t accountId,
                                const SRoleInfo& role) {
    SLogoutCacheData& entry = m_LogoutCache[accountId];
    // Clears lastSend as well, and a lastSend of 0 makes the entry due.
    std::memset(&entry, 0, sizeof entry);
    std::snprintf(entry.account, sizeof entry.account, "%s", account != nullptr ? account : "");
    entry.gameId = static_cast<uint32_t>(gameId);
    entry.accountId = accountId;
    entry.role = role;
}

// Sends the due leave notices, at most kLeaveBatch in a call; the remaining entries stay for the
// next round.
void SCenterLoginMgr::ProcessLogutCache() {
    const uint32_t now = SUnixTimeStamp();
    uint32_t removed = 0;
    for (auto it = m_LogoutCache.begin(); it != m_LogoutCache.end() && removed < kLeaveBatch;) {
        SLogoutCacheData& e = it->second;
        // The difference of a new entry is the whole Unix time, so it passes this test.
        if (now - e.lastSend <= kLeaveDelay) {
            ++it;
            continue;
        }
        e.lastSend = now;
        if (m_Payment != nullptr) {
            // The profession goes out one higher than it is stored, so 0 is sent as 1. The account
            // id is also passed as the last argument, in place of a session id.
            m_Payment->LeaveGame(e.account, e.accountId, e.role.roleId, static_cast<uint32_t>(e.role.level),
                                 static_cast<uint32_t>(e.role.profession + 1),
                                 static_cast<uint32_t>(e.role.money), static_cast<uint32_t>(e.role.bindMoney),
                                 e.role.exp, e.gameId, e.accountId);
        }
        // The entry is removed whether or not there is a platform client, so the cache drains in
        // development mode as well.
        it = m_LogoutCache.erase(it);
        ++removed;
    }
}

// The context carries no session id, just the leading 1 and the sub-command, which ProcessDbRet
// uses to bring the rows to ProcessDBUncAckIBPay.
void SCenterLoginMgr::QueryUnAckIBPay() {
    uint8_t ctx[2] = {1, kSubUnAckIBPay};
    SDBGetUnAckIBPayRecord(ctx, sizeof ctx, -1);
}

void SCenterLoginMgr::QueryUnAckIBUse() {
    uint8_t ctx[2] = {1, kSubUnAckIBUse};
    SDBGetUnAckIBUseRecord(ctx, sizeof ctx, -1);
}

void SCenterLoginMgr::QueryUnAckCashExchg() {
    uint8_t ctx[2] = {1, kSubUnAckCashExchg};
    SDBGetUnAckCashExRecord(ctx, sizeof ctx, -1);
}

// Logs changes of state and not each report: the same request code twice in a row gives one line.
int32_t SCenterLoginMgr::EventNotify(_ZOR_PaymentInfo* info) {
    if (info == nullptr || info->requestCode == m_LastPayState) return 1;
    LogLine(kSysLogPaymentState, kSysLevelImportant, kSysLogToDb,
            "Payment error suc :%d bConnected:%u nRecCont:%u uSysLastErrCode:%u", info->requestCode,
            info->requestBound, info->reconnects, info->lastSysError);
    m_LastPayState = info->requestCode;
    return 1;
}

// A recharge from the platform: it is booked in the database first, and the platform is answered
// from ProcessDBCharge when the result is there.
int32_t SCenterLoginMgr::UserChargeNotify(uint32_t accountId, uint64_t detailId, uint32_t amount, uint32_t a4,
                                          uint32_t a5, uint32_t gameId, uint16_t value16, uint32_t seq) {
    // Values other than 0 are logged, but the charge goes on.
    if (a4 != 0 || a5 != 0) {
        LogLine(kSysLogPayment, kSysLevelImportant, kSysLogToDb,
                "UserChargeNotify warning:A:%d Det:%u Am:%d GmeId:%d\n", static_cast<int32_t>(accountId),
                static_cast<uint32_t>(detailId), static_cast<int32_t>(amount), static_cast<int32_t>(gameId));
    }
    // 1+1+4+8+4+2+4 = 24 bytes. ProcessDBCharge reads the fields back in this order and drops a
    // context of another length, so both must change together.
    uint8_t ctx[24];
    SByteWriter(ctx, sizeof ctx)
        .U8(1)
        .U8(kSubCharge)
        .U32(accountId)
        .U64(detailId)
        .U32(gameId)
        .U16(value16)
        .U32(seq);
    return SDBCharge(detailId, accountId, static_cast<int32_t>(amount), static_cast<int32_t>(gameId), ctx,
                     sizeof ctx, -1);
}

// Turns the result of the charge procedure into the platform's codes. Where it returns early the
// platform gets no answer at all, which is different from answering with a failure code.
void SCenterLoginMgr::ProcessDBCharge(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result->GetParam(len);
    if (m_Payment == nullptr || len != 24) return;
    if (result->GetExeCode() != 0) {
        LogLine(kSysLogPayment, kSysLevelImportant, kSysLogToDb,
                "Payment ProcessDBCharge failed, ExcCode:%d\n", result->GetExeCode());
        return;
    }
    SByteReader in(ctx, len);
    // Skips the leading 1 and the sub-command, which ProcessDbRet has already used.
    in.Skip(2);
    const uint32_t accountId = in.U32();
    const uint64_t detailId = in.U64();
    const uint32_t gameId = in.U32();
    const uint16_t kind = in.U16();
    const uint32_t seq = in.U32();
    int32_t code = 0;
    uint32_t balance = 0;
    // The procedure's return code picks the answer: 2, for example, is sent as -1201. An unknown
    // code is logged and stays unanswered.
    switch (result->GetRetCode()) {
        case 0:
            code = 0;
            break;
        case 1:
            // A booked charge must bring the new balance in its first row; without a row there is
            // nothing to report.
            if (result->GetRowCount() == 0) {
                Log("PaymentUserCharge DB Logic failed\n", kSysLogPayment, kSysLevelImportant, kSysLogToDb);
                return;
            }
            code = 1;
            result->GetData(0, 0, balance);
            break;
        case 2:
            code = -1201;
            break;
        case 3:
            code = -1472;
            break;
        case 4:
            code = -1441;
            break;
        default:
            LogLine(kSysLogPayment, kSysLevelImportant, kSysLogToDb,
                    "Payment ProcessDBCharge Unkonwn Code:%d\n", result->GetRetCode());
            return;
    }
    m_Payment->UserChargeResult(code, accountId, detailId, gameId, balance, kind, seq);
    // Just a booked charge reaches the player's script, and that after the platform has its
    // answer. A player who isn't found is no error: the charge is already in the database.
    if (code != 1) return;
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (SCPlayer* player = players != nullptr ? players->FindPlayerByPaymentInfo(accountId, gameId) : nullptr)
        player->WorldExcScript("Me:OnIBRecharge()");
}

int32_t SCenterLoginMgr::UserChargeAuditNotify(uint32_t first, uint32_t a2, uint64_t from, uint64_t to,
                                               uint32_t gameId, uint32_t seq) {
    (void)a2;
    uint8_t ctx[14];
    // 1+1+4+4+4 = 14 bytes, the length that ProcessDBAudiQuery insists on.
    SByteWriter(ctx, sizeof ctx).U8(1).U8(kSubAudit).U32(first).U32(gameId).U32(seq);
    return SDBQueryChargeRecord(first, from, to, ctx, sizeof ctx, -1);
}

void SCenterLoginMgr::ProcessDBAudiQuery(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result->GetParam(len);
    // A failed query or a return code of 0 ends without an answer to the platform.
    if (m_Payment == nullptr || len != 14 || result->GetExeCode() != 0 || result->GetRetCode() == 0) return;
    _ZOR_CHARGE_INFO records[kMaxAuditRows];
    uint32_t count = 0;
    // Rows beyond kMaxAuditRows are left out. A result with no rows is still answered, with a
    // count of 0.
    for (uint32_t r = 0; r < result->GetRowCount() && count < kMaxAuditRows; ++r, ++count) {
        unsigned long long detail = 0;
        int value = 0;
        result->GetData(r, 0, detail);
        result->GetData(r, 1, value);
        records[count] = {detail, static_cast<uint32_t>(value)};
    }
    SByteReader in(ctx, len);
    in.Skip(2);
    const uint32_t first = in.U32(), gameId = in.U32(), seq = in.U32();
    m_Payment->UserChargeAuditResult(1, first, gameId, count, records, seq);
}

// Has the platform's account created or updated in the database; ProcessDBCreateUpdateRes answers
// with the same account id, game id and sequence.
int32_t SCenterLoginMgr::CreateOrUpdateUserNotify(uint32_t accountId, uint32_t gameId, const char* account,
                                                  const char* text, uint32_t seq) {
    (void)text;
    uint8_t ctx[14];
    // Exactly 14 bytes: ProcessDbRet tells this notice from a session's account record, which has
    // the same sub-command, by the length alone.
    SByteWriter(ctx, sizeof ctx).U8(1).U8(kSubAccountNotice).U32(accountId).U32(gameId).U32(seq);
    return SDBCreateOrUpdateAccount(accountId, account, gameId, "", ctx, sizeof ctx, -1);
}

void SCenterLoginMgr::ProcessDBCreateUpdateRes(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result->GetParam(len);
    if (m_Payment == nullptr || len != 14 || result->GetExeCode() != 0) return;
    SByteReader in(ctx, len);
    in.Skip(2);
    const uint32_t accountId = in.U32(), gameId = in.U32(), seq = in.U32();
    // Return codes other than 1 are answered with 0, while a failed execution is not answered.
    m_Payment->CreateOrUpdateUserResult(result->GetRetCode() == 1 ? 1 : 0, accountId, gameId, seq);
}

// Sends each unconfirmed payment to the platform again, with its original detail id. The
// platform's answer reaches UserIBPayResult, which acknowledges the record by that id.
void SCenterLoginMgr::ProcessDBUncAckIBPay(IProcResult* result) {
    if (m_Payment == nullptr) return;
    for (uint32_t r = 0; r < result->GetRowCount(); ++r) {
        SUnAckHead h;
        h.Read(result, r);
        char text[256] = {};
        unsigned int c12 = 0;
        int c7 = 0, c9 = 0, c10 = 0, c11 = 0, c13 = 0;
        result->GetData(r, 7, c7);
        result->GetData(r, 8, text, sizeof text);
        result->GetData(r, 9, c9);
        result->GetData(r, 10, c10);
        result->GetData(r, 11, c11);
        result->GetData(r, 12, c12);
        result->GetData(r, 13, c13);
        char address[20];
        // The lowest byte is the first part of the address: 0x0100007F becomes 127.0.0.1.
        std::snprintf(address, sizeof address, "%u.%u.%u.%u", h.c6 & 0xFF, h.c6 >> 8 & 0xFF,
                      h.c6 >> 16 & 0xFF, h.c6 >> 24);
        char joined[300];
        // Column 7 and the text go out as one string, for example 7 and "abc" as "7-abc". The
        // longest is 11 + 1 + 255 characters, so 300 bytes hold it.
        std::snprintf(joined, sizeof joined, "%d-%s", c7, text);
        // The last argument, the session, is 0: no session waits for this answer, and
        // UserIBPayResult works without one.
        m_Payment->UserIBPay(h.account, h.c1, h.c2, h.c3, static_cast<uint32_t>(h.c4),
                             static_cast<uint32_t>(h.c5), address, joined, static_cast<uint32_t>(c9),
                             static_cast<uint32_t>(c10), static_cast<uint32_t>(c11), c12,
                             static_cast<uint32_t>(c13), 0);
    }
}

void SCenterLoginMgr::ProcessDBUncAckIBUse(IProcResult* result) {
    if (m_Payment == nullptr) return;
    for (uint32_t r = 0; r < result->GetRowCount(); ++r) {
        SUnAckHead h;
        h.Read(result, r);
        // Here column 6 is passed on as the game id, whereas the payment rows use it as an
        // address.
        m_Payment->UserIBUse(h.account, h.c1, h.c2, h.c3, static_cast<uint32_t>(h.c4),
                             static_cast<uint32_t>(h.c5), h.c6, 0);
    }
}

void SCenterLoginMgr::ProcessDBUncAckCashExchg(IProcResult* result) {
    if (m_Payment == nullptr) return;
    for (uint32_t r = 0; r < result->GetRowCount(); ++r) {
        char account[256] = {};
        // Element 0 stays unused so that c[k] is column k.
        unsigned int c[7] = {};
        unsigned long long c7 = 0;
        int c8 = 0;
        result->GetData(r, 0, account, sizeof account);
        for (uint32_t k = 1; k <= 6; ++k) result->GetData(r, k, c[k]);
        result->GetData(r, 7, c7);
        result->GetData(r, 8, c8);
        m_Payment->CashExchange(account, c[1], c[2], c[3], c[4], c[5], c[6], c7, c8, 0);
    }
}

// Shared end of the three premium-currency answers. A result the platform has taken is
// acknowledged through the given procedure, whose value is returned; another result is logged,
// returns 0 and leaves the record unacknowledged.
int32_t SCenterLoginMgr::AckPaid(const char* what, int32_t result, uint64_t detailId,
                                 int (*ack)(unsigned long long, unsigned char*, unsigned int, int)) {
    if (PlatformTook(result)) return ack(detailId, nullptr, 0, -1);
    LogLine(kSysLogPayment, kSysLevelImportant, kSysLogToDb, "Payment %s failed, Detail:%d ResultCode:%d \n",
            what, static_cast<int32_t>(detailId), result);
    return 0;
}

int32_t SCenterLoginMgr::UserIBPayResult(uint32_t, const char*, int32_t result, uint64_t detailId, uint32_t,
                                         int32_t bound) {
    // Bound and ordinary currency have separate acknowledge procedures, so the flag has to choose
    // the one that matches the record.
    return AckPaid("UserIBPayResult", result, detailId, bound != 0 ? SDBAckBindIBPay : SDBAckIBPay);
}

int32_t SCenterLoginMgr::UserIBUseResult(uint32_t, const char*, int32_t result, uint64_t detailId) {
    return AckPaid("UserIBUseResult", result, detailId, SDBAckIBUse);
}

int32_t SCenterLoginMgr::CashExchangeResult(uint32_t, const char*, int32_t result, uint64_t detailId,
                                            int32_t) {
    return AckPaid("CashExchangeResult", result, detailId, SDBAckCashExchange);
}

int32_t SCenterLoginMgr::GetPaymentActivityLs(const char* account, uint32_t a2, uint32_t a3, uint32_t a4,
                                              uint32_t a5, uint32_t a6, uint32_t a7) {
    // 1 means that the client accepted the request; the list itself comes later through
    // GetActivityListResult.
    return m_Payment != nullptr && m_Payment->GetActivityList(account, a2, a3, a4, a5, a6, a7) ? 1 : 0;
}

int32_t SCenterLoginMgr::DrawPaymentActivity(const char* account, uint32_t a2, uint32_t a3, uint32_t a4,
                                             const char* text, int32_t a6, uint32_t a7, uint32_t a8) {
    return m_Payment != nullptr && m_Payment->DrawActivity(account, a2, a3, a4, text, a6, a7, a8) ? 1 : 0;
}

// The client takes the values in another order: a8 moves before the text, and a4 and a5 follow a7.
int32_t SCenterLoginMgr::PaymentUseItem(const char* account, uint32_t a2, uint32_t a3, int32_t a4,
                                        uint32_t a5, const char* text, int32_t a7, uint32_t a8, uint32_t a9) {
    return m_Payment != nullptr &&
                   m_Payment->UserUseItem(account, a2, a3, a8, text, static_cast<uint32_t>(a7), a4, a5, a9)
               ? 1
               : 0;
}

// Asks the platform to approve a new league. The player's id serves as the sequence, by which
// NSGroupCreateResult finds the player again.
int32_t SCenterLoginMgr::ReqSocialCreate(SCPlayer* player, const char* leagueName) {
    if (player == nullptr || leagueName == nullptr) return 0;
    const SAccountData& a = player->GetAccount();
    // Without a platform the league is approved at once by calling the result method directly,
    // with the checksum of the name as its group id.
    if (m_Payment == nullptr) return NSGroupCreateResult(player->GetID(), a.account, 1, GenAccID(leagueName));
    // The platform expects UTF-8. A name that can't be converted ends the request with 0 before
    // anything is sent.
    char utf8[256];
    if (SAnsiToUtf8(leagueName, static_cast<int>(std::strlen(leagueName)), utf8, sizeof utf8,
                    SGetLoginSettings().charset.c_str()) < 0)
        return 0;
    return m_Payment->NSGroupCreate(a.account, a.roleId, utf8, static_cast<uint32_t>(a.gameId),
                                    player->GetID())
               ? 1
               : 0;
}

int32_t SCenterLoginMgr::ReqSocialDestroy(uint32_t a1, uint32_t a2, uint32_t a3, const char* leagueName) {
    if (m_Payment == nullptr) return 1;
    // a1 and a2 change places on the way: a2 goes first. The league's name takes the account's
    // position.
    return m_Payment->NSGroupDelete(leagueName, a2, a1, a3, 0) ? 1 : 0;
}

int32_t SCenterLoginMgr::ReqSocialExchange(SCPlayer* player, uint32_t a2, uint32_t a3, const char*) {
    // This test precedes the null check, so without a platform even a null player gives 1.
    if (m_Payment == nullptr) return 1;
    if (player == nullptr) return 0;
    const SAccountData& a = player->GetAccount();
    return m_Payment->NSGroupTransfer(a.account, a.roleId, a3, a2, static_cast<uint32_t>(a.gameId), 0) ? 1
                                                                                                       : 0;
}

// A transfer without a player object: the name is given by the caller and the game id comes from
// the login settings. Mind that a4 is passed before a3.
int32_t SCenterLoginMgr::ReqSocialExchangeDir(const char* name, uint32_t a2, uint32_t a3, uint32_t a4,
                                              const char*) {
    if (m_Payment == nullptr) return 1;
    return m_Payment->NSGroupTransfer(name, a2, a4, a3, static_cast<uint32_t>(SGetLoginSettings().gameId), 0)
               ? 1
               : 0;
}

int32_t SCenterLoginMgr::ReqSrhRolePurchaseRank(SCPlayer* player, uint32_t a2, uint32_t a3) {
    if (player == nullptr) return 0;
    const SAccountData& a = player->GetAccount();
    // Without a platform the search is answered at once, as a success with value 0 and no records.
    if (m_Payment == nullptr)
        return RolePurchaseRankResult(player->GetID(), a.account, 1, player->GetRoleName(), 0, nullptr, 0);
    char utf8[256] = {};
    SAnsiToUtf8(player->GetRoleName(), static_cast<int>(std::strlen(player->GetRoleName())), utf8,
                sizeof utf8, SGetLoginSettings().charset.c_str());
    return m_Payment->RolePurchaseRank(a.account, static_cast<uint32_t>(a.gameId), utf8, a2, a3,
                                       player->GetID())
               ? 1
               : 0;
}

// The player may have left in the meantime; that is no error and still returns 1. A refusal
// reaches CreateLeague as false, so the league code hears of either outcome.
int32_t SCenterLoginMgr::NSGroupCreateResult(uint32_t seq, const char*, int32_t result, uint32_t groupId) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (SCPlayer* player = players != nullptr ? players->FindPlayer(seq) : nullptr)
        player->GetLeague().CreateLeague(groupId, result == 1);
    return 1;
}

int32_t SCenterLoginMgr::GetActivityListResult(uint32_t seq, const char* account, int32_t result,
                                               _ZOR_PaymentActivityItem* items, uint32_t count) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(seq) : nullptr;
    if (player == nullptr) return 1;
    // A failure is just logged; the player's world still gets the message, so that its request is
    // answered.
    if (result != 1)
        LogLine(kSysLogPayment, kSysLevelInfo, kSysLogToDb,
                "GetActivityListResult Failed AccName:%s nResultCode:%d", account, result);
    constexpr uint32_t kMaxItems = 64;
    constexpr uint32_t kItemSize = 48;
    // Null items count as none, and more than 64 are cut off. That keeps the count within its
    // single byte and the message within 7 + 48 * 64 = 3079 bytes.
    const uint32_t n = items == nullptr ? 0 : count < kMaxItems ? count : kMaxItems;
    uint8_t msg[7 + kItemSize * kMaxItems];
    SByteWriter out(msg, sizeof msg);
    out.U8(3).U8(1).U32(seq).U8(static_cast<uint8_t>(n));
    for (uint32_t i = 0; i < n; ++i) {
        out.U32(items[i].id).Bytes(items[i].name, sizeof items[i].name);
        for (uint32_t v = 0; v < 3; ++v) out.U32(items[i].values[v]);
    }
    player->SendMsgToPlayerWorld(msg, static_cast<uint32_t>(out.Pos()));
    return 1;
}

// Passes the outcome to the player's world as a script call: the packed header names the function,
// and its arguments follow directly behind it.
int32_t SCenterLoginMgr::DrawActivityResult(uint32_t seq, const char* account, int32_t result) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(seq) : nullptr;
    if (player == nullptr) return 0;
    if (result != 1)
        LogLine(kSysLogPayment, kSysLevelInfo, kSysLogToDb,
                "DrawActivityResult Failed AccName:%s nResultCode:%d", account, result);
    uint8_t buf[8192];
    const int32_t header = SC2WRPCPackHeader("PlayerSet:ProcessCenterDrawActivityRes", buf, sizeof buf);
    if (header < 0) return 0;
    SScriptValPacker packer(buf + header, static_cast<int>(sizeof buf) - header);
    // The order is that of the script function's parameters: the player's id, then 1 for success
    // or 0.
    if (!packer.PushVal(seq) || !packer.PushVal(result == 1 ? 1 : 0)) return 0;
    return player->SendMsgToPlayerWorld(buf, static_cast<uint32_t>(header + packer.GetPackedSize())) ? 1 : 0;
}

int32_t SCenterLoginMgr::RolePurchaseRankResult(uint32_t seq, const char* account, int32_t result,
                                                const char* roleName, uint32_t value,
                                                _ZOR_PaymentRoleRankData* records, uint32_t count) {
    if (result != 1)
        LogLine(kSysLogPayment, kSysLevelInfo, kSysLogToDb,
                "RolePurchaseRankResult Failed AccName:%s nResultCode:%d RoleName: %s", account, result,
                roleName);
    // The platform's names are UTF-8; the ranking shows them in the server's character set.
    for (uint32_t i = 0; records != nullptr && i < count; ++i) {
        char name[256];
        _ZOR_PaymentRoleRankData& r = records[i];
        // The name may fill its array without a terminating zero, so its length is bounded by the
        // array.
        const int len = static_cast<int>(strnlen(r.name, sizeof r.name));
        // A name that does not convert stays as the platform sent it.
        if (SUtf8ToAnsi(r.name, len, name, sizeof name, SGetLoginSettings().charset.c_str()) < 0)
            std::snprintf(name, sizeof name, "%.*s", len, r.name);
        // The converted name replaces the original in the caller's array. Clearing first and
        // copying at most size - 1 bytes keeps it terminated, and a longer name is cut.
        std::memset(r.name, 0, sizeof r.name);
        std::memcpy(r.name, name, strnlen(name, sizeof r.name - 1));
    }
    // The ranking is told even after a failure, with whatever records came, so the search doesn't
    // stay open.
    if (SCenterRankingMgr* ranking = SGetCenterRankingMgr())
        ranking->OnSrhCostRankResult(seq, value, records, count);
    return 1;
}

// Takes the database results of this manager and its sessions and sorts them by the second context
// byte. Sub-commands of the platform go to a ProcessDB method; the others carry a session id in
// bytes 2 to 5.
void SCenterLoginMgr::ProcessDbRet(IProcResult* result) {
    uint32_t len = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(len) : nullptr;
    if (ctx == nullptr || len < 2) return;
    switch (ctx[1]) {
        case kSubCharge:
            return ProcessDBCharge(result);
        case kSubAudit:
            return ProcessDBAudiQuery(result);
        case kSubUnAckCashExchg:
            return ProcessDBUncAckCashExchg(result);
        case kSubUnAckIBPay:
            return ProcessDBUncAckIBPay(result);
        case kSubUnAckIBUse:
            return ProcessDBUncAckIBUse(result);
        case kSubAccountNotice:
            // The session's own account record shares the sub-command with a shorter context.
            if (len == 14) return ProcessDBCreateUpdateRes(result);
            break;
        default:
            break;
    }
    SByteReader in(ctx, len);
    const uint32_t id = in.At<uint32_t>(2);
    // Null when the context is too short for an id or the session is no longer there. FindSession
    // doesn't see queued sessions either.
    SCPlayerSession* session = in.Ok() ? FindSession(id) : nullptr;
    // Sub-commands up to kSubRenameRole belong to the session itself, so the numeric order of
    // these constants matters. A result whose session is gone is dropped.
    if (ctx[1] <= kSubRenameRole) {
        if (session != nullptr) session->ProcessDBRet(result);
        return;
    }
    // The account record: a refusal means the id derived from the name is another account's.
    if (ctx[1] == kSubAccountRes && session != nullptr &&
        (result->GetExeCode() != 0 || result->GetRetCode() != 1)) {
        char line[128];
        std::snprintf(line, sizeof line, "CreateOrUpdateAccount refused Name:%s", session->GetAccount());
        Log(line, kSysLogPayment, kSysLevelImportant, kSysLogToDb);
        session->ToShut(2);
    }
}

// Writes a new random token as text. A short read of the random source counts as a failure, so a
// token is never built from partly filled bytes.
bool SCenterLoginMgr::MakeExchgToken(char* out, uint32_t size) {
    uint8_t random[16];
    if (out == nullptr || size == 0 || getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
        return false;
    // The unique id's text form carries the 128 bits: time, sequence and four node bytes.
    SUUID id;
    SByteReader in(random, sizeof random);
    in.Read(id.timeLow).Read(id.timeMid).Read(id.timeHigh).Read(id.clockSeq).Bytes(id.node, 4);
    id.ToString(out, size);
    return true;
}

// Another server asks to send a role here. The answer carries a token that the role must present
// on arrival (see ChkTocken), or an empty one as a refusal.
bool SCenterLoginMgr::OnExchgeSvrReq(uint32_t fromSvrId, const char* account, const char* roleName,
                                     uint32_t gameId, uint32_t accountId, const SWorldPos& position,
                                     uint32_t exemption, uint32_t allowance) {
    if (account == nullptr || account[0] == '\0') return false;
    SGCrossSvr* cross = SGetCrossSvr();
    // Tells where the answer goes: 0 and above is a child's link, -2 the parent. SendExchgSvrRsp
    // sends nothing for other negative values.
    const int32_t index =
        cross != nullptr ? cross->CrossFindChildSvrIdx(static_cast<int32_t>(fromSvrId)) : -2;
    std::string key;
    GenAccKey(account, static_cast<int32_t>(gameId), key);
    const uint32_t now = SUnixTimeStamp();
    auto it = m_ExchgKeys.find(key);
    // A repeated request gets the same token with a renewed lifetime, so an answer already on its
    // way stays usable. The other stored values remain those of the first request.
    if (it != m_ExchgKeys.end()) {
        it->second.expiry = now + kExchgKeyLife;
        return SendExchgSvrRsp(account, gameId, it->second.token, index);
    }
    SExchgeKeyData data{};
    // Just the war server (type 1) checks for room: with a limit of 100 and 100 online, 101 is too
    // many and the request is refused.
    if ((SGetSvrType() == 1 && GetTotalOnlineCount() + 1 > m_MaxPlayers) ||
        !MakeExchgToken(data.token, sizeof data.token)) {
        return SendExchgSvrRsp(account, gameId, "", index);
    }
    std::snprintf(data.account, sizeof data.account, "%s", account);
    std::snprintf(data.roleName, sizeof data.roleName, "%s", roleName != nullptr ? roleName : "");
    data.gameId = gameId;
    data.accountId = accountId;
    data.exemption = exemption;
    data.allowance = allowance;
    data.expiry = now + kExchgKeyLife;
    data.fromSvrId = fromSvrId;
    data.index = index;
    data.position = position;
    const SExchgeKeyData& stored = m_ExchgKeys[key] = data;
    return SendExchgSvrRsp(account, gameId, stored.token, index);
}

bool SCenterLoginMgr::SendExchgSvrRsp(const char* account, uint32_t gameId, const char* token,
                                      int32_t index) {
    uint8_t msg[kCrossExchgRspSize];
    const uint32_t len = SPackCrossExchgRsp(account, gameId, token != nullptr ? token : "", msg);
    // The index is tested before the cast, since -1 would otherwise become a huge child number.
    return index == -2 ? SSendMsgToParentSvr(msg, len)
                       : index >= 0 && SSendMsgToChildSvr(static_cast<uint32_t>(index), msg, len);
}

bool SCenterLoginMgr::SendExchgeOffline(const char* account, uint32_t gameId, int32_t index) {
    if (index < 0) return false;
    uint8_t msg[kCrossExchgOfflineSize];
    return SSendMsgToChildSvr(static_cast<uint32_t>(index), msg,
                              SPackCrossExchgOffline(account, gameId, msg));
}

// Redeems a token for the role's stored data. It returns 1 once and removes the key, so the same
// token fails the next time; on 0 the output arguments are unchanged.
int32_t SCenterLoginMgr::ChkTocken(const char* account, uint32_t gameId, const char* token,
                                   uint32_t& exemption, uint32_t& allowance, uint32_t& accountId,
                                   SWorldPos& position, char* roleName, uint32_t& serverId) {
    if (account == nullptr || token == nullptr || token[0] == '\0') return 0;
    std::string key;
    GenAccKey(account, static_cast<int32_t>(gameId), key);
    auto it = m_ExchgKeys.find(key);
    // The comparison is bounded by the stored array, so the given token may be longer without
    // being read past that size.
    if (it == m_ExchgKeys.end() || std::strncmp(it->second.token, token, sizeof it->second.token) != 0)
        return 0;
    const SExchgeKeyData& k = it->second;
    exemption = k.exemption;
    allowance = k.allowance;
    accountId = k.accountId;
    position = k.position;
    // roleName must have room for the whole stored array, not just for the name's length.
    if (roleName != nullptr) std::memcpy(roleName, k.roleName, sizeof k.roleName);
    serverId = k.fromSvrId;
    // k refers into this entry, so everything has to be copied out before the erase.
    m_ExchgKeys.erase(it);
    m_ExchgCache.erase(key);  // the role came back home
    return 1;
}

void SCenterLoginMgr::ProcessExchgeKeyset() {
    const uint32_t now = SUnixTimeStamp();
    for (auto it = m_ExchgKeys.begin(); it != m_ExchgKeys.end();) {
        const SExchgeKeyData& k = it->second;
        // The key is still valid in its expiry second and ends in the one after.
        const bool expired = now > k.expiry;
        // A key of the parent (or of a server not on the link) ends without a notice; a child's
        // once the notice has left.
        const bool gone = expired && (k.index < 0 || SendExchgeOffline(k.account, k.gameId, k.index));
        // If the notice can't be sent, the key stays and is tried again at the next call; on the
        // war server it keeps taking up a place until then.
        it = gone ? m_ExchgKeys.erase(it) : std::next(it);
    }
}

// Places to hold back in addition to the sessions: on the war server for roles that have a token
// but haven't arrived, elsewhere for accounts that are away and will return.
uint32_t SCenterLoginMgr::GetExchgCount() const {
    return static_cast<uint32_t>(SGetSvrType() == 1 ? m_ExchgKeys.size() : m_ExchgCache.size());
}

// Asks the other server to take the player: the war server asks the role's home server, the others
// ask their parent. True means that the request has left; the decision arrives in OnExchgRsp.
bool SCenterLoginMgr::ReqExchgSvr(SCPlayer* player, const SWorldPos& position, uint32_t back) {
    if (player == nullptr) return false;
    const SAccountData& a = player->GetAccount();
    const bool war = SGetSvrType() == 1;
    SCrossExchgReq req;
    std::snprintf(req.account, sizeof req.account, "%s", a.account);
    // The role name is left out when the war server sends a player back with back set.
    if (!war || back == 0) std::snprintf(req.roleName, sizeof req.roleName, "%s", player->GetRoleName());
    req.gameId = static_cast<uint32_t>(a.gameId);
    req.word55 = a.accountId;
    req.mapTemplateId = static_cast<int16_t>(position.mapTemplateId);
    req.x = position.x;
    req.y = position.y;
    req.z = position.z;
    req.instanceId = position.instanceId;
    req.word77 = a.exemption;
    req.antiAddictionTime = player->GetAntienthralLeftTime();
    uint8_t msg[kCrossExchgReqSize];
    bool sent = false;
    if (war) {
        // Back to the role's home server, the child whose configured id the player came from.
        const SGCrossSvr* cross = SGetCrossSvr();
        const int32_t child =
            cross != nullptr ? cross->FindValidChildSvr(static_cast<int32_t>(a.serverId)) : -1;
        sent = child >= 0 && SSendMsgToChildSvr(static_cast<uint32_t>(child), msg,
                                                SPackCrossExchgReq(kWS2GExchgReq, req, msg));
    } else {
        sent = SSendMsgToParentSvr(msg, SPackCrossExchgReq(kG2WSExchgReq, req, msg));
    }
    // No answer will come for an unsent request, so the player is told here.
    if (!sent) RefuseExchg(player);
    return sent;
}

void SCenterLoginMgr::OnExchgRsp(uint32_t svrId, const char* account, uint32_t gameId, const char* token) {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player =
        players != nullptr && account != nullptr ? players->FindPlayerByAccGame(account, gameId) : nullptr;
    // The player may have logged out while the request was under way; then the token is left
    // unused.
    if (player == nullptr) return;
    // An empty token is the other server's refusal.
    if (token != nullptr && token[0] != '\0') {
        player->ExcChgSvr(svrId, token);
    } else {
        RefuseExchg(player);
    }
}

// Notes that an account is playing on the war server. Its leave notice is held back until
// EndExchg.
void SCenterLoginMgr::RegExchgeSvr(const char* account, uint32_t gameId, uint32_t accountId,
                                   const SRoleInfo& role) {
    if (account == nullptr || account[0] == '\0') return;
    std::string key;
    GenAccKey(account, static_cast<int32_t>(gameId), key);
    SExchgeCacheData& entry = m_ExchgCache[key];
    // Leaves expiry at 0, which means no deadline: the entry stays until the role returns, the war
    // server reports it offline, or a deadline is set after a lost link.
    std::memset(&entry, 0, sizeof entry);
    std::snprintf(entry.account, sizeof entry.account, "%s", account);
    entry.gameId = gameId;
    entry.accountId = accountId;
    entry.role = role;
}

// The returned pointer leads into the cache and must not be used after the entry is erased, for
// example by EndExchg.
const SExchgeCacheData* SCenterLoginMgr::FindExchgCache(const char* account, uint32_t gameId) const {
    if (account == nullptr) return nullptr;
    std::string key;
    GenAccKey(account, static_cast<int32_t>(gameId), key);
    auto it = m_ExchgCache.find(key);
    return it != m_ExchgCache.end() ? &it->second : nullptr;
}

bool SCenterLoginMgr::IsExchging(const char* account, uint32_t gameId) const {
    return FindExchgCache(account, gameId) != nullptr;
}

// Asks the war server whether the account is still there, but just for an account noted as away;
// otherwise it returns false and sends nothing.
bool SCenterLoginMgr::ReqExchgeState(const char* account, uint32_t gameId) {
    if (!IsExchging(account, gameId)) return false;
    uint8_t msg[kCrossExchgStateSize];
    return SSendMsgToParentSvr(msg, SPackCrossExchgState(account, msg));
}

void SCenterLoginMgr::EndExchg(std::map<std::string, SExchgeCacheData>::iterator it) {
    const SExchgeCacheData& e = it->second;
    // PayLogout copies the data, so it must run before the erase ends the life of e. The iterator
    // is invalid once this method returns.
    PayLogout(e.account, static_cast<int32_t>(e.gameId), e.accountId, e.role);
    m_ExchgCache.erase(it);
}

// The war server reports that the account has left it. An unknown account is ignored, so a second
// report does no harm.
void SCenterLoginMgr::OnParentExchgerOffline(const char* account, uint32_t gameId) {
    if (account == nullptr) return;
    std::string key;
    GenAccKey(account, static_cast<int32_t>(gameId), key);
    auto it = m_ExchgCache.find(key);
    if (it != m_ExchgCache.end()) EndExchg(it);
}

void SCenterLoginMgr::ProcessExchgCache() {
    const uint32_t now = SUnixTimeStamp();
    for (auto it = m_ExchgCache.begin(); it != m_ExchgCache.end();) {
        const uint32_t expiry = it->second.expiry;
        if (expiry != 0 && now >= expiry) {
            // The iterator is moved on before EndExchg erases its element; erasing from a map
            // leaves the others valid.
            EndExchg(it++);
        } else {
            ++it;
        }
    }
}

void SCenterLoginMgr::OnParentConnected() {
    ChkAllExchgeCache();
}

void SCenterLoginMgr::ChkAllExchgeCache() {
    // The link is back before the grace ended: the war server's answers decide each account.
    for (auto& entry : m_ExchgCache) {
        // Cancels the deadline set when the link was lost; otherwise ProcessExchgCache could end
        // the exchange before the answer arrives.
        entry.second.expiry = 0;
        ReqExchgeState(entry.second.account, entry.second.gameId);
    }
}

void SCenterLoginMgr::OnParentDisconnected() {
    DlyUnregAllExchgCache();
}

// A lost link doesn't end the exchanges at once. Each gets the same deadline, kExchgCacheGrace
// seconds from now, and ProcessExchgCache ends them if the link isn't back by then.
void SCenterLoginMgr::DlyUnregAllExchgCache() {
    const uint32_t expiry = SUnixTimeStamp() + kExchgCacheGrace;
    for (auto& entry : m_ExchgCache) entry.second.expiry = expiry;
}

// EndExchg removes the entry it is given, so taking the first one each time empties the cache.
void SCenterLoginMgr::UnregAllExchgeCache() {
    while (!m_ExchgCache.empty()) EndExchg(m_ExchgCache.begin());
}

// Looks among the running and the resting sessions but not in m_Queue, so a waiting session can't
// be reached by its id.
SCPlayerSession* SCenterLoginMgr::FindSession(uint32_t id) const {
    if (auto it = m_Sessions.find(id); it != m_Sessions.end()) return it->second;
    auto it = m_Resting.find(id);
    return it != m_Resting.end() ? it->second : nullptr;
}

// Game 7 and account "bob" give "7bob". account must not be null; the callers check that first.
// The registry and both exchange maps use this same form.
void SCenterLoginMgr::GenAccKey(const char* account, int32_t gameId, std::string& out) {
    out = std::to_string(static_cast<uint32_t>(gameId)) + account;
}

uint32_t SCenterLoginMgr::GenAccID(const char* account) {
    // The + 1 includes the terminating zero in the checksum. Leaving it out would give other ids
    // for the same names.
    return SToCrc32(reinterpret_cast<const unsigned char*>(account),
                    static_cast<int>(std::strlen(account)) + 1);
}

// A second registration of the same account and game replaces the first. The registry doesn't own
// the session, so Unreg must come before the session is freed.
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
    auto it = m_Registry.find(key);
    // The account may never have been registered or may already be removed; then no notice is sent
    // either.
    if (it == m_Registry.end()) return;
    // An exchanged role leaves the war server: its home server hears that the account is free.
    if (SGetSvrType() == 1 && it->second != nullptr && it->second->GetDbSelector() != -1)
        SendExchgeOffline(account, static_cast<uint32_t>(gameId), it->second->GetDbSelector());
    // Comes after the notice, which still reads the session through this entry.
    m_Registry.erase(it);
}

// Returns true the first time a pair of account and sign time is seen and false for a repeat,
// because emplace doesn't replace an entry. Active1FPS forgets the pair later.
bool SCenterLoginMgr::TakeSignedLogin(const char* account, uint32_t signTime) {
    return m_SignedLogins.emplace(SignedKey(account, signTime), SUnixTimeStamp()).second;
}

// Both kinds of authentication end in the same way; the extra values of this one are not used.
int32_t SCenterLoginMgr::UserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                                  uint32_t accountId, int32_t, uint32_t exemption, uint32_t,
                                                  uint32_t) {
    return JoinUserAuthenticationResult(seq, account, result, accountId, exemption);
}

int32_t SCenterLoginMgr::JoinUserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                                      uint32_t accountId, uint32_t exemption) {
    SCPlayerSession* session = FindSession(seq);
    // The id alone doesn't prove that the answer is for this session: the account must match too,
    // or another client could be logged in by a late answer.
    if (session == nullptr || std::strcmp(session->GetAccount(), account) != 0) return 0;
    session->OnPayAuthResult(result, accountId, exemption);
    return 1;
}

// Like the answers after it, this one is matched by the session id alone. 0 tells the caller that
// the session is gone.
int32_t SCenterLoginMgr::NSRoleCreateResult(uint32_t seq, const char*, int32_t result, uint32_t roleId) {
    SCPlayerSession* session = FindSession(seq);
    if (session == nullptr) return 0;
    session->OnPayCreateResult(result, roleId);
    return 1;
}

int32_t SCenterLoginMgr::NSRoleRenameResult(uint32_t seq, const char*, int32_t result) {
    SCPlayerSession* session = FindSession(seq);
    if (session == nullptr) return 0;
    session->OnPayRenmaeResult(result);
    return 1;
}

// Hands the platform's allowance to the session together with the result; the fourth argument is
// not used.
int32_t SCenterLoginMgr::RoleEnterGameResult(uint32_t seq, const char*, int32_t result, uint32_t,
                                             uint32_t allowance) {
    SCPlayerSession* session = FindSession(seq);
    if (session == nullptr) return 0;
    session->OnPayEnterGameResult(result, allowance);
    return 1;
}

void SCenterLoginMgr::DumpSys() const {
    const SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    // Without a player manager the count is shown as 0, so the dump also works while the server is
    // starting or stopping.
    std::string text = "PlyCnt:" + std::to_string(players != nullptr ? players->GetCount() : 0) + "\n";
    text += "TotalSession:" + std::to_string(GetSessionCount()) + "\n";
    text += SDescribeGlobalPools();
    Log(text.c_str(), kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}
