#include "login/zor_payment_platform.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_tcpclient.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kRingSize = 32768;
constexpr uint32_t kMaxPak = 2048;
constexpr uint32_t kLinkSlots = 10;
constexpr uint32_t kRechargeThreads = 2;
constexpr uint32_t kNewSequence = 0xFFFFFFFFu;
// An audit answer holds as many records as one packet can.
constexpr uint32_t kMaxAuditRecords = (kPayMaxPacket - 40) / 12;

uint32_t SystemSeconds() {
    return static_cast<uint32_t>(SGetTime());
}

bool Given(const char* text) {
    return text != nullptr && text[0] != '\0';
}

// The four address bytes of dotted text in their written order; zeros for anything else.
void PutAddress(SPayPacket& pak, uint32_t offset, const char* ip) {
    in_addr addr{};
    if (ip != nullptr && inet_pton(AF_INET, ip, &addr) == 1) pak.PutBytes(offset, &addr, 4);
}

void PutProfession(SPayPacket& pak, uint32_t offset, uint32_t profession) {
    pak.Put8(offset, profession == 1 || profession == 3 ? 1 : 2);
    pak.Put8(offset + 1, static_cast<uint8_t>(profession));
}

// Attribute 5 and attribute 100 of an enter or leave answer (a count, then id and value
// pairs); the last occurrence wins.
void ReadAttributes(SNetByteReader f, uint32_t& a5, uint32_t& a100) {
    a5 = a100 = 0;
    f.Seek(24);
    const uint32_t count = f.U32();
    for (uint32_t i = 0; i < count && f.Left() >= 8; ++i) {
        const uint32_t id = f.U32(), value = f.U32();
        if (id == 5) a5 = value;
        if (id == 100) a100 = value;
    }
}

}  // namespace

IPayment* SCreatePayment(uint32_t type) {
    return type == 0 ? new SPlatformPayment() : nullptr;
}

SPlatformPayment::SPlatformPayment() : m_Clock(SystemSeconds) {}

SPlatformPayment::~SPlatformPayment() {
    Close();
}

uint32_t SPlatformPayment::Release() {
    delete this;
    return 0;
}

void SPlatformPayment::LogFault(const char* link, const char* what) {
    char text[160];
    std::snprintf(text, sizeof text, "Payment %s link: %s", link, what);
    SSysDbgLog(text, kSysLogPayment, kSysLevelImportant, kSysLogNoDb);
}

bool SPlatformPayment::ReadFault(const char* link, int32_t readResult) {
    if (readResult == SPayReader::kTooLong) {
        LogFault(link, "a frame announced more than the largest packet; the link is closed");
    } else if (readResult == SPayReader::kTooShort) {
        LogFault(link, "a frame announced fewer bytes than its header; the link is closed");
    } else {
        return false;
    }
    return true;
}

void SPlatformPayment::Notify() {
    if (m_Callback != nullptr) m_Callback->EventNotify(&m_Info);
}

int32_t SPlatformPayment::Start(const char* host, uint16_t port, const char* rechargeHost,
                                uint16_t rechargePort, const char* gatewayAccount,
                                const char* gatewayPassword, uint32_t gateId, uint32_t gameId,
                                IPaymentCallBack* callback, uint32_t first) {
    if (m_Client != nullptr || m_Request != nullptr) return kPayStarted;
    m_StartErrno = 0;
    _ZOR_NetInfo net{};
    if (!SGetNETInfo(net)) return kPayNoNetInfo;
    if (net.count == 0) return kPayNoMac;
    const uint8_t* hw = net.cards[0].hwAddr;
    std::snprintf(m_Mac, sizeof m_Mac, "%02X%02X%02X%02X%02X%02X", hw[0], hw[1], hw[2], hw[3], hw[4], hw[5]);
    if (m_Mac[0] == '\0') return kPayNoMac;
    m_GameId = gameId;
    m_GateId = gateId;
    m_Callback = callback;
    std::snprintf(m_GatewayAcc, sizeof m_GatewayAcc, "%s", gatewayAccount != nullptr ? gatewayAccount : "");
    std::snprintf(m_GatewayPwd, sizeof m_GatewayPwd, "%s", gatewayPassword != nullptr ? gatewayPassword : "");
    std::snprintf(m_Host, sizeof m_Host, "%s", host != nullptr ? host : "");
    std::snprintf(m_RechargeHost, sizeof m_RechargeHost, "%s", rechargeHost != nullptr ? rechargeHost : "");
    m_Port = port;
    m_RechargePort = rechargePort;
    m_Client = SCreateClient();
    m_RechargeServer = SCreateServer();
    int32_t code = 0;
    if (m_Client == nullptr) {
        code = kPayPoolCreate;
    } else if (m_RechargeServer == nullptr) {
        code = kPayServerCreate;
    } else if (!m_Client->Start(kRingSize, kRingSize, kMaxPak, kLinkSlots)) {
        code = kPayPoolStart;
    } else if (!m_RechargeServer->Start(m_RechargePort, kLinkSlots, kRingSize, kRingSize, kMaxPak,
                                        kRechargeThreads, m_RechargeBindIp.c_str())) {
        code = kPayListen;
        m_StartErrno = errno;
    } else if ((m_Request = m_Client->AllocateClient(m_Host, m_Port, false)) == nullptr) {
        code = kPayConnect;
        m_StartErrno = errno;
    } else if (SendBind(first != 0 ? 0 : 1)) {
        code = AwaitAnswer(PayAnswerOf(kPayCmdBind));
    }
    if (code == kPayBound) {
        const uint32_t now = Now();
        m_Unbound = 0;
        m_KeepAliveTime = m_RequestRecvTime = m_RechargeRecvTime = now;
        m_Info.requestBound = 1;
        m_Info.requestCode = 0;
        Notify();
        return kPayBound;
    }
    m_Info.requestCode = code;
    Notify();
    Close();
    return code;
}

void SPlatformPayment::UseLinks(IConnection* request, IConnection* recharge, uint32_t gateId, uint32_t gameId,
                                IPaymentCallBack* callback) {
    m_Request = request;
    m_Recharge = recharge;
    m_GateId = gateId;
    m_GameId = gameId;
    m_Callback = callback;
    m_Unbound = 0;
    m_KeepAliveTime = m_RequestRecvTime = m_RechargeRecvTime = Now();
    m_Info.requestBound = 1;
    m_Info.rechargeUp = 1;
}

int32_t SPlatformPayment::AwaitAnswer(uint32_t command) {
    const uint32_t start = SGetMilliSecondes();
    while (SGetMilliSecondes() - start <= kBindWait * 1000) {
        if (m_Request == nullptr || !m_Request->IsConnected()) return 0;
        const SPayReader::SResult r = m_RequestReader.Read(*m_Request);
        if (ReadFault("request", r)) return 0;
        if (r == SPayReader::kPacket) {
            const uint8_t* pak = m_RequestReader.Data();
            const uint32_t len = m_RequestReader.Length();
            ++m_Info.requestRecv;
            SNetByteReader f(pak, len);
            if (!SPayCrcOk(pak, len)) LogFault("request", "a frame with a wrong CRC was dropped");
            if (!SPayCrcOk(pak, len) || f.At<uint32_t>(kPayCommandAt) != command || len < 28) return 0;
            return f.At<int32_t>(kPayResultAt);
        }
        std::this_thread::yield();
    }
    return kPayTimeout;
}

bool SPlatformPayment::SendBind(uint8_t reconnect) {
    SPayPacket pak(108, kPayCmdBind, NextSeq(), m_GameId, m_GateId);
    pak.PutText(20, m_GatewayAcc, 32);
    pak.PutText(52, m_GatewayPwd, 32);
    pak.PutText(84, m_Mac, 12);
    pak.Put8(96, reconnect);
    pak.Put32(100, m_GateId);
    const uint8_t* p = pak.Seal();
    return m_Request != nullptr && m_Request->Send(p, pak.Size());
}

int32_t SPlatformPayment::Close() {
    if (m_Request != nullptr && m_Unbound == 0 && m_Request->IsConnected()) {
        SPayPacket pak(28, kPayCmdUnbind, NextSeq(), m_GameId, m_GateId);
        pak.Put32(20, m_GateId);
        const uint8_t* p = pak.Seal();
        if (m_Request->Send(p, pak.Size())) {
            const int32_t result = AwaitAnswer(PayAnswerOf(kPayCmdUnbind));
            if (result != 1) m_Info.requestCode = result;
        }
    }
    if (m_Request != nullptr) m_Request->Shutdown();
    m_Request = nullptr;
    if (m_Client != nullptr) {
        m_Client->Close();
        m_Client->Release();
        m_Client = nullptr;
    }
    if (m_Recharge != nullptr) m_Recharge->Shutdown();
    m_Recharge = nullptr;
    if (m_RechargeServer != nullptr) {
        m_RechargeServer->Close();
        m_RechargeServer->Release();
        m_RechargeServer = nullptr;
    }
    m_Cache.clear();
    m_RequestReader.Clear();
    m_RechargeReader.Clear();
    m_GameId = m_GateId = 0xFFFFFFFFu;
    m_Port = 65535;
    m_RechargePort = 0;
    m_Host[0] = m_RechargeHost[0] = m_GatewayAcc[0] = m_Mac[0] = '\0';
    std::memset(m_GatewayPwd, 0, sizeof m_GatewayPwd);
    m_Callback = nullptr;
    m_Info = {};
    m_KeepAliveTime = m_RequestRecvTime = m_RechargeRecvTime = Now();
    m_Unbound = 1;
    m_BindSent = 0;
    m_Seq = 0;
    return 0;
}

bool SPlatformPayment::GetPaymentInfo(_ZOR_PaymentInfo& info) {
    info = m_Info;
    return true;
}

void SPlatformPayment::ClearRequest() {
    if (m_Request != nullptr) m_Request->Shutdown();
    m_Request = nullptr;
    m_Cache.clear();
    m_RequestReader.Clear();
    m_BindSent = 0;
}

void SPlatformPayment::CloseRequest(int32_t code) {
    ClearRequest();
    m_Unbound = 1;
    m_Info.requestBound = 0;
    m_Info.requestCode = code;
    m_Info.lastSysError = static_cast<uint32_t>(errno);
    Notify();
}

void SPlatformPayment::DropExpired() {
    if (!m_Cache.empty() && Now() - m_Cache.begin()->second.sentTime >= kCacheExpiry)
        m_Cache.erase(m_Cache.begin());
}

bool SPlatformPayment::ProcessRequest() {
    const uint32_t now = Now();
    if (m_Unbound == 0) {
        if (now - m_KeepAliveTime > kKeepAlive) {
            SPayPacket pak(24, kPayCmdKeepAlive, NextSeq(), m_GameId, m_GateId);
            const uint8_t* p = pak.Seal();
            if (m_Request != nullptr && m_Request->Send(p, pak.Size())) m_KeepAliveTime = now;
            DropExpired();
            Notify();
        }
        if (now - m_RequestRecvTime <= kSilence && m_Request != nullptr && m_Request->IsConnected())
            return true;
        CloseRequest(now - m_RequestRecvTime > kSilence ? kPayTimeout : kPayLost);
        return false;
    }
    if (m_Request == nullptr) {
        if (m_Client != nullptr) m_Request = m_Client->AllocateClient(m_Host, m_Port, true);
        ++m_Info.reconnects;
        m_RequestRecvTime = now;
        return false;
    }
    if (now - m_RequestRecvTime > kBindWait) {
        ClearRequest();
        Notify();
        return false;
    }
    if (!m_Request->IsConnected()) return false;
    if (m_BindSent == 0) {
        if (SendBind(1)) m_BindSent = 1;
        return false;
    }
    const SPayReader::SResult r = m_RequestReader.Read(*m_Request);
    if (ReadFault("request", r)) {
        CloseRequest(kPayTooLong);
        return false;
    }
    if (r != SPayReader::kPacket) return false;
    ++m_Info.requestRecv;
    const uint8_t* pak = m_RequestReader.Data();
    const uint32_t len = m_RequestReader.Length();
    SNetByteReader f(pak, len);
    if (!SPayCrcOk(pak, len)) LogFault("request", "a frame with a wrong CRC was dropped");
    if (!SPayCrcOk(pak, len) || f.At<uint32_t>(kPayCommandAt) != PayAnswerOf(kPayCmdBind) || len < 28)
        return false;
    const int32_t result = f.At<int32_t>(kPayResultAt);
    if (result != kPayBound) {
        CloseRequest(result);
        return false;
    }
    m_Unbound = 0;
    m_KeepAliveTime = m_RequestRecvTime = now;
    m_Info.requestBound = 1;
    m_Info.requestCode = 0;
    Notify();
    return true;
}

bool SPlatformPayment::ProcessRecharge() {
    const uint32_t now = Now();
    if (m_Recharge == nullptr) {
        if (m_RechargeServer == nullptr) return false;
        IConnection* conn = m_RechargeServer->GetNewConnection();
        if (conn == nullptr) return false;
        const char* ip = nullptr;
        uint16_t port = 0;
        if (!conn->IsConnected() || !conn->GetPeerInfo(ip, port) || std::strcmp(ip, m_RechargeHost) != 0) {
            conn->Shutdown();
            return false;
        }
        m_Recharge = conn;
        m_RechargeReader.Clear();
        m_Info.rechargeUp = 1;
        m_Info.rechargeCode = 0;
        m_RechargeRecvTime = now;
        Notify();
        return true;
    }
    while (IConnection* extra = m_RechargeServer != nullptr ? m_RechargeServer->GetNewConnection() : nullptr)
        extra->Shutdown();
    int32_t code = 0;
    if (now - m_RechargeRecvTime > kSilence) {
        code = kPayTimeout;
    } else if (!m_Recharge->IsConnected()) {
        code = kPayLost;
    } else {
        return true;
    }
    m_Recharge->Shutdown();
    m_Recharge = nullptr;
    m_RechargeReader.Clear();
    m_Info.rechargeUp = 0;
    m_Info.rechargeCode = code;
    ++m_Info.rechargeLosses;
    Notify();
    return false;
}

int32_t SPlatformPayment::Process(uint32_t n) {
    if (ProcessRequest()) {
        for (uint32_t i = 0; i < n && m_Request != nullptr; ++i) {
            const SPayReader::SResult r = m_RequestReader.Read(*m_Request);
            if (ReadFault("request", r)) {
                CloseRequest(kPayTooLong);
                break;
            }
            if (r != SPayReader::kPacket) break;
            ++m_Info.requestRecv;
            HandleAnswer(m_RequestReader.Data(), m_RequestReader.Length());
        }
    }
    if (ProcessRecharge()) {
        for (uint32_t i = 0; i < n && m_Recharge != nullptr; ++i) {
            const SPayReader::SResult r = m_RechargeReader.Read(*m_Recharge);
            if (ReadFault("recharge", r)) {
                m_Recharge->Shutdown();
                m_Recharge = nullptr;
                m_RechargeReader.Clear();
                m_Info.rechargeUp = 0;
                m_Info.rechargeCode = kPayTooLong;
                ++m_Info.rechargeLosses;
                Notify();
                break;
            }
            if (r != SPayReader::kPacket) break;
            ++m_Info.rechargeRecv;
            HandleNotice(m_RechargeReader.Data(), m_RechargeReader.Length());
        }
    }
    return 1;
}

void SPlatformPayment::Reconnection() {
    ClearRequest();
    if (m_Client != nullptr) m_Request = m_Client->AllocateClient(m_Host, m_Port, true);
    ++m_Info.reconnects;
    m_RequestRecvTime = Now();
    m_Unbound = 1;
    m_Info.requestBound = 0;
    Notify();
}

void SPlatformPayment::HandleAnswer(const uint8_t* pak, uint32_t len) {
    if (!SPayCrcOk(pak, len)) return LogFault("request", "a frame with a wrong CRC was dropped");
    m_RequestRecvTime = Now();
    const uint32_t command = SNetByteReader(pak, len).At<uint32_t>(kPayCommandAt);
    if (command == PayAnswerOf(kPayCmdKeepAlive)) return;
    auto it = m_Cache.find(SNetByteReader(pak, len).At<uint32_t>(kPaySequenceAt));
    if (it == m_Cache.end()) return;
    const _ZOR_AccountInfo entry = it->second;
    m_Cache.erase(it);
    if (m_Callback == nullptr) return;
    // The fields before the reserved field and the CRC; a field outside reads 0.
    SNetByteReader f(pak, len - kPayTrailerLen);
    const uint32_t s = entry.session;
    const char* acc = entry.account;
    const int32_t result = f.At<int32_t>(kPayResultAt);
    IPaymentCallBack& cb = *m_Callback;
    uint32_t a5 = 0, a100 = 0;
    switch (command) {
        case PayAnswerOf(kPayCmdUserAuthentication):
            cb.UserAuthenticationResult(s, acc, result, f.At<uint32_t>(24),
                                        static_cast<int32_t>(f.At<uint32_t>(32)), f.At<uint8_t>(29) == 1,
                                        static_cast<uint32_t>(static_cast<int8_t>(f.At<uint8_t>(30))),
                                        f.At<uint32_t>(40) & 0x800);
            break;
        case PayAnswerOf(kPayCmdJoinUserAuthentication):
            cb.JoinUserAuthenticationResult(s, acc, result, f.At<uint32_t>(24), f.At<uint8_t>(29) == 1);
            break;
        case PayAnswerOf(kPayCmdNSRoleCreate):
            cb.NSRoleCreateResult(s, acc, result, f.At<uint32_t>(24));
            break;
        case PayAnswerOf(kPayCmdNSRoleRename):
            cb.NSRoleRenameResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdNSRoleDelete):
            cb.NSRoleDeleteResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdNSGroupCreate):
            cb.NSGroupCreateResult(s, acc, result, f.At<uint32_t>(24));
            break;
        case PayAnswerOf(kPayCmdNSGroupDelete):
            cb.NSGroupDeleteResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdNSGroupTransfer):
            cb.NSGroupTransferResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdEnterGame):
            ReadAttributes(f, a5, a100);
            cb.RoleEnterGameResult(s, acc, result, a5, a100);
            break;
        case PayAnswerOf(kPayCmdLeaveGame):
            ReadAttributes(f, a5, a100);
            cb.RoleLeaveGameResult(s, acc, result, a5, a100);
            break;
        case PayAnswerOf(kPayCmdGetActivityList): {
            std::vector<_ZOR_PaymentActivityItem> items;
            SNetByteReader list(f.Data(), f.Size());
            const uint32_t count = list.Seek(24).U32();
            for (uint32_t i = 0; i < count && list.Left() >= 48; ++i) {
                _ZOR_PaymentActivityItem item{};
                list.Read(item.id).Text(item.name, sizeof item.name);
                for (uint32_t& v : item.values) list.Read(v);
                items.push_back(item);
            }
            cb.GetActivityListResult(s, acc, result, items.empty() ? nullptr : items.data(),
                                     static_cast<uint32_t>(items.size()));
            break;
        }
        case PayAnswerOf(kPayCmdDrawActivity):
            cb.DrawActivityResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdCashExchange):
            cb.CashExchangeResult(s, acc, result, f.At<uint64_t>(24),
                                  static_cast<int32_t>(f.At<uint32_t>(36)));
            break;
        case PayAnswerOf(kPayCmdUserIBPay):
            cb.UserIBPayResult(s, acc, result, f.At<uint64_t>(24), f.At<uint32_t>(44),
                               f.At<uint16_t>(40) != 5);
            break;
        case PayAnswerOf(kPayCmdUserIBUse):
            cb.UserIBUseResult(s, acc, result, f.At<uint64_t>(24));
            break;
        case PayAnswerOf(kPayCmdUserUseItem):
            cb.RoleUseItemResult(s, acc, result);
            break;
        case PayAnswerOf(kPayCmdRolePurchaseRank): {
            std::vector<_ZOR_PaymentRoleRankData> records;
            SNetByteReader list(f.Data(), f.Size());
            const uint32_t count = list.Seek(60).U32();
            for (uint32_t i = 0; i < count && list.Left() >= 44; ++i) {
                _ZOR_PaymentRoleRankData r{};
                list.Read(r.value).Text(r.name, sizeof r.name).Read(r.values[0]).Read(r.values[1]);
                records.push_back(r);
            }
            const std::string role(f.TextAt(24, 32));
            cb.RolePurchaseRankResult(s, acc, result, role.c_str(), f.At<uint32_t>(56),
                                      records.empty() ? nullptr : records.data(),
                                      static_cast<uint32_t>(records.size()));
            break;
        }
        default:
            break;
    }
}

void SPlatformPayment::HandleNotice(const uint8_t* pak, uint32_t len) {
    if (!SPayCrcOk(pak, len)) return LogFault("recharge", "a frame with a wrong CRC was dropped");
    m_RechargeRecvTime = Now();
    // The fields before the reserved field and the CRC; a field outside reads 0.
    SNetByteReader f(pak, len - kPayTrailerLen);
    const uint32_t command = f.At<uint32_t>(kPayCommandAt);
    const uint32_t seq = f.At<uint32_t>(kPaySequenceAt);
    const uint32_t gameId = f.At<uint32_t>(kPayGameIdAt);
    if (command == kPayCmdKeepAlive) {
        SPayPacket answer(24, PayAnswerOf(kPayCmdKeepAlive), seq == kNewSequence ? NextSeq() : seq, m_GameId,
                          m_GateId);
        SendAnswer(answer);
    } else if (command == kPayCmdBind) {
        SPayPacket answer(32, PayAnswerOf(kPayCmdBind), seq == kNewSequence ? NextSeq() : seq, m_GameId,
                          m_GateId);
        answer.Put32(20, f.At<uint32_t>(16) == m_GateId ? 1u : static_cast<uint32_t>(kPayBadGate));
        answer.Put32(24, m_GateId);
        SendAnswer(answer);
    } else if (command == kPayNoticeRecharge) {
        const uint64_t detail = f.At<uint64_t>(20);
        const uint32_t accountId = f.At<uint32_t>(28);
        const uint16_t kind = f.At<uint16_t>(38);
        const uint32_t amount = f.At<uint32_t>(40);
        if (f.At<uint16_t>(36) == 5 && f.At<uint32_t>(16) == m_GateId) {
            if (m_Callback != nullptr)
                m_Callback->UserChargeNotify(accountId, detail, amount, kind == 3, kind == 4, gameId, kind,
                                             seq);
        } else {
            UserChargeResult(-100, accountId, detail, gameId, amount, kind, seq);
        }
    } else if (command == kPayNoticeAudit) {
        if (m_Callback != nullptr)
            m_Callback->UserChargeAuditNotify(f.At<uint32_t>(20), f.At<uint16_t>(30), f.At<uint64_t>(32),
                                              f.At<uint64_t>(40), gameId, seq);
    } else if (command == kPayNoticeAccount) {
        const std::string account(f.TextAt(24, 32));
        const std::string text(f.TextAt(56, kPayMaxPacket));
        if (m_Callback != nullptr)
            m_Callback->CreateOrUpdateUserNotify(f.At<uint32_t>(20), gameId, account.c_str(), text.c_str(),
                                                 seq);
    }
}

bool SPlatformPayment::RequestUp() const {
    return m_Request != nullptr && m_Request->IsConnected();
}

bool SPlatformPayment::SendRequest(SPayPacket& pak, const char* account, uint32_t session) {
    const uint8_t* p = pak.Seal();
    if (!m_Request->Send(p, pak.Size())) return false;
    Cache(SNetByteReader(p, pak.Size()).At<uint32_t>(kPaySequenceAt), account, session);
    return true;
}

void SPlatformPayment::Cache(uint32_t seq, const char* account, uint32_t session) {
    ++m_Info.requestsSent;
    _ZOR_AccountInfo& entry = m_Cache[seq];
    entry.session = session;
    std::snprintf(entry.account, sizeof entry.account, "%s", account);
    entry.sentTime = Now();
}

bool SPlatformPayment::SendAnswer(SPayPacket& pak) {
    if (m_Recharge == nullptr || !m_Recharge->IsConnected()) return false;
    const uint8_t* p = pak.Seal();
    if (!m_Recharge->Send(p, pak.Size())) return false;
    ++m_Info.answersSent;
    return true;
}

bool SPlatformPayment::SendOnlineCount(uint32_t count, uint32_t gameId) {
    if (!RequestUp()) return false;
    SPayPacket pak(40, kPayCmdOnlineCount, NextSeq(), gameId, m_GateId);
    pak.Put32(20, m_GateId);
    pak.Put32(24, 1);
    pak.Put32(28, 1);
    pak.Put32(32, count);
    const uint8_t* p = pak.Seal();
    if (!m_Request->Send(p, pak.Size())) return false;
    ++m_Info.requestsSent;
    return true;
}

bool SPlatformPayment::UserAuthentication(const char* account, const char* text2, const char* ip,
                                          uint16_t port, const char* mac, const char* text6, uint32_t gameId,
                                          uint32_t session, const char* text9, const char* text10,
                                          const char* text11, const char* text12) {
    if (!RequestUp() || !Given(account) || !Given(ip) || !Given(mac)) return false;
    SPayPacket pak(252, kPayCmdUserAuthentication, NextSeq(), gameId, m_GateId);
    pak.PutText(20, account, 32);
    pak.PutText(52, Given(text10) ? text10 : text2, 32);
    const bool t11 = Given(text11), t12 = Given(text12);
    pak.Put8(84, t11 && t12 ? 3 : t11 ? 4 : t12 ? 0 : 1);
    pak.Put8(85, Given(text10) ? 1 : 0);
    pak.Put16(86, port);
    PutAddress(pak, 88, ip);
    pak.PutText(92, text11, 32);
    if (t11) pak.PutText(124, text12, 16);
    pak.PutText(140, mac, 12);
    pak.PutText(152, text9, 32);
    pak.PutText(184, text6, 32);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::JoinUserAuthentication(const char* account, const char* ip, uint16_t port,
                                              const char* mac, uint32_t gameId, int32_t passwordType,
                                              const char* password, int32_t web, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    in_addr addr{};
    uint32_t ip4 = 0;
    if (ip != nullptr && inet_pton(AF_INET, ip, &addr) == 1) ip4 = ntohl(addr.s_addr);
    const uint32_t seq = NextSeq();
    uint8_t buf[kPayMaxPacket];
    char* text = reinterpret_cast<char*>(buf + kPayHeaderLen);
    const size_t room = kPayMaxPacket - kPayHeaderLen;
    const char* client = web != 0 ? "<ClientType>web" : "<ClientType>full";
    const char* m = mac != nullptr ? mac : "";
    // snprintf writes a NUL after the text: the buffer holds one byte more than the packet.
    char formatted[kPayMaxPacket - kPayHeaderLen + 1];
    const int n =
        Given(password)
            ? std::snprintf(formatted, sizeof formatted,
                            "<GWID>%u<GameID>%u<UserIP4>%u<Port>%u<UN>%s<PWType>%u<PW>%s<MAC>%s%s", m_GateId,
                            gameId, ip4, unsigned(port), account, unsigned(passwordType), password, m, client)
            : std::snprintf(formatted, sizeof formatted,
                            "<GWID>%u<GameID>%u<UserIP4>%u<Port>%u<UN>%s<MAC>%s%s", m_GateId, gameId, ip4,
                            unsigned(port), account, m, client);
    if (n < 0 || size_t(n) > room) return false;
    std::memcpy(text, formatted, size_t(n));
    const uint32_t total = kPayHeaderLen + uint32_t(n);
    SNetByteWriter head(buf, kPayHeaderLen);
    head.U16(static_cast<uint16_t>(total)).U8(kPayVersion).U8(0).U32(kPayCmdJoinUserAuthentication).U32(seq);
    head.U32(gameId).U32(m_GateId);
    const bool sent = m_Request->Send(buf, total);
    std::memset(formatted, 0, sizeof formatted);  // the password does not outlive the send
    std::memset(buf, 0, total);
    if (!sent) return false;
    Cache(seq, account, session);
    return true;
}

bool SPlatformPayment::NSRoleCreate(const char* account, uint32_t platformAccountId, const char* roleName,
                                    uint32_t profession, const char* ip, uint16_t port, uint32_t gameId,
                                    uint32_t session) {
    if (!RequestUp() || !Given(account) || !Given(roleName)) return false;
    SPayPacket pak(72, kPayCmdNSRoleCreate, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.PutText(24, roleName, 32);
    PutProfession(pak, 56, profession);
    pak.Put16(58, 1);
    PutAddress(pak, 60, ip);
    pak.Put16(64, port);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::NSRoleRename(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                    const char* newName, uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(64, kPayCmdNSRoleRename, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.Put32(24, roleId);
    pak.PutText(28, newName, 32);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::NSRoleDelete(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                    uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(32, kPayCmdNSRoleDelete, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.Put32(24, roleId);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::NSGroupCreate(const char* account, uint32_t roleId, const char* groupName,
                                     uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(64, kPayCmdNSGroupCreate, NextSeq(), gameId, m_GateId);
    pak.Put32(20, roleId);
    pak.PutText(24, groupName, 32);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::NSGroupDelete(const char* account, uint32_t first, uint32_t second, uint32_t gameId,
                                     uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(32, kPayCmdNSGroupDelete, NextSeq(), gameId, m_GateId);
    pak.Put32(20, second);
    pak.Put32(24, first);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::NSGroupTransfer(const char* account, uint32_t roleId, uint32_t third, uint32_t fourth,
                                       uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(36, kPayCmdNSGroupTransfer, NextSeq(), gameId, m_GateId);
    pak.Put32(20, fourth);
    pak.Put32(24, roleId);
    pak.Put32(28, third);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::EnterGame(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                 uint32_t level, uint32_t profession, uint32_t value6, const char* ip,
                                 uint16_t port, const char* mac, const char* clientText, uint32_t clientKind,
                                 uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account) || !Given(ip) || !Given(mac)) return false;
    SPayPacket pak(132, kPayCmdEnterGame, NextSeq(), gameId, m_GateId);
    pak.Put32(20, m_GateId);
    pak.Put32(24, platformAccountId);
    pak.Put32(28, roleId);
    pak.Put16(32, static_cast<uint16_t>(level));
    PutProfession(pak, 34, profession);
    pak.Put32(36, value6);
    pak.Put16(42, port);
    PutAddress(pak, 44, ip);
    pak.Put32(48, clientKind);
    pak.PutText(52, mac, 12);
    pak.PutText(64, clientText, 32);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::LeaveGame(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                 uint32_t level, uint32_t profession, uint32_t money, uint32_t boundMoney,
                                 uint64_t experience, uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(56, kPayCmdLeaveGame, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.Put32(24, roleId);
    pak.Put8(28, 1);
    pak.Put8(29, static_cast<uint8_t>(profession));
    pak.Put16(30, static_cast<uint16_t>(level));
    pak.Put32(32, m_GateId);
    pak.Put32(36, money);
    pak.Put32(40, boundMoney);
    pak.Put64(44, experience);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::GetActivityList(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                       uint32_t kind, uint32_t level, uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(44, kPayCmdGetActivityList, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.Put32(24, roleId);
    pak.Put32(28, kind);
    pak.Put16(32, static_cast<uint16_t>(level));
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::DrawActivity(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                    uint32_t activityId, const char* text, int32_t count, uint32_t gameId,
                                    uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(76, kPayCmdDrawActivity, NextSeq(), gameId, m_GateId);
    pak.Put32(20, m_GateId);
    pak.Put32(24, platformAccountId);
    pak.Put32(28, roleId);
    pak.Put32(32, activityId);
    pak.PutText(36, text, 32);
    pak.Put32(68, static_cast<uint32_t>(count));
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::CashExchange(const char* account, uint32_t value2, uint32_t value3, uint32_t value4,
                                    uint32_t value5, uint32_t gameId, uint32_t value7, uint64_t value8,
                                    int32_t value9, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(72, kPayCmdCashExchange, NextSeq(), gameId, m_GateId);
    pak.Put64(20, value8);
    pak.Put32(28, value2);
    pak.Put32(32, value3);
    pak.Put32(36, value4);
    pak.Put32(40, value5);
    pak.Put16(44, 5);
    pak.Put16(46, 1);
    pak.Put32(48, static_cast<uint32_t>(value9));
    pak.Put32(52, Now());
    pak.Put32(56, 1);
    pak.Put32(60, gameId);
    pak.Put32(64, value7);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::UserIBPay(const char* account, uint32_t value2, uint32_t value3, uint64_t value4,
                                 uint32_t level, uint32_t profession, const char* ip, const char* text,
                                 uint32_t port, uint32_t value10, uint32_t value11, uint32_t gameId,
                                 uint32_t value13, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(104, kPayCmdUserIBPay, NextSeq(), gameId, m_GateId);
    pak.Put64(20, value4);
    pak.Put32(28, value2);
    pak.Put32(32, value3);
    PutProfession(pak, 36, profession);
    pak.Put16(38, static_cast<uint16_t>(level));
    pak.Put32(40, m_GateId);
    pak.PutText(44, text, 32);
    pak.Put8(76, 1);
    pak.Put16(78, static_cast<uint16_t>(port));
    pak.Put32(80, Now());
    PutAddress(pak, 84, ip);
    pak.Put16(88, value13 == 0 ? 5 : 6);
    pak.Put16(90, 1);
    pak.Put32(92, value10);
    pak.Put32(96, value11);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::UserIBUse(const char* account, uint32_t value2, uint32_t value3, uint64_t value4,
                                 uint32_t level, uint32_t profession, uint32_t gameId, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(48, kPayCmdUserIBUse, NextSeq(), gameId, m_GateId);
    pak.Put32(20, value2);
    pak.Put32(24, value3);
    pak.Put64(28, value4);
    PutProfession(pak, 36, profession);
    pak.Put16(38, static_cast<uint16_t>(level));
    pak.Put32(40, Now());
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::RolePurchaseRank(const char* account, uint32_t headerGameId, const char* text,
                                        uint32_t value4, uint32_t value5, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(64, kPayCmdRolePurchaseRank, NextSeq(), headerGameId, m_GateId);
    pak.PutText(20, text, 32);
    pak.Put32(52, value4);
    pak.Put32(56, value5);
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::UserUseItem(const char* account, uint32_t platformAccountId, uint32_t roleId,
                                   uint32_t gameId, const char* itemText, uint32_t count, int32_t profession,
                                   uint32_t level, uint32_t session) {
    if (!RequestUp() || !Given(account)) return false;
    SPayPacket pak(76, kPayCmdUserUseItem, NextSeq(), gameId, m_GateId);
    pak.Put32(20, platformAccountId);
    pak.Put32(24, roleId);
    pak.PutText(28, itemText, 31);
    pak.Put32(60, count);
    PutProfession(pak, 64, static_cast<uint32_t>(profession));
    pak.Put16(66, static_cast<uint16_t>(level));
    pak.Put32(68, Now());
    return SendRequest(pak, account, session);
}

bool SPlatformPayment::UserChargeResult(int32_t result, uint32_t accountId, uint64_t detailId,
                                        uint32_t gameId, uint32_t balance, uint16_t kind, uint32_t sequence) {
    SPayPacket pak(52, PayAnswerOf(kPayNoticeRecharge), sequence == kNewSequence ? NextSeq() : sequence,
                   gameId, m_GateId);
    pak.Put32(20, static_cast<uint32_t>(result));
    pak.Put64(24, detailId);
    pak.Put32(32, accountId);
    pak.Put32(36, m_GateId);
    pak.Put16(40, 5);
    pak.Put16(42, kind);
    pak.Put32(44, kind == 1 ? balance : 0);
    return SendAnswer(pak);
}

bool SPlatformPayment::UserChargeAuditResult(int32_t result, uint32_t first, uint32_t gameId, uint32_t count,
                                             const _ZOR_CHARGE_INFO* entries, uint32_t sequence) {
    if (entries == nullptr) count = 0;
    if (count > kMaxAuditRecords) count = kMaxAuditRecords;
    SPayPacket pak(40 + 12 * count, PayAnswerOf(kPayNoticeAudit),
                   sequence == kNewSequence ? NextSeq() : sequence, gameId, m_GateId);
    pak.Put32(20, static_cast<uint32_t>(result));
    pak.Put32(24, first);
    pak.Put32(28, m_GateId);
    pak.Put16(32, 5);
    pak.Put16(34, static_cast<uint16_t>(count));
    for (uint32_t i = 0; i < count; ++i) {
        pak.Put64(36 + 12 * i, entries[i].detailId);
        pak.Put32(44 + 12 * i, entries[i].value);
    }
    return SendAnswer(pak);
}

bool SPlatformPayment::CreateOrUpdateUserResult(int32_t result, uint32_t accountId, uint32_t gameId,
                                                uint32_t sequence) {
    (void)accountId;  // the platform knows the account by the notice's sequence number
    SPayPacket pak(28, PayAnswerOf(kPayNoticeAccount), sequence == kNewSequence ? NextSeq() : sequence,
                   gameId, m_GateId);
    pak.Put32(20, static_cast<uint32_t>(result));
    return SendAnswer(pak);
}
