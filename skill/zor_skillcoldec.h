// Declaring the columns of the skill tables: plain lists of int columns and numbered families
// whose members interleave (pattern a of member k, pattern b of member k, ..., then member
// k + 1). Start-up thread only (creators are declared once).
#pragma once

#include <initializer_list>

#include "config/zor_tabconfig.h"

// One pattern of a family: its name with one %d, and the width of a string column (0: int).
struct SColPattern {
    const char* pattern;
    int strLen = 0;
};

// Declares each name as an int column.
void SDecColInts(STabConfigCreator& creator, std::initializer_list<const char*> names);
// For k = first .. first + count - 1, every pattern with k in place of its %d.
void SDecColGroup(STabConfigCreator& creator, std::initializer_list<SColPattern> patterns, int count,
                  int first = 0);

// The creator of a skill table class T: its path and the columns that declare declares, once
// at process start; Create makes a T for them.
template <class T>
class SDeclaredTabCreator : public STabConfigCreator {
public:
    SDeclaredTabCreator(const char* path, void (*declare)(STabConfigCreator&)) : STabConfigCreator(path) {
        declare(*this);
    }
    ILogicCfg* Create() override { return new T(GetPath().c_str(), &GetDecleration()); }
};
