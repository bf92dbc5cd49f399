/*
 * Answers what a player's VIP level and value card entitle it to, and hands out the VIP gifts.
 * Calls that need the player look it up by index and do nothing, or give a neutral value, when it
 * is not found. A gift request passes the state, template and room checks before the item is
 * added; only then is the drawn bit synced and stored for the account. The value-card bits gate
 * the card's status and the direct receiving of tasks, while the bonus calls pass straight on to
 * the fatigue and instance facets.
 */
#include "player/zor_playeribprovider.h"

#include "db/zor_dbprocs.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_itempos.h"
#include "player/zor_player.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_tasktables.h"
#include "task/zor_vipcfg.h"

namespace {

constexpr int32_t kGiftBits = 32;
// How a VIP gift enters the bag and the log.
constexpr int32_t kGiftAddReason = 18;
constexpr int32_t kGiftLogReason = 167;

}  // namespace

int32_t SPlayerIBProvider::GetVipLv() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? player->GetVipLv() : 0;
}

int32_t SPlayerIBProvider::GetVipMaxLv() const {
    const SVIPCfg* vip = SGetVipCfg();
    if (vip == nullptr) return 0;
    // n is both the row being tested and the count so far: rows enabled, enabled, disabled,
    // enabled give 2.
    int32_t n = 0;
    while (n < vip->GetRowNum() && vip->GetInt(n, kVipEnable) != 0) ++n;
    return n;
}

int32_t SPlayerIBProvider::IsVipLvEnable(int32_t lv) const {
    const SVIPCfg* vip = SGetVipCfg();
    // Level lv sits in row lv - 1. A missing table gives -1, which stays distinct from the 0 of a
    // disabled level.
    return vip != nullptr ? vip->GetInt(lv - 1, kVipEnable) : -1;
}

int32_t SPlayerIBProvider::GetVipScoreLine(int32_t lv) const {
    const SVIPCfg* vip = SGetVipCfg();
    return vip != nullptr ? vip->GetInt(lv - 1, kVipScore) : -1;
}

const char* SPlayerIBProvider::GetVipGiftDesc(int32_t lv, int32_t k) const {
    const SVIPCfg* vip = SGetVipCfg();
    if (vip == nullptr || k < 0 || k >= kVipDescNum) return "";
    return vip->GetStr(lv - 1, kVipDescFirst + k);
}

SItem* SPlayerIBProvider::GetVipGift(int32_t row) const {
    const SVIPCfg* vip = SGetVipCfg();
    SItemMgr* items = SGetItemMgr();
    SItemTemplateId id;
    if (vip == nullptr || items == nullptr || !SItemTemplateStr2Id(vip->GetStr(row, kVipAwardItem), id))
        return nullptr;
    return items->GetDescItem(id.genre, id.detailType, id.particular, id.level);
}

int32_t SPlayerIBProvider::GetVipGiftState(int32_t n) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // The range test comes before the shift below, since shifting a 32-bit value by 32 or more, or
    // by a negative count, is undefined.
    if (player == nullptr || n < 0 || n >= kGiftBits || n + 1 > GetVipLv()) return gift_nogained;
    // The shift binds tighter than the mask. With drawn bits 5 (binary 101) and VIP level 3, gifts
    // 0 and 2 are taken and gift 1 can still be taken.
    return (uint32_t(player->GetSyncAttr(kSyncVipGifts)) >> n & 1u) != 0 ? gift_gained : gift_cangained;
}

void SPlayerIBProvider::ReqVipGift(int32_t n) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SVIPCfg* vip = SGetVipCfg();
    SItemTemplateId id;
    // The state check also guarantees that n lies in 0..31 and that the level is reached, so a
    // repeated request for a drawn gift ends here.
    if (GetVipGiftState(n) != gift_cangained || player == nullptr || player->GetNpc() == nullptr ||
        vip == nullptr || !SItemTemplateStr2Id(vip->GetStr(n, kVipAwardItem), id))
        return;
    if (player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) <= 0) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgBagFull);
        return;
    }
    // A cell can parse and still name the all-zero template, which stands for no item; the drawn
    // bit then stays clear.
    if (id.genre == 0 && id.detailType == 0 && id.particular == 0 && id.level == 0) return;
    // A gift the bag did not take stays to be taken.
    if (!player->SysAddItem(id.genre, id.detailType, id.particular, id.level, 1, kGiftAddReason,
                            kGiftLogReason, 0, 1, 0, 0, -1, -1, -1))
        return;
    // The new bit is merged into the whole mask, because the whole mask is what gets synced and
    // stored: bits 1 with gift 2 become 5. The unsigned shift keeps bit 31 well defined.
    const int32_t drawn = int32_t(uint32_t(player->GetSyncAttr(kSyncVipGifts)) | 1u << (n % kGiftBits));
    player->ChgSyncAttr(kSyncVipGifts, drawn, 1);
    const SCWPlayerShrData* shr = player->GetShrData();
    SDBSetAccountDrawFlag(uint32_t(shr != nullptr ? shr->GetCenterShrIData(player_shrc_acc_id) : 0), drawn,
                          nullptr, 0, player->GetDataSvr());
}

bool SPlayerIBProvider::ChkVCardFunc(int32_t bits) const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    // One shared bit is enough: asking for 3 succeeds when either function 1 or function 2 is on.
    return player != nullptr && (player->GetSyncAttr(kSyncVCardFunc) & bits) != 0;
}

void SPlayerIBProvider::EnableVCardFunc(uint32_t bits, int32_t on) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const uint32_t now = uint32_t(player->GetSyncAttr(kSyncVCardFunc));
    // Bits outside the request keep their value: with 3 set, switching off 1 leaves 2.
    player->ChgSyncAttr(kSyncVCardFunc, int32_t(on != 0 ? now | bits : now & ~bits), 1);
}

void SPlayerIBProvider::ReqOpenVIPCardUI(int32_t row) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SVCardCfg* cards = SGetVCardCfg();
    if (player == nullptr || cards == nullptr || !ChkVCardFunc(kVCardOpenUI)) return;
    if (const int32_t status = cards->GetInt(row, kVCardBuffId); status > 0)
        player->AddStatus(uint32_t(status));
}

void SPlayerIBProvider::ReqDirectRcv(uint32_t taskId) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const int row = STaskRow(taskId);
    // A value card receives only activity tasks directly.
    if (player == nullptr || tasks == nullptr || row < 0 ||
        tasks->GetInt(row, kTaskCategory) != tt_activity || !ChkVCardFunc(kVCardDirectRcv) ||
        !player->GetTask().CanRcv(taskId))
        return;
    player->GetSvrUIState().OpenTaskRecv(taskId, 0, "");
}

void SPlayerIBProvider::ModFatigueP(int32_t delta) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetFatigue().ModGiveExtP(delta);
}

void SPlayerIBProvider::ModInstExpP(int32_t delta, int32_t i) {
    // The instance facet takes the index first and the amount second, the reverse of this method's
    // order.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetInstanceAgent().ModExpP(i, delta);
}
