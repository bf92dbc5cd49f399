// A league's stored operations as the database gives them back to the center: records (head,
// u16 length, bytes; missing bytes read 0) whose head bit 0 picks the kind (0: a stored record
// of the league's operation list, 1: the context of an operation just stored) and bits 1..3
// the operation type (2 join, 3 house land, 5 war award, 6 leadership, other). A league loaded
// with no core takes them; it holds at most 100 join and 100 land applications, and every name
// and text it keeps ends within its field.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/zor_fuzzoracle.h"
#include "fuzz/zor_fuzzsupport.h"
#include "league/zor_cleagueobj.h"
#include "tests/support/zor_fakeresult.h"

namespace {

constexpr int kMaxRecords = 256;
constexpr int kTypes[8] = {2, 3, 5, 6, 2, 3, 6, 1};
const std::string kId = "fz";

std::string Context(uint8_t sub) {
    std::string ctx = {char(10), char(sub)};
    ctx += kId;
    ctx.resize(52, '\0');
    return ctx;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SCLeagueObj league;
    league.Init(kId.c_str(), "", 1, -1, 0, nullptr, 0);
    size_t at = 0;
    uint8_t head = 0;
    std::vector<uint8_t> bytes;
    playertest::SFakeResult stored;
    stored.context = Context(5);
    for (int n = 0; n < kMaxRecords && zorfuzz::NextRecord(data, size, at, head, bytes); ++n) {
        const int type = kTypes[(head >> 1) & 7];
        const std::string text(bytes.begin(), bytes.end());
        if ((head & 1) == 0) {
            stored.rows.push_back(
                {std::to_string(n), "u" + std::to_string(n), std::to_string(type), text, "100"});
            continue;
        }
        playertest::SFakeResult added;
        added.context = std::string{char(10), char(6), char(type)} + text;
        added.rows.push_back({std::to_string(n), "100", kId});
        league.ProcessDbRet(&added);
    }
    league.ProcessDbRet(&stored);
    const auto& ins = league.GetApplyIns();
    zorfuzz::Require(ins.size() <= SCLeagueObj::kApplyHeld ? "" : "more than 100 join applications held");
    for (const auto& [op, in] : ins) {
        const bool ended = strnlen(in.name, sizeof in.name) < sizeof in.name &&
                           strnlen(in.reason, sizeof in.reason) < sizeof in.reason &&
                           strnlen(in.applicant, sizeof in.applicant) < sizeof in.applicant;
        zorfuzz::Require(ended ? "" : "a join application's text runs past its field");
    }
    for (const auto& [op, leader] : league.GetApplyLeaders())
        zorfuzz::Require(strnlen(leader.name, sizeof leader.name) < sizeof leader.name
                             ? ""
                             : "a leader application's name runs past its field");
    league.Unit();
    return 0;
}
