#include "social/zor_worldrankingmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldRankingMgr::~SWorldRankingMgr() = default;
