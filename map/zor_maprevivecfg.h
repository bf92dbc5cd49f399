// SMapReviveCfg: the revive position table of one map template ("MReve_<id>" from
// "./settings/map/revive/<id>.txt"): named points with a facing direction where players enter,
// revive, teleport and are placed by scripts. Point n is the n-th data row. Built on the loading
// thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "map/zor_maprevivecfgcols.h"
#include "map/zor_maprowtable.h"
#include "runtime/zor_logicvector.h"

class SMapReviveCfg : public SMapRowTable {
public:
    SMapReviveCfg(const char* path, const STabConfigDecleration* dec) : SMapRowTable(path, dec) {}

    // The position of point n; false and out unchanged for n outside 1..row count.
    bool GetPos(unsigned int n, SLogicVectorBase& out) const;
    // The facing direction (yaw) of point n; 0 outside 1..row count.
    int GetDir(unsigned int n) const { return GetIntAttr(n, revive_pos_info_yaw); }
    int GetIntAttr(unsigned int n, SMapRevivePosInfoAttr column) const {
        return column <= revive_pos_info_yaw ? SMapRowTable::GetIntAttr(n, column) : 0;
    }
    // The first point with that name (exact, case-sensitive); 0 when none.
    unsigned int FindRevivePos(const char* name) const { return FindRowByText(revive_name, name); }
};

using SMapReviveCfgCreator = STabTableCreator<SMapReviveCfg, &kMapReviveCols>;

// The calling world core's revive table of a map template; null outside 1..512, without a
// table or off the world threads.
SMapReviveCfg* SGetMapReviveCfg(unsigned int templateId);
// The position of point n of a template's revive table; false when either is missing.
bool SGetMapRevivePos(unsigned int templateId, unsigned int n, SLogicVectorBase& out);
