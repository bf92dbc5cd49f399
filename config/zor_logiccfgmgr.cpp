#include "config/zor_logiccfgmgr.h"

#include <algorithm>
#include <atomic>

#include "config/zor_cfgfile.h"
#include "config/zor_logiccfgupdater.h"

ILogicCfgMgr* g_CfgMgr = nullptr;

namespace {

std::atomic<void (*)(const char*)> g_FailureLog{nullptr};

void ReleaseAll(std::vector<ILogicCfg*>& tables) {
    for (ILogicCfg* t : tables) t->Release();
    tables.clear();
}

}  // namespace

void SSetCfgFailureLog(void (*log)(const char* text)) {
    g_FailureLog.store(log);
}

// ---- item

bool SLogicCfgItem::IsHeld(const ILogicCfg* table) const {
    return std::any_of(readerList.begin(), readerList.end(),
                       [table](const SLogicCfgReader* r) { return r->Held() == table; });
}

void SLogicCfgItem::TakeUnusedRetired(std::vector<ILogicCfg*>& out) {
    for (auto it = retired.begin(); it != retired.end();) {
        if (IsHeld(*it)) {
            ++it;
        } else {
            out.push_back(*it);
            it = retired.erase(it);
        }
    }
}

void SLogicCfgItem::Unload() {
    std::vector<ILogicCfg*> tables;
    {
        std::lock_guard<std::mutex> hold(switchLock);
        tables.swap(retired);
        if (ILogicCfg* t = current.exchange(nullptr)) tables.push_back(t);
        updated = 0;
    }
    ReleaseAll(tables);
}

// ---- reader

SLogicCfgReader::SLogicCfgReader(SLogicCfgItem* item) : m_Item(item) {
    {
        std::lock_guard<std::mutex> hold(m_Item->switchLock);
        m_Item->readerList.push_back(this);
        ++m_Item->readers;
    }
    DoUpdate();
}

SLogicCfgReader::~SLogicCfgReader() {
    std::vector<ILogicCfg*> unused;
    {
        std::lock_guard<std::mutex> hold(m_Item->switchLock);
        auto& list = m_Item->readerList;
        list.erase(std::find(list.begin(), list.end(), this));
        --m_Item->readers;
        // Keep the updated count equal to the readers holding the current table.
        if (m_Cfg != nullptr && m_Cfg == m_Item->current.load(std::memory_order_relaxed)) --m_Item->updated;
        m_Cfg = nullptr;
        m_Item->TakeUnusedRetired(unused);
    }
    ReleaseAll(unused);
}

uint32_t SLogicCfgReader::Release() {
    const int32_t left = --m_Ref;
    if (left == 0) delete this;
    return uint32_t(left);
}

bool SLogicCfgReader::CheckUpdate() {
    return m_Item->current.load(std::memory_order_acquire) != m_Cfg;
}

void SLogicCfgReader::DoUpdate() {
    if (!CheckUpdate()) return;
    std::vector<ILogicCfg*> unused;
    {
        std::lock_guard<std::mutex> hold(m_Item->switchLock);
        ILogicCfg* cur = m_Item->current.load(std::memory_order_acquire);
        if (cur == m_Cfg) return;
        m_Cfg = cur;
        if (cur != nullptr) ++m_Item->updated;
        m_Item->TakeUnusedRetired(unused);
    }
    ReleaseAll(unused);
}

// ---- writer

SLogicCfgWriter::~SLogicCfgWriter() {
    if (m_Prev == nullptr) return;
    bool unused = false;
    {
        std::lock_guard<std::mutex> hold(m_Item->switchLock);
        unused = !m_Item->IsHeld(m_Prev);
        if (!unused) m_Item->retired.push_back(m_Prev);
    }
    if (unused) m_Prev->Release();
}

uint32_t SLogicCfgWriter::Release() {
    const int32_t left = --m_Ref;
    if (left == 0) delete this;
    return uint32_t(left);
}

void SLogicCfgWriter::PreUpdate() {
    if (m_New != nullptr || m_Item->creator == nullptr) return;
    m_New = m_Item->creator->Create();
    if (m_New != nullptr) m_New->Preload();
}

bool SLogicCfgWriter::BeginUpdate() {
    if (m_New == nullptr) return false;
    // Only this writer changes the current table, so it can be read without the lock.
    ILogicCfg* previous = m_Item->current.load(std::memory_order_acquire);
    if (!m_New->Reload(previous)) {
        m_New->Release();
        m_New = nullptr;
        return false;
    }
    std::lock_guard<std::mutex> hold(m_Item->switchLock);
    m_Prev = previous;
    m_Item->updated = 0;
    m_Item->current.store(m_New, std::memory_order_release);
    return true;
}

bool SLogicCfgWriter::CanFinish() {
    return m_Item->updated.load() == m_Item->readers.load();
}

bool SLogicCfgWriter::EndUpdate() {
    if (!CanFinish()) return true;
    if (m_Prev != nullptr) m_Prev->Release();
    m_Prev = nullptr;
    return true;
}

bool SLogicCfgWriter::CancelUpdate() {
    ILogicCfg* dropped = nullptr;
    {
        std::lock_guard<std::mutex> hold(m_Item->switchLock);
        if (m_Item->updated.load() != 0) return false;
        if (m_Prev == nullptr) return true;
        dropped = m_Item->current.exchange(m_Prev, std::memory_order_acq_rel);
        int32_t holding = 0;
        for (const SLogicCfgReader* r : m_Item->readerList) holding += r->Held() == m_Prev ? 1 : 0;
        m_Item->updated = holding;
        m_Prev = nullptr;
        m_New = nullptr;
    }
    if (dropped != nullptr) dropped->Release();
    return true;
}

// ---- manager

SLogicCfgMgr::~SLogicCfgMgr() {
    UnloadAll();
}

uint32_t SLogicCfgMgr::Release() {
    const int32_t left = --m_Ref;
    if (left == 0) delete this;
    return uint32_t(left);
}

SLogicCfgItem* SLogicCfgMgr::Find(const char* name) {
    if (name == nullptr) return nullptr;
    auto it = m_Items.find(name);
    return it != m_Items.end() ? &it->second : nullptr;
}

int SLogicCfgMgr::RegCfg(const char* name, ILogicCfgCreator* creator, unsigned int flags) {
    if (name == nullptr) return 0;
    if (!m_Items.try_emplace(name, name, creator, flags).second) return 0;
    m_Order.emplace_back(name);
    return 1;
}

void SLogicCfgMgr::UegCfg(const char* name) {
    if (name == nullptr) return;
    auto it = m_Items.find(name);
    if (it == m_Items.end()) return;
    it->second.Unload();
    m_Order.erase(std::find(m_Order.begin(), m_Order.end(), it->first));
    m_Items.erase(it);
}

ILogicCfgReader* SLogicCfgMgr::AquireCfgReader(const char* name) {
    SLogicCfgItem* item = Find(name);
    return item != nullptr ? new SLogicCfgReader(item) : nullptr;
}

ILogicCfgWriter* SLogicCfgMgr::AquireCfgWriter(const char* name) {
    SLogicCfgItem* item = Find(name);
    return item != nullptr ? new SLogicCfgWriter(item) : nullptr;
}

ILogicCfgUpdater* SLogicCfgMgr::AquireCfgUpdater(unsigned int usePakList) {
    return new SLogicCfgUpdater(this, usePakList);
}

bool SLogicCfgMgr::Build(SLogicCfgItem* item) {
    SLogicCfgWriter* writer = new SLogicCfgWriter(item);
    STakeCfgLoadCause();
    writer->PreUpdate();
    const bool ok = writer->BeginUpdate() && writer->CanFinish();
    if (ok) {
        writer->EndUpdate();
    } else {
        const std::string cause = STakeCfgLoadCause();
        const std::string text =
            std::string(writer->GetName()) + " Cfg Load Failed" + (cause.empty() ? "" : ": " + cause) + "\n";
        if (void (*log)(const char*) = g_FailureLog.load()) log(text.c_str());
    }
    writer->Release();
    return ok;
}

int SLogicCfgMgr::LoadAll() {
    for (uint32_t wanted : {kCfgLoadFirstPass, kCfgLoadSecondPass}) {
        for (const std::string& name : m_Order) {
            SLogicCfgItem* item = Find(name.c_str());
            if (item->flags == wanted && !Build(item)) return 0;
        }
    }
    return 1;
}

uint32_t SLogicCfgMgr::CalcMemUsed() const {
    uint32_t sum = 0;
    for (const auto& [name, item] : m_Items) {
        if (const ILogicCfg* t = item.current.load()) sum += t->GetMemUsed();
    }
    return sum;
}

void SLogicCfgMgr::UnloadAll() {
    for (auto& [name, item] : m_Items) item.Unload();
}

ILogicCfgMgr* SCreateLogicCfgMgr() {
    return new SLogicCfgMgr;
}
