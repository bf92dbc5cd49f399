#include "center/zor_centerfirstgiftmgr.h"

#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "task/zor_firstgiftmgr.h"
#include "task/zor_svropentaskcfg.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterFirstGiftMGr::~SCenterFirstGiftMGr() = default;

bool SCenterFirstGiftMGr::IsInSOTTime(uint32_t sotId) const {
    return SSvrOpenTaskQueryer(sotId).IsInTime(SGetCenterComShrData(SFirstGiftMgr::kOpenTimeSlot),
                                               int32_t(SUnixTimeStamp()));
}
