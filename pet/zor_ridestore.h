// SRideStore (the one object g_RideStore): the process-wide pool of mounts, 60 per player;
// its ids start at 1.
#pragma once

#include "pet/zor_ride.h"
#include "pet/zor_poolstore.h"

class SRideStore : public SPoolStore<SRide, 60, 1u> {};

extern SRideStore g_RideStore;
