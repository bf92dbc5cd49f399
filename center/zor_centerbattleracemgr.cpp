#include "center/zor_centerbattleracemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterBattleRaceMgr::~SCenterBattleRaceMgr() = default;
