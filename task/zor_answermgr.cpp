#include "task/zor_answermgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SAnswerMgr::~SAnswerMgr() = default;
