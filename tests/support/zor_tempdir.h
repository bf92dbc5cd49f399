// Test support: a fresh private directory under the system's temporary folder for one
// test, removed with everything in it when its owner ends, also when the test failed.
// It may start with copies of parts of the repository's sample server directory, and it
// may be the process's working directory for its life, for code that works on relative
// paths ("./settings/...", "./svrstartup.log"); the previous one comes back at the end.
// STempDirTest is the GoogleTest fixture that holds one per test. Used on the test's main
// thread; while a directory is entered nothing else may change the working directory.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zortest {

class STempDir {
public:
    enum EEnter { kStay, kEnter };

    // sample: the parts of sample/ copied in ("settings", "scripts"; "" for all of it).
    explicit STempDir(EEnter enter = kStay, const std::vector<std::string>& sample = {});
    // Owns a fresh directory the caller has made (one whose name matters to the test).
    STempDir(std::string made, EEnter enter, const std::vector<std::string>& sample = {});
    ~STempDir();
    STempDir(const STempDir&) = delete;
    STempDir& operator=(const STempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // A path inside the directory.
    std::string Path(const std::string& rel) const { return m_Path + "/" + rel; }
    std::string Name() const { return m_Path.substr(m_Path.rfind('/') + 1); }

private:
    void Fill(EEnter enter, const std::vector<std::string>& sample);

    std::string m_Path;
    std::filesystem::path m_Left;  // the working directory before; empty when not entered
};

class STempDirTest : public ::testing::Test {
protected:
    std::string Path(const std::string& rel) const { return m_Dir.Path(rel); }

    STempDir m_Dir;
};

}  // namespace zortest
