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
// the first name that is not registered (the readers acquired so far stay), else 1.
int SAquireCfgSlots(const char* const* names, int count, ILogicCfgReader** slots, SCfgReaderMap& map);
// Switches the reader of name when a newer table is current: 0 for a null name, a name not
// in the map or a null reader, else 1.
int SUpdateCfgReader(SCfgReaderMap& map, const char* name);
// Switches every reader whose table was replaced.
void SUpdateCfgReaders(SCfgReaderMap& map);
// Releases every reader and empties the map.
void SReleaseCfgReaders(SCfgReaderMap& map);
