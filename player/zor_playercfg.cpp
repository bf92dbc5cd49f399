/*
 * Names the files the two tables load from and reads single keys; without a table the result is
 * -1, which callers cannot tell from a missing key.
 */
#include "player/zor_playercfg.h"

SPlayerCfgCreator SPlayerCfg::m_Creator("./settings/player/playercfg.ini");
SPlayerCfg2Creator SPlayerCfg2::m_Creator("./settings/player/playercfg2.ini");

SPlayerCfg2::~SPlayerCfg2() = default;

int GetGameBranch() {
    const SPlayerCfg2* cfg = SGetPlayerCfg2();
    return cfg != nullptr ? cfg->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2GameBranch) : -1;
}

SPlayerCfg::~SPlayerCfg() = default;

int SPlayerCommonVar(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerCommonVar, key) : -1;
}
