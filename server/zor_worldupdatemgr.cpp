#include "server/zor_worldupdatemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldUpdateMgr::~SWorldUpdateMgr() = default;
