/*
 * Keeps one copy of the login's start-up values, read by reference and replaced whole, so a caller
 * that holds the reference sees later changes.
 */
#include "login/zor_loginsettings.h"

#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"

namespace {

SLoginSettings g_LoginSettings;

}  // namespace

const SLoginSettings& SGetLoginSettings() {
    return g_LoginSettings;
}

void SSetLoginSettings(const SLoginSettings& settings) {
    g_LoginSettings = settings;
}

bool SLoadLoginSettings() {
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    if (cfg == nullptr) return false;
    // Filled apart and stored at the end, so without a configuration the current settings stay as
    // they were.
    SLoginSettings s;
    s.gameId = cfg->GetInt(kSecPayment, kPayGameId);
    s.gateId = cfg->GetInt(kSecPayment, kPayGateId);
    // Unlike the ids, this and noEnter keep the -1 of a missing key.
    s.paymentOn = cfg->GetInt(kSecPayment, kPayOn);
    s.joinKey = cfg->GetStr(kSecPayment, kPayJoinKey);
    s.joinOver = cfg->GetInt(kSecPayment, kPayJoinOver);
    s.noEnter = cfg->GetInt(kSecBasesetting, kBaseNoEnter);
    s.maxQueue = cfg->GetInt(kSecNet, kNetMaxQueue);
    s.charset = cfg->GetStr(kSecLaunguage, kLangCharacterSet);
    // Zero or a missing value leaves the default of 10 seconds.
    if (const int32_t close = cfg->GetInt(kSecNet, kNetCloseDelay); close > 0) s.closeDelay = uint32_t(close);
    // Missing integers read -1.
    if (s.gameId < 0) s.gameId = 0;
    if (s.gateId < 0) s.gateId = 0;
    if (s.joinOver < 0) s.joinOver = 0;
    if (s.maxQueue < 0) s.maxQueue = 0;
    g_LoginSettings = s;
    return true;
}
