/*
 * Defines the single pool object that the header declares extern.
 */
#include "pet/zor_ridestore.h"

SRideStore g_RideStore;
