// The tables that chain skills together, each with the look-up arrays its build derives:
// SSkillLvInfoSet "SkillLevel" (the skill ids, required levels and costs of levels 1..100 of a
// leveled skill, and which row lists a skill id), SMainSeriesRelationSet "MainSkill" (the main
// skill series, row n = series n, with the series and position of every listed skill and the
// flat list of them all) and SProfSkillMainSeriesRelationSet "ProfSeriesSkill" (the main series
// and talents each of the five professions may learn). Built on the loading thread, then
// read-only for every core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "skill/zor_skillseriescols.h"

constexpr unsigned int kSkillIdMax = 4000;  // skill ids the derived arrays cover, 1..4000
constexpr int kProfNum = 5;

// Column of SkillLevel for level L (1..100) and item (0 id, 1 required level, 2 money cost).
constexpr int SkillLvCol(int level, int item) {
    return kSkillLvId1 + kSkillLvItems * (level - 1) + item;
}

class SSkillLvInfoSet;
using SSkillLvInfoSetCreator = STabTableCreator<SSkillLvInfoSet, &kSkillLvInfoCols>;

class SSkillLvInfoSet : public STabConfigHelper {
public:
    static SSkillLvInfoSetCreator m_Creator;

    SSkillLvInfoSet(const char* path, const STabConfigDecleration* dec);

    bool Reload(const ILogicCfg* previous) override;
    // The row index: which row lists each skill id at any level (a later row wins); rows whose
    // level-1 id is not a skill id are passed over. Always succeeds.
    bool Build();

    // The cell of item (0 id, 1 required level, 2 money cost) at level 1..100 of the row that
    // lists skillId; 0 for anything out of range, a skill without a row or a negative cell.
    int GetLvInfo(unsigned int skillId, int level, int item) const;
    // The level-1 skill id of the row that lists skillId; skillId itself without one.
    unsigned int GetBaseLvId(unsigned int skillId) const;
    bool IsLvInfoValid(unsigned int skillId) const { return RowOf(skillId) >= 0; }

private:
    int RowOf(unsigned int skillId) const {
        return skillId >= 1 && skillId <= kSkillIdMax ? m_RowOfSkill[skillId - 1] : -1;
    }

    std::vector<int32_t> m_RowOfSkill;  // entry id - 1, -1 when no row lists the id
};

class SMainSeriesRelationSet;
using SMainSeriesRelationSetCreator = STabTableCreator<SMainSeriesRelationSet, &kMainSeriesRelationCols>;

class SMainSeriesRelationSet : public STabConfigHelper {
public:
    static SMainSeriesRelationSetCreator m_Creator;

    SMainSeriesRelationSet(const char* path, const STabConfigDecleration* dec);

    bool Reload(const ILogicCfg* previous) override;
    // The series, position and count arrays and the flat list; false for a table without rows.
    bool Build();

    // Sub skill k of series seriesId (a row number); 0 out of range or for an empty slot.
    unsigned int GetMainSeriesSubs(unsigned int seriesId, int k) const;
    unsigned int GetMainSubSkillCnt(unsigned int seriesId) const;
    // The series (row number) that lists skillId, 0 for none or an id outside 1..4000.
    unsigned int GetSeriesOfSkill(unsigned int skillId) const {
        return skillId >= 1 && skillId <= kSkillIdMax ? m_SeriesOfSkill[skillId - 1] : 0;
    }
    // The skill's place in the flat list, 0xFFFF for none.
    unsigned int GetPosOfSkill(unsigned int skillId) const {
        return skillId >= 1 && skillId <= kSkillIdMax ? m_PosOfSkill[skillId - 1] : 0xFFFFu;
    }
    // Every listed skill in row and column order; the statistics count per entry of it.
    const std::vector<uint32_t>& GetFlatList() const { return m_Flat; }

private:
    std::vector<uint8_t> m_SeriesOfSkill;  // kept in 8 bits: at most 255 rows list skills
    std::vector<uint16_t> m_PosOfSkill;
    std::vector<uint32_t> m_SubCount;  // per row
    std::vector<uint32_t> m_Flat;
};

class SProfSkillMainSeriesRelationSet;
using SProfMainSeriesRelationSetCreator =
    STabTableCreator<SProfSkillMainSeriesRelationSet, &kProfMainSeriesRelationCols>;

class SProfSkillMainSeriesRelationSet : public STabConfigHelper {
public:
    static SProfMainSeriesRelationSetCreator m_Creator;

    SProfSkillMainSeriesRelationSet(const char* path, const STabConfigDecleration* dec);

    bool Reload(const ILogicCfg* previous) override;
    // The row and series count of each profession; false for a profession outside 0..4 or a
    // series other than 0. A profession listed twice takes the later row, count included.
    bool Build();

    // The number of positive series entries of the profession's row (series must be 0).
    int GetMainSeriesIdNum(int prof, int series) const;
    // Series entry k (0..9) of the profession's row, negative entries as 0.
    int GetMainSeriesId(int prof, int series, int k) const;
    // Talent k of the profession's row, a negative entry or a k past the talents as 0.
    int GetTalent(int prof, int series, int k) const;

private:
    // The row of a profession, -1 for none or bad arguments.
    int RowOf(int prof, int series) const {
        return uint32_t(prof) < uint32_t(kProfNum) && series == 0 ? m_Row[size_t(prof)] : -1;
    }

    int32_t m_Row[kProfNum] = {-1, -1, -1, -1, -1};
    int32_t m_Count[kProfNum] = {};
};

// The calling core's current tables; null off the runner threads.
SSkillLvInfoSet* SGetSkillLvInfoSet();
SMainSeriesRelationSet* SGetMainSeriesRelationSet();
SProfSkillMainSeriesRelationSet* SGetProfSkillMainSeriesRelationSet();
