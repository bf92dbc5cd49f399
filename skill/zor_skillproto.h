// The skills' client messages: the id byte of each message the server sends about skills,
// damage and missiles, then its fields, little-endian. Constants only.
#pragma once

#include <cstdint>

// Skills and talents.
constexpr uint8_t kSkillMsgOp = 'Y';     // u16 skill, an op (cooldown started or cleared), [i32 ms]
constexpr uint8_t kSkillMsgPoint = 'b';  // the skill points
constexpr uint8_t kSkillMsgAll = 'V';    // the skill points, then every skill
constexpr uint8_t kSkillSyncMsg = 'X';   // the skill id, then index and value of each changed attribute
constexpr uint8_t kTalentMsgAll = 'a';   // the current style, then each style's groups and talents
constexpr uint32_t kTalentMsgStyleBlock = 307;
constexpr uint32_t kTalentMsgGroupBlock = 99;
constexpr uint32_t kTalentMsgGroups = 3;
constexpr uint32_t kTalentMsgTalents = 48;
// The client's skill request (the skill module's one family): op, u16 skill, three parameters,
// the position, a value and a flag.
constexpr int32_t kSkillAutoCastLength = 33;

// Damage: summaries, details, hurt reactions and honors of a hit.
constexpr uint8_t kDamageMsg = 'H';

// Missiles: the full state, plain or on a line, the basic state likewise, the removal.
constexpr uint8_t kMissleMsgSyncAll = 0x5C;
constexpr uint8_t kMissleMsgSyncAllLine = 0x5D;
constexpr uint8_t kMissleMsgBasicLine = 0x5E;
constexpr uint8_t kMissleMsgRmv = 0x5F;
constexpr uint8_t kMissleMsgBasic = 0x60;
// The messages from which clients recreate a hit's missiles with its seed: launched from a
// missile, by a caster with its position, by a caster.
constexpr uint8_t kSkillMsgMissleFromMissle = '[';
constexpr uint8_t kSkillMsgMisslePos = '7';
constexpr uint8_t kSkillMsgMissle = '8';
constexpr uint32_t kSkillMissleMsgMax = 41;
