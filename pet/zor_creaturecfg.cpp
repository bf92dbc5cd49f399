/*
 * Registers the pet settings file and offers reads by section and key that need no settings object
 * at hand.
 */
#include "pet/zor_creaturecfg.h"

SCreatureCfgCreator SCreatureCfg::m_Creator("./settings/npc/creaturecfg.ini");

SCreatureCfg::~SCreatureCfg() = default;

int SCreatureCfgInt(int section, int key) {
    const SCreatureCfg* cfg = SGetCreatureCfg();
    return cfg != nullptr ? cfg->GetInt(section, key) : -1;
}

int SCreatureCommonVar(int key) {
    return SCreatureCfgInt(kCrtCommonVar, key);
}
