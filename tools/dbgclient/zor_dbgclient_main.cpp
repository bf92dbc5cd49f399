// zordbg: the remote script debugger from a terminal.
//   zordbg <host> <port> <account>
// The password comes from the environment variable ZOR_DBG_PASSWORD, else from the first
// line of standard input, so it never shows in the process list. Then every line of
// standard input is a command (see "help"); answers and reports of the server are printed
// as lines: "login <code>", "target <id> <name> <user>", "select <code>", "break" with the
// stack records, "expr <record>", "print <text>", "stopped".
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "tools/dbgclient/zor_dbgconsole.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: zordbg <host> <port> <account>\n%s", SDbgConsole::Help());
        return 2;
    }
    std::string password;
    if (const char* env = getenv("ZOR_DBG_PASSWORD")) {
        password = env;
    } else if (!std::getline(std::cin, password)) {
        return 2;
    }
    SDbgConsole console(std::cout);
    console.Connect(argv[1], atoi(argv[2]), argv[3], password.c_str());
    password.assign(password.size(), '\0');
    for (;;) {
        console.Poll();
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 10) <= 0) continue;
        std::string line;
        if (!std::getline(std::cin, line) || !console.Command(line)) break;
    }
    return 0;
}
