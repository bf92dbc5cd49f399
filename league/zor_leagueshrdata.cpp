/*
 * Reads and changes the league's shared counters, all kept in one array of atomics: the center
 * slot first, then the world slots, then the center-and-world slots. Each accessor checks its
 * index against its own group before it adds the group's offset. The shop calls turn item id n
 * into world index n - 1 and go through the world accessors.
 */
#include "league/zor_leagueshrdata.h"

namespace {

// The cast turns a negative index into a huge one, so one comparison rejects both ends: -1 becomes
// 4294967295.
bool IsCenter(int index) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(league_shrc_num);
}

bool IsWorld(int index) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(league_shrw_num);
}

bool IsShopItem(int itemId) {
    return itemId >= 1 && itemId <= SCWLeagueShrData::kShopItemMax;
}

}  // namespace

bool SCWLeagueShrData::Init() {
    for (std::atomic<int32_t>& slot : m_Data) slot.store(0, std::memory_order_relaxed);
    return true;
}

void SCWLeagueShrData::ChgCenterShrIData(SLeagueShrCenterWIData index, int32_t value) {
    if (IsCenter(index)) m_Data[index].store(value, std::memory_order_relaxed);
}

int32_t SCWLeagueShrData::GetCenterShrIData(SLeagueShrCenterWIData index) const {
    return IsCenter(index) ? m_Data[index].load(std::memory_order_relaxed) : 0;
}

void SCWLeagueShrData::ChgWorldShrIData(SLeagueShrWorldWIData index, int32_t value) {
    if (IsWorld(index)) m_Data[kWorldFirst + index].store(value, std::memory_order_relaxed);
}

void SCWLeagueShrData::ModWorldShrIData(SLeagueShrWorldWIData index, int32_t delta) {
    if (IsWorld(index)) m_Data[kWorldFirst + index].fetch_add(delta, std::memory_order_seq_cst);
}

int32_t SCWLeagueShrData::GetWorldShrIData(SLeagueShrWorldWIData index) const {
    return IsWorld(index) ? m_Data[kWorldFirst + index].load(std::memory_order_relaxed) : 0;
}

void SCWLeagueShrData::ChgCWShrIData(SLeagueShrCenterWorldWIData index, int32_t value) {
    if (IsCW(index)) m_Data[kCWFirst + index].store(value, std::memory_order_relaxed);
}

int32_t SCWLeagueShrData::SetCWChgBits(int32_t bits) {
    // Returns the bits held before: with 2 held, setting 6 returns 2 and leaves 6.
    return m_Data[kCWFirst + league_shrcw_chg_bits].fetch_or(bits, std::memory_order_seq_cst);
}

int32_t SCWLeagueShrData::ClearCWChgBits(int32_t bits) {
    return m_Data[kCWFirst + league_shrcw_chg_bits].fetch_and(~bits, std::memory_order_seq_cst);
}

int32_t SCWLeagueShrData::GetShopItemCnt(int itemId) const {
    // Without the id check, id 101 would read world index 100, the registration count.
    return IsShopItem(itemId) ? GetWorldShrIData(SLeagueShrWorldWIData(itemId - 1)) : 0;
}

void SCWLeagueShrData::ChgShopItemCnt(int itemId, int32_t count) {
    if (IsShopItem(itemId)) ChgWorldShrIData(SLeagueShrWorldWIData(itemId - 1), count);
}

void SCWLeagueShrData::ResumeShopItemCnt(int32_t count) {
    // One store per item, so a reader may meanwhile see new and old counts side by side.
    for (int itemId = 1; itemId <= kShopItemMax; ++itemId) ChgShopItemCnt(itemId, count);
}

void SCWLeagueShrData::ChgShopItemLmtCnt(int32_t limit) {
    ChgCenterShrIData(league_shrc_shop_item_lmt, limit);
    ResumeShopItemCnt(limit);
}
