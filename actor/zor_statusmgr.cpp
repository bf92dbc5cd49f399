#include "actor/zor_statusmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SStatusMgr::~SStatusMgr() = default;
