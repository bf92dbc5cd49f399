#include "center/zor_battleracemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SBattleRaceMgr::~SBattleRaceMgr() = default;
