#include "social/zor_cplayerchater.h"

#include <cstring>

#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"

namespace {

// The world's chat module and its system message from the center.
constexpr uint8_t kWorldChatModule = 5;
constexpr uint8_t kChatSys = 3;

}  // namespace

bool SCPlayerChater::SysMsgID(uint32_t id, int32_t code, int32_t type, uint32_t viaPlayer, int32_t option) {
    if (id == 0) return false;
    uint8_t msg[kSysMsgLen];
    return Send(msg, sizeof msg, id, code, type, viaPlayer, option);
}

bool SCPlayerChater::SysMsg(const char* text, uint32_t code, uint32_t type, uint32_t viaPlayer,
                            int32_t option) {
    const size_t len = text != nullptr ? std::strlen(text) : 0;
    if (len == 0 || len > kSysTextMax) return false;
    uint8_t msg[kSysMsgLen + kSysTextMax + 1];
    SByteWriter(msg, sizeof msg).Seek(kSysMsgLen).CText(std::string_view(text, len));
    return Send(msg, uint32_t(kSysMsgLen + len + 1), 0, int32_t(code), int32_t(type), viaPlayer, option);
}

bool SCPlayerChater::Send(uint8_t* msg, uint32_t len, uint32_t id, int32_t code, int32_t type,
                          uint32_t viaPlayer, int32_t option) {
    if (m_Owner == nullptr || m_Owner->GetID() == 0) return false;
    const uint32_t playerId = m_Owner->GetID();
    SByteWriter(msg, len)
        .U8(kWorldChatModule)
        .U8(kChatSys)
        .U32(playerId)
        .U32(id)
        .U8(static_cast<uint8_t>(code))
        .U8(static_cast<uint8_t>(type))
        .U8(static_cast<uint8_t>(option));
    if (viaPlayer != 0) return m_Owner->SendMsgToPlayerWorld(msg, len);
    return m_Owner->GetWorldID() >= 1 && SSendMsgToWorld(m_Owner->GetWorldID(), msg, len);
}
