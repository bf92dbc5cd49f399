#include "map/zor_mapset.h"

// The one out-of-line member keeps the class's virtual table in this file.
SMapSet::~SMapSet() = default;
