#include "task/zor_worlddialoguemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldDialogueMgr::~SWorldDialogueMgr() = default;
