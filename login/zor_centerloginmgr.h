// SCenterLoginMgr: the center's login module (database id 1). It owns the client gate (the
// listening server, started by OpenGate), the pool of login sessions, the map of live
// sessions by id, the registry of logged-in accounts, the login queue that admits sessions
// while the server is full, and the record of signed logins already taken. It also hears
// the platform's answers; with the payment platform off (On=0 in section Payment, the
// development mode) it answers the sessions itself. Center core thread only; the listener
// settings are given by start-up before the center runs.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>

#include "runtime/zor_blockalloc.h"
#include "runtime/zor_tcpserver.h"
#include "server/zor_logicmodule.h"
#include "server/zor_logingate.h"

class IPayment;
class SCPlayerSession;

class SCenterLoginMgr : public ICenterLogicModule, public ILoginGate {
public:
    static constexpr uint32_t kMaxClientPacket = 8192;
    static constexpr uint32_t kFirstSessionId = 4294966297u;

    ~SCenterLoginMgr() override;

    // Creates the session pool and registers the two time tasks; 0 when one fails or when the
    // platform is switched on (this server has no platform client).
    bool Init() override;
    // Closes the gate and the listener and frees every session.
    void Unit() override;
    void NotifyShutdown() override;
    // 1 once the pending leave notices are gone or 5 seconds have passed since NotifyShutdown.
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

    // The 50 ms pass: a new connection, the sessions, the platform.
    void Active();
    void Active1FPS();
    void ProcessConnection();
    // A session for a connected connection, online at once; null, with the connection shut
    // down, when the pool is full.
    SCPlayerSession* Admit(IConnection* conn);
    void ProcessSessions();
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
    uint32_t GetSessionCount() const { return static_cast<uint32_t>(m_Sessions.size()); }
    uint32_t GetTotalOnlineCount() const { return GetSessionCount(); }
    IPayment* GetPayment() const { return m_Payment; }
    void ChgLgLine(uint32_t maxPlayers) { m_MaxPlayers = maxPlayers; }
    uint32_t GetMaxPlayers() const { return m_MaxPlayers; }
    // False when the same account and sign time were taken before (kept for twice the
    // allowed window, after which the time check refuses the pair); records it otherwise.
    bool TakeSignedLogin(const char* account, uint32_t signTime);

    // The platform's answers, by session id; also given by the sessions themselves while the
    // platform is off. A session that has gone ignores them.
    void UserAuthenticationResult(uint32_t sessionId, const char* account, int32_t result, uint32_t accountId,
                                  uint32_t exemption);
    void NSRoleCreateResult(uint32_t sessionId, int32_t result, uint32_t roleId);
    void NSRoleRenameResult(uint32_t sessionId, int32_t result);
    void RoleEnterGameResult(uint32_t sessionId, int32_t result, uint32_t allowance);
    // The role's leave notice to the platform; nothing while the platform is off.
    void PayLogout(const char* account, int32_t gameId, uint32_t accountId, const void* role) {
        (void)account, (void)gameId, (void)accountId, (void)role;
    }

private:
    // Runs one session of a pass: the kick test while the gate is closed, then one step.
    void RunSession(SCPlayerSession* session);
    void FreeSession(SCPlayerSession* session);

    IServer* m_Server = nullptr;
    uint32_t m_GateOpen = 0;
    uint32_t m_LastQueueNotice = 0;  // ms
    uint32_t m_ShutdownNotice = 0;   // Unix seconds
    uint32_t m_IdCounter = kFirstSessionId - 1;
    std::map<uint32_t, SCPlayerSession*> m_Sessions;
    std::map<std::string, SCPlayerSession*> m_Registry;
    std::list<SCPlayerSession*> m_Queue;
    uint32_t m_QueueChanged = 0;
    uint32_t m_MaxPlayers = 0;
    IPayment* m_Payment = nullptr;                   // null: the platform is off
    std::map<std::string, uint32_t> m_SignedLogins;  // account and sign time -> time taken
    SMiniBlockAlloc m_Pool;
    uint32_t m_PoolCreated = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterLoginMgr* SGetCenterLoginMgr();
