// SLogicCfgMgr: the registry of game tables by name, building them in two passes at
// start-up; SLogicCfgReader, the per-core handle that pins one table until its own switch;
// SLogicCfgWriter, which builds a replacement and publishes it. The manager owns its items
// and, through each item, the current table of every name.
// Registration, LoadAll, UnloadAll and UegCfg run on the main thread while no core runs.
// While running, each reader is used by its core's thread and a writer by the reload
// thread; they meet only inside the item, whose switch lock orders a reader's take against
// a writer's publish and cancel. GetCfg and CheckUpdate take no lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"

class SLogicCfgReader;

// The record of one registered name. Lives in the manager's map; readers and writers
// point at it while the name stays registered.
struct SLogicCfgItem {
    SLogicCfgItem(const char* n, ILogicCfgCreator* c, uint32_t f) : flags(f), creator(c), name(n) {}
    SLogicCfgItem(const SLogicCfgItem&) = delete;
    SLogicCfgItem& operator=(const SLogicCfgItem&) = delete;

    // Holds the one reference the creator handed out; null until built and after unloading.
    std::atomic<ILogicCfg*> current{nullptr};
    std::atomic<int32_t> readers{0};
    // Readers that hold the current table.
    std::atomic<int32_t> updated{0};
    uint32_t flags;
    ILogicCfgCreator* creator;  // not owned
    std::string name;

    // Guards the reader list, the retired tables and the reader's table changes.
    std::mutex switchLock;
    std::vector<SLogicCfgReader*> readerList;
    // Replaced tables whose writer ended before every reader had left them; each is
    // released by the switch that leaves it unused.
    std::vector<ILogicCfg*> retired;

    // Under switchLock: whether a reader still holds table.
    bool IsHeld(const ILogicCfg* table) const;
    // Under switchLock: moves the retired tables no reader holds to out.
    void TakeUnusedRetired(std::vector<ILogicCfg*>& out);
    // Releases the current and retired tables; no reader may run.
    void Unload();
};

class SLogicCfgReader : public ILogicCfgReader {
public:
    explicit SLogicCfgReader(SLogicCfgItem* item);

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    ILogicCfg* GetCfg() const override { return m_Cfg; }
    bool CheckUpdate() override;
    void DoUpdate() override;

    // The table the reader holds, read by other threads under the item's switch lock.
    const ILogicCfg* Held() const { return m_Cfg; }

private:
    virtual ~SLogicCfgReader();

    ILogicCfg* m_Cfg = nullptr;  // written by the owning core under the switch lock
    SLogicCfgItem* m_Item;
    std::atomic<int32_t> m_Ref{1};
};

class SLogicCfgWriter : public ILogicCfgWriter {
public:
    explicit SLogicCfgWriter(SLogicCfgItem* item) : m_Item(item) {}

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    void PreUpdate() override;
    bool BeginUpdate() override;
    bool CanFinish() override;
    bool EndUpdate() override;
    bool CancelUpdate() override;

    const char* GetName() const { return m_Item != nullptr ? m_Item->name.c_str() : ""; }

private:
    // A replaced table still held by a reader goes to the item's retired list.
    virtual ~SLogicCfgWriter();

    SLogicCfgItem* m_Item;
    ILogicCfg* m_New = nullptr;
    ILogicCfg* m_Prev = nullptr;
    std::atomic<int32_t> m_Ref{1};
};

class SLogicCfgMgr : public ILogicCfgMgr {
public:
    SLogicCfgMgr() = default;
    virtual ~SLogicCfgMgr();
    SLogicCfgMgr(const SLogicCfgMgr&) = delete;
    SLogicCfgMgr& operator=(const SLogicCfgMgr&) = delete;

    uint32_t AddRef() override { return uint32_t(++m_Ref); }
    uint32_t Release() override;
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

    int RegCfg(const char* name, ILogicCfgCreator* creator, unsigned int flags) override;
    void UegCfg(const char* name) override;
    ILogicCfgReader* AquireCfgReader(const char* name) override;
    ILogicCfgWriter* AquireCfgWriter(const char* name) override;
    ILogicCfgUpdater* AquireCfgUpdater(unsigned int usePakList) override;
    int LoadAll() override;
    uint32_t CalcMemUsed() const override;
    void UnloadAll() override;

private:
    SLogicCfgItem* Find(const char* name);
    // Builds one item with a writer; false (after logging) when it cannot be built.
    bool Build(SLogicCfgItem* item);

    std::atomic<int32_t> m_Ref{1};
    std::vector<std::string> m_Order;  // registration order
    std::map<std::string, SLogicCfgItem> m_Items;
};
