// The messages between the center's map module and the worlds' map side (module id 2 both
// ways): packed little-endian records whose byte 0 is the module id and byte 1 the sub id.
// Each record type writes itself into a caller's buffer (Write returns the length) and reads
// itself from a received message (Read is false for a message shorter than its layout, which
// the receiver drops). UUID texts travel as 50-byte fields, NUL-terminated within them; shared
// blocks as their 64-bit address in this process. Any thread; no state.
#pragma once

#include <cstdint>

#include "server/zor_moduleids.h"

// The first byte of the instance messages both ways: the center's to the map set and the worlds'
// to the center map manager, which the module list gives the same id.
constexpr uint8_t kInstanceModuleId = uint8_t(zormodule::kMapSet.centerId);
static_assert(zormodule::kMapSet.centerId == zormodule::kCenterMapMgr.worldId);
constexpr int32_t kInstUUIDField = 50;
constexpr int32_t kInstValueNum = 4;

// World to center.
enum SInstW2CSub : uint8_t {
    kInstW2CDestroyed = 0,
    kInstW2CUnreged = 1,
    kInstW2CReqRecord = 2,
    kInstW2CReqInstanceID = 3,
    kInstW2CRecycleNotify = 4,
    kInstW2CEchoCreate = 5,
    kInstW2CReqDestroy = 6,
    kInstW2CReset = 7,
    kInstW2CSubNum = 8,
};

// Center to world.
enum SInstC2WSub : uint8_t {
    kInstC2WCreate = 0,
    kInstC2WDestroy = 1,
    kInstC2WReg = 2,
    kInstC2WUnreg = 3,
    kInstC2WIDResponse = 4,
    kInstC2WEchoCreate = 5,
    kInstC2WSubNum = 6,
};

constexpr int32_t kInstKeyMsgLen = 8;
constexpr int32_t kInstRecordMsgLen = 12;
constexpr int32_t kInstResetMsgLen = 8;
constexpr int32_t kInstReqIDMsgLen = 31;
constexpr int32_t kInstRecycleMsgLen = 12;
constexpr int32_t kInstEchoReqMsgLen = 110;
constexpr int32_t kInstCreateMsgLen = 93;
constexpr int32_t kInstRegMsgLen = 16;
constexpr int32_t kInstIDResponseMsgLen = 12;
constexpr int32_t kInstEchoAnswerMsgLen = 6;
// Room for the longest of them.
constexpr int32_t kInstMsgMax = kInstEchoReqMsgLen;

class SCenterInstanceShrData;

// A copy named by template and instance: InstanceDestroyed, InstanceUnreged and
// ReqDestroyInstance from the worlds; DestroyInstance and UnregInstance to them.
struct SInstKeyMsg {
    uint8_t sub = 0;
    uint32_t templateId = 0;  // travels as 16 bits
    uint32_t instanceId = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstKeyMsg& out);
};

// ReqRecordInstance (with the instance) and ResetInstance (without): a player's ticket.
struct SInstTicketMsg {
    uint8_t sub = kInstW2CReqRecord;
    uint32_t playerId = 0;
    uint32_t templateId = 0;
    uint32_t instanceId = 0;  // ReqRecordInstance only
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstTicketMsg& out);
};

// ReqInstanceID: which copy should the player enter.
struct SInstReqIDMsg {
    uint32_t playerId = 0;
    uint32_t templateId = 0;
    int32_t level = -1;  // travels as a signed byte
    uint8_t mode = 0;
    uint8_t create = 0;
    int32_t values[kInstValueNum] = {};
    uint32_t sendTime = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstReqIDMsg& out);
};

// RecycleNotify: a notice for the copy's owner.
struct SInstRecycleMsg {
    uint32_t templateId = 0;
    uint32_t instanceId = 0;
    uint32_t value = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstRecycleMsg& out);
};

// EchoCreateInstance from a world: create a copy for a world-side request.
struct SInstEchoReqMsg {
    uint32_t templateId = 0;
    int32_t level = 0;  // travels as a signed byte
    uint8_t mode = 0;
    char owner[kInstUUIDField] = {};
    uint32_t teamId = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstEchoReqMsg& out);
};

// CreateInstance: the order to the world chosen to host a new copy.
struct SInstCreateMsg {
    uint32_t instanceId = 0;
    uint32_t templateId = 0;
    int32_t level = -1;  // travels as a signed byte
    uint8_t mode = 0;
    uint8_t ownerType = 0;
    int32_t poolIndex = -1;
    uint32_t teamId = 0;
    char owner[kInstUUIDField] = {};
    uint64_t shrData = 0;
    int32_t values[kInstValueNum] = {};
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstCreateMsg& out);
};

// RegInstance: a new copy, told to every world.
struct SInstRegMsg {
    uint32_t instanceId = 0;
    uint32_t templateId = 0;
    uint64_t shrData = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstRegMsg& out);
};

// PlayerInstanceIDResponse: the copy a player should enter, 0 for none.
struct SInstIDResponseMsg {
    uint32_t playerId = 0;
    uint32_t templateId = 0;
    uint32_t instanceId = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstIDResponseMsg& out);
};

// EchoCreateInstance to a world: the id of the copy made for its request, 0 when none.
struct SInstEchoAnswerMsg {
    uint32_t instanceId = 0;
    int32_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, int32_t len, SInstEchoAnswerMsg& out);
};

// A shared block's address as it travels, and back.
uint64_t SInstShrDataAddr(SCenterInstanceShrData* block);
SCenterInstanceShrData* SInstShrDataFromAddr(uint64_t addr);
