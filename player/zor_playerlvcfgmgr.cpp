/*
 * Registers one level table per profession with the configuration manager and refuses a table with
 * negative experience on load.
 */
#include "player/zor_playerlvcfgmgr.h"

#include <cstdio>

#include "config/zor_logiccfg.h"

namespace {

SPlayerLvCreator gLvCreator[kProfessionNum];

constexpr size_t kNameSize = 64;

}  // namespace

bool SPlayerLvCfg::Reload(const ILogicCfg* previous) {
    if (!STabConfigHelper::Reload(previous)) return false;
    for (int row = 0; row < GetRowNum(); ++row) {
        const int high = GetInt(row, kLvColExpHigh);
        // A negative low word is valid beside a positive high word, because GetLvExp reads it
        // unsigned: high 1 and low -1 give 8589934591.
        if (high < 0 || (high == 0 && GetInt(row, kLvColExpLow) < 0)) return false;
    }
    return true;
}

void SPlayerLvCreator::Init(int profession, int series) {
    char path[kNameSize];
    snprintf(path, sizeof path, "./settings/player/playerlv/levelup_%d_%d.txt", profession, series);
    SetPath(path);
}

// The creators are registered by address, hence their static storage.
int SGlobalRegPlayerLvCfg() {
    if (g_CfgMgr == nullptr) return 0;
    char name[kNameSize];
    for (int p = 0; p < kProfessionNum; ++p) {
        gLvCreator[p].Init(p, 0);
        snprintf(name, sizeof name, "PlayerLv%d%d", p, 0);
        if (g_CfgMgr->RegCfg(name, &gLvCreator[p], kCfgLoadFirstPass) == 0) return 0;
    }
    return 1;
}
