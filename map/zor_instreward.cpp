/*
 * Turns the row weights of a reward table into running sums for each start row at reload, so that
 * a draw costs one random number and a short scan.
 */
#include "map/zor_instreward.h"

#include <algorithm>

#include "server/zor_logicrand.h"

SInsRankCfgCreator SInsRankCfg::m_Creator("./settings/map/instrwd/rank.txt");

int32_t SInstRwdCfg::GetWeight(int32_t row) const {
    const int32_t weight = GetInt(row, inst_rwd_attr_item_weight);
    return weight < 1 ? 1 : weight;
}

bool SInstRwdCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    const int32_t n = GetRowNum();
    m_SlotSums.assign(size_t(std::max(n, 0)) * kDrawSlots, 0);
    for (int32_t start = 0; start < n; ++start) {
        int32_t sum = 0;
        for (int32_t i = 0; i < kDrawSlots; ++i) {
            sum += GetWeight((start + i) % n);
            m_SlotSums[size_t(start * kDrawSlots + i)] = sum;
        }
    }
    return true;
}

bool SInstRwdCfg::Draw(int32_t start, SInstRwdDraw& out) const {
    const int32_t n = GetRowNum();
    if (n <= 0 || start < 0) return false;
    const int32_t from = start % n;
    const int32_t* sums = &m_SlotSums[size_t(from * kDrawSlots)];
    // The scan below has no bound of its own; it ends because r is below the last sum. Sums
    // starting 5, 6, 10 with r = 5 give slot 1, since 5 <= 5 passes slot 0.
    const int32_t r = SLogicRand(sums[kDrawSlots - 1]);
    int32_t slot = 0;
    while (sums[slot] <= r) ++slot;
    out.row = (from + slot) % n;
    out.slot = slot;
    return true;
}
