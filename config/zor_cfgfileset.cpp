/*
 * Checks a table's inputs in two steps: Preload reads the files and Reload then confirms that the
 * tables it needs exist. Preload must have succeeded first.
 */
#include "config/zor_cfgfileset.h"

#include "config/zor_cfgfile.h"
#include "config/zor_pakfile.h"

SCfgFileSet::SCfgFileSet(std::initializer_list<const char*> files, std::initializer_list<const char*> needs)
    : m_Files(files), m_Needs(needs) {}

void SCfgFileSet::Preload() {
    uint32_t bytes = 0;
    std::string text;
    for (const char* path : m_Files) {
        // Returning here leaves m_Read at 0, which makes Reload fail.
        if (!SPreloadCfgText(path, text)) return;
        bytes += static_cast<uint32_t>(text.size());
    }
    m_Bytes = bytes;
    m_Read = 1;
}

bool SCfgFileSet::Reload(const ILogicCfg*) {
    if (m_Read == 0 || g_CfgMgr == nullptr) return false;
    for (const char* name : m_Needs) {
        // The smart pointer gives the reader back after each check.
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(name));
        if (!reader || reader->GetCfg() == nullptr) {
            SSetCfgLoadCause(std::string("the table ") + name + " it needs is not built");
            return false;
        }
    }
    return true;
}
