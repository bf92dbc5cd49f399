// The real server for the load runs: zorsvr started on a temporary copy of the sample (with the
// navigation files the build wrote) against the private database, on a gate port of its own,
// with a given number of places (0: the sample's) and the development login (the platform off),
// so that bots of their own accounts log in. Started once by its owner and stopped, its copy removed, at the
// end. Used on the benchmark program's main thread.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class SBenchSampleServer {
public:
    SBenchSampleServer(const std::string& tag, uint32_t places) {
        namespace fs = std::filesystem;
        const std::string db = std::string(ZOR_SOURCE_DIR) + "/tools/db.sh";
        if (system((db + " start >/dev/null").c_str()) != 0) {
            m_Why = "the private database did not start";
            return;
        }
        const char* dbDir = std::getenv("ZOR_DB_DIR");
        const fs::path home =
            dbDir != nullptr && *dbDir != '\0' ? fs::path(dbDir) : fs::path(ZOR_SOURCE_DIR) / "build/mariadb";
        const std::string dbPort = Read(home / "port");
        m_Dir = fs::temp_directory_path() / (tag + std::to_string(getpid()));
        fs::remove_all(m_Dir);
        fs::copy(ZOR_SAMPLE_DIR, m_Dir, fs::copy_options::recursive);
        fs::copy(ZOR_SAMPLE_NAV_DIR "/map", m_Dir / "map", fs::copy_options::recursive);
        std::string ini = Read(m_Dir / "svrstartup.ini");
        // The sample's gate and database ports, each replaced where it stands.
        ReplaceAll(ini, "\nPort=17000", "\nPort=" + std::to_string(m_Port));
        ReplaceAll(ini, "\nPort=13306", "\nPort=" + dbPort.substr(0, dbPort.find_first_of("\r\n")));
        if (places != 0) {
            SetValue(ini, "MaxCon", std::to_string(places));
            SetValue(ini, "MaxQueue", "100");
        }
        // Bots of their own accounts: the development login, not the platform stand-in.
        ReplaceAll(ini, "[Payment]\r\nOn=1", "[Payment]\r\nOn=0");
        std::ofstream(m_Dir / "svrstartup.ini", std::ios::binary) << ini;
        m_Pid = fork();
        if (m_Pid == 0) {
            if (chdir(m_Dir.c_str()) != 0) _exit(127);
            if (freopen("out.txt", "w", stdout) == nullptr || freopen("/dev/null", "r", stdin) == nullptr)
                _exit(127);
            execl(ZOR_SERVER_BIN, ZOR_SERVER_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 2400 && !m_Up && waitpid(m_Pid, nullptr, WNOHANG) != m_Pid; ++i) {
            m_Up = Read(m_Dir / "out.txt").find("Server Start ready ...") != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!m_Up) m_Why = "the server did not open its gate: " + Read(m_Dir / "svrstartup.log");
    }
    ~SBenchSampleServer() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        std::filesystem::remove_all(m_Dir);
    }
    SBenchSampleServer(const SBenchSampleServer&) = delete;
    SBenchSampleServer& operator=(const SBenchSampleServer&) = delete;

    bool Up() const { return m_Up; }
    // Why the server is not up.
    const std::string& Why() const { return m_Why; }
    pid_t Pid() const { return m_Pid; }
    uint32_t Port() const { return m_Port; }
    // A file of the server's directory (its logs).
    std::string File(const std::string& name) const { return Read(m_Dir / name); }
    // The server's resident memory in KiB (VmRSS), 0 when it is not running.
    uint64_t ResidentKb() const {
        const std::string status = Read("/proc/" + std::to_string(m_Pid) + "/status");
        const size_t at = status.find("VmRSS:");
        return at == std::string::npos ? 0 : std::strtoull(status.c_str() + at + 6, nullptr, 10);
    }

    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    static void SetValue(std::string& ini, const std::string& key, const std::string& value) {
        for (size_t at = ini.find("\n" + key + "="); at != std::string::npos;
             at = ini.find("\n" + key + "=", at + 1)) {
            const size_t eq = ini.find('=', at) + 1, end = ini.find_first_of("\r\n", eq);
            ini.replace(eq, end - eq, value);
        }
    }
    static void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text = text.substr(0, at) + to + text.substr(at + from.size());
    }

    std::filesystem::path m_Dir;
    uint32_t m_Port = 17000 + uint32_t(getpid() % 20000);
    pid_t m_Pid = 0;
    bool m_Up = false;
    std::string m_Why;
};
