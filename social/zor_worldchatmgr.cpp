#include "social/zor_worldchatmgr.h"

#include <cstring>

#include "map/zor_map.h"
#include "player/zor_player.h"
#include "server/zor_scriptrpc.h"

namespace {

constexpr uint8_t kChatFamily = 126;
constexpr uint8_t kChatSysMsgId = 0;
constexpr uint8_t kChatSysText = 1;
constexpr uint8_t kChatBannerId = 7;
constexpr size_t kSysTextMax = 255;
constexpr size_t kSysTextHead = 6;
constexpr size_t kSysMsgIdHead = 16;
constexpr size_t kBannerHead = 14;
constexpr size_t kChatPacketMax = 1024;
constexpr int32_t kDisplayBanner = 3;
constexpr uint32_t kSysMsgIdShowMs = 2000;
constexpr int32_t kSysMsgIdDisplay = 1;

void PutU16(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
}

void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// Appends the four argument strings with their NULs after head bytes; the packet length, or 0
// when a string is missing or the packet would pass 1024 bytes.
size_t PutArgs(uint8_t (&msg)[kChatPacketMax], size_t head, const char* const (&args)[4]) {
    size_t at = head;
    for (const char* arg : args) {
        if (arg == nullptr) return 0;
        const size_t len = std::strlen(arg) + 1;
        if (at + len > kChatPacketMax) return 0;
        std::memcpy(msg + at, arg, len);
        at += len;
    }
    return at;
}

// The system message of a string id (chat packet 126/0).
size_t PackSysMsgID(uint8_t (&msg)[kChatPacketMax], uint32_t id, uint32_t code, uint32_t type,
                    const char* const (&args)[4], uint32_t param, uint32_t showMs, int32_t display,
                    int32_t option) {
    msg[0] = kChatFamily;
    msg[1] = kChatSysMsgId;
    msg[2] = uint8_t(type);
    msg[3] = uint8_t(code);
    PutU32(msg + 4, id);
    PutU32(msg + 8, param);
    PutU16(msg + 12, showMs);
    msg[14] = uint8_t(display);
    msg[15] = uint8_t(option);
    return PutArgs(msg, kSysMsgIdHead, args);
}

// The banner of a string id (chat packet 126/7), shown for whole seconds.
size_t PackShowBannerMsgID(uint8_t (&msg)[kChatPacketMax], uint32_t id, uint32_t seconds,
                           uint32_t bannerParam, const char* const (&args)[4], int32_t firstFlag,
                           int32_t secondFlag) {
    msg[0] = kChatFamily;
    msg[1] = kChatBannerId;
    PutU32(msg + 2, id);
    PutU16(msg + 6, seconds);
    PutU32(msg + 8, bannerParam);
    msg[12] = uint8_t(firstFlag);
    msg[13] = uint8_t(secondFlag);
    return PutArgs(msg, kBannerHead, args);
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
    uint8_t msg[kSysTextHead + kSysTextMax + 1] = {
        kChatFamily, kChatSysText, uint8_t(type), uint8_t(code), 0, 1};
    std::memcpy(msg + kSysTextHead, text, len + 1);
    map->MsgBroadCastMap(msg, unsigned(kSysTextHead + len + 1));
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
