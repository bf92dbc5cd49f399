/*
 * Reads the two full snapshots of a player's skills and talents. Both readers check the total
 * length first, then use the unchecked At at computed offsets. The talent reader walks fixed-size
 * style and group blocks, and tests each inner count before using it.
 */
#include "tools/bot/zor_botskillsave.h"

#include "runtime/zor_bytecodec.h"

namespace bot {

namespace {

constexpr uint32_t kSkillEntry = 9;
// The sizes nest: a group is 3 + 2 * 48 = 99, a style 10 + 3 * 99 = 307, and the message 3 + 2 *
// 307 = 617. Change a limit and its block size together.
constexpr uint32_t kStyleBlock = 307;
constexpr uint32_t kGroupBlock = 99;
constexpr uint32_t kMaxStyles = 2, kMaxGroups = 3, kMaxTalents = 48;

// The field at byte at of a body whose length was checked.
template <class T>
T At(const Bytes& b, uint32_t at) {
    return SByteReader(b.data(), b.size()).At<T>(at);
}

bool IsWorld(const SServerMsg& msg, uint8_t id) {
    return msg.kind == SMsgKind::kWorld && !msg.body.empty() && msg.body[0] == id;
}

}  // namespace

bool ReadAllSkills(const SServerMsg& msg, SAllSkills& out) {
    const Bytes& b = msg.body;
    // The minimum is tested before the subtraction so it cannot wrap; 23 bytes hold two skills.
    if (!IsWorld(msg, kMsgAllSkill) || b.size() < 5 || (b.size() - 5) % kSkillEntry != 0) return false;
    out.points = At<uint32_t>(b, 1);
    out.skills.clear();
    for (uint32_t at = 5; at < b.size(); at += kSkillEntry)
        out.skills.push_back({At<uint16_t>(b, at), b[at + 2], b[at + 3], b[at + 4], At<uint32_t>(b, at + 5)});
    return true;
}

bool ReadAllTalents(const SServerMsg& msg, SAllTalents& out) {
    const Bytes& b = msg.body;
    if (!IsWorld(msg, kMsgAllTalent) || b.size() != kAllTalentSize || b[1] > kMaxStyles) return false;
    out.current = b[2];
    // Replaces styles left from an earlier read, including their groups.
    out.styles.assign(b[1], {});
    for (uint32_t s = 0; s < b[1]; ++s) {
        const uint32_t at = 3 + kStyleBlock * s;
        STalentStyleView& style = out.styles[s];
        style.mainTalent = b[at];
        style.leftPoints = At<int32_t>(b, at + 1);
        style.suit = At<int32_t>(b, at + 5);
        if (b[at + 9] > kMaxGroups) return false;
        for (uint32_t g = 0; g < b[at + 9]; ++g) {
            const uint32_t group = at + 10 + kGroupBlock * g;
            if (b[group + 2] > kMaxTalents) return false;
            // Blocks that repeat a group id merge into one map, and a repeated talent keeps its
            // last points.
            auto& talents = style.groups[At<uint16_t>(b, group)];
            for (uint32_t t = 0; t < b[group + 2]; ++t) talents[b[group + 3 + 2 * t]] = b[group + 4 + 2 * t];
        }
    }
    return true;
}

}  // namespace bot
