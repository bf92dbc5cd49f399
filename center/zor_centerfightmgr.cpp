#include "center/zor_centerfightmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterFightMgr::~SCenterFightMgr() = default;
