// The outermost start and stop of the platform layer and its millisecond clock. Start-up
// calls SKernelInit right after opening its log, on the main thread before any other
// thread exists; shut-down calls SKernelUninit near its end.
#pragma once

#include <cstdint>

// 1 on success, 0 when the platform layer could not be started.
int SKernelInit();
// The millisecond interval clock (SGetMilliSecondes).
uint32_t SKernelTick();
void SKernelUninit();
