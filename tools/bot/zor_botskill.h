// The skill side of the client protocol as the test client speaks it: the requests of family
// 17 (cast, turn, cancel, environment) and the reading of what the server answers: cooldowns
// ('Y'), changed skill attributes ('X'), server-to-client script calls such as "AddSkill"
// (read by ReadClientCall) and the damage messages ('H': hit summary, hit detail, hurt reaction, honor).
// Plain functions over the caller's buffers; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "skill/zor_skillproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

// Operations of family 17.
enum class SSkillOp : uint8_t { kNone = 0, kCast = 1, kTurn = 2, kCancel = 3, kTurnPos = 4, kEnv = 5 };

// What a request of family 17 carries. For a cast at an actor, p1 is -1 and p2 the actor's id.
struct SSkillReq {
    uint8_t op = 0;
    uint16_t skill = 0;
    int32_t p1 = 0;
    uint32_t p2 = 0;
    int32_t p3 = 0;
    int32_t pos[3] = {};
    int32_t last = 0;    // the forced cast's last argument
    uint8_t insert = 0;  // the forced cast's insertion flag
};
constexpr uint32_t kSkillReqSize = 33;
Bytes SkillPacket(const SSkillReq& req);
// The request of the terminal's step "skill OP ID [P1 P2 P3]"; false for a word that is not a
// whole number in its field's range.
bool ReadSkillStep(const std::vector<std::string>& args, SSkillReq& out);

constexpr uint8_t kMsgSkillCd = kSkillMsgOp;
constexpr uint8_t kMsgSkillAttr = kSkillSyncMsg;
constexpr uint8_t kMsgDamage = kDamageMsg;

// 'Y': a cooldown started (op 0, ms) or was cleared (op 1).
struct SSkillCd {
    uint16_t skill = 0;
    uint8_t op = 0;
    int32_t ms = 0;
};
bool ReadSkillCd(const SServerMsg& msg, SSkillCd& out);

// 'X': the skill and each changed attribute (index, value).
struct SSkillAttrs {
    uint16_t skill = 0;
    std::vector<std::pair<uint8_t, int32_t>> attrs;
};
bool ReadSkillAttrs(const SServerMsg& msg, SSkillAttrs& out);

// One damage entry of 'H' 0 and 'H' 1.
struct SDamageEntry {
    uint32_t victimId = 0;
    uint16_t flags = 0;
    uint8_t hitMarks = 0, extraMark = 0;
    int32_t life = 0;
    int16_t mana = 0, attackerLife = 0, attackerMana = 0;
    bool miss = false;
};
// Reads one entry at body[at]; its length, 0 when it does not fit.
uint32_t ReadDamageEntry(const Bytes& body, uint32_t at, SDamageEntry& out);

// 'H' of any kind: the head fields the kind carries and its entries (kinds 0 and 1) or the
// hurt reaction's victim and types (kind 2), and for a knock-away (hurt type 2) the direction
// the victim flies.
struct SDamageMsg {
    uint8_t kind = 0, hitSeq = 0, split = 0, sourceKind = 0;
    uint32_t sourceId = 0, attackerId = 0, victimId = 0;
    uint16_t honor = 0;
    uint8_t hurtType = 0, ministunType = 0;
    uint16_t hitDir = 0;
    std::vector<SDamageEntry> entries;
};
bool ReadDamage(const SServerMsg& msg, SDamageMsg& out);

}  // namespace bot
