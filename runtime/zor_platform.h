// Platform start-up and shut-down of the runtime: sockets, the time base and the system
// information records. Called once by the kernel start before any other thread exists,
// and once by the kernel stop after the others have ended. The user and computer names
// are safe from any thread.
#pragma once

#include <cstddef>

bool SPlatformInit();
void SPlatformUninit();

// The login name of the process's effective user, terminated in buf. False (buf empty)
// when the user has no name or the name does not fit in len bytes with its terminator.
bool SGetUserName(char* buf, size_t len);
// The host name, terminated in buf; false (buf empty) when it does not fit in len bytes.
bool SGetComputerName(char* buf, size_t len);
