#include "league/zor_cleaguesettings.h"

namespace {

const std::string kEmpty;

template <class Row>
const Row* RowOf(const std::vector<Row>& rows, int32_t level) {
    return level >= 1 && size_t(level) <= rows.size() ? &rows[size_t(level) - 1] : nullptr;
}

}  // namespace

const SCLeagueSettings::SBuildRow& SCLeagueSettings::Build(int32_t level) const {
    static const SBuildRow kNone;
    const SBuildRow* row = RowOf(build, level);
    return row != nullptr ? *row : kNone;
}

int32_t SCLeagueSettings::GetLgBuildUpNeedProgress(int32_t building, int32_t level) const {
    if (building < 0 || building >= kBuildings) return -1;
    const std::array<int32_t, 2>* row = RowOf(needProgress, level);
    return row != nullptr ? (*row)[building == 0 ? 0 : 1] : 0;
}

int32_t SCLeagueSettings::GetSkillUpCost(int32_t level) const {
    const std::array<int32_t, 2>* row = RowOf(skillUp, level);
    return row != nullptr ? (*row)[0] : 0;
}

int32_t SCLeagueSettings::GetLevelMaintain(int32_t level) const {
    const std::array<int32_t, 2>* row = RowOf(skillUp, level);
    return row != nullptr ? (*row)[1] : 0;
}

bool SCLeagueSettings::IsSkillUpNeedCost(uint32_t skill) const {
    for (int k = newSkillPos < 0 ? 0 : newSkillPos; k < kSkillKeys; ++k)
        if (skillIds[k] > 0 && uint32_t(skillIds[k]) == skill) return true;
    return false;
}

const std::string& SCLeagueSettings::GetLeaderAwardItem(int32_t warLevel, int32_t rank) const {
    if (warLevel < 0 || size_t(warLevel) >= warAward.size() || rank < 0 || rank > 7) return kEmpty;
    return warAward[size_t(warLevel)].leader[rank];
}

const std::string& SCLeagueSettings::GetMemberAwardItem(int32_t warLevel, int32_t rank) const {
    if (warLevel < 0 || size_t(warLevel) >= warAward.size() || rank < 0 || rank > 7) return kEmpty;
    return warAward[size_t(warLevel)].member[rank];
}
