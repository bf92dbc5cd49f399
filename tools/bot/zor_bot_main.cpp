// zorbot: the test client. With --steps it runs --count bots that all follow the steps and
// prints the load report; without, it is a small prompt for one player: each line is a step
// (see "help") and everything the server sends is printed as it arrives, as readable text.
//   zorbot [--account A] [--password P] [--version MAJOR.MINOR] [--count N] [--first N]
//          [--steps "login;select hero"] [--deadline MS] [--timeout MS] [--keepalive MS]
//          [--data DIR] [--verbose] HOST PORT
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "runtime/zor_compressor.h"
#include "runtime/zor_tcpclient.h"
#include "tools/bot/zor_botcompound.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botdescribe.h"
#include "tools/bot/zor_botfleet.h"
#include "tools/bot/zor_bothelp.h"
#include "tools/bot/zor_botibshop.h"
#include "tools/bot/zor_botleague.h"
#include "tools/bot/zor_botpower.h"
#include "tools/bot/zor_botquiz.h"
#include "tools/bot/zor_botrace.h"
#include "tools/bot/zor_botrank.h"
#include "tools/bot/zor_botsignup.h"
#include "tools/bot/zor_botsocial.h"
#include "tools/bot/zor_botstall.h"
#include "tools/bot/zor_bottask.h"
#include "tools/bot/zor_botteam.h"
#include "tools/bot/zor_bottrade.h"
#include "tools/bot/zor_botwedding.h"

namespace {

// The help of every step kind, as the usage and the prompt's help show it.
std::string StepsHelp() {
    // PromptCommand hands this same joined text to StepHelpOf, so a new family of steps has to
    // join this list to show up in the usage and in the prompt's help.
    std::string text;
    for (const char* help :
         {bot::StepHelp(), bot::TradeStepHelp(), bot::CompoundStepHelp(), bot::SocialStepHelp(),
          bot::WeddingStepHelp(), bot::TaskStepHelp(), bot::TeamStepHelp(), bot::StallStepHelp(),
          bot::IBShopStepHelp(), bot::PowerStepHelp(), bot::RankStepHelp(), bot::LeagueStepHelp(),
          bot::QuizStepHelp(), bot::RaceStepHelp(), bot::SignupStepHelp()})
        text += help;
    return text;
}

void Usage() {
    std::fprintf(
        stderr,
        "usage: zorbot [--account A] [--password P] [--version MAJOR.MINOR] [--count N] [--first N]\n"
        "              [--steps STEPS] [--deadline MS] [--timeout MS] [--keepalive MS] [--data DIR]\n"
        "              [--verbose] HOST PORT\n"
        "  --timeout MS    a step that the server has not answered after MS fails (30000)\n"
        "  --keepalive MS  in the world, a ping after MS without sending anything (10000; 0 never)\n"
        "  --data DIR      the server directory whose settings/ give texts, item names and shop rows\n"
        "                  (the sample's)\n"
        "%s",
        StepsHelp().c_str());
}

// The prompt's own commands beside the steps.
constexpr const char* kPromptHelp =
    "help [STEP]               all steps, or one step with an example\n"
    "quiet [on|off]            hide the periodic noise (keep-alive pongs, rate and rank syncs, team\n"
    "                          members' running state); quiet alone turns it on\n"
    "exit                      leave the prompt\n";

// The quiet flag drops noise before any text is built. The flush matters when stdout is a pipe or
// a file, where the line would otherwise sit in the buffer instead of appearing as the message
// arrives.
void Print(const bot::SBot& b, const bot::SServerMsg& msg, bool quiet) {
    if (quiet && bot::IsNoise(msg)) return;
    std::printf("< %s\n", b.DescribeAsSeen(msg).c_str());
    std::fflush(stdout);
}

// Runs a prompt command (help, quiet) and prints its answer; false for a step.
bool PromptCommand(const std::string& text, bool& quiet) {
    // Splitting on white space means leading blanks do not matter: " quiet off" gives word "quiet"
    // and arg "off". An empty piece leaves word empty and so falls through to false, like a step.
    std::istringstream words(text);
    std::string word, arg;
    words >> word >> arg;
    if (word == "help") {
        // An empty result stands for two cases, no argument at all and a name StepHelpOf does not
        // find, so the test below looks at arg as well to tell the full list from an unknown step.
        const std::string one = arg.empty() ? "" : bot::StepHelpOf(arg, StepsHelp());
        if (!arg.empty() && one.empty())
            std::printf("! no step %s; help lists them\n", arg.c_str());
        else
            std::printf("%s%s", arg.empty() ? StepsHelp().c_str() : one.c_str(),
                        arg.empty() ? kPromptHelp : "");
        return true;
    }
    if (word != "quiet") return false;
    // Anything but "off" turns quiet on, so "quiet", "quiet on" and "quiet x" all do the same.
    quiet = arg != "off";
    std::printf("quiet %s\n", quiet ? "on" : "off");
    return true;
}

// Runs one player on a single thread: the loop serves the connection and standard input in turn.
// Returns 1 when the pool does not start or the connection fails, and 0 once the loop has ended,
// also when the server closed the connection.
int Interactive(const bot::SFleetArgs& args) {
    IClient* pool = SCreateClient();
    ICompressor* lzo = SCreateMiniLzoCompressor();
    if (pool == nullptr || !pool->Start(65536, 65536, 16384, 1)) return 1;
    bot::SBot player(int32_t(args.firstNumber), args.account, args.password, args.major, args.minor);
    bool quiet = false;
    // quiet is captured by reference, so a later quiet command takes effect on the next message
    // without setting the callback again.
    player.OnMessage([&player, &quiet](const bot::SServerMsg& m) { Print(player, m, quiet); });
    player.OnText([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    player.KeepMessages(false);
    player.SetStepTimeout(args.stepTimeoutMs);
    player.SetKeepAlive(args.keepAliveMs);
    if (!player.Connect(pool, args.host.c_str(), args.port, false)) {
        std::fprintf(stderr, "cannot connect to %s:%u\n", args.host.c_str(), args.port);
        return 1;
    }
    std::printf("connected to %s:%u as %s; type help\n> ", args.host.c_str(), args.port,
                player.Account().c_str());
    std::fflush(stdout);
    // Lines are taken as they come, several per read; at the end of the input the steps given
    // before it still run, then the prompt ends.
    std::string pending;
    bool input = true;
    // A pass polls the player once and then waits at most about 10 ms for input, so server
    // messages are still handled while nobody types. Failure and closing are looked at right after
    // the poll, before new input is read.
    for (;;) {
        player.Poll(bot::NowUs(), lzo);
        // A failed step does not end the prompt: the error is printed, the remaining steps are
        // dropped so that they do not run on a state they did not expect, and input goes on. A
        // failure that also closed the connection leaves the loop.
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
        // Input has ended, by end of file or by exit. The loop keeps polling until the queued
        // steps are done, and the sleep takes the place of the wait that poll gave, so the loop
        // does not spin.
        if (!input) {
            if (!player.Busy()) break;
            usleep(10000);
            continue;
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        // Zero is a timeout and a negative value an interrupted or failed wait; both go back to
        // serve the player.
        if (poll(&in, 1, 10) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input = false;
            continue;
        }
        // A read may end in the middle of a line, so bytes gather here until their newline comes:
        // "login;sel" and then "ect hero\n" give the one line "login;select hero".
        pending.append(buffer, size_t(n));
        for (size_t at; (at = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, at);
            pending.erase(0, at + 1);
            // The whole line has to be exactly "exit". Steps queued by earlier lines still run,
            // while lines behind it in pending are left unread, since input is off from here on.
            if (line == "exit") {
                input = false;
                break;
            }
            // The prompt's own commands may stand among the steps of a line; they act at once.
            std::string rest;
            std::istringstream pieces(line);
            // Pieces that are not prompt commands are joined again with their semicolons: "quiet
            // on;login" switches quiet on and leaves "login;" for ParseSteps.
            for (std::string piece; std::getline(pieces, piece, ';');)
                if (!PromptCommand(piece, quiet)) rest += piece + ";";
            std::vector<bot::SStep> steps;
            std::string error;
            // A line is taken whole or not at all: on a parse error none of its steps is queued,
            // though prompt commands in it have already acted.
            if (!bot::ParseSteps(rest, steps, error))
                std::printf("! %s\n", error.c_str());
            else
                for (const bot::SStep& s : steps) player.AddStep(s);
            std::printf("> ");
        }
        std::fflush(stdout);
    }
    // The player closes first because its connection was made through the pool.
    player.Close();
    pool->Close();
    pool->Release();
    lzo->Release();
    return 0;
}

}  // namespace

// Exit codes: 2 for bad arguments, unreadable game data or steps that do not parse; 1 when the
// start fails or a bot failed; 0 otherwise.
int main(int argc, char** argv) {
    bot::SFleetArgs args;
    std::string steps;
    bool verbose = false;
    std::string data = ZOR_BOT_DATA_DIR;
    int at = 1;
    // The bound keeps argv[at + 1] readable for the value. An option takes two places, but
    // --verbose has no value and steps back by one: found at 1, it sets at to 0 and the loop moves
    // on to 2.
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
        else if (key == "--timeout")
            args.stepTimeoutMs = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--keepalive")
            args.keepAliveMs = uint32_t(std::strtoul(value, nullptr, 10));
        else if (key == "--version")
            std::sscanf(value, "%u.%u", &args.major, &args.minor);
        else if (key == "--data")
            data = value;
        else if (key == "--verbose")
            verbose = true, --at;
        else
            return Usage(), 2;
    }
    // Exactly HOST and PORT must be left. For "zorbot --count 5 host 7000" argc is 5 and at stops
    // at 3, which leaves 2.
    if (argc - at != 2) return Usage(), 2;
    args.host = argv[at];
    args.port = uint32_t(std::strtoul(argv[at + 1], nullptr, 10));
    bot::SBotData loaded;
    if (!loaded.Load(data)) {
        std::fprintf(stderr, "cannot read the game data of %s (settings/stringres.txt)\n", data.c_str());
        return 2;
    }
    // The data is set before either mode starts, so it is in place before steps are parsed and
    // messages described. loaded is moved from and must not be used afterwards.
    bot::SetBotData(std::move(loaded));
    // An empty --steps value counts as none and opens the prompt, which makes no use of --count,
    // --deadline or --verbose.
    if (steps.empty()) return Interactive(args);
    std::string error;
    if (!bot::ParseSteps(steps, args.steps, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    bot::SFleet fleet;
    if (!fleet.Start(args)) return 1;
    // The callbacks go in after Start and before Run. They pass false for quiet, so verbose output
    // keeps the periodic noise.
    if (verbose) {
        for (auto& b : fleet.Bots()) {
            const bot::SBot* one = b.get();
            b->OnMessage([one](const bot::SServerMsg& m) { Print(*one, m, false); });
        }
    }
    const bot::SFleetReport report = fleet.Run();
    std::printf("%s", report.Text().c_str());
    return report.failed == 0 ? 0 : 1;
}
