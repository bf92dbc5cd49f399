/*
 * Turns the loaded mount tables into lookups and weighted draws. A reload first lets the base
 * class read the rows, then Build derives group lists and weight totals from them, and the draws
 * rely on those totals matching the rows. RandomSkillCnt draws a number of skills and
 * RandomRideSkill draws the skills themselves; neither changes its table. The free functions at
 * the end read single cells of the current table and return a fallback when there is none.
 */
#include "pet/zor_ridecfg.h"

#include "server/zor_logicrand.h"

SRideCfgCreator SRideCfg::m_Creator("./settings/npc/ride.txt");
SRideFeedCfgCreator SRideFeedCfg::m_Creator("./settings/npc/ridefeed.txt");
SRideSkillCfgCreator SRideSkillCfg::m_Creator("./settings/npc/rideskill.txt");
SRideSkillGrpCfgCreator SRideSkillGrpCfg::m_Creator("./settings/npc/rideskillgroup.txt");
SRideCfgCommonCreator SRideCommonCfg::m_Creator("./settings/npc/ridecfg.ini");

SRideCfg::~SRideCfg() = default;
SRideFeedCfg::~SRideFeedCfg() = default;
SRideSkillCfg::~SRideSkillCfg() = default;
SRideSkillGrpCfg::~SRideSkillGrpCfg() = default;
SRideCommonCfg::~SRideCommonCfg() = default;

// Build reads the rows, so it runs only after the base class has loaded them; a failed load
// returns before any group is built.
bool SRideCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SRideCfg::Build() {
    m_Groups.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t group = GetInt(row, kRideGroupId);
        // Group 0 means the template belongs to no revival group. Weights are stored as they
        // stand, zero and negative ones included, so a draw over the list has to deal with them.
        if (group != 0) m_Groups[group].emplace_back(uint32_t(row + 1), GetInt(row, kRideGroupGenrate));
    }
}

const SRideCfg::SGroup* SRideCfg::GetGroupSettings(int32_t group) const {
    const auto at = m_Groups.find(group);
    return at != m_Groups.end() ? &at->second : nullptr;
}

bool SRideSkillCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SRideSkillCfg::Build() {
    for (auto& groups : m_Groups) groups.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t weight = GetInt(row, kRideSkillWeight);
        const int32_t skill = GetInt(row, kRideSkillId);
        const int32_t prof = GetInt(row, kRideSkillBelongProf);
        // Skipped rows add to neither the list nor the total, so total stays the exact sum of the
        // weights kept, all of them positive.
        if (weight <= 0 || !SIsRideSkillId(skill) || prof < 0 || prof >= kRideProfNum) continue;
        SGroup& group = m_Groups[prof][GetInt(row, kRideSkillGroupCol)];
        group.skills.emplace_back(uint32_t(skill), weight);
        group.total += weight;
    }
}

// Draws by weight without putting back. With weights 10, 30, 60 and r = 35 the running sum goes
// 10, 40 and stops at the second skill; its 30 leaves the total, so the next draw runs over 70. A
// group with fewer skills than count gives a smaller result.
int32_t SRideSkillCfg::RandomRideSkill(int32_t profession, int32_t group, uint32_t* out, int32_t capacity,
                                       int32_t count) const {
    if (out == nullptr || profession < 0 || profession >= kRideProfNum || count > kRideSkillMax ||
        count > capacity || count < 1)
        return 0;
    const auto at = m_Groups[profession].find(group);
    if (at == m_Groups[profession].end() || at->second.total < 1) return 0;
    std::vector<std::pair<uint32_t, int32_t>> left = at->second.skills;
    int64_t total = at->second.total;
    int32_t drawn = 0;
    while (drawn < count && total > 0) {
        const int64_t r = SLogicRand(int32_t(total));
        int64_t sum = 0;
        for (auto it = left.begin(); it != left.end(); ++it) {
            sum += it->second;
            if (sum <= r) continue;
            out[drawn++] = it->first;
            total -= it->second;
            left.erase(it);
            // The erase has invalidated the iterator, so the scan must end here.
            break;
        }
    }
    return drawn;
}

bool SRideSkillGrpCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SRideSkillGrpCfg::Build() {
    m_Sums.assign(size_t(GetRowNum()), 0);
    for (int row = 0; row < GetRowNum(); ++row) {
        for (int k = 0; k < kRideSkillMax; ++k) {
            const int32_t w = GetInt(row, kRideSkillGrpWeight0 + k);
            if (w > 0) m_Sums[size_t(row)] += w;
        }
    }
}

// With weights 0, 20, 80 and r = 20 the sum reaches 20, which is not above r, then 100, so the
// answer is 3.
int32_t SRideSkillGrpCfg::RandomSkillCnt(int32_t group) const {
    if (group < 1 || group > GetRowNum() || m_Sums[size_t(group - 1)] < 1) return 0;
    const int32_t row = group - 1;
    const int64_t r = SLogicRand(int32_t(m_Sums[size_t(row)]));
    int64_t sum = 0;
    for (int k = 0; k < kRideSkillMax; ++k) {
        const int32_t w = GetInt(row, kRideSkillGrpWeight0 + k);
        // Build leaves out the same weights; counting them here would shift the ranges against the
        // stored sum.
        if (w <= 0) continue;
        sum += w;
        if (sum > r) return k + 1;
    }
    return 0;
}

int32_t SRideCommonCfg::GetOpenGridpPro(int32_t n) const {
    return n >= 0 && n <= kRideSkillMax ? GetInt(kRideOpenGrid, kRideOpenGridSkillCnt0 + n) : 0;
}

// Levels start at 1 and the keys at 0, so level 1 reads the first weight.
int32_t SRideCommonCfg::GetReplaceSkillWeight(int32_t level) const {
    return level >= 1 && level <= kRideSkillMax ? GetInt(kRideReplaceSkill, kRideReplaceWeight0 + level - 1)
                                                : 0;
}

int32_t SRideCommonCfg::GetSpeedParam(int32_t i) const {
    return i == 0 || i == 1 ? GetInt(kRideComVal, kRideSpeedParamA + i) : 0;
}

const char* SRideCommonCfg::GetNormalSkillItem(int32_t i) const {
    return i >= 0 && i < 5 ? GetStr(kRideComVal, kRideNormalSkillItem0 + i) : "";
}

// Template 0 is refused before the subtraction, which would wrap on an unsigned id.
int32_t SRideInt(uint32_t templateId, int32_t col) {
    const SRideCfg* cfg = SGetRideCfg();
    return cfg != nullptr && templateId >= 1 ? cfg->GetInt(int(templateId - 1), col) : -1;
}

const char* SRideStr(uint32_t templateId, int32_t col) {
    const SRideCfg* cfg = SGetRideCfg();
    return cfg != nullptr && templateId >= 1 ? cfg->GetStr(int(templateId - 1), col) : "";
}

// Takes a row, not a level: feed level 1 is row 0.
int32_t SRideFeedInt(int32_t row, int32_t col) {
    const SRideFeedCfg* cfg = SGetRideFeedCfg();
    return cfg != nullptr ? cfg->GetInt(row, col) : -1;
}
