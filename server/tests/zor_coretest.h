// Helpers of the core tests: a private working directory holding a copy of the sample
// scripts (the cores read "./scripts/..." and the center writes "./svrrunnig.log" there),
// and a client connection double that keeps what is sent and hands out queued packets.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/zor_tcpconnection.h"

namespace coretest {

// The source tree's sample directory, found upwards from the test executable.
inline std::filesystem::path SampleDir() {
    std::error_code ec;
    for (auto dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path(); !dir.empty();
         dir = dir.parent_path()) {
        if (std::filesystem::exists(dir / "sample" / "scripts" / "c2srpc.lua")) return dir / "sample";
        if (dir == dir.root_path()) break;
    }
    return "sample";
}

// Makes a fresh directory with the sample scripts the working directory for its life.
class SSampleWorkDir {
public:
    SSampleWorkDir() : m_Saved(std::filesystem::current_path()) {
        m_Dir = std::filesystem::temp_directory_path() / ("zor_core_" + std::to_string(getpid()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        std::filesystem::copy(SampleDir() / "scripts", m_Dir / "scripts",
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(m_Dir);
    }
    ~SSampleWorkDir() {
        std::filesystem::current_path(m_Saved);
        std::filesystem::remove_all(m_Dir);
    }
    SSampleWorkDir(const SSampleWorkDir&) = delete;
    SSampleWorkDir& operator=(const SSampleWorkDir&) = delete;

    static void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    std::filesystem::path m_Saved;
    std::filesystem::path m_Dir;
};

// One thread only.
class SConnectionDouble : public IConnection {
public:
    std::vector<std::string> sent;
    std::deque<std::string> incoming;
    bool shut = false;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    uint32_t GetRef() override { return 1; }
    bool SendPak(const void* data, uint32_t n) override {
        sent.emplace_back(static_cast<const char*>(data), n);
        return true;
    }
    const uint8_t* RecvPak(uint32_t& len) override {
        len = 0;
        if (incoming.empty()) return nullptr;
        m_Current = incoming.front();
        incoming.pop_front();
        len = static_cast<uint32_t>(m_Current.size());
        return reinterpret_cast<const uint8_t*>(m_Current.data());
    }
    bool Send(const void*, uint32_t) override { return false; }
    const uint8_t* Recv(uint32_t) override { return nullptr; }
    void Shutdown() override { shut = true; }
    bool IsConnected() const override { return !shut; }
    bool GetPeerInfo(const char*&, uint16_t&) const override { return false; }
    bool GetLocalInfo(const char*&, uint16_t&) const override { return false; }

private:
    std::string m_Current;
};

}  // namespace coretest
