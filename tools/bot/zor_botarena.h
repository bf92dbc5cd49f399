// The test client's reading of the pet arena messages (family 136): the ladder page (136/6), the
// candidates offered to challenge (136/7) and a fight record learnt (136/8), and their text.
// Plain functions; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_botproto.h"

namespace bot {

// One candidate: rank, pet template, owner, owner's profession, the pet's strength.
struct SArenaCandidate {
    uint32_t rank = 0, petTemplate = 0, profession = 0, fightValue = 0;
    std::string owner;
};
// The candidates (136/7): the whole offer, or one candidate that changed.
struct SArenaCandidates {
    bool whole = false;
    std::vector<SArenaCandidate> list;
};
bool ReadArenaCandidates(const SServerMsg& msg, SArenaCandidates& out);

struct SArenaPet {
    std::string uuid, name;
    uint32_t petTemplate = 0;
};
// A fight record seen from its receiver (136/8): the other side's owner, both pets (own
// first), the result (0 win, 1 lose, 2 draw) and rank change (0 none, 1 better, 2 worse),
// whether the receiver challenged, the money paid and the rank after the fight.
struct SArenaFight {
    std::string key, otherOwner;
    uint32_t otherProfession = 0;
    SArenaPet own, other;
    uint32_t result = 0, rankChange = 0, challenger = 0, money = 0, bindMoney = 0, rankAfter = 0;
};
bool ReadArenaFight(const SServerMsg& msg, SArenaFight& out);

// A page of the ladder (136/6): the number of registered roles, the first rank, (rank, role).
struct SArenaPage {
    uint32_t total = 0, from = 0;
    std::vector<std::pair<uint32_t, std::string>> rows;
};
bool ReadArenaPage(const SServerMsg& msg, SArenaPage& out);

// The text of an arena message; "" for another message.
std::string DescribeArenaMsg(const SServerMsg& msg);

}  // namespace bot
