#include "skill/zor_skillmgr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SSkillMgr::~SSkillMgr() = default;
