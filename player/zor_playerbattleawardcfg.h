// SPlayerBattleAwardCfg: the cross-ranking award table "./settings/player/battleawardcfg.txt"
// (registered as "BattleAwardCfg"): rows of a rank range with up to two awarded items, each an
// item template text ("%d,%d,%d,%d"), a bound flag and a count. The center's battle race reads it
// when it mails the awards. Built on the loading thread, then read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_playerbattleawardcfgcols.h"

class SPlayerBattleAwardCfg;
using SPlayerBattleAwardCreator = STabTableCreator<SPlayerBattleAwardCfg, &kPlayerBattleAwardCols>;

class SPlayerBattleAwardCfg : public STabConfigHelper {
public:
    static SPlayerBattleAwardCreator m_Creator;

    SPlayerBattleAwardCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}

    // The tab load, then Build.
    bool Reload(const ILogicCfg* old) override;
    // Nothing to index: the rows are read in place. Always true.
    bool Build() { return true; }
};

// The calling core's current table; null off the runner threads.
SPlayerBattleAwardCfg* SGetBattleAwardCfg();
