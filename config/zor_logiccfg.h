// The interfaces of the game tables: a table (ILogicCfg) made by a creator, the one
// process-wide manager (g_CfgMgr) that registers and builds them, the per-core reader that
// pins the table a core uses, the writer that builds and publishes a replacement, and the
// reload updater that drives writers on a thread of its own. SSmtPtr owns one reference.
// Thread rules are stated by each implementation.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

#include "runtime/zor_zorath.h"

class ILogicCfg : public IZorath {
public:
    // Builds the content from what Preload read; previous is the table replaced (null on a
    // first load). False when the table cannot be built.
    virtual bool Reload(const ILogicCfg* previous) = 0;
    // Reads what the table needs from files; may be slow.
    virtual void Preload() {}
    virtual uint32_t GetMemUsed() const = 0;

protected:
    ~ILogicCfg() = default;
};

// The reference count every table shares: 1 after construction, changed atomically; the
// table is destroyed when Release brings it to 0.
class SLogicCfgRefCounted : public ILogicCfg {
public:
    uint32_t AddRef() override { return uint32_t(m_Ref.fetch_add(1) + 1); }
    uint32_t Release() override {
        const int32_t left = m_Ref.fetch_sub(1) - 1;
        if (left == 0) delete this;
        return uint32_t(left);
    }
    uint32_t GetRef() override { return uint32_t(m_Ref.load()); }

protected:
    // Release destroys the table through this class, whatever table derives from it.
    virtual ~SLogicCfgRefCounted() = default;

private:
    std::atomic<int32_t> m_Ref{1};
};

class ILogicCfgCreator {
public:
    // A new table with reference count 1, or null.
    virtual ILogicCfg* Create() = 0;

protected:
    ~ILogicCfgCreator() = default;
};

class ILogicCfgReader : public IZorath {
public:
    // The table this reader uses; valid until this reader's own DoUpdate.
    virtual ILogicCfg* GetCfg() const = 0;
    // True when a newer table than the reader's is current.
    virtual bool CheckUpdate() = 0;
    // Takes the current table when it differs from the reader's.
    virtual void DoUpdate() = 0;
};

class ILogicCfgWriter : public IZorath {
public:
    virtual void PreUpdate() = 0;
    virtual bool BeginUpdate() = 0;
    virtual bool CanFinish() = 0;
    virtual bool EndUpdate() = 0;
    virtual bool CancelUpdate() = 0;
};

class ILogicCfgUpdater : public IZorath {
public:
    // 1 when the reload thread was started for the names, 0 otherwise.
    virtual int BeginUpdate(const std::list<std::string>& names) = 0;
    virtual uint32_t GetTaskStatus(const char* name) = 0;
    virtual bool IsReaderCanUpdate() = 0;
    virtual void NotifyReaderUpdateDone() = 0;
    virtual bool IsUpdating() = 0;
    virtual void CancelUpdate() = 0;
    virtual void EndUpdate() = 0;
};

// Load flags of RegCfg.
constexpr uint32_t kCfgLoadSecondPass = 0;
constexpr uint32_t kCfgLoadFirstPass = 1;

class ILogicCfgMgr : public IZorath {
public:
    // 1 when registered; 0 for a null or already registered name.
    virtual int RegCfg(const char* name, ILogicCfgCreator* creator, unsigned int flags) = 0;
    virtual void UegCfg(const char* name) = 0;
    // New objects owned by the caller; null for an unregistered name.
    virtual ILogicCfgReader* AquireCfgReader(const char* name) = 0;
    virtual ILogicCfgWriter* AquireCfgWriter(const char* name) = 0;
    virtual ILogicCfgUpdater* AquireCfgUpdater(unsigned int usePakList) = 0;
    // 1 when every table of both passes was built, 0 at the first that failed.
    virtual int LoadAll() = 0;
    virtual uint32_t CalcMemUsed() const = 0;
    virtual void UnloadAll() = 0;
};

// The process-wide manager: set by start-up, cleared by shut-down.
extern ILogicCfgMgr* g_CfgMgr;
ILogicCfgMgr* SCreateLogicCfgMgr();
// Where the managers report a table that failed to build, one line each: start-up installs
// its start-up log before it loads the tables; nothing is reported while none is installed.
// Install before any manager builds; read from the building threads.
void SSetCfgFailureLog(void (*log)(const char* text));

// Owns one reference of an IZorath object and releases it when dropped.
template <class T>
class SSmtPtr {
public:
    SSmtPtr() = default;
    explicit SSmtPtr(T* p) : m_p(p) {}
    ~SSmtPtr() { Reset(); }
    SSmtPtr(const SSmtPtr&) = delete;
    SSmtPtr& operator=(const SSmtPtr&) = delete;
    SSmtPtr(SSmtPtr&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    SSmtPtr& operator=(SSmtPtr&& o) noexcept {
        if (this != &o) {
            Reset(o.m_p);
            o.m_p = nullptr;
        }
        return *this;
    }

    void Reset(T* p = nullptr) {
        if (m_p != nullptr && m_p != p) m_p->Release();
        m_p = p;
    }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
