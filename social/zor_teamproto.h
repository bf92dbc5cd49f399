// The team channel: the center's binary team messages to a world (module 6, sub-ids 0 to 8),
// the world's Enter message to the center (module 5), and the team packets (family 128) a world
// builds for its clients from them; their ids, offsets and lengths, and the writers of the
// records they share (the 26-byte member record, the 37-byte runtime block). Plain constants
// and functions; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/zor_bytecodecfwd.h"
#include "server/zor_moduleids.h"

namespace teamproto {

// Center to world (world team module 6).
constexpr uint8_t kCenterModule = uint8_t(zormodule::kWorldTeamAgentMgr.centerId);
constexpr uint8_t kCAddMember = 0;  // u32 receiver, member record
constexpr uint8_t kCJoin =
    1;  // u32 joiner, u32 team, u8 mode|role, u8 pick|line, u8 group, u8 mark, N records
constexpr uint8_t kCRuntime = 2;    // u32 member, u32 team, runtime block
constexpr uint8_t kCUpdateReg = 3;  // u32 team, u8 count, u8 pick|mode, u8 line, u32 level sum
constexpr uint8_t kCChgGroup = 4;   // u32 receiver, u32 team, u32 member, u8 group
constexpr uint8_t kCEdit = 5;       // u32 team, i8 type, u32 id, u8 level, text[64], u8 s4, s5, s6
constexpr uint8_t kCSummary = 6;    // u32 asker, u32 reserved, text[64], u8 limit, N 19-byte records
constexpr uint8_t kCMemInfo = 7;    // u32 asker, u32 reserved, u8 limit, N 5-byte records
constexpr uint8_t kCActivity = 8;   // u32 asker, u8 N, N 91-byte records
constexpr uint8_t kCNum = 9;

// World to center (center team module 5).
constexpr uint8_t kWorldModule = uint8_t(zormodule::kCenterTeamMgr.worldId);
constexpr uint8_t kWEnter = 0;
constexpr size_t kEnterLen = 35;
constexpr int kEnterDataNum = 4;

// Team packets to the client (family 128).
constexpr uint8_t kFamily = 128;
constexpr uint8_t kPackAddMember = 0;
constexpr uint8_t kPackJoin = 1;
constexpr uint8_t kPackRuntime = 2;
constexpr uint8_t kPackGamble = 3;  // u32 item id, item transfer record: a roll opens
constexpr uint8_t kPackAssign = 4;  // u32 item id, item transfer record: to the captain
constexpr uint8_t kPackChgGroup = 5;
constexpr uint8_t kPackEdit = 6;
constexpr uint8_t kPackSummary = 8;
constexpr uint8_t kPackMemInfo = 10;
constexpr uint8_t kPackActivity = 11;

// Field widths.
constexpr size_t kNameField = 17;
constexpr size_t kTextField = 64;
constexpr size_t kUUIDField = 50;
constexpr size_t kMemberRecord = 26;
constexpr size_t kRuntimeBlock = 37;
constexpr size_t kSummaryRecord = 19;
constexpr size_t kMemInfoRecord = 5;
constexpr size_t kActivityRecord = 91;
// Record limits: members of a team, teams of an activity answer.
constexpr size_t kMaxMembers = 30;
constexpr size_t kMaxActivityTeams = 32;

// Message lengths (heads of the variable ones).
constexpr size_t kAddMemberLen = 6 + kMemberRecord;  // 32
constexpr size_t kJoinHead = 14;
constexpr size_t kRuntimeLen = 10 + kRuntimeBlock;  // 47
constexpr size_t kUpdateRegLen = 13;
constexpr size_t kChgGroupLen = 15;
constexpr size_t kEditLen = 79;
constexpr size_t kSummaryHead = 75;
constexpr size_t kMemInfoHead = 11;
constexpr size_t kActivityHead = 7;
// The longest center message: a join of 30 other members (the summary of 30 is shorter).
constexpr size_t kCenterMsgMax = kJoinHead + kMaxMembers * kMemberRecord;

// Client packet lengths.
constexpr size_t kPackAddMemberLen = 2 + kMemberRecord;  // 28
constexpr size_t kPackRuntimeLen = 6 + kRuntimeBlock;    // 43
constexpr size_t kPackChgGroupLen = 7;
constexpr size_t kPackEditLen = 75;

// One member as the 26-byte member record carries it.
struct SMemberRecord {
    uint32_t playerId = 0;
    uint8_t profession = 0;
    uint8_t sex = 0;
    uint8_t role = 0;  // team_mem_normal 1, team_mem_captain 2
    uint8_t figure = 0;
    uint8_t group = 0;
    uint8_t mark = 0;
    const char* name = "";
    void Write(SByteWriter& out) const;
};

// One member's runtime block (37 bytes).
struct SRuntimeBlock {
    uint8_t level = 0, life = 0, mana = 0;
    uint32_t map = 0;
    uint8_t line = 0;
    int32_t x = 0, y = 0, z = 0;
    uint32_t combat = 0;
    uint8_t flags = 0;  // bit 1 dead, bit 0 waits in a team trap
    uint32_t flagMap = 0;
    int32_t flagX = -1, flagY = -1;
    void Write(SByteWriter& out) const;
};
constexpr uint8_t kRuntimeWait = 0x1;
constexpr uint8_t kRuntimeDead = 0x2;

// UpdateReg: the team's attributes as the center keeps them.
struct SUpdateReg {
    uint32_t team = 0;
    uint32_t members = 0;
    uint32_t pickMode = 0, teamMode = 0, pickLine = 0;
    uint32_t levelSum = 0;
    size_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, size_t len, SUpdateReg& out);
};

// Edit: the team's activity and text.
struct SEdit {
    uint32_t team = 0;
    int32_t type = -1;
    uint32_t id = 0, level = 0;
    const char* text = "";
    uint32_t s4 = 0, s5 = 0, s6 = 0;
    size_t Write(uint8_t* out) const;
};

// Enter: u8 5, u8 0, u32 team, u16 map template, u8 level, u8 mode, u16 entry position, u8 1,
// i32[4] map data, u16 source map template (0: none), u32 source copy (0: none). The byte
// after the position is the create flag: a world always sends 1.
struct SEnterMsg {
    uint32_t team = 0;
    uint32_t mapId = 0;
    int32_t level = 0;
    int32_t mode = 0;
    uint32_t position = 0;
    int32_t data[kEnterDataNum] = {};
    uint32_t sourceMapId = 0;
    uint32_t sourceInstanceId = 0;
    uint32_t create = 1;
    size_t Write(uint8_t* out) const;
    static bool Read(const uint8_t* msg, size_t len, SEnterMsg& out);
};

// Team messages of the instance vote.
constexpr uint32_t kTeamMsgVoteStarted = 3;
constexpr uint32_t kTeamMsgVoteRunning = 6;
constexpr uint32_t kTeamMsgNotReady = 41;
constexpr uint32_t kTeamMsgVoteTimeout = 42;
constexpr uint32_t kTeamMsgVoteRefused = 43;
constexpr uint32_t kTeamMsgEntryFails = 44;

// Team messages of the loot.
constexpr uint32_t kTeamMsgNoAssign = 4;
constexpr uint32_t kTeamMsgRoll = 38;
constexpr uint32_t kTeamMsgRefuse = 39;
constexpr uint32_t kTeamMsgGain = 40;

// Text to a captain whose instance is busy.
constexpr uint32_t kBusyStringId = 3057;

}  // namespace teamproto

// Team result codes (the scripts' team_op_ constants) and the two string codes sent as results.
enum STeamOpResult : int32_t {
    kTeamOpSuccess = 0,
    kTeamOpInviteSuccess = 1,
    kTeamOpPassed = 2,
    kTeamOpWait = 3,
    kTeamOpFailed = 4,
    kTeamOpCreateInTeam = 5,
    kTeamOpBusy = 6,
    kTeamOpPrivilege = 7,
    kTeamOpSetting = 8,
    kTeamOpTooFast = 9,
    kTeamOpTargetNotInTeam = 10,
    kTeamOpFull = 11,
    kTeamOpNotOnline = 12,
    kTeamOpAlreadyInTeam = 13,
    kTeamOpAlreadyJoin = 14,
    kTeamOpMembLow = 15,
    kTeamOpMembTooMany = 16,
    kTeamOpInvitedAlready = 17,
    kTeamOpTextTooLong = 18,
};
