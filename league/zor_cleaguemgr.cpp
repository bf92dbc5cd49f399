#include "league/zor_cleaguemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCLeagueMgr::~SCLeagueMgr() = default;
