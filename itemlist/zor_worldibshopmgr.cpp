#include "itemlist/zor_worldibshopmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldIBShopMgr::~SWorldIBShopMgr() = default;
