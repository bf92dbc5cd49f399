/*
 * Runs the debug server's thread, which accepts connections, takes them through login and target
 * selection, and hands each selected one to the hooker of the chosen environment. A session owns
 * its connection until it is released or handed over, and a handed-over connection is no longer
 * read here. Registered environments are kept in m_Debugables under m_Lock, since registration and
 * the server thread both reach them. The sessions, receive buffer and login back-off are used by
 * the serving pass without a lock.
 */
#include "script/zor_scriptremotedbg.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_lock.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptdbghooker.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptdbgrpc.h"
#include "script/zor_scriptenv.h"

namespace {

// Largest message a login session reads.
constexpr int kLoginRecvBuffer = 16384;
// Equal to the value by which SScriptEnv marks an environment that is not being debugged, so it
// must not be given out as an id.
constexpr uint32_t kNoTarget = 0xFFFFFFFF;

uint64_t MonotonicMs() {
    return SGetMicroSecondes() / 1000;
}

class SLockGuard {
public:
    explicit SLockGuard(pthread_mutex_t& m) : m_M(m) { SMutexLock(m_M); }
    ~SLockGuard() { SMutexUnlock(m_M); }
    SLockGuard(const SLockGuard&) = delete;
    SLockGuard& operator=(const SLockGuard&) = delete;

private:
    pthread_mutex_t& m_M;
};

void SendResult(IScriptDbgNetConnection* connection, uint8_t type, uint8_t code) {
    uint8_t answer[2] = {type, code};
    connection->Send(answer, sizeof answer);
}

}  // namespace

IScriptRemoteDbgSvr* SCreateScriptRemoteDbgSvr(int) {
    return new SScriptRemoteDbgSvr;
}

SScriptRemoteDbgSvr::SScriptRemoteDbgSvr() : m_Clock(MonotonicMs) {
    SMutexCreate(m_Lock);
}

SScriptRemoteDbgSvr::~SScriptRemoteDbgSvr() {
    // Joins the server thread first, so it no longer uses the map or the lock when they go.
    Stop();
    m_Debugables.clear();
    SMutexClose(m_Lock);
}

uint32_t SScriptRemoteDbgSvr::AddRef() {
    return static_cast<uint32_t>(m_Ref.fetch_add(1) + 1);
}

uint32_t SScriptRemoteDbgSvr::Release() {
    // The result of the atomic subtraction decides, so just one caller sees 0 and deletes. After
    // the delete only the local copy may be used.
    int32_t left = m_Ref.fetch_sub(1) - 1;
    if (left == 0) delete this;
    return static_cast<uint32_t>(left);
}

uint32_t SScriptRemoteDbgSvr::GetRef() {
    return static_cast<uint32_t>(m_Ref.load());
}

bool SScriptRemoteDbgSvr::Start(const char* address, int port) {
    // A running server keeps its address and port; the new ones are ignored.
    if (IsStarted()) return true;
    m_NetServer = CreateScriptDbgNetServer();
    if (!m_NetServer->Open(address, port)) {
        m_NetServer->Release();
        m_NetServer = nullptr;
        return false;
    }
    // Set before the thread starts, because SvrProc loops only while the flag is set and would
    // otherwise end at once.
    m_Started.store(1);
    m_Thread = std::make_unique<SThreadHelper<SScriptRemoteDbgSvr>>();
    m_Thread->Set(this, &SScriptRemoteDbgSvr::SvrProc);
    if (m_Thread->Start()) return true;
    m_Started.store(0);
    m_Thread.reset();
    m_NetServer->Release();
    m_NetServer = nullptr;
    return false;
}

void SScriptRemoteDbgSvr::Stop() {
    if (!IsStarted()) return;
    // The order matters: clearing the flag ends the loop after the current pass, SvrProc then
    // releases its remaining sessions, and only after the join is the net server it was using
    // closed.
    m_Started.store(0);
    m_Thread->Join();
    m_Thread.reset();
    m_NetServer->Close();
    m_NetServer->Release();
    m_NetServer = nullptr;
}

uint32_t SScriptRemoteDbgSvr::RegisterDbgable(SScriptEnv* env) {
    uint32_t id = m_NextId.fetch_add(1);
    // Skips the reserved value; the counter wraps, so the next id is 0.
    if (id == kNoTarget) id = m_NextId.fetch_add(1);
    auto hooker = std::make_unique<SScriptDbgHooker>(env, id, this);
    // Declared outside the locked block so that a hooker displaced by a reused id is destroyed
    // after the unlock.
    std::unique_ptr<SScriptDbgHooker> replaced;
    {
        SLockGuard guard(m_Lock);
        DbgSession& entry = m_Debugables[id];
        replaced = std::move(entry.hooker);
        entry.hooker = std::move(hooker);
        entry.user.clear();
        entry.name = env->GetName();
    }
    return id;
}

void SScriptRemoteDbgSvr::UnRegisterDbgable(uint32_t id) {
    // Takes the hooker out of the map under the lock and destroys it after the unlock. An unknown
    // id is ignored.
    std::unique_ptr<SScriptDbgHooker> hooker;
    {
        SLockGuard guard(m_Lock);
        auto it = m_Debugables.find(id);
        if (it == m_Debugables.end()) return;
        hooker = std::move(it->second.hooker);
        m_Debugables.erase(it);
    }
}

void SScriptRemoteDbgSvr::ClearDbgableSessionInfo(uint32_t id) {
    SLockGuard guard(m_Lock);
    auto it = m_Debugables.find(id);
    // An empty user marks the target as free, so another session can select it again.
    if (it != m_Debugables.end()) it->second.user.clear();
}

void SScriptRemoteDbgSvr::SvrProc() {
    while (IsStarted()) {
        ServePass(*m_NetServer);
        SThreadYield();
    }
    // Handed-over connections have already left the list, so these releases do not touch them.
    for (DbgLogginSession& session : m_Sessions) session.connection->Release();
    m_Sessions.clear();
}

void SScriptRemoteDbgSvr::ServePass(IScriptDbgNetServer& net) {
    m_RecvBuffer.resize(kLoginRecvBuffer);
    while (IScriptDbgNetConnection* connection = net.AcceptConnection())
        m_Sessions.push_back(DbgLogginSession{connection, kConnected, std::string()});
    // Taken once for the whole pass. New connections are still accepted during the back-off, and
    // logged-in sessions are still read.
    bool loginsHeld = m_Clock() < m_LoginRetryAt;
    for (auto it = m_Sessions.begin(); it != m_Sessions.end();) {
        if (!it->connection->IsConnecting()) {
            it->connection->Release();
            it = m_Sessions.erase(it);
            continue;
        }
        // During the back-off a session not yet logged in is not read: its login waits.
        int length = loginsHeld && it->state == kConnected
                         ? 0
                         : it->connection->Recv(m_RecvBuffer.data(), kLoginRecvBuffer);
        // False means ProcessMsg has already released the connection or given it away, so the
        // session is erased here without a Release.
        if (length > 0 && !ProcessMsg(*it, m_RecvBuffer.data(), length)) {
            it = m_Sessions.erase(it);
            continue;
        }
        ++it;
    }
}

bool SScriptRemoteDbgSvr::ProcessMsg(DbgLogginSession& session, uint8_t* body, int length) {
    uint8_t type = body[0];
    bool lengthOk = (type == kDbgMsgLogin && length == kDbgLoginLength) ||
                    (type == kDbgMsgList && length == 1) ||
                    (type == kDbgMsgSelect && length == kDbgSelectLength);
    if (!lengthOk) {  // an RPC before selection, an unknown type or a wrong length
        session.connection->Release();
        return false;
    }
    if (type == kDbgMsgLogin) {
        ProcessLogin(session, body);
        memset(body, 0, static_cast<size_t>(length));  // the password does not linger
    } else if (type == kDbgMsgList) {
        // A list request before login gets no answer, but the connection stays open.
        if (session.state == kLoggedIn) SendTargetList(session);
    } else if (session.state == kLoggedIn && ProcessSelect(session, body)) {
        // The hooker has the connection now; false makes the pass forget the session without
        // releasing it.
        return false;
    }
    return true;
}

void SScriptRemoteDbgSvr::ProcessLogin(DbgLogginSession& session, uint8_t* body) {
    // A repeated login is ignored and does not count as a failure.
    if (session.state != kConnected || !session.account.empty()) return;
    // Each field ends within itself: its last byte becomes the NUL (the body is ours to change).
    body[kDbgAccountField] = 0;
    // The type byte at index 0 shifts both fields by one, so the password's last byte is at twice
    // the field length. The reads below use both fields as C strings and depend on these zeros.
    body[2 * kDbgAccountField] = 0;
    SByteReader in(body, kDbgLoginLength);
    const char* account = in.Skip(1).TextView(kDbgAccountField).data();
    const char* password = in.TextView(kDbgAccountField).data();
    IScriptRemoteDbgAccountValidator* validator = m_Validator.load();
    // Without a validator every login is refused. An empty account is refused too, since an empty
    // user would make a selected target look free.
    if (account[0] == 0 || validator == nullptr || !validator->IsAccountValid(account, password)) {
        ++m_LoginFailures;
        // The delay doubles with each failure in a row: the first waits kLoginBackoffFirstMs, the
        // third four times that. Limiting the shift to 16 keeps it in range however long the row
        // gets, and the next line caps the wait.
        uint64_t delay = kLoginBackoffFirstMs << std::min<uint32_t>(m_LoginFailures - 1, 16);
        m_LoginRetryAt = m_Clock() + std::min(delay, kLoginBackoffMaxMs);
        SendResult(session.connection, kDbgMsgLogin, kDbgRefused);
        return;
    }
    m_LoginFailures = 0;
    m_LoginRetryAt = 0;
    // Copied, because the message buffer is wiped and reused.
    session.account = account;
    session.state = kLoggedIn;
    SendResult(session.connection, kDbgMsgLogin, kDbgAccepted);
}

void SScriptRemoteDbgSvr::SendTargetList(DbgLogginSession& session) {
    uint8_t list[2 + kDbgTargetListMax * kDbgTargetRecord];
    SByteWriter out(list, sizeof list);
    // The count is not known yet: a 0 holds its place at offset 1 and is overwritten after the
    // loop. It is one byte, so kDbgTargetListMax must not exceed 255.
    out.U8(kDbgMsgList).U8(0);
    int count = 0;
    {
        SLockGuard guard(m_Lock);
        for (const auto& [id, entry] : m_Debugables) {
            // Targets beyond the maximum are left out of the list.
            if (count == kDbgTargetListMax) break;
            out.U32(id).Text(entry.name, kDbgTargetName).Text(entry.user, kDbgAccountField);
            ++count;
        }
    }
    out.PutAt<uint8_t>(1, uint8_t(count));
    // Sent after the lock is released, and only as many bytes as were written.
    session.connection->Send(list, static_cast<int>(out.Pos()));
}

bool SScriptRemoteDbgSvr::ProcessSelect(DbgLogginSession& session, const uint8_t* body) {
    const uint32_t id = SByteReader(body, kDbgSelectLength).At<uint32_t>(1);
    // Held to the end, so UnRegisterDbgable cannot remove the entry and destroy its hooker between
    // the lookup and the hand-over.
    SLockGuard guard(m_Lock);
    auto it = m_Debugables.find(id);
    if (it == m_Debugables.end()) {
        SendResult(session.connection, kDbgMsgSelect, kDbgRefused);
        return false;
    }
    // One session per target: the user stays set until ClearDbgableSessionInfo empties it or the
    // target is unregistered. The refused session stays logged in and may select again.
    if (!it->second.user.empty()) {
        SendResult(session.connection, kDbgMsgSelect, kDbgTaken);
        return false;
    }
    // Sent before the hooker gets the connection, so the acceptance precedes anything the hooker
    // sends.
    SendResult(session.connection, kDbgMsgSelect, kDbgAccepted);
    it->second.user = session.account;
    it->second.hooker->SetCurDbgConnection(session.connection);
    session.state = kHandedOver;
    return true;
}
