// What the test client reads of a player's learned skills and talents: the all-skills message
// 'V' (skill points, then per skill its id, base level, status, enhancement state and the
// cooldown left) and the all-talents message 'a' (617 bytes: the styles, their groups and the
// points of each talent). The level-up and talent answers ("SkillLvUp", "SwitchTalent",
// "ClearTalent", "TalentOpResult", "SaveTSSuc", "AddTalentRes") are client calls, read by
// ReadClientCall. Plain functions over the caller's buffers; safe from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "skill/zor_skillproto.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgAllSkill = kSkillMsgAll;
constexpr uint8_t kMsgAllTalent = kTalentMsgAll;
constexpr uint32_t kAllTalentSize = 617;

struct SSkillEntry {
    uint16_t skill = 0;
    uint8_t level = 0, status = 0, enhance = 0;
    uint32_t cdLeft = 0;  // ms
};
struct SAllSkills {
    uint32_t points = 0;
    std::vector<SSkillEntry> skills;
};
// False for another message or a length that is not the head and whole entries.
bool ReadAllSkills(const SServerMsg& msg, SAllSkills& out);

struct STalentStyleView {
    uint8_t mainTalent = 0;
    int32_t leftPoints = 0;
    int32_t suit = -1;
    // group id -> talent id (low 8 bits) -> points
    std::map<uint16_t, std::map<uint8_t, uint8_t>> groups;
};
struct SAllTalents {
    uint8_t current = 255;  // 255 none
    std::vector<STalentStyleView> styles;
};
// False for another message, a length other than 617 or counts past their blocks.
bool ReadAllTalents(const SServerMsg& msg, SAllTalents& out);

}  // namespace bot
