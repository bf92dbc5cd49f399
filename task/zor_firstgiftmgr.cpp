#include "task/zor_firstgiftmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SFirstGiftMgr::~SFirstGiftMgr() = default;
