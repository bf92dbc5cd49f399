/*
 * Turns the welfare house's settings into weighted draws. A reload reads the rows, then sorts each
 * valid one into buckets by reward type and level band, so a draw walks one short list instead of
 * the whole table. Both draws add up weights until the running sum passes a roll. The row queryers
 * at the end give access to single rows of the current tables.
 */
#include "itemlist/zor_welfarehousecfg.h"

#include <algorithm>

#include "itemlist/zor_welfarehouse.h"

SWHCommonCfgCreator SWHCommonCfg::m_Creator("./settings/item/welfarehousecfg.ini");
SWHReceiveItemCfgCreator SWHReceiveItemCfg::m_Creator("./settings/item/welfarehousereceiveitemcfg.txt");
SWHDiamondRandCfgCreator SWHDiamondRandCfg::m_Creator("./settings/item/welfarehousediamondbaserandcfg.txt");
SWHItemBaseRandCfgCreator SWHItemBaseRandCfg::m_Creator("./settings/item/welfarehouseitembaserandcfg.txt");
SWHItemAmendRandCfgCreator SWHItemAmendRandCfg::m_Creator("./settings/item/welfarehouseitemamendrandcfg.txt");

// The offset relies on the nine time keys being consecutive in the column enum, starting at
// kWHTime0.
int32_t SWHCommonCfg::GetCoolDownTime(int32_t k) const {
    return k >= 0 && k <= 8 ? GetInt(kWHWelfareCoolDown, kWHTime0 + k) : 0;
}

// Negative weights count as 0 in both loops, which must agree for the odds to hold. With weights
// 50, 30, 20 and extra 100 the total is 200: roll 60 passes 50 but not 80 and gives type 1, while
// rolls 100 to 199 give -1.
int32_t SWHCommonCfg::GetRandTypeResult(int32_t extra) const {
    int64_t total = extra;
    for (int32_t t = 0; t < kWHRewardTypes; ++t) total += std::max(GetRandKey(kWHRand0 + t), 0);
    if (total < 1) return -1;
    const int64_t roll = SWHRandBelow(total);
    int64_t running = 0;
    for (int32_t t = 0; t < kWHRewardTypes; ++t) {
        running += std::max(GetRandKey(kWHRand0 + t), 0);
        if (running > roll) return t;
    }
    return -1;
}

bool SWHReceiveItemCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // Emptied first because the fill below only adds; leftover entries would be drawn again and
    // counted twice in the totals.
    for (auto& byType : m_Buckets)
        for (SBucket& bucket : byType) bucket = SBucket{};
    for (int32_t row = 0; row < GetRowNum(); ++row) {
        const int32_t type = GetInt(row, kWHReceiveType);
        const int32_t weight = GetInt(row, kWHReceiveWeight);
        if (type < 0 || type >= kWHRewardTypes || weight < 1) continue;
        SEntry entry{GetInt(row, kWHReceiveId), {}, weight};
        SItemTemplateStr2Id(GetStr(row, kWHReceiveTemplate), entry.templateId);
        const int32_t mask = GetInt(row, kWHReceiveLvArea);
        for (int32_t band = 0; band < kWHLevelBands; ++band) {
            // The shift binds tighter than the and, so bit n of the mask admits band n: mask 5
            // puts the row into bands 0 and 2.
            if ((mask >> band & 1) == 0) continue;
            SBucket& bucket = m_Buckets[type][band];
            // The total has to stay the sum of the entries' weights, since RandomItem rolls below
            // it and PickEntry walks the entries.
            bucket.total += weight;
            bucket.entries.push_back(entry);
        }
    }
    for (auto& byType : m_Buckets)
        for (SBucket& bucket : byType)
            std::stable_sort(bucket.entries.begin(), bucket.entries.end(),
                             [](const SEntry& a, const SEntry& b) { return a.weight < b.weight; });
    return true;
}

// Weights 10, 30, 60 give index 0 for rolls 0 to 9, index 1 for 10 to 39 and index 2 for 40 to 99.
int32_t SWHReceiveItemCfg::PickEntry(int32_t type, int32_t band, int32_t roll) const {
    if (type < 0 || type >= kWHRewardTypes || band < 0 || band >= kWHLevelBands) return -1;
    const SBucket& bucket = m_Buckets[type][band];
    int64_t running = 0;
    for (size_t i = 0; i < bucket.entries.size(); ++i) {
        running += std::max(bucket.entries[i].weight, 0);
        if (running > roll) return int32_t(i);
    }
    return -1;
}

bool SWHReceiveItemCfg::RandomItem(int32_t type, int32_t band, SWelfareItemInfo& card) const {
    if ((type != 0 && type != 1) || band < 0 || band >= kWHLevelBands) return false;
    const SBucket& bucket = m_Buckets[type][band];
    if (bucket.entries.empty() || bucket.total < 1) return false;
    const int32_t i = PickEntry(type, band, int32_t(SWHRandBelow(bucket.total)));
    if (i < 0) return false;
    // Ids count from 1 and rows from 0, so id 7 stores row 6. The card's other fields are left to
    // the caller.
    card.row = uint32_t(bucket.entries[size_t(i)].id - 1);
    return true;
}

int32_t SWHReceiveItemCfg::GetBucketWeight(int32_t type, int32_t band) const {
    return type >= 0 && type < kWHRewardTypes && band >= 0 && band < kWHLevelBands ? m_Buckets[type][band].total
                                                                                    : 0;
}

int32_t SWHReceiveItemCfg::GetBucketSize(int32_t type, int32_t band) const {
    return type >= 0 && type < kWHRewardTypes && band >= 0 && band < kWHLevelBands
               ? int32_t(m_Buckets[type][band].entries.size())
               : 0;
}

namespace {

template <class T>
STabRowQueryer RowOf(const T* table, int32_t row) {
    // With no current table the queryer goes back as default-constructed.
    STabRowQueryer q;
    if (table != nullptr) table->GetRowQueryer(q, row);
    return q;
}

}  // namespace

STabRowQueryer SWHReceiveItemQueryer(int32_t row) {
    return RowOf(SGetWHReceiveItemCfg(), row);
}
STabRowQueryer SWHDiamondRandQueryer(int32_t row) {
    return RowOf(SGetWHDiamondRandCfg(), row);
}
STabRowQueryer SWHItemBaseRandQueryer(int32_t row) {
    return RowOf(SGetWHItemBaseRandCfg(), row);
}
STabRowQueryer SWHItemAmendRandQueryer(int32_t row) {
    return RowOf(SGetWHItemAmendRandCfg(), row);
}
