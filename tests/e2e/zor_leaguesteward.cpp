#include "zor_leaguesteward.h"

#include <cctype>
#include <utility>
#include <vector>

#include "runtime/zor_bytecodec.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_bottask.h"

namespace e2e {

const char* const kLeagueGoldGate = R"(
function C2SGate.E2ELgGold(player)
    player:GMEarn(1000)
end
)";

namespace {

constexpr uint8_t kInfoAll = 0, kPosition = 21;
constexpr int32_t kStewardTemplate = 21;

void Replace(const SServerRun& run, const std::string& file,
             const std::vector<std::pair<std::string, std::string>>& edits) {
    const std::string path = run.Path(file);
    std::string text = zortest::ReadFile(path);
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        if (at == std::string::npos) {
            ADD_FAILURE() << file << " has no " << from;
            return;
        }
        text.replace(at, from.size(), to);
    }
    EXPECT_TRUE(zortest::WriteFile(path, text));
}

// Whether the bot got the dialogue window (task message kind 3) of the actor.
bool Window(const bot::SBot& b, uint32_t actor) {
    bot::STaskMsg m;
    for (const bot::SServerMsg& msg : b.Received())
        if (bot::ReadTaskMsg(msg, m) && m.kind == 3 && m.actor == actor) return true;
    return false;
}

}  // namespace

void AddLeagueSteward(const SServerRun& run) {
    Replace(run, "settings/task/leaguecfg.ini",
            {{"league_create_lv=30", "league_create_lv=1"},
             {"league_create_gold=100000", "league_create_gold=1000"},
             {"league_create_respond_num=3", "league_create_respond_num=1"},
             {"league_use_lv=20", "league_use_lv=1"}});
    const std::string templates = run.Path("settings/npc/npctemplate.txt");
    std::string t = zortest::ReadFile(templates);
    const size_t elder = t.find("\n14\t0\tElder\t");
    size_t free = t.find("\n21");  // an empty row of the id
    while (free != std::string::npos && std::isdigit(static_cast<unsigned char>(t[free + 3])))
        free = t.find("\n21", free + 1);
    if (elder == std::string::npos || free == std::string::npos) {
        ADD_FAILURE() << "the elder's row or the steward's empty row";
        return;
    }
    std::string steward = t.substr(elder + 1, t.find('\n', elder + 1) - elder);
    steward.replace(0, std::string("14\t0\tElder").size(), "21\t0\tSteward");
    std::vector<std::string> cells;
    for (size_t at = 0, end; at <= steward.size(); at = end + 1) {
        end = steward.find('\t', at);
        if (end == std::string::npos) end = steward.size();
        cells.push_back(steward.substr(at, end - at));
    }
    cells.at(19) = "2";  // npcta_dlgid
    steward.clear();
    for (size_t i = 0; i < cells.size(); ++i) steward += (i ? "\t" : "") + cells[i];
    t.replace(free + 1, t.find('\n', free + 1) - free, steward);
    EXPECT_TRUE(zortest::WriteFile(templates, t));
    const std::string spawns = run.Path("settings/map/spawn/1.txt");
    std::string s = zortest::ReadFile(spawns);
    const size_t row = s.find("\n6\t0\t20\t");
    if (row == std::string::npos) {
        ADD_FAILURE() << "map 1's spawn row 6";
        return;
    }
    std::string spawn = s.substr(row + 1, s.find('\n', row + 1) - row);
    spawn.replace(0, std::string("6\t0\t20\t10\t6300\t6300").size(), "7\t0\t21\t10\t6000\t6200");
    if (s.back() != '\n') s += "\r\n";
    EXPECT_TRUE(zortest::WriteFile(spawns, s + spawn));
}

::testing::AssertionResult OpenLeagueWindow(SPlayers& players, bot::SBot& b) {
    uint32_t steward = 0;
    if (!players.Until([&] {
            for (const auto& [id, actor] : b.Actors())
                if (actor.templateId == kStewardTemplate) steward = id;
            return steward != 0;
        }))
        return ::testing::AssertionFailure() << "the steward in view";
    if (!players.Run(b, "call E2ELgGold;talk " + std::to_string(steward)))
        return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return Window(b, steward); }))
        return ::testing::AssertionFailure() << "the steward's dialogue";
    const size_t windows = CallsOf(b, "CrtLeague").size();
    if (!players.Run(b, "answer 1")) return ::testing::AssertionFailure() << b.Error();
    if (!players.Until([&] { return CallsOf(b, "CrtLeague").size() > windows; }))
        return ::testing::AssertionFailure() << "the league window";
    return ::testing::AssertionSuccess();
}

int LeaguePosition(const bot::SBot& b) {
    const auto all = LeagueMsgs(b, kPosition);
    return all.empty() || all.back()->body.size() < 3 ? -1 : all.back()->body[2];
}

std::string LeagueName(const bot::SBot& b) {
    const auto all = LeagueMsgs(b, kInfoAll);
    if (all.empty() || all.back()->body.size() < 19) return "";
    return std::string(SByteReader(all.back()->body.data(), all.back()->body.size()).TextAt(2, 17));
}

}  // namespace e2e
