#include "map/zor_centermapmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterMapMgr::~SCenterMapMgr() = default;
