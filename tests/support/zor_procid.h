// Test support: a stored procedure's id from its name, its place in the generated name table,
// so that no test pins a number that the next procedure added to the list shifts.
#pragma once

#include <algorithm>
#include <cstring>

#include "db/zor_dbprocs.h"

namespace zortest {

// The id of the procedure called name; -1 for none.
inline int ProcId(const char* name) {
    const char* const* end = g_ProcType + kDBProcCount;
    const char* const* at =
        std::find_if(g_ProcType, end, [&](const char* n) { return n != nullptr && std::strcmp(n, name) == 0; });
    return at == end ? -1 : int(at - g_ProcType);
}

}  // namespace zortest
