/*
 * Registers a numbered family of reward tables and answers row and weight-total queries on them.
 * The queries go through Table, so a missing table gives 0 or an invalid row instead of a failure.
 * Totals are cached per table number and summed again when the reader returns a different table
 * pointer.
 */
#include "task/zor_taskrwditemmgr.h"

#include <algorithm>

STaskRwdItemSetCreator g_TaskRwdItemSetCreator[kTaskRwdItems];

int SGlobalRegTaskRwdCfg() {
    const SCfgFamilyRule rule{
        "taskrewarditem%d", "./settings/task/taskrewarditem%d.txt", 1, kTaskRwdItems, kFileTestOpen, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_TaskRwdItemSetCreator);
}

const STabConfigHelper* STaskRwdItemMgr::Table(int32_t k) const {
    // The cast yields null for a null config as well as for one of another type, so callers need
    // one check.
    return dynamic_cast<const STabConfigHelper*>(GetCfg(k));
}

int32_t STaskRwdItemMgr::GetTaskRwdItemNum(int32_t k) const {
    const STabConfigHelper* table = Table(k);
    return table != nullptr ? table->GetRowNum() : 0;
}

STabRowQueryer STaskRwdItemMgr::GetTaskRwdItemInfo(int32_t k, uint32_t rowId) const {
    const STabConfigHelper* table = Table(k);
    return table != nullptr ? table->GetIdRow(rowId) : STabRowQueryer{};
}

const STaskRwdItemMgr::STotals& STaskRwdItemMgr::Totals(int32_t k) const {
    static const STotals kNone;
    const STabConfigHelper* table = Table(k);
    if (table == nullptr) return kNone;
    STotals& totals = m_Totals[k - 1];
    if (totals.table == table) return totals;
    // Summed in 64 bits so that adding rows cannot wrap: two weights of 2000000000 make
    // 4000000000, which is then stored as 2147483647.
    int64_t win = 0, lose = 0;
    for (int row = 0; row < table->GetRowNum(); ++row) {
        win += table->GetInt(row, kTaskRwdItemWinWeight);
        lose += table->GetInt(row, kTaskRwdItemLoseWeight);
    }
    // A sum past 32 bits is kept at the 32-bit limit rather than wrapped.
    const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    totals = STotals{table, clamp(win), clamp(lose)};
    return totals;
}
