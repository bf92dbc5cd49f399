// SPowerStore (the one object g_PowerStore): the process-wide pool of powers, 64 per player;
// its ids start 1000 before the wrap past 0 to 1.
#pragma once

#include "pet/zor_power.h"
#include "pet/zor_poolstore.h"

class SPowerStore : public SPoolStore<SPower, 64, 0u - 1000u> {};

extern SPowerStore g_PowerStore;
