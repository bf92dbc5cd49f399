// The world module manager's parts that name a module: the client message intake and the
// calling core's manager. The module set, its registration and the accessors are generated
// from assembly/modules.txt.
#include "assembly/zor_worldmodules.h"

#include "server/zor_worldcore.h"

void SWorldModuleMgr::ProcessClientMsgs() {
    m_All->m_PlayerSet.MsgRoutine();
}

SWorldModuleMgr* SGetWorldModuleMgr() {
    SWorldCore* core = SGetWorldCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}
