// The test client's part of rank lists and constellations: the steps "rank ..." and "star ..."
// turned into calls of the world's gate functions, the reading of the rank messages (family 132:
// pages, score syncs, own ranks, instance lists, activity data) and the constellation messages
// (family 138: the fortune, the speed match, the stamp state, the shown values), and their text.
// The recharge kinds of 132 (5, 6, 7) are the activity reader's. Plain functions; safe from any
// thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_botproto.h"

namespace bot {

constexpr uint8_t kMsgRank = 132;
constexpr uint8_t kMsgStar = 138;

// "rank LIST TYPE [VERSION]" | "rank insttime KEY" | "rank firstkill KEY" | "rank act MAP" |
// "rank quiet 0|1" | "star birthday Y M D" | "star fortune" | "star match" |
// "star stamp SIGN K" | "star finish [HOURS]": the call step; false, with the reason in error,
// for another word or too few arguments.
bool ParseRankStep(const std::string& word, const std::vector<std::string>& args, SStep& step,
                   std::string& error);
const char* RankStepHelp();

// One place of a rank page or an own rank.
struct SRankRecord {
    uint32_t place = 0;
    std::string name, text;
    int32_t profession = 0;
    int64_t score = 0;
};
// A rank page (132/0) or an own rank (132/4; one record, place 0 without a row).
struct SRankPage {
    uint8_t kind = 0;
    uint32_t version = 0, dataType = 0, list = 0, scoreType = 0, tag = 0, value = 0;
    std::vector<SRankRecord> records;
};
bool ReadRankPage(const SServerMsg& msg, SRankPage& out);
// The best-time group (132/1) or the first kill (132/3) of an instance key: its members' names.
struct SInstGroup {
    uint8_t kind = 0;
    uint32_t key = 0;
    std::vector<std::string> names;
};
bool ReadInstGroup(const SServerMsg& msg, SInstGroup& out);
// A score sync (132/2): the slot and its low 32 bits.
bool ReadScoreSync(const SServerMsg& msg, uint32_t& slot, uint32_t& value);

// The fortune (138/0).
struct SFortune {
    uint32_t lucky[2] = {};
    int32_t status = 0;
    uint32_t time = 0;
    uint8_t match[3] = {};  // 255: none
};
bool ReadFortune(const SServerMsg& msg, SFortune& out);
// The stamp state (138/2).
struct SStampState {
    uint32_t level = 0, used = 0, reserve = 0;
    uint8_t stamped[12] = {};
    uint32_t end = 0, sign = 0, star = 0;
};
bool ReadStampState(const SServerMsg& msg, SStampState& out);

// The readable text of a rank or constellation message; "" for any other message.
std::string DescribeRankMsg(const SServerMsg& msg);

}  // namespace bot
