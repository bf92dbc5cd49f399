// SCenterPlayerTransport: the center module that puts a player into a world and moves
// players between worlds (script global "Trans" of the center). It sends the 141-byte login
// message that hands a world the player's connection and shared block, and answers the
// worlds' transfer calls. It keeps no data: it works on the center player records. Center
// core thread only.
#pragma once

#include <cstdint>

#include "map/zor_worldpos.h"
#include "player/zor_transportproto.h"
#include "server/zor_logicmodule.h"

class SCPlayer;

// The login message, center to world.
constexpr uint32_t kLoginToWorldLen = kLoginMsgLength;

class SCenterPlayerTransport : public ICenterLogicModule {
public:
    ~SCenterPlayerTransport() override;

    // Publishes the module as the script global "Trans"; false, after logging
    // "SCPlayerTransport Init failed", when it cannot.
    bool Init() override;

    bool CanTransTo(uint32_t map) const { return (void)map, true; }
    bool LoginToWorld(uint32_t playerId, const SWorldPos& pos);
    bool SendPlayerLoginWorld(SCPlayer* player, uint32_t world, const SWorldPos& pos);
    // Fills the login message of player and pos into out (141 bytes).
    static void BuildLoginMsg(SCPlayer* player, const SWorldPos& pos, uint8_t* out);

    // Script methods.
    void BeginTrans(uint32_t playerId, uint32_t world, uint32_t map, uint32_t instance);
    void ExcTrans(uint32_t playerId, int32_t poolIndex, uint32_t map, uint32_t instance);
    void EndTrans(uint32_t playerId, uint32_t world);
    void ReqLogout(uint32_t playerId, int32_t reason);

    bool SendTransReqRet(uint32_t playerId, uint32_t world, uint32_t ok);
    bool SendPlayerTransWorld(int32_t poolIndex, uint32_t world, uint32_t instance);
};

// The center core's module; null without a center core. Center thread.
SCenterPlayerTransport* SGetCenterPlayerTransport();
