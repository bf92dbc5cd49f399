#include "task/zor_fightmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SFightMgr::~SFightMgr() = default;
