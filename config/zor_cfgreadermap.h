// A core's readers of the game tables by name, as its table list keeps them: acquiring
// the fixed slots, switching one reader or all of them to the newest table, and releasing
// them. The map owns one reference of each reader; slots elsewhere are plain copies.
// Used on the owning core's thread only.
#pragma once

#include <map>
#include <string>

#include "config/zor_logiccfg.h"

using SCfgReaderMap = std::map<std::string, ILogicCfgReader*>;

// Acquires the reader of names[i] from g_CfgMgr into slots[i] and the map, in order; 0 at
// the first name that is not registered (the readers acquired before it stay), else 1.
int SAquireCfgSlots(const char* const* names, int count, ILogicCfgReader** slots, SCfgReaderMap& map);
// Switches the reader of name when a newer table is current: 0 for a null name, a name not
// in the map or a null reader, else 1.
int SUpdateCfgReader(SCfgReaderMap& map, const char* name);
// Switches every reader whose table was replaced.
void SUpdateCfgReaders(SCfgReaderMap& map);
// Releases every reader and empties the map.
void SReleaseCfgReaders(SCfgReaderMap& map);

// The N fixed slots of a core's table list and the reader map that owns their readers (and
// those of the list's family managers); the slots are plain copies of the map's pointers.
template <int N>
class SCfgSlots {
public:
    // Acquires the readers of names[0..N) into the slots; as SAquireCfgSlots.
    int Aquire(const char* const* names) { return SAquireCfgSlots(names, N, m_Slots, m_Readers); }
    int DoUpdate(const char* name) { return SUpdateCfgReader(m_Readers, name); }
    void UpdateAll() { SUpdateCfgReaders(m_Readers); }
    // Releases every reader; the slots read null.
    void Unit() {
        SReleaseCfgReaders(m_Readers);
        for (ILogicCfgReader*& slot : m_Slots) slot = nullptr;
    }
    // The slot's current table; null before Aquire reached the slot.
    ILogicCfg* GetCfg(int slot) const {
        const ILogicCfgReader* reader = m_Slots[slot];
        return reader != nullptr ? reader->GetCfg() : nullptr;
    }
    ILogicCfgReader* GetReader(int slot) const { return m_Slots[slot]; }
    SCfgReaderMap& Readers() { return m_Readers; }

private:
    ILogicCfgReader* m_Slots[N] = {};
    SCfgReaderMap m_Readers;
};
