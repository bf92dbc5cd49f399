/*
 * Stores both sides' slots in one atomic array and range-checks every index passed in before it
 * touches a slot. The notify calls build on the plain setters and then work on the mask slot of
 * the same side.
 */
#include "player/zor_cwplayershrdata.h"

namespace {

// World index 0 lands in slot 12, so the world's mask, index 18, is slot 30.
constexpr int kWorldFirst = player_shrc_num;

bool IsCenter(int index) {
    // As unsigned, -1 becomes 4294967295, so one comparison rejects negatives as well as 12 and
    // above.
    return static_cast<unsigned>(index) < static_cast<unsigned>(player_shrc_num);
}

bool IsWorld(int index) {
    return static_cast<unsigned>(index) < static_cast<unsigned>(player_shrw_num);
}

}  // namespace

bool SCWPlayerShrData::Init() {
    for (std::atomic<int32_t>& slot : m_Data) slot.store(0, std::memory_order_relaxed);
    return true;
}

void SCWPlayerShrData::ChgCenterShrIData(SPlayerShrCenterWIData index, int32_t value) {
    if (IsCenter(index)) m_Data[index].store(value, std::memory_order_relaxed);
}

void SCWPlayerShrData::ChgWorldShrIData(SPlayerShrWorldWIData index, int32_t value) {
    if (IsWorld(index)) m_Data[kWorldFirst + index].store(value, std::memory_order_relaxed);
}

int32_t SCWPlayerShrData::GetCenterShrIData(SPlayerShrCenterWIData index) const {
    return IsCenter(index) ? m_Data[index].load(std::memory_order_relaxed) : 0;
}

int32_t SCWPlayerShrData::GetWorldShrIData(SPlayerShrWorldWIData index) const {
    return IsWorld(index) ? m_Data[kWorldFirst + index].load(std::memory_order_relaxed) : 0;
}

int32_t SCWPlayerShrData::ChgCenterShrIDataNotify(SPlayerShrCenterWIData index, int32_t value, int32_t bits) {
    ChgCenterShrIData(index, value);
    // The value must be stored before this OR, since release orders only the writes that come
    // before it.
    return m_Data[player_shrc_notify].fetch_or(bits, std::memory_order_release);
}

int32_t SCWPlayerShrData::TakeCenterNotify() {
    return m_Data[player_shrc_notify].exchange(0, std::memory_order_acquire);
}

int32_t SCWPlayerShrData::ChgWorldShrIDataNotify(SPlayerShrWorldWIData index, int32_t value, int32_t bits) {
    ChgWorldShrIData(index, value);
    return m_Data[kWorldFirst + player_shrw_notify].fetch_or(bits, std::memory_order_release);
}

int32_t SCWPlayerShrData::GetWorldNotify() const {
    return m_Data[kWorldFirst + player_shrw_notify].load(std::memory_order_acquire);
}

bool SCWPlayerShrData::ClearWorldNotify(int32_t snapshot) {
    // A failed exchange writes the current mask into snapshot, which is this call's own copy, so
    // the caller's value stays as it was.
    return m_Data[kWorldFirst + player_shrw_notify].compare_exchange_strong(snapshot, 0,
                                                                            std::memory_order_relaxed);
}
