// zorbot: the test client. With --steps it runs --count bots that all follow the steps and
// prints the load report; without, it is a small prompt for one player: each line is a step
// (see "help") and everything the server sends is printed as it arrives.
//   zorbot [--account A] [--password P] [--version MAJOR.MINOR] [--count N] [--first N]
//          [--steps "login;select hero"] [--deadline MS] [--verbose] HOST PORT
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "runtime/zor_compressor.h"
#include "runtime/zor_tcpclient.h"
#include "tools/bot/zor_botcompound.h"
#include "tools/bot/zor_botfleet.h"
#include "tools/bot/zor_botsocial.h"
#include "tools/bot/zor_bottrade.h"

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: zorbot [--account A] [--password P] [--version MAJOR.MINOR] [--count N] [--first N]\n"
        "              [--steps STEPS] [--deadline MS] [--verbose] HOST PORT\n%s%s%s%s",
        bot::StepHelp(), bot::TradeStepHelp(), bot::CompoundStepHelp(), bot::SocialStepHelp());
}

void Print(const bot::SServerMsg& msg) {
    std::printf("< %s\n", bot::Describe(msg).c_str());
    std::fflush(stdout);
}

int Interactive(const bot::SFleetArgs& args) {
    IClient* pool = SCreateClient();
    ICompressor* lzo = SCreateMiniLzoCompressor();
    if (pool == nullptr || !pool->Start(65536, 65536, 16384, 1)) return 1;
    bot::SBot player(int32_t(args.firstNumber), args.account, args.password, args.major, args.minor);
    player.OnMessage(Print);
    player.KeepMessages(false);
    if (!player.Connect(pool, args.host.c_str(), args.port, false)) {
        std::fprintf(stderr, "cannot connect to %s:%u\n", args.host.c_str(), args.port);
        return 1;
    }
    std::printf("connected to %s:%u as %s; type help\n> ", args.host.c_str(), args.port,
                player.Account().c_str());
    std::fflush(stdout);
    for (;;) {
        player.Poll(bot::NowUs(), lzo);
        if (player.Failed()) {
            std::printf("! %s\n", player.Error().c_str());
            player.DropSteps();
            if (player.Closed()) break;
            std::printf("> ");
            std::fflush(stdout);
        }
        if (player.Closed()) {
            std::printf("connection closed\n");
            break;
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 10) <= 0) continue;
        std::string line;
        if (!std::getline(std::cin, line) || line == "exit") break;
        if (line == "help" || line.empty()) {
            std::printf("%s%s%s%sexit                      leave the prompt\n> ", bot::StepHelp(),
                        bot::TradeStepHelp(), bot::CompoundStepHelp(), bot::SocialStepHelp());
            std::fflush(stdout);
            continue;
        }
        std::vector<bot::SStep> steps;
        std::string error;
        if (!bot::ParseSteps(line, steps, error)) {
            std::printf("! %s\n> ", error.c_str());
        } else {
            for (const bot::SStep& s : steps) player.AddStep(s);
            std::printf("> ");
        }
        std::fflush(stdout);
    }
    player.Close();
    pool->Close();
    pool->Release();
    lzo->Release();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bot::SFleetArgs args;
    std::string steps;
    bool verbose = false;
    int at = 1;
    for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
        const std::string key = argv[at];
        const char* value = argv[at + 1];
        if (key == "--account")
            args.account = value;
        else if (key == "--password")
            args.password = value;
        else if (key == "--count")
            args.count = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--first")
            args.firstNumber = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--steps")
            steps = value;
        else if (key == "--deadline")
            args.deadlineMs = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--version")
            std::sscanf(value, "%u.%u", &args.major, &args.minor);
        else if (key == "--verbose")
            verbose = true, --at;
        else
            return Usage(), 2;
    }
    if (argc - at != 2) return Usage(), 2;
    args.host = argv[at];
    args.port = uint32_t(std::strtoul(argv[at + 1], nullptr, 10));
    if (steps.empty()) return Interactive(args);
    std::string error;
    if (!bot::ParseSteps(steps, args.steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    bot::SFleet fleet;
    if (!fleet.Start(args)) return 1;
    if (verbose) {
        for (auto& b : fleet.Bots()) b->OnMessage(Print);
    }
    const bot::SFleetReport report = fleet.Run();
    std::printf("%s", report.Text().c_str());
    return report.failed == 0 ? 0 : 1;
}
