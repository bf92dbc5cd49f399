// The world module manager's parts that name a module: the client message intake, the player
// count and the calling core's manager. The module set, its registration and the accessors are generated
// from assembly/modules.txt.
#include "assembly/zor_worldmodules.h"

#include "server/zor_worldcore.h"

void SWorldModuleMgr::ProcessClientMsgs() {
    m_All->m_PlayerSet.MsgRoutine();
}

uint32_t SWorldModuleMgr::GetPlayerNum() const {
    return m_All != nullptr ? m_All->m_PlayerSet.GetPlayerNum() : 0;
}

SWorldModuleMgr* SGetWorldModuleMgr() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}
