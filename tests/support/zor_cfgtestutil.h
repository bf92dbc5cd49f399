// Test fixtures of the table tests: tab texts built from rows of cells, and a counted table
// whose creator can be told to fail. Directories and files come from tests/support.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "config/zor_logiccfg.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "tests/support/zor_testfile.h"

namespace cfgtest {

// The process-wide pak manager over an empty pak list in the working directory, for code that
// opens its files through it (table builds, reloads); unset and released with the object.
class SGlobalPaks {
public:
    SGlobalPaks() : m_Paks(SCreatePakfileMgr()) {
        zortest::WriteFile("./paklist.txt", "");
        m_Ready = m_Paks->Init("./paklist.txt", 0, nullptr) != 0;
        SSetGlobalPakfileMgr(m_Paks);
    }
    ~SGlobalPaks() {
        SSetGlobalPakfileMgr(nullptr);
        m_Paks->Uninit();
        m_Paks->Release();
    }
    SGlobalPaks(const SGlobalPaks&) = delete;
    SGlobalPaks& operator=(const SGlobalPaks&) = delete;

    // Whether the pak list opened.
    bool Ready() const { return m_Ready; }

private:
    IPakfileMgr* m_Paks;
    bool m_Ready = false;
};

// Tab rows from lines of cells; cells are joined by TAB and rows end with CR LF.
inline std::string Tab(const std::vector<std::vector<std::string>>& rows) {
    std::string t;
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) t += (c != 0 ? "\t" : "") + row[c];
        t += "\r\n";
    }
    return t;
}

// A table that records its building and counts the live tables of all its kind.
class SCountedCfg : public SLogicCfgRefCounted {
public:
    static inline std::atomic<int> s_Live{0};
    static inline std::vector<std::string>* s_Order = nullptr;  // names in building order

    SCountedCfg(std::string name, int value, bool fail)
        : m_Name(std::move(name)), m_Value(value), m_Fail(fail) {
        ++s_Live;
    }
    ~SCountedCfg() override { --s_Live; }

    bool Reload(const ILogicCfg* previous) override {
        m_Previous = previous;
        if (s_Order != nullptr) s_Order->push_back(m_Name);
        return !m_Fail;
    }
    uint32_t GetMemUsed() const override { return 1024; }

    int Value() const { return m_Value; }
    const ILogicCfg* Previous() const { return m_Previous; }

private:
    std::string m_Name;
    int m_Value;
    bool m_Fail;
    const ILogicCfg* m_Previous = nullptr;
};

// Makes counted tables with values 1, 2, 3, ...; may fail the build or make nothing.
class SCountedCreator final : public ILogicCfgCreator {
public:
    explicit SCountedCreator(std::string name) : m_Name(std::move(name)) {}
    ILogicCfg* Create() override {
        if (makeNothing) return nullptr;
        return new SCountedCfg(m_Name, ++made, failBuild);
    }

    bool failBuild = false;
    bool makeNothing = false;
    std::atomic<int> made{0};

private:
    std::string m_Name;
};

inline int ValueOf(const ILogicCfgReader* r) {
    const auto* t = static_cast<const SCountedCfg*>(r->GetCfg());
    return t != nullptr ? t->Value() : 0;
}

// Whether g_CfgMgr has a table of that name registered.
inline bool IsRegistered(const char* name) {
    ILogicCfgReader* reader = g_CfgMgr->AquireCfgReader(name);
    if (reader != nullptr) reader->Release();
    return reader != nullptr;
}

}  // namespace cfgtest
