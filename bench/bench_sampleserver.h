// The real server for the load runs: zorsvr on a temporary copy of the sample (with the
// navigation files the build wrote) against the private database (the port tools/db.sh gives
// for $ZOR_DB_DIR), on a free gate port of its own, with a given number of places (0: the
// sample's) and the development login (the platform off), so that bots of their own accounts
// log in. The copy is made once; the server is started (once by the constructor, or as often
// as the owner calls Start) and stopped, the copy removed at the end. A child that dies before
// it opens its gate is noticed at once. Used on the benchmark program's main thread.
// With ZOR_BENCH_WRAP set (a command line such as "heaptrack -o /tmp/day"), the server runs
// under that command: memory figures and the stop then go to the server below the wrapper.
#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/tests/zor_nettest.h"

class SBenchSampleServer {
public:
    // Makes the copy; with start, also starts the server.
    SBenchSampleServer(const std::string& tag, uint32_t places, bool start = true) {
        namespace fs = std::filesystem;
        const std::string db = "bash '" + std::string(ZOR_SOURCE_DIR) + "/tools/db.sh' ";
        std::string dbPort;
        if (system((db + "start >/dev/null").c_str()) != 0 || (dbPort = Output(db + "port")).empty()) {
            m_Why = "the private database did not start";
            return;
        }
        m_Port = zortest::PickFreePort();
        if (m_Port == 0) {
            m_Why = "no free loopback port";
            return;
        }
        m_Dir = fs::temp_directory_path() / (tag + std::to_string(getpid()) + "_" + std::to_string(places));
        fs::remove_all(m_Dir);
        fs::copy(ZOR_SAMPLE_DIR, m_Dir, fs::copy_options::recursive);
        fs::copy(ZOR_SAMPLE_NAV_DIR "/map", m_Dir / "map", fs::copy_options::recursive);
        std::string ini = Read(m_Dir / "svrstartup.ini");
        // The sample's gate and database ports, each replaced where it stands.
        ReplaceAll(ini, "\nPort=17000", "\nPort=" + std::to_string(m_Port));
        ReplaceAll(ini, "\nPort=13306", "\nPort=" + dbPort);
        m_DbPort = uint32_t(std::strtoul(dbPort.c_str(), nullptr, 10));
        if (places != 0) {
            SetValue(ini, "MaxCon", std::to_string(places));
            SetValue(ini, "MaxQueue", "100");
        }
        // Bots of their own accounts: the development login, not the platform stand-in.
        ReplaceAll(ini, "[Payment]\r\nOn=1", "[Payment]\r\nOn=0");
        std::ofstream(m_Dir / "svrstartup.ini", std::ios::binary) << ini;
        m_Prepared = true;
        if (start) Start();
    }
    ~SBenchSampleServer() {
        Stop();
        if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir);
    }
    SBenchSampleServer(const SBenchSampleServer&) = delete;
    SBenchSampleServer& operator=(const SBenchSampleServer&) = delete;

    // Starts the server and waits until its gate is open ("Server Start ready ..."), it ends,
    // or 120 s pass; true when the gate opened (StartSeconds then tells how long it took).
    bool Start() {
        Stop();
        if (!m_Prepared) return false;
        std::filesystem::remove(m_Dir / "out.txt");
        const auto start = std::chrono::steady_clock::now();
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(m_Dir.c_str()) != 0) _exit(127);
            if (freopen("out.txt", "w", stdout) == nullptr || freopen("/dev/null", "r", stdin) == nullptr)
                _exit(127);
            if (const char* wrap = std::getenv("ZOR_BENCH_WRAP"); wrap != nullptr && *wrap != 0) {
                const std::string line = std::string("exec ") + wrap + " \"$0\"";
                execl("/bin/sh", "sh", "-c", line.c_str(), ZOR_SERVER_BIN, static_cast<char*>(nullptr));
            } else {
                execl(ZOR_SERVER_BIN, ZOR_SERVER_BIN, static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        int status = 0;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
            if (Read(m_Dir / "out.txt").find("Server Start ready ...") != std::string::npos) {
                m_StartSeconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                m_Up = true;
                return true;
            }
            if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
                m_Pid = 0;
                m_Why = "the server ended (status " + std::to_string(status) +
                        ") before it opened its gate: " + Read(m_Dir / "svrstartup.log");
                return false;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        m_Why = "the server did not open its gate in 120 s: " + Read(m_Dir / "svrstartup.log");
        Stop();
        return false;
    }
    void Stop() {
        if (m_Pid > 0) {
            kill(Pid(), SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        m_Pid = m_Server = 0;
        m_Up = false;
    }

    // Logs in through the payment platform's stand-in listening on port, whose recharge link
    // connects to the center's rechargePort (the cash shop's premium currency arrives that way),
    // in place of the development login. Before Start; false when the copy is not there.
    bool UsePayment(uint32_t port, uint32_t rechargePort, const std::string& gateAcc,
                    const std::string& gatePwd) {
        if (!m_Prepared) return false;
        std::string ini = Read(m_Dir / "svrstartup.ini");
        const std::pair<const char*, std::string> keys[] = {
            {"On", "1"},
            {"HostName", "127.0.0.1"},
            {"Port", std::to_string(port)},
            {"RechargeHost", "127.0.0.1"},
            {"RechargePort", std::to_string(rechargePort)},
            {"GatewayAcc", gateAcc},
            {"GatewayPwd", gatePwd},
        };
        for (const auto& [key, value] : keys)
            if (!SetInSection(ini, "[Payment]", key, value)) return false;
        std::ofstream(m_Dir / "svrstartup.ini", std::ios::binary) << ini;
        return true;
    }
    // Runs the server with worlds world cores (Basesetting.WorldNum) in place of the sample's.
    // Before Start; false when the copy is not there.
    bool SetWorlds(uint32_t worlds) {
        if (!m_Prepared) return false;
        std::string ini = Read(m_Dir / "svrstartup.ini");
        if (!SetInSection(ini, "[Basesetting]", "WorldNum", std::to_string(worlds))) return false;
        std::ofstream(m_Dir / "svrstartup.ini", std::ios::binary) << ini;
        return true;
    }
    // A file of the server's copy of the sample, to change before Start.
    std::filesystem::path Path(const std::string& name) const { return m_Dir / name; }

    bool Up() const { return m_Up; }
    // Why the server is not up.
    const std::string& Why() const { return m_Why; }
    double StartSeconds() const { return m_StartSeconds; }
    // The server's process: the child, or under a wrapper the descendant running the server.
    pid_t Pid() const {
        if (m_Pid > 0 && m_Server == 0) m_Server = Below(m_Pid);
        return m_Server > 0 ? m_Server : m_Pid;
    }
    uint32_t Port() const { return m_Port; }
    uint32_t DbPort() const { return m_DbPort; }
    // A file of the server's directory (its logs).
    std::string File(const std::string& name) const { return Read(m_Dir / name); }
    // The server's resident memory in KiB (VmRSS), 0 when it is not running.
    uint64_t ResidentKb() const {
        const std::string status = Read("/proc/" + std::to_string(Pid()) + "/status");
        const size_t at = status.find("VmRSS:");
        return at == std::string::npos ? 0 : std::strtoull(status.c_str() + at + 6, nullptr, 10);
    }
    // The CPU seconds (user and system, all threads) the server has used; 0 when it is not running.
    double CpuSeconds() const {
        const std::string stat = Read("/proc/" + std::to_string(Pid()) + "/stat");
        const size_t close = stat.rfind(')');
        if (close == std::string::npos) return 0;
        std::istringstream fields(stat.substr(close + 2));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::atof(field.c_str());
        return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    // pid when it runs the server binary, else the first of its descendants that does; 0 when
    // none does (yet).
    static pid_t Below(pid_t pid) {
        namespace fs = std::filesystem;
        std::error_code error;
        const fs::path server = fs::canonical(ZOR_SERVER_BIN, error);
        std::vector<pid_t> look{pid};
        for (size_t i = 0; i < look.size(); ++i) {
            const std::string at = "/proc/" + std::to_string(look[i]);
            if (fs::read_symlink(at + "/exe", error) == server) return look[i];
            std::istringstream children(Read(at + "/task/" + std::to_string(look[i]) + "/children"));
            for (pid_t child = 0; children >> child;) look.push_back(child);
        }
        return 0;
    }
    // The first line a command prints; empty when it fails.
    static std::string Output(const std::string& command) {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) return {};
        char line[256] = {};
        const bool got = fgets(line, sizeof line, pipe) != nullptr;
        const int status = pclose(pipe);
        std::string text = got && status == 0 ? line : "";
        return text.substr(0, text.find_first_of("\r\n"));
    }
    static void SetValue(std::string& ini, const std::string& key, const std::string& value) {
        for (size_t at = ini.find("\n" + key + "="); at != std::string::npos;
             at = ini.find("\n" + key + "=", at + 1)) {
            const size_t eq = ini.find('=', at) + 1, end = ini.find_first_of("\r\n", eq);
            ini.replace(eq, end - eq, value);
        }
    }
    // The value of key in the section headed head; false when the section has no such key.
    static bool SetInSection(std::string& ini, const std::string& head, const std::string& key,
                             const std::string& value) {
        const size_t section = ini.find(head);
        if (section == std::string::npos) return false;
        const size_t end = std::min(ini.find("\n[", section), ini.size());
        const size_t at = ini.find("\n" + key + "=", section);
        if (at == std::string::npos || at >= end) return false;
        const size_t eq = ini.find('=', at) + 1, stop = ini.find_first_of("\r\n", eq);
        ini.replace(eq, stop - eq, value);
        return true;
    }
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text = text.substr(0, at) + to + text.substr(at + from.size());
    }

    std::filesystem::path m_Dir;
    uint32_t m_Port = 0;
    uint32_t m_DbPort = 0;  // the private database the server's copy uses
    pid_t m_Pid = 0;
    mutable pid_t m_Server = 0;  // the process running the server binary, once Pid has found it
    bool m_Prepared = false;
    bool m_Up = false;
    double m_StartSeconds = 0;
    std::string m_Why;
};
