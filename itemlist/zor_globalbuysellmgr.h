// SGlobalBuysellMgr (the one g_GBuysellMgr): the server-wide remaining stock of every NPC shop
// row and the price fixes (in 1/10000, 10000 unchanged) that scale every shop price. Shop s and
// row r (both 1-based, s up to 100, r up to 1000) address one entry; other rows have none.
// Safe from any thread: the stock changes only by compare-and-swap, so two cores never both
// take the last units; the fixes are single aligned 32-bit values.
#pragma once

#include <atomic>
#include <cstdint>

class SGlobalBuysellMgr {
public:
    static constexpr int kShops = 100;
    static constexpr int kRows = 1000;
    static constexpr int kLevels = 8;
    static constexpr int32_t kUnlimited = -1000;
    static constexpr int32_t kNoFix = 10000;

    SGlobalBuysellMgr();
    // Once at start-up, before the runners: the stock of every registered shop table's rows
    // (column "buysell_item_limit" of rows 1..1000). A later reload leaves the stock as it is.
    bool Init();

    // Level 0..7, else 0.
    int32_t GetLevelFix(int level) const;
    int32_t GetGlobalFix() const { return m_GlobalFix.load(std::memory_order_relaxed); }
    // The row's fix; 0 (no price) for a row without an entry.
    int32_t GetFix(int shop, int row) const;
    int32_t GetLimit(int shop, int row) const;
    // Whether count units may be taken now (unsynchronised: ChkBuy decides).
    bool CanBuy(int shop, int row, int count) const;
    bool HasSaleLimit(int shop, int row) const;
    // Takes count units when the stock holds them; never below 0 and never to the unlimited mark.
    bool ChkBuy(int shop, int row, int count);
    // Gives count units back that a failed purchase took.
    void ReturnStock(int shop, int row, int count);
    void ModifyLimit(int shop, int row, int32_t value);
    void ModifyFix(int shop, int row, int32_t value);
    void ModifyGFix(int32_t value) { m_GlobalFix.store(value, std::memory_order_relaxed); }
    void ModifyLevelFix(int level, int32_t value);

private:
    static bool InRange(int shop, int row) { return shop >= 1 && shop <= kShops && row >= 1 && row <= kRows; }
    std::atomic<int32_t>& Stock(int shop, int row) { return m_Stock[shop - 1][row - 1]; }
    const std::atomic<int32_t>& Stock(int shop, int row) const { return m_Stock[shop - 1][row - 1]; }

    std::atomic<int32_t> m_GlobalFix{kNoFix};
    std::atomic<int32_t> m_LevelFix[kLevels];
    std::atomic<int32_t> m_Stock[kShops][kRows];
    std::atomic<int32_t> m_Fix[kShops][kRows];
};

extern SGlobalBuysellMgr g_GBuysellMgr;
