/*
 * Sends what reaches a world to its logic modules and runs their life cycle. RegModule fills one
 * ordered list and three tables indexed by a single byte: the list drives Init, StartupLoop,
 * ShutdownLoop, NotifyShutdown and Unit, the tables drive the three Process methods. Registration
 * has to come first, since a message whose table entry is still null is dropped.
 */
#include "server/zor_worldmodulemgr.h"

#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"

namespace {

constexpr int32_t kDbSampleSwitch = 6756;     // shared slot: time database results
constexpr int32_t kDbSampleThreshold = 6757;  // shared slot: their print threshold

}  // namespace

SWorldModuleMgr::SWorldModuleMgr() {
    RegAllModules();
}

SWorldModuleMgr::~SWorldModuleMgr() {
    FreeAllModules();
}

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

bool SWorldModuleMgr::Init() {
    m_DbSamples.Init(10, 5000);
    bool all = true;
    // The call stands left of && so that a module is still initialised after an earlier one
    // failed; with the operands swapped the first false would skip the rest.
    for (IWorldLogicModule* module : m_Modules) all = module->Init() && all;
    return all;
}

bool SWorldModuleMgr::StartupLoop() {
    bool all = true;
    for (IWorldLogicModule* module : m_Modules) all = module->StartupLoop() && all;
    return all;
}

bool SWorldModuleMgr::ShutdownLoop() {
    bool all = true;
    for (IWorldLogicModule* module : m_Modules) all = module->ShutdownLoop() && all;
    return all;
}

void SWorldModuleMgr::NotifyShutdown() {
    for (IWorldLogicModule* module : m_Modules) module->NotifyShutdown();
}

void SWorldModuleMgr::Unit() {
    // The reverse walk releases a module while those registered before it are still up.
    for (auto it = m_Modules.rbegin(); it != m_Modules.rend(); ++it) (*it)->Unit();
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
    uint32_t start = SGetMilliSecondes();
    // The context is read again below for the sample, so the module must leave the result alive.
    m_Db[context[0]]->ProcessDbRet(result);
    if (SGetCenterComShrData(kDbSampleSwitch) == 0) return;
    int32_t kind = length > 1 ? context[1] : 0;
    // The unsigned difference holds across a 32-bit wrap of the counter: start 0xFFFFFFF0 and end
    // 0x10 give 32.
    m_DbSamples.PushData(context[0], kind, static_cast<int32_t>(SGetMilliSecondes() - start));
    m_DbSamples.OutputData("ProcessDbRet", SGetCenterComShrData(kDbSampleThreshold));
}
