/*
 * Loads the NPC common variables and, after either kind of load has succeeded, divides three
 * ranges of them in place.
 */
#include "actor/zor_npccfg.h"

SNpcCfgCreator SNpcCfg::m_Creator("./settings/npc/npccfg.ini");

namespace {

// Keys kept as value / divisor after a load: {first, last, divisor}.
struct SScaledKeys {
    int first, last, divisor;
};
constexpr int kLevelProfKeys = kNpcCfgProfNum * kNpcCfgLevelNum;
constexpr SScaledKeys kScaled[] = {{kNpcDefGNormal, kNpcJumpG + kLevelProfKeys - 1, 400},
                                   {kNpcRelaxInterval, kNpcHurtAwayLandKeepFrame, 50},
                                   {kNpcJumpZSpeed, kNpcJumpZSpeed + kLevelProfKeys - 1, 20}};

}  // namespace

bool SNpcCfg::Reload(const ILogicCfg* /*old*/) {
    if (!SIniConfigHelper::Reload(nullptr)) return false;
    Scale();
    return true;
}

bool SNpcCfg::ReloadMem(const char* text, const ILogicCfg* /*old*/) {
    if (!SIniConfigHelper::ReloadMem(text, nullptr)) return false;
    Scale();
    return true;
}

void SNpcCfg::Scale() {
    for (const SScaledKeys& s : kScaled) {
        // Both ends belong to the range and the result replaces the loaded value, so a second pass
        // would divide again. Integer division drops the remainder: 1000 / 400 is kept as 2.
        for (int k = s.first; k <= s.last; ++k)
            SetInt(kNpcCommonVar, k, GetInt(kNpcCommonVar, k) / s.divisor);
    }
}
