// SCfgFileSet: a table built from several files of its own that checks only that its input
// is there: the build reads every file whole through the pak layer, keeping only their total
// size, and requires the tables it depends on (by name) to be built already, reading them
// through g_CfgMgr.
// Built on one thread before publication, read-only afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"

class SCfgFileSet : public SLogicCfgRefCounted {
public:
    SCfgFileSet(std::initializer_list<const char*> files, std::initializer_list<const char*> needs);

    void Preload() override;
    // False when a file could not be read or a needed table is not built.
    bool Reload(const ILogicCfg* previous) override;
    uint32_t GetMemUsed() const override { return m_Bytes; }

private:
    std::vector<const char*> m_Files;
    std::vector<const char*> m_Needs;
    uint32_t m_Read = 0;   // 1 once Preload read every file
    uint32_t m_Bytes = 0;  // their total size
};
