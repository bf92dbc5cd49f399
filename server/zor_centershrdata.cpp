/*
 * Holds shared numbers in a flat array of atomic words and gives checked access to them by slot.
 * Global task values are a window of that array, and function switches are single bits inside some
 * of those values, so a switch change passes through the task value functions down to a slot.
 * Those functions also raise a changed flag, which TakeChangedGlobalTaskBlock consumes when it
 * copies the window out for saving.
 */
#include "server/zor_centershrdata.h"

#include <cstring>

#include "runtime/zor_atomic.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

SCenterShrData g_CShrData;

namespace {

bool InRange(int32_t slot) {
    // The cast turns negative slots into huge numbers, so one comparison rejects both ends: -1
    // becomes 4294967295.
    return static_cast<uint32_t>(slot) < kCShrDataSlots;
}

constexpr uint32_t kExtraGlobalTaskFirst = 116;
// One less than the first task value used, because the rounded-up division by 32 yields 1 for the
// first switch.
constexpr uint32_t kFuncSwitchValueBase = 52;
constexpr uint32_t kFuncSwitchCount = 320;

}  // namespace

int32_t SCenterShrData::Init() {
    // Clearing has to come before the defaults below, or it would wipe them.
    for (int32_t& slot : m_Data) __atomic_store_n(&slot, 0, __ATOMIC_RELAXED);
    for (uint32_t slot : {3u, 4u, 5u, 6u, 7u, 9u, 5126u, 6666u, 6734u}) ChgComData(slot, 1);
    ChgComData(6664, 50);
    // Fills slots 5127 to 6662 (5127 + 1536 - 1), ending just before the open time in 6663.
    for (uint32_t i = 0; i < kCShrRewardRotationCount; ++i) {
        ChgComData(static_cast<int32_t>(kCShrRewardRotationFirst + i), SLogicRand(12));
    }
    ChgComData(kCShrOpenTime, static_cast<int32_t>(SUnixTimeStamp()));
    return 1;
}

int32_t SCenterShrData::GetComData(int32_t slot) const {
    return InRange(slot) ? __atomic_load_n(&m_Data[slot], __ATOMIC_RELAXED) : 0;
}

void SCenterShrData::ChgComData(int32_t slot, int32_t value) {
    if (InRange(slot)) __atomic_store_n(&m_Data[slot], value, __ATOMIC_RELAXED);
}

int32_t SCenterShrData::AddComData(int32_t slot, int32_t delta) {
    return InRange(slot) ? SAtomExchangeAdd(&m_Data[slot], delta) : 0;
}

bool SCenterShrData::TakeChangedGlobalTaskBlock(uint8_t (&out)[kCShrGlobalTaskBlockSize]) {
    // Testing and clearing are one atomic step. With a separate read and write, a change flagged
    // between the two would be lost.
    if (__atomic_exchange_n(&m_Data[kCShrGlobalTaskChanged], 0, __ATOMIC_SEQ_CST) == 0) return false;
    SByteWriter block(out, sizeof out);
    for (uint32_t i = 0; i < kCShrGlobalTaskCount; ++i)
        block.I32(GetComData(static_cast<int32_t>(kCShrGlobalTaskFirst + i)));
    return true;
}

void SCenterShrData::LoadGlobalTaskBlock(const uint8_t* data, uint32_t length) {
    __atomic_store_n(&m_Data[kCShrGlobalTaskChanged], 0, __ATOMIC_SEQ_CST);
    if (data == nullptr) return;
    // The cap keeps a longer stored block from running past slot 510 into the flag and the slots
    // behind it. A shorter block leaves the remaining values as they are: 10 bytes fill values 1
    // and 2, and the last 2 bytes are ignored.
    SByteReader block(data, length < kCShrGlobalTaskBlockSize ? length : kCShrGlobalTaskBlockSize);
    // Writes the slots directly instead of through SChgGlobalTaskShrData, so loaded values are not
    // flagged as changes to be saved.
    for (uint32_t i = 0; block.Left() >= 4; ++i)
        ChgComData(static_cast<int32_t>(kCShrGlobalTaskFirst + i), block.I32());
}

int32_t SGetCenterComShrData(int32_t slot) {
    return g_CShrData.GetComData(slot);
}

uint32_t SGetCenterUComShrData(int32_t slot) {
    return static_cast<uint32_t>(g_CShrData.GetComData(slot));
}

void SChgCenterComShrData(int32_t slot, int32_t value) {
    g_CShrData.ChgComData(slot, value);
}

void SChgCenterUComShrData(int32_t slot, uint32_t value) {
    g_CShrData.ChgComData(slot, static_cast<int32_t>(value));
}

int32_t SAddCenterComShrData(int32_t slot, int32_t delta) {
    return g_CShrData.AddComData(slot, delta);
}

int32_t SGetCenterDebugEnable() {
    return g_CShrData.GetComData(kCShrDebugSlot);
}

void SChgCenterDebugEnable(int32_t on) {
    g_CShrData.ChgComData(kCShrDebugSlot, on);
}

namespace {

bool IsGlobalTaskId(uint32_t id) {
    return id >= 1 && id <= kCShrGlobalTaskCount;
}

int32_t GlobalTaskSlot(uint32_t id) {
    // Ids start at 1: id 1 is slot 11 and id 500 is slot 510.
    return static_cast<int32_t>(kCShrGlobalTaskFirst - 1 + id);
}

void MarkGlobalTaskChanged() {
    g_CShrData.ChgComData(kCShrGlobalTaskChanged, 1);
}

}  // namespace

int32_t SGetGlobalTaskShrData(uint32_t id) {
    return IsGlobalTaskId(id) ? g_CShrData.GetComData(GlobalTaskSlot(id)) : 0;
}

void SChgGlobalTaskShrData(uint32_t id, int32_t value) {
    if (!IsGlobalTaskId(id)) return;
    // The value is stored before the flag is raised. The other way round, a save could take the
    // flag, copy the old value and leave the new one unflagged.
    g_CShrData.ChgComData(GlobalTaskSlot(id), value);
    MarkGlobalTaskChanged();
}

void SChgGlobalTaskUShrData(uint32_t id, uint32_t value) {
    SChgGlobalTaskShrData(id, static_cast<int32_t>(value));
}

void SModGlobalTaskShrData(uint32_t id, int32_t delta) {
    if (!IsGlobalTaskId(id)) return;
    g_CShrData.AddComData(GlobalTaskSlot(id), delta);
    MarkGlobalTaskChanged();
}

int32_t SGetExteraGlobalTaskShrData(int32_t i) {
    return static_cast<uint32_t>(i) < 5
               ? SGetGlobalTaskShrData(kExtraGlobalTaskFirst + static_cast<uint32_t>(i))
               : 0;
}

void SModExteraGlobalTaskShrData(int32_t i, int32_t delta) {
    if (static_cast<uint32_t>(i) < 5)
        SModGlobalTaskShrData(kExtraGlobalTaskFirst + static_cast<uint32_t>(i), delta);
}

int32_t SIsEnableGlobalFuncSwitch(uint32_t sw) {
    if (sw < 1 || sw > kFuncSwitchCount) return 0;
    // Switches are packed 32 to a value. Switch 32 gives (32 + 31) / 32 = 1, so value 53, bit 31;
    // switch 33 gives 2, so value 54, bit 0.
    uint32_t value = static_cast<uint32_t>(SGetGlobalTaskShrData(kFuncSwitchValueBase + (sw + 31) / 32));
    return static_cast<int32_t>((value >> ((sw - 1) % 32)) & 1u);
}

void SChgGlobalFuncSwitchEnable(uint32_t sw, uint32_t on) {
    if (sw < 1 || sw > kFuncSwitchCount) return;
    uint32_t id = kFuncSwitchValueBase + (sw + 31) / 32;
    uint32_t bit = 1u << ((sw - 1) % 32);
    uint32_t value = static_cast<uint32_t>(SGetGlobalTaskShrData(id));
    // Changes one bit, keeps the other 31, and flags the value for saving through the task value
    // function.
    SChgGlobalTaskUShrData(id, on != 0 ? value | bit : value & ~bit);
}
