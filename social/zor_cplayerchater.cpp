/*
 * Builds system messages for the owning player and hands them on towards his world. Both public
 * methods leave room for the 13-byte header at the front of a local buffer; Send then fills that
 * header and picks the route.
 */
#include "social/zor_cplayerchater.h"

#include <cstring>

#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "social/zor_chatproto.h"

bool SCPlayerChater::SysMsgID(uint32_t id, int32_t code, int32_t type, uint32_t viaPlayer, int32_t option) {
    if (id == 0) return false;
    uint8_t msg[kSysMsgLen];
    return Send(msg, sizeof msg, id, code, type, viaPlayer, option);
}

bool SCPlayerChater::SysMsg(const char* text, uint32_t code, uint32_t type, uint32_t viaPlayer,
                            int32_t option) {
    // Scanning one byte past the limit is enough to tell 255 characters from a text that is too
    // long.
    const size_t len = text != nullptr ? strnlen(text, kSysTextMax + 1) : 0;
    if (len == 0 || len > kSysTextMax) return false;
    uint8_t msg[kSysMsgLen + kSysTextMax + 1];
    SByteWriter(msg + kSysMsgLen, len + 1).CText(text);
    // Id 0 goes only with literal text, as SysMsgID refuses it. The text "abc" makes 13 + 3 + 1 =
    // 17 bytes.
    return Send(msg, uint32_t(kSysMsgLen + len + 1), 0, int32_t(code), int32_t(type), viaPlayer, option);
}

bool SCPlayerChater::Send(uint8_t* msg, uint32_t len, uint32_t id, int32_t code, int32_t type,
                          uint32_t viaPlayer, int32_t option) {
    if (m_Owner == nullptr || m_Owner->GetID() == 0) return false;
    SByteWriter(msg, kSysMsgLen)
        .U8(chatproto::kCenterModule)
        .U8(chatproto::kCSys)
        .U32(m_Owner->GetID())
        .U32(id)
        .U8(uint8_t(code))
        .U8(uint8_t(type))
        .U8(uint8_t(option));
    // viaPlayer is only tested against 0 here; its value is not sent.
    if (viaPlayer != 0) return m_Owner->SendMsgToPlayerWorld(msg, len);
    return m_Owner->GetWorldID() >= 1 && SSendMsgToWorld(m_Owner->GetWorldID(), msg, len);
}
