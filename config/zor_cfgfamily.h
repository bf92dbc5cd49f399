// Numbered families of tables ("MSpawn_1" .. "MSpawn_512", "dropitem1" ..): the start-up
// registration of a family's members, one creator per possible member, and the readers of
// one family that a core's table list holds.
// Registration runs on the main thread during start-up only. A family's readers belong to
// one core's list and are used on that core's thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "config/zor_cfgcreator.h"
#include "config/zor_cfgreadermap.h"

// How a family tells that a member's file exists.
enum SCfgFileTest : uint32_t {
    kFileTestNone,  // every member is registered; a missing file fails at LoadAll
    kFileTestPath,  // the process-wide pak manager's IsPathExist
    kFileTestOpen,  // one pak file handle for the family opens the path
};

struct SCfgFamilyRule {
    const char* nameFmt;  // table name, one %d for the member number
    const char* pathFmt;  // file path, one %d for the member number
    int first;            // member numbers first..last
    int last;
    SCfgFileTest test;
    bool skipMissing;  // go on after a missing file; else the family stops there
    uint32_t flags;    // load pass of RegCfg
};

// Registers the members in increasing number order with g_CfgMgr; member n uses the
// creator creatorAt(ctx, n - first), whose path is written first. 1, or 0 at the first
// refused registration or, for the path test, when there is no process-wide pak manager.
int SRegCfgFamilyWith(const SCfgFamilyRule& rule, STabConfigCreator& (*creatorAt)(void* ctx, int i),
                      void* ctx);
// The same over an array of creators of one class: member n uses creators[n - first].
template <class C>
int SRegCfgFamily(const SCfgFamilyRule& rule, C* creators) {
    return SRegCfgFamilyWith(
        rule, [](void* ctx, int i) -> STabConfigCreator& { return static_cast<C*>(ctx)[i]; }, creators);
}

// The readers of one series of table names, numbers first .. first + count - 1.
class SCfgFamilyReaders {
public:
    // mapNull false: names without a registered table stay out of the reader map.
    SCfgFamilyReaders(const char* nameFmt, int first, int count, bool mapNull = true);

    // Acquires every member's reader from g_CfgMgr (null for a name not registered), keeps
    // them by number and enters each name with its reader in the core's reader map.
    void RegSelf(SCfgReaderMap& cfgReaders);
    // Member n's current table; null outside the series or without a reader.
    ILogicCfg* GetCfg(int n) const {
        ILogicCfgReader* reader = GetReader(n);
        return reader != nullptr ? reader->GetCfg() : nullptr;
    }
    ILogicCfgReader* GetReader(int n) const {
        const int i = n - m_First;
        return i >= 0 && i < int(m_Readers.size()) ? m_Readers[size_t(i)] : nullptr;
    }

private:
    const char* m_NameFmt;
    int m_First;
    bool m_MapNull;
    std::vector<ILogicCfgReader*> m_Readers;  // copies of the map's pointers, not owned
};
