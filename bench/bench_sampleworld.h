// The private sample copy the world benchmarks run in. SBenchSampleDir makes a temporary copy of
// the sample settings the working directory for its life and removes it afterwards.
// SBenchSampleWorld adds, on top of such a copy, the pak manager, the global tables and a world
// core's table list loaded, with that core current on this thread; a prepare step may write
// files into the copy before anything loads. Both undo their work in reverse on destruction.
// Used on the benchmark program's main thread.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/zor_cfgtestutil.h"
#include "server/zor_corecfglist.h"
#include "server/zor_servertables.h"
#include "tests/support/zor_testcore.h"

class SBenchSampleDir {
public:
    // name tells the copies of different benchmarks apart in /tmp.
    explicit SBenchSampleDir(const std::string& name) {
        std::string pattern = "/tmp/zor_" + name + "_XXXXXX";
        m_Dir = mkdtemp(pattern.data());
        std::filesystem::copy(std::string(ZOR_SAMPLE_DIR) + "/settings", m_Dir + "/settings",
                              std::filesystem::copy_options::recursive);
        m_Saved = std::filesystem::current_path();
        std::filesystem::current_path(m_Dir);
    }
    ~SBenchSampleDir() {
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Dir);
    }
    SBenchSampleDir(const SBenchSampleDir&) = delete;
    SBenchSampleDir& operator=(const SBenchSampleDir&) = delete;
    const std::string& Path() const { return m_Dir; }

private:
    std::string m_Dir;
    std::filesystem::path m_Saved;
};

class SBenchSampleWorld {
public:
    explicit SBenchSampleWorld(const std::string& name, const std::function<void()>& prepare = {})
        : m_Dir(name) {
        if (prepare) prepare();
        m_Paks = std::make_unique<cfgtest::SGlobalPaks>();
        m_Ready = SInitGlobalCfg() == 1 && m_Core.GetCfgList()->Init() == 1;
        m_On = std::make_unique<zortest::SOnCore>(&m_Core);
    }
    ~SBenchSampleWorld() {
        m_On.reset();
        m_Core.GetCfgList()->Unit();
        SUnitGlobalCfg();
        m_Paks.reset();
    }
    SBenchSampleWorld(const SBenchSampleWorld&) = delete;
    SBenchSampleWorld& operator=(const SBenchSampleWorld&) = delete;
    bool Ready() const { return m_Ready; }
    const std::string& Path() const { return m_Dir.Path(); }
    zortest::STestWorldCore& Core() { return m_Core; }

private:
    SBenchSampleDir m_Dir;
    std::unique_ptr<cfgtest::SGlobalPaks> m_Paks;
    zortest::STestWorldCore m_Core;
    std::unique_ptr<zortest::SOnCore> m_On;
    bool m_Ready = false;
};
