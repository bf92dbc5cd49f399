#include "social/zor_constellationmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SConstellationMgr::~SConstellationMgr() = default;
