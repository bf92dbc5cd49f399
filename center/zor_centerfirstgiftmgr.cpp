#include "center/zor_centerfirstgiftmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterFirstGiftMGr::~SCenterFirstGiftMGr() = default;
