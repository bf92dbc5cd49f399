/*
 * Expands printf-style patterns into numbered table names and paths, so that one loop registers a
 * family's members and another later fetches their readers by name. Registration goes first: it
 * tests the file, writes the path into the member's creator, then hands that creator to g_CfgMgr.
 * A name the manager does not know gives a null reader.
 */
#include "config/zor_cfgfamily.h"

#include <cstdio>

#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"

namespace {

constexpr size_t kNameSize = 256;

// The member's file exists by the family's test.
bool Exists(SCfgFileTest test, const char* path, IPakfileMgr* mgr, IPakfile* file) {
    switch (test) {
        case kFileTestPath:
            return mgr->IsPathExist(path) != 0;
        case kFileTestOpen:
            if (file == nullptr || file->Open(path, nullptr, kPakfileRead, 1) == 0) return false;
            file->Close();
            return true;
        case kFileTestNone:
            break;
    }
    return true;
}

}  // namespace

int SRegCfgFamilyWith(const SCfgFamilyRule& rule, STabConfigCreator& (*creatorAt)(void* ctx, int i),
                      void* ctx) {
    if (g_CfgMgr == nullptr) return 0;
    IPakfileMgr* mgr = SGetGlobalPakfileMgr();
    if (rule.test == kFileTestPath && mgr == nullptr) return 0;
    // One handle serves the whole loop; it is created only for the open test and stays null
    // otherwise.
    SSmtPtr<IPakfile> file(rule.test == kFileTestOpen ? SCreatePakfile() : nullptr);
    char name[kNameSize];
    char path[kNameSize];
    for (int n = rule.first; n <= rule.last; ++n) {
        snprintf(name, sizeof(name), rule.nameFmt, n);
        snprintf(path, sizeof(path), rule.pathFmt, n);
        if (!Exists(rule.test, path, mgr, file.Get())) {
            if (rule.skipMissing) continue;
            break;
        }
        // The index follows the number, not the count registered: with first = 1, member 5 takes
        // creator 4 even if member 3 was skipped.
        STabConfigCreator& creator = creatorAt(ctx, n - rule.first);
        creator.SetPath(path);
        // Members registered before a refusal stay registered.
        if (g_CfgMgr->RegCfg(name, &creator, rule.flags) == 0) return 0;
    }
    return 1;
}

SCfgFamilyReaders::SCfgFamilyReaders(const char* nameFmt, int first, int count, bool mapNull)
    : m_NameFmt(nameFmt), m_First(first), m_MapNull(mapNull), m_Readers(size_t(count), nullptr) {}

void SCfgFamilyReaders::RegSelf(SCfgReaderMap& cfgReaders) {
    char name[kNameSize];
    for (size_t i = 0; i < m_Readers.size(); ++i) {
        snprintf(name, sizeof(name), m_NameFmt, m_First + int(i));
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(name) : nullptr;
        m_Readers[i] = reader;
        if (reader != nullptr || m_MapNull) cfgReaders[name] = reader;
    }
}
