// SCenterShrData: the process-wide block of 6764 signed 32-bit slots (g_CShrData) that every
// core reads and changes directly: switches, counters, the global task values and the flags
// of the statistics. Safe from any thread: reads and writes are single-word accesses and
// additions are atomic; Init runs on the main thread before the runners start.
#pragma once

#include <cstdint>

constexpr uint32_t kCShrDataSlots = 6764;
constexpr uint32_t kCShrDebugSlot = 10;
constexpr uint32_t kCShrGlobalTaskFirst = 11;  // global task value 1
constexpr uint32_t kCShrGlobalTaskCount = 500;
constexpr uint32_t kCShrGlobalTaskChanged = 511;
constexpr uint32_t kCShrGlobalTaskBlockSize = kCShrGlobalTaskCount * 4;
constexpr uint32_t kCShrRewardRotationFirst = 5127;
constexpr uint32_t kCShrRewardRotationCount = 1536;
constexpr uint32_t kCShrOpenTime = 6663;
constexpr uint32_t kCShrBreatheSamples = 6754;  // time-task samples on; 6755 their threshold
constexpr uint32_t kCShrBreatheThreshold = 6755;
// Center shared slots of the trade: the switch, the fixed tax and the rate in 1/10000.
constexpr int32_t kCShrTradeSwitch = 3;
constexpr int32_t kCShrTradeTaxFix = 1026;
constexpr int32_t kCShrTradeTaxRate = 1027;

class SCenterShrData {
public:
    int32_t Init();
    void Unit() {}

    // Out-of-range slots (negatives included) read as 0 and are never written.
    int32_t GetComData(int32_t slot) const;
    void ChgComData(int32_t slot, int32_t value);
    // Atomic fetch-and-add; the value before the addition, 0 for a slot out of range.
    int32_t AddComData(int32_t slot, int32_t delta);

    // The saved form of the global task values (slots 11..510, 2000 bytes in host order).
    // Take: when the changed flag is set, clears it first and then copies the block into out,
    // so that a change made during the copy is flagged again and saved next time; false when
    // nothing changed. Load: clears the flag and stores up to 2000 bytes of a stored block.
    bool TakeChangedGlobalTaskBlock(uint8_t (&out)[kCShrGlobalTaskBlockSize]);
    void LoadGlobalTaskBlock(const uint8_t* data, uint32_t length);

private:
    int32_t m_Data[kCShrDataSlots] = {};
};

extern SCenterShrData g_CShrData;

int32_t SGetCenterComShrData(int32_t slot);
uint32_t SGetCenterUComShrData(int32_t slot);
void SChgCenterComShrData(int32_t slot, int32_t value);
void SChgCenterUComShrData(int32_t slot, uint32_t value);
int32_t SAddCenterComShrData(int32_t slot, int32_t delta);
int32_t SGetCenterDebugEnable();
void SChgCenterDebugEnable(int32_t on);
// Global task values 1..500 (slot 10 + id); changes also raise the changed flag (slot 511).
int32_t SGetGlobalTaskShrData(uint32_t id);
void SChgGlobalTaskShrData(uint32_t id, int32_t value);
void SChgGlobalTaskUShrData(uint32_t id, uint32_t value);
void SModGlobalTaskShrData(uint32_t id, int32_t delta);
// The global task values as the world's and the center's global task modules give them to
// scripts (GTask:GetTaskVal, CGTask:ChgTaskUVal, ...): ids 1..500, others read 0 and are
// never written.
class SGlobalTaskValues {
public:
    int32_t GetTaskVal(uint32_t id) const { return SGetGlobalTaskShrData(id); }
    uint32_t GetTaskUVal(uint32_t id) const { return static_cast<uint32_t>(SGetGlobalTaskShrData(id)); }
    void ChgTaskVal(uint32_t id, int32_t value) { SChgGlobalTaskShrData(id, value); }
    void ChgTaskUVal(uint32_t id, uint32_t value) { SChgGlobalTaskUShrData(id, value); }
};
// The five extra global task values 0..4 (global task values 116..120).
int32_t SGetExteraGlobalTaskShrData(int32_t i);
void SModExteraGlobalTaskShrData(int32_t i, int32_t delta);
// Function switches 1..320: bits of the global task values 53..62.
int32_t SIsEnableGlobalFuncSwitch(uint32_t sw);
void SChgGlobalFuncSwitchEnable(uint32_t sw, uint32_t on);
