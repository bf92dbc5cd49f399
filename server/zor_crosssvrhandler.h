// ICrossSvrHandler: what the cross-server link hands on to the center's modules (login,
// players, leagues, battle race, cross-server sign-up) and to the center's scripts, and
// SCenterCrossSvrHandler, the handler of a running center; its account exchange, parent link
// events, league war messages and child connections are defined by the assembly, which reaches
// the login and league modules. SCrossGateCall runs a script call
// that came over the link: only a function stored in the global table "CrossGate" itself
// is reached. Called on the center core's thread only.
#pragma once

#include <cstdint>

#include "script/zor_scriptenv.h"
#include "server/zor_crosssvrmsg.h"

constexpr const char* kCrossGateTable = "CrossGate";

class ICrossSvrHandler {
public:
    // A script call message (kind 1); child is -1 for a call from the parent.
    virtual void OnScriptCall(int32_t child, const uint8_t* msg, uint32_t len) = 0;
    // The account exchange; fromSvrId is the sender's server id.
    virtual void OnExchgeSvrReq(uint32_t fromSvrId, const SCrossExchgReq& req) = 0;
    virtual void OnExchgRsp(uint32_t fromSvrId, const SCrossExchgAnswer& rsp) = 0;
    virtual void OnParentExchgerOffline(const SCrossExchgAnswer& offline) = 0;
    // War server: whether the login manager has a session for (gameId, account), and the
    // exchange offline message to a child.
    virtual bool IsAccountReged(uint32_t gameId, const char* account) = 0;
    virtual void SendExchgeOffline(const char* account, uint32_t gameId, int32_t child) = 0;
    // Whole messages of the player, league and battle-race modules.
    virtual void OnGameSvrPlayerMsg(int32_t child, const uint8_t* msg, uint32_t len) = 0;
    virtual void OnWarSvrPlayerMsg(const uint8_t* msg, uint32_t len) = 0;
    virtual void OnLgWarInfo(const uint8_t* msg, uint32_t len) = 0;
    virtual void OnBattleRaceMsg(const uint8_t* msg, uint32_t len) = 0;
    // A child registered (the league manager, then the battle-race manager are told) or lost
    // (the player manager, then the remote sign-up manager).
    virtual void OnChildConnected(int32_t child) = 0;
    virtual void OnChildDisconnected(int32_t child) = 0;
    // Game server: the parent link is up, after the registration was sent (the login
    // manager's pending exchanges are queried), or lost.
    virtual void OnParentConnected() = 0;
    virtual void OnParentDisconnected() = 0;

protected:
    ~ICrossSvrHandler() = default;
};

class SCenterCrossSvrHandler : public ICrossSvrHandler {
public:
    void OnScriptCall(int32_t child, const uint8_t* msg, uint32_t len) override;
    void OnExchgeSvrReq(uint32_t fromSvrId, const SCrossExchgReq& req) override;
    void OnExchgRsp(uint32_t fromSvrId, const SCrossExchgAnswer& rsp) override;
    void OnParentExchgerOffline(const SCrossExchgAnswer& offline) override;
    bool IsAccountReged(uint32_t gameId, const char* account) override;
    void SendExchgeOffline(const char* account, uint32_t gameId, int32_t child) override;
    void OnGameSvrPlayerMsg(int32_t child, const uint8_t* msg, uint32_t len) override;
    void OnWarSvrPlayerMsg(const uint8_t* msg, uint32_t len) override;
    void OnLgWarInfo(const uint8_t* msg, uint32_t len) override;
    void OnBattleRaceMsg(const uint8_t* msg, uint32_t len) override;
    void OnChildConnected(int32_t child) override;
    void OnChildDisconnected(int32_t child) override;
    void OnParentConnected() override;
    void OnParentDisconnected() override;
};

// Runs a link script call (u16 kind, u8 name length n, the name and its NUL, packed values)
// in env: the function CrossGate[name], read raw (no metatable, no path), called with the
// unpacked values. False when the message is malformed, the name is not a function of the
// table, the values cannot be unpacked or the script fails; the stack is left as it was.
bool SCrossGateCall(IScriptEnv* env, const uint8_t* msg, uint32_t len);
// The child slot whose script call the center is running, -1 while none is (or it came from
// the parent): what a call's own link says, whatever its arguments claim.
int32_t SGetCrossCallChild();
