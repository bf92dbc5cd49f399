#include "runtime/zor_platform.h"

#include "runtime/zor_socket.h"
#include "runtime/zor_sysinfo.h"
#include "runtime/zor_time.h"

bool SPlatformInit() {
    SSockInit();
    STimeInit();
    SSysInfoInit();
    return true;
}

void SPlatformUninit() {
    SSockUninit();
}
