// Test support: a private copy of parts of the repository's sample server directory as the
// working directory, with the process-wide pak manager over it (an empty pak list) while its
// paks are open, for code that opens "./settings/..." and "./scripts/..." through it.
// SSampleTables is such a tree in which a test builds the whole table catalogue, with the
// start-up log open on "./svrstartup.log"; the tables are released with it. Used on the test's
// main thread; the directory is left and removed last, also when the test failed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/zor_servertables.h"
#include "server/zor_startuplog.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace zortest {

class SSampleTree {
public:
    enum EPaks { kOpen, kLater };

    // parts: the parts of sample/ copied in; paks: whether the pak manager opens at once.
    explicit SSampleTree(const std::vector<std::string>& parts = {"settings"}, EPaks paks = kOpen)
        : m_Dir(STempDir::kEnter, parts) {
        if (paks == kOpen) {
            EXPECT_TRUE(OpenPaks());
        }
    }
    SSampleTree(const SSampleTree&) = delete;
    SSampleTree& operator=(const SSampleTree&) = delete;

    // Opens the pak manager (again); false when its list does not open.
    bool OpenPaks() { return m_Paks.emplace().Ready(); }
    void ClosePaks() { m_Paks.reset(); }

    const std::string& Path() const { return m_Dir.Path(); }
    std::string Path(const std::string& rel) const { return m_Dir.Path(rel); }

private:
    STempDir m_Dir;  // entered first, left last
    std::optional<cfgtest::SGlobalPaks> m_Paks;
};

class SSampleTables {
public:
    SSampleTables() { SOpenStartupLog("./svrstartup.log"); }
    ~SSampleTables() {
        SUnitGlobalCfg();
        SCloseStartupLog();
        m_Tree.ClosePaks();
    }
    SSampleTables(const SSampleTables&) = delete;
    SSampleTables& operator=(const SSampleTables&) = delete;

    static void Remove(const char* path) { std::filesystem::remove(path); }
    // Closes the start-up log and returns what it holds.
    static std::string Log() {
        SCloseStartupLog();
        return ReadFile("./svrstartup.log");
    }

private:
    SSampleTree m_Tree;
};

}  // namespace zortest
