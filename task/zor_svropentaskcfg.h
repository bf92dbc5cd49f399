// SSvrOpenTaskCfg: the server-opening task table "./settings/task/svropentask.txt" (registered as
// "SvrOpenTask"): row id - 1 is task id, with its windows (seconds after the server opening) and
// up to ten award groups of five items each. Every load prepares, per row, the number of groups
// (those with a description), the items of each group and the group parameters, and the largest
// award end over all rows, so that claims do not rescan the texts. SSvrOpenTaskQueryer reads one
// task with its prepared block. Built on the loading thread, then read-only for every core.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_svropentaskcfgcols.h"

class SSvrOpenTaskCfg;
using SSvrOpenTaskCfgCreator = STabTableCreator<SSvrOpenTaskCfg, &kSvrOpenTaskCols>;

struct SSOTBuildData {
    static constexpr int32_t kGroups = 10;
    static constexpr int32_t kItems = 5;
    static constexpr int32_t kParams = 5;
    uint32_t groupNum = 0;
    uint32_t itemNum[kGroups] = {};
    int32_t params[kGroups][kParams] = {};
};

class SSvrOpenTaskCfg : public STabConfigHelper {
public:
    static SSvrOpenTaskCfgCreator m_Creator;
    SSvrOpenTaskCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab parse, then the prepared blocks.
    bool Reload(const ILogicCfg* previous) override;
    // The prepared block of a 0-based row; null outside the table.
    const SSOTBuildData* GetSOTBuildData(int32_t row) const {
        return row >= 0 && size_t(row) < m_Build.size() ? &m_Build[size_t(row)] : nullptr;
    }
    // The largest award end (column 7) over all rows; 0 for an empty table.
    int32_t GetMaxAwardEnd() const { return m_MaxAwardEnd; }

private:
    void Build();

    std::vector<SSOTBuildData> m_Build;
    int32_t m_MaxAwardEnd = 0;
};

// The calling core's current table; null off the runner threads.
SSvrOpenTaskCfg* SGetSvrOpenTaskCfg();

// Task id of the calling core's table with its prepared block; invalid for id 0, past the rows or
// without the table.
class SSvrOpenTaskQueryer {
public:
    explicit SSvrOpenTaskQueryer(uint32_t sotId);
    bool IsValid() const { return m_Row.IsValid() && m_Build != nullptr; }
    int GetInt(int col) const { return m_Row.GetInt(col); }
    const char* GetStr(int col) const { return m_Row.GetStr(col); }
    uint32_t GetRuleNum() const { return m_Build != nullptr ? m_Build->groupNum : 0; }
    // Items of group g; 0 for g above 9.
    uint32_t GetAwardItemCnt(uint32_t g) const {
        return m_Build != nullptr && g < uint32_t(SSOTBuildData::kGroups) ? m_Build->itemNum[g] : 0;
    }
    // Parameter k of group g; -1 for g above 9, k above 4 or no block.
    int32_t GetSOTParam(uint32_t g, uint32_t k) const {
        return m_Build != nullptr && g < uint32_t(SSOTBuildData::kGroups) && k < uint32_t(SSOTBuildData::kParams)
                   ? m_Build->params[g][k]
                   : -1;
    }

    // Whether the row is valid and now lies between the opening time open plus its begin and
    // end offsets, both included.
    bool IsInTime(int32_t open, int32_t now) const {
        return IsValid() && open + GetInt(kSOTBeginTime) <= now && now <= open + GetInt(kSOTEndTime);
    }

private:
    STabRowQueryer m_Row;
    const SSOTBuildData* m_Build = nullptr;
};
