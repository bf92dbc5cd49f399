/*
 * Reads a revive point's position: SGetMapRevivePos finds the template's table and GetPos turns
 * the 1-based point into a 0-based row, leaving out untouched on failure.
 */
#include "map/zor_maprevivecfg.h"

bool SMapReviveCfg::GetPos(unsigned int n, SLogicVectorBase& out) const {
    if (!HasRow(n)) return false;
    const int row = int(n - 1);
    out = SLogicVectorBase{GetInt(row, revive_pos_info_x), GetInt(row, revive_pos_info_y),
                           GetInt(row, revive_pos_info_z)};
    return true;
}

bool SGetMapRevivePos(unsigned int templateId, unsigned int n, SLogicVectorBase& out) {
    const SMapReviveCfg* cfg = SGetMapReviveCfg(templateId);
    return cfg != nullptr && cfg->GetPos(n, out);
}
