/*
 * Forwards start, stop and clock to the platform layer, reporting start-up as 1 or 0.
 */
#include "runtime/zor_kernel.h"

#include "runtime/zor_platform.h"
#include "runtime/zor_time.h"

int SKernelInit() {
    return SPlatformInit() ? 1 : 0;
}

uint32_t SKernelTick() {
    return SGetMilliSecondes();
}

void SKernelUninit() {
    SPlatformUninit();
}
