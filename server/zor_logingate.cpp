/*
 * Holds the process-wide gate settings; the getter's reference shows every later set.
 */
#include "server/zor_logingate.h"

namespace {

SGateSettings g_GateSettings;

}  // namespace

void SSetGateSettings(const SGateSettings& settings) {
    g_GateSettings = settings;
}

const SGateSettings& SGetGateSettings() {
    return g_GateSettings;
}
