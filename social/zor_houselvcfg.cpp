/*
 * Answers what raising a house attribute costs and needs, and derives from the table rows the
 * level at which each kind stops. Reload lets the base class load the rows and then runs Build,
 * which fills the cached limits; the cost and need queries read the rows directly.
 */
#include "social/zor_houselvcfg.h"

#include <cstring>

SPlayerHouseLvCreator SPlayerHouseLv::m_Creator("./settings/player/houselv.txt");

namespace {

// Per kind: the cost column, the needed-house-level column (none for the house) and the limit flag.
struct SKindCols {
    int cost, needs, limit;
};
// Indexed by level kind, so the order must follow SHouseLvKind. The -1 is not read as a column,
// because GetUpgradeLvNeeds answers for the house itself.
constexpr SKindCols kKindCols[kHouseKindNum] = {
    {kHouseLvHouseCost, -1, kHouseLvIsHouseLmt},
    {kHouseLvPlantLandCost, kHouseLvPlantLandNeedHouseLv, kHouseLvIsPlantLandLmt},
    {kHouseLvOutputCost, kHouseLvOutputNeedHouseLv, kHouseLvIsOutputLmt},
    {kHouseLvPlantCost, kHouseLvPlantNeedHouseLv, kHouseLvIsPlantLmt},
};

bool ValidKind(int32_t kind) {
    return kind >= 0 && kind < kHouseKindNum;
}

}  // namespace

SPlayerHouseLv::~SPlayerHouseLv() = default;

bool SPlayerHouseLv::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Build();
}

int32_t SPlayerHouseLv::GetUpgradeLvLmt(int32_t kind) const {
    return ValidKind(kind) ? m_UpgradeLmt[kind] : 0;
}

int32_t SPlayerHouseLv::GetUpgradeLvCost(int32_t level, int32_t kind) const {
    return ValidKind(kind) && Inside(level) ? GetInt(level - 1, kKindCols[kind].cost) : kHouseNoRaise;
}

int32_t SPlayerHouseLv::GetUpgradeLvNeeds(int32_t level, int32_t kind) const {
    if (!ValidKind(kind) || !Inside(level)) return kHouseNoRaise;
    return kind == kHouseKindHouse ? level : GetInt(level - 1, kKindCols[kind].needs);
}

bool SPlayerHouseLv::Build() {
    // Cleared first, since a 0 here tells the loop that the kind has no limit yet.
    std::memset(m_UpgradeLmt, 0, sizeof m_UpgradeLmt);
    m_HouseLvLmt = m_PlantLandLmt = m_OutputLmt = 0;
    m_ExtPlantLmt[0] = '\0';
    for (int32_t row = 0; row < GetRowNum(); ++row) {
        const int32_t level = row + 1;
        for (int32_t kind = 0; kind < kHouseKindNum; ++kind) {
            // The first flagged row wins: with flags in rows 4 and 6, level 5 is kept and row 6 is
            // skipped.
            if (m_UpgradeLmt[kind] != 0 || GetInt(row, kKindCols[kind].limit) == 0) continue;
            m_UpgradeLmt[kind] = level;
            if (kind == kHouseKindHouse) m_HouseLvLmt = level;
            if (kind == kHouseKindPlantLand) m_PlantLandLmt = GetInt(row, kHouseLvCurPlantLand);
            if (kind == kHouseKindOutput) m_OutputLmt = GetInt(row, kHouseLvCurOutput);
            if (kind == kHouseKindExtPlant) {
                std::strncpy(m_ExtPlantLmt, GetStr(row, kHouseLvCurPlant), kExtPlantLmtLen - 1);
                // strncpy writes no NUL when the text fills the space, so a long text is cut to 34
                // characters.
                m_ExtPlantLmt[kExtPlantLmtLen - 1] = '\0';
            }
        }
    }
    return true;
}
