#include "config/zor_worldcfglist.h"

namespace {

constexpr const char* kSlotNames[SWorldCfgList::kSlotNum] = {"StringRes", "scriptres", "PlayerCfg2",
                                                             "TextFilter"};

}  // namespace

int SWorldCfgList::Init() {
    for (int s = 0; s < kSlotNum; ++s) {
        ILogicCfgReader* reader = g_CfgMgr != nullptr ? g_CfgMgr->AquireCfgReader(kSlotNames[s]) : nullptr;
        if (reader == nullptr) return 0;
        m_Slots[s] = reader;
        m_Readers[kSlotNames[s]] = reader;
    }
    return 1;
}

int SWorldCfgList::DoUpdate(const char* name) {
    if (name == nullptr) return 0;
    auto it = m_Readers.find(name);
    if (it == m_Readers.end() || it->second == nullptr) return 0;
    if (it->second->CheckUpdate()) it->second->DoUpdate();
    return 1;
}

void SWorldCfgList::UpdateAll() {
    for (auto& [name, reader] : m_Readers) {
        if (reader != nullptr && reader->CheckUpdate()) reader->DoUpdate();
    }
}

void SWorldCfgList::Unit() {
    for (auto& [name, reader] : m_Readers) {
        if (reader != nullptr) reader->Release();
    }
    m_Readers.clear();
    for (ILogicCfgReader*& slot : m_Slots) slot = nullptr;
}
