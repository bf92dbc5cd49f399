// The tables of the two paid games of chance: the treasure areas "TreasureAreaCfg" and
// treasures "TreasureCfg" ("./settings/item/treasureareacfg.txt", "treasurecfg.txt"), the
// lottery pages "LotteryAreaCfg" and prizes "LotteryCfg" ("lotteryareacfg.txt",
// "lotterycfg.txt"), the pools their loads build (a treasure pool per area, profession and level
// band; a prize page per lottery area of a panel) and the weighted draws from them. A draw is
// uniform over the whole weight of its pool and picks the entry whose running sum exceeds the
// drawn number. Built on the loading thread, then read-only for every world core; a draw keeps
// its numbers on the caller's stack.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "item/zor_itemtemplateid.h"
#include "item/zor_treasurecfgcols.h"

constexpr int kTreasureAreas = 6;
constexpr int kTreasureProfessions = 5;
constexpr int kTreasureLevelBands = 10;
constexpr int kTreasureDrawMax = 50;
constexpr int kLotteryPanels = 4;
constexpr int kLotteryPages = 5;
constexpr int kLotteryDrawMax = 12;

// A number uniform in 0..n-1 for any n of 1..2^30 from the core's 15-bit generator; 0 for n < 1.
int32_t LogicRand(int32_t n);

struct STreasureInfo {
    int32_t id = 0;
    SItemTemplateId item;
    int32_t weight = 0;
};

struct SRandItemInfo {
    int32_t id = 0;
    SItemTemplateId item;
    int32_t weight = 0;
    int32_t byCostItem = 0;
};

// The order of a lottery page's prizes: a before b when its weight is smaller.
bool SLotteryItemWeightSort(const SRandItemInfo& a, const SRandItemInfo& b);

class STreasureAreaCfg;
using STreasureAreaCfgCreator = STabTableCreator<STreasureAreaCfg, &kTreasureAreaCols>;

class STreasureAreaCfg : public STabConfigHelper {
public:
    static STreasureAreaCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    bool Reload(const ILogicCfg* previous) override {
        return STabConfigHelper::Reload(previous) && GetRowNum() > 0;
    }
};

class STreasureCfg;
using STreasureCfgCreator = STabTableCreator<STreasureCfg, &kTreasureCols>;

class STreasureCfg : public STabConfigHelper {
public:
    static STreasureCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    bool Build();
    // Up to min(count, 50) treasures of the pool of area 0..5, profession 0..4 and level band
    // 0..9; 0 for a pool out of range, without weight or a count above capacity.
    int RandomTreasure(int area, int profession, int levelBand, STreasureInfo* out, int capacity,
                       int count) const;

private:
    struct SPool {
        int32_t sum = 0;
        std::vector<STreasureInfo> entries;  // ascending weight, earlier rows first among equals
    };
    SPool m_Pools[kTreasureAreas][kTreasureProfessions][kTreasureLevelBands];
};

class SLotteryAreaCfg;
using SLotteryAreaCfgCreator = STabTableCreator<SLotteryAreaCfg, &kLotteryAreaCols>;

class SLotteryAreaCfg : public STabConfigHelper {
public:
    static SLotteryAreaCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
    bool Reload(const ILogicCfg* previous) override {
        return STabConfigHelper::Reload(previous) && GetRowNum() > 0;
    }
    int GetLotteryAreaBelong(int row) const { return GetInt(row, kLotteryAreaBelong); }
};

class SLotteryCfg;
using SLotteryCfgCreator = STabTableCreator<SLotteryCfg, &kLotteryCols>;

class SLotteryCfg : public STabConfigHelper {
public:
    static SLotteryCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    bool Reload(const ILogicCfg* previous) override;
    // The pages from the lottery area table; false when that table is not available.
    bool Build(const STabConfigHelper* areas);
    int GetLotteryAreaID(int panel, int page) const;
    int GetLotteryPageCnt(int panel) const;
    int GetLotteryItemCnt(int panel, int page) const;
    SItemTemplateId GetLotteryItemTmpId(int panel, int page, int index) const;
    // Up to min(count, 12) prizes of a page, from the prizes won by cost items when byCostItem.
    int RandomLottery(int panel, int page, SRandItemInfo* out, int capacity, int count,
                      uint32_t byCostItem) const;

private:
    struct SPageInfo {
        int32_t total = 0;
        int32_t costTotal = 0;
        std::vector<SRandItemInfo> prizes;  // ascending weight
    };
    struct SPanel {
        int32_t areas[kLotteryPages] = {};
        std::map<int32_t, SPageInfo> pages;
    };
    const SPageInfo* Page(int panel, int page) const;

    SPanel m_Panels[kLotteryPanels];
};

STreasureCfg* SGetTreasureCfg();
STreasureAreaCfg* SGetTreasureAreaCfg();
SLotteryAreaCfg* SGetLotteryAreaCfg();
SLotteryCfg* SGetLotteryCfg();

// Draws count numbers uniformly below total, sorts them and writes for each the first entry
// (of those pass lets through) whose running weight sum exceeds it; the number written.
template <class Entry, class Pass>
int SDrawByWeight(const std::vector<Entry>& entries, int32_t total, int count, Entry* out, Pass pass) {
    std::vector<int32_t> numbers(size_t(count > 0 ? count : 0));
    for (int32_t& v : numbers) v = LogicRand(total);
    std::sort(numbers.begin(), numbers.end());
    int written = 0;
    int64_t sum = 0;
    for (const Entry& e : entries) {
        if (written == count) break;
        if (!pass(e)) continue;
        sum += e.weight;
        while (written < count && numbers[size_t(written)] < sum) out[written++] = e;
    }
    return written;
}
