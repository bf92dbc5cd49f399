#include "social/zor_worldchatmgr.h"

#include <cstring>

#include "map/zor_map.h"

namespace {

constexpr uint8_t kChatFamily = 126;
constexpr uint8_t kChatSysText = 1;
constexpr size_t kSysTextMax = 255;
constexpr size_t kSysTextHead = 6;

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
