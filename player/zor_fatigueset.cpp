/*
 * Defines the fatigue table's creator and a reload that runs Varify only after a successful load.
 */
#include "player/zor_fatigueset.h"

SFatigueSetCreator SFatigueSet::m_Creator("./settings/player/fatigue.txt");

bool SFatigueSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}
