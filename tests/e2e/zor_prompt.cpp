/*
 * Starts a child process with pipes on its standard streams and lets a test talk to it line by
 * line. Output is collected in one growing string, and a mark in it separates what earlier waits
 * consumed from what the next one searches. Waiting and closing both poll in 20 ms steps, reading
 * output and checking whether the child has ended.
 */
#include "zor_prompt.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace e2e {

namespace {

std::vector<std::string> BotArgs(std::vector<std::string> args, int port) {
    args.push_back("127.0.0.1");
    args.push_back(std::to_string(port));
    return args;
}

}  // namespace

SPrompt::SPrompt(const std::vector<std::string>& args, int port)
    : SPrompt(ZOR_BOT_BIN, BotArgs(args, port), "") {}

SPrompt::SPrompt(const char* path, const std::vector<std::string>& args, const std::string& dir) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    m_Pid = fork();
    if (m_Pid == 0) {
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        // Drops the child's copies of the pipe ends. If it kept the write end of its own input, it
        // would never see end of file when Close shuts the parent's end.
        for (int fd = 3; fd < 64; ++fd) close(fd);
        std::vector<std::string> words = args;
        std::vector<char*> argv = {const_cast<char*>(path)};
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(path, argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    m_In = in[1];
    m_Out = out[0];
    // Read loops until nothing is left, so a blocking descriptor would hang it and defeat the time
    // limits.
    fcntl(m_Out, F_SETFL, fcntl(m_Out, F_GETFL) | O_NONBLOCK);
}

SPrompt::~SPrompt() {
    // Close also gives -1 when no child was started; the pid test then keeps kill from getting -1,
    // which signals every process it may.
    if (Close(5000) == -1 && m_Pid > 0) {
        kill(m_Pid, SIGKILL);
        waitpid(m_Pid, nullptr, 0);
    }
    if (m_Out >= 0) close(m_Out);
}

bool SPrompt::Send(const std::string& line) {
    if (m_In < 0) return false;
    const std::string text = line + "\n";
    return write(m_In, text.data(), text.size()) == ssize_t(text.size());
}

void SPrompt::Read() {
    char buffer[4096];
    for (ssize_t n; m_Out >= 0 && (n = read(m_Out, buffer, sizeof buffer)) > 0;)
        m_Output.append(buffer, size_t(n));
}

const std::string& SPrompt::Output() {
    Read();
    return m_Output;
}

bool SPrompt::WaitFor(const std::string& text, uint32_t ms) {
    std::smatch match;
    std::string quoted;
    for (char c : text) {
        // Makes the text match literally: "Result(0)" becomes "Result\(0\)".
        if (std::strchr("^$\\.*+?()[]{}|", c) != nullptr) quoted.push_back('\\');
        quoted.push_back(c);
    }
    return WaitFor(std::regex(quoted), ms, match);
}

bool SPrompt::WaitFor(const std::regex& pattern, uint32_t ms, std::smatch& match) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Read();
        m_Searched = m_Output.substr(m_Mark);
        if (std::regex_search(m_Searched, match, pattern)) {
            // The position counts from the old mark: mark 100, match at 20 of length 5 gives 125.
            // Output before the match is skipped too.
            m_Mark += size_t(match.position(0) + match.length(0));
            return true;
        }
        if (std::chrono::steady_clock::now() >= end || Ended()) return false;
        pollfd p{m_Out, POLLIN, 0};
        poll(&p, 1, 20);
    }
}

std::string SPrompt::Unread() {
    Read();
    return m_Output.substr(m_Mark);
}

bool SPrompt::Ended() {
    int status = 0;
    if (m_Pid > 0 && waitpid(m_Pid, &status, WNOHANG) == m_Pid) {
        m_Pid = -1;
        // A child can be reaped only once, so its status is kept here; death by a signal counts as
        // 128.
        m_Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }
    return m_Pid <= 0;
}

int SPrompt::Close(uint32_t ms) {
    if (m_In >= 0) close(m_In);
    m_In = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!Ended()) {
        if (std::chrono::steady_clock::now() >= end) return -1;
        // Keeps draining, since a child blocked on a full pipe could not exit.
        Read();
        pollfd p{m_Out, POLLIN, 0};
        poll(&p, 1, 20);
    }
    Read();
    return m_Status;
}

}  // namespace e2e
