/*
 * Turns a table of class calls into Lua for the server and checks what the client gets back. A
 * row's position ties the steps together: the generated Lua numbers its functions in table order,
 * each answer carries that number, and the answers are sorted back into the same order before they
 * are compared. The table is checked against the package list separately. The gate texts have to
 * be in the server before a bot calls them.
 */
#include "zor_scriptcalls.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/support/zor_testfile.h"

namespace e2e {

const char* const kRanLua = R"(
function Ran(obj, name, ...)
    obj[name](obj, ...)
    return tolua.type(obj)
end
)";

std::string ClassesWithoutCall(const std::string& list, const std::vector<SClassCall>& rows) {
    std::vector<std::string> classes;
    std::istringstream in(zortest::ReadFile(zortest::SourcePath(list)));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind, name;
        if (words >> kind >> name && kind == "class") classes.push_back(name);
    }
    std::string out;
    std::set<std::string> named;
    for (const SClassCall& row : rows) named.insert(row.cls);
    for (const std::string& cls : classes)
        if (named.count(cls) == 0) out += " missing:" + cls;
    const std::set<std::string> listed(classes.begin(), classes.end());
    std::set<std::string> seen;
    // This only moves forward through the list. With classes A B C and rows A C B, A stops it at 0
    // and C at 2, then B runs it to 3, the end, and is reported; so is each listed, unrepeated row
    // after it.
    size_t at = 0;
    for (const SClassCall& row : rows) {
        if (listed.count(row.cls) == 0 || !seen.insert(row.cls).second)
            out += " extra:" + row.cls;
        else {
            while (at < classes.size() && classes[at] != row.cls) ++at;
            if (at == classes.size()) out += " order:" + row.cls;
        }
    }
    return out;
}

std::string ClassCallGate(const std::vector<SClassCall>& rows) {
    std::string lua = std::string(kRanLua) + "local E2EClassRows = {\n";
    // The call is pasted after "return", so it must be one expression. Its own function lets pcall
    // catch an error in one row and go on with the next.
    for (const SClassCall& row : rows) lua += "    function(p) return " + row.call + " end,\n";
    lua +=
        "}\nfunction C2SGate.E2EClassCalls(player)\n"
        "    for i, row in ipairs(E2EClassRows) do\n"
        "        local ok, value = pcall(row, player)\n"
        "        SCallClient(player, \"E2EClassCall\", i, ok and tostring(value) or (\"!\" .. "
        "tostring(value)))\n"
        "    end\nend\n";
    return lua;
}

std::vector<std::string> ClassCallAnswers(const std::vector<bot::SClientCall>& calls, size_t rows) {
    std::vector<std::string> out(rows);
    for (const bot::SClientCall& c : calls)
        if (!c.values.empty() && !c.texts.empty() && c.values[0] >= 1 && c.values[0] <= rows)
            out[size_t(c.values[0]) - 1] = c.texts[0];
    return out;
}

const char* const kFoundGate = R"(
function C2SGate.E2EFound(player, name)
    player:GetLeague():GMRspCrtLeague(name)
end
function C2SGate.E2EInLeague(player)
    local league = player:GetLeague():GetLeagueObj()
    SCallClient(player, "E2EInLeague", league ~= nil and 1 or 0, league ~= nil and league:GetUUIDString() or "")
end
)";

std::string FoundLeague(SPlayers& players, bot::SBot& b, const std::string& name) {
    if (!players.Run(b, "call E2EFound " + name)) return "";
    std::string uuid;
    // The question is asked again until the league is there; a timeout needs no check, as uuid is
    // then still empty.
    players.Until([&] {
        const auto in = players.Ask(b, "E2EInLeague");
        if (in && !in->empty() && (*in)[0] == 1) uuid = CallsOf(b, "E2EInLeague").back().texts.at(0);
        return !uuid.empty();
    });
    return uuid;
}

void ExpectAnswers(const std::vector<SClassCall>& rows, const std::vector<std::string>& answers,
                   const std::map<std::string, std::string>& names) {
    ASSERT_EQ(answers.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string expected = rows[i].expected;
        for (const auto& [key, value] : names)
            for (size_t at; (at = expected.find("{" + key + "}")) != std::string::npos;)
                expected.replace(at, key.size() + 2, value);
        EXPECT_EQ(answers[i], expected) << rows[i].cls << ": " << rows[i].call;
    }
}

}  // namespace e2e
