#include "center/zor_centeritemmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterItemMgr::~SCenterItemMgr() = default;
