#include "social/zor_worldgamemastermgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldGameMasterMgr::~SWorldGameMasterMgr() = default;
