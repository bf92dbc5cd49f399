// Platform start-up and shut-down of the runtime: sockets, the time base and the system
// information records. Called once by the kernel start before any other thread exists,
// and once by the kernel stop after the others have ended.
#pragma once

bool SPlatformInit();
void SPlatformUninit();
