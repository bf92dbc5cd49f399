#include "center/zor_centeranswermgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterAnswerMgr::~SCenterAnswerMgr() = default;
