// The center module manager's parts that name a module: the modules the server reaches through
// it and the calling core's manager. The module set, its registration and the accessors are
// generated from assembly/modules.txt.
#include "assembly/zor_centermodules.h"

#include "server/zor_centercore.h"

SGCrossSvr& SCenterModuleMgr::GetGCrossSvr() {
    return m_All->m_GCrossSvr;
}

ILoginGate& SCenterModuleMgr::GetLoginGate() {
    return m_All->m_CenterLoginMgr;
}

SCenterUpdateMgr& SCenterModuleMgr::GetCenterUpdateMgr() {
    return m_All->m_CenterUpdateMgr;
}

SCenterModuleMgr* SGetCenterModuleMgr() {
    SCenterCore* core = SGetCenterCore();
    return core != nullptr ? &core->GetModuleMgr() : nullptr;
}
