/*
 * Walks a bot through the steward's dialogue to the league window and reads its league back from
 * the messages it received. OpenLeagueWindow finds the steward, talks, then answers, waiting for
 * each result before the next step. The readers keep no state and rescan the bot's messages at
 * each call, so tests poll them inside Until.
 */
#include "zor_leaguesteward.h"

#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_bottask.h"

namespace e2e {

namespace {

constexpr uint8_t kInfoAll = 0, kUnary = 2, kPosition = 21;
// The state in the full record and its attribute index (league_unary_state); 1 once usable.
constexpr size_t kAllStateAt = 37;
constexpr uint8_t kStateIndex = 8;
constexpr int32_t kStewardTemplate = 21;

// Whether the bot got the dialogue window (task message kind 3) of the actor.
bool Window(const bot::SBot& b, uint32_t actor) {
    bot::STaskMsg m;
    for (const bot::SServerMsg& msg : b.Received())
        if (bot::ReadTaskMsg(msg, m) && m.kind == 3 && m.actor == actor) return true;
    return false;
}

}  // namespace

::testing::AssertionResult OpenLeagueWindow(SPlayers& players, bot::SBot& b) {
    uint32_t steward = 0;
    if (!players.Until([&] {
            for (const auto& [id, actor] : b.Actors())
                if (actor.templateId == kStewardTemplate) steward = id;
            return steward != 0;
        }))
        return ::testing::AssertionFailure() << "the steward in view";
    if (!players.Run(b, "talk " + std::to_string(steward)))
        return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return Window(b, steward); }))
        return ::testing::AssertionFailure() << "the steward's dialogue";
    // Counted before the answer, so a window opened on an earlier visit does not end the wait
    // below.
    const size_t windows = CallsOf(b, "CrtLeague").size();
    if (!players.Run(b, "answer 1")) return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return CallsOf(b, "CrtLeague").size() > windows; }))
        return ::testing::AssertionFailure() << "the league window";
    return ::testing::AssertionSuccess();
}

bool LeagueStep(SPlayers& players, bot::SBot& b, const std::string& step) {
    return players.Taken(b, "league " + step, [&] { return TooSoon(b); });
}

int LeaguePosition(const bot::SBot& b) {
    const auto all = LeagueMsgs(b, kPosition);
    return all.empty() || all.back()->body.size() < 3 ? -1 : all.back()->body[2];
}

std::string LeagueName(const bot::SBot& b) {
    const auto all = LeagueMsgs(b, kInfoAll);
    // The name field takes bytes 2 to 18, hence at least 19; a shorter record reads as no name.
    if (all.empty() || all.back()->body.size() < 19) return "";
    return std::string(SByteReader(all.back()->body.data(), all.back()->body.size()).TextAt(2, 17));
}

// Looks through the whole history, not just the last message: once told usable, the answer stays
// true.
bool LeagueUsable(const bot::SBot& b) {
    for (const bot::SServerMsg* m : LeagueMsgs(b, kInfoAll))
        if (m->body.size() > kAllStateAt && m->body[kAllStateAt] == 1) return true;
    for (const bot::SServerMsg* m : LeagueMsgs(b, kUnary)) {
        SByteReader in(m->body.data(), m->body.size());
        // Entries of 5 bytes follow the two header bytes: an index, then an int32 value. A 12-byte
        // body holds entries at 2 and 7; a cut-off tail is not read.
        for (size_t at = 2; at + 5 <= m->body.size(); at += 5)
            if (in.At<uint8_t>(at) == kStateIndex && in.At<int32_t>(at + 1) == 1) return true;
    }
    return false;
}

}  // namespace e2e
