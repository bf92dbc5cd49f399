// The declared columns of a tab table and the declared sections and keys of an ini table, as
// the generated lists of a table's .cols file hold them (config/gen/zor_colgen.py): constant
// data in declaration order, which the table's creator declares once at start-up. Any thread.
#pragma once

#include <cstdint>

// One column or key: its name, its SCfgValueType and, for an ini text, its longest length.
struct SCfgColumnDec {
    const char* name;
    uint32_t type;
    uint32_t len;
};

struct SCfgColumnList {
    const SCfgColumnDec* cols;
    uint32_t count;
};

struct SCfgSectionDec {
    const char* name;
    SCfgColumnList keys;
};

struct SCfgSectionList {
    const SCfgSectionDec* sections;
    uint32_t count;
};
