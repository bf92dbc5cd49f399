// SCPlayerSession: one client connection on the center from the moment the gate accepts it
// until it ends: the login packet, the account check, the login queue, the role list with
// creation, deletion, renaming and selection, the time the player plays (idle while a world
// owns the connection), the return to the role list and the final leave. A table-driven
// machine of 15 states stepped by the login manager every 50 ms and fed with database
// results. It owns nothing but its fields; the connection belongs to the network server and
// is shut down by Unit. Center core thread only.
#pragma once

#include <cstdint>

#include "login/zor_loginproto.h"
#include "map/zor_worldpos.h"

class IConnection;
class IProcResult;
class SCPlayer;

// Session states.
enum SCPlayerSessionState : int32_t {
    kSessFree = 0,
    kSessWaitLogin = 1,
    kSessWaitQueue = 2,
    kSessWaitAuth = 3,
    kSessWaitPayCreate = 4,
    kSessWaitPayEnter = 5,
    kSessWaitReq = 6,
    kSessWaitDelete = 7,
    kSessWaitCreate = 8,
    kSessWaitList = 9,
    kSessWaitPayRename = 10,
    kSessWaitRename = 11,
    kSessPlaying = 12,
    kSessShutWait = 13,
    kSessLeaving = 14,
    kSessStateNum = 15
};

// Role flags.
constexpr uint32_t kRoleSelectable = 1;
constexpr uint32_t kRoleDeletable = 2;

// One role of the account as the session lists it.
struct SRoleInfo {
    char name[17];
    uint32_t roleId;
    char uuid[50];
    int32_t lastMap;
    uint32_t zero;  // always 0, passed on to the platform's enter-game request
    uint32_t flags;
    int32_t level;
    int32_t profession;
    int32_t money;
    int32_t bindMoney;
    uint64_t exp;
    uint32_t locked;
};

// The account block of a role entering the game, handed to the center player manager.
struct SAccountData {
    int32_t gameId;
    char account[32];
    uint32_t accountId;
    uint32_t roleId;
    uint32_t exemption;
    uint32_t allowance;
    uint32_t clientType;
    uint32_t serverId;
    int32_t dbSelector;
    uint32_t exchangedHere;
};

// Database contexts of the role phase: [1][sub][u32 session id]...
enum SSessionDbSub : uint8_t {
    kSubRoleList = 0,
    kSubCreateRole = 1,
    kSubDeleteRole = 2,
    kSubRenameRole = 3,
    kSubAccountRes = 9  // the account record written after the login was accepted
};
constexpr uint32_t kCtxAccountLen = 6;
// Most contexts go on with the account (a 32-byte field), then their own body.
constexpr uint32_t kCtxAccountField = 32;
constexpr uint32_t kCtxBodyAt = kCtxAccountLen + kCtxAccountField;
constexpr uint32_t kCtxRoleListLen = 42;
constexpr uint32_t kCtxCreateLen = 117;
constexpr uint32_t kCtxDeleteLen = 42;
constexpr uint32_t kCtxRenameLen = 38;

// Professions 0..3 have a start map in the player configuration; others are refused.
constexpr int32_t kCreatableProfessions = 4;
constexpr int32_t kRolesPerPage = 5;

class SCPlayerSession {
public:
    using StateFn = int32_t (SCPlayerSession::*)();
    using EventFn = int32_t (SCPlayerSession::*)(int32_t event, void* data);
    struct SStateEntry {
        StateFn fn;
        EventFn handler;
        uint32_t timeout;  // seconds; 0xFFFFFFFF none
        uint32_t entered;  // Unix seconds
    };

    SCPlayerSession();

    // 0 for a zero id or a null connection.
    int32_t Init(uint32_t id, IConnection* connection);
    // Shuts the connection down and forgets it.
    void Unit();
    void Online();
    void Runtine();
    // A pass has nothing to do for the session while the gate is open: its state neither acts
    // nor times out (playing, or waiting for the platform's answer to a renaming). The login
    // manager leaves such a session out of its passes until its state changes.
    bool IsIdleState() const;
    // Set by the login manager while it keeps the session out of its passes; a change of
    // state asks the manager to take it back.
    void SetResting(bool resting) { m_Resting = resting; }
    bool IsResting() const { return m_Resting; }
    void ProcessDBRet(IProcResult* result);
    bool CanKick() const { return m_State <= kSessWaitRename; }
    void Offline(SCPlayer* player);
    void DlyShut(int32_t code);
    void ToShut(int32_t code);
    void OnQueueChged(int32_t position);
    void OnQueueDone();

    void OnPayAuthResult(int32_t result, uint32_t accountId, uint32_t exemption);
    void OnPayCreateResult(int32_t result, uint32_t roleId);
    void OnPayRenmaeResult(int32_t result);
    void OnPayEnterGameResult(int32_t result, uint32_t allowance);

    void ReturnToRoleLs(SCPlayer* player);
    void ExcExchgeSvr(SCPlayer* player);

    int32_t SendPackToClient(const uint8_t* data, int32_t length);
    void SendResultToClient(int32_t code, int32_t value);

    uint32_t GetId() const { return m_Id; }
    int32_t GetState() const { return m_State; }
    const char* GetAccount() const { return m_Account; }
    int32_t GetDbSelector() const { return m_DbSelector; }
    int32_t GetListedCount() const { return m_ListedCount; }
    const SRoleInfo& GetRole(int32_t index) const { return m_Roles[index]; }
    IConnection* GetConnection() const { return m_Connection; }

private:
    void Enter(int32_t state);
    void Step();
    void SwitchTo(int32_t state);
    void PaymentChkLogout(SCPlayer* player);
    void CopyPlayerToRole(SCPlayer* player);
    void ChkAccValid(const char* where);

    // The login packet and its branches.
    int32_t StateDef() { return -1; }
    int32_t StateWaitClientAcceptPwd();
    int32_t CheckSignedLogin(const uint8_t* pak, int32_t& signedLogin);
    int32_t StateWaitQueue();
    int32_t StateStay() { return -1; }
    // The waiting states whose state function only stays: each names the one stay function.
    static constexpr StateFn StateWaitPayVeryfy = &SCPlayerSession::StateStay;
    static constexpr StateFn StateWaitDelRoleResult = &SCPlayerSession::StateStay;
    static constexpr StateFn StateWaitCretRoleResult = &SCPlayerSession::StateStay;
    static constexpr StateFn StateWaitListRoleResult = &SCPlayerSession::StateStay;
    static constexpr StateFn StateWaitPaymentRename = &SCPlayerSession::StateStay;
    static constexpr StateFn StatePlaying = &SCPlayerSession::StateStay;
    int32_t StateWaitPayVeryfyEventHandler(int32_t event, void* data);
    int32_t StateShutWait();
    int32_t StateLeaving();

    // The role phase.
    int32_t StateWaitReq();
    int32_t StateWaitListRoleResultEventHandler(int32_t event, void* data);
    int32_t SStateWaitCretroleEventHandler(int32_t event, void* data);
    int32_t StateWaitDelroleResEventHandler(int32_t event, void* data);
    int32_t StateWaitRenameEventHandler(int32_t event, void* data);
    void FetchRoleList(int32_t page);
    int32_t FindRolePos(const char* name) const;
    int32_t SelectRole(const char* name, uint32_t& done);
    int32_t DoSelect(int32_t index, uint32_t& done);
    uint32_t CreateRole(int32_t profession, int32_t sex, int32_t a, int32_t b, int32_t c, const char* name);
    uint32_t DelRole(const char* name, const uint8_t* extra);
    uint32_t RenameRole(const char* oldName, const char* newName);
    void SendRoleList(const uint8_t* entries, int32_t count);
    // The platform's answer to a creation or a renaming: true when it is 1 and the session
    // waits in state waiting; otherwise the refusal (code 17, back to the list) or the answer
    // out of place (the session ends) is handled here.
    bool TakePlatformAnswer(int32_t waiting, int32_t result);
    // The context head [1][sub][u32 session id] followed by zeros.
    void CtxHead(uint8_t* ctx, uint32_t len, uint8_t sub) const;

    uint32_t m_Id = 0;
    int32_t m_State = kSessFree;
    int32_t m_TimeoutState = kSessShutWait;
    bool m_Resting = false;
    SCPlayerSession* m_Owner = nullptr;
    SStateEntry m_Table[kSessStateNum];
    IConnection* m_Connection = nullptr;
    int32_t m_GameId = -1;
    uint32_t m_ClientType = 0;
    char m_Account[32] = {};
    uint32_t m_AccountId = 0xFFFFFFFFu;
    uint32_t m_Exemption = 0xFFFFFFFFu;
    uint32_t m_Allowance = 18000;
    uint32_t m_SignMode = 0;
    uint32_t m_SelectStart = 0;
    uint32_t m_ShutTime = 0;
    int32_t m_ListedCount = 0;
    int32_t m_TotalCount = 0;
    uint32_t m_CurPage = 0;
    SRoleInfo m_Roles[36] = {};
    char m_Mac[256] = {};
    char m_ClientText[256] = {};
    uint32_t m_QueueActivity = 0;
    uint32_t m_ServerId = 0;
    int32_t m_DbSelector = -1;
    char m_ExchangeRole[32] = {};
    uint32_t m_CrossLogin = 0;
    SWorldPos m_WorldPos;
    uint32_t m_ExchangedHere = 0;
    char m_PeerText[256] = {};
    uint32_t m_PeerAddress = 0;
    uint32_t m_Locked = 0;
    int32_t m_SelectedRole = -1;
    struct {
        int32_t profession, sex, a, b, c;
        char name[17];
    } m_Create = {};
    struct {
        char oldName[17], newName[17];
        uint32_t roleId;
        char uuid[50];
    } m_Rename = {};
};
