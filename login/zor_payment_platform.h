// SPlatformPayment: the payment and account platform client behind IPayment. It owns the
// outgoing pool and the request link it opens to the platform (bound with the gateway
// account, kept alive, reconnected), and the listener of the recharge link, which takes one
// connection from the configured recharge host only. Requests wait in the account cache for
// their answers; answers and notices reach the callback, which it does not own.
// Center core thread only; the network framework's threads move the bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "login/zor_payframe.h"
#include "login/zor_payment.h"

class IClient;
class IConnection;
class IServer;

class SPlatformPayment : public IPayment {
public:
    static constexpr uint32_t kKeepAlive = 10;    // seconds between keep-alives
    static constexpr uint32_t kSilence = 40;      // seconds without a valid packet: link closed
    static constexpr uint32_t kBindWait = 20;     // seconds for a bind answer
    static constexpr uint32_t kCacheExpiry = 21;  // seconds an unanswered request is kept

    using SClock = uint32_t (*)();

    SPlatformPayment();
    virtual ~SPlatformPayment();

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override;
    uint32_t GetRef() override { return 1; }

    // The local address the recharge listener binds (empty: every address); before Start.
    void SetRechargeBindIp(const char* ip) { m_RechargeBindIp = ip != nullptr ? ip : ""; }
    // The seconds clock; the tests step their own.
    void SetClock(SClock clock) { m_Clock = clock; }
    // Runs on links the caller made, as after a Start whose bind was answered: the request
    // link bound, the recharge link taken from the recharge host. For the tests and fuzz
    // targets that feed the links themselves; not with Start.
    void UseLinks(IConnection* request, IConnection* recharge, uint32_t gateId, uint32_t gameId,
                  IPaymentCallBack* callback);
    const char* GetMac() const { return m_Mac; }
    size_t GetCacheSize() const { return m_Cache.size(); }
    // The system error (errno) of the listen or connect that made the last Start fail; 0 when
    // another step failed.
    int GetStartErrno() const { return m_StartErrno; }

    int32_t Start(const char* host, uint16_t port, const char* rechargeHost, uint16_t rechargePort,
                  const char* gatewayAccount, const char* gatewayPassword, uint32_t gateId, uint32_t gameId,
                  IPaymentCallBack* callback, uint32_t first) override;
    int32_t Close() override;
    bool GetPaymentInfo(_ZOR_PaymentInfo& info) override;
    int32_t Process(uint32_t n) override;

    bool SendOnlineCount(uint32_t count, uint32_t gameId) override;
    bool UserAuthentication(const char* account, const char* text2, const char* ip, uint16_t port,
                            const char* mac, const char* text6, uint32_t gameId, uint32_t session,
                            const char* text9, const char* text10, const char* text11,
                            const char* text12) override;
    bool JoinUserAuthentication(const char* account, const char* ip, uint16_t port, const char* mac,
                                uint32_t gameId, int32_t passwordType, const char* password, int32_t web,
                                uint32_t session) override;
    bool NSRoleCreate(const char* account, uint32_t platformAccountId, const char* roleName,
                      uint32_t profession, const char* ip, uint16_t port, uint32_t gameId,
                      uint32_t session) override;
    bool NSRoleRename(const char* account, uint32_t platformAccountId, uint32_t roleId, const char* newName,
                      uint32_t gameId, uint32_t session) override;
    bool NSRoleDelete(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t gameId,
                      uint32_t session) override;
    bool NSGroupCreate(const char* account, uint32_t roleId, const char* groupName, uint32_t gameId,
                       uint32_t session) override;
    bool NSGroupDelete(const char* account, uint32_t first, uint32_t second, uint32_t gameId,
                       uint32_t session) override;
    bool NSGroupTransfer(const char* account, uint32_t roleId, uint32_t third, uint32_t fourth,
                         uint32_t gameId, uint32_t session) override;
    bool EnterGame(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t level,
                   uint32_t profession, uint32_t value6, const char* ip, uint16_t port, const char* mac,
                   const char* clientText, uint32_t clientKind, uint32_t gameId, uint32_t session) override;
    bool LeaveGame(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t level,
                   uint32_t profession, uint32_t money, uint32_t boundMoney, uint64_t experience,
                   uint32_t gameId, uint32_t session) override;
    bool GetActivityList(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t kind,
                         uint32_t level, uint32_t gameId, uint32_t session) override;
    bool DrawActivity(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t activityId,
                      const char* text, int32_t count, uint32_t gameId, uint32_t session) override;
    bool CashExchange(const char* account, uint32_t value2, uint32_t value3, uint32_t value4, uint32_t value5,
                      uint32_t gameId, uint32_t value7, uint64_t value8, int32_t value9,
                      uint32_t session) override;
    bool UserIBPay(const char* account, uint32_t value2, uint32_t value3, uint64_t value4, uint32_t level,
                   uint32_t profession, const char* ip, const char* text, uint32_t port, uint32_t value10,
                   uint32_t value11, uint32_t gameId, uint32_t value13, uint32_t session) override;
    bool UserIBUse(const char* account, uint32_t value2, uint32_t value3, uint64_t value4, uint32_t level,
                   uint32_t profession, uint32_t gameId, uint32_t session) override;
    bool UserChargeResult(int32_t result, uint32_t accountId, uint64_t detailId, uint32_t gameId,
                          uint32_t balance, uint16_t kind, uint32_t sequence) override;
    bool UserChargeAuditResult(int32_t result, uint32_t first, uint32_t gameId, uint32_t count,
                               const _ZOR_CHARGE_INFO* entries, uint32_t sequence) override;
    bool CreateOrUpdateUserResult(int32_t result, uint32_t accountId, uint32_t gameId,
                                  uint32_t sequence) override;
    bool RolePurchaseRank(const char* account, uint32_t headerGameId, const char* text, uint32_t value4,
                          uint32_t value5, uint32_t session) override;
    bool UserUseItem(const char* account, uint32_t platformAccountId, uint32_t roleId, uint32_t gameId,
                     const char* itemText, uint32_t count, int32_t profession, uint32_t level,
                     uint32_t session) override;
    void Reconnection() override;

private:
    uint32_t Now() const { return m_Clock(); }
    uint32_t NextSeq() { return ++m_Seq; }
    void Notify();
    // A frame of a link ("request" or "recharge") that cannot be taken: one line in the core's
    // log. ReadFault logs a reader's refusal and tells whether there was one.
    static void LogFault(const char* link, const char* what);
    static bool ReadFault(const char* link, int32_t readResult);
    bool RequestUp() const;
    // Sends a sealed request and caches it under its sequence number.
    bool SendRequest(SPayPacket& pak, const char* account, uint32_t session);
    // Enters a queued request into the account cache and counts it.
    void Cache(uint32_t seq, const char* account, uint32_t session);
    bool SendAnswer(SPayPacket& pak);
    void CloseRequest(int32_t code);
    void ClearRequest();
    bool ProcessRequest();
    bool ProcessRecharge();
    void DropExpired();
    // Waits up to kBindWait seconds for the answer of command on the request link: its result, 0
    // when another packet came or the link went down, kPayTimeout when none came.
    int32_t AwaitAnswer(uint32_t command);
    bool SendBind(uint8_t reconnect);
    void HandleAnswer(const uint8_t* pak, uint32_t len);
    void HandleNotice(const uint8_t* pak, uint32_t len);

    uint32_t m_GameId = 0xFFFFFFFFu;
    uint32_t m_GateId = 0xFFFFFFFFu;
    uint16_t m_Port = 65535;
    char m_Host[20] = {};
    uint16_t m_RechargePort = 0;
    char m_RechargeHost[20] = {};
    std::string m_RechargeBindIp;
    char m_GatewayAcc[32] = {};
    char m_GatewayPwd[32] = {};  // sent in the bind only, never logged
    char m_Mac[13] = {};
    IClient* m_Client = nullptr;
    IConnection* m_Request = nullptr;
    IServer* m_RechargeServer = nullptr;
    IConnection* m_Recharge = nullptr;
    IPaymentCallBack* m_Callback = nullptr;
    _ZOR_PaymentInfo m_Info = {};
    uint32_t m_KeepAliveTime = 0;
    uint32_t m_RequestRecvTime = 0;  // also the time of the last connect attempt
    uint32_t m_RechargeRecvTime = 0;
    uint32_t m_Unbound = 1;
    int m_StartErrno = 0;
    uint32_t m_BindSent = 0;
    uint32_t m_Seq = 0;
    std::map<uint32_t, _ZOR_AccountInfo> m_Cache;
    SPayReader m_RequestReader;
    SPayReader m_RechargeReader;
    SClock m_Clock;
};
