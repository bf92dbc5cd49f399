#include "config/zor_cfgfileset.h"

#include "config/zor_pakfile.h"

SCfgFileSet::SCfgFileSet(std::initializer_list<const char*> files, std::initializer_list<const char*> needs)
    : m_Files(files), m_Needs(needs) {}

void SCfgFileSet::Preload() {
    SSmtPtr<IPakfile> file(SCreatePakfile());
    if (!file) return;
    uint32_t bytes = 0;
    for (const char* path : m_Files) {
        if (file->Open(path, nullptr, kPakfileRead, 1) == 0) return;
        unsigned int high = 0;
        const unsigned int size = file->GetFileSize(&high);
        std::string text(size, '\0');
        unsigned int read = 0;
        const bool whole =
            high == 0 && (size == 0 || (file->ReadFile(text.data(), size, &read) != 0 && read == size));
        file->Close();
        if (!whole) return;
        bytes += size;
    }
    m_Bytes = bytes;
    m_Read = 1;
}

bool SCfgFileSet::Reload(const ILogicCfg*) {
    if (m_Read == 0 || g_CfgMgr == nullptr) return false;
    for (const char* name : m_Needs) {
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(name));
        if (!reader || reader->GetCfg() == nullptr) return false;
    }
    return true;
}
