// SPlayerBattleAwardCfg: the cross-ranking award table "./settings/player/battleawardcfg.txt"
// (registered as "BattleAwardCfg"): rows of a rank range with up to two awarded items, each an
// item template text ("%d,%d,%d,%d"), a bound flag and a count. The center's battle race reads it
// when it mails the awards. Built on the loading thread, then read-only for every core.
#pragma once

#include "config/zor_tabconfig.h"

enum SPlayerBattleAwardCol : int {
    kBattleAwardRankLower = 0,
    kBattleAwardRankUpper = 1,
    kBattleAwardItemFirst = 2,  // then bound flag and count; the next item 3 columns on
    kBattleAwardItemCols = 3,
    kBattleAwardItemNum = 2
};

class SPlayerBattleAwardCreator : public STabConfigCreator {
public:
    SPlayerBattleAwardCreator();
    ILogicCfg* Create() override;
};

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
