// SMapAreaCfg: the area table of one map template ("MArea_<id>" from
// "./settings/map/area/<id>.txt"): rectangles that give the points inside them an area type.
// Built on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "map/zor_mapareacfgcols.h"
#include "map/zor_maprowtable.h"
#include "runtime/zor_logicvector.h"

class SMapAreaCfg : public SMapRowTable {
public:
    SMapAreaCfg(const char* path, const STabConfigDecleration* dec) : SMapRowTable(path, dec) {}

    // The type of the first rectangle holding pos (edges included, z not looked at); 0 when
    // none does or a coordinate is negative.
    int GetAreaType(const SLogicVectorBase& pos) const;
};

using SMapAreaCfgCreator = STabTableCreator<SMapAreaCfg, &kMapAreaCols>;

// The calling world core's area table of a map template; null outside 1..512, without a table
// or off the world threads.
SMapAreaCfg* SGetMapAreaCfg(unsigned int templateId);
