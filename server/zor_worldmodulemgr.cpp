#include "server/zor_worldmodulemgr.h"

void SWorldModuleMgr::RegModule(IWorldLogicModule* module, uint32_t firstFamily, uint32_t lastFamily,
                                uint32_t centerId, uint32_t dbId) {
    if (module == nullptr) return;
    m_Modules.push_back(module);
    if (firstFamily < kModuleTableSize && lastFamily < kModuleTableSize && firstFamily <= lastFamily) {
        for (uint32_t f = firstFamily; f <= lastFamily; ++f) m_Family[f] = module;
    }
    if (centerId < kModuleTableSize) m_Center[centerId] = module;
    if (dbId < kModuleTableSize) m_Db[dbId] = module;
}

void SWorldModuleMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0 || m_Family[data[0]] == nullptr) return;
    m_Family[data[0]]->ProcessClientMsg(playerIndex, data, length);
}

void SWorldModuleMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0 || m_Center[data[0]] == nullptr) return;
    m_Center[data[0]]->ProcessCenterMsg(data, length);
}

void SWorldModuleMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length == 0 || m_Db[context[0]] == nullptr) return;
    m_Db[context[0]]->ProcessDbRet(result);
}
