/*
 * Fills the center's slots first and only then hands their readers to the spawn manager, so a
 * failed acquire returns 0 with that manager untouched.
 */
#include "assembly/zor_centercfglist.h"

#include "server/zor_centercore.h"

int SCenterCfgList::Init() {
    if (m_Slots.Aquire(kSlotNames) == 0) return 0;
    m_MapSpawnCfgMgr.RegSelf(m_Slots.Readers());
    return 1;
}

SCenterCfgList* SGetCenterCfgList() {
    const SCenterCore* core = SGetCenterCore();
    return core != nullptr ? static_cast<SCenterCfgList*>(core->GetCfgList()) : nullptr;
}

std::unique_ptr<ICoreCfgList> SCreateCenterCfgList() {
    return std::make_unique<SCenterCfgList>();
}
