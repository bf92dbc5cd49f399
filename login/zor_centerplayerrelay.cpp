// The center player manager's part of the cross-server link (SCenterPlayerMgr,
// zor_centerplayermgr.h): an equipment view a world made for a viewer on another server goes
// to the war server, which hands it to the viewer's server, whose center gives it to the
// viewer's world; and what a link's loss means for the online records. Center core thread only.
#include <cstdint>

#include "login/zor_centerplayermgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_gcrosssvr.h"

namespace {

// Link message kinds of the view relay, and the room each relay builds its message in.
constexpr uint16_t kToWarSvr = 5;
constexpr uint16_t kToGameSvr = 7;
constexpr uint32_t kRelayRoom = 15360;

// The length field at offset at and the data after it, when the message holds them whole.
bool ViewData(const uint8_t* msg, uint32_t len, uint32_t at, uint32_t& dataLen) {
    if (msg == nullptr || len < at + 4) return false;
    dataLen = SByteReader(msg, len).At<uint32_t>(at);
    return dataLen <= len - at - 4;
}

}  // namespace

void SCenterPlayerMgr::TransViewEquipTo(const uint8_t* msg, uint32_t len) {
    uint32_t dataLen = 0;
    if (!ViewData(msg, len, 10, dataLen) || 15 + dataLen > kRelayRoom) return;
    SByteReader in(msg, len);
    uint8_t out[kRelayRoom];
    SByteWriter(out, sizeof out)
        .U16(kToWarSvr)
        .U8(0)
        .U32(in.At<uint32_t>(2))
        .U32(in.At<uint32_t>(6))
        .U32(dataLen)
        .Bytes(msg + 14, dataLen);
    SSendMsgToParentSvr(out, 15 + dataLen);
}

void SCenterPlayerMgr::ProcessGameSvrMsg(int32_t, const uint8_t* msg, uint32_t len) {
    if (msg != nullptr && len >= 3 && msg[2] == 0) ProcessGSViewEquipTo(msg, len);
}

void SCenterPlayerMgr::ProcessGSViewEquipTo(const uint8_t* msg, uint32_t len) {
    uint32_t dataLen = 0;
    if (!ViewData(msg, len, 11, dataLen) || 11 + dataLen > kRelayRoom) return;
    const SGCrossSvr* cross = SGetCrossSvr();
    SByteReader in(msg, len);
    const int32_t child = cross != nullptr ? cross->FindValidChildSvr(in.At<int32_t>(7)) : -1;
    if (child < 0) return;
    uint8_t out[kRelayRoom];
    SByteWriter(out, sizeof out).U16(kToGameSvr).U8(0).U32(in.At<uint32_t>(3)).U32(dataLen).Bytes(msg + 15, dataLen);
    SSendMsgToChildSvr(uint32_t(child), out, 11 + dataLen);
}

void SCenterPlayerMgr::ProcessWarSvrMsg(const uint8_t* msg, uint32_t len) {
    if (msg != nullptr && len >= 3 && msg[2] == 0) ProcessWSViewEquipTo(msg, len);
}

void SCenterPlayerMgr::ProcessWSViewEquipTo(const uint8_t* msg, uint32_t len) {
    uint32_t dataLen = 0;
    if (!ViewData(msg, len, 7, dataLen) || 10 + dataLen > kRelayRoom) return;
    const uint32_t viewerId = SByteReader(msg, len).At<uint32_t>(3);
    SCPlayer* viewer = FindPlayer(viewerId);
    if (viewer == nullptr) return;
    uint8_t out[kRelayRoom];
    SByteWriter(out, sizeof out).U8(3).U8(2).U32(viewerId).U32(dataLen).Bytes(msg + 11, dataLen);
    viewer->SendMsgToPlayerWorld(out, 10 + dataLen);
}

void SCenterPlayerMgr::OnParentDisconnect() {
    for (const auto& [id, player] : m_Players) player->OnParentDisconnect();
}

void SCenterPlayerMgr::OnChildSvrDisconnect(int32_t child) {
    for (const auto& [id, player] : m_Players)
        if (player->GetShrData()->GetCenterShrIData(player_shrc_data_svr) == child)
            player->WorldExcScript("GM:KickPlayer(Me)");
}
