// The missile messages of the client protocol as the test client reads them: the full state
// ('\' and ']' for move-line missiles), the basic state ('`' and '^'), the removal ('_'), and
// the launches from which a client recreates a hit's salvo ('8', '7' with the caster's
// position, '[' from a missile).
// Plain functions over the caller's buffers; safe from any thread.
#pragma once

#include <cstdint>

#include "skill/zor_skillproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgMissleAll = kMissleMsgSyncAll;
constexpr uint8_t kMsgMissleAllLine = kMissleMsgSyncAllLine;
constexpr uint8_t kMsgMissleBasicLine = kMissleMsgBasicLine;
constexpr uint8_t kMsgMissleRmv = kMissleMsgRmv;
constexpr uint8_t kMsgMissleBasic = kMissleMsgBasic;

// What any missile message carries; fields a kind does not send stay 0.
struct SMissleMsg {
    uint8_t kind = 0;  // the message's first byte
    uint32_t missleId = 0;
    uint16_t templateId = 0, skillId = 0;
    int32_t pos[3] = {}, dir[3] = {};
    uint16_t speed = 0, zSpeed = 0;
    uint32_t launcherId = 0, targetId = 0, age = 0;
    uint8_t scale[3] = {};
    uint16_t rotation[3] = {}, condVel[3] = {};
    uint8_t cond = 0, speedBoundsValid = 0;
    uint16_t frame = 0;
    uint8_t rmvKind = 0;  // 0 a collision death, 2 a plain removal
};
// False for another message or a length that is not the kind's own.
bool ReadMissle(const SServerMsg& msg, SMissleMsg& out);

constexpr uint8_t kMsgMissleLaunch = kSkillMsgMissle;
constexpr uint8_t kMsgMissleLaunchPos = kSkillMsgMisslePos;
constexpr uint8_t kMsgMissleFromMissle = kSkillMsgMissleFromMissle;

// A launch; fields a kind does not send stay 0.
struct SMissleLaunchMsg {
    uint8_t kind = 0;        // the message's first byte
    uint32_t casterId = 0;   // '8' and '7'
    uint32_t carrierId = 0;  // '[': the missile that launched
    uint16_t skillId = 0;
    int32_t p[3] = {};    // p2 is the target's id when p1 is -1
    int32_t pos[3] = {};  // the caster's ('7') or the carrier's ('[')
    uint8_t hitIndex = 0;
    uint16_t castTime = 0, seed = 0;
    int32_t pursuitDir = 0;
    uint8_t launchKind = 0;  // 1 at each victim, 2 the skill's own, 4 at one victim
};
bool ReadMissleLaunch(const SServerMsg& msg, SMissleLaunchMsg& out);

}  // namespace bot
