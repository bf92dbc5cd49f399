// SPlayerBattlePredefScore: the battle rates by level difference "./settings/player/battlepredef.txt"
// (registered as "BattlePredefScoreCfg"): rows of a difference threshold in increasing order with
// a high and a low rate. Built on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "player/zor_playerbattlepredefscorecols.h"

class SPlayerBattlePredefScore;
using SPlayerBattlePredefScoreCreator =
    STabTableCreator<SPlayerBattlePredefScore, &kPlayerBattlePredefScoreCols>;

class SPlayerBattlePredefScore : public STabConfigHelper {
public:
    static SPlayerBattlePredefScoreCreator m_Creator;

    SPlayerBattlePredefScore(const char* path, const STabConfigDecleration* dec)
        : STabConfigHelper(path, dec) {}

    // The tab load, then Build.
    bool Reload(const ILogicCfg* old) override;
    // Nothing to index: the rows are read in place. Always true.
    bool Build() { return true; }
    // The rates of the row whose range [line(i), line(i + 1)) holds diff: row 0's below row 1's
    // line, the last row's at or above the last line. False (both 0) for a negative diff or an
    // empty table.
    bool GetPredefRate(int diff, int& high, int& low) const;
};

// The calling world core's current table; null off the world threads.
SPlayerBattlePredefScore* SGetBattlePredefScore();
