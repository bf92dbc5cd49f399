// Test support of the login: one row of the role-list result of the database as the session
// reads it (20 columns), for the session tests and the login fuzz target's seeds. Plain data.
#pragma once

#include <string>
#include <vector>

namespace logintest {

// name sex prof level c4 c5 frozen deletable map revive uuid figure look id c14 exp c16 deleted
// c18 lock
inline std::vector<std::string> RoleRow(const std::string& name, const std::string& level = "5",
                                        const std::string& deleted = "0", const std::string& lock = "0") {
    return {name,
            "1",
            "2",
            level,
            "0",
            "0",
            "0",
            "4294967295",
            "12",
            "3",
            "uuid-" + name,
            std::string(30, '\x07'),
            "77",
            "99",
            "0",
            "123",
            "0",
            deleted,
            "0",
            lock};
}

}  // namespace logintest
