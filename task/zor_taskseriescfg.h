// STaskSeriesCfg: the task series "./settings/task/taskseries.txt" (registered as "TaskSeries"),
// row series id - 1: per series its name, image, abandon and forced-completion figures. Built on
// the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_taskseriescfgcols.h"

class STaskSeriesCfg;
using STaskSeriesCfgCreator = STabTableCreator<STaskSeriesCfg, &kTaskSeriesCols>;

class STaskSeriesCfg : public STabConfigHelper {
public:
    static STaskSeriesCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    // Attribute attr (an STaskSeriesAttr) of a series; 0 or "" for series 0 or one past the rows.
    int32_t GetIntAttr(uint32_t seriesId, int attr) const {
        const STabRowQueryer row = GetIdRow(seriesId);
        return row.IsValid() ? row.GetInt(attr) : 0;
    }
    const char* GetStrAttr(uint32_t seriesId, int attr) const { return GetIdRow(seriesId).GetStr(attr); }
};

// The calling core's current table; null off the world threads.
STaskSeriesCfg* SGetTaskSeriesCfg();
