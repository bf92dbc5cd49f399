/*
 * Passes item notices between worlds and steps a shared level up and down. ProcessWorldMsg
 * forwards treasure notices directly, while secret-shop notices wait in m_Cache until the timer
 * drives Active, which sends them and then looks at the level. The level and its direction live in
 * the shared data slots, so only the two timestamps and the cache belong to this object.
 */
#include "center/zor_centeritemmgr.h"

#include <algorithm>
#include <cstring>

#include "item/zor_itemcfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;

// The timer hands back the pointer given by Init, so both must mean the same class.
void OnTick(void* self) {
    static_cast<SCenterItemMgr*>(self)->Active();
}

}  // namespace

SCenterItemMgr::~SCenterItemMgr() = default;

bool SCenterItemMgr::Init() {
    m_LevelTime = m_ShopTime = SUnixTimeStamp();
    m_Cache.clear();
    return SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SCenterItemMgr::ProcessWorldMsg(uint32_t, const uint8_t* msg, int32_t len) {
    if (msg == nullptr || len < 2) return;
    if (msg[1] == kSubTreasure) ProcessTreasureMsg(msg, uint32_t(len));
    if (msg[1] == kSubSecretShop) ProcessSecretShopInfo(msg, uint32_t(len));
}

void SCenterItemMgr::ProcessTreasureMsg(const uint8_t* msg, uint32_t len) {
    if (len < kTreasureHead) return;
    // A count beyond the records the message holds is cut to them.
    const uint32_t n = std::min({uint32_t(msg[20]), kTreasureMax, (len - kTreasureHead) / kTreasureRecord});
    std::vector<uint8_t> out(kTreasureHead + kTreasureRecord * n);
    std::memcpy(out.data(), msg, kTreasureHead);
    out[0] = kWorldModule;
    out[1] = kSubTreasure;
    // Ends the name at byte 18 (2 + 17 - 1), whatever the sending world put there.
    out[2 + kNameLen - 1] = 0;
    out[20] = uint8_t(n);
    std::memcpy(out.data() + kTreasureHead, msg + kTreasureHead, kTreasureRecord * n);
    SSendMsgToWorld(kAllWorlds, out.data(), uint32_t(out.size()));
}

void SCenterItemMgr::ProcessSecretShopInfo(const uint8_t* msg, uint32_t len) {
    // 42 bytes is the head plus one record, so the subtraction below cannot wrap.
    if (len < kShopMin) return;
    SByteReader head(msg, len);
    SPlayerSecretItemInfo info = {};
    head.Skip(2).Text(info.name, kNameLen);
    info.kind = head.U8();
    const uint32_t n = std::min(uint32_t(head.U16()), (len - kShopHead) / kShopRecord);
    for (uint32_t i = 0; i < n; ++i) {
        SByteReader rec(msg + kShopHead + kShopRecord * i, kShopRecord);
        // Name and kind stay from the head; only the item and values change per record.
        info.item = rec.U16();
        rec.Skip(2);
        for (uint32_t& v : info.values) v = rec.U32();
        m_Cache.push_back(info);
    }
    OnCacheItemCntChg();
}

void SCenterItemMgr::Active() {
    OnSecretShopLoop();
    OnChgShrData();
}

void SCenterItemMgr::OnSecretShopLoop() {
    const uint32_t now = SUnixTimeStamp();
    if (now - m_ShopTime < kShopGap) return;
    SendSecretShopInfoToWorld();
    // Moves on even when the cache was empty, so a later notice waits for the next 5-second step.
    m_ShopTime = now;
}

void SCenterItemMgr::SendSecretShopInfoToWorld() {
    if (m_Cache.empty()) return;
    const uint32_t n = std::min(uint32_t(m_Cache.size()), kShopOutMax);
    uint8_t msg[3 + kShopOutRecord * kShopOutMax] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kSubSecretShop).U8(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) {
        const SPlayerSecretItemInfo& e = m_Cache[i];
        out.Text(e.name, kNameLen).U8(e.kind).U16(e.item);
        for (uint32_t v : e.values) out.U32(v);
    }
    SSendMsgToWorld(kAllWorlds, msg, 3 + kShopOutRecord * n);
    m_Cache.clear();
}

void SCenterItemMgr::OnChgShrData() {
    SItemCfg* cfg = SGetItemCfg();
    const uint32_t now = SUnixTimeStamp();
    if (cfg == nullptr ||
        int64_t(now - m_LevelTime) < cfg->GetInt(kItemCommonVar, kItemUpgradeRefreshInterval))
        return;
    m_LevelTime = now;
    int32_t level = SGetCenterComShrData(kLevelSlot);
    if (SGetCenterComShrData(kRisingSlot) != 0) {
        // Turns at the ends without repeating them: rising from 3 gives 4, then 3, 2, 1, 0, 1.
        if (++level > kTopLevel) {
            level = kTopLevel - 1;
            SChgCenterComShrData(kRisingSlot, 0);
        }
    } else if (--level < 0) {
        level = 1;
        SChgCenterComShrData(kRisingSlot, 1);
    }
    SChgCenterComShrData(kLevelSlot, level);
}
