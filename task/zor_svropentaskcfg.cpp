/*
 * Loads the server-opening tasks and prepares their group data, so that queries read counts and
 * numbers instead of parsing texts. Reload runs Build only after a successful parse; the queryer
 * then pairs a row with its prepared block.
 */
#include "task/zor_svropentaskcfg.h"

#include <cstdio>

SSvrOpenTaskCfgCreator SSvrOpenTaskCfg::m_Creator("./settings/task/svropentask.txt");

bool SSvrOpenTaskCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    Build();
    return true;
}

void SSvrOpenTaskCfg::Build() {
    // Fresh zeroed blocks keep the counts from adding up over repeated builds; groups without a
    // description stay all zero.
    m_Build.assign(size_t(GetRowNum()), SSOTBuildData{});
    m_MaxAwardEnd = 0;
    for (int row = 0; row < GetRowNum(); ++row) {
        SSOTBuildData& data = m_Build[size_t(row)];
        if (const int end = GetInt(row, kSOTAwardEndTime); end > m_MaxAwardEnd) m_MaxAwardEnd = end;
        for (int g = 0; g < SSOTBuildData::kGroups; ++g) {
            const char* desc = GetStr(row, kSOTGroupDesc0 + g);
            if (desc == nullptr || desc[0] == '\0') continue;
            ++data.groupNum;
            for (int i = 0; i < SSOTBuildData::kItems; ++i) {
                // Item cells lie group after group: item 3 of group 2, both counted from 0, is
                // column kSOTItem0 + 13.
                const char* item = GetStr(row, kSOTItem0 + SSOTBuildData::kItems * g + i);
                if (item != nullptr && item[0] != '\0') ++data.itemNum[g];
            }
            const char* param = GetStr(row, kSOTGroupParam0 + g);
            int32_t* p = data.params[g];
            if (param == nullptr || param[0] == '\0') {
                for (int k = 0; k < SSOTBuildData::kParams; ++k) p[k] = -1;
            } else {
                // Fields the text does not supply keep their 0, not -1: "7|3" gives 7, 3, 0, 0, 0.
                std::sscanf(param, "%d|%d|%d|%d|%d", &p[0], &p[1], &p[2], &p[3], &p[4]);
            }
        }
    }
}

SSvrOpenTaskQueryer::SSvrOpenTaskQueryer(uint32_t sotId) {
    const SSvrOpenTaskCfg* cfg = SGetSvrOpenTaskCfg();
    if (cfg == nullptr) return;
    m_Row = cfg->GetIdRow(sotId);
    // A valid row means sotId is at least 1, so the subtraction cannot go below 0. The pointer
    // leads into the table's own vector, so the queryer must not outlive that table.
    if (m_Row.IsValid()) m_Build = cfg->GetSOTBuildData(int32_t(sotId) - 1);
}
