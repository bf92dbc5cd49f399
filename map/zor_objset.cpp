#include "map/zor_objset.h"

// The one out-of-line member keeps the class's virtual table in this file.
SObjSet::~SObjSet() = default;
