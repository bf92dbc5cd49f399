#include "tools/bot/zor_bothelp.h"

#include <sstream>

namespace bot {

namespace {

// An example of each step family, as the sample plays it.
constexpr struct {
    const char* word;
    const char* example;
} kExamples[] = {
    {"login", "login"},
    {"create", "create hero 0 1"},
    {"select", "select hero"},
    {"run", "run 9800 6900"},
    {"goto", "goto 6000 30000          run there, again if the body stood"},
    {"where", "where;where 9001"},
    {"call", "call Pickup 4294966296"},
    {"skill", "skill 1 1 -1 9001        cast Slash at actor 9001"},
    {"equip", "equip 0                  wear the item of bag cell 0"},
    {"use", "use 1 1                  use the item of bag cell 1"},
    {"items", "items"},
    {"sight", "sight"},
    {"status", "status"},
    {"say", "say 3 hello all          chat in the local room"},
    {"tell", "tell bob hello"},
    {"mail", "mail open;mail send bob 10 0 - Hello the text"},
    {"friend", "friend add bob"},
    {"team", "team invite bob;team accept 4294966296"},
    {"shop", "shop open 1;shop buy 1 2    two of row 1"},
    {"trade", "trade invite 4294966297"},
    {"view", "view equip 4294966297"},
    {"auc", "auc search 0"},
    {"league", "league create Wolves"},
    {"br", "br signup"},
    {"ib", "ib search 0 1 10;ib exact 1 1 1 1"},
    {"compound", "compound open 1;compound rule 0 0 3 5"},
    {"wait", "wait 1000"},
    {"again", "run 6200 6000;ping;again 2 10"},
};

// The gate calls the server answers only when they succeed, and what their caller then sees.
constexpr struct {
    const char* gate;
    const char* before;  // the text before the call's first argument
    const char* after;
} kNotes[] = {
    {"ReqTrade", "asked player ",
     " to trade: the trade opens when they accept (no answer when they are not near)"},
    {"RideSummon", "mount summon ", " sent: the active mount appears (without a mount nothing happens)"},
    {"RspTaskRwd", "reward of task ", " asked: it comes once the task is done (none before)"},
};

}  // namespace

std::string SentNote(const std::string& gate, const std::string& first) {
    for (const auto& n : kNotes)
        if (gate == n.gate) return n.before + first + n.after;
    return "";
}

std::string StepHelpOf(const std::string& word, const std::string& help) {
    std::istringstream lines(help);
    std::string text;
    bool inStep = false;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        // A line that begins at the step column names a step; a deeper one continues it.
        const bool names = line.rfind("  ", 0) == 0 && line.size() > 2 && line[2] != ' ';
        if (names) inStep = first == word;
        if (inStep) text += line + "\n";
    }
    if (text.empty()) return "";
    for (const auto& e : kExamples)
        if (word == e.word) text += "example:\n  " + std::string(e.example) + "\n";
    return text;
}

}  // namespace bot
