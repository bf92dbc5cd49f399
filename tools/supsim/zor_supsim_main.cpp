// supsim: a small supervisor of the server's bridge, for trying it by hand.
//   supsim <server dir> [--config <ini file>] [--part <bytes>]
// Creates the bridge segments for the server directory (start the server there afterwards),
// sends the start-up configuration in parts (the directory's svrstartup.ini unless --config
// names another file), prints every message of the server
// as one line "<request id> <message>", and reads commands from standard input:
//   run <lua chunk>   runs the chunk in the server's center, e.g. run SGetGlobalService():GetPid()
//   stop              asks the server to stop, also while it waits for its configuration
//   quit              ends supsim (also at the end of standard input)
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "server/zor_globalservices.h"
#include "tools/supsim/zor_supervisor.h"

namespace {

int Usage() {
    fprintf(stderr, "usage: supsim <server dir> [--config <ini file>] [--part <bytes>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    if (argc < 2) return Usage();
    std::string dir = argv[1], config;
    uint32_t part = 4095;
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--config") {
            config = argv[i + 1];
        } else if (opt == "--part") {
            part = static_cast<uint32_t>(strtoul(argv[i + 1], nullptr, 10));
        } else {
            return Usage();
        }
    }
    std::string name = SGlobalServices::BridgeName(dir.c_str());
    if (name.empty()) {
        fprintf(stderr, "supsim: no directory %s\n", dir.c_str());
        return 1;
    }
    // The server waits for its configuration before anything else: without one it cannot start.
    if (config.empty()) config = dir + "/svrstartup.ini";
    std::ifstream in(config, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        fprintf(stderr, "supsim: cannot read the start-up configuration %s\n", config.c_str());
        return 1;
    }
    SSupervisor sup;
    if (!sup.Create(name.c_str())) {
        fprintf(stderr, "supsim: cannot create the bridge %s\n", name.c_str());
        return 1;
    }
    if (!sup.SendConfig(text.str(), part)) {
        fprintf(stderr, "supsim: cannot send %s\n", config.c_str());
        return 1;
    }
    printf("supsim: bridge %s ready\n", name.c_str());
    fflush(stdout);
    int32_t request = 1;
    std::string line;
    for (;;) {
        sup.Poll();
        for (const SSupMessage& m : sup.Messages()) printf("%d %s\n", m.request, m.xml.c_str());
        sup.Messages().clear();
        fflush(stdout);
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 20) <= 0) continue;
        // Every line already buffered is handled before the next poll.
        do {
            if (!std::getline(std::cin, line) || line == "quit") return 0;
            if (line == "stop") line = std::string("run ") + SSupervisor::kStopChunk;
            if (line.rfind("run ", 0) == 0) {
                if (!sup.RunChunk(line.substr(4), request++)) fprintf(stderr, "supsim: the bridge is full\n");
            } else if (!line.empty()) {
                fprintf(stderr, "supsim: commands are run <chunk>, stop, quit\n");
            }
        } while (std::cin.rdbuf()->in_avail() > 0);
    }
}
