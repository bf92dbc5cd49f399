#include "db/log/zor_worldstatisticmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldStatisticMgr::~SWorldStatisticMgr() = default;
