/*
 * Keeps one stock counter and one price fix per shop row, shared by all threads. The constructor
 * opens every row as unlimited and unchanged, then Init overwrites the stock of rows that have a
 * table. Buyers take stock with ChkBuy and hand it back with ReturnStock if the purchase fails
 * later. InRange guards the public row methods because Stock indexes its array unchecked.
 */
#include "itemlist/zor_globalbuysellmgr.h"

#include <algorithm>
#include <cstdio>

#include "config/zor_logiccfg.h"
#include "config/zor_tabconfig.h"
#include "itemlist/zor_buysellshopmgr.h"

SGlobalBuysellMgr g_GBuysellMgr;

SGlobalBuysellMgr::SGlobalBuysellMgr() {
    for (auto& fix : m_LevelFix) fix.store(kNoFix, std::memory_order_relaxed);
    for (int s = 0; s < kShops; ++s) {
        for (int r = 0; r < kRows; ++r) {
            m_Stock[s][r].store(kUnlimited, std::memory_order_relaxed);
            m_Fix[s][r].store(kNoFix, std::memory_order_relaxed);
        }
    }
}

bool SGlobalBuysellMgr::Init() {
    for (int shop = 1; shop <= kShops; ++shop) {
        char name[32];
        std::snprintf(name, sizeof name, "buysell%d", shop);
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(name) : nullptr;
        // A shop without a reader is skipped, so its rows stay unlimited.
        if (reader == nullptr) continue;
        if (const auto* table = static_cast<const STabConfigHelper*>(reader->GetCfg())) {
            // Capped at kRows, since a longer table would write past the shop's entries.
            const int rows = std::min(table->GetRowNum(), kRows);
            for (int row = 1; row <= rows; ++row)
                Stock(shop, row).store(table->GetInt(row - 1, kShopItemLimit), std::memory_order_relaxed);
        }
        // Released only after the last read of the table.
        reader->Release();
    }
    return true;
}

int32_t SGlobalBuysellMgr::GetLevelFix(int level) const {
    return level >= 0 && level < kLevels ? m_LevelFix[level].load(std::memory_order_relaxed) : 0;
}

int32_t SGlobalBuysellMgr::GetFix(int shop, int row) const {
    return InRange(shop, row) ? m_Fix[shop - 1][row - 1].load(std::memory_order_relaxed) : 0;
}

int32_t SGlobalBuysellMgr::GetLimit(int shop, int row) const {
    return InRange(shop, row) ? Stock(shop, row).load(std::memory_order_relaxed) : 0;
}

bool SGlobalBuysellMgr::CanBuy(int shop, int row, int count) const {
    if (count < 1 || !InRange(shop, row)) return false;
    const int32_t stock = Stock(shop, row).load(std::memory_order_relaxed);
    // The mark needs its own test: as a number, -1000 would fail every count.
    return stock == kUnlimited || stock >= count;
}

bool SGlobalBuysellMgr::HasSaleLimit(int shop, int row) const {
    return InRange(shop, row) && Stock(shop, row).load(std::memory_order_relaxed) != kUnlimited;
}

bool SGlobalBuysellMgr::ChkBuy(int shop, int row, int count) {
    if (count < 1 || !InRange(shop, row)) return false;
    std::atomic<int32_t>& stock = Stock(shop, row);
    int32_t now = stock.load(std::memory_order_relaxed);
    // Only a stock that holds the whole count is taken from, so it never passes 0 and a
    // limited row never turns into the unlimited mark.
    while (now != kUnlimited) {
        if (now < count) return false;
        // A failed exchange reloads now, so the stock is checked again. With 5 left and two buyers
        // of 3, one leaves 2 and the other then sees 2 < 3 and gets false.
        if (stock.compare_exchange_weak(now, now - count, std::memory_order_acq_rel, std::memory_order_relaxed))
            return true;
    }
    return true;
}

void SGlobalBuysellMgr::ReturnStock(int shop, int row, int count) {
    if (count < 1 || !InRange(shop, row)) return;
    std::atomic<int32_t>& stock = Stock(shop, row);
    int32_t now = stock.load(std::memory_order_relaxed);
    // Unlimited rows are left alone, as ChkBuy took nothing from them. Adding 3 would turn -1000
    // into -997, a limited row that sells nothing.
    while (now != kUnlimited &&
           !stock.compare_exchange_weak(now, now + count, std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
}

void SGlobalBuysellMgr::ModifyLimit(int shop, int row, int32_t value) {
    // Replaces the stock outright; storing kUnlimited lifts the row's limit.
    if (InRange(shop, row)) Stock(shop, row).store(value, std::memory_order_relaxed);
}

void SGlobalBuysellMgr::ModifyFix(int shop, int row, int32_t value) {
    if (InRange(shop, row)) m_Fix[shop - 1][row - 1].store(value, std::memory_order_relaxed);
}

void SGlobalBuysellMgr::ModifyLevelFix(int level, int32_t value) {
    if (level >= 0 && level < kLevels) m_LevelFix[level].store(value, std::memory_order_relaxed);
}
