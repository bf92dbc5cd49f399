// SFestivalTaskCfg: the festival task table "./settings/task/festivaltask.txt" (registered as
// "FestivalTask"): row id - 1 is festival id, its calendar days, the status its players carry and
// up to six sub-tasks of five claimable items each. Every load prepares, per row, the number of
// sub-tasks (those with a rule) and the items of each. SFestivalTaskQueryer reads one festival
// with its prepared block. Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_festivaltaskcfgcols.h"

class SFestivalTaskCfg;
using SFestivalTaskCfgCreator = STabTableCreator<SFestivalTaskCfg, &kFestivalTaskCols>;

struct SFTBuildData {
    static constexpr int32_t kSubTasks = 6;
    static constexpr int32_t kItems = 5;
    uint32_t subTaskNum = 0;
    uint32_t itemNum[kSubTasks] = {};
};

class SFestivalTaskCfg : public STabConfigHelper {
public:
    static SFestivalTaskCfgCreator m_Creator;
    SFestivalTaskCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab parse, then the prepared blocks.
    bool Reload(const ILogicCfg* previous) override;
    // The prepared block of a 0-based row; null outside the table.
    const SFTBuildData* GetFTBuildData(int32_t row) const {
        return row >= 0 && size_t(row) < m_Build.size() ? &m_Build[size_t(row)] : nullptr;
    }

private:
    void Build();

    std::vector<SFTBuildData> m_Build;
};

// The calling core's current table; null off the runner threads.
SFestivalTaskCfg* SGetFestivalTaskCfg();

// Festival id of the calling core's table with its prepared block; invalid for id 0, past the
// rows or without the table.
class SFestivalTaskQueryer {
public:
    explicit SFestivalTaskQueryer(uint32_t ftId);
    bool IsValid() const { return m_Row.IsValid(); }
    int GetInt(int col) const { return m_Row.GetInt(col); }
    const char* GetStr(int col) const { return m_Row.GetStr(col); }
    uint32_t GetSubTaskNum() const { return m_Build != nullptr ? m_Build->subTaskNum : 0; }
    // Items of sub-task s; 0 for s above 5.
    uint32_t GetAwardItemCnt(uint32_t s) const {
        return m_Build != nullptr && s < uint32_t(SFTBuildData::kSubTasks) ? m_Build->itemNum[s] : 0;
    }

private:
    STabRowQueryer m_Row;
    const SFTBuildData* m_Build = nullptr;
};
