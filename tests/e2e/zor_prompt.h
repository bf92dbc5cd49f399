// A program run as a person runs it at its prompt (the test client zorbot, the supervisor
// supsim): a child process whose lines are written to its standard input and what it prints
// gathered from its standard output. Every wait is bounded; a prompt still running at the end
// is closed and then killed.
// Used from the test's thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

namespace e2e {

class SPrompt {
public:
    // zorbot with the arguments before HOST PORT (e.g. --account), to 127.0.0.1:port.
    SPrompt(const std::vector<std::string>& args, int port);
    // The program at path with its arguments, started in dir ("" for the test's own).
    SPrompt(const char* path, const std::vector<std::string>& args, const std::string& dir);
    ~SPrompt();
    SPrompt(const SPrompt&) = delete;
    SPrompt& operator=(const SPrompt&) = delete;

    bool Started() const { return m_Pid > 0; }
    // Writes one line (the new line is added).
    bool Send(const std::string& line);
    // Waits until the output from the mark on holds text; the mark moves past it. False on
    // timeout or once zorbot ended without it.
    bool WaitFor(const std::string& text, uint32_t ms);
    // The same for the first match of a pattern, whose groups go to match.
    bool WaitFor(const std::regex& pattern, uint32_t ms, std::smatch& match);
    // The output from the mark on (what the next wait searches).
    std::string Unread();
    // Everything the prompt has printed.
    const std::string& Output();
    // Ends the input and waits for zorbot to end; its exit status, -1 on timeout.
    int Close(uint32_t ms);

private:
    void Read();
    // Whether zorbot has ended (its status then kept).
    bool Ended();

    pid_t m_Pid = -1;
    int m_Status = -1;
    int m_In = -1, m_Out = -1;
    std::string m_Output;
    size_t m_Mark = 0;
    std::string m_Searched;  // what the last pattern was matched in; its match points into it
};

}  // namespace e2e
