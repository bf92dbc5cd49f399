/*
 * Turns the treasure and lottery tables into weighted pools at load and answers draws from them.
 * Each reload reads the rows first and then builds, keeping every pool's weight sum equal to the
 * weights of its entries. The lottery build also needs the area table, which assigns areas to
 * panels. Draws check their indexes, cap the count and pass pool and sum to SDrawByWeight, which
 * gets its numbers from LogicRand.
 */
#include "item/zor_treasurecfg.h"

#include <string>

#include "config/zor_logiccfg.h"
#include "server/zor_logicrand.h"

STreasureAreaCfgCreator STreasureAreaCfg::m_Creator("./settings/item/treasureareacfg.txt");
STreasureCfgCreator STreasureCfg::m_Creator("./settings/item/treasurecfg.txt");
SLotteryAreaCfgCreator SLotteryAreaCfg::m_Creator("./settings/item/lotteryareacfg.txt");
SLotteryCfgCreator SLotteryCfg::m_Creator("./settings/item/lotterycfg.txt");

namespace {

constexpr int32_t kRandBits = 15;
constexpr int32_t kRandSpan = 1 << kRandBits;

bool ByWeight(int32_t a, int32_t b) {
    return a < b;
}

}  // namespace

// Strict less-than, as std::upper_bound needs: a new prize lands behind those of equal weight, so
// equal prizes keep row order.
bool SLotteryItemWeightSort(const SRandItemInfo& a, const SRandItemInfo& b) {
    return ByWeight(a.weight, b.weight);
}

int32_t LogicRand(int32_t n) {
    if (n < 1) return 0;
    // For n = 50 the limit is 32768 - 18 = 32750; a draw of 32750 or more is repeated, since the
    // remainders 0 to 17 would otherwise come up once too often.
    if (n <= kRandSpan) {
        // Rejection keeps the 15-bit draw uniform below n.
        const int32_t limit = kRandSpan - kRandSpan % n;
        int32_t r = SLogicRand(kRandSpan);
        while (r >= limit) r = SLogicRand(kRandSpan);
        return r % n;
    }
    // Two 15-bit draws form one number below 2^30, the first as the high part. For n = 100000 the
    // limit is 1073700000, a whole multiple of n.
    const int64_t span = int64_t(kRandSpan) * kRandSpan;
    const int64_t limit = span - span % n;
    int64_t r = 0;
    do {
        r = int64_t(SLogicRand(kRandSpan)) * kRandSpan + SLogicRand(kRandSpan);
    } while (r >= limit);
    return int32_t(r % n);
}

// The rows must be in place before Build reads them; a failed load skips the build and is reported
// as failure.
bool STreasureCfg::Reload(const ILogicCfg* previous) {
    return STabConfigHelper::Reload(previous) && Build();
}

bool STreasureCfg::Build() {
    // Emptying the pools first keeps a repeated build from entering rows twice.
    for (auto& area : m_Pools)
        for (auto& prof : area)
            for (SPool& pool : prof) pool = {};
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t area = GetInt(row, kTreasureAreaLimit);
        const int32_t weight = GetInt(row, kTreasureWeight);
        // The table numbers areas from 1, while the pools and RandomTreasure count from 0; area 6
        // lands in index 5. Rows without positive weight could not be drawn.
        if (area < 1 || area > kTreasureAreas || weight <= 0) continue;
        STreasureInfo info{GetInt(row, kTreasureId), {}, weight};
        SItemTemplateStr2Id(GetStr(row, kTreasureItem), info.item);
        const int32_t profs = GetInt(row, kTreasureProfLimit);
        const int32_t bands = GetInt(row, kTreasureLvRangeLimit);
        for (int p = 0; p < kTreasureProfessions; ++p) {
            for (int b = 0; b < kTreasureLevelBands; ++b) {
                // Both limits are bit masks. Professions 5 (bits 0 and 2) with bands 3 (bits 0 and
                // 1) put the row into four pools.
                if ((profs >> p & 1) == 0 || (bands >> b & 1) == 0) continue;
                SPool& pool = m_Pools[area - 1][p][b];
                // Added in 64 bits so the test itself cannot overflow. A row that does not fit is
                // left out of this pool only, and sum and entries stay in step.
                if (int64_t(pool.sum) + weight > INT32_MAX) continue;
                pool.sum += weight;
                // Inserted after every entry of no greater weight: ascending and stable.
                auto at = std::upper_bound(pool.entries.begin(), pool.entries.end(), info,
                                           [](const STreasureInfo& a, const STreasureInfo& b) {
                                               return ByWeight(a.weight, b.weight);
                                           });
                pool.entries.insert(at, info);
            }
        }
    }
    return true;
}

int STreasureCfg::RandomTreasure(int area, int profession, int levelBand, STreasureInfo* out, int capacity,
                                 int count) const {
    // The count is compared with the capacity before it is capped: 60 wanted with room for 50
    // gives 0, not 50.
    if (area < 0 || area >= kTreasureAreas || profession < 0 || profession >= kTreasureProfessions ||
        levelBand < 0 || levelBand >= kTreasureLevelBands || count > capacity || out == nullptr)
        return 0;
    const SPool& pool = m_Pools[area][profession][levelBand];
    if (pool.sum < 1) return 0;
    const int n = count < kTreasureDrawMax ? count : kTreasureDrawMax;
    // The sorted numbers are matched in one pass, so results come in ascending weight and may
    // repeat. With weights 10, 30, 60 and numbers 5, 35, 35, the first entry is written once and
    // the second twice, as 35 is below 40.
    return SDrawByWeight(pool.entries, pool.sum, n, out, [](const STreasureInfo& e) { return e.weight > 0; });
}

bool SLotteryCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    // An empty prize table loads successfully without asking for the area table.
    if (GetRowNum() == 0) return true;
    // The reader keeps the area table at hand during Build, which copies out what it needs. No
    // manager or no reader makes the reload fail.
    SSmtPtr<ILogicCfgReader> reader(g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader("LotteryAreaCfg")
                                                        : nullptr);
    return reader && Build(static_cast<const STabConfigHelper*>(reader->GetCfg()));
}

bool SLotteryCfg::Build(const STabConfigHelper* areas) {
    if (areas == nullptr) return false;
    for (SPanel& panel : m_Panels) panel = {};
    for (int row = 0; row < areas->GetRowNum(); ++row) {
        const int32_t p = areas->GetInt(row, kLotteryAreaBelong);
        if (p < 0 || p >= kLotteryPanels) continue;
        SPanel& panel = m_Panels[p];
        for (int32_t& slot : panel.areas) {
            // Zero marks a free slot, which is why area ids are the row plus 1. Row 3 gets id 4 in
            // the first free slot of its panel; once all five are taken, a further area gets none.
            if (slot != 0) continue;
            slot = row + 1;
            // The lookup creates the page, so an area without prizes still counts in
            // GetLotteryPageCnt.
            panel.pages[row + 1];
            break;
        }
    }
    for (int row = 0; row < GetRowNum(); ++row) {
        const int32_t weight = GetInt(row, kLotteryWeight);
        const int32_t area = GetInt(row, kLotteryArea);
        if (weight <= 0 || area <= 0) continue;
        // A prize names its area by id, so id 4 reads row 3 to find the panel.
        const int32_t p = areas->GetInt(area - 1, kLotteryAreaBelong);
        if (p < 0 || p >= kLotteryPanels) continue;
        SPageInfo& page = m_Panels[p].pages[area];
        const bool byCost = GetInt(row, kLotteryByCost) != 0;
        if (int64_t(page.total) + weight > INT32_MAX) continue;
        page.total += weight;
        // Needs no overflow check of its own: costTotal sums a subset of the weights in total, so
        // it cannot exceed it.
        if (byCost) page.costTotal += weight;
        SRandItemInfo prize{GetInt(row, kLotteryId), {}, weight, byCost ? 1 : 0};
        SItemTemplateStr2Id(GetStr(row, kLotteryItem), prize.item);
        auto at = std::upper_bound(page.prizes.begin(), page.prizes.end(), prize, SLotteryItemWeightSort);
        page.prizes.insert(at, prize);
    }
    return true;
}

// Goes from slot to area id to page. An unused slot holds 0, which no page has as key, so it
// yields null like an index out of range.
const SLotteryCfg::SPageInfo* SLotteryCfg::Page(int panel, int page) const {
    if (panel < 0 || panel >= kLotteryPanels || page < 0 || page >= kLotteryPages) return nullptr;
    const auto it = m_Panels[panel].pages.find(m_Panels[panel].areas[page]);
    return it != m_Panels[panel].pages.end() ? &it->second : nullptr;
}

int SLotteryCfg::GetLotteryAreaID(int panel, int page) const {
    return panel >= 0 && panel < kLotteryPanels && page >= 0 && page < kLotteryPages
               ? m_Panels[panel].areas[page]
               : 0;
}

int SLotteryCfg::GetLotteryPageCnt(int panel) const {
    return panel >= 0 && panel < kLotteryPanels ? int(m_Panels[panel].pages.size()) : 0;
}

int SLotteryCfg::GetLotteryItemCnt(int panel, int page) const {
    const SPageInfo* p = Page(panel, page);
    return p != nullptr ? int(p->prizes.size()) : 0;
}

SItemTemplateId SLotteryCfg::GetLotteryItemTmpId(int panel, int page, int index) const {
    const SPageInfo* p = Page(panel, page);
    return p != nullptr && index >= 0 && size_t(index) < p->prizes.size() ? p->prizes[size_t(index)].item
                                                                          : SItemTemplateId{};
}

int SLotteryCfg::RandomLottery(int panel, int page, SRandItemInfo* out, int capacity, int count,
                               uint32_t byCostItem) const {
    if (count > capacity || out == nullptr) return 0;
    const SPageInfo* p = Page(panel, page);
    if (p == nullptr) return 0;
    // The total must cover exactly the entries the filter below lets through. With a cost prize of
    // weight 20 and another of 80, a cost draw runs below 20; numbers up to 99 would mostly match
    // nothing and leave the result short.
    const int32_t total = byCostItem != 0 ? p->costTotal : p->total;
    if (total < 1) return 0;
    const int n = count < kLotteryDrawMax ? count : kLotteryDrawMax;
    return SDrawByWeight(p->prizes, total, n, out, [byCostItem](const SRandItemInfo& e) {
        return e.weight > 0 && (byCostItem == 0 || e.byCostItem != 0);
    });
}
