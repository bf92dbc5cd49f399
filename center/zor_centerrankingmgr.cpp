#include "center/zor_centerrankingmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterRankingMgr::~SCenterRankingMgr() = default;
