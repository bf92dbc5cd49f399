// Test fixture: a private copy of the repository's sample settings as the working
// directory, with a process-wide pak manager over it (an empty pak list) and the start-up
// log open on "./svrstartup.log". Tables built there are released with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "config/tests/zor_cfgtestutil.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "server/zor_servertables.h"
#include "server/zor_startuplog.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace cfgtest {

class SampleTree {
public:
    SampleTree() {
        EXPECT_TRUE(m_Paks.emplace().Ready());
        SOpenStartupLog("./svrstartup.log");
    }
    ~SampleTree() {
        SUnitGlobalCfg();
        SCloseStartupLog();
        m_Paks.reset();
    }
    SampleTree(const SampleTree&) = delete;
    SampleTree& operator=(const SampleTree&) = delete;

    static void Remove(const char* path) { std::filesystem::remove(path); }
    // Closes the start-up log and returns what it holds.
    static std::string Log() {
        SCloseStartupLog();
        return zortest::ReadFile("./svrstartup.log");
    }

private:
    zortest::STempDir m_Dir{zortest::STempDir::kEnter, {"settings"}};  // entered first, left last
    std::optional<cfgtest::SGlobalPaks> m_Paks;
};

// Whether g_CfgMgr has a table of that name registered.
inline bool IsRegistered(const char* name) {
    ILogicCfgReader* reader = g_CfgMgr->AquireCfgReader(name);
    if (reader != nullptr) reader->Release();
    return reader != nullptr;
}

}  // namespace cfgtest
