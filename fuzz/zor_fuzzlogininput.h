// The input format of the login-session fuzz target, shared by the target that reads it and
// the seed writer that writes it: the record kinds and builders of one record. Plain data and
// functions; any thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zorfuzz {

enum SLoginRecordKind : uint8_t {
    kLoginRecPacket = 0,    // u16 length, the packet
    kLoginRecLogin = 1,     // a 482-byte login packet
    kLoginRecRoleList = 2,  // the answer to the client's last role-list call
    kLoginRecAnswer = 3,    // the answer to the client's last other call
    kLoginRecClock = 4,     // u8 seconds forward
    kLoginRecGone = 5,      // the client goes away
};
constexpr int kLoginClients = 3;
constexpr uint32_t kLoginRoleColumns = 20;

inline std::vector<uint8_t> LoginRecord(int client, SLoginRecordKind kind,
                                        const std::vector<uint8_t>& body = {}) {
    std::vector<uint8_t> r{uint8_t(client | (kind << 2))};
    if (kind == kLoginRecPacket) {
        r.push_back(uint8_t(body.size()));
        r.push_back(uint8_t(body.size() >> 8));
    }
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

// The answer to a role-list call: the account's role count and the rows of kLoginRoleColumns cells.
inline std::vector<uint8_t> RoleListRecord(int client, uint8_t roles,
                                           const std::vector<std::vector<std::string>>& rows) {
    std::vector<uint8_t> body{roles, uint8_t(rows.size())};
    for (const auto& row : rows) {
        for (uint32_t c = 0; c < kLoginRoleColumns; ++c) {
            const std::string cell = c < row.size() ? row[c].substr(0, 255) : std::string();
            const size_t at = body.size();
            body.resize(at + 1 + cell.size());
            body[at] = uint8_t(cell.size());
            std::memcpy(&body[at + 1], cell.data(), cell.size());
        }
    }
    return LoginRecord(client, kLoginRecRoleList, body);
}

}  // namespace zorfuzz
