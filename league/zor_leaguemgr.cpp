#include "league/zor_leaguemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SLeagueMgr::~SLeagueMgr() = default;
