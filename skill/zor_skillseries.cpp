/*
 * Turns three skill tables into arrays that answer look-ups by skill id, series or profession
 * without searching the rows. Each Reload lets the base class read the table first and then runs
 * Build, which resets the derived arrays before filling them, so nothing of an earlier build
 * remains. The getters combine these arrays with cells read from the table itself, so the two must
 * come from the same load. Bad arguments and missing rows give 0 in most getters, while
 * GetBaseLvId hands back the id it was given.
 */
#include "skill/zor_skillseries.h"

#include "config/zor_cfgfile.h"

namespace {

// Guards each use of id - 1 as an index in the builds. The test for id >= 1 comes first, so a
// negative cell does not reach the unsigned comparison.
bool IsSkillId(int id) {
    return id >= 1 && unsigned(id) <= kSkillIdMax;
}

}  // namespace

// ---- SkillLevel

SSkillLvInfoSetCreator SSkillLvInfoSet::m_Creator("./settings/skill/skilllevel.txt");

// The array has its full size from the start, so RowOf can index it before the first Build and
// answers -1.
SSkillLvInfoSet::SSkillLvInfoSet(const char* path, const STabConfigDecleration* dec)
    : STabConfigHelper(path, dec), m_RowOfSkill(kSkillIdMax, -1) {}

bool SSkillLvInfoSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SSkillLvInfoSet::Build() {
    m_RowOfSkill.assign(kSkillIdMax, -1);
    for (int row = 0; row < GetRowNum(); ++row) {
        // A row without a proper level-1 id is skipped whole, even if higher levels hold ids,
        // because GetBaseLvId returns that level-1 cell as the base of the skill.
        if (!IsSkillId(GetInt(row, SkillLvCol(1, 0)))) continue;
        for (int level = 1; level <= kSkillLevelMax; ++level) {
            const int id = GetInt(row, SkillLvCol(level, 0));
            if (IsSkillId(id)) m_RowOfSkill[size_t(id - 1)] = row;
        }
    }
    return true;
}

// The level need not be the one skillId stands for: any id of the row reaches the cells of levels
// 1 to kSkillLevelMax. Level and item are checked before SkillLvCol, which would otherwise compute
// a column belonging to another level or item.
int SSkillLvInfoSet::GetLvInfo(unsigned int skillId, int level, int item) const {
    const int row = RowOf(skillId);
    if (row < 0 || level < 1 || level > kSkillLevelMax || item < 0 || item > 2) return 0;
    const int v = GetInt(row, SkillLvCol(level, item));
    return v > 0 ? v : 0;
}

// If a row lists 101 at level 1 and 102 at level 2, both ids give 101.
unsigned int SSkillLvInfoSet::GetBaseLvId(unsigned int skillId) const {
    const int row = RowOf(skillId);
    return row >= 0 ? unsigned(GetInt(row, SkillLvCol(1, 0))) : skillId;
}

// ---- MainSkill

SMainSeriesRelationSetCreator SMainSeriesRelationSet::m_Creator("./settings/skill/mainskill.txt");

SMainSeriesRelationSet::SMainSeriesRelationSet(const char* path, const STabConfigDecleration* dec)
    : STabConfigHelper(path, dec), m_SeriesOfSkill(kSkillIdMax, 0), m_PosOfSkill(kSkillIdMax, 0xFFFF) {}

bool SMainSeriesRelationSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SMainSeriesRelationSet::Build() {
    m_SeriesOfSkill.assign(kSkillIdMax, 0);
    m_PosOfSkill.assign(kSkillIdMax, 0xFFFF);
    m_SubCount.clear();
    m_Flat.clear();
    // A table without rows fails the load with a cause, after the arrays have been emptied.
    if (GetRowNum() == 0) {
        SSetCfgLoadCause("./settings/skill/mainskill.txt lists no skill series");
        return false;
    }
    m_SubCount.assign(size_t(GetRowNum()), 0);
    for (int row = 0; row < GetRowNum(); ++row) {
        for (int k = 0; k < kMainSeriesSubSkills; ++k) {
            const int id = GetInt(row, kMainSeriesFirstSub + k);
            if (!IsSkillId(id)) continue;
            ++m_SubCount[size_t(row)];
            // Series numbers start at 1 so that 0 can mean no series; row 0 is stored as 1.
            m_SeriesOfSkill[size_t(id - 1)] = uint8_t(row + 1);
            // The position is taken before the push, so m_Flat[position] is this id. An id listed
            // twice stays in the flat list twice and counts in both rows, while its series and
            // position are those of the later entry.
            m_PosOfSkill[size_t(id - 1)] = uint16_t(m_Flat.size());
            m_Flat.push_back(uint32_t(id));
        }
    }
    return true;
}

unsigned int SMainSeriesRelationSet::GetMainSeriesSubs(unsigned int seriesId, int k) const {
    if (seriesId == 0 || seriesId > unsigned(GetRowNum()) || k < 0 || k >= kMainSeriesSubSkills) return 0;
    const int v = GetInt(int(seriesId - 1), kMainSeriesFirstSub + k);
    return v >= 1 ? unsigned(v) : 0;
}

// Counts filled slots, which need not be contiguous: slots 5, 0, 7 give 2, yet the last skill is
// at k = 2. A loop over GetMainSeriesSubs must therefore run to kMainSeriesSubSkills and skip
// zeros.
unsigned int SMainSeriesRelationSet::GetMainSubSkillCnt(unsigned int seriesId) const {
    if (seriesId == 0 || seriesId > m_SubCount.size()) return 0;
    return m_SubCount[seriesId - 1];
}

// ---- ProfSeriesSkill

SProfMainSeriesRelationSetCreator SProfSkillMainSeriesRelationSet::m_Creator(
    "./settings/skill/profseriesskill.txt");

SProfSkillMainSeriesRelationSet::SProfSkillMainSeriesRelationSet(const char* path,
                                                                 const STabConfigDecleration* dec)
    : STabConfigHelper(path, dec) {}

bool SProfSkillMainSeriesRelationSet::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool SProfSkillMainSeriesRelationSet::Build() {
    for (int p = 0; p < kProfNum; ++p) {
        m_Row[p] = -1;
        m_Count[p] = 0;
    }
    for (int row = 0; row < GetRowNum(); ++row) {
        const int prof = GetInt(row, kProfColProf);
        // The unsigned cast rejects negative professions with the same comparison, since -1
        // becomes 4294967295. The test must precede the writes below, which use prof as an index.
        if (uint32_t(prof) >= uint32_t(kProfNum) || GetInt(row, kProfColSeries) != 0) {
            SSetCfgLoadCause(
                "./settings/skill/profseriesskill.txt names a profession outside 0..4 or a series");
            return false;
        }
        // The count belongs to the row that answers: a later row of the same profession
        // replaces both.
        m_Row[prof] = row;
        m_Count[prof] = 0;
        for (int k = 0; k < kProfMainSeries; ++k) {
            if (GetInt(row, kProfColMainSeries + k) > 0) ++m_Count[prof];
        }
    }
    return true;
}

int SProfSkillMainSeriesRelationSet::GetMainSeriesIdNum(int prof, int series) const {
    return uint32_t(prof) < uint32_t(kProfNum) && series == 0 ? m_Count[prof] : 0;
}

// k is the column's place, not the k-th positive entry, so gaps come back as 0 and
// GetMainSeriesIdNum is no upper bound for k.
int SProfSkillMainSeriesRelationSet::GetMainSeriesId(int prof, int series, int k) const {
    const int row = RowOf(prof, series);
    if (row < 0 || uint32_t(k) >= uint32_t(kProfMainSeries)) return 0;
    const int v = GetInt(row, kProfColMainSeries + k);
    return v > 0 ? v : 0;
}

int SProfSkillMainSeriesRelationSet::GetTalent(int prof, int series, int k) const {
    const int row = RowOf(prof, series);
    if (row < 0 || uint32_t(k) >= uint32_t(kProfTalents)) return 0;
    const int v = GetInt(row, kProfColTalent + k);
    return v > 0 ? v : 0;
}
