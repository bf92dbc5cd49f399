// The constellation messages: the client family 138, the center's speed-match result to the world module
// (id 13) and the context of the birthday store (database result id 9). Little-endian, packed. Any
// thread; no state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "server/zor_moduleids.h"

namespace constellproto {

constexpr uint8_t kClientFamily = 138;
constexpr uint8_t kCenterId = uint8_t(zormodule::kConstellationMgr.centerId);
constexpr uint8_t kDbId = uint8_t(zormodule::kConstellationMgr.dbId);

enum SConstellClientSub : uint8_t {
    kClientFortune = 0,
    kClientSpeedMatch = 1,
    kClientStampState = 2,
    kClientSyncAttr = 3,
};

constexpr size_t kFortuneLen = 15;
constexpr size_t kStampStateLen = 26;
constexpr size_t kSyncRec = 5;
// Center [13][0]: [2] player id, [6] three 28-byte match records; to the client as [138][1] with
// the 84 record bytes.
constexpr size_t kSpeedMatchLen = 90;
constexpr size_t kSpeedMatchBody = 84;
constexpr uint8_t kCenterSpeedMatch = 0;
// Database sub-kind 0: [9][0][player id][birthday].
constexpr uint8_t kDbBirthday = 0;
constexpr uint32_t kBirthdayCtxLen = 10;

}  // namespace constellproto
