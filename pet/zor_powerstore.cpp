/*
 * Defines the one shared pool object, which has static storage duration.
 */
#include "pet/zor_powerstore.h"

SPowerStore g_PowerStore;
