/*
 * Binds the settings class to its ini path through a static creator and adds two readers that look
 * the table up at each call.
 */
#include "center/zor_battleracecfg.h"

SBattleRaceCfgCreator SBattleRaceCfg::m_Creator("./settings/task/battleracecfg.ini");

SBattleRaceCfg::~SBattleRaceCfg() = default;

int SBRCfgInt(int section, int key) {
    const SBattleRaceCfg* cfg = SGetBattleRaceCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}

const char* SBRCfgStr(int section, int key) {
    const SBattleRaceCfg* cfg = SGetBattleRaceCfg();
    return cfg != nullptr ? cfg->GetStr(section, key) : "";
}
