// paysim: the stand-in payment and account platform for `make run` and trying the server by hand.
//   paysim <svrstartup.ini> <accounts file> [--register]
// Takes the request port, the recharge host and port, the gateway account and password, the
// gate id and the game id from the [Payment] section of the server's start-up file (so no
// secret is kept twice), and the accounts ("name password recharged" per line) from the file.
// With --register an unknown account is registered at its first login (load runs).
// Prints one line per event and reads commands from standard input:
//   charge <account> <amount> [kind]   a recharge notice (kind 1 by default)
//   audit <first> <from> <to>          a recharge audit notice
//   account <account>                  an account created or updated notice
//   fault none|crc|oversize|short|silence
//   ibpay <code>                       the code IB payment reports are answered with (1 takes them)
//   quit                               ends paysim (also at the end of standard input)
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "runtime/zor_inifile.h"
#include "runtime/zor_time.h"
#include "tools/paysim/zor_paysim.h"

namespace {

std::string IniText(const SIniFile& ini, const char* key) {
    char value[256] = {};
    ini.GetVal("Payment", key, "", value, sizeof value);
    return value;
}

int IniInt(const SIniFile& ini, const char* key) {
    int value = 0;
    ini.GetVal("Payment", key, 0, value);
    return value;
}

bool Command(SPaySim& sim, const std::string& line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "quit") return false;
    bool ok = true;
    if (word == "charge") {
        std::string account;
        uint32_t amount = 0, kind = 1;
        in >> account >> amount >> kind;
        const uint64_t detail = (uint64_t(SGetTime()) << 20) | (SGetMilliSecondes() & 0xFFFFF);
        ok = sim.SendCharge(account, amount, static_cast<uint16_t>(kind), detail);
    } else if (word == "audit") {
        uint32_t first = 0;
        unsigned long long from = 0, to = 0;
        in >> first >> from >> to;
        ok = sim.SendAudit(first, from, to);
    } else if (word == "account") {
        std::string account;
        in >> account;
        ok = sim.SendAccountNotice(account);
    } else if (word == "fault") {
        std::string kind;
        in >> kind;
        const SPaySim::SFault fault = kind == "crc"        ? SPaySim::kBadCrc
                                      : kind == "oversize" ? SPaySim::kOversize
                                      : kind == "short"    ? SPaySim::kShortHeader
                                      : kind == "silence"  ? SPaySim::kSilence
                                                           : SPaySim::kNoFault;
        sim.SetFault(fault);
    } else if (word == "ibpay") {
        int32_t code = 1;
        in >> code;
        sim.SetIBPayResult(code);
    } else if (!word.empty()) {
        std::printf("paysim: unknown command %s\n", word.c_str());
        return true;
    }
    std::printf("paysim: %s %s\n", word.c_str(), ok ? "sent" : "not sent (is the recharge link bound?)");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool registerUnknown = argc == 4 && std::string(argv[3]) == "--register";
    if (argc != 3 && !registerUnknown) {
        std::fprintf(stderr, "usage: paysim <svrstartup.ini> <accounts file> [--register]\n");
        return 2;
    }
    SIniFile ini;
    if (ini.Load(argv[1]) == 0) {
        std::fprintf(stderr, "paysim: cannot read %s\n", argv[1]);
        return 1;
    }
    SPaySimConfig config;
    config.port = static_cast<uint16_t>(IniInt(ini, "Port"));
    config.bindIp = IniText(ini, "HostName");
    config.centerHost = IniText(ini, "RechargeHost");
    config.centerPort = static_cast<uint16_t>(IniInt(ini, "RechargePort"));
    config.gatewayAcc = IniText(ini, "GatewayAcc");
    config.gatewayPwd = IniText(ini, "GatewayPwd");
    config.gateId = static_cast<uint32_t>(IniInt(ini, "GateId"));
    config.gameId = static_cast<uint32_t>(IniInt(ini, "GameId"));
    config.accountsFile = argv[2];
    config.registerUnknown = registerUnknown;
    SPaySim sim;
    if (!sim.Start(config)) {
        std::fprintf(stderr, "paysim: %s\n", sim.StartError().c_str());
        return 1;
    }
    std::printf("paysim: listening on %s:%u\n", config.bindIp.c_str(), unsigned(config.port));
    std::fflush(stdout);
    bool running = true;
    bool input = true;
    std::string pending;
    while (running) {
        sim.Poll();
        for (const std::string& e : sim.TakeEvents()) std::printf("paysim: %s\n", e.c_str());
        std::fflush(stdout);
        pollfd in = {0, POLLIN, 0};
        if (!input || poll(&in, 1, 20) <= 0) {
            if (!input) usleep(20000);
            continue;
        }
        char buf[512];
        const ssize_t n = read(0, buf, sizeof buf);
        if (n <= 0) {
            input = false;  // without a console paysim runs until it is stopped
            continue;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t at; running && (at = pending.find('\n')) != std::string::npos;) {
            running = Command(sim, pending.substr(0, at));
            pending.erase(0, at + 1);
        }
    }
    sim.Stop();
    return 0;
}
