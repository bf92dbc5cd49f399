// The power list's offering NPCs (offers for bound money, paid rouses), its extra store
// (taking and selling entries), the fragment shop, the script gift and the batch requests.
#include "db/log/zor_logicloghelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerdropmgr.h"
#include "pet/zor_powerproto.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_wplayerantienthral.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "server/zor_worldcore.h"
#include "social/zor_wplayerchater.h"

using namespace Powerdef;

void SPowerLogEvent(int32_t playerIndex, int32_t event, uint32_t templateId, int32_t value);
int32_t SPowerQuality(uint32_t templateId);

namespace {

// Offer rolls are drawn with this range, and the same roll is compared with the drop ranges and
// the rouse probabilities, so those table values share its scale.
constexpr int32_t kRollRange = 10000;
// The bound is inclusive: on a first offer roll 8000 wakes the next NPC, while 8001 leaves it
// asleep and sets the pending marks.
constexpr int32_t kFirstWakeRoll = 8000;
// The first-offer rule holds for indexes 0..2; from index 3 on the rouse probabilities decide even
// a first offer.
constexpr int32_t kFirstWakeLastIndex = 2;
constexpr int32_t kLogEventGainPower = 291;
constexpr int32_t kLogEventRmvPower = 292;
constexpr int32_t kGainByOffer = 1;
constexpr int32_t kGainByShop = 2;
constexpr int32_t kGainByScript = 3;
constexpr int32_t kRmvBySale = 1;
constexpr int32_t kMoneyReasonOffer = 288;
constexpr int32_t kMoneyReasonSale = 287;
constexpr uint32_t kMsgShowMs = 2000;
// ProcessAllOffer moves up after an offer and down after a refusal, so its index alone does not
// bound the loop; this count does.
constexpr int32_t kAllOfferSteps = 80;

// The Check methods return 0 for a request that may go ahead, else one of these codes, which the
// Req methods hand to SendErrorMsg.
enum SOfferErr : int32_t {
    kErrArgs = 1,
    kErrFull = 2,
    kErrAsleep = 4,
    kErrAwake = 5,
    kErrMoney = 6,
    kErrPay = 7,
    kErrNoSale = 11,
    kErrFragments = 12,
    kErrRouseLimit = 16,
};

// NPC ids start at 1 and id n lies in row n - 1. Id 0 becomes row -1, which gives an invalid row.
STabRowQueryer NpcRow(uint32_t npcId) {
    return SPowerNpcCfgQueryer(npcId >= 1 ? int32_t(npcId - 1) : -1);
}

}  // namespace

// ---- NPC records

void SPlayerPowerList::NpcInit() {
    m_Npcs[0] = SPowerNpc{1, 1, 0, 1, 0};
    for (int32_t k = 1; k < kPowerNpcNum; ++k) {
        // Each id comes from the rouse id of the NPC before it, so the records must be filled in
        // index order. A record left with id 0 fails NpcReady and can neither offer nor be roused.
        const int32_t next = NpcRow(m_Npcs[k - 1].npcId).GetInt(kPowerNpcRouseId);
        m_Npcs[k] = SPowerNpc{next > 0 ? uint32_t(next) : 0u, 0, 0, 1, 0};
    }
}

// Wakes or puts to sleep one NPC and tells the client. Waking uses up the pending mark, and
// falling asleep ends the paid state. An unchanged flag returns at once, without a message or a
// dirty mark.
void SPlayerPowerList::SetNpcCanOffer(int32_t index, uint32_t flag) {
    if (index < 0 || index >= kPowerNpcNum || m_Npcs[index].canOffer == flag) return;
    SPowerNpc& npc = m_Npcs[index];
    npc.canOffer = flag;
    if (flag != 0)
        npc.pending = 0;
    else
        npc.roused = 0;
    SetDirtyFlag();
    uint8_t msg[kPowerMsgNpcSize];
    SByteWriter(msg, sizeof msg)
        .U8(kPowerMsgType)
        .U8(power_msg_npc)
        .U8(uint8_t(index))
        .U8(uint8_t(flag))
        .U8(uint8_t(npc.roused));
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
}

bool SPlayerPowerList::NpcReady(int32_t index) const {
    return Owner() != nullptr && index >= 0 && index < kPowerNpcNum && m_Npcs[index].npcId >= 1;
}

// ---- offering

int32_t SPlayerPowerList::GetOfferNpcCost(int32_t index) const {
    if (index < 0 || index >= kPowerNpcNum) return -1;
    // With a free count of 3, offers made at counts 0, 1 and 2 cost nothing and the one at count 3
    // is the first to pay the row's price. A caller must rule out the -1 of a missing row itself,
    // because it would pass a plain comparison with the money held.
    if (int32_t(m_Attr[powerlist_offer_cnt]) < SPowerCommon(0, kPowerFreeCnt)) return 0;
    const STabRowQueryer row = NpcRow(m_Npcs[index].npcId);
    return row.IsValid() ? row.GetInt(kPowerNpcRouseVocherCost) : -1;
}

int32_t SPlayerPowerList::CheckOfferNpcExc(int32_t index) const {
    if (!NpcReady(index)) return kErrArgs;
    if (m_Npcs[index].canOffer == 0) return kErrAsleep;
    if (!NpcRow(m_Npcs[index].npcId).IsValid()) return kErrArgs;
    if (Owner()->GetItemList().GetItemboxBindMoney() < GetOfferNpcCost(index)) return kErrMoney;
    if (int32_t(m_ExStore.size()) >= kPowerExStoreMax) return kErrFull;
    return 0;
}

void SPlayerPowerList::ReqOfferNpc(int32_t index) {
    if (const int32_t code = CheckOfferNpcExc(index); code != 0) {
        SendErrorMsg(code);
        return;
    }
    // Until the list is loaded a valid request is dropped without an error.
    if (m_Loaded != 0) DoOfferNpc(index);
}

// Draws a template, takes the price, stores the result and then settles who is awake. Returns 1
// only for a completed offer. It tests the NPC, row and price again, so it does not depend on the
// caller's check alone.
int32_t SPlayerPowerList::DoOfferNpc(int32_t index) {
    if (!NpcReady(index) || m_Npcs[index].canOffer == 0) return 0;
    SPlayer* player = Owner();
    SPowerNpc& npc = m_Npcs[index];
    const STabRowQueryer row = NpcRow(npc.npcId);
    // The price is taken before the offer count goes up at the end, so the last free offer is
    // still free.
    const int32_t price = GetOfferNpcCost(index);
    SPowerDropMgr* drops = SGetPowerDropMgr();
    const SPowerDropRule* rule = drops != nullptr ? drops->GetPowerDropRule(int32_t(npc.npcId)) : nullptr;
    if (!row.IsValid() || price < 0 || price > player->GetItemList().GetItemboxBindMoney() || rule == nullptr)
        return 0;
    // One roll decides both the drawn template and whether the next NPC wakes, so the two outcomes
    // are linked.
    const int32_t roll = SLogicRand(kRollRange);
    const uint32_t templateId = rule->RandomPower(roll, npc.roused, npc.firstOffer);
    // A roll that no drop row holds ends here, before anything is paid.
    if (templateId == 0) return 0;
    if (!player->BindPay(price, kMoneyReasonOffer, 0) || !AddToExStore(templateId)) return 0;
    // The last NPC has no successor, and a successor already awake keeps its state.
    if (index + 1 < kPowerNpcNum && m_Npcs[index + 1].canOffer == 0) {
        SPowerNpc& next = m_Npcs[index + 1];
        bool wake = false;
        // A pending mark from an earlier failed first offer makes this waking certain, whatever
        // the roll.
        if (next.pending != 0) {
            wake = true;
        } else if (npc.firstOffer != 0 && index <= kFirstWakeLastIndex) {
            if (roll <= kFirstWakeRoll) {
                wake = true;
            } else {
                // A failed first offer promises the way up to the next NPC. At index 1 with roll
                // 8500, NPCs 1 and 2 are marked: the next offer at 0 wakes 1 if it sleeps, and the
                // next at 1 wakes 2. A mark set on an awake NPC outlasts its falling asleep, since
                // only waking clears it.
                for (int32_t k = 1; k <= index + 1; ++k) m_Npcs[k].pending = 1;
                SetDirtyFlag();
            }
        } else if (npc.roused != 0) {
            wake = roll <= row.GetInt(kPowerNpcRouseProbabilityEx);
        } else {
            wake = roll <= row.GetInt(kPowerNpcRouseProbability);
        }
        if (wake) {
            SetNpcCanOffer(index + 1, 1);
            // The paid state travels up the chain with the waking. It has to be copied before this
            // NPC falls asleep below, as that clears its own flag.
            next.roused = npc.roused;
        }
    }
    // Cleared only now, because both the draw and the choice of waking rule read it.
    npc.firstOffer = 0;
    // An NPC that is not roused by default falls asleep after each offer and then needs a waking
    // from the NPC below or a paid rouse.
    if (row.GetInt(kPowerNpcIsDefaultRoused) == 0) SetNpcCanOffer(index, 0);
    ChgPowerListSyncAttr(powerlist_offer_cnt, m_Attr[powerlist_offer_cnt] + 1);
    SPowerLogEvent(m_Player, kLogEventGainPower, templateId, kGainByOffer);
    return 1;
}

// ---- rousing

int32_t SPlayerPowerList::GetRouseNpcCost(int32_t index) const {
    if (index < 0 || index >= kPowerNpcNum) return -1;
    const STabRowQueryer row = NpcRow(m_Npcs[index].npcId);
    if (!row.IsValid()) return -1;
    const int32_t done = int32_t(m_Attr[powerlist_rouse_cnt]);
    // The price rises with each rouse done: base 20, step 5 and 2 rouses done give 20 + 5 x 3 =
    // 35, or 17 while the count is still below the half-price limit. The sum is unsigned because
    // signed overflow would be undefined.
    const int32_t cost = int32_t(uint32_t(row.GetInt(kPowerNpcRouseIbCost)) +
                                 uint32_t(row.GetInt(kPowerNpcRouseCostParam)) * uint32_t(done + 1));
    return done < SPowerCommon(0, kPowerHalfcutRouseCnt) ? cost / 2 : cost;
}

int32_t SPlayerPowerList::CheckRouseNpcExc(int32_t index) const {
    if (!NpcReady(index)) return kErrArgs;
    if (m_Npcs[index].canOffer != 0) return kErrAwake;
    const STabRowQueryer row = NpcRow(m_Npcs[index].npcId);
    if (!row.IsValid()) return kErrArgs;
    // The count belongs to the whole list, so rouses of other NPCs use up this row's limit too. A
    // limit of 3 lets counts 0 to 2 through.
    if (row.GetInt(kPowerNpcRouseIbcntLimit) <= int32_t(m_Attr[powerlist_rouse_cnt])) return kErrRouseLimit;
    if (!Owner()->GetItemList().ChkReplaceCostIB(SPowerCommon(0, kPowerRouseCost), GetRouseNpcCost(index),
                                                 nullptr))
        return kErrPay;
    if (int32_t(m_ExStore.size()) >= kPowerExStoreMax) return kErrFull;
    return 0;
}

void SPlayerPowerList::ReqRouseNpc(int32_t index) {
    if (const int32_t code = CheckRouseNpcExc(index); code != 0) {
        SendErrorMsg(code);
        return;
    }
    DoRouseNpc(index);
}

// Only asks for the payment and leaves the NPC as it is; the waking and the count belong to
// OnCostIBByRouse.
void SPlayerPowerList::DoRouseNpc(int32_t index) {
    if (!NpcReady(index) || m_Npcs[index].canOffer != 0 || !NpcRow(m_Npcs[index].npcId).IsValid()) return;
    Owner()->GetItemList().ReqReplaceCostIB(kCostFuncRouse, SPowerCommon(0, kPowerRouseCost),
                                            GetRouseNpcCost(index), index, 0, 0, 0);
}

void SPlayerPowerList::OnCostIBByRouse(int32_t index) {
    // The payment has gone through: it counts even when the NPC woke meanwhile.
    if (!NpcReady(index)) return;
    const STabRowQueryer row = NpcRow(m_Npcs[index].npcId);
    if (!row.IsValid()) return;
    // Set before SetNpcCanOffer so that its message carries the paid state. The dirty mark is made
    // here as well, since that call returns early for an NPC already awake.
    m_Npcs[index].roused = 1;
    SetDirtyFlag();
    SetNpcCanOffer(index, 1);
    ChgPowerListSyncAttr(powerlist_rouse_cnt, m_Attr[powerlist_rouse_cnt] + 1);
    // A positive template id in the row adds a power on top of the waking.
    const int32_t gift = row.GetInt(kPowerNpcRouseIbTmpid);
    if (gift > 0) AddToExStore(uint32_t(gift));
}

// ---- the extra store

bool SPlayerPowerList::AddToExStore(uint32_t templateId) {
    // Entries are only appended, so the message needs the template id alone, whereas a removal
    // must name the position.
    if (templateId == 0 || Owner() == nullptr || int32_t(m_ExStore.size()) >= kPowerExStoreMax) return false;
    m_ExStore.push_back(templateId);
    SetDirtyFlag();
    uint8_t msg[kPowerMsgExAddSize];
    SByteWriter(msg, sizeof msg).U8(kPowerMsgType).U8(power_msg_exstore_add).U32(templateId);
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
    return true;
}

// The position must be a valid index, which both callers test first, as erasing outside the vector
// is undefined. Later entries move down by one, so positions beyond it no longer name the same
// entry after the call.
void SPlayerPowerList::EraseExStore(int32_t position) {
    m_ExStore.erase(m_ExStore.begin() + position);
    SetDirtyFlag();
    uint8_t msg[kPowerMsgExRmvSize];
    SByteWriter(msg, sizeof msg).U8(kPowerMsgType).U8(power_msg_exstore_rmv).U8(uint8_t(position));
    SSendMsgToPlayer(m_Player, msg, sizeof msg, 0);
}

int32_t SPlayerPowerList::CheckPickUpPower(int32_t position) const {
    if (position < 0 || position >= int32_t(m_ExStore.size())) return kErrArgs;
    // This test comes before the template is read, so a fragment too needs a store room that is
    // not full.
    if (m_Rooms[kPowerRoomStore].IsFull()) return kErrFull;
    const STabRowQueryer row = SPowerTemplateRow(m_ExStore[size_t(position)]);
    if (!row.IsValid() || (uint32_t(row.GetInt(kPowerTplFunctionFlag)) & powerfunc_canpickup) == 0)
        return kErrArgs;
    return 0;
}

void SPlayerPowerList::ReqPickUpPower(int32_t position, int32_t silent) {
    if (const int32_t code = CheckPickUpPower(position); code != 0) {
        // The batch passes silent = 1, so entries that cannot be picked up are skipped without an
        // error each.
        if (silent == 0) SendErrorMsg(code);
        return;
    }
    DoPickUpPower(position);
}

void SPlayerPowerList::DoPickUpPower(int32_t position) {
    if (Owner() == nullptr || position < 0 || position >= int32_t(m_ExStore.size())) return;
    const uint32_t templateId = m_ExStore[size_t(position)];
    const STabRowQueryer row = SPowerTemplateRow(templateId);
    if (!row.IsValid()) return;
    const int32_t type = row.GetInt(kPowerTplPowerType);
    if (type == power_type_normal) {
        // The entry leaves only once its power is placed.
        const int32_t slot = m_Rooms[kPowerRoomStore].FindFreePos();
        if (slot < 0 || AddToRoom(templateId, kPowerRoomStore, slot, 0, 1) == 0) return;
        EraseExStore(position);
        return;
    }
    EraseExStore(position);
    // A fragment takes no slot in a room; it adds one to the count that the fragment shop spends.
    if (type == power_type_fragment)
        ChgPowerListSyncAttr(powerlist_fragment_cnt, m_Attr[powerlist_fragment_cnt] + 1);
}

int32_t SPlayerPowerList::CheckSellPower(int32_t position, int32_t all) const {
    if (position < 0 || position >= int32_t(m_ExStore.size())) return kErrArgs;
    const STabRowQueryer row = SPowerTemplateRow(m_ExStore[size_t(position)]);
    if (!row.IsValid() || (uint32_t(row.GetInt(kPowerTplFunctionFlag)) & powerfunc_cansell) == 0)
        return kErrNoSale;
    // A batch sale takes nothing above white quality, so better powers have to be sold one by one.
    if (all != 0 && row.GetInt(kPowerTplQuality) > power_quality_white) return kErrNoSale;
    return 0;
}

void SPlayerPowerList::ReqSellPower(int32_t position, int32_t all) {
    if (const int32_t code = CheckSellPower(position, all); code != 0) {
        if (all == 0) SendErrorMsg(code);
        return;
    }
    DoSellPower(position);
}

void SPlayerPowerList::DoSellPower(int32_t position) {
    SPlayer* player = Owner();
    if (player == nullptr || position < 0 || position >= int32_t(m_ExStore.size())) return;
    // The id is copied first, because after the erase this position names the following entry or
    // none; the price row and the log still need it.
    const uint32_t templateId = m_ExStore[size_t(position)];
    const STabRowQueryer row = SPowerTemplateRow(templateId);
    if (!row.IsValid()) return;
    EraseExStore(position);
    const int32_t money = player->GetAntienthral().FilterMoneyGain(row.GetInt(kPowerTplSellPrice));
    if (money >= 1 && money <= 2147483646) player->BindEarn(money, kMoneyReasonSale, 0, 1);
    SPowerLogEvent(m_Player, kLogEventRmvPower, templateId, kRmvBySale);
}

// ---- the fragment shop and the script gift

int32_t SPlayerPowerList::CheckBuyPower(int32_t row) const {
    const STabRowQueryer shop = SPowerShopCfgQueryer(row);
    if (!shop.IsValid() || shop.GetInt(kPowerShopTempId) == 0) return kErrArgs;
    // Fragments are the shop's currency: a price equal to the count held is still accepted.
    if (shop.GetInt(kPowerShopPowerPrice) > int32_t(m_Attr[powerlist_fragment_cnt])) return kErrFragments;
    if (int32_t(m_ExStore.size()) >= kPowerExStoreMax) return kErrFull;
    return 0;
}

void SPlayerPowerList::ReqBuyPower(int32_t row) {
    if (const int32_t code = CheckBuyPower(row); code != 0) {
        SendErrorMsg(code);
        return;
    }
    DoBuyPower(row);
}

// The bought power goes to the extra store like an offered one, and has to be picked up from there
// before it lies in a room.
void SPlayerPowerList::DoBuyPower(int32_t row) {
    const STabRowQueryer shop = SPowerShopCfgQueryer(row);
    const int32_t price = shop.GetInt(kPowerShopPowerPrice);
    if (!shop.IsValid() || price > int32_t(m_Attr[powerlist_fragment_cnt])) return;
    ChgPowerListSyncAttr(powerlist_fragment_cnt, m_Attr[powerlist_fragment_cnt] - uint32_t(price));
    const uint32_t templateId = uint32_t(shop.GetInt(kPowerShopTempId));
    if (!AddToExStore(templateId)) return;
    if (SPlayer* player = Owner())
        player->GetChater().SysMsgToPlayer(kStrBought, kMsgShowMs, 0, 0,
                                           SPowerTemplateRow(templateId).GetStr(kPowerTplName), "", "", "", 0,
                                           1, 0, 0, 0, 0);
    SPowerLogEvent(m_Player, kLogEventGainPower, templateId, kGainByShop);
}

int32_t SPlayerPowerList::CheckAddToRoomEx(uint32_t templateId) const {
    if (Owner() == nullptr) return kErrArgs;
    if (m_Rooms[kPowerRoomStore].IsFull()) return kErrFull;
    if (!SPowerTemplateRow(templateId).IsValid()) return kErrArgs;
    return 0;
}

// Gives a template straight to the store room, past the extra store. Returns 1 when a normal power
// was placed or a fragment counted, and 0 otherwise. Only the placed power is logged.
int32_t SPlayerPowerList::ReqAddToRoomEx(uint32_t templateId) {
    if (const int32_t code = CheckAddToRoomEx(templateId); code != 0) {
        SendErrorMsg(code);
        return 0;
    }
    const int32_t slot = m_Rooms[kPowerRoomStore].FindFreePos();
    const int32_t type = SPowerTemplateRow(templateId).GetInt(kPowerTplPowerType);
    if (type == power_type_normal) {
        if (AddToRoom(templateId, kPowerRoomStore, slot, 0, 1) == 0) return 0;
        SPowerLogEvent(m_Player, kLogEventGainPower, templateId, kGainByScript);
        return 1;
    }
    if (type != power_type_fragment) return 0;
    ChgPowerListSyncAttr(powerlist_fragment_cnt, m_Attr[powerlist_fragment_cnt] + 1);
    return 1;
}

// ---- batches

void SPlayerPowerList::ReqAllPickUp(uint32_t flag) {
    if (m_ExStore.empty()) return;
    // Running from the back keeps the remaining positions right: taking out entry 4 moves only the
    // entries behind it, and 3 down to 0 stay where they are.
    for (int32_t position = int32_t(m_ExStore.size()) - 1; position >= 0; --position) {
        if (!m_Rooms[kPowerRoomStore].IsFull()) {
            ReqPickUpPower(position, 1);
        } else if (flag != 0) {
            break;
        } else {
            SendErrorMsg(kErrFull);
        }
    }
    if (flag != 0) SSendClientCall(m_Player, "APUFinsh", flag);
}

void SPlayerPowerList::ReqAllSell(uint32_t flag) {
    if (m_ExStore.empty()) return;
    // Backwards for the same reason as in ReqAllPickUp; the 1 selects the batch rules, which skip
    // unsaleable entries silently.
    for (int32_t position = int32_t(m_ExStore.size()) - 1; position >= 0; --position)
        ReqSellPower(position, 1);
    if (flag != 0) SSendClientCall(m_Player, "ASFinsh", flag);
}

void SPlayerPowerList::ProcessAllOffer(const uint8_t* data, int32_t length) {
    SPlayer* player = Owner();
    if (player == nullptr || data == nullptr || length < 3) return;
    // The request's third byte picks the mode: 0 stops with a message on a hindrance, other values
    // run on quietly and report the end to the client.
    const uint32_t flag = data[2];
    int32_t k = kPowerNpcNum - 1;
    // Starts at the top NPC and steps down to the highest one that can offer. After an offer it
    // tries the next one up, which may just have woken. With only NPC 0 awake it descends to 0,
    // offers, tries 1, and returns to 0 if 1 still sleeps.
    for (int32_t step = 0; step < kAllOfferSteps && k >= 0 && k < kPowerNpcNum; ++step) {
        const int32_t code = CheckOfferNpcExc(k);
        if (code == 0) {
            // In mode 0 the batch stops on reaching an awake top NPC and names it to the player,
            // without spending its offer. On the very first step it does offer, so a batch begun
            // there is not blocked.
            if (k == kPowerNpcNum - 1 && step != 0 && flag == 0) {
                const char* name = NpcRow(m_Npcs[kPowerNpcNum - 1].npcId).GetStr(kPowerNpcName);
                player->GetChater().SysMsgToPlayer(kStrAllOfferStop, kMsgShowMs, 0, 0, name, "", "", "", 0, 1,
                                                   0, 0, 0, 0);
                return;
            }
            ReqOfferNpc(k);
            if (k <= kPowerNpcNum - 2) ++k;
        } else if (flag == 0) {
            // A full store or too little money ends mode 0 at once, while a sleeping NPC only
            // moves the search down.
            if (code == kErrFull || code == kErrMoney) {
                SendErrorMsg(code);
                return;
            }
            --k;
        } else {
            // Here only a full store ends the run. Too little money steps down, since prices come
            // from each NPC's own row and a lower one may still be affordable.
            if (code == kErrFull) break;
            --k;
        }
    }
    if (flag != 0) SSendClientCall(m_Player, "AOFinsh", flag);
}
