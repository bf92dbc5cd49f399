#include "zor_serverrun.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/tests/zor_nettest.h"
#include "runtime/zor_clocksetting.h"
#include "tests/support/zor_testdbload.h"
#include "tests/support/zor_testfile.h"
#include "tools/supsim/zor_supervisor.h"

namespace e2e {

namespace fs = std::filesystem;

int DbPort() {
    const std::string socket = zortest::DbSocket();
    if (socket.empty()) return 0;
    std::string port = zortest::ReadFile(fs::path(socket).parent_path() / "port");
    return atoi(port.c_str());
}

int FreePort() {
    return zortest::PickFreePort();
}

std::string DbClient() {
    return "mariadb --no-defaults --protocol=socket -S " + zortest::DbSocket() + " -u $(id -un) ";
}

void DropOwnDatabase(const std::string& name) {
    if (name.empty()) return;
    const std::string drop = DbClient() + "-e 'DROP DATABASE IF EXISTS " + name + "'";
    EXPECT_EQ(std::system(drop.c_str()), 0) << drop;
}

// A name whose bridge segments are free, so that a supervisor may take it.
SServerRun::SServerRun() : SServerRun(SSupervisor::ClaimDir("/tmp", "zore2e")) {}

SServerRun::SServerRun(std::string made) : m_Dir(std::move(made), zortest::STempDir::kStay, {""}) {
    signal(SIGPIPE, SIG_IGN);  // a line to a server that has ended is no crash of the test
    // The sample's navigation files are written by the build, not kept in the sample.
    std::filesystem::copy(ZOR_SAMPLE_NAV_DIR "/map", Path("map"), std::filesystem::copy_options::recursive);
    // The servers of the ends to end share one database: none rebuilds the point rankings from
    // it, so the lists a test writes stay its own.
    const std::string ranks = zortest::ReadFile(Path("settings/pointrank.txt"));
    size_t header = ranks.find("\r\n");
    header = header == std::string::npos ? std::string::npos : ranks.find("\r\n", header + 2);
    zortest::WriteFile(Path("settings/pointrank.txt"), ranks.substr(0, header == std::string::npos ? 0 : header + 2));
    m_Port = FreePort();
    std::istringstream in(zortest::ReadFile(Path("svrstartup.ini")));
    std::string line, section;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line[0] == '[') {
            section = line.substr(1, line.size() - 2);
            m_Ini[section];
        } else if (size_t eq = line.find('='); eq != std::string::npos) {
            m_Ini[section][line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    for (const char* db : {"Db", "LogDb"}) {
        Set(db, "HostName", "127.0.0.1");
        Set(db, "Port", std::to_string(DbPort()));
    }
    Set("Net", "Port", std::to_string(m_Port));
    Set("Net", "BindIp", "127.0.0.1");
    Set("Net", "CloseDelay", "1");
    StartPaySim();
    Set("Payment", "GameId", "0");
    WriteIni();
}

SServerRun::~SServerRun() {
    CloseInput();
    if (m_Pid > 0 && WaitExit(0) == -1) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    const pid_t daemon = FindByDir();
    if (daemon != 0) kill(daemon, SIGKILL);
    WaitGone(5000, daemon);
}

void SServerRun::Set(const std::string& section, const std::string& key, const std::string& value) {
    m_Ini[section][key] = value;
}

std::string SServerRun::Ini() const {
    std::string text;
    for (const auto& [section, keys] : m_Ini) {
        text += "[" + section + "]\r\n";
        for (const auto& [key, value] : keys) text += key + "=" + value + "\r\n";
    }
    return text;
}

std::string SServerRun::StartReport() const {
    std::string report = zortest::ReadFile(Path("svrstartup.log")) + zortest::ReadFile(Path("stderr.txt")) +
                         zortest::ReadFile(Path("stdout.txt"));
    const std::vector<std::string> pay = m_PaySim.History();
    if (!pay.empty()) report += "payment stand-in on 127.0.0.1:" + std::to_string(m_PayPort) + ":\n";
    for (const std::string& line : pay) report += "  " + line + "\n";
    return report;
}

void SServerRun::StartPaySim() {
    m_PaySim.Stop();
    SPaySimConfig pay;
    pay.port = static_cast<uint16_t>(FreePort());
    pay.centerPort = static_cast<uint16_t>(FreePort());
    pay.gatewayAcc = "e2egate";
    pay.gatewayPwd = "e2e-gate-secret";
    pay.gateId = 1;
    pay.registerUnknown = true;
    if (!m_PaySim.Start(pay)) ADD_FAILURE() << "the payment stand-in did not start";
    m_PayPort = pay.port;
    Set("Payment", "On", "1");
    Set("Payment", "HostName", "127.0.0.1");
    Set("Payment", "Port", std::to_string(pay.port));
    Set("Payment", "RechargeHost", "127.0.0.1");
    Set("Payment", "RechargePort", std::to_string(pay.centerPort));
    Set("Payment", "GatewayAcc", pay.gatewayAcc);
    Set("Payment", "GatewayPwd", pay.gatewayPwd);
    Set("Payment", "GateId", "1");
}

void SServerRun::WriteIni() const {
    zortest::WriteFile(Path("svrstartup.ini"), Ini());
}

bool SServerRun::AddGate(const std::string& lua) const {
    const std::string gate = Path("scripts/c2srpc.lua");
    return zortest::WriteFile(gate, zortest::ReadFile(gate) + lua);
}

bool SServerRun::Start(const char* arg, bool withInput) {
    int pipeIn[2] = {-1, -1};
    if (withInput && pipe(pipeIn) != 0) return false;
    std::string out = Path("stdout.txt"), err = Path("stderr.txt");
    // A start again in the same directory must not find the last run's lines.
    std::remove(out.c_str());
    std::remove(err.c_str());
    // The arguments and the environment are made before the fork: the child only executes.
    std::vector<std::string> words;
    std::istringstream split(arg);
    for (std::string word; split >> word;) words.push_back(word);
    std::vector<char*> argv = {const_cast<char*>("zorsvr")};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // The test's clock, never one the test's own environment brought.
    const std::string prefix = std::string(kClockEnv) + "=";
    std::string clock;
    if (m_ClockOffset != 0) clock = prefix + (m_ClockOffset > 0 ? "+" : "") + std::to_string(m_ClockOffset);
    std::vector<char*> envp;
    for (char** v = environ; *v != nullptr; ++v)
        if (std::string(*v).rfind(prefix, 0) != 0) envp.push_back(*v);
    if (!clock.empty()) envp.push_back(clock.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    m_Pid = fork();
    if (m_Pid < 0) return false;
    if (m_Pid == 0) {
        // A test killed or crashed takes its server with it, so that no server of a dead
        // test keeps polling on the machine.
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(127);
        if (chdir(m_Dir.Path().c_str()) != 0) _exit(127);
        int in = withInput ? pipeIn[0] : open("/dev/null", O_RDONLY);
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        for (int fd = 3; fd < 64; ++fd) close(fd);
        execve(ZOR_SERVER_BIN, argv.data(), envp.data());
        _exit(127);
    }
    if (withInput) {
        close(pipeIn[0]);
        m_Input = pipeIn[1];
    }
    return true;
}

bool SServerRun::SendLine(const std::string& line) {
    std::string text = line + "\n";
    return m_Input >= 0 && write(m_Input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

void SServerRun::CloseInput() {
    if (m_Input >= 0) close(m_Input);
    m_Input = -1;
}

bool SServerRun::WaitForText(const std::string& file, const std::string& text, uint32_t ms) const {
    return WaitForCount(file, text, 1, ms);
}

size_t SServerRun::CountText(const std::string& file, const std::string& text) const {
    const std::string all = zortest::ReadFile(Path(file));
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos;
         at = all.find(text, at + std::max<size_t>(text.size(), 1)))
        ++n;
    return n;
}

bool SServerRun::WaitForCount(const std::string& file, const std::string& text, size_t n, uint32_t ms) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (CountText(file, text) >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool SServerRun::WaitForOutput(const std::string& text, uint32_t ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (zortest::ReadFile(Path("stdout.txt")).find(text) != std::string::npos) return true;
        if (WaitExit(0) != -1) return zortest::ReadFile(Path("stdout.txt")).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

int SServerRun::WaitExit(uint32_t ms) {
    if (m_Pid <= 0) return -1;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        int status = 0;
        if (waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
            m_Pid = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= end) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

namespace {

// Waits until a listener can take 127.0.0.1:port, as the server's own does; false after ms.
bool WaitPortFree(int port, uint32_t ms) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0 &&
                          bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd, 1) == 0;
        if (fd >= 0) close(fd);
        if (free) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

bool SServerRun::RetakePorts() {
    const std::string gateTaken =
        "cannot listen on 127.0.0.1:" + std::to_string(m_Port) + ": Address already in use";
    const std::string report = StartReport();
    const bool gate = report.find(gateTaken) != std::string::npos;
    const bool warGate = report.find("War Net Open Gate failed") != std::string::npos;
    // The payment link failed at the start: its recharge port was taken, or the stand-in's
    // answer to the bind did not come. The stand-in starts again on new ports, which only this
    // server knows.
    const bool payment = report.find("Payment start failed") != std::string::npos;
    if (!gate && !warGate && !payment) return false;
    CloseInput();
    if (m_Pid > 0 && WaitExit(30000) == -1) return false;
    // A gate's port stays what its peers (the clients, a cross-server partner) know: the start
    // waits until whoever took it meanwhile has let it go.
    if (gate && !WaitPortFree(m_Port, kWaitMs)) return false;
    if (warGate && !WaitPortFree(std::atoi(m_Ini["Cross"]["WarGatePort"].c_str()), kWaitMs)) return false;
    if (payment) StartPaySim();
    std::error_code ignored;
    for (const char* log : {"svrrunnig.log", "svrstartup.log"}) std::filesystem::remove(Path(log), ignored);
    WriteIni();
    return true;
}

bool SServerRun::StartReady(const std::string& ready, uint32_t ms, const char* arg, bool withInput) {
    for (int attempt = 0;; ++attempt) {
        if (!Start(arg, withInput)) return false;
        if (WaitForOutput(ready, ms)) return true;
        if (attempt >= 2 || !RetakePorts()) return false;
    }
}

std::string SServerRun::MakeOwnDatabase(const std::string& prefix) {
    const std::string name = prefix + std::to_string(getpid());
    if (!zortest::LoadDatabases(name, name)) return "";
    Set("Db", "DBName", name);
    WriteIni();
    return name;
}

pid_t SServerRun::FindByDir() const {
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return 0;
    pid_t found = 0;
    while (dirent* e = readdir(proc)) {
        pid_t pid = static_cast<pid_t>(atoi(e->d_name));
        if (pid <= 0 || pid == getpid()) continue;
        std::error_code ec;
        fs::path cwd = fs::read_symlink("/proc/" + std::string(e->d_name) + "/cwd", ec);
        if (!ec && cwd == m_Dir.Path()) {
            found = pid;
            break;
        }
    }
    closedir(proc);
    return found;
}

namespace {

// Whether a process has let go of everything it held: gone, or a zombie with no thread left
// but its first. Its first thread stops showing a working folder as soon as it has exited,
// while the others may still hold the memory (the supervisor's bridge) and the sockets.
bool Released(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    if (!status) return true;
    bool zombie = false;
    int threads = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0) zombie = line.find('Z') != std::string::npos;
        if (line.rfind("Threads:", 0) == 0) threads = std::atoi(line.c_str() + 8);
    }
    return zombie && threads <= 1;
}

}  // namespace

bool SServerRun::WaitGone(uint32_t ms, pid_t known) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    pid_t last = known;
    for (;;) {
        const pid_t pid = FindByDir();
        if (pid != 0) last = pid;
        if (pid == 0 && (last == 0 || Released(last))) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace e2e
