// SLoginSettings: the start-up values the login reads on every login (game and gate ids of
// the platform, the signed-login key and window, the closed-entry switch, the client
// character set, a closing session's delay). The login manager takes them from the start-up
// configuration at Init; tests set them directly. Center core thread only.
#pragma once

#include <cstdint>
#include <string>

struct SLoginSettings {
    int32_t gameId = 0;
    int32_t gateId = 0;
    int32_t paymentOn = 0;
    std::string joinKey;   // secret: never logged
    int32_t joinOver = 0;  // seconds a signed login's time may differ from the clock
    int32_t noEnter = 0;   // 1: entering the game is closed
    int32_t maxQueue = 0;
    std::string charset;
    uint32_t closeDelay = 10;  // seconds a closing session waits before it frees the account
};

const SLoginSettings& SGetLoginSettings();
void SSetLoginSettings(const SLoginSettings& settings);
// Fills the settings from the start-up configuration; false when there is none.
bool SLoadLoginSettings();
