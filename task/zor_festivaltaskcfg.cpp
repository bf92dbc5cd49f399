/*
 * Loads the festival rows and counts their filled sub-tasks and items once per load, so that
 * queries read ready numbers.
 */
#include "task/zor_festivaltaskcfg.h"

SFestivalTaskCfgCreator SFestivalTaskCfg::m_Creator("./settings/task/festivaltask.txt");

bool SFestivalTaskCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

// A sub-task without rule text is skipped together with its items. Rules in slots 0 and 2 alone
// give subTaskNum 2, a count and not a last index.
void SFestivalTaskCfg::Build() {
    m_Build.assign(size_t(GetRowNum()), SFTBuildData{});
    for (int row = 0; row < GetRowNum(); ++row) {
        SFTBuildData& data = m_Build[size_t(row)];
        for (int s = 0; s < SFTBuildData::kSubTasks; ++s) {
            const char* rule = GetStr(row, kFTSubRule0 + s);
            if (rule == nullptr || rule[0] == '\0') continue;
            ++data.subTaskNum;
            for (int i = 0; i < SFTBuildData::kItems; ++i) {
                const char* item = GetStr(row, kFTSubItem0 + SFTBuildData::kItems * s + i);
                if (item != nullptr && item[0] != '\0') ++data.itemNum[s];
            }
        }
    }
}

SFestivalTaskQueryer::SFestivalTaskQueryer(uint32_t ftId) {
    const SFestivalTaskCfg* cfg = SGetFestivalTaskCfg();
    if (cfg == nullptr) return;
    m_Row = cfg->GetIdRow(ftId);
    // The block points into the table's own vector, so a queryer must not outlive that table.
    if (m_Row.IsValid()) m_Build = cfg->GetFTBuildData(int32_t(ftId) - 1);
}
