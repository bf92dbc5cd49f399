// Test fixture: a private copy of the repository's sample server directory as the working
// directory, with a process-wide pak manager over it (an empty pak list) and the start-up
// log open on "./svrstartup.log". Tables built there are released with the fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "config/tests/zor_cfgtestutil.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "item/zor_itemtemplatemgr.h"
#include "server/zor_startuplog.h"

namespace cfgtest {

// The repository's sample/ folder, found upwards from the test executable.
inline std::filesystem::path SampleDir() {
    std::error_code ec;
    for (auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty();
         dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "sample" / "settings")) return dir / "sample";
        if (dir == dir.root_path()) break;
    }
    return {};
}

class SampleTree {
public:
    SampleTree() {
        const std::filesystem::path sample = SampleDir();
        EXPECT_FALSE(sample.empty()) << "no sample/settings above the test executable";
        std::filesystem::copy(sample / "settings", "settings", std::filesystem::copy_options::recursive);
        Write("./paklist.txt", "");
        m_Paks = SCreatePakfileMgr();
        EXPECT_NE(m_Paks->Init("./paklist.txt", 0, nullptr), 0);
        SSetGlobalPakfileMgr(m_Paks);
        SOpenStartupLog("./svrstartup.log");
    }
    ~SampleTree() {
        if (g_CfgMgr != nullptr) {
            g_CfgMgr->UnloadAll();
            g_CfgMgr->Release();
            g_CfgMgr = nullptr;
        }
        SGlobalUnitBuildLogItem();
        SCloseStartupLog();
        SSetGlobalPakfileMgr(nullptr);
        m_Paks->Uninit();
        m_Paks->Release();
    }
    SampleTree(const SampleTree&) = delete;
    SampleTree& operator=(const SampleTree&) = delete;

    static void Remove(const char* path) { std::filesystem::remove(path); }
    // Closes the start-up log and returns what it holds.
    static std::string Log() {
        SCloseStartupLog();
        return Read("./svrstartup.log");
    }

private:
    WorkDir m_Dir;  // entered first, left last
    IPakfileMgr* m_Paks = nullptr;
};

// Whether g_CfgMgr has a table of that name registered.
inline bool IsRegistered(const char* name) {
    ILogicCfgReader* reader = g_CfgMgr->AquireCfgReader(name);
    if (reader != nullptr) reader->Release();
    return reader != nullptr;
}

}  // namespace cfgtest
