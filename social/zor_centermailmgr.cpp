#include "social/zor_centermailmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterMailMgr::~SCenterMailMgr() = default;
