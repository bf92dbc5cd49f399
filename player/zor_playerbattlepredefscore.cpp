/*
 * Finds the high and low battle rates for a level difference by scanning the loaded rows in place,
 * without an index.
 */
#include "player/zor_playerbattlepredefscore.h"

SPlayerBattlePredefScoreCreator SPlayerBattlePredefScore::m_Creator("./settings/player/battlepredef.txt");

bool SPlayerBattlePredefScore::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Build();
}

bool SPlayerBattlePredefScore::GetPredefRate(int diff, int& high, int& low) const {
    high = 0;
    low = 0;
    const int rows = GetRowNum();
    if (diff < 0 || rows == 0) return false;
    int row = diff < GetInt(0, kBattlePredefLine) ? 0 : -1;
    for (int i = 1; i < rows && row < 0; ++i) {
        if (GetInt(i - 1, kBattlePredefLine) <= diff && diff < GetInt(i, kBattlePredefLine)) row = i - 1;
    }
    if (row < 0) row = rows - 1;
    high = GetInt(row, kBattlePredefRateHigh);
    low = GetInt(row, kBattlePredefRateLow);
    return true;
}
