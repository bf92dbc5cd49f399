// The client's messages with the center's login: the login packet and the role requests
// (family 2), the answers (family 3: role list, result, queue position) and the redirect to
// another server (family 10). Fields are little-endian at fixed offsets; texts are fixed
// fields whose last byte the center makes a NUL. Constants only.
#pragma once

#include <cstdint>

constexpr uint8_t kLoginReqFamily = 2;
constexpr uint8_t kLoginAnsFamily = 3;
constexpr uint8_t kLoginRedirectFamily = 10;

// Family 2 requests, by sub id, with their exact lengths.
enum SLoginReqSub : uint8_t {
    kLoginReqLogin = 0,
    kLoginReqCreate = 1,
    kLoginReqDelete = 2,
    kLoginReqSelect = 3,
    kLoginReqPage = 4,
    kLoginReqRename = 5,
};
constexpr uint32_t kLoginPacketLen = 482;
constexpr uint32_t kCreateReqLen = 24;   // profession, sex, three looks, name at 7
constexpr uint32_t kDeleteReqLen = 275;  // name at 2, a 256-byte field at 19 (unused)
constexpr uint32_t kSelectReqLen = 19;   // name at 2
constexpr uint32_t kPageReqLen = 3;      // page at 2
constexpr uint32_t kRenameReqLen = 36;   // old name at 2, new name at 19
constexpr uint32_t kRoleNameField = 17;
constexpr uint32_t kDeleteExtraAt = 19;

// The login packet's fields: offset and, for texts, field size.
constexpr uint32_t kLoginAccountAt = 2;
constexpr uint32_t kLoginAccountField = 32;
constexpr uint32_t kLoginPasswordAt = 38;
constexpr uint32_t kLoginPasswordField = 256;
constexpr uint32_t kLoginMajorAt = 294;  // u32 version, then u32 minor
constexpr uint32_t kLoginMinorAt = 298;
constexpr uint32_t kLoginClientTextAt = 310;
constexpr uint32_t kLoginClientTextField = 33;
constexpr uint32_t kLoginMacAt = 343;  // six address bytes
constexpr uint32_t kLoginMacLen = 6;
constexpr uint32_t kLoginClientTypeAt = 349;
constexpr uint32_t kLoginSignModeAt = 350;
constexpr uint32_t kLoginUidAt = 351;
constexpr uint32_t kLoginUidField = 33;
constexpr uint32_t kLoginServerAt = 384;
constexpr uint32_t kLoginServerField = 6;
constexpr uint32_t kLoginSignTimeAt = 390;  // u32
constexpr uint32_t kLoginDigestAt = 394;
constexpr uint32_t kLoginDigestField = 33;
constexpr uint32_t kLoginExemptionAt = 427;
constexpr uint32_t kLoginTokenAt = 432;
constexpr uint32_t kLoginTokenField = 50;

// Family 3 answers, by sub id.
enum SLoginAnsSub : uint8_t {
    kLoginAnsRoleList = 0,  // 1, total, page, count, u32 gate id, then count role entries
    kLoginAnsResult = 1,    // code, i32 value
    kLoginAnsQueue = 2,     // i32 position
};
constexpr uint32_t kResultAnsLen = 7;
constexpr uint32_t kQueueAnsLen = 6;
constexpr uint32_t kRoleListHeadLen = 10;
// One role entry: name (17), flags, profession, level, a byte, 4 zero bytes, u16 last map,
// u32 deletable, 28 figure bytes, a figure byte, u32 a value, locked.
constexpr uint32_t kRoleEntryLen = 65;
constexpr uint32_t kRoleEntryMapAt = 25;
constexpr uint32_t kRoleEntryDeletableAt = 27;
constexpr uint32_t kRoleEntryFigureAt = 31;
constexpr uint32_t kRoleEntryFigureLen = 28;
constexpr uint32_t kRoleEntryLockedAt = 64;

// Family 10: the gate of the server to go to (16), u16 port, the exchange key (50), u32 this
// server's id, a back flag.
constexpr uint32_t kRedirectLen = 74;
constexpr uint32_t kRedirectGateField = 16;
constexpr uint32_t kRedirectKeyField = 50;
