/*
 * Loads the constellation tables and derives lookup data from their rows. Each Reload runs the
 * base class load first, then rebuilds its extras: a weight total per sign, or a star list per
 * sign in order. The queryer constructors bind one row of the calling core's current table, and
 * bind none when the table is absent or the index is out of range.
 */
#include "social/zor_constellationcfg.h"

#include <algorithm>

SConstellCfgCreator SConstellCfg::m_Creator("./settings/player/constellcfg.ini");
SConstellationSetCreator SConstellationSet::m_Creator("./settings/player/constellation.txt");
SConstellStarSetCreator SConstellStarSet::m_Creator("./settings/player/constellstar.txt");
SConstellBuffSetCreator SConstellBuffSet::m_Creator("./settings/player/constellbuff.txt");

SConstellCfg::~SConstellCfg() = default;

bool SConstellationSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    // All twelve totals are rewritten, so a sign without a row gets 0. Weights of 0 or less add
    // nothing: 5, -1, 0 and 3 total 8.
    for (int32_t sign = 0; sign < kConstellationNum; ++sign) {
        int32_t total = 0;
        for (int s = 0; sign < GetRowNum() && s < kConstellationNum; ++s) {
            const int weight = GetInt(sign, kCsWeight0 + s);
            if (weight > 0) total += weight;
        }
        m_TotalWeight[sign] = total;
    }
    return Varify();
}

SConstellationQueryer::SConstellationQueryer(int32_t sign) {
    const SConstellationSet* set = SGetConstellationSet();
    if (set == nullptr || sign < 0 || sign >= kConstellationNum) return;
    set->GetRowQueryer(*this, sign);
    m_TotalWeight = set->GetTotalWeight(sign);
}

bool SConstellStarSet::Reload(const ILogicCfg* old) {
    if (!STabConfigHelper::Reload(old)) return false;
    // Clearing first keeps a repeated Reload from listing a star twice.
    for (auto& stars : m_Stars) stars.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int sign = GetInt(row, kStarType);
        if (sign >= 0 && sign < kConstellationNum)
            m_Stars[sign].push_back({GetInt(row, kStarId), GetInt(row, kStarOrderId)});
    }
    for (auto& stars : m_Stars) {
        // Stars with equal order ids end up in no guaranteed order, since std::sort is not stable.
        std::sort(stars.begin(), stars.end(),
                  [](const SConstellStarSort& a, const SConstellStarSort& b) { return a.order < b.order; });
    }
    return Varify();
}

int32_t SConstellStarSet::GetStarNum(int32_t sign) const {
    return sign >= 0 && sign < kConstellationNum ? int32_t(m_Stars[sign].size()) : 0;
}

int32_t SConstellStarSet::GetStarId(int32_t sign, int32_t k) const {
    if (sign < 0 || sign >= kConstellationNum || k < 0 || k >= int32_t(m_Stars[sign].size())) return 0;
    return m_Stars[sign][size_t(k)].id;
}

SConstellStarQueryer::SConstellStarQueryer(int32_t id) {
    const SConstellStarSet* set = SGetConstellStarSet();
    // Ids must run from 1 in row order: star 37 is read from row 36. Id 0, which GetStarId returns
    // for a missing star, binds no row.
    if (set != nullptr && id >= 1) set->GetRowQueryer(*this, id - 1);
}
