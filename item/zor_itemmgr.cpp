#include "item/zor_itemmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SItemMgr::~SItemMgr() = default;
