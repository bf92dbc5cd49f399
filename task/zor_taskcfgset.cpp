/*
 * Serves task look-ups from the parsed table, with task id n kept in row n - 1. A reload parses
 * first and rebuilds the series lists afterwards, because they are read from the fresh rows; a
 * failed parse returns before the lists are touched. The free functions go through the calling
 * core's current table.
 */
#include "task/zor_taskcfgset.h"

STaskCfgSetCreator STaskCfgSet::m_Creator("./settings/task/task.txt");

bool STaskCfgSet::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void STaskCfgSet::Build() {
    for (std::vector<uint32_t>& series : m_Series) series.clear();
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t series = GetInt(row, kTaskGroup);
        if (series < 0 || series >= kTaskSeriesNum) return;
        m_Series[series].push_back(uint32_t(row + 1));
    }
}

const std::vector<uint32_t>* STaskCfgSet::GetTaskSeriesIds(int32_t series) const {
    return series >= 0 && series < kTaskSeriesNum ? &m_Series[series] : nullptr;
}

int32_t STaskCfgSet::GetTaskInt(uint32_t task, int col) const {
    // Testing task >= 1 first keeps task 0 from wrapping in task - 1.
    return task >= 1 && task <= uint32_t(GetRowNum()) ? GetInt(int(task - 1), col) : 0;
}

const char* STaskCfgSet::GetTaskName(uint32_t task) const {
    const char* name =
        task >= 1 && task <= uint32_t(GetRowNum()) ? GetStr(int(task - 1), kTaskName) : nullptr;
    return name != nullptr ? name : "";
}

int32_t STaskInt(uint32_t task, int col) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    return tasks != nullptr ? tasks->GetTaskInt(task, col) : 0;
}

int32_t SGetTaskCategory(uint32_t task) {
    return STaskInt(task, kTaskCategory);
}
