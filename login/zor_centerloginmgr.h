// SCenterLoginMgr: the center's login module (database id 1). It owns the client gate (the
// listening server, started by OpenGate), the pool of login sessions, the map of live
// sessions by id, the registry of logged-in accounts, the login queue that admits sessions
// while the server is full, and the record of signed logins already taken. It keeps both ends
// of the cross-server exchange: the tokens waiting for their client on the target server and,
// on a game server, the exchange cache of accounts whose role is away. It also hears
// the platform's answers and notices (IPaymentCallBack of the payment client it owns): charges,
// audits and account notices go through the account database and are answered; premium-
// currency work the platform has not acknowledged is sent again; leave notices wait in the
// logout cache. With the payment platform off (On=0 in section Payment, the development mode)
// it answers the sessions itself. Center core thread only; the listener settings are given by
// start-up before the center runs.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>

#include "login/zor_cplayersession.h"
#include "login/zor_payment.h"
#include "map/zor_worldpos.h"
#include "runtime/zor_blockalloc.h"
#include "runtime/zor_tcpserver.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "server/zor_logingate.h"

class IProcResult;
class SCPlayer;

// A leave notice waiting for the platform.
struct SLogoutCacheData {
    char account[32];
    uint32_t gameId;
    uint32_t accountId;
    SRoleInfo role;
    uint32_t lastSend;  // seconds; 0 while new
};

// An account whose role is away on the war server (home game server). Its first four fields
// are those of a leave notice.
struct SExchgeCacheData {
    char account[32];
    uint32_t gameId;
    uint32_t accountId;
    SRoleInfo role;
    uint32_t expiry;  // Unix seconds; 0: none
};

// A cross-server exchange token waiting for its client on this (the target) server.
struct SExchgeKeyData {
    char account[32];
    char roleName[17];
    uint8_t zero;
    uint32_t gameId;
    uint32_t accountId;
    uint32_t exemption;
    uint32_t allowance;
    char token[50];   // random 128 bits in the unique-id text form
    uint32_t expiry;  // Unix seconds
    uint32_t fromSvrId;
    int32_t index;  // the asking server on the link: -2 the parent, 0 and above a child
    SWorldPos position;
};

class SCenterLoginMgr : public ICenterLogicModule, public ILoginGate, public IPaymentCallBack {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterLoginMgr;

    static constexpr uint32_t kMaxClientPacket = 8192;
    static constexpr uint32_t kFirstSessionId = 4294966297u;
    static constexpr uint32_t kReQueryMs = 15000;  // unacknowledged work is sent again this often
    static constexpr uint32_t kLeaveBatch = 51;    // leave notices sent in one pass at most
    static constexpr uint32_t kLeaveDelay = 5;     // seconds
    static constexpr uint32_t kMaxAuditRows = 128;
    static constexpr uint32_t kExchgKeyLife = 20;      // seconds a token waits for its client
    static constexpr uint32_t kExchgCacheGrace = 300;  // seconds the cache outlives a lost parent
    static constexpr int32_t kExchgRefusedText = 60;   // player text resource of a failed exchange
    // Sub-commands of the database contexts of the platform's notices and re-queries.
    enum : uint8_t {
        kSubCharge = 4,
        kSubAudit = 5,
        kSubUnAckCashExchg = 6,
        kSubUnAckIBPay = 7,
        kSubUnAckIBUse = 8,
        kSubAccountNotice = 9,
    };

    ~SCenterLoginMgr() override;

    // Creates the session pool, starts the platform client when the platform is on and registers
    // the two time tasks; 0 when one fails (a platform that does not bind stops the start).
    bool Init() override;
    // Closes the gate and the listener and frees every session.
    void Unit() override;
    void NotifyShutdown() override;
    // True once the pending leave notices are gone or 5 seconds have passed since NotifyShutdown.
    bool ShutdownLoop() override;
    void ProcessDbRet(IProcResult* result) override;

    // Starts the client listener and sets the gate flag; false, after logging
    // "Net Open Gate failed", when the listener cannot start.
    bool OpenGate() override;
    // Clears the gate flag: no new connection is taken and every session still in the role
    // phase or before it is taken offline on each pass.
    void CloseGate() override { m_GateOpen = 0; }
    uint32_t IsGateOpen() const { return m_GateOpen; }
    // Players in the worlds; the center's shut-down waits until it is 0.
    uint32_t GetPlayersInWorlds() const override;
    uint32_t GetQueueCnt() const override { return static_cast<uint32_t>(m_Queue.size()); }
    IServer* GetServer() const override { return m_Server; }
    void GetPlayerListCounts(uint32_t& inWorlds, uint32_t& byGame) const override;
    bool GetPaymentStat(uint32_t (&values)[kPaymentStatCount]) const override;

    // The 50 ms pass: a new connection, the sessions, the platform.
    void Active();
    void Active1FPS();
    void ProcessConnection();
    // A session for a connected connection, online at once; null, with the connection shut
    // down, when the pool is full.
    SCPlayerSession* Admit(IConnection* conn);
    void ProcessSessions();
    // Takes a resting session back into the passes (its state changed).
    void WakeSession(SCPlayerSession* session);
    void ProcessPayment();

    uint32_t GenId();
    // A session of the sessions map (a queued session is not found); null when none.
    SCPlayerSession* FindSession(uint32_t id) const;
    void Reg(int32_t gameId, const char* account, SCPlayerSession* session);
    SCPlayerSession* FindReged(int32_t gameId, const char* account) const;
    void Unreg(int32_t gameId, const char* account);
    // "%u%s": the game id in decimal, then the account name.
    static void GenAccKey(const char* account, int32_t gameId, std::string& out);
    // CRC-32 of the name with its terminating zero byte.
    static uint32_t GenAccID(const char* account);
    uint32_t GetSessionCount() const { return static_cast<uint32_t>(m_Sessions.size() + m_Resting.size()); }
    // The system state to the system log: online players, sessions, every process-wide pool.
    void DumpSys() const;
    // The sessions and the roles exchanged: on a war server its waiting tokens, on a game
    // server the accounts whose role is away.
    uint32_t GetTotalOnlineCount() const { return GetSessionCount() + GetExchgCount(); }
    uint32_t GetExchgCount() const;
    IPayment* GetPayment() const { return m_Payment; }
    void ChgLgLine(uint32_t maxPlayers) { m_MaxPlayers = maxPlayers; }
    uint32_t GetMaxPlayers() const { return m_MaxPlayers; }
    // False when the same account and sign time were taken before (kept for twice the
    // allowed window, after which the time check refuses the pair); records it otherwise.
    bool TakeSignedLogin(const char* account, uint32_t signTime);

    // Cross-server exchange on the target server: an exchange request issues a token (or renews
    // the account's token for another kExchgKeyLife seconds) and answers the asking server with
    // it; the empty token refuses a full war server. True when the answer was sent.
    bool OnExchgeSvrReq(uint32_t fromSvrId, const char* account, const char* roleName, uint32_t gameId,
                        uint32_t accountId, const SWorldPos& position, uint32_t exemption,
                        uint32_t allowance);
    bool SendExchgSvrRsp(const char* account, uint32_t gameId, const char* token, int32_t index);
    // Checks and consumes the token of the account (a token is good for one login; an account
    // away from this game server is home again): 1 with the key's values, else 0.
    int32_t ChkTocken(const char* account, uint32_t gameId, const char* token, uint32_t& exemption,
                      uint32_t& allowance, uint32_t& accountId, SWorldPos& position, char* roleName,
                      uint32_t& serverId);
    // Every second: expired tokens go, a child's with the offline notice to it.
    void ProcessExchgeKeyset();
    // The offline notice to child index; false for a negative index or when it cannot be sent.
    bool SendExchgeOffline(const char* account, uint32_t gameId, int32_t index);
    size_t GetExchgKeyCount() const { return m_ExchgKeys.size(); }
    // The waiting token of an account; null when none.
    const SExchgeKeyData* FindExchgKey(const char* account, int32_t gameId) const {
        std::string key;
        GenAccKey(account, gameId, key);
        auto it = m_ExchgKeys.find(key);
        return it != m_ExchgKeys.end() ? &it->second : nullptr;
    }
    // A new token: 16 random bytes written as a unique id's text; false when no randomness.
    static bool MakeExchgToken(char* out, uint32_t size);

    // Cross-server exchange on the home side. ReqExchgSvr asks for a token: a game server asks
    // its war server (with the role name), the war server the player's home server (without it
    // when back is set, so the client sees its role list there); the player gets the refusal
    // text when the request cannot leave. False then.
    bool ReqExchgSvr(SCPlayer* player, const SWorldPos& position, uint32_t back);
    // The token for the online player of the account: the world runs the exchange logout; the
    // empty token refuses.
    void OnExchgRsp(uint32_t svrId, const char* account, uint32_t gameId, const char* token);
    // The account's role has left for the war server: it counts as online here, and a direct
    // login of it is refused, until its exchange ends.
    void RegExchgeSvr(const char* account, uint32_t gameId, uint32_t accountId, const SRoleInfo& role);
    bool IsExchging(const char* account, uint32_t gameId) const;
    // Asks the war server whether the account's role is still there; false when the account is
    // not away or the query cannot be sent.
    bool ReqExchgeState(const char* account, uint32_t gameId);
    // The war server's offline notice: the exchange ends with a leave notice for the platform.
    void OnParentExchgerOffline(const char* account, uint32_t gameId);
    // Every second: the entries whose time has come end with a leave notice.
    void ProcessExchgCache();
    // The link to the war server is up (again): ChkAllExchgeCache.
    void OnParentConnected();
    // The grace of a lost link ends and one state query per account away asks the war server
    // which of them it still has.
    void ChkAllExchgeCache();
    // The link is lost: DlyUnregAllExchgCache.
    void OnParentDisconnected();
    // Every account away ends kExchgCacheGrace seconds from now unless the link returns and
    // the war server says otherwise.
    void DlyUnregAllExchgCache();
    // Ends every exchange with a leave notice (shut-down).
    void UnregAllExchgeCache();
    size_t GetExchgCacheCount() const { return m_ExchgCache.size(); }
    const SExchgeCacheData* FindExchgCache(const char* account, uint32_t gameId) const;

    // Platform requests of the game modules, forwarded to the client with the player id (or the
    // caller's value) as the sequence number; without a platform each returns its fixed value,
    // and league creation and the purchase ranking answer themselves.
    int32_t GetPaymentActivityLs(const char* account, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5,
                                 uint32_t a6, uint32_t a7);
    int32_t DrawPaymentActivity(const char* account, uint32_t a2, uint32_t a3, uint32_t a4, const char* text,
                                int32_t a6, uint32_t a7, uint32_t a8);
    int32_t PaymentUseItem(const char* account, uint32_t a2, uint32_t a3, int32_t a4, uint32_t a5,
                           const char* text, int32_t a7, uint32_t a8, uint32_t a9);
    int32_t ReqSocialCreate(SCPlayer* player, const char* leagueName);
    int32_t ReqSocialDestroy(uint32_t a1, uint32_t a2, uint32_t a3, const char* leagueName);
    int32_t ReqSocialExchange(SCPlayer* player, uint32_t a2, uint32_t a3, const char* text);
    int32_t ReqSocialExchangeDir(const char* name, uint32_t a2, uint32_t a3, uint32_t a4, const char* text);
    int32_t ReqSrhRolePurchaseRank(SCPlayer* player, uint32_t a2, uint32_t a3);

    // Replaces the platform client (tests give a recorder); not owned.
    void SetPayment(IPayment* payment) { m_Payment = payment, m_OwnsPayment = 0; }

    // Stores the role's leave notice for the platform, replacing one of the same account.
    void PayLogout(const char* account, int32_t gameId, uint32_t accountId, const SRoleInfo& role);
    // Sends the leave notices older than kLeaveDelay, at most kLeaveBatch in a pass.
    void ProcessLogutCache();
    size_t GetLogoutCacheSize() const { return m_LogoutCache.size(); }
    void QueryUnAckIBPay();
    void QueryUnAckIBUse();
    void QueryUnAckCashExchg();

    // IPaymentCallBack. Session answers are by session id (also given by the sessions
    // themselves while the platform is off); a session that has gone ignores them.
    uint32_t AddRef() override { return 0; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 0; }
    int32_t EventNotify(_ZOR_PaymentInfo* info) override;
    int32_t UserAuthenticationResult(uint32_t seq, const char* account, int32_t result, uint32_t accountId,
                                     int32_t a5, uint32_t exemption, uint32_t a7, uint32_t a8) override;
    int32_t JoinUserAuthenticationResult(uint32_t seq, const char* account, int32_t result,
                                         uint32_t accountId, uint32_t exemption) override;
    int32_t NSRoleCreateResult(uint32_t seq, const char* account, int32_t result, uint32_t roleId) override;
    int32_t NSRoleRenameResult(uint32_t seq, const char* account, int32_t result) override;
    int32_t NSRoleDeleteResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t NSGroupCreateResult(uint32_t seq, const char* account, int32_t result, uint32_t groupId) override;
    int32_t NSGroupDeleteResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t NSGroupTransferResult(uint32_t, const char*, int32_t) override { return 1; }
    int32_t RoleEnterGameResult(uint32_t seq, const char* account, int32_t result, uint32_t a4,
                                uint32_t allowance) override;
    int32_t RoleLeaveGameResult(uint32_t, const char*, int32_t, uint32_t, uint32_t) override { return 1; }
    int32_t GetActivityListResult(uint32_t seq, const char* account, int32_t result,
                                  _ZOR_PaymentActivityItem* items, uint32_t count) override;
    int32_t DrawActivityResult(uint32_t seq, const char* account, int32_t result) override;
    int32_t CashExchangeResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId,
                               int32_t a5) override;
    int32_t UserIBUseResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId) override;
    int32_t UserIBPayResult(uint32_t seq, const char* account, int32_t result, uint64_t detailId, uint32_t a5,
                            int32_t bound) override;
    int32_t UserChargeNotify(uint32_t accountId, uint64_t detailId, uint32_t amount, uint32_t a4, uint32_t a5,
                             uint32_t gameId, uint16_t value16, uint32_t seq) override;
    int32_t UserChargeAuditNotify(uint32_t first, uint32_t a2, uint64_t from, uint64_t to, uint32_t gameId,
                                  uint32_t seq) override;
    int32_t CreateOrUpdateUserNotify(uint32_t accountId, uint32_t gameId, const char* account,
                                     const char* text, uint32_t seq) override;
    int32_t RolePurchaseRankResult(uint32_t seq, const char* account, int32_t result, const char* roleName,
                                   uint32_t value, _ZOR_PaymentRoleRankData* records,
                                   uint32_t count) override;
    int32_t RoleUseItemResult(uint32_t, const char*, int32_t) override { return 1; }

private:
    bool StartPayment();
    void ProcessDBCharge(IProcResult* result);
    void ProcessDBAudiQuery(IProcResult* result);
    void ProcessDBCreateUpdateRes(IProcResult* result);
    void ProcessDBUncAckIBPay(IProcResult* result);
    void ProcessDBUncAckIBUse(IProcResult* result);
    void ProcessDBUncAckCashExchg(IProcResult* result);
    // Acknowledges premium-currency work the platform took (codes 1, -1460, -1282, -1458).
    int32_t AckPaid(const char* what, int32_t result, uint64_t detailId,
                    int (*ack)(unsigned long long, unsigned char*, unsigned int, int));

    // Runs one session of a pass: the kick test while the gate is closed, then one step.
    void RunSession(SCPlayerSession* session);
    void FreeSession(SCPlayerSession* session);
    // The exchange cache entry becomes a leave notice and is removed.
    void EndExchg(std::map<std::string, SExchgeCacheData>::iterator it);

    IServer* m_Server = nullptr;
    uint32_t m_GateOpen = 0;
    uint32_t m_LastQueueNotice = 0;  // ms
    uint32_t m_ShutdownNotice = 0;   // Unix seconds
    uint32_t m_IdCounter = kFirstSessionId - 1;
    // The sessions map: the sessions the passes visit, in id order, and apart from them the
    // resting ones (nothing to do while the gate is open; all go back when it closes), which
    // every session lookup and count includes.
    std::map<uint32_t, SCPlayerSession*> m_Sessions;
    std::unordered_map<uint32_t, SCPlayerSession*> m_Resting;
    std::map<std::string, SCPlayerSession*> m_Registry;
    std::list<SCPlayerSession*> m_Queue;
    uint32_t m_QueueChanged = 0;
    uint32_t m_MaxPlayers = 0;
    IPayment* m_Payment = nullptr;                         // null: the platform is off
    uint32_t m_OwnsPayment = 0;                            // 1 when m_Payment was made by StartPayment
    int32_t m_LastPayState = 0;                            // the link code EventNotify last logged
    uint32_t m_LastReQuery = 0;                            // ms
    std::map<uint32_t, SLogoutCacheData> m_LogoutCache;    // by platform account id
    std::map<std::string, SExchgeKeyData> m_ExchgKeys;     // by account key
    std::map<std::string, SExchgeCacheData> m_ExchgCache;  // by account key
    std::map<std::string, uint32_t> m_SignedLogins;        // account and sign time -> time taken
    SMiniBlockAlloc m_Pool;
    uint32_t m_PoolCreated = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterLoginMgr* SGetCenterLoginMgr();
