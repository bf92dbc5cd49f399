// The center's login message to a world's player transport (module 4, sub 0), which hands
// the world a player: the player id, the role's UUID (50-byte field), the client connection
// and the shared block as their addresses in this process, the role name (17) and account
// (32) fields, and the position to enter at (map, instance, x, y, z). Texts are NUL-ended
// within their fields; integers little-endian. Any thread; no state.
#pragma once

#include <cstdint>

#include "map/zor_worldpos.h"
#include "server/zor_moduleids.h"

class IConnection;
class SCWPlayerShrData;

constexpr uint8_t kWorldTransportModule = uint8_t(zormodule::kWorldPlayerTransport.centerId);
constexpr uint8_t kTransLoginSub = 0;
constexpr uint32_t kLoginMsgLength = 141;
constexpr uint32_t kTransUUIDField = 50;
constexpr uint32_t kTransNameField = 17;
constexpr uint32_t kTransAccountField = 32;

struct SLoginTransMsg {
    uint32_t playerId = 0;
    char uuid[kTransUUIDField] = {};
    IConnection* connection = nullptr;
    SCWPlayerShrData* shr = nullptr;
    char name[kTransNameField] = {};
    char account[kTransAccountField] = {};
    SWorldPos pos;

    // Writes the whole message into out (room for kLoginMsgLength bytes); texts too long for
    // their fields are cut.
    void Write(uint8_t* out) const;
    // False for a message shorter than the layout (it carries addresses: nothing is read then).
    static bool Read(const uint8_t* msg, int32_t len, SLoginTransMsg& out);
};

// Texts of a refused transport.
constexpr int32_t kStrLevelLow = 34;
constexpr int32_t kStrNoFreeTrans = 55;
