// Start and end of the navigation runtime, and its own instance of the integer logic math.
// SNavInit and SNavUnInit run on the main thread before the cores start and after they stop.
#pragma once

#include <cstdint>

class SLogicMath;

// The navigation's math instance, built by SNavInit with Init(65535, 65536, 65536).
extern SLogicMath* G_NavIntMath;

// Sets up the navigation runtime for blockCount blocks; false when it fails.
bool SNavInit(uint32_t blockCount);
// Releases what SNavInit set up; safe when it never ran or failed.
void SNavUnInit();
