// The messages of the cross-server link between a war server and its game servers: the
// message kinds of both directions, the fixed sizes, and the builders and readers of the
// registration, the ping and the four account-exchange messages. Every message but the
// registration starts with a 16-bit kind; integers are little-endian, texts are fixed
// fields, NUL-terminated inside the field. Pure functions, safe from any thread.
#pragma once

#include <cstdint>

// Game server to war server.
enum SG2WSMsgKind : uint16_t {
    kG2WSPing = 0,
    kG2WSRpc = 1,
    kG2WSExchgReq = 2,
    kG2WSExchgRsp = 3,
    kG2WSExchgState = 4,
    kG2WSPlayer = 5,
    kG2WSKindNum = 6,
};

// War server to game server.
enum SWS2GMsgKind : uint16_t {
    kWS2GPing = 0,
    kWS2GRpc = 1,
    kWS2GExchgOffline = 2,
    kWS2GExchgRsp = 3,
    kWS2GExchgReq = 4,
    kWS2GLgWar = 5,
    kWS2GBattleRace = 6,
    kWS2GPlayer = 7,
    kWS2GKindNum = 8,
};

constexpr uint32_t kCrossKindSize = 2;
constexpr uint32_t kCrossRegSize = 4;
constexpr uint32_t kCrossPingSize = 2;
constexpr uint32_t kCrossExchgReqSize = 85;
constexpr uint32_t kCrossExchgRspSize = 88;
constexpr uint32_t kCrossExchgOfflineSize = 38;
constexpr uint32_t kCrossExchgStateSize = 34;
constexpr uint32_t kCrossAccountField = 32;
constexpr uint32_t kCrossRoleField = 17;
constexpr uint32_t kCrossTextField = 50;

// The fields of an exchange request; the two account record words belong to the login
// manager and travel unchanged.
struct SCrossExchgReq {
    char account[kCrossAccountField] = {};
    char roleName[kCrossRoleField] = {};
    uint32_t gameId = 0;
    uint32_t word55 = 0;
    int16_t mapTemplateId = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    uint32_t instanceId = 0;
    uint32_t word77 = 0;
    uint32_t antiAddictionTime = 0;
};

// An exchange response, an exchange offline message or an exchange state query: the
// account, and the game id and answer text where the message has them.
struct SCrossExchgAnswer {
    char account[kCrossAccountField] = {};
    uint32_t gameId = 0;
    char text[kCrossTextField] = {};
};

// The kind of a message; false for one shorter than a kind.
bool SCrossMsgKind(const uint8_t* msg, uint32_t len, uint16_t& kind);

// Each writes its message into out (exactly the size of its name) and returns that size.
// Texts longer than their field are cut to the field less its terminator.
uint32_t SPackCrossReg(uint32_t svrId, uint8_t (&out)[kCrossRegSize]);
uint32_t SPackCrossPing(uint8_t (&out)[kCrossPingSize]);
// kind: kG2WSExchgReq from a game server, kWS2GExchgReq from a war server.
uint32_t SPackCrossExchgReq(uint16_t kind, const SCrossExchgReq& req, uint8_t (&out)[kCrossExchgReqSize]);
uint32_t SPackCrossExchgRsp(const char* account, uint32_t gameId, const char* text,
                            uint8_t (&out)[kCrossExchgRspSize]);
uint32_t SPackCrossExchgOffline(const char* account, uint32_t gameId, uint8_t (&out)[kCrossExchgOfflineSize]);
uint32_t SPackCrossExchgState(const char* account, uint8_t (&out)[kCrossExchgStateSize]);

// False unless the message is exactly the 4 bytes of a registration.
bool SReadCrossReg(const uint8_t* msg, uint32_t len, uint32_t& svrId);
// Each reads a message of at least its size (the kind is not checked); false for a shorter
// one. Texts are read up to the end of their field and always come back terminated.
bool SReadCrossExchgReq(const uint8_t* msg, uint32_t len, SCrossExchgReq& req);
bool SReadCrossExchgRsp(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& rsp);
bool SReadCrossExchgOffline(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& offline);
bool SReadCrossExchgState(const uint8_t* msg, uint32_t len, SCrossExchgAnswer& query);
