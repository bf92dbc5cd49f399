// SMapArrange: the map arrangement table "./settings/map/maparrange.txt" (registered as
// "MapArrange", first load pass): row w lists in its 128 columns ID1..ID128 the map templates
// that world core w runs, 0 or empty for none. A template listed twice anywhere fails the load.
// Built on the loading thread, then read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "map/zor_maparrangecols.h"

class SMapArrange;
using SMapArrangeCreator = STabTableCreator<SMapArrange, &kMapArrangeCols>;

class SMapArrange : public STabConfigHelper {
public:
    static constexpr int kColumns = kMapArrangeColNum;
    static SMapArrangeCreator m_Creator;

    SMapArrange(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
    bool Reload(const ILogicCfg* previous) override {
        return STabConfigHelper::Reload(previous) && CheckValid();
    }
    // False when a template id above 0 appears twice in the table.
    bool CheckValid() const;
    // The template in column index (0..127) of world core world's row; 0 for an empty cell or
    // one outside the table.
    int GetWorldMapTemplateID(unsigned int world, int index) const;
};

// The calling core's current table, null off the runner threads.
SMapArrange* SGetMapArrange();
