// `make run` (tools/run.sh) twice on one build folder: the second is refused at once with the
// cause and the first's pid, and the first's server directory is left as it was. The first run
// is the real script, held in its build step by a cmake of the test's own on PATH, which waits
// until the test lets it go (and then fails the build, so the first run ends by itself). A bad
// PORT, REGISTER or MAXCON is refused before anything is built.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

constexpr int kWaitMs = 30000;

// Runs the script on the build folder in the background with the test's cmake first on PATH
// and the variable name (PORT, REGISTER, MAXCON), when given, set to value; its standard error
// goes to err.
pid_t StartRun(const zortest::STempDir& dir, const std::string& build, const std::string& err,
               const std::string& name = "", const std::string& value = "") {
    const pid_t pid = fork();
    if (pid == 0) {
        const std::string path = dir.Path("bin") + ":" + getenv("PATH");
        setenv("PATH", path.c_str(), 1);
        for (const char* own : {"PORT", "REGISTER", "MAXCON"}) unsetenv(own);
        if (!name.empty()) setenv(name.c_str(), value.c_str(), 1);
        if (freopen(err.c_str(), "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr)
            _exit(126);
        const std::string script = zortest::SourcePath("tools/run.sh");
        execl("/bin/bash", "bash", script.c_str(), build.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The exit status of pid, -1 when it has not ended within ms.
int WaitStatus(pid_t pid, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

bool WaitFile(const std::string& path, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (access(path.c_str(), F_OK) != 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

TEST(MakeRunE2E, ASecondRunIsRefusedAndLeavesTheFirstsDirectoryAlone) {
    zortest::STempDir dir;
    const std::string build = dir.Path("build");
    // The first run's server directory, as a running server would have it.
    ASSERT_TRUE(zortest::WriteFile(build + "/run/svrrunnig.log", "the first server's log\n"));
    // cmake: says it runs, waits for the test's go, then fails.
    ASSERT_TRUE(zortest::WriteFile(dir.Path("bin/cmake"), "#!/bin/sh\ntouch '" + dir.Path("held") +
                                                              "'\nwhile [ ! -e '" + dir.Path("go") +
                                                              "' ]; do sleep 0.05; done\nexit 1\n"));
    ASSERT_EQ(chmod(dir.Path("bin/cmake").c_str(), 0755), 0);

    const pid_t first = StartRun(dir, build, dir.Path("first.err"));
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitFile(dir.Path("held"), kWaitMs)) << zortest::ReadFile(dir.Path("first.err"));

    const pid_t second = StartRun(dir, build, dir.Path("second.err"));
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitStatus(second, kWaitMs), 1);
    const std::string why = zortest::ReadFile(dir.Path("second.err"));
    EXPECT_NE(why.find("run: refused: another make run is running on " + build + "/run (pid " +
                       std::to_string(first) + ")"),
              std::string::npos)
        << why;
    EXPECT_EQ(zortest::ReadFile(build + "/run/svrrunnig.log"), "the first server's log\n");
    EXPECT_EQ(WaitStatus(first, 0), -1) << "the first run goes on";

    ASSERT_TRUE(zortest::WriteFile(dir.Path("go"), ""));
    EXPECT_EQ(WaitStatus(first, kWaitMs), 1) << "its build step failed";
}

TEST(MakeRunE2E, ABadPortRegisterOrMaxConIsRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        const char* value;
        const char* why;
    } cases[] = {
        {"PORT", "abc", "run: PORT=abc is not a port number"},
        {"PORT", "17000x", "run: PORT=17000x is not a port number"},
        {"PORT", "0", "run: PORT=0 is outside 1..65514"},
        {"PORT", "65515", "run: PORT=65515 is outside 1..65514"},
        {"REGISTER", "yes", "run: REGISTER=yes is neither 0 nor 1"},
        {"MAXCON", "-5", "run: MAXCON=-5 is not a number"},
    };
    for (const Case& c : cases) {
        zortest::STempDir dir;
        // A cmake that would leave a mark: the refusal comes before any build step.
        ASSERT_TRUE(
            zortest::WriteFile(dir.Path("bin/cmake"), "#!/bin/sh\ntouch '" + dir.Path("built") + "'\n"));
        ASSERT_EQ(chmod(dir.Path("bin/cmake").c_str(), 0755), 0);
        const pid_t run = StartRun(dir, dir.Path("build"), dir.Path("err"), c.name, c.value);
        ASSERT_GT(run, 0);
        EXPECT_EQ(WaitStatus(run, kWaitMs), 1) << c.why;
        EXPECT_NE(zortest::ReadFile(dir.Path("err")).find(c.why), std::string::npos) << c.why;
        EXPECT_FALSE(std::filesystem::exists(dir.Path("built"))) << c.why;
    }
}

}  // namespace
