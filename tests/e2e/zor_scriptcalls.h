// Tables of script calls, one row per class of a script package, for the end-to-end tests that
// run them in the real server: which listed classes lack a row, the client gate function that
// makes a world's calls, and the check of the answers against the rows. Used on the test's
// thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/bot/zor_botproto.h"
#include "zor_botplayers.h"

namespace e2e {

struct SClassCall {
    std::string cls;       // the class as the package list names it
    std::string call;      // a Lua expression that reaches the class and calls one of its functions
    std::string expected;  // its value through tostring; "{name}" stands for a name of the test in it
};

// Lua text of the rows' helper Ran(obj, name, ...): calls obj's function of that name and gives
// the object's class, for the classes whose functions give nothing back.
extern const char* const kRanLua;
// The classes of the package list (a repository path) without a row, in the list's order and
// blank-separated, then the rows that name no class of the list or repeat one; "" when the
// table is whole and in the list's order.
std::string ClassesWithoutCall(const std::string& list, const std::vector<SClassCall>& rows);
// Lua text of Ran and the test gate function "E2EClassCalls"(): it makes every row's call with the
// calling player as p and answers each with "E2EClassCall"(row number, text), the text the
// value through tostring or "!" and the error.
std::string ClassCallGate(const std::vector<SClassCall>& rows);
// The texts of the "E2EClassCall" answers by row, "" for a row without one.
std::vector<std::string> ClassCallAnswers(const std::vector<bot::SClientCall>& calls, size_t rows);
// The Lua text of the test gate functions "E2EFound"(name), which founds one of that name for
// the caller (the sample lets a level-1 role found one), and "E2EInLeague"(), which answers
// "E2EInLeague"(1 and the league's unique id once the caller has it, else 0).
extern const char* const kFoundGate;
// Has b found a league of that name through those gate functions: its unique id, "" when he
// does not have it within a bounded time.
std::string FoundLeague(SPlayers& players, bot::SBot& b, const std::string& name);
// Expects each row's answer to be its expected result, "{key}" read as names[key].
void ExpectAnswers(const std::vector<SClassCall>& rows, const std::vector<std::string>& answers,
                   const std::map<std::string, std::string>& names);

}  // namespace e2e
