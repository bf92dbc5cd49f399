#include "itemlist/zor_playeritemlist.h"

#include <cstring>
#include <vector>

#include "item/zor_itemmgr.h"
#include "player/zor_player.h"

namespace {

constexpr int kTreasureNameChars = kTreasureNameSize - 1;
constexpr int kTreasureMsgHead = 21;

void SendToOwner(int32_t playerIndex, const std::vector<uint8_t>& msg) {
    if (SPlayer* player = g_Players.Get(playerIndex))
        player->SendMsgToClient(msg.data(), uint32_t(msg.size()), 0);
}

}  // namespace

void SPlayerItemList::ProcessTreasureMsg(const uint8_t* data, int32_t length) {
    const int n = data[20];
    std::vector<uint8_t> msg(size_t(kTreasureMsgHead + kTreasureEntrySize * n), 0);
    msg[0] = kS2CTreasureResult;
    const auto* name = reinterpret_cast<const char*>(data + 2);
    memcpy(&msg[1], name, strnlen(name, kTreasureNameChars));
    msg[18] = data[19];
    msg[19] = uint8_t(n);
    msg[20] = data[21];
    memcpy(&msg[kTreasureMsgHead], data + kTreasureHeadSize, size_t(length - kTreasureHeadSize));
    SendToOwner(m_PlayerIndex, msg);
}

void SPlayerItemList::ProcessSecretShop(const uint8_t* data, int32_t length) {
    const int n = data[2];
    std::vector<uint8_t> msg(size_t(kSecretShopHeadSize + kSecretShopOfferSize * n), 0);
    msg[0] = kS2CSecretShop;
    msg[1] = uint8_t(n);
    memcpy(&msg[2], data + kSecretShopHeadSize, size_t(length - kSecretShopHeadSize));
    SendToOwner(m_PlayerIndex, msg);
}
