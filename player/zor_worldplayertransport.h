// SWorldPlayerTransport: the world's player transport module (center id 4) and the script
// global "Trans". It takes the center's login message and brings the player online, carries
// a player's transfer to another world through the center, adopts a player transferred in,
// and runs the logout of every player leaving the world with its final save, one at a time,
// each within a deadline. World core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "player/zor_transportproto.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

// A transfer out of this world: 0 requested, 1 confirmed by the center.
struct SWPlayerTransOutRoutine {
    uint32_t playerId = 0;
    int32_t playerIndex = -1;
    uint32_t mapTemplateId = 0;
    uint32_t instanceId = 0;
    uint32_t state = 0;
};

// A logout: 0 waiting, 1 final save running; deadline in Unix seconds.
struct SWPlayerLogoutRoutine {
    uint32_t playerId = 0;
    uint32_t state = 0;
    uint32_t deadline = 0;
};

class SWorldPlayerTransport : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldPlayerTransport;

    ~SWorldPlayerTransport() override;
    // Publishes the module as the script global "Trans" and registers the task (every
    // 10 ms; it works every 30 ms, every call while the world prepares to shut down).
    bool Init() override;
    void Unit() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // The center's 141-byte login message: 1 when the player is loading; a message that is
    // too short is refused.
    int32_t ProcessLoginTrans(const uint8_t* data, int32_t length);
    // The scripts' form: a script holds no message, and a number is never read as an address,
    // so a script's call logs in nobody and answers 0.
    int32_t ProcessLoginTrans(double data, int32_t length) const;
    // A player of this world asks to move to a map on another world.
    bool ReqTransToMap(int32_t playerIndex, uint32_t mapTemplateId, uint32_t instanceId);
    // The center's answer to "Trans:BeginTrans" (script method).
    void BeginRet(uint32_t playerId, uint32_t ok);
    // The center hands this world a player of the pool (script method).
    void Trans(int32_t playerIndex, uint32_t instanceId);
    void NotiTransDone(uint32_t playerId);
    void ReqLogout(uint32_t playerId);
    // 1 transferring out, 2 logging out, else 0.
    int32_t TransState(uint32_t playerId) const;
    // Resets the count of logouts in progress (script method).
    void CleanLoad() { m_LogoutLoad = 0; }
    int32_t GetLogoutLoad() const { return m_LogoutLoad; }

    // The task; force runs it whatever the time since the last run.
    void PrcocessTask(bool force);

    bool SendBeginTrans(uint32_t playerId, uint32_t mapTemplateId, uint32_t instanceId);
    bool SendExcTrans(uint32_t playerId, int32_t playerIndex, uint32_t mapTemplateId, uint32_t instanceId);
    bool SendEndTrans(uint32_t playerId);
    bool SendReqLogout(uint32_t playerId, int32_t reason);

private:
    // True when the pass must end here (a transferred player vanished).
    bool TransOutPass();
    void LogoutPass(uint32_t now);

    std::map<uint32_t, SWPlayerTransOutRoutine> m_TransOut;
    std::map<uint32_t, SWPlayerLogoutRoutine> m_Logouts;
    int32_t m_LogoutLoad = 0;  // logouts whose final save runs
    uint32_t m_LastRun = 0;    // ms
};

// The calling world core's module; null off the world threads.
SWorldPlayerTransport* SGetWorldPlayerTransport();
