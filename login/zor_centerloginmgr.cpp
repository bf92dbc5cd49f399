#include "login/zor_centerloginmgr.h"

#include <thread>

#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

SCenterLoginMgr::~SCenterLoginMgr() {
    Unit();
}

bool SCenterLoginMgr::OpenGate() {
    const SGateSettings& s = SGetGateSettings();
    if (m_Server == nullptr) m_Server = SCreateServer();
    uint32_t threads =
        s.threadNum >= 1 ? static_cast<uint32_t>(s.threadNum) : std::thread::hardware_concurrency();
    if (m_Server == nullptr || !m_Server->Start(s.port & 0xFFFF, s.maxCon + s.maxQueue, s.sendBuff,
                                                s.recvBuff, kMaxClientPacket, threads, s.bindIp.c_str())) {
        if (ILogicLoger* loger = SGetLoger()) loger->SysDbgLog("Net Open Gate failed", 1, 3, 0);
        return false;
    }
    m_GateOpen = 1;
    return true;
}

void SCenterLoginMgr::Unit() {
    m_GateOpen = 0;
    if (m_Server == nullptr) return;
    m_Server->Close();
    m_Server->Release();
    m_Server = nullptr;
}
