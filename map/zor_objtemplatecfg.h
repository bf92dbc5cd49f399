// SObjTemplateCfg: the ground-object template table "./settings/item/obj.txt" (registered as
// "obj"): the client appearance of each object template and its life time, template n on
// data row n. Built on the loading thread, then read-only for every world core.
// SObjTemplate is one row of it as the calling core's reader holds it: the reader and the row
// index, a plain value valid on the core that made it while that core's reader is unchanged.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_logiccfg.h"
#include "config/zor_tabconfig.h"
#include "map/zor_objtemplatecfgcols.h"

struct SObjTemplate {
    SObjTemplate() = default;
    SObjTemplate(ILogicCfgReader* reader, int row) : m_Reader(reader), m_Row(row) {}

    ILogicCfgReader* m_Reader = nullptr;
    int m_Row = 0;
};

// A value of the calling world core's "obj" reader and row id - 1; the empty value for id 0
// or off the world threads.
SObjTemplate SGetObjTemplate(unsigned int id);

class SObjTemplateCfg;
using SObjTemplateCreator = STabTableCreator<SObjTemplateCfg, &kObjTemplateCols>;

class SObjTemplateCfg : public STabConfigHelper {
public:
    static SObjTemplateCreator m_Creator;

    SObjTemplateCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};
