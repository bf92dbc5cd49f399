/*
 * Turns a printf pattern and its counters into column names and declares them on the creator in
 * counting order.
 */
#include "actor/zor_npccoldec.h"

#include <cstdio>

namespace {

void DecOne(STabConfigCreator& creator, const char* name, int len) {
    if (len > 0) {
        creator.DecColStr(name, len);
    } else {
        creator.DecColInt(name);
    }
}

}  // namespace

void SDecColFamily(STabConfigCreator& creator, const char* pattern, int count, int len) {
    char name[128];
    for (int i = 0; i < count; ++i) {
        // snprintf cuts a name longer than 127 characters.
        snprintf(name, sizeof(name), pattern, i);
        DecOne(creator, name, len);
    }
}

// Outer 2 and inner 2 give the pairs 0,0 then 0,1 then 1,0 then 1,1.
void SDecColFamily2(STabConfigCreator& creator, const char* pattern, int outer, int inner) {
    char name[128];
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < inner; ++i) {
            snprintf(name, sizeof(name), pattern, o, i);
            creator.DecColInt(name);
        }
    }
}
