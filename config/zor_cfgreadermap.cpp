/*
 * Acquires, refreshes and releases a core's table readers through a name-keyed map. Each acquired
 * reader is released once through the map, so slots must not be used after that.
 */
#include "config/zor_cfgreadermap.h"

int SAquireCfgSlots(const char* const* names, int count, ILogicCfgReader** slots, SCfgReaderMap& map) {
    for (int i = 0; i < count; ++i) {
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(names[i]) : nullptr;
        // Earlier readers are already in the map, so SReleaseCfgReaders still frees them after a
        // failure.
        if (reader == nullptr) return 0;
        slots[i] = reader;
        map[names[i]] = reader;
    }
    return 1;
}

int SUpdateCfgReader(SCfgReaderMap& map, const char* name) {
    if (name == nullptr) return 0;
    auto it = map.find(name);
    if (it == map.end() || it->second == nullptr) return 0;
    // DoUpdate runs only when CheckUpdate reports a newer table.
    if (it->second->CheckUpdate()) it->second->DoUpdate();
    return 1;
}

void SUpdateCfgReaders(SCfgReaderMap& map) {
    for (auto& [name, reader] : map) {
        if (reader != nullptr && reader->CheckUpdate()) reader->DoUpdate();
    }
}

void SReleaseCfgReaders(SCfgReaderMap& map) {
    for (auto& [name, reader] : map) {
        if (reader != nullptr) reader->Release();
    }
    map.clear();
}
