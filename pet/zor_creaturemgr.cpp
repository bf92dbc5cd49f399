#include "pet/zor_creaturemgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCreatureMgr::~SCreatureMgr() = default;
