// Test support: databases of one test on the private database server of the tests
// (tools/db.sh), loaded with db/sql/ as tools/db.sh loads the game and log databases. Called on
// the test's main thread.
#pragma once

#include <string>

namespace zortest {

// Creates the game database and the log database (one database holding both when the names
// are the same) afresh on that server and loads db/sql/ into them; false when a step failed.
// The caller drops them when done.
bool LoadDatabases(const std::string& game, const std::string& log);

}  // namespace zortest
