/*
 * Declares table columns on a creator in list order, so that order is the column order it
 * receives.
 */
#include "skill/zor_skillcoldec.h"

#include <cstdio>

void SDecColInts(STabConfigCreator& creator, std::initializer_list<const char*> names) {
    for (const char* name : names) creator.DecColInt(name);
}

void SDecColGroup(STabConfigCreator& creator, std::initializer_list<SColPattern> patterns, int count,
                  int first) {
    char name[128];
    for (int k = first; k < first + count; ++k) {
        for (const SColPattern& p : patterns) {
            // Patterns a%d and b%d with count 2 declare a0, b0, a1, b1.
            snprintf(name, sizeof(name), p.pattern, k);
            if (p.strLen > 0) {
                creator.DecColStr(name, p.strLen);
            } else {
                creator.DecColInt(name);
            }
        }
    }
}
