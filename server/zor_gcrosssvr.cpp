/*
 * Runs the center's end of the cross-server link, either as war server or as game server. Init
 * opens a gate for the children or starts a connection to the parent; each Breathe then checks
 * connections, hands received messages to the handler and pings when due. On the war server an
 * accepted connection waits in m_Pending until its first packet registers it in a child slot, and
 * a game server sends that packet once its link is up. Messages refresh a last heard time, and too
 * long a silence drops the link.
 */
#include "server/zor_gcrosssvr.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"

namespace {

constexpr uint32_t kMiB = 1024 * 1024;
constexpr uint32_t kGateRing = 20 * kMiB;
// Added to the child count when the gate opens: 3 children allow 8 connections.
constexpr uint32_t kGateExtraCnn = 5;
constexpr uint32_t kGateThreads = 2;
constexpr uint32_t kClientSendRing = 20 * kMiB;
constexpr uint32_t kClientRecvRing = 10 * kMiB;
constexpr uint32_t kClientCnn = 10;
constexpr size_t kLogLine = 512;

// Peer address of a connection for the log lines; "" and 0 when unknown.
void Peer(IConnection* c, const char*& ip, uint16_t& port) {
    ip = "";
    port = 0;
    // The address never comes back null, so callers can print it with %s and compare it with a
    // configured one.
    if (c == nullptr || !c->GetPeerInfo(ip, port) || ip == nullptr) ip = "";
}

}  // namespace

SCrossSvrSettings SReadCrossSvrSettings(const SSvrStartupCfg& cfg) {
    SCrossSvrSettings s;
    s.svrType = cfg.GetInt(kSecBasesetting, kBaseSvrType) < 0 ? 0 : cfg.GetInt(kSecBasesetting, kBaseSvrType);
    s.svrId = cfg.GetInt(kSecBasesetting, kBaseSvrId);
    s.gameId = static_cast<uint32_t>(cfg.GetInt(kSecPayment, kPayGameId));
    s.warSvrId = cfg.GetInt(kSecCross, kCrossWarSvrId);
    s.warSvrIp = cfg.GetStr(kSecCross, kCrossWarSvrIp);
    s.warGatePort = cfg.GetInt(kSecCross, kCrossWarGatePort);
    s.warClientPort = cfg.GetInt(kSecCross, kCrossWarClientPort);
    s.childCnt = cfg.GetInt(kSecCross, kCrossWarHostGameSvrCnt);
    s.gateBindIp = cfg.GetStr(kSecNet, kNetBindIp);
    // Only a positive limit replaces the default; it is given in seconds, so 30 becomes 30000 ms.
    if (const int32_t silence = cfg.GetInt(kSecCross, kCrossSilenceLimit); silence > 0)
        s.silenceMs = static_cast<uint32_t>(silence) * 1000;
    // The list is capped at the available sections while childCnt keeps the configured value;
    // InitWar refuses a count larger than the list.
    int32_t nodes = s.childCnt < 0 ? 0 : std::min<int32_t>(s.childCnt, kStartupGNodeNum);
    for (int32_t n = 0; n < nodes; ++n) {
        SCrossNode node;
        node.svrId = cfg.GetInt(kSecGNode0 + n, kNodeSvrId);
        node.svrIp = cfg.GetStr(kSecGNode0 + n, kNodeSvrIp);
        node.clientPort = cfg.GetInt(kSecGNode0 + n, kNodeClientPort);
        s.nodes.push_back(std::move(node));
    }
    return s;
}

SGCrossSvr::~SGCrossSvr() {
    // Unit nulls what it releases, so it does no harm after an explicit Unit.
    Unit();
}

// Must come before Init, which otherwise takes the start-up configuration. A null handler or loger
// selects the default one. Both are kept as plain pointers and must outlive their use by the link.
void SGCrossSvr::Configure(const SCrossSvrSettings& settings, ICrossSvrHandler* handler, ILogicLoger* loger) {
    m_Settings = settings;
    m_Configured = true;
    m_Handler = handler;
    m_Loger = loger;
}

ICrossSvrHandler& SGCrossSvr::Handler() {
    return m_Handler != nullptr ? *m_Handler : m_CenterHandler;
}

// Null for a slot outside the list, so the -1 of a failed FindValidChildSvr can be passed straight
// in.
const SCrossNode* SGCrossSvr::Node(int32_t slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < m_Settings.nodes.size() ? &m_Settings.nodes[slot]
                                                                            : nullptr;
}

void SGCrossSvr::Log(LogKind kind, const char* format, ...) {
    ILogicLoger* loger = m_Loger != nullptr ? m_Loger : SGetLoger();
    if (loger == nullptr) return;
    char text[kLogLine];
    va_list args;
    va_start(args, format);
    // Longer lines are cut to 511 characters and stay terminated.
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    switch (kind) {
        case LogKind::Link:
            loger->SysDbgLog(text, kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
            break;
        case LogKind::Control:
            loger->SysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
            break;
        case LogKind::State:
            loger->SysDbgLog(text, kSysLogServer, kSysLevelInfo, kSysLogNoDb);
            break;
    }
}

bool SGCrossSvr::Init() {
    if (!m_Configured) {
        const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
        m_Settings = cfg != nullptr ? SReadCrossSvrSettings(*cfg) : SCrossSvrSettings{};
    }
    // Read before the branch because InitGame starts a connection attempt that is stamped with
    // m_Now.
    m_Now = SGetMilliSecondes();
    return IsWarServer() ? InitWar() : InitGame();
}

bool SGCrossSvr::InitWar() {
    // More than the 128 GNode sections would name sections that describe no game server.
    if (m_Settings.childCnt < 1 || m_Settings.childCnt > static_cast<int32_t>(kMaxNodes) ||
        m_Settings.nodes.size() < static_cast<size_t>(m_Settings.childCnt)) {
        Log(LogKind::Control, "Invalid war gnode num");
        return false;
    }
    m_ChildCnt = m_Settings.childCnt;
    Log(LogKind::Control, "[War]:Child Cnt:%d\n", m_ChildCnt);
    m_Server = SCreateServer();
    if (m_Server == nullptr) {
        Log(LogKind::Control, "war createserver failed");
        return false;
    }
    m_Children.assign(static_cast<size_t>(m_ChildCnt), SChildSlot{});
    // Node(n) cannot be null here: the check above made sure that the list covers every child.
    for (int32_t n = 0; n < m_ChildCnt; ++n)
        Log(LogKind::Control, "[War]Child %d:IP:%s SvrId:%d\n", n, Node(n)->svrIp.c_str(), Node(n)->svrId);
    Log(LogKind::Control, "[War]Gate Port:%d", m_Settings.warGatePort);
    return OpenGate();
}

bool SGCrossSvr::OpenGate() {
    if (m_Server == nullptr) return false;
    // An empty bind address is handed on as null, and the port is cut to its low 16 bits.
    const char* bindIp = m_Settings.gateBindIp.empty() ? nullptr : m_Settings.gateBindIp.c_str();
    if (!m_Server->Start(static_cast<uint32_t>(m_Settings.warGatePort) & 0xFFFF,
                         static_cast<uint32_t>(m_ChildCnt) + kGateExtraCnn, kGateRing, kGateRing, kMaxPak,
                         kGateThreads, bindIp)) {
        Log(LogKind::Control, "War Net Open Gate failed");
        return false;
    }
    // ProcessChildSvrConnection takes no connections until this is set.
    m_GateOpen = true;
    return true;
}

bool SGCrossSvr::InitGame() {
    // Having no war server is a valid set-up: Init succeeds, and m_NeedParent keeps the parent
    // checks and pings off.
    if (m_Settings.warSvrIp.empty()) {
        m_NeedParent = false;
        Log(LogKind::Control, "No warserver need to connect");
        return true;
    }
    m_NeedParent = true;
    m_Client = SCreateClient();
    if (m_Client == nullptr) {
        Log(LogKind::Control, "gnode createclient failed");
        return false;
    }
    if (!m_Client->Start(kClientSendRing, kClientRecvRing, kMaxPak, kClientCnn)) {
        Log(LogKind::Control, "gnode clientstart failed");
        return false;
    }
    // Needs m_NeedParent and m_Client set, or it refuses. Init succeeds whatever becomes of the
    // attempt; ProcessParentConnection follows it up.
    OrderReconnectParentSvr(1);
    Log(LogKind::Control, "[GameServer]Parent:IP:%s Port:%d SvrId:%d\n", m_Settings.warSvrIp.c_str(),
        m_Settings.warGatePort, m_Settings.warSvrId);
    return true;
}

// Connections are shut down before the server or client they came from is closed and released. The
// handler is not told of these losses, since neither UnregChild nor OnParentDisconnect runs here.
void SGCrossSvr::Unit() {
    if (m_Server != nullptr) {
        CloseGate();
        for (const SPrepareConData& p : m_Pending) p.connection->Shutdown();
        for (SChildSlot& slot : m_Children)
            if (slot.connection != nullptr) slot.connection->Shutdown();
        m_Server->Close();
        m_Server->Release();
        m_Server = nullptr;
    }
    m_Pending.clear();
    m_Children.clear();
    m_ChildCnt = 0;
    ShutdownParent();
    // A mark left over from a pending attempt would make OrderReconnectParentSvr refuse after the
    // next Init.
    m_ConnectingSince = 0;
    if (m_Client != nullptr) {
        m_Client->Close();
        m_Client->Release();
        m_Client = nullptr;
    }
}

// Releases the connection as well and clears the pointer, which ProcessParentSvrMsg tests after
// each message to know whether it may go on reading.
void SGCrossSvr::ShutdownParent() {
    if (m_Parent == nullptr) return;
    m_Parent->Shutdown();
    m_Parent->Release();
    m_Parent = nullptr;
}

void SGCrossSvr::Breathe() {
    Breathe(SGetMilliSecondes());
}

void SGCrossSvr::Breathe(uint32_t now) {
    // One time value serves the whole pass. Connections are handled before messages, so a child
    // registered in this pass can have its next packets read in the same pass.
    m_Now = now;
    if (IsWarServer()) {
        ProcessChildSvrConnection();
        ProcessChildSvrMsg();
    } else {
        ProcessParentConnection();
        ProcessParentSvrMsg();
    }
    ChkSendPing();
}

bool SGCrossSvr::SendMsgToParentSvr(const void* msg, uint32_t len) {
    // Until the link has seen its connection and sent the registration nothing else goes out:
    // the war server takes only a registration as a connection's first packet.
    if (m_Parent == nullptr || !m_Parent->IsConnected() || m_ConnectingSince != 0) return false;
    return m_Parent->SendPak(msg, len);
}

bool SGCrossSvr::SendMsgToChildSvr(uint32_t childIndex, const void* msg, uint32_t len) {
    IConnection* c = GetChildConnection(childIndex);
    if (msg == nullptr || c == nullptr || !c->IsConnected()) return false;
    // An empty message to a connected child counts as sent, though no packet goes out.
    if (len == 0) return true;
    return c->SendPak(msg, len);
}

bool SGCrossSvr::IsParentConnected() const {
    // Can be true while SendMsgToParentSvr still refuses, because the connection stands before the
    // next check has sent the registration.
    return m_NeedParent && m_Parent != nullptr && m_Parent->IsConnected();
}

bool SGCrossSvr::IsChildConnected(uint32_t childIndex) const {
    IConnection* c = GetChildConnection(childIndex);
    return c != nullptr && c->IsConnected();
}

IConnection* SGCrossSvr::GetChildConnection(uint32_t childIndex) const {
    // A negative slot cast to unsigned becomes a huge index and fails this test too.
    return childIndex < m_Children.size() ? m_Children[childIndex].connection : nullptr;
}

int32_t SGCrossSvr::GetChildSvrId(int32_t slot) const {
    // Nodes past m_ChildCnt count as absent; after Unit the count is 0 and the answer is -1.
    const SCrossNode* node = slot < m_ChildCnt ? Node(slot) : nullptr;
    return node != nullptr ? node->svrId : -1;
}

int32_t SGCrossSvr::FindValidChildSvr(int32_t svrId) const {
    for (int32_t n = 0; n < m_ChildCnt; ++n) {
        const SCrossNode* node = Node(n);
        // Without the test for a negative id, a node with id -1 would match a search for -1. If
        // two nodes share an id, the lower slot wins.
        if (node != nullptr && node->svrId >= 0 && node->svrId == svrId) return n;
    }
    return -1;
}

// Returns -2 for the war server, -1 for this server, a slot from 0 up for a child and -3 for an
// unknown id. The war server is tested first, so -2 wins when both ids are equal.
int32_t SGCrossSvr::CrossFindChildSvrIdx(int32_t svrId) const {
    if (svrId == m_Settings.warSvrId) return -2;
    if (svrId == m_Settings.svrId) return -1;
    int32_t slot = FindValidChildSvr(svrId);
    return slot >= 0 ? slot : -3;
}

// The returned text belongs to m_Settings and is good only until the settings change. An unknown
// id gives an empty text and port 0.
const char* SGCrossSvr::CrossFindClientGate(int32_t svrId, int32_t& port) const {
    if (svrId == m_Settings.warSvrId) {
        port = m_Settings.warClientPort;
        return m_Settings.warSvrIp.c_str();
    }
    if (const SCrossNode* node = Node(FindValidChildSvr(svrId))) {
        port = node->clientPort;
        return node->svrIp.c_str();
    }
    port = 0;
    return "";
}

void SGCrossSvr::OrderReconnectParentSvr(uint32_t async) {
    if (!m_NeedParent) {
        Log(LogKind::Control, "Reconnect parent failed, because not need parent!");
        return;
    }
    if (m_Client == nullptr) {
        Log(LogKind::Control, "Reconnect parent failed, because m_Client is SNULL!");
        return;
    }
    // One attempt at a time: callers that want a new one must clear m_ConnectingSince first.
    if (m_ConnectingSince > 0) {
        Log(LogKind::Control, "Reconnect parent failed, because ConnectingTime > 0!");
        return;
    }
    // The old connection goes before the address is checked, so a refusal further down leaves no
    // parent connection at all.
    if (m_Parent != nullptr) {
        ShutdownParent();
        Log(LogKind::Control, "Reconnect parent Shutdown connection!");
    }
    if (m_Settings.warSvrIp.empty()) {
        Log(LogKind::Control, "Reconnect parent failed, because warsvr ip is invalid!");
        return;
    }
    if (m_Settings.warGatePort <= 0) {
        Log(LogKind::Control, "Reconnect parent failed, because warsvr port is invalid!");
        return;
    }
    m_Parent = m_Client->AllocateClient(m_Settings.warSvrIp.c_str(),
                                        static_cast<uint32_t>(m_Settings.warGatePort), async != 0);
    // Set even when no connection was returned: the next check then finds a null parent in a
    // pending attempt and tries again.
    m_ConnectingSince = m_Now;
    if (m_Parent == nullptr)
        Log(LogKind::Control, "Reconnect parent failed, because parent Connection is SNULL!");
}

void SGCrossSvr::GMOrderReconnectParentSvr(uint32_t async) {
    // With the mark cleared the order goes through even in the middle of an attempt, whose
    // connection is then shut down.
    m_ConnectingSince = 0;
    OrderReconnectParentSvr(async);
}

// ConnectingTime is the clock value at which the pending attempt began, 0 for none, and not a
// duration. LastPingTime is when the parent was last heard, by whatever message, or when the link
// came up.
void SGCrossSvr::OutputConnectionParentSvrData() {
    Log(LogKind::State,
        "Connection Parent Svr Data Arrangement:\nConnectionIsNull:%d IsConnection:%d ConnectingTime:%u "
        "IsNeedParent:%d LastPingTime:%u",
        m_Parent == nullptr ? 1 : 0, m_Parent != nullptr && m_Parent->IsConnected() ? 1 : 0,
        m_ConnectingSince, m_NeedParent ? 1 : 0, m_ParentLastHeard);
}

void SGCrossSvr::ProcessParentConnection() {
    // The unsigned difference stays right when the millisecond clock wraps.
    if (!m_NeedParent || m_Now - m_LastCnnChk < kCheckMs) return;
    m_LastCnnChk = m_Now;
    if (m_ConnectingSince != 0) {
        // A time-out of 0 lifts the time limit only; an attempt that is over is still made anew.
        uint32_t timeout = SGetCenterUComShrData(kReconnectTimeoutSlot);
        const bool connected = m_Parent != nullptr && m_Parent->IsConnected();
        // An attempt that connected and lost its connection again before this check (the war
        // server closed it at once), or got no connection, is over: it is made anew, as after
        // the time-out. One still trying stays pending.
        const bool over = !connected && (m_Parent == nullptr || !m_Parent->IsConnecting());
        if ((timeout != 0 && m_Now - m_ConnectingSince > timeout) || over) {
            // Cleared first, since OrderReconnectParentSvr refuses while an attempt is marked as
            // pending.
            m_ConnectingSince = 0;
            OrderReconnectParentSvr(1);
        } else if (connected) {
            // Must be cleared before OnParentConnected: SendMsgToParentSvr refuses while the mark
            // is set, and the registration would not go out. The silence limit counts from this
            // moment.
            m_ConnectingSince = 0;
            m_ParentLastHeard = m_Now;
            OnParentConnected();
        }
        return;
    }
    bool connected = m_Parent != nullptr && m_Parent->IsConnected();
    uint32_t silent = m_Now - m_ParentLastHeard;
    if (connected && silent <= m_Settings.silenceMs) return;
    Log(LogKind::Control, "IsNull:%d IsConnected:%d Ping:%d", m_Parent == nullptr ? 1 : 0, connected ? 1 : 0,
        static_cast<int32_t>(silent));
    // The handler hears of the loss before the old connection is shut down. While the new attempt
    // is pending, later checks take the branch above, so the loss is not reported again.
    OnParentDisconnect();
    OrderReconnectParentSvr(1);
}

void SGCrossSvr::OnParentConnected() {
    Log(LogKind::Link, "Parent Connected");
    uint8_t reg[kCrossRegSize];
    // Goes out before the handler is told, as the handler may send messages of its own.
    SendMsgToParentSvr(reg, SPackCrossReg(static_cast<uint32_t>(m_Settings.svrId), reg));
    Handler().OnParentConnected();
}

void SGCrossSvr::OnParentDisconnect() {
    Log(LogKind::Link, "Parent Disconnected.loose net connection.");
    Handler().OnParentDisconnected();
}

void SGCrossSvr::ProcessParentSvrMsg() {
    if (m_Parent == nullptr) return;
    uint32_t len = 0;
    while (const uint8_t* msg = m_Parent->RecvPak(len)) {
        // A packet too short for a kind is skipped and does not count as a sign of life.
        if (len < kCrossKindSize) continue;
        m_ParentLastHeard = m_Now;
        DispatchParentMsg(msg, len);
        // Handling the message may have led to ShutdownParent, which releases the connection, so
        // it must not be read again.
        if (m_Parent == nullptr) return;
    }
}

// Exchange messages are parsed here and dropped when too short; the other kinds are passed on
// whole, with their kind. The sender id given to the handler is the configured war server's, not
// one from the message.
void SGCrossSvr::DispatchParentMsg(const uint8_t* msg, uint32_t len) {
    uint16_t kind = 0;
    SCrossMsgKind(msg, len, kind);
    SCrossExchgReq req;
    SCrossExchgAnswer ans;
    uint32_t warId = static_cast<uint32_t>(m_Settings.warSvrId);
    switch (kind) {
        case kWS2GRpc:
            ProcessParentRPC(msg, len);
            break;
        case kWS2GExchgOffline:
            if (SReadCrossExchgOffline(msg, len, ans)) Handler().OnParentExchgerOffline(ans);
            break;
        case kWS2GExchgRsp:
            if (SReadCrossExchgRsp(msg, len, ans)) Handler().OnExchgRsp(warId, ans);
            break;
        case kWS2GExchgReq:
            if (SReadCrossExchgReq(msg, len, req)) Handler().OnExchgeSvrReq(warId, req);
            break;
        case kWS2GLgWar:
            Handler().OnLgWarInfo(msg, len);
            break;
        case kWS2GBattleRace:
            Handler().OnBattleRaceMsg(msg, len);
            break;
        case kWS2GPlayer:
            Handler().OnWarSvrPlayerMsg(msg, len);
            break;
        default:
            break;  // the ping and unknown kinds only refresh the last heard time
    }
}

void SGCrossSvr::ProcessChildSvrConnection() {
    if (!m_GateOpen || m_Server == nullptr || m_Now - m_LastCnnChk < kCheckMs) return;
    m_LastCnnChk = m_Now;
    const char* ip;
    uint16_t port;
    while (IConnection* c = m_Server->GetNewConnection()) {
        Peer(c, ip, port);
        Log(LogKind::Link, "Child %s:%d Ready connect!", ip, port);
        if (c->IsConnected()) {
            // The accept time starts the silence limit within which the registration must arrive.
            m_Pending.push_back(SPrepareConData{c, m_Now});
        } else {
            Log(LogKind::Link, "Child %s:%d Shutdown, because disconnect!", ip, port);
            c->Shutdown();
        }
    }
    // ServePending returns true when it is done with an entry, registered or refused. The erase
    // moves the next entry to index k, so k advances only when the entry stays.
    for (size_t k = 0; k < m_Pending.size();) {
        if (ServePending(m_Pending[k])) {
            m_Pending.erase(m_Pending.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
}

bool SGCrossSvr::ServePending(const SPrepareConData& pending) {
    IConnection* c = pending.connection;
    const char* ip;
    uint16_t port;
    Peer(c, ip, port);
    bool timeout = m_Now - pending.acceptTime > m_Settings.silenceMs;
    if (!c->IsConnected() || timeout) {
        Log(LogKind::Link, "Child %s:%d Duplicate connect: bTimeout %d", ip, port, timeout ? 1 : 0);
        c->Shutdown();
        return true;
    }
    uint32_t len = 0;
    const uint8_t* msg = c->RecvPak(len);
    // No packet yet: the connection stays in m_Pending for the next check.
    if (msg == nullptr) return false;
    uint32_t svrId = 0;
    // The first packet must be a registration; anything else ends the connection.
    if (!SReadCrossReg(msg, len, svrId)) {
        Log(LogKind::Link, "Child %s:%d Invalid Size", ip, port);
        c->Shutdown();
        return true;
    }
    // The id is compared as signed, so 0xFFFFFFFF becomes -1, which FindValidChildSvr never
    // matches.
    int32_t slot = FindValidChildSvr(static_cast<int32_t>(svrId));
    // A child is taken only from the address configured for its node.
    if (slot < 0 || Node(slot)->svrIp != ip) {
        Log(LogKind::Link, "Child %s:%d Invalid connect", ip, port);
        c->Shutdown();
        return true;
    }
    // A live connection keeps its slot and the newcomer is refused; one that is lost but still in
    // the slot is replaced by RegChild.
    if (m_Children[slot].connection != nullptr && m_Children[slot].connection->IsConnected()) {
        Log(LogKind::Link, "Child %s:%d Duplicate connect", ip, port);
        c->Shutdown();
        return true;
    }
    RegChild(slot, c);
    return true;
}

void SGCrossSvr::RegChild(int32_t slot, IConnection* connection) {
    if (connection == nullptr) {
        Log(LogKind::Link, "Child Idx:%d RegChild failed, because pConnection is SNULL!", slot);
        return;
    }
    if (slot < 0 || slot >= m_ChildCnt) {
        const char* ip;
        uint16_t port;
        Peer(connection, ip, port);
        Log(LogKind::Link, "Child %s:%d, Idx:%d RegChild failed, because nSvrIdx is invalid!", ip, port,
            slot);
        return;
    }
    // A slot still holding a lost connection is emptied first, so the modules hear of the loss.
    if (m_Children[slot].connection != nullptr) UnregChild(slot);
    m_Children[slot].connection = connection;
    // The registration counts as heard, so the child has the full silence limit from now.
    m_Children[slot].lastHeard = m_Now;
    OnChildConnected(slot);
}

void SGCrossSvr::OnChildConnected(int32_t slot) {
    IConnection* c = GetChildConnection(static_cast<uint32_t>(slot));
    if (c == nullptr) {
        Log(LogKind::Link, "Child Idx:%d OnChildConnected failed, because pCur is SNULL!", slot);
        return;
    }
    const char* ip;
    uint16_t port;
    Peer(c, ip, port);
    if (ip[0] == '\0' || port == 0) {
        Log(LogKind::Link,
            "Child Idx:%d OnChildConnected failed, because szReqPeerIP or uReqPort is invalid, IP:%s, "
            "Port:%d",
            slot, ip, port);
        return;
    }
    Log(LogKind::Link, "Child:%s:%u Idx:%d Connected", ip, static_cast<uint32_t>(port), slot);
    Handler().OnChildConnected(slot);
}

// The slot must hold a connection; both callers check that. The handler is told while the slot is
// still filled, so after a drop for silence the child may still look connected to it. Only then is
// the connection shut down and the slot emptied.
void SGCrossSvr::UnregChild(int32_t slot) {
    Log(LogKind::Link, "Child Idx:%d Disconnected loose connection", slot);
    Handler().OnChildDisconnected(slot);
    m_Children[slot].connection->Shutdown();
    m_Children[slot] = SChildSlot{};
}

void SGCrossSvr::ProcessParentRPC(const uint8_t* msg, uint32_t len) {
    Handler().OnScriptCall(-1, msg, len);
}

void SGCrossSvr::ProcessChildSvrMsg() {
    for (int32_t slot = 0; slot < static_cast<int32_t>(m_Children.size()); ++slot) {
        SChildSlot& child = m_Children[slot];
        if (child.connection == nullptr) continue;
        // Tested before reading, so packets still queued from a lost or silent child are not
        // handled.
        if (!child.connection->IsConnected() || m_Now - child.lastHeard > m_Settings.silenceMs) {
            UnregChild(slot);
            continue;
        }
        uint32_t len = 0;
        // Tested again after each message, because handling one may have emptied the slot.
        while (child.connection != nullptr) {
            const uint8_t* msg = child.connection->RecvPak(len);
            if (msg == nullptr) break;
            if (len < kCrossKindSize) continue;
            child.lastHeard = m_Now;
            DispatchChildMsg(slot, msg, len);
        }
    }
}

void SGCrossSvr::ProcessChildRpc(int32_t slot, const uint8_t* msg, uint32_t len) {
    Handler().OnScriptCall(slot, msg, len);
}

void SGCrossSvr::DispatchChildMsg(int32_t slot, const uint8_t* msg, uint32_t len) {
    uint16_t kind = 0;
    SCrossMsgKind(msg, len, kind);
    SCrossExchgReq req;
    SCrossExchgAnswer ans;
    // The id configured for the slot, not one the message claims. Node(slot) is not null, since
    // InitWar made no more slots than there are nodes.
    uint32_t childId = static_cast<uint32_t>(Node(slot)->svrId);
    switch (kind) {
        case kG2WSRpc:
            ProcessChildRpc(slot, msg, len);
            break;
        case kG2WSExchgReq:
            if (SReadCrossExchgReq(msg, len, req)) Handler().OnExchgeSvrReq(childId, req);
            break;
        case kG2WSExchgRsp:
            if (SReadCrossExchgRsp(msg, len, ans)) Handler().OnExchgRsp(childId, ans);
            break;
        case kG2WSExchgState:
            // Only a missing session is answered, with an offline message; for a known account
            // nothing is sent. The query carries no game id, so this server's own is used.
            if (SReadCrossExchgState(msg, len, ans) &&
                !Handler().IsAccountReged(m_Settings.gameId, ans.account))
                Handler().SendExchgeOffline(ans.account, m_Settings.gameId, slot);
            break;
        case kG2WSPlayer:
            Handler().OnGameSvrPlayerMsg(slot, msg, len);
            break;
        default:
            break;  // the ping and unknown kinds only refresh the last heard time
    }
}

// A ping is just a kind, which is enough to refresh the other side's last heard time when nothing
// else is being sent.
void SGCrossSvr::ChkSendPing() {
    if (m_Now - m_LastPing < kPingMs) return;
    m_LastPing = m_Now;
    uint8_t ping[kCrossPingSize];
    uint32_t len = SPackCrossPing(ping);
    if (!IsWarServer()) {
        if (m_NeedParent) SendMsgToParentSvr(ping, len);
        return;
    }
    // Empty and lost slots make the send return false, which is ignored here.
    for (uint32_t slot = 0; slot < m_Children.size(); ++slot) SendMsgToChildSvr(slot, ping, len);
}

bool SSendMsgToChildSvr(uint32_t childIndex, const void* data, uint32_t length) {
    SGCrossSvr* link = SGetCrossSvr();
    // Without a link object the result is false, the same as for a failed send.
    return link != nullptr && link->SendMsgToChildSvr(childIndex, data, length);
}

bool SSendMsgToParentSvr(const void* data, uint32_t length) {
    SGCrossSvr* link = SGetCrossSvr();
    return link != nullptr && link->SendMsgToParentSvr(data, length);
}
