// SObjTemplate: one row of the "obj" table as the calling core's reader holds it: the
// reader and the row index. A plain value, valid on the core that made it while that
// core's reader is unchanged.
#pragma once

#include "config/zor_logiccfg.h"

struct SObjTemplate {
    SObjTemplate() = default;
    SObjTemplate(ILogicCfgReader* reader, int row) : m_Reader(reader), m_Row(row) {}

    ILogicCfgReader* m_Reader = nullptr;
    int m_Row = 0;
};

// A value of the calling world core's "obj" reader and row id - 1; the empty value for id 0
// or off the world threads.
SObjTemplate SGetObjTemplate(unsigned int id);
