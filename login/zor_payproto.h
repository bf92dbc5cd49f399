// The commands of the payment platform's two links. A request's answer carries the request's
// command plus kPayAnswer (PayAnswerOf); the recharge link's notices come from the platform
// and are answered the same way. Packets are big-endian with the header of zor_payframe.h;
// each body's field offsets are those of the packet that names them. Constants only.
#pragma once

#include <cstdint>

constexpr uint32_t kPayAnswer = 0x10000000u;

// The header's fields.
constexpr uint32_t kPayLengthAt = 0;    // u16 total length
constexpr uint32_t kPayVersionAt = 2;   // u8
constexpr uint32_t kPayCommandAt = 4;   // u32
constexpr uint32_t kPaySequenceAt = 8;  // u32
constexpr uint32_t kPayGameIdAt = 12;   // u32
constexpr uint32_t kPayGateIdAt = 16;   // u32
constexpr uint32_t kPayResultAt = 20;   // u32, the first field of every answer

enum SPayCommand : uint32_t {
    // Both links.
    kPayCmdBind = 0x10000001u,
    kPayCmdUnbind = 0x10000002u,
    kPayCmdKeepAlive = 0x10001001u,
    // Requests of the request link.
    kPayCmdOnlineCount = 0x10002003u,
    kPayCmdUserAuthentication = 0x10003306u,
    kPayCmdJoinUserAuthentication = 0x10003802u,
    kPayCmdNSRoleCreate = 0x10003102u,
    kPayCmdNSRoleRename = 0x10003107u,
    kPayCmdNSRoleDelete = 0x10003103u,
    kPayCmdNSGroupCreate = 0x10003901u,
    kPayCmdNSGroupDelete = 0x10003902u,
    kPayCmdNSGroupTransfer = 0x10003903u,
    kPayCmdEnterGame = 0x10003109u,
    kPayCmdLeaveGame = 0x10003303u,
    kPayCmdGetActivityList = 0x10003509u,
    kPayCmdDrawActivity = 0x10003505u,
    kPayCmdCashExchange = 0x10003709u,
    kPayCmdUserIBPay = 0x10003701u,
    kPayCmdUserIBUse = 0x10003703u,
    kPayCmdUserUseItem = 0x10003511u,
    kPayCmdRolePurchaseRank = 0x10003713u,
    // Notices of the recharge link.
    kPayNoticeRecharge = 0x10003401u,
    kPayNoticeAudit = 0x10003404u,
    kPayNoticeAccount = 0x10003001u,
};

constexpr uint32_t PayAnswerOf(uint32_t command) {
    return command + kPayAnswer;
}
