/*
 * Takes one client connection from the login packet through authentication, the queue and the role
 * list into the game, and later closes it or brings it back to the list. It is a state machine:
 * m_Table gives a state its function, database handler and timeout, Step runs the current
 * function, and ProcessDBRet hands answers to the current handler. The payment platform answers
 * through the OnPay methods, which go on only from the state that waits for them. Without a
 * platform the session has those answers produced at once, so both ways share one path.
 */
#include "login/zor_cplayersession.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "login/zor_centerloginmgr.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_centerplayertransport.h"
#include "login/zor_cplayer.h"
#include "login/zor_loginscencecfg.h"
#include "login/zor_loginsettings.h"
#include "login/zor_payment.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_charset.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_md5.h"
#include "runtime/zor_socket.h"
#include "runtime/zor_strutil.h"
#include "runtime/zor_tcpconnection.h"
#include "runtime/zor_uuid.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_textfilter.h"

namespace {

// Marks a state that Step does not end by time; IsIdleState also looks for it.
constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;

// A role name in UTF-8 from the configured character set, as the platform keeps names.
bool ToUtf8(const char* name, char* out, int size) {
    return SAnsiToUtf8(name, static_cast<int>(std::strlen(name)), out, size,
                       SGetLoginSettings().charset.c_str()) >= 0;
}
// In seconds, like kSelectWindow: the longest time a queued client may send nothing.
constexpr uint32_t kQueueSilence = 30;
constexpr uint32_t kSelectWindow = 300;
constexpr int32_t kMaxRoles = 5;
constexpr uint32_t kFigureLen = 30;
constexpr uint32_t kCompressRoom = 337;
// Center shared slots read by the session.
constexpr int32_t kShrComStat = 768;
constexpr int32_t kShrComBytesA = 769;
constexpr int32_t kShrComBytesB = 773;
constexpr int32_t kShrClientType = 6667;

uint32_t Now() {
    return SUnixTimeStamp();
}

void Log(const char* text, SSysDbgLogEvent event, SSysDbgLogLevel level, uint32_t flags) {
    SSysDbgLog(text, event, level, flags);
}

// At most n - 1 characters of src, terminated.
void CopyText(char* dst, uint32_t n, const char* src) {
    // The last byte is kept for the terminator, so n must be at least 1. A longer source is cut:
    // with n = 32, 31 characters remain.
    const size_t len = strnlen(src, n - 1);
    std::memcpy(dst, src, len);
    dst[len] = '\0';
}

// Equal texts of at most n bytes, in time that does not depend on where they differ.
bool SameSecret(const char* a, const char* b, uint32_t n) {
    uint8_t diff = 0;
    // Reads n bytes of both texts and does not stop at a NUL, so both buffers must be at least n
    // bytes long.
    for (uint32_t i = 0; i < n; ++i) diff |= static_cast<uint8_t>(a[i] ^ b[i]);
    return diff == 0;
}

SCenterLoginMgr* LoginMgr() {
    return SGetCenterLoginMgr();
}

}  // namespace

SCPlayerSession::SCPlayerSession() {
    // A row is function, database handler, timeout in seconds and entry time. The row's position
    // is the state's number, so rows must keep the order of the state constants. A row without
    // function and handler only waits for an outside call or its timeout.
    const SStateEntry table[kSessStateNum] = {
        {&SCPlayerSession::StateDef, nullptr, kNoTimeout, 0},
        {&SCPlayerSession::StateWaitClientAcceptPwd, nullptr, 32, 0},
        {&SCPlayerSession::StateWaitQueue, nullptr, kNoTimeout, 0},
        {StateWaitPayVeryfy, &SCPlayerSession::StateWaitPayVeryfyEventHandler, 60, 0},
        {nullptr, nullptr, 60, 0},
        {nullptr, nullptr, 60, 0},
        {&SCPlayerSession::StateWaitReq, nullptr, 15360, 0},
        {StateWaitDelRoleResult, &SCPlayerSession::StateWaitDelroleResEventHandler, 60, 0},
        {StateWaitCretRoleResult, &SCPlayerSession::SStateWaitCretroleEventHandler, 60, 0},
        {StateWaitListRoleResult, &SCPlayerSession::StateWaitListRoleResultEventHandler, 60, 0},
        {StateWaitPaymentRename, nullptr, kNoTimeout, 0},
        {StateWaitPaymentRename, &SCPlayerSession::StateWaitRenameEventHandler, 60, 0},
        {StatePlaying, nullptr, kNoTimeout, 0},
        {&SCPlayerSession::StateShutWait, nullptr, kNoTimeout, 0},
        {&SCPlayerSession::StateLeaving, nullptr, kNoTimeout, 0},
    };
    // Copied into the session and not shared, because SwitchTo writes the entry time into the row.
    std::memcpy(m_Table, table, sizeof table);
    m_Owner = this;
}

int32_t SCPlayerSession::Init(uint32_t id, IConnection* connection) {
    if (id == 0 || connection == nullptr) return 0;
    m_Id = id;
    m_Connection = connection;
    m_GameId = -1;
    // All bits set means "not known yet". For the exemption, OnPayAuthResult takes the platform's
    // value only while this mark is still there.
    m_AccountId = m_Exemption = 0xFFFFFFFFu;
    // In seconds, five hours: SCPlayer subtracts the online time from it. An exchange token or the
    // answer to entering the game replaces it.
    m_Allowance = 18000;
    m_SignMode = 0;
    m_ClientType = 0;
    m_ExchangeRole[0] = '\0';
    m_SelectStart = Now();
    // With 0 here, StateShutWait finds the close delay long over, so a session that ends without
    // an answer, such as after a lost connection, closes without waiting. DlyShut sets the time
    // when an answer must still get out.
    m_ShutTime = 0;
    m_CurPage = 0;
    m_ListedCount = m_TotalCount = 0;
    m_QueueActivity = Now();
    m_ExchangedHere = 0;
    m_CrossLogin = 0;
    m_Locked = 0;
    m_SelectedRole = -1;
    m_DbSelector = -1;
    m_ServerId = SGetSvrId();
    m_WorldPos = SWorldPos{};
    std::memset(m_Roles, 0, sizeof m_Roles);
    std::memset(&m_Create, 0, sizeof m_Create);
    std::memset(&m_Rename, 0, sizeof m_Rename);
    const char* ip = "";
    uint16_t port = 0;
    connection->GetPeerInfo(ip, port);
    // The peer as it was at the start; ChkAccValid compares the connection with this text at later
    // steps.
    std::snprintf(m_PeerText, sizeof m_PeerText, "%s:%d", ip, port);
    m_PeerAddress = SSockStrToIP(ip);
    return 1;
}

void SCPlayerSession::Unit() {
    m_Id = 0;
    if (m_Connection != nullptr) m_Connection->Shutdown();
    m_Connection = nullptr;
    m_Account[0] = '\0';
    m_GameId = -1;
    m_AccountId = 0xFFFFFFFFu;
}

void SCPlayerSession::Online() {
    Enter(kSessWaitLogin);
    ChkAccValid("SCPlayerSession::Online");
}

void SCPlayerSession::Runtine() {
    Step();
}

bool SCPlayerSession::IsIdleState() const {
    const SStateEntry& entry = m_Table[m_State];
    // Such a state has nothing to run and no time to watch, so a session in it needs no turns.
    // SwitchTo wakes a resting session, as the next state may need them.
    return entry.timeout == kNoTimeout && (entry.fn == nullptr || entry.fn == &SCPlayerSession::StateStay);
}

void SCPlayerSession::SwitchTo(int32_t state) {
    m_State = state;
    // The timeout counts from here, and switching to the state already held starts it again. The
    // new state's function is not run by this call; Enter does that.
    m_Table[state].entered = Now();
    if (m_Resting) LoginMgr()->WakeSession(this);
}

void SCPlayerSession::Enter(int32_t state) {
    SwitchTo(state);
    Step();
}

void SCPlayerSession::Step() {
    // A state function returns the next state, or -1 to stay. If it has already moved on through
    // Enter, it must return -1, since any other state returned here replaces the one Enter set.
    StateFn fn = m_Table[m_State].fn;
    if (fn != nullptr) {
        const int32_t next = (m_Owner->*fn)();
        if (next != -1 && next != m_State && next >= 0 && next < kSessStateNum) SwitchTo(next);
    }
    // The row is looked up again because the function may have changed m_State. A timeout of 60
    // ends the state once 61 whole seconds have passed.
    const SStateEntry& entry = m_Table[m_State];
    if (entry.timeout != kNoTimeout && Now() - entry.entered > entry.timeout) SwitchTo(m_TimeoutState);
}

void SCPlayerSession::ProcessDBRet(IProcResult* result) {
    // An answer that arrives in a state without a handler is dropped.
    EventFn handler = m_Table[m_State].handler;
    if (handler == nullptr) return;
    // Event 1 means a database answer. The handlers get the address of the pointer, not the
    // pointer, and read it back as IProcResult**.
    const int32_t next = (m_Owner->*handler)(1, &result);
    if (next >= 0 && next < kSessStateNum && next != m_State) SwitchTo(next);
}

void SCPlayerSession::Offline(SCPlayer* player) {
    // Reported before the state changes, while the account and the selected role are still in
    // place.
    PaymentChkLogout(player);
    Enter(kSessShutWait);
}

void SCPlayerSession::DlyShut(int32_t code) {
    // Starts the close delay so that the result can reach the client. The state is not changed
    // here: a state function returns kSessShutWait afterwards, and callers outside one use ToShut.
    m_ShutTime = Now();
    SendResultToClient(code, 0);
}

void SCPlayerSession::ToShut(int32_t code) {
    DlyShut(code);
    Enter(kSessShutWait);
}

void SCPlayerSession::OnQueueChged(int32_t position) {
    uint8_t msg[kQueueAnsLen];
    SByteWriter(msg, sizeof msg).U8(kLoginAnsFamily).U8(kLoginAnsQueue).I32(position);
    SendPackToClient(msg, sizeof msg);
}

void SCPlayerSession::OnQueueDone() {
    m_SelectStart = Now();
    // The list's answer goes to the handler of the state held when it arrives, so kSessWaitList
    // must be in place by then.
    Enter(kSessWaitList);
    FetchRoleList(0);
    ChkAccValid("SCPlayerSession::OnQueueDone");
}

int32_t SCPlayerSession::SendPackToClient(const uint8_t* data, int32_t length) {
    if (m_Connection == nullptr || !m_Connection->IsConnected() || length < 0) return 0;
    if (!m_Connection->SendPak(data, static_cast<uint32_t>(length))) return 0;
    // Traffic is counted only for packets the connection took, and only while the shared switch is
    // on.
    if (SGetCenterComShrData(kShrComStat) != 0) {
        SAddCenterComShrData(kShrComBytesA, length);
        SAddCenterComShrData(kShrComBytesB, length);
    }
    return 1;
}

void SCPlayerSession::SendResultToClient(int32_t code, int32_t value) {
    uint8_t msg[kResultAnsLen];
    SByteWriter(msg, sizeof msg)
        .U8(kLoginAnsFamily)
        .U8(kLoginAnsResult)
        .U8(static_cast<uint8_t>(code))
        .I32(value);
    SendPackToClient(msg, sizeof msg);
}

void SCPlayerSession::ChkAccValid(const char* where) {
    if (m_Connection == nullptr) return;
    const char* ip = "";
    uint16_t port = 0;
    m_Connection->GetPeerInfo(ip, port);
    char now[256];
    std::snprintf(now, sizeof now, "%s:%d", ip, port);
    // A changed peer is only logged; the session goes on.
    if (std::strcmp(now, m_PeerText) == 0) return;
    char line[1024];
    std::snprintf(line, sizeof line, "%s Wrong Connection: Old%s New:%swhen %s", m_Account, m_PeerText, now,
                  where);
    Log(line, kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
}

// Checks the time, then the digest, then whether the pair of account and time was used before. The
// result is 0 or the code to send to the client, and signedLogin is set only on success. Taking
// the pair last means that a login with a wrong digest does not use it up.
int32_t SCPlayerSession::CheckSignedLogin(const uint8_t* pak, int32_t& signedLogin) {
    const SLoginSettings& cfg = SGetLoginSettings();
    const uint32_t t = SByteReader(pak, kLoginPacketLen).At<uint32_t>(kLoginSignTimeAt);
    // The unsigned difference is turned into a signed one, so a client clock 5 seconds ahead gives
    // -5 and both directions are held to the same limit.
    const int32_t diff = static_cast<int32_t>(Now() - t);
    char line[256];
    if (std::abs(static_cast<int64_t>(diff)) > cfg.joinOver) {
        std::snprintf(line, sizeof line, "UserAuthentication SynMod Timeouot Name:%s GameId:%d", m_Account,
                      cfg.gameId);
        Log(line, kSysLogPayment, kSysLevelImportant, kSysLogToDb);
        return 14;
    }
    char text[512];
    // The digest covers this exact text, so the field names, their order and the time format must
    // match what the signing side used. The packet's texts were ended with NULs by the caller.
    std::snprintf(text, sizeof text, "uname=%s&uid=%s&ServerId=%s&key=%s&time=%u", m_Account,
                  reinterpret_cast<const char*>(pak + kLoginUidAt),
                  reinterpret_cast<const char*>(pak + kLoginServerAt), cfg.joinKey.c_str(), t);
    char digest[33];
    SToMD5String(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), digest,
                 sizeof digest);
    // The comparison is byte by byte, so the packet must carry the digest in lower case. Its 33
    // bytes are 32 hex digits and the terminator.
    SStrToLower(digest);
    // The digest is a secret of the login: compared in constant time and never logged.
    if (!SameSecret(digest, reinterpret_cast<const char*>(pak + kLoginDigestAt), sizeof digest)) {
        std::snprintf(line, sizeof line, "UserAuthentication SynMod Failed Auth Name:%s GameId:%d", m_Account,
                      cfg.gameId);
        Log(line, kSysLogPayment, kSysLevelImportant, kSysLogToDb);
        return 6;
    }
    // A signed login can be seen and sent again: each account and time is taken once.
    SCenterLoginMgr* mgr = LoginMgr();
    if (mgr == nullptr || !mgr->TakeSignedLogin(m_Account, t)) {
        std::snprintf(line, sizeof line, "UserAuthentication SynMod Replayed Name:%s GameId:%d", m_Account,
                      cfg.gameId);
        Log(line, kSysLogPayment, kSysLevelImportant, kSysLogToDb);
        return 6;
    }
    signedLogin = 1;
    return 0;
}

int32_t SCPlayerSession::StateWaitClientAcceptPwd() {
    // Runs on each turn until a login packet of the exact length and kind is there; anything else
    // is dropped and the wait goes on. Refusals end in kSessShutWait, mostly with a result code
    // for the client first.
    if (m_Connection == nullptr || !m_Connection->IsConnected()) return kSessShutWait;
    ChkAccValid("SCPlayerSession::StateWaitClientAcceptPwd");
    uint32_t len = 0;
    const uint8_t* in = m_Connection->RecvPak(len);
    if (in == nullptr || len != kLoginPacketLen || in[0] != kLoginReqFamily || in[1] != kLoginReqLogin)
        return -1;
    // A copy whose text fields each end with a NUL in their last byte.
    uint8_t pak[kLoginPacketLen];
    SByteReader(in, len).Bytes(pak, sizeof pak);
    for (uint32_t end : {kLoginAccountAt + kLoginAccountField, kLoginPasswordAt + kLoginPasswordField,
                         kLoginClientTextAt + kLoginClientTextField, kLoginUidAt + kLoginUidField,
                         kLoginServerAt + kLoginServerField, kLoginDigestAt + kLoginDigestField,
                         kLoginTokenAt + kLoginTokenField})
        pak[end - 1] = 0;
    SByteReader fields(pak, sizeof pak);
    const bool token = pak[kLoginTokenAt] != 0;
    // A server of type 1 takes exchange logins only.
    if (!token && SGetSvrType() == 1) return kSessShutWait;
    // Kept one higher than sent, so a packet value of 0 becomes 1. A shared slot holding 1 to 3
    // overrides it below.
    m_ClientType = pak[kLoginClientTypeAt] + 1u;
    m_CrossLogin = token ? 1 : 0;
    const int32_t forced = SGetCenterComShrData(kShrClientType);
    if (forced >= 1 && forced <= 3) m_ClientType = static_cast<uint32_t>(forced);
    SVERSION version;
    SGetCurVersion(version);
    if (fields.At<uint32_t>(kLoginMajorAt) != static_cast<uint32_t>(version.major) ||
        fields.At<uint32_t>(kLoginMinorAt) != static_cast<uint32_t>(version.minor)) {
        DlyShut(4);
        return kSessShutWait;
    }
    m_SignMode = pak[kLoginSignModeAt];
    const SLoginSettings& cfg = SGetLoginSettings();
    const char* account = reinterpret_cast<const char*>(pak + kLoginAccountAt);
    SCenterLoginMgr* mgr = LoginMgr();
    if (mgr == nullptr) return kSessShutWait;
    // The account is checked as the session will keep it: 31 characters at most.
    CopyText(m_Account, sizeof m_Account, account);
    // A role away on the war server keeps its account here: the war server is asked whether it
    // is still there, and the login is refused meanwhile.
    const bool exchanging = mgr->IsExchging(m_Account, static_cast<uint32_t>(cfg.gameId));
    // One session at a time may hold an account. An account that is away on an exchange is refused
    // too, unless this login brings a token.
    if (mgr->FindReged(cfg.gameId, m_Account) != nullptr || (exchanging && !token)) {
        if (exchanging) mgr->ReqExchgeState(m_Account, static_cast<uint32_t>(cfg.gameId));
        // Cleared because StateLeaving unregisters whatever name is left here: keeping it would
        // remove the registration of the session that really holds the account. The refusals below
        // clear it for the same reason, as they come before Reg.
        m_Account[0] = '\0';
        DlyShut(5);
        return kSessShutWait;
    }
    if (token) {
        // An exchange login: the token the target server issued stands for the password.
        uint32_t exemption = 0, allowance = 0, accountId = 0, serverId = 0;
        char role[17] = {};
        SWorldPos position;
        const bool known = mgr->ChkTocken(m_Account, static_cast<uint32_t>(cfg.gameId),
                                          reinterpret_cast<const char*>(pak + kLoginTokenAt), exemption,
                                          allowance, accountId, position, role, serverId) != 0;
        const SGCrossSvr* cross = SGetCrossSvr();
        // On a type 1 server the role's data lies with its home server, so that server's id is
        // turned into a database selector; a negative one refuses the login. Elsewhere the
        // selector stays -1.
        const int32_t selector = SGetSvrType() == 1 && cross != nullptr
                                     ? cross->FindValidChildSvr(static_cast<int32_t>(serverId))
                                     : -1;
        if (!known || (SGetSvrType() == 1 && selector < 0)) {
            char line[128];
            std::snprintf(line, sizeof line, "Invalid cross login:%s Acc: %s",
                          known ? "SvrIdFailed" : "TockenFailed", m_Account);
            Log(line, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
            m_Account[0] = '\0';
            DlyShut(6);
            return kSessShutWait;
        }
        // Set before the result is delivered, so OnPayAuthResult finds a known exemption and keeps
        // it.
        m_Exemption = exemption;
        m_Allowance = allowance;
        m_WorldPos = position;
        // A name here makes FetchRoleList ask for this one role and its handler select it without
        // a request from the client.
        CopyText(m_ExchangeRole, sizeof m_ExchangeRole, role);
        m_DbSelector = selector;
        // Marks a role that came by token to a server other than type 1. SCPlayer::Init passes the
        // mark on to the world.
        m_ExchangedHere = SGetSvrType() == 1 ? 0 : 1;
        m_ServerId = SGetSvrType() == 1 ? serverId : static_cast<uint32_t>(SGetSvrId());
        m_GameId = cfg.gameId;
        mgr->Reg(m_GameId, m_Account, this);
        // The state comes before the result, since OnPayAuthResult closes a session that is not in
        // kSessWaitAuth. The -1 below then keeps the state that these two calls led to.
        Enter(kSessWaitAuth);
        mgr->UserAuthenticationResult(m_Id, m_Account, 1, accountId, 0, exemption, 0, 0);
        return -1;
    }
    int32_t signedLogin = 0;
    // A signed login proves itself by its digest and needs no password; a plain one with an empty
    // password is refused with 6.
    if (m_SignMode != 0) {
        const int32_t code = CheckSignedLogin(pak, signedLogin);
        if (code != 0) {
            m_Account[0] = '\0';
            DlyShut(code);
            return kSessShutWait;
        }
    } else if (pak[kLoginPasswordAt] == 0) {
        m_Account[0] = '\0';
        DlyShut(6);
        return kSessShutWait;
    }
    const uint8_t* mac = pak + kLoginMacAt;
    std::snprintf(m_Mac, sizeof m_Mac, "%02X%02X%02X%02X%02X%02X", mac[0], mac[1], mac[2], mac[3], mac[4],
                  mac[5]);
    CopyText(m_ClientText, sizeof m_ClientText, reinterpret_cast<const char*>(pak + kLoginClientTextAt));
    IPayment* payment = mgr->GetPayment();
    if (payment != nullptr) {
        const char* ip = "";
        uint16_t port = 0;
        m_Connection->GetPeerInfo(ip, port);
        const bool sent = payment->JoinUserAuthentication(
            m_Account, ip, port, m_Mac, static_cast<uint32_t>(cfg.gameId), 1,
            reinterpret_cast<const char*>(pak + kLoginPasswordAt), signedLogin, m_Id);
        std::memset(pak + kLoginPasswordAt, 0,
                    kLoginPasswordField);  // the password leaves with the request only
        // The account is registered only after the platform took the request, so a failure here
        // needs no Unreg and just clears the name.
        if (!sent) {
            _ZOR_PaymentInfo info{};
            payment->GetPaymentInfo(info);
            char line[256];
            std::snprintf(line, sizeof line, "UserAuthentication op failed Name:%s GameId:%d Error:%u",
                          m_Account, cfg.gameId, info.lastSysError);
            Log(line, kSysLogPayment, kSysLevelImportant, kSysLogToDb);
            m_Account[0] = '\0';
            DlyShut(3);
            return kSessShutWait;
        }
    }
    // Accepted; the password is not kept.
    m_GameId = cfg.gameId;
    mgr->Reg(m_GameId, m_Account, this);
    Enter(kSessWaitAuth);
    // Without a platform the success result is given at once, with an account id made from the
    // name. It must follow Enter, for the same reason as in an exchange login.
    if (payment == nullptr)
        mgr->UserAuthenticationResult(m_Id, m_Account, 1, SCenterLoginMgr::GenAccID(m_Account), 0, 0, 0, 0);
    return -1;
}

void SCPlayerSession::OnPayAuthResult(int32_t result, uint32_t accountId, uint32_t exemption) {
    // A late or repeated answer finds another state and closes the session.
    if (m_State != kSessWaitAuth) {
        Enter(kSessShutWait);
        return;
    }
    ChkAccValid("SCPlayerSession::OnPayAuthResult");
    if (m_Exemption == 0xFFFFFFFFu) m_Exemption = exemption;
    m_AccountId = accountId;
    int32_t code = 2;
    // Turns the platform's result into the client's code: -1433 gives 16, -1411 gives 12, -1406
    // and -1201 give 11, -1402 gives 6. Other failures are logged and give 2.
    switch (result) {
        case 1:
            // The 30 seconds of allowed silence start now and not at the connection's start.
            m_QueueActivity = Now();
            if (!SIsCurSvrDataLimit()) {
                // The answer tells whether the id belongs to another account name.
                uint8_t ctx[kCtxAccountLen];
                CtxHead(ctx, sizeof ctx, kSubAccountRes);
                SDBCreateOrUpdateAccount(accountId, m_Account, static_cast<uint32_t>(m_GameId), "", ctx,
                                         sizeof ctx, -1);
            }
            // The client hears 18 in place of 1 while entering is switched off, but goes into the
            // queue all the same; DoSelect refuses the entry later.
            SendResultToClient(SGetLoginSettings().noEnter == 1 ? 18 : 1, 0);
            Enter(kSessWaitQueue);
            return;
        case -1433:
            code = 16;
            break;
        case -1411:
            code = 12;
            break;
        case -1406:
        case -1201:
            code = 11;
            break;
        case -1402:
            code = 6;
            break;
        default: {
            char line[128];
            std::snprintf(line, sizeof line, "OnPayAuthResult Failed:%u nResultCode:%d", m_AccountId, result);
            Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
        }
    }
    SendResultToClient(code, 0);
    // Starts the close delay before the state changes, so the code just sent has time to leave.
    m_ShutTime = Now();
    Enter(kSessShutWait);
}

int32_t SCPlayerSession::StateWaitPayVeryfyEventHandler(int32_t event, void* data) {
    (void)event, (void)data;
    return -1;
}

int32_t SCPlayerSession::StateWaitQueue() {
    if (m_Connection == nullptr || !m_Connection->IsConnected()) return kSessShutWait;
    uint32_t len = 0;
    while (m_Connection->RecvPak(len) != nullptr) m_QueueActivity = Now();
    // The loop above empties the connection without looking at the packets: while queued, they
    // count only as a sign of life. After 31 seconds without one the session closes.
    if (Now() - m_QueueActivity > kQueueSilence) return kSessShutWait;
    return -1;
}

void SCPlayerSession::CopyPlayerToRole(SCPlayer* player) {
    // The entry in m_Roles still holds the values from the list. They are replaced with those the
    // world shares, so the logout report and the exchange record carry what the role has now.
    if (m_SelectedRole < 0 || player == nullptr) return;
    SRoleInfo& role = m_Roles[m_SelectedRole];
    const SCWPlayerShrData* shr = player->GetShrData();
    role.level = shr->GetWorldShrIData(player_shrw_level);
    role.profession = shr->GetWorldShrIData(player_shrw_job);
    role.money = shr->GetWorldShrIData(player_shrw_money);
    role.bindMoney = shr->GetWorldShrIData(player_shrw_bind_money);
    role.exp = player->GetExp();
}

void SCPlayerSession::PaymentChkLogout(SCPlayer* player) {
    if (m_SelectedRole < 0 || player == nullptr) return;
    CopyPlayerToRole(player);
    if (SCenterLoginMgr* mgr = LoginMgr()) {
        mgr->PayLogout(m_Account, m_GameId, player->GetAccount().accountId, m_Roles[m_SelectedRole]);
    }
}

void SCPlayerSession::ReturnToRoleLs(SCPlayer* player) {
    // The exchange marks go first: with a role name left here, FetchRoleList would ask for that
    // role alone and its handler would try to enter the game with it again.
    m_ExchangeRole[0] = '\0';
    m_WorldPos.Unset();
    m_ExchangedHere = 0;
    m_CrossLogin = 0;
    PaymentChkLogout(player);
    // Gives the player a new 300 seconds to choose; otherwise StateWaitReq would count from the
    // first visit to the list.
    m_SelectStart = Now();
    Enter(kSessWaitList);
    FetchRoleList(0);
}

void SCPlayerSession::ExcExchgeSvr(SCPlayer* player) {
    CopyPlayerToRole(player);
    SCenterLoginMgr* mgr = LoginMgr();
    // Only a type 0 server records the role as away. IsExchging then lets a second login without a
    // token be refused.
    if (SGetSvrType() == 0 && mgr != nullptr && m_SelectedRole >= 0 && player != nullptr) {
        mgr->RegExchgeSvr(m_Account, static_cast<uint32_t>(m_GameId), player->GetAccount().accountId,
                          m_Roles[m_SelectedRole]);
    }
    uint8_t msg[kRedirectLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kLoginRedirectFamily);
    if (player != nullptr) {
        int32_t port = 0;
        const SGCrossSvr* cross = SGetCrossSvr();
        const char* gate = cross != nullptr ? cross->CrossFindClientGate(
                                                  static_cast<int32_t>(player->GetExchangeTarget()), port)
                                            : "";
        // Gate, port, key, this server's id and the back value, in the order the client reads
        // them. The branch without a player fills the same places with zeros, so the length stays
        // the same.
        out.Text(gate, kRedirectGateField).U16(static_cast<uint16_t>(port));
        out.Text(player->GetExchangeKey(), kRedirectKeyField).U32(SGetSvrId());
        out.U8(static_cast<uint8_t>(player->GetExchangeBack()));
    } else {
        out.Zero(kRedirectGateField + 2 + kRedirectKeyField).U32(SGetSvrId()).U8(0);
    }
    SendPackToClient(msg, sizeof msg);
    // The redirect must reach the client before the connection closes.
    m_ShutTime = Now();
    Enter(kSessShutWait);
}

int32_t SCPlayerSession::StateShutWait() {
    // A state that ended without an answer left m_ShutTime at 0 and passes this check on its first
    // turn.
    return Now() - m_ShutTime > SGetLoginSettings().closeDelay ? kSessLeaving : -1;
}

int32_t SCPlayerSession::StateLeaving() {
    // An empty name means that the login was refused before Reg, so there is nothing to
    // unregister.
    if (m_Account[0] != '\0') {
        if (SCenterLoginMgr* mgr = LoginMgr()) mgr->Unreg(m_GameId, m_Account);
        // The operator (and a test) learns when the account may log in again.
        char line[96];
        std::snprintf(line, sizeof line, "Acc: %s session closed", m_Account);
        Log(line, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
    }
    return kSessFree;
}

// ---- The role phase ----

void SCPlayerSession::CtxHead(uint8_t* ctx, uint32_t len, uint8_t sub) const {
    // Database contexts begin with 1, the kind of request and the session id, and the rest is
    // zero. Handlers check the kind and the exact length, so an answer to another request is not
    // read as theirs.
    std::memset(ctx, 0, len);
    SByteWriter(ctx, len).U8(1).U8(sub).U32(m_Id);
}

void SCPlayerSession::FetchRoleList(int32_t page) {
    uint8_t ctx[kCtxRoleListLen];
    CtxHead(ctx, sizeof ctx, kSubRoleList);
    // Account and page travel with the request: the handler compares the first with its own
    // account and takes the second as the current page.
    SByteWriter(ctx, sizeof ctx).Seek(kCtxAccountLen).Text(m_Account, kCtxAccountField).I32(page);
    // A normal login asks for a page of the account's roles, starting at row page * kRolesPerPage.
    // An exchange login asks for its one role by name.
    if (m_ExchangeRole[0] == '\0') {
        SDBGetRoleList(m_Account, m_GameId, page * kRolesPerPage, m_PeerAddress, ctx, sizeof ctx,
                       m_DbSelector);
    } else {
        SDBGetRole(m_ExchangeRole, ctx, sizeof ctx, m_DbSelector);
    }
}

int32_t SCPlayerSession::StateWaitListRoleResultEventHandler(int32_t event, void* data) {
    if (event != 1) return -1;
    ChkAccValid("SCPlayerSession::StateWaitListRoleResultEventHandler");
    IProcResult* result = *static_cast<IProcResult**>(data);
    if (result == nullptr) return -1;
    const int32_t ret = result->GetRetCode(), exe = result->GetExeCode();
    char line[256];
    // A failed query is only logged here. The block below is skipped, so the client gets an empty
    // list.
    if (exe != 0 || ret == -1) {
        std::snprintf(line, sizeof line, "RoleList failed Name:%s nRet:%d nExc:%d", m_Account, ret, exe);
        Log(line, kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
    }
    uint32_t ctxLen = 0;
    const uint8_t* ctx = result->GetParam(ctxLen);
    uint8_t entries[kRolesPerPage * kRoleEntryLen] = {};
    m_ListedCount = 0;
    if (ctx != nullptr && ctxLen == kCtxRoleListLen && exe == 0 && ret != -1 && ctx[1] == kSubRoleList) {
        char ctxAccount[32];
        SByteReader(ctx, ctxLen).Seek(kCtxAccountLen).Text(ctxAccount, sizeof ctxAccount);
        // A different account in the context is logged, and the rows are still used.
        if (std::strcmp(ctxAccount, m_Account) != 0) {
            std::snprintf(line, sizeof line, "Acc:%s Wroing with:%s", m_Account, ctxAccount);
            Log(line, kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
        }
        const uint32_t rows = result->GetRowCount();
        // Rows and list places are counted apart: a deleted role uses up a row but no place, so
        // the entries stay without gaps.
        for (uint32_t r = 0; r < rows && m_ListedCount < kRolesPerPage; ++r) {
            uint32_t col[20] = {};
            for (uint32_t c : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 12u, 13u, 17u, 18u, 19u})
                result->GetData(r, c, col[c]);
            if (col[17] != 0) {
                // A deleted role: the platform forgets it too.
                SCenterLoginMgr* mgr = LoginMgr();
                if (IPayment* payment = mgr != nullptr ? mgr->GetPayment() : nullptr)
                    payment->NSRoleDelete(m_Account, m_AccountId, col[13], static_cast<uint32_t>(m_GameId),
                                          m_Id);
                continue;
            }
            SRoleInfo& role = m_Roles[m_ListedCount];
            std::memset(&role, 0, sizeof role);
            result->GetData(r, 0, role.name, sizeof role.name);
            // Column 8 counts only when positive as a signed number: 0xFFFFFFFF reads as -1, and
            // column 9 is used.
            role.lastMap = static_cast<int32_t>(static_cast<int32_t>(col[8]) > 0 ? col[8] : col[9]);
            role.level = static_cast<int32_t>(col[3]);
            role.profession = static_cast<int32_t>(col[2]);
            result->GetData(r, 10, role.uuid, sizeof role.uuid);
            role.roleId = col[13];
            unsigned long long exp = 0;
            result->GetData(r, 15, exp);
            role.exp = exp;
            role.locked = col[19];
            // Column 6 must be 0 for a role to be selectable, but a set column 18 makes it so
            // anyway. Only a column 7 with all bits set makes it deletable. DoSelect and DelRole
            // check these flags, whatever the client shows.
            if (col[6] == 0) role.flags |= kRoleSelectable;
            if (col[7] == 0xFFFFFFFFu) role.flags |= kRoleDeletable;
            if (col[18] != 0) role.flags |= kRoleSelectable;
            // One locked role marks the whole session, and a role created later takes the mark
            // over. It is not cleared when a list is read again.
            if (col[19] != 0) m_Locked = 1;

            uint8_t figure[kFigureLen] = {};
            result->GetData(r, 11, figure, sizeof figure);
            SByteWriter e(entries + m_ListedCount * kRoleEntryLen, kRoleEntryLen);
            e.Bytes(role.name, kRoleNameField);
            // Four marks share a byte: column 5 is bit 0, column 6 bit 1, column 1 bit 2 and
            // column 18 bit 3. With columns 6 and 18 set, the byte is 2 + 8 = 10. The first three
            // must be 0 or 1, or they would run into the next bit.
            e.U8(static_cast<uint8_t>((col[18] << 3) | (col[1] << 2) | (col[6] << 1) | col[5]));
            e.U8(static_cast<uint8_t>(col[2]))
                .U8(static_cast<uint8_t>(col[3]))
                .U8(static_cast<uint8_t>(col[4]));
            e.Seek(kRoleEntryMapAt).U16(static_cast<uint16_t>(role.lastMap)).U32(col[7]);
            // Byte 0 of the figure is not sent, and byte 29 follows the main part on its own.
            e.Bytes(figure + 1, kRoleEntryFigureLen)
                .U8(figure[29])
                .U32(col[12])
                .U8(static_cast<uint8_t>(col[19]));
            ++m_ListedCount;
        }
    }
    // The procedure's return value is the number of roles on all pages. It is never taken lower
    // than what was listed: a return of 0 with 1 role listed gives 1, and a failure's -1 gives 0.
    m_TotalCount = ret > m_ListedCount ? ret : m_ListedCount;
    if (ctx != nullptr && ctxLen >= kCtxRoleListLen)
        m_CurPage = SByteReader(ctx, ctxLen).At<int32_t>(kCtxBodyAt);
    if (m_ExchangeRole[0] == '\0') {
        SendRoleList(entries, m_ListedCount);
        return kSessWaitReq;
    }
    uint32_t done = 0;
    // An exchange login does not wait for a choice. When the selection has already led into the
    // game, -1 keeps kSessPlaying, which was set inside this call.
    if (SelectRole(m_ExchangeRole, done) != 0 && done != 0 && m_State == kSessPlaying) return -1;
    DlyShut(14);
    return kSessShutWait;
}

void SCPlayerSession::SendRoleList(const uint8_t* entries, int32_t count) {
    // The message is built behind a 2-byte length. The compressed form includes that prefix, while
    // the plain form is sent from msg, without it.
    uint8_t plain[2 + kRoleListHeadLen + kRolesPerPage * kRoleEntryLen];
    uint8_t* msg = plain + 2;
    const uint32_t len = kRoleListHeadLen + static_cast<uint32_t>(count) * kRoleEntryLen;
    SByteWriter out(plain, sizeof plain);
    out.U16(static_cast<uint16_t>(len)).U8(kLoginAnsFamily).U8(kLoginAnsRoleList).U8(1);
    out.U8(static_cast<uint8_t>(m_TotalCount))
        .U8(static_cast<uint8_t>(m_CurPage))
        .U8(static_cast<uint8_t>(count));
    out.I32(SGetLoginSettings().gateId).Bytes(entries, static_cast<size_t>(count) * kRoleEntryLen);
    ICompressor* lzo = SGetCompressor();
    if (count > 0 && lzo != nullptr) {
        uint8_t packed[2 + kCompressRoom] = {0, 1};
        uint32_t packedLen = kCompressRoom;
        // The packed form, with its 2 leading bytes, is used only when it is no longer than the
        // plain one: for a plain length of 200, 198 packed bytes are sent packed and 199 are not.
        // An empty list goes out plain.
        if (lzo->Compress(packed + 2, packedLen, plain, len + 2, 0) && packedLen + 2 <= len) {
            SendPackToClient(packed, static_cast<int32_t>(packedLen + 2));
            return;
        }
    }
    SendPackToClient(msg, static_cast<int32_t>(len));
}

int32_t SCPlayerSession::StateWaitReq() {
    // Counted from when the list phase began, not from the last request, so changing pages or a
    // failed creation does not give more time.
    if (Now() - m_SelectStart > kSelectWindow) {
        DlyShut(14);
        return kSessShutWait;
    }
    if (m_Connection == nullptr || !m_Connection->IsConnected()) return kSessShutWait;
    uint32_t len = 0;
    const uint8_t* in = m_Connection->RecvPak(len);
    // Takes one packet a turn. Unknown kinds and, below, wrong lengths are dropped without an
    // answer.
    if (in == nullptr || len < 2 || in[0] != kLoginReqFamily || in[1] > kLoginReqRename) return -1;
    // Names are copied out of their fields, each ended by a NUL in its last byte.
    SByteReader req(in, len);
    req.Skip(2);
    char name[kRoleNameField];
    switch (in[1]) {
        case kLoginReqCreate: {
            if (len != kCreateReqLen) return -1;
            // The variables are set from left to right, so their order here is the order of the
            // bytes in the packet.
            const uint8_t profession = req.U8(), sex = req.U8(), a = req.U8(), b = req.U8(), c = req.U8();
            req.Text(name, kRoleNameField);
            // 1 means that the platform is still to answer. 0 covers refusals and the case where
            // CreateRole has already moved the state on, so -1 must leave it alone.
            return CreateRole(profession, sex, a, b, c, name) != 0 ? kSessWaitPayCreate : -1;
        }
        case kLoginReqDelete: {
            if (len != kDeleteReqLen) return -1;
            req.Text(name, kRoleNameField);
            return DelRole(name, req.Take(kDeleteReqLen - kDeleteExtraAt)) != 0 ? kSessWaitDelete
                                                                                : kSessShutWait;
        }
        case kLoginReqSelect: {
            if (len != kSelectReqLen) return -1;
            req.Text(name, kRoleNameField);
            uint32_t done = 0;
            // Three outcomes: 0 closes the session, 1 with done 0 waits for the platform, and 1
            // with done 1 was settled inside the call.
            if (SelectRole(name, done) == 0) {
                DlyShut(14);
                return kSessShutWait;
            }
            return done == 0 ? kSessWaitPayEnter : -1;
        }
        case kLoginReqPage: {
            const uint8_t page = req.U8();
            // Pages count from 0, and page 0 is allowed even for an account without roles.
            if (len != kPageReqLen || page > m_TotalCount / kRolesPerPage) return -1;
            // The state is set here and -1 returned, so that Step does not replace it.
            Enter(kSessWaitList);
            FetchRoleList(page);
            return -1;
        }
        case kLoginReqRename: {
            if (len != kRenameReqLen) return -1;
            char newName[kRoleNameField];
            req.Text(name, kRoleNameField).Text(newName, kRoleNameField);
            return RenameRole(name, newName) != 0 ? kSessWaitPayRename : -1;
        }
        default:
            return -1;
    }
}

// Searches only the page listed last, so selecting, deleting and renaming reach only roles that
// the database gave for this session. The index stays valid until the list is read again.
int32_t SCPlayerSession::FindRolePos(const char* name) const {
    for (int32_t i = 0; i < m_ListedCount; ++i) {
        if (std::strcmp(m_Roles[i].name, name) == 0) return i;
    }
    return -1;
}

int32_t SCPlayerSession::SelectRole(const char* name, uint32_t& done) {
    done = 0;
    const int32_t index = FindRolePos(name);
    return index < 0 ? 0 : DoSelect(index, done);
}

int32_t SCPlayerSession::DoSelect(int32_t index, uint32_t& done) {
    done = 0;
    const SRoleInfo& role = m_Roles[index];
    // A refused choice counts as done: the client gets 9 and stays at the list, while a return of
    // 0 would make the caller close the session.
    if ((role.flags & kRoleSelectable) == 0 || role.locked != 0) {
        done = 1;
        SendResultToClient(9, 0);
        return 1;
    }
    if (SGetLoginSettings().noEnter == 1) {
        SendResultToClient(19, SGetCenterComShrData(kCShrOpenTime));
        done = 1;
        return 1;
    }
    SCenterLoginMgr* mgr = LoginMgr();
    SCenterPlayerTransport* trans = SGetCenterPlayerTransport();
    // Entering needs an open gate and a map that can take the player; otherwise the caller ends
    // the session with 14.
    if (mgr == nullptr || mgr->IsGateOpen() == 0 || trans == nullptr ||
        !trans->CanTransTo(static_cast<uint32_t>(role.lastMap))) {
        return 0;
    }
    ChkAccValid("SCPlayerSession::DoSelect");
    // Must be set before any answer comes, because OnPayEnterGameResult closes a session without a
    // selected role.
    m_SelectedRole = index;
    if (IPayment* payment = mgr->GetPayment()) {
        const char* ip = "";
        uint16_t port = 0;
        m_Connection->GetPeerInfo(ip, port);
        if (!payment->EnterGame(m_Account, m_AccountId, role.roleId, static_cast<uint32_t>(role.level),
                                static_cast<uint32_t>(role.profession + 1), role.zero, ip, port, m_Mac,
                                m_ClientText, m_ClientType, static_cast<uint32_t>(m_GameId), m_Id)) {
            _ZOR_PaymentInfo info{};
            payment->GetPaymentInfo(info);
            char line[256];
            std::snprintf(line, sizeof line,
                          "EnterGame op failed Name:%s AccID:%u Role ID:%u Ip:%s Port:%u GameID:%d Error:%u",
                          m_Account, m_AccountId, role.roleId, ip, unsigned(port), m_GameId,
                          info.lastSysError);
            Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
            return 0;
        }
        m_SelectedRole = index;
        return 1;  // the caller waits for the platform's answer
    }
    // Without a platform success is reported at once. The waiting state comes first, as
    // OnPayEnterGameResult accepts the result only there; done then tells the caller that the
    // state has moved on.
    Enter(kSessWaitPayEnter);
    mgr->RoleEnterGameResult(m_Id, m_Account, 1, 0, m_Allowance);
    done = 1;
    return 1;
}

uint32_t SCPlayerSession::CreateRole(int32_t profession, int32_t sex, int32_t a, int32_t b, int32_t c,
                                     const char* name) {
    if (SGetSvrType() == 1) {
        SendResultToClient(9, 0);
        return 0;
    }
    if (name[0] == '\0') {
        SendResultToClient(8, 0);
        return 0;
    }
    // Profession 4 has no start map of its own in the player configuration: refused.
    if (profession >= kCreatableProfessions || sex >= 2) return 0;
    // The limit of 5 is held against the roles on all pages, not only those listed.
    if (m_TotalCount >= kMaxRoles) {
        SendResultToClient(7, 0);
        return 0;
    }
    if (SIsRoleNamePass(name) == 0) {
        SendResultToClient(8, 0);
        return 0;
    }
    // The request is kept because the platform's answer brings only a result and a role id;
    // OnPayCreateResult builds the role from these values.
    m_Create.profession = profession;
    m_Create.sex = sex;
    m_Create.a = a;
    m_Create.b = b;
    m_Create.c = c;
    CopyText(m_Create.name, sizeof m_Create.name, name);
    SCenterLoginMgr* mgr = LoginMgr();
    if (mgr == nullptr) return 0;
    if (IPayment* payment = mgr->GetPayment()) {
        char utf8[256];
        // The platform gets the name in UTF-8, so a name that cannot be converted is refused like
        // a forbidden one.
        if (!ToUtf8(m_Create.name, utf8, sizeof utf8)) {
            SendResultToClient(8, 0);
            return 0;
        }
        const char* ip = "";
        uint16_t port = 0;
        m_Connection->GetPeerInfo(ip, port);
        if (payment->NSRoleCreate(m_Account, m_AccountId, utf8, static_cast<uint32_t>(profession + 1), ip,
                                  port, static_cast<uint32_t>(m_GameId), m_Id))
            return 1;
        char line[256];
        std::snprintf(line, sizeof line, "NSRoleCreate Name:%s AccID:%u Role Name:%s SAnsiToUtf8:%zu",
                      m_Account, m_AccountId, m_Create.name, std::strlen(utf8));
        Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
        return 0;
    }
    // The same shortcut as at login, with a role id made from the name.
    Enter(kSessWaitPayCreate);
    mgr->NSRoleCreateResult(m_Id, m_Account, 1, SCenterLoginMgr::GenAccID(m_Create.name));
    // Returns 0 although the creation went on: 1 would make StateWaitReq set kSessWaitPayCreate
    // again, over the state the answer has just led to.
    return 0;
}

bool SCPlayerSession::TakePlatformAnswer(int32_t waiting, int32_t result) {
    // Shared by creation and renaming. An answer outside the expected state closes the session,
    // while a refusal from the platform sends 17 and returns to the list.
    if (m_State != waiting) {
        Enter(kSessShutWait);
        return false;
    }
    if (result == 1) return true;
    char line[128];
    std::snprintf(line, sizeof line, "OnPayCreateResult Failed AccId:%u nResultCode:%d", m_AccountId, result);
    Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
    SendResultToClient(17, 0);
    Enter(kSessWaitReq);
    return false;
}

void SCPlayerSession::OnPayCreateResult(int32_t result, uint32_t roleId) {
    if (!TakePlatformAnswer(kSessWaitPayCreate, result)) return;
    const int32_t p = m_Create.profession;
    const SPlayerCfg* playerCfg = SGetPlayerCfg();
    // The settings for new roles lie in blocks of kPlayerNewRoleKeys keys, one per profession:
    // profession 2 starts two blocks after kPlayerNewRole0. Without a configuration both map and
    // revive point are 0.
    const int newRole = kPlayerNewRole0 + kPlayerNewRoleKeys * p;
    const int32_t startMap =
        playerCfg != nullptr ? playerCfg->GetInt(kPlayerCommonVar, newRole + kPlayerNewRoleMapId) : 0;
    const int32_t revivePoint =
        playerCfg != nullptr ? playerCfg->GetInt(kPlayerCommonVar, newRole + kPlayerNewRoleRevive) : 0;
    SUUID id;
    SUUID::Generate(id);
    const SLUUID uuid(id);
    uint8_t figure[kFigureLen] = {};
    const SLoginScenceCfg* scene = SGetLoginScenceCfg();
    // Fills bytes 1 to 24 with the defaults for profession and sex, or with 1 when there is no
    // configuration.
    for (int32_t i = 0; i < 24; ++i) {
        figure[1 + i] =
            static_cast<uint8_t>(scene != nullptr ? scene->GetNewRoleFigure(p, i, m_Create.sex) : 1);
    }
    // Must come after the loop, which has already written bytes 20 to 22: the player's three
    // choices replace the defaults there.
    figure[20] = static_cast<uint8_t>(m_Create.a);
    figure[21] = static_cast<uint8_t>(m_Create.b);
    figure[22] = static_cast<uint8_t>(m_Create.c);
    figure[29] = 255;
    // Packs the low 4 bits of each choice above a fixed 1: for 1, 2 and 3 the result is 0x1231.
    // Higher bits of a choice are cut off here, but remain in the figure bytes.
    const int32_t appearance = (m_Create.a & 15) << 12 | (m_Create.b & 15) << 8 | (m_Create.c & 15) << 4 | 1;
    uint8_t ctx[kCtxCreateLen];
    CtxHead(ctx, sizeof ctx, kSubCreateRole);
    // Carries what the answer's handler needs to add the role to the list without asking again.
    // SStateWaitCretroleEventHandler reads the fields back in this order and with these sizes, so
    // both must change together.
    SByteWriter(ctx, sizeof ctx)
        .Seek(kCtxBodyAt)
        .Text(m_Create.name, kRoleNameField)
        .I32(startMap)
        .Text(uuid.c_str(), 50)
        .U32(roleId)
        .I32(p);
    const SBinary none{};
    const SBinary fig{figure, sizeof figure};
    const int queued = SDBCreateRole(
        m_Account, m_AccountId, static_cast<uint32_t>(m_GameId), roleId, m_Create.name, m_Create.sex, p, 1, 0,
        0, 0, 0, static_cast<uint32_t>(startMap), static_cast<uint32_t>(revivePoint), none, none,
        uuid.c_str(), appearance, m_PeerAddress, fig, 0, ctx, sizeof ctx, -1);
    // If the request could not be queued no answer will come, so the session closes instead of
    // waiting.
    Enter(queued != 0 ? kSessWaitCreate : kSessShutWait);
}

int32_t SCPlayerSession::SStateWaitCretroleEventHandler(int32_t event, void* data) {
    if (event != 1) return -1;
    IProcResult* result = *static_cast<IProcResult**>(data);
    uint32_t ctxLen = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(ctxLen) : nullptr;
    if (ctx == nullptr || ctxLen != kCtxCreateLen || ctx[1] != kSubCreateRole) return -1;
    const int32_t ret = result->GetRetCode();
    // Turns the procedure's return into the client's code: 1 stays 1, 0 gives 3, 2 gives 10, 3
    // gives 7, and anything else gives 2.
    const int32_t code = ret == 1 ? 1 : ret == 0 ? 3 : ret == 2 ? 10 : ret == 3 ? 7 : 2;
    SendResultToClient(code, 0);
    if (ret != 1 || result->GetExeCode() != 0) return kSessWaitReq;
    const int32_t k = m_ListedCount++;
    SRoleInfo& role = m_Roles[k];
    std::memset(&role, 0, sizeof role);
    SByteReader in(ctx, ctxLen);
    in.Seek(kCtxBodyAt).Text(role.name, kRoleNameField).Read(role.lastMap).Text(role.uuid, 50);
    in.Read(role.roleId).Read(role.profession);
    // The new role can be selected but not deleted; the second flag comes only from a list read
    // from the database.
    role.flags = kRoleSelectable;
    role.level = 1;
    role.locked = m_Locked;
    ++m_TotalCount;
    // When the role cannot be entered, the client gets a fresh list. Otherwise a new role goes
    // straight into the game without a request from the client.
    if (SGetLoginSettings().noEnter == 1 || role.locked != 0) {
        FetchRoleList(0);
        return kSessWaitList;
    }
    uint32_t done = 0;
    if (DoSelect(k, done) == 0) return -1;
    // With done set, DoSelect has answered or moved the state itself, so -1 keeps what it left.
    return done == 0 ? kSessWaitPayEnter : -1;
}

uint32_t SCPlayerSession::DelRole(const char* name, const uint8_t* extra) {
    (void)extra;
    const int32_t index = FindRolePos(name);
    if (index < 0) return 0;
    const SRoleInfo& role = m_Roles[index];
    if ((role.flags & kRoleDeletable) == 0) {
        SendResultToClient(9, 0);
        return 0;
    }
    uint8_t ctx[kCtxDeleteLen];
    CtxHead(ctx, sizeof ctx, kSubDeleteRole);
    // The index comes back with the answer, where it is checked against the list again.
    SByteWriter(ctx, sizeof ctx).PutAt<int32_t>(kCtxBodyAt, index);
    // The flag is 1 up to level 9 and 0 from level 10. The result tells whether the request was
    // queued, not whether the role is gone.
    return static_cast<uint32_t>(SDBDeleteRole(role.name, role.level <= 9 ? 1 : 0, ctx, sizeof ctx, -1));
}

int32_t SCPlayerSession::StateWaitDelroleResEventHandler(int32_t event, void* data) {
    if (event != 1) return -1;
    IProcResult* result = *static_cast<IProcResult**>(data);
    uint32_t ctxLen = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(ctxLen) : nullptr;
    if (ctx == nullptr || ctxLen != kCtxDeleteLen || ctx[1] != kSubDeleteRole) return -1;
    const bool ok = result->GetExeCode() == 0 && result->GetRetCode() != 0;
    if (!ok) {
        char line[256];
        std::snprintf(line, sizeof line, "DelRole failed Name:%s nRet:%d nExc:%d", m_Account,
                      result->GetRetCode(), result->GetExeCode());
        Log(line, kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
    }
    // The list is read again from page 0, because the deletion shifts the entries and m_Roles
    // would no longer match. On failure the list stays as it was.
    if (ok && SByteReader(ctx, ctxLen).At<int32_t>(kCtxBodyAt) < m_ListedCount) {
        SendResultToClient(1, 0);
        FetchRoleList(0);
        return kSessWaitList;
    }
    SendResultToClient(2, 0);
    return kSessWaitReq;
}

uint32_t SCPlayerSession::RenameRole(const char* oldName, const char* newName) {
    if (SGetSvrType() == 1) {
        SendResultToClient(9, 0);
        return 0;
    }
    const int32_t index = FindRolePos(oldName);
    if (index < 0) return 0;
    if (newName[0] == '\0' || SIsRoleNamePass(newName) == 0) {
        SendResultToClient(8, 0);
        return 0;
    }
    // Copied because the rename runs in two steps: the platform answers first, with only a result,
    // and OnPayRenmaeResult then needs both names, the id and the UUID for the database.
    CopyText(m_Rename.oldName, sizeof m_Rename.oldName, oldName);
    CopyText(m_Rename.newName, sizeof m_Rename.newName, newName);
    m_Rename.roleId = m_Roles[index].roleId;
    CopyText(m_Rename.uuid, sizeof m_Rename.uuid, m_Roles[index].uuid);
    SCenterLoginMgr* mgr = LoginMgr();
    if (mgr == nullptr) return 0;
    if (IPayment* payment = mgr->GetPayment()) {
        char utf8[256];
        if (!ToUtf8(m_Rename.newName, utf8, sizeof utf8)) {
            SendResultToClient(8, 0);
            return 0;
        }
        if (payment->NSRoleRename(m_Account, m_AccountId, m_Rename.roleId, utf8,
                                  static_cast<uint32_t>(m_GameId), m_Id))
            return 1;
        char line[256];
        std::snprintf(line, sizeof line, "NSRoleRename Name:%s AccID:%u Role Name:%s SAnsiToUtf8:%zu",
                      m_Account, m_AccountId, m_Rename.oldName, std::strlen(utf8));
        Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
        return 0;
    }
    // Without a platform the rename is approved at once. 0 is returned so that StateWaitReq does
    // not set the waiting state again.
    Enter(kSessWaitPayRename);
    mgr->NSRoleRenameResult(m_Id, m_Account, 1);
    return 0;
}

void SCPlayerSession::OnPayRenmaeResult(int32_t result) {
    if (!TakePlatformAnswer(kSessWaitPayRename, result)) return;
    uint8_t ctx[kCtxRenameLen];
    CtxHead(ctx, sizeof ctx, kSubRenameRole);
    SByteWriter(ctx, sizeof ctx).Seek(kCtxAccountLen).Text(m_Account, kCtxAccountField);
    // The names in the database change only here, after the platform has agreed.
    const int queued = SDBRenameRole(m_Rename.roleId, m_Rename.uuid, m_Rename.oldName, m_Rename.newName, ctx,
                                     sizeof ctx, -1);
    Enter(queued != 0 ? kSessWaitRename : kSessShutWait);
}

int32_t SCPlayerSession::StateWaitRenameEventHandler(int32_t event, void* data) {
    if (event != 1) return kSessShutWait;
    IProcResult* result = *static_cast<IProcResult**>(data);
    uint32_t ctxLen = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(ctxLen) : nullptr;
    if (ctx == nullptr || ctxLen != kCtxRenameLen || ctx[1] != kSubRenameRole) return -1;
    if (result->GetExeCode() == 0 && result->GetRetCode() != 0) {
        // A loaded league's member cache follows the new name.
        char league[51] = {};
        // One byte less than the buffer is offered, so the text stays terminated. An empty name
        // means that there is no league to update.
        if (result->GetRowCount() > 0) result->GetData(0, 0, league, sizeof league - 1);
        SCLeagueMgr* leagues = SGetCenterLeagueMgr();
        if (league[0] != '\0' && leagues != nullptr)
            leagues->ResetCacheMemName(m_Rename.newName, m_Rename.oldName, league);
        // Asks for the page the player was on, so the renamed role shows up in its place.
        FetchRoleList(static_cast<int32_t>(m_CurPage));
        return kSessWaitList;
    }
    char line[256];
    std::snprintf(line, sizeof line, "Rename failed Name:%s nRet:%d nExc:%d", m_Account, result->GetRetCode(),
                  result->GetExeCode());
    Log(line, kSysLogPlayer, kSysLevelInfo, kSysLogToDb);
    // Unlike a failed creation or deletion, a failed rename ends the session, and no result code
    // is sent.
    return kSessShutWait;
}

void SCPlayerSession::OnPayEnterGameResult(int32_t result, uint32_t allowance) {
    // An answer in the wrong state, or without a selected role, must not start a game:
    // m_SelectedRole is used as an index below.
    if (m_State != kSessWaitPayEnter || m_SelectedRole < 0) {
        ToShut(14);
        return;
    }
    if (result != 1) {
        char line[128];
        std::snprintf(line, sizeof line, "OnPayEnterGame Failed AccId:%u nResultCode:%d", m_AccountId,
                      result);
        Log(line, kSysLogPayment, kSysLevelInfo, kSysLogToDb);
        ToShut(14);
        return;
    }
    m_Allowance = allowance;
    const SRoleInfo& role = m_Roles[m_SelectedRole];
    // What the player record needs from the session is gathered here. The block is zeroed first,
    // and SCPlayer::Init copies it, so the record does not depend on the session for it.
    SAccountData account = {};
    account.gameId = m_GameId;
    CopyText(account.account, sizeof account.account, m_Account);
    account.accountId = m_AccountId;
    account.roleId = role.roleId;
    account.exemption = m_Exemption;
    account.allowance = m_Allowance;
    account.clientType = m_ClientType;
    account.serverId = m_ServerId;
    account.dbSelector = m_DbSelector;
    account.exchangedHere = m_ExchangedHere;
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    // The manager makes the player from the connection, the role and the position, which an
    // exchange token may have set. Without a manager, or when Add gives no player, the client gets
    // 14 and the session closes.
    if (players != nullptr &&
        players->Add(m_Id, account, m_Connection, role.uuid, role.name, role.roleId, m_WorldPos) != nullptr) {
        Enter(kSessPlaying);
        return;
    }
    ToShut(14);
}
