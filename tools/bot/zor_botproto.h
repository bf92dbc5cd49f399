// The client protocol as the test client speaks it: the login packet and the role requests
// it sends, the world packets (pings, script calls), and the decoding of what the server
// sends back (results, queue positions, role lists plain or compressed, the redirect, and
// the world's batches of messages). Plain functions over the caller's buffers; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "actor/zor_actorproto.h"
#include "item/zor_itemproto.h"
#include "itemlist/zor_itemlistproto.h"
#include "map/zor_mapproto.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_rideproto.h"

class ICompressor;

namespace bot {

using Bytes = std::vector<uint8_t>;

// What a login packet carries.
struct SLoginArgs {
    std::string account;
    std::string password;
    uint32_t major = 0, minor = 0;
    uint8_t clientType = 0;  // sent as client type minus 1
    // Signed login: uid and server texts, time and the key the digest is made with.
    bool sign = false;
    std::string uid, server, key;
    uint32_t signTime = 0;
    int8_t exemption = 0;
    std::string token;  // exchange token; empty for an ordinary login
};

Bytes LoginPacket(const SLoginArgs& args);
// The 32 lower-case hex digits of a signed login's digest.
std::string SignDigest(const SLoginArgs& args);
Bytes CreateRolePacket(uint8_t profession, uint8_t sex, uint8_t a, uint8_t b, uint8_t c,
                       const std::string& name);
Bytes DeleteRolePacket(const std::string& name);
Bytes SelectRolePacket(const std::string& name);
Bytes PagePacket(uint8_t page);
Bytes RenamePacket(const std::string& oldName, const std::string& newName);
// A world ping of four bytes of the caller's (family 1).
Bytes PingPacket(uint32_t stamp);
// The stamp of the keep-alive pings, which no ping step waits for.
constexpr uint32_t kKeepAliveStamp = 0xFFFFFFFFu;
// A run of the own body towards (x, y) facing dir (family 10).
Bytes RunPacket(uint16_t dir, int32_t x, int32_t y);
// Asks for the position of an actor (family 5); answered by an 'M' message.
Bytes PosReqPacket(uint32_t actorId);
// A client script call (family 0): the name in 31 characters, then packed values.
Bytes ScriptCallPacket(const std::string& name, const Bytes& packedArgs);
// Uses a held item on a target with a parameter (family 12).
Bytes UseItemPacket(uint32_t itemId, uint32_t target, uint32_t param);
// Whole numbers as packed script values (unsigned from 0 up, signed below); false for a text
// that is not a number of 32 bits.
bool PackNumbers(const std::vector<std::string>& texts, Bytes& out);
// The same, with every other word packed as a text; a word in double quotes is the text between
// them, numbers too.
bool PackValues(const std::vector<std::string>& texts, Bytes& out);

// One role entry of a role list.
struct SRoleEntry {
    std::string name;
    uint8_t flags = 0;  // the entry's byte 17
    uint8_t profession = 0;
    uint8_t level = 0;
    uint16_t lastMap = 0;
    uint32_t deletable = 0;  // 0xFFFFFFFF marks a deletable role
    uint8_t locked = 0;
};

enum class SMsgKind { kResult, kQueue, kRoleList, kRedirect, kWorld, kBad };

// One message from the server.
struct SServerMsg {
    SMsgKind kind = SMsgKind::kBad;
    uint8_t code = 0;             // result code; world message id
    int32_t value = 0;            // result value; queue position
    uint8_t total = 0, page = 0;  // role list
    uint32_t gateId = 0;
    std::vector<SRoleEntry> roles;
    std::string address;  // redirect
    uint16_t port = 0;
    bool compressed = false;  // arrived in a compressed batch
    Bytes body;               // the message's bytes
};

// World messages about actors, by id: the own body's base (25), an actor's position coming
// into view (26, 27), its removal (31) and a position answer ('M').
constexpr uint8_t kMsgOwnBase = kNpcMsgBase;
constexpr uint8_t kMsgNpcPos = kNpcMsgPos;
constexpr uint8_t kMsgSpawnedPos = kNpcMsgSpawnedPos;
constexpr uint8_t kMsgNpcRemove = kNpcMsgRemove;
constexpr uint8_t kMsgPosAnswer = kNpcMsgPosAnswer;
// The actor id at bytes 1..4 of such a message; 0 for a shorter one.
uint32_t ActorIdOf(const SServerMsg& msg);

// World messages about the own role: its experience (6: u64) and a synchronised attribute
// (19: u8 index, i32 value; SPlayerAutoSyncAttr). The index byte's top bit is the server's sync
// flag; the index is the bits below it.
constexpr uint8_t kMsgExp = 6;
constexpr uint8_t kMsgSyncAttr = 19;
constexpr uint8_t kSyncAttrIndexBits = 0x7f;

// World messages about the map: the map the client is on (11: u16 template, u32 instance), which
// the client confirms with the script call "CMapReady", and leaving it (13).
constexpr uint8_t kMsgCurMap = 11;
constexpr uint8_t kMsgLeaveMap = 13;

// World messages about ground objects (124 in view, 125 gone) and the player's items (104 an
// item where it lies, 105 one attribute, 0x6A removed).
constexpr uint8_t kMsgObjAdd = ::kMsgObjAdd;
constexpr uint8_t kMsgObjRemove = kMsgObjRmv;
constexpr uint8_t kMsgItem = kS2CItem;
// The pets' messages (family 136, the sub in the second byte).
constexpr uint8_t kMsgCreature = kCrtFamily;
// The mounts' messages 'P' to 'T' (changed attributes, a whole mount, its skills, a view).
constexpr uint8_t kMsgRideUnary = ride_msg_unary;
constexpr uint8_t kMsgRideCompound = ride_msg_compound;
constexpr uint8_t kMsgRideWhole = ride_msg_whole;
constexpr uint8_t kMsgRideSkills = ride_msg_skills;
constexpr uint8_t kMsgRideView = ride_msg_view;
constexpr uint8_t kMsgItemAttr = kS2CItemAttr;
constexpr uint8_t kMsgItemRemove = kS2CRemoveItem;
constexpr uint8_t kItemAttrCount = 4;

// A ground object in view: its kind (1 item, 2 money, 3 status) and where it lies.
struct SGroundObj {
    uint32_t id = 0;
    uint8_t kind = 0;
    int32_t pos[3] = {};
};
bool ReadGroundObj(const SServerMsg& msg, SGroundObj& out);

// An item the player holds, as its last message 104 gave it and 105 changed its count.
struct SHeldItem {
    uint32_t id = 0;
    int32_t genre = 0, detail = 0, particular = 0, level = 0;
    uint8_t room = 0;
    uint16_t x = 0;  // the cell where it lies
    uint8_t y = 0;
    int32_t count = 0;
    Bytes body;  // the message 104
};
bool ReadHeldItem(const SServerMsg& msg, SHeldItem& out);
// Where message 104 holds the place, the cell and the count, which the client rewrites when a
// move or a count change reaches it.
constexpr size_t kHeldRoomAt = 13, kHeldXAt = 14, kHeldYAt = 16, kHeldCountAt = 26;

// A script call of the server to the client (message 2): its name and its packed numbers (a
// text ends the reading there; a flat table of numbers is read, then the numbers behind it).
constexpr uint8_t kMsgClientCall = 2;
struct SClientCall {
    std::string name;
    std::vector<double> values;
    // The texts among the values before the table, in order.
    std::vector<std::string> texts;
    // A table of numbers after the numbers (its key/value pairs in the order sent).
    std::vector<std::pair<double, double>> table;
    // The numbers after the table.
    std::vector<double> after;
};
bool ReadClientCall(const SServerMsg& msg, SClientCall& out);

// Client family 13: move the item at (place, x, y) to (place, x, y); place 0 is the
// equipment (x the part, -1 the item's own), 1 the item box.
Bytes MoveItemPacket(uint8_t srcPos, int16_t srcX, int16_t srcY, uint8_t dstPos, int16_t dstX, int16_t dstY);
// The server's message of a completed move.
constexpr uint8_t kMsgMoveItem = kS2CMoveItem;

// Decodes one packet into its messages (a batch holds several); a packet that cannot be read
// gives one message of kind kBad. lzo may be null when no compressed packet is expected.
std::vector<SServerMsg> Decode(const uint8_t* data, uint32_t len, ICompressor* lzo);

}  // namespace bot
