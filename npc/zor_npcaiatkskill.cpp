// SNpcAI's attack-skill rules: the five skill records of a FollowAtk action, the per-skill rules
// scripts set on them (life threshold, use limit, status filter, follow-up status, chained
// follow-up skills, self-life rule), the four ways of choosing among them and the range rule of
// an attack.
#include <algorithm>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "npc/zor_npcai.h"
#include "skill/zor_skill.h"

namespace {

// Script ids outside 1 to 4000 match no record, so a 0 passed for an unused slot is refused before
// the search.
constexpr unsigned kSkillIdMax = 4000;

// The same values serve as the action's selMode and as each record's selKind. Both must agree for
// a record to be picked by cycle, rand or prob; a record switched to atk_sel_selflife drops out of
// those three.
enum SAtkSkillSelKind : uint32_t {
    atk_sel_cycle = 1,
    atk_sel_rand = 2,
    atk_sel_prob = 3,
    atk_sel_selflife = 5
};

bool IsSkillId(unsigned id) {
    return id >= 1 && id <= kSkillIdMax;
}

// The usable records of a selection kind with a probability of at least 1, smallest
// probability first (index order on equal ones), with running sums.
std::vector<SNpcAI::SNpcAISkillInfoSort> Candidates(const SNpcAI& ai, const SNpcAI::SNpcAIAtkSkill* skills,
                                                    int count, uint32_t kind) {
    // CanUseSkillByIdx reads the current action of ai, so skills must be that action's own array
    // and count must stay within kAtkSkillNum; the callers clamp it.
    std::vector<SNpcAI::SNpcAISkillInfoSort> out;
    for (int i = 0; i < count; ++i)
        if (skills[i].selKind == kind && skills[i].prob >= 1 && ai.CanUseSkillByIdx(i) != 0)
            out.push_back({uint32_t(i), skills[i].prob, 0});
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.prob < b.prob; });
    uint32_t sum = 0;
    // Probabilities 50, 20, 30 come out as 20, 30, 50 with sums 20, 50, 100.
    for (auto& c : out) c.sum = sum += c.prob;
    return out;
}

}  // namespace

// A result of 0 or more also proves that the FollowAtk action exists, which is why the setters
// below use GetFollowAtkParam() without a null test of their own. If an id stands in two records,
// the lower index wins.
int SNpcAI::GetAtkSkillIdxByID(unsigned skillId) const {
    const SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr || !IsSkillId(skillId)) return -1;
    for (int i = 0; i < std::min(p->skillCount, kAtkSkillNum); ++i)
        if (p->skills[i].skillId == skillId) return i;
    return -1;
}

// ---- rules set by scripts

void SNpcAI::SetSklSelProb(unsigned skillId, int probability) {
    const int i = GetAtkSkillIdxByID(skillId);
    SFollowAtkParam* p = GetFollowAtkParam();
    // The index is tested first because p may be null when it is negative. The mode tested is the
    // action's, not the record's.
    if (i < 0 || (p->selMode != atk_sel_rand && p->selMode != atk_sel_prob)) return;
    p->skills[i].prob = uint32_t(probability);
}

// Turns a record into a self-life rule. Its prob field then holds a life percentage instead of a
// chance, and GetAtkSkillBySelfState lowers it as the rule fires. A useLimit below 1 keeps that
// method from picking the record.
void SNpcAI::SetSklSelSelfLifeP(unsigned skillId, int threshold, int step, int useLimit) {
    const int i = GetAtkSkillIdxByID(skillId);
    if (i < 0) return;
    SNpcAIAtkSkill& s = GetFollowAtkParam()->skills[i];
    s.selKind = atk_sel_selflife;
    s.prob = uint32_t(threshold);
    s.step = uint32_t(step);
    s.useLimit = uint32_t(useLimit);
}

void SNpcAI::SetSklStatusFilter(unsigned skillId, unsigned filterStatus, unsigned followStatus,
                                int followParam) {
    const int i = GetAtkSkillIdxByID(skillId);
    if (i < 0) return;
    // A filterStatus of 0 means no filter and a followStatus of 0 means nothing is added after a
    // cast.
    SNpcAIAtkSkill& s = GetFollowAtkParam()->skills[i];
    s.statusFilter = filterStatus;
    s.followStatus = followStatus;
    s.followStatusParam = uint32_t(followParam);
}

void SNpcAI::SetAtkSkillTrig(unsigned skillId, int interval, int probability, unsigned followSkillId,
                             unsigned immediate) {
    const int i = GetAtkSkillIdxByID(skillId);
    const int follow = GetAtkSkillIdxByID(followSkillId);
    // Both skills must be records of the current action, since the link is stored as an index into
    // the same array.
    if (interval < 1 || probability < 1 || i < 0 || follow < 0) return;
    SNpcAIAtkSkill& s = GetFollowAtkParam()->skills[i];
    s.trigInterval = uint32_t(interval);
    s.trigProb = uint32_t(probability);
    s.followIdx = uint32_t(follow);
    s.immediate = immediate;
    // Counting starts at the present cast count: with 5 casts made and an interval of 3, the first
    // roll comes at cast 8.
    s.trigCount = s.castCount;
}

// Links up to five skills so that each one leads to the next after every cast. For three known ids
// followed by 0, the first leads to the second and the second to the third; the third keeps
// whatever trigger it had.
void SNpcAI::SetAtkSkillTrigSet(unsigned s1, unsigned s2, unsigned s3, unsigned s4, unsigned s5) {
    int combo[kAtkSkillNum];
    int n = 0;
    for (unsigned id : {s1, s2, s3, s4, s5}) {
        const int i = GetAtkSkillIdxByID(id);
        // The first unknown id ends the combo, so ids after a gap are ignored.
        if (i < 0) break;
        combo[n++] = i;
    }
    for (int k = 0; k + 1 < n; ++k)
        SetAtkSkillTrig(GetFollowAtkParam()->skills[combo[k]].skillId, 1, 100,
                        GetFollowAtkParam()->skills[combo[k + 1]].skillId, 1);
}

// ---- usability

int SNpcAI::CanUseSkillByIdx(int index) const {
    const SFollowAtkParam* p = GetFollowAtkParam();
    const SNpc* npc = GetNpc();
    if (p == nullptr || index < 0 || index >= kAtkSkillNum || npc == nullptr || npc->GetMap() == nullptr)
        return 0;
    const SNpcAIAtkSkill& s = p->skills[index];
    // A limit of 0 means unlimited use.
    if (s.useLimit >= 1 && s.castCount >= s.useLimit) return 0;
    // The skill opens only once life has fallen to the threshold: with 30 it is refused at 31
    // percent and allowed at 30.
    if (npc->GetLifePercent() > int32_t(s.lifeThreshold)) return 0;
    return CanUseSkillRealtime(index);
}

// The part of the check that depends on the target alone, without the use limit and life
// threshold. It refuses a skill whose filter status the target already carries; without a target
// or a filter it allows the skill.
int SNpcAI::CanUseSkillRealtime(int index) const {
    const SFollowAtkParam* p = GetFollowAtkParam();
    const SNpc* npc = GetNpc();
    if (p == nullptr || index < 0 || index >= kAtkSkillNum || npc == nullptr || npc->GetMap() == nullptr)
        return 0;
    SNpc* target = GetCurActionTarget();
    const uint32_t filter = p->skills[index].statusFilter;
    if (target == nullptr || filter == 0) return 1;
    return target->GetStatusList().IsHaveStatusByTemplateID(filter) ? 0 : 1;
}

// Adds the follow-up status to the action's current target. The cast count is not raised here.
void SNpcAI::OnCastedSkill(int index) {
    const SFollowAtkParam* p = GetFollowAtkParam();
    SNpc* npc = GetNpc();
    if (p == nullptr || index < 0 || index >= kAtkSkillNum || npc == nullptr) return;
    const SNpcAIAtkSkill& s = p->skills[index];
    SNpc* target = GetCurActionTarget();
    if (s.followStatus != 0 && target != nullptr)
        npc->AddStatusTo(target, s.followStatus, 0, 0, int32_t(s.followStatusParam), 0, 0);
}

int SNpcAI::TrigNextAtkSkill(int index, unsigned& immediate) {
    // Cleared first so the caller reads 0 on each path that returns -1.
    immediate = 0;
    SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr || index < 0 || index >= kAtkSkillNum) return -1;
    SNpcAIAtkSkill& s = p->skills[index];
    // An interval of 0 never triggers.
    if (s.trigProb < 1 || s.trigInterval == 0) return -1;
    // The chance is rolled only once the interval is full. A failed roll leaves trigCount alone,
    // so the next cast rolls again instead of waiting a whole interval.
    if (s.castCount - s.trigCount < s.trigInterval || RandPercent(int(s.trigProb)) == 0) return -1;
    s.trigCount = s.castCount;
    immediate = s.immediate;
    return int(s.followIdx);
}

// ---- choosing a skill

int SNpcAI::GetAtkSkillByTime() {
    const SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr || p->skillCount < 1) return -1;
    // Self-life records have no mode here; GetAtkSkillBySelfState picks them.
    switch (p->selMode) {
        case atk_sel_prob:
            return GetAValidSkillProb();
        case atk_sel_rand:
            return GetAValidSkillRand();
        case atk_sel_cycle:
            return GetAValidSkillCycle();
        default:
            return -1;
    }
}

int SNpcAI::GetAValidSkillCycle() {
    const SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr) return -1;
    const int count = std::min(p->skillCount, kAtkSkillNum);
    const int last = p->chosen;
    // The search begins after the last chosen record and then wraps. With five records and chosen
    // at 2 it tries 3, 4, 0, 1; with no valid chosen it tries 0 to 4.
    const int start = last >= 0 && last < count ? last + 1 : 0;
    auto usable = [&](int i) { return p->skills[i].selKind == atk_sel_cycle && CanUseSkillByIdx(i) != 0; };
    for (int i = start; i < count; ++i)
        if (usable(i)) return i;
    for (int i = 0; i < start - 1; ++i)
        if (usable(i)) return i;
    return -1;
}

int SNpcAI::GetAValidSkillRand() {
    const SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr) return -1;
    const auto c = Candidates(*this, p->skills, std::min(p->skillCount, kAtkSkillNum), atk_sel_rand);
    if (c.empty()) return -1;
    // Each candidate gets its own roll, the most probable first. With 20, 30 and 50, the 50 rolls
    // first, then the 30, then the 20; if all fail, the 50 is taken, so a usable candidate always
    // yields a skill.
    for (auto it = c.rbegin(); it != c.rend(); ++it)
        if (RandPercent(int(it->prob)) != 0) return int(it->index);
    return int(c.back().index);
}

int SNpcAI::GetAValidSkillProb() {
    const SFollowAtkParam* p = GetFollowAtkParam();
    if (p == nullptr) return -1;
    const auto c = Candidates(*this, p->skills, std::min(p->skillCount, kAtkSkillNum), atk_sel_prob);
    if (c.empty()) return -1;
    // One draw over the total weight, so the probabilities need not add up to 100. With sums 20,
    // 50, 100, a draw of 35 picks the second. Unusable skills are not in the total, and their
    // share goes to the rest.
    const uint32_t r = uint32_t(Rand(int(c.back().sum)));
    for (const auto& e : c)
        if (e.sum >= r) return int(e.index);
    return int(c.back().index);
}

// Picks the first self-life record whose threshold the life has reached. A pick also moves that
// threshold, so calling this uses the rule up by a step even if the caller drops the result.
int SNpcAI::GetAtkSkillBySelfState() {
    SFollowAtkParam* p = GetFollowAtkParam();
    const SNpc* npc = GetNpc();
    if (p == nullptr || npc == nullptr) return -1;
    const int32_t life = npc->GetLifePercent();
    for (int i = 0; i < std::min(p->skillCount, kAtkSkillNum); ++i) {
        SNpcAIAtkSkill& s = p->skills[i];
        const int32_t threshold = int32_t(s.prob);
        if (s.selKind != atk_sel_selflife || threshold <= 0 || s.castCount >= s.useLimit ||
            life > threshold || CanUseSkillByIdx(i) == 0)
            continue;
        // The threshold moves down by whole steps below the current life; it stops at 0, where
        // the rule no longer fires, and stays put without a step.
        const int32_t step = int32_t(s.step);
        // With threshold 80, step 20 and life 55, the new threshold is 80 - (25 / 20 + 1) * 20 =
        // 40. A large loss of life thus fires the rule once, not once for each step passed.
        if (step >= 1) s.prob = uint32_t(std::max(threshold - ((threshold - life) / step + 1) * step, 0));
        return i;
    }
    return -1;
}

// ---- the range rule of an attack

int SNpcAI::GetAtkRangeRule(const SSkill* skill, const SNpc* target, unsigned exact) const {
    const SNpc* npc = GetNpc();
    if (skill == nullptr || target == nullptr || npc == nullptr) return kAtkRangeCast;
    const int64_t radius = skill->GetDoSkillRadius();
    int height = 0, aiRadius = 0, angle = 0;
    skill->GetAiAtkInfo(height, aiRadius, angle, npc);
    const int64_t dx = int64_t(target->GetPosX()) - npc->GetPosX();
    const int64_t dy = int64_t(target->GetPosY()) - npc->GetPosY();
    // Squares are compared in 64 bits, which avoids a root and keeps large map distances from
    // overflowing.
    const int64_t d = dx * dx + dy * dy;
    const bool withinR = d <= radius * radius;
    const bool withinA = d <= int64_t(aiRadius) * aiRadius;
    if (skill->NeedPos()) return withinR ? kAtkRangeCast : int(radius);
    // Both radii must hold, so the distance to close to is the smaller one.
    if (skill->NeedTarget()) return withinR && withinA ? kAtkRangeCast : std::min(int(radius), aiRadius);
    if (skill->NeedDir()) {
        if (exact != 0) return withinA ? kAtkRangeCast : aiRadius;
        return withinA ? kAtkRangeWait : kAtkRangeCast;
    }
    return 0;
}
