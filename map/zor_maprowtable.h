// The shared shape of the per-map tab tables (areas, revive points, spawns, traps): the base
// whose rows are addressed by their 1-based position (row n is the n-th data row; the id
// columns are declared but never read). A table is built on the loading thread, then read-only
// for every core.
#pragma once

#include <cstdint>

#include "config/zor_tabconfig.h"

class SMapRowTable : public STabConfigHelper {
public:
    SMapRowTable(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    // The tab reload, then the table's own check.
    bool Reload(const ILogicCfg* previous) override { return STabConfigHelper::Reload(previous) && Veryfy(); }
    // Whether the loaded rows are acceptable; tables without conditions accept every row.
    virtual bool Veryfy() const { return true; }

    bool HasRow(unsigned int n) const { return n >= 1 && n <= unsigned(GetRowNum()); }
    // The int cell of row n in a column; 0 for a row outside 1..row count.
    int GetIntAttr(unsigned int n, int column) const { return HasRow(n) ? GetInt(int(n - 1), column) : 0; }
    // The text cell of row n; null for a row outside 1..row count.
    const char* GetStrAttr(unsigned int n, int column) const {
        return HasRow(n) ? GetStr(int(n - 1), column) : nullptr;
    }
    // The first row whose text in column equals name exactly; 0 when none does.
    unsigned int FindRowByText(int column, const char* name) const;
};
