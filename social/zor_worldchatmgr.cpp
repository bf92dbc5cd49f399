#include "social/zor_worldchatmgr.h"

#include <cstring>

#include "map/zor_map.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_stringres.h"

namespace {

constexpr uint8_t kChatFamily = 126;
constexpr uint8_t kChatSysMsgId = 0;
constexpr uint8_t kChatSysText = 1;
constexpr uint8_t kChatBannerId = 7;
constexpr size_t kSysTextMax = 255;
constexpr size_t kSysTextHead = 6;
constexpr size_t kChatPacketMax = 1024;
constexpr int32_t kDisplayBanner = 3;
constexpr uint32_t kSysMsgIdShowMs = 2000;
constexpr int32_t kSysMsgIdDisplay = 1;
constexpr int32_t kSocietyMsgType = 11;  // the message type of society result codes

// Appends the four argument strings with their NULs after the head; the packet length, or 0
// when a string is missing or the packet would pass 1024 bytes.
size_t PutArgs(SByteWriter& out, const char* const (&args)[4]) {
    for (const char* arg : args) {
        if (arg == nullptr) return 0;
        out.CText(arg);
    }
    return out.Ok() ? out.Pos() : 0;
}

// The system message of a string id (chat packet 126/0).
size_t PackSysMsgID(uint8_t (&msg)[kChatPacketMax], uint32_t id, uint32_t code, uint32_t type,
                    const char* const (&args)[4], uint32_t param, uint32_t showMs, int32_t display,
                    int32_t option) {
    SByteWriter out(msg, sizeof msg);
    out.U8(kChatFamily).U8(kChatSysMsgId).U8(uint8_t(type)).U8(uint8_t(code)).U32(id).U32(param);
    out.U16(uint16_t(showMs)).U8(uint8_t(display)).U8(uint8_t(option));
    return PutArgs(out, args);
}

// The banner of a string id (chat packet 126/7), shown for whole seconds.
size_t PackShowBannerMsgID(uint8_t (&msg)[kChatPacketMax], uint32_t id, uint32_t seconds,
                           uint32_t bannerParam, const char* const (&args)[4], int32_t firstFlag,
                           int32_t secondFlag) {
    SByteWriter out(msg, sizeof msg);
    out.U8(kChatFamily).U8(kChatBannerId).U32(id).U16(uint16_t(seconds)).U32(bannerParam);
    out.U8(uint8_t(firstFlag)).U8(uint8_t(secondFlag));
    return PutArgs(out, args);
}

void ToMap(int32_t mapIndex, const uint8_t* msg, size_t len) {
    if (SMap* map = g_Maps.Get(mapIndex); map != nullptr && len != 0)
        map->MsgBroadCastMap(msg, unsigned(len));
}

}  // namespace

SWorldChatMgr::~SWorldChatMgr() = default;

void SWorldChatMgr::SysMsgToMap(int32_t mapIndex, const char* text, uint32_t code, uint32_t type) {
    SMap* map = g_Maps.Get(mapIndex);
    const size_t len = text != nullptr ? std::strlen(text) : 0;
    if (map == nullptr || len == 0 || len > kSysTextMax) return;
    uint8_t msg[kSysTextHead + kSysTextMax + 1];
    SByteWriter out(msg, sizeof msg);
    out.U8(kChatFamily).U8(kChatSysText).U8(uint8_t(type)).U8(uint8_t(code)).U8(0).U8(1);
    map->MsgBroadCastMap(msg, unsigned(out.CText(std::string_view(text, len)).Pos()));
}

void SWorldChatMgr::SysMsgIdTo(int32_t playerIndex, uint32_t stringId, int32_t code, int32_t type,
                               int32_t option) {
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    uint8_t msg[kChatPacketMax];
    const char* const args[4] = {"", "", "", ""};
    const size_t len = PackSysMsgID(msg, stringId, uint32_t(code), uint32_t(type), args, 0, kSysMsgIdShowMs,
                                    kSysMsgIdDisplay, option);
    if (len != 0) player->SendMsgToClient(msg, unsigned(len), 0);
}

void SWorldChatMgr::SysMsgIdToMap(int32_t mapIndex, uint32_t id, uint32_t code, uint32_t type) {
    uint8_t msg[kChatPacketMax];
    const char* const args[4] = {"", "", "", ""};
    ToMap(mapIndex, msg, PackSysMsgID(msg, id, code, type, args, 0, kSysMsgIdShowMs, kSysMsgIdDisplay, 0));
}

void SWorldChatMgr::ShowBannerToMap(int32_t mapIndex, uint32_t id, uint32_t showMs, uint32_t bannerParam,
                                    const char* text1, const char* text2, const char* text3,
                                    const char* text4, int32_t firstFlag, int32_t display, int32_t option,
                                    uint32_t param, int32_t secondFlag) {
    uint8_t msg[kChatPacketMax];
    const char* const args[4] = {text1, text2, text3, text4};
    const size_t len =
        display == kDisplayBanner
            ? PackShowBannerMsgID(msg, id, showMs / 1000, bannerParam, args, firstFlag, secondFlag)
            : PackSysMsgID(msg, id, 0, 0, args, param, showMs, display, option);
    ToMap(mapIndex, msg, len);
}

void SWorldChatMgr::HideBannerToMap(int32_t mapIndex) {
    uint8_t msg[64];
    const int32_t len = SS2CRPCPackHeader("HideBaner", msg, int32_t(sizeof msg));
    if (len > 0) ToMap(mapIndex, msg, size_t(len));
}

void SWorldSendSocietyMsg(int32_t playerIndex, int32_t code, int32_t option) {
    const SStringRes* res = SGetStringRes();
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->SysMsgIdTo(playerIndex, res != nullptr ? res->SocietyStringID(code) : 0, code, kSocietyMsgType,
                         option);
}
