// SMapTplCol: the declaration index of a map template column by its name, for the columns the
// center's and the instance code read by name. Any thread (the declaration is built at start-up
// and not changed afterwards).
#pragma once

#include <cstdint>

// -1 for a name the template table does not declare.
int32_t SMapTplCol(const char* name);
// The column of a per-level family ("map_instance_lv_min_%d") for a level; -1 when undeclared.
int32_t SMapTplLvCol(const char* family, int32_t level);
