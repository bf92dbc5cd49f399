/*
 * Runs a player's stall from both sides: the same object sells when its state is kSelling and
 * looks at another player's stall when it is kViewing. The goods and creatures on sale stay in the
 * owner's own lists, locked, while the stall keeps their ids and prices. A viewer holds the
 * seller's id and the seller holds the viewers' indexes, and both are looked up again at each use.
 * A purchase runs on the buyer's object, which reaches the seller's stall through that id, checks
 * money and room, takes payment, and then moves the goods. Closing a stall unlocks what was listed
 * and closes its viewers too.
 */
#include "itemlist/zor_playersale.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "item/zor_inventory.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturetransfer.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_strutil.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_textfilter.h"

namespace {

// Tested as a bit mask: flags of 6 contain it, since 6 & 4 is 4, and flags of 3 do not.
constexpr int32_t kFlagSaleAllowed = 4;  // bit of the synced flags the scripts set where stalls are allowed
constexpr uint32_t kFigureRideSlot = 6;
constexpr int32_t kRemoveReasonSold = 5;
constexpr int32_t kDestroyReasonSold = 14;
constexpr char kFilterFill = '*';
// Lies below INT32_MAX, 2147483647, so a total that passes this limit can be cast to int32_t for
// Pay and Earn.
constexpr int64_t kMostTotal = 2000000000;

// Copies a text into a field of size bytes, cut to fit and always terminated.
void CopyText(char* to, size_t size, const char* from) {
    if (from == nullptr) from = "";
    SStrCopyCut(to, size, from, strlen(from));
}

// The table's text with its "%s" and "%d" marks filled in order by the texts given; the text is
// never used as a format, so a role name holding '%' stays as it is.
std::string Fill(const char* format, std::initializer_list<std::string> values) {
    std::string text = format != nullptr ? format : "";
    size_t from = 0;
    for (const std::string& value : values) {
        const size_t s = text.find("%s", from), d = text.find("%d", from);
        // npos is the largest size_t, so the smaller value is the nearer mark, or the one that
        // exists. When neither exists, at is npos and the remaining values are dropped.
        const size_t at = s < d ? s : d;
        if (at == std::string::npos) break;
        text.replace(at, 2, value);
        // The search goes on behind the inserted text, so marks inside a value are not filled.
        // With "%s paid %d", the values "A%d" and "5" give "A%d paid 5".
        from = at + value.size();
    }
    return text;
}

// Indexes are kept for longer than a player may stay, so each one is turned into a player here and
// dropped if that player is no longer valid.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

void SPlayerSale::Init(int32_t ownerIndex) {
    SPlayerFacet::Init(ownerIndex);
    m_State = kIdle;
    m_ViewedOwner = 0;
    m_Name[0] = 0;
    m_Intro[0] = 0;
    m_OpenTime = 0;
    m_Duration = 0;
    m_WritePos[0] = m_WritePos[1] = 0;
    m_Enabled = 0;
}

void SPlayerSale::Unit() {
    // CloseSale finds the owner through m_PlayerIndex to unlock the goods and tell the viewers, so
    // it runs before the base facet is taken down.
    CloseSale();
    SPlayerFacet::Unit();
    m_Goods.clear();
    m_Creatures.clear();
}

void SPlayerSale::Online() {
    // Stalls need room for at least one item and a time unit of at least one second. With a unit
    // below 1, Units would return 0 and there would be no time to sell.
    m_Enabled = SPlayerCommonVar(kPlayerSaleMaxCntItem) >= 1 && GetSaleMinTime() >= 1 ? 1 : 0;
}

void SPlayerSale::Active() {
    if (m_State == kSelling && SUnixTimeStamp() > m_OpenTime + m_Duration) CloseSale();
}

SPlayer* SPlayerSale::Owner() const {
    return LivePlayer(m_PlayerIndex);
}

bool SPlayerSale::CanSale() const {
    SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return m_Enabled != 0 && body != nullptr && !body->IsDead() && !body->IsActionBusy() &&
           body->GetFigure(kFigureRideSlot, false) <= 1 && !body->IsCatched() &&
           (player->GetSyncAttr(kSyncFlags) & kFlagSaleAllowed) != 0;
}

int32_t SPlayerSale::GetSaleMinTime() const {
    return SPlayerCommonVar(kPlayerSaleMinTime);
}

int32_t SPlayerSale::GetSaleTimeCost() const {
    return SPlayerCommonVar(kPlayerSaleMinPrice);
}

// Rounds the time up to whole units, and to one unit at least. With a unit of 600, 601 seconds
// give (601 + 599) / 600 = 2 units, and zero or negative seconds give 1.
int64_t SPlayerSale::Units(int32_t seconds) const {
    const int64_t unit = GetSaleMinTime();
    if (unit < 1) return 0;
    const int64_t n = (int64_t(seconds) + unit - 1) / unit;
    return n < 1 ? 1 : n;
}

// Gives the rounded time in seconds: 601 with a unit of 600 becomes 1200. A result too large for
// int32_t becomes the largest whole multiple that fits, 2147483400 for that unit, so callers can
// cast it back.
uint32_t SPlayerSale::FixTime(int32_t seconds) const {
    const int64_t unit = GetSaleMinTime();
    const int64_t t = Units(seconds) * unit;
    return t > int64_t(INT32_MAX) ? uint32_t(INT32_MAX / unit * unit) : uint32_t(t);
}

// Returns -1 when the cost passes kMostTotal, and callers have to test for that before paying. A
// time already rounded by FixTime gives the same number of units again, so the price matches the
// time granted.
int64_t SPlayerSale::GetTotalCost(int32_t seconds) const {
    const int64_t cost = Units(seconds) * GetSaleTimeCost();
    return cost > kMostTotal ? -1 : cost;
}

void SPlayerSale::OpenSale(int32_t seconds) {
    // Whatever was open before is closed first, even if the new stall is then refused. Goods
    // therefore have to be listed after opening, since closing clears the lists.
    CloseSale();
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || !CanSale()) return;
    const uint32_t t = FixTime(seconds);
    const int64_t cost = GetTotalCost(int32_t(t));
    // The stall opens only once its time is paid.
    if (cost < 0 || !player->Pay(int32_t(cost), kPayReason, 0)) return;
    m_State = kSelling;
    m_OpenTime = SUnixTimeStamp();
    m_Duration = t;
    m_ViewedOwner = 0;
    const SStringRes* res = SGetStringRes();
    CopyText(m_Name, sizeof m_Name, res != nullptr ? res->Id2String(kDefaultNameString) : "");
    body->StartSpecial(int32_t(kSpecialStall), 0, 1, 1, 0, 0, -1, 1, 0, 1);
    body->SetAppendName(m_Name);
    SSendClientCall(m_PlayerIndex, "OpenUserSale", seconds);
    // The owner is one of its own viewers, so the broadcasts about goods, chat and names reach the
    // seller's client too.
    m_Viewers.insert(m_PlayerIndex);
    if (const int32_t status = SPlayerCommonVar(kPlayerCommonSaleBuffId); status > 0)
        player->AddStatus(uint32_t(status));
}

// Brings the stall or the view back to idle, and also serves as the reset at the start of OpenSale
// and OpenView. m_State and m_ViewedOwner are cleared last because the steps before still depend
// on them.
void SPlayerSale::CloseSale() {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    if (m_State == kSelling) {
        body->EndSpecial();
        body->SetAppendName("");
    }
    SPlayerItemList& items = player->GetItemList();
    for (const auto& [id, price] : m_Goods) {
        // An item that has left the list since it was offered is passed over; the ones still there
        // must be unlocked before m_Goods forgets their ids.
        if (SItem* item = items.SearchID(id)) item->Unlock();
    }
    m_Goods.clear();
    SCreatureList& pets = player->GetCreatureList();
    for (const auto& [id, price] : m_Creatures) {
        if (SCreature* pet = pets.SearchID(id)) pet->Unlock();
    }
    m_Creatures.clear();
    m_Name[0] = 0;
    m_Intro[0] = 0;
    if (m_State == kViewing) {
        if (SPlayerSale* viewed = ViewedStall(nullptr)) viewed->DettachViewer(player);
    }
    SSendClientCall(m_PlayerIndex, "CloseUserSale");
    // Each viewer's own close detaches it from this stall: the set is emptied first.
    const std::set<int32_t> viewers = std::move(m_Viewers);
    // A set that was moved from has unspecified contents, so it is cleared explicitly.
    m_Viewers.clear();
    for (int32_t index : viewers) {
        SPlayer* viewer = LivePlayer(index);
        // The owner's own index is in the set while selling and is skipped, or this close would
        // start a second one on itself.
        if (index != m_PlayerIndex && viewer != nullptr) viewer->GetSale().CloseSale();
    }
    m_OpenTime = 0;
    m_Duration = 0;
    m_ViewedOwner = 0;
    m_State = kIdle;
    ClearBoards();
}

void SPlayerSale::ClearBoards() {
    for (int board = 0; board < 2; ++board) {
        m_Boards[board].clear();
        // The write position has to go back to 0 together with the entries, because AddChatMsg
        // relies on it matching the number stored while a board fills up.
        m_WritePos[board] = 0;
    }
}

void SPlayerSale::OpenView(uint32_t ownerId) {
    CloseSale();
    SPlayer* player = Owner();
    if (m_Enabled == 0 || player == nullptr || player->GetNpc() == nullptr) return;
    m_State = kViewing;
    m_OpenTime = SUnixTimeStamp();
    m_Duration = 0;
    m_ViewedOwner = ownerId;
    // The client is told to open the view before AttachViewer sends it the name, the goods and the
    // messages that belong in it.
    SSendClientCall(m_PlayerIndex, "OpenUserSaleView", ownerId);
    if (SPlayerSale* viewed = ViewedStall(nullptr)) viewed->AttachViewer(player);
}

// Looks the seller up by id at each call instead of keeping a pointer, which could outlive the
// player. An id of 0 means no stall is viewed; owner may be null when the caller needs only the
// stall.
SPlayerSale* SPlayerSale::ViewedStall(SPlayer** owner) const {
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* seller = players != nullptr && m_ViewedOwner != 0 ? players->FindPlayer(m_ViewedOwner) : nullptr;
    if (owner != nullptr) *owner = seller;
    return seller != nullptr ? &seller->GetSale() : nullptr;
}

// Brings a new viewer up to date by sending the current state to that viewer alone: name, intro,
// listed goods and creatures still in the owner's lists, then the messages of board 0 before those
// of board 1.
void SPlayerSale::AttachViewer(SPlayer* player) {
    SPlayer* owner = Owner();
    if (player == nullptr || owner == nullptr) return;
    const int32_t viewer = player->GetIndex();
    m_Viewers.insert(viewer);
    NotifyViewerNameChg(viewer);
    NotifyViewerIntroChg(viewer);
    for (const auto& [id, price] : m_Goods) {
        if (owner->GetItemList().SearchID(id) != nullptr) NotifyViewerAdd(id, viewer);
    }
    for (const auto& [id, price] : m_Creatures) {
        if (owner->GetCreatureList().SearchID(id) != nullptr) NotifyViewerAddCreature(id, viewer);
    }
    for (int board = 0; board < 2; ++board) {
        for (const SSaleBoardEntry* entry : BoardInOrder(board))
            SSendClientCall(viewer, "SaleMsg", static_cast<const char*>(entry->sender),
                            static_cast<const char*>(entry->text));
    }
}

void SPlayerSale::DettachViewer(SPlayer* player) {
    if (player != nullptr) m_Viewers.erase(player->GetIndex());
}

// The pointers returned point into m_Boards and hold only until a message is added or the boards
// are cleared. A board number other than 0 or 1 gives an empty list.
std::vector<const SSaleBoardEntry*> SPlayerSale::BoardInOrder(int32_t board) const {
    std::vector<const SSaleBoardEntry*> out;
    if (board < 0 || board > 1) return out;
    const std::vector<SSaleBoardEntry>& entries = m_Boards[board];
    // While the board is still filling nothing has been overwritten, so the storage order is the
    // order of arrival.
    if (entries.size() < size_t(kBoardMost)) {
        for (const SSaleBoardEntry& entry : entries) out.push_back(&entry);
        return out;
    }
    for (int32_t i = 1; i < kBoardMost; ++i)
        out.push_back(&entries[size_t((m_WritePos[board] + i) % kBoardMost)]);
    return out;
}

// Returns 1 once the item is listed and 0 when it is refused. An item already locked for some
// other reason is turned away, so the Unlock in RmvGoods and CloseSale ends a lock this stall has
// set.
int32_t SPlayerSale::AddGoods(uint32_t itemId, int32_t price) {
    SPlayer* player = Owner();
    if (price < 1 || m_Enabled == 0 || player == nullptr || m_Goods.count(itemId) != 0 ||
        int64_t(m_Goods.size()) >= SPlayerCommonVar(kPlayerSaleMaxCntItem))
        return 0;
    SItem* item = player->GetItemList().SearchID(itemId);
    if (item == nullptr || !item->CurCanExchange() || item->IsLocked()) return 0;
    m_Goods[itemId] = price;
    item->Lock();
    // Comes after the entry is stored, because NotifyViewerAdd reads the price from m_Goods and
    // sends nothing for an unlisted item.
    NotifyViewerAdd(itemId);
    return 1;
}

// The item must still be in the owner's list, otherwise the call returns 0 and the listing stays.
// Code that sells an item therefore calls this before taking the item out.
int32_t SPlayerSale::RmvGoods(uint32_t itemId) {
    SPlayer* player = Owner();
    SItem* item = player != nullptr ? player->GetItemList().SearchID(itemId) : nullptr;
    if (item == nullptr || m_Goods.count(itemId) == 0) return 0;
    item->Unlock();
    m_Goods.erase(itemId);
    NotifyViewerRmv(itemId);
    return 1;
}

int32_t SPlayerSale::AddCreature(uint32_t petId, int32_t price) {
    SPlayer* player = Owner();
    if (price < 1 || m_Enabled == 0 || player == nullptr || m_Creatures.count(petId) != 0) return 0;
    SCreature* pet = player->GetCreatureList().SearchID(petId);
    // Creatures carry their lock as an attribute, and a value above 0 means the creature is
    // already held by something else.
    if (pet == nullptr || !pet->CanBeTrade() || pet->GetUnaryAttr(creature_ua_lock) > 0) return 0;
    m_Creatures[petId] = price;
    pet->Lock();
    NotifyViewerAddCreature(petId);
    return 1;
}

int32_t SPlayerSale::RmvCreature(uint32_t petId) {
    SPlayer* player = Owner();
    SCreature* pet = player != nullptr ? player->GetCreatureList().SearchID(petId) : nullptr;
    if (pet == nullptr || m_Creatures.count(petId) == 0) return 0;
    pet->Unlock();
    m_Creatures.erase(petId);
    NotifyViewerRmvCreature(petId);
    return 1;
}

// Called on the buyer's object. The checks come first, then the payment, then the goods leave the
// seller and reach the buyer, and the seller is paid last; a step that fails after the payment
// gives the buyer the money back.
void SPlayerSale::ReqBuyItem(uint32_t itemId, int32_t count) {
    SPlayer* buyer = Owner();
    SPlayer* seller = nullptr;
    // A player who is selling gets no stall here, so nobody buys while their own stall is open.
    SPlayerSale* stall = m_State != kSelling ? ViewedStall(&seller) : nullptr;
    if (buyer == nullptr || stall == nullptr || seller == buyer) return;
    const auto listed = stall->m_Goods.find(itemId);
    SPlayerItemList& sellerItems = seller->GetItemList();
    SItem* item = listed != stall->m_Goods.end() ? sellerItems.SearchID(itemId) : nullptr;
    if (item == nullptr || count < 1 || item->GetItemCount() < count) return;
    const int32_t price = listed->second;
    // Multiplied in 64 bits: 2000 pieces at 1500000 make 3000000000, which does not fit int32_t
    // and is refused by the limit below.
    const int64_t total = int64_t(price) * count;
    SPlayerItemList& buyerItems = buyer->GetItemList();
    if (total <= 0 || total > kMostTotal || total > buyerItems.GetItemboxMoney()) return;
    // The tax comes out of the seller's side. If the tax on a total of 1000 were 50, the buyer
    // would pay 1000 and the seller would receive 950.
    const int32_t earned = int32_t(total) - SPlayerTrade::CalcTradeTax(int32_t(total));
    // The seller's money limit is tested before anything moves, so a sale whose earnings would not
    // fit is refused at the start.
    if (earned > 0 && int64_t(sellerItems.GetItemboxMoney()) + earned > ZOR_INVENTORY_MAX_MONEY) return;
    SItemExtraInfo info{item->GetGenre(),
                        item->GetDetailType(),
                        item->GetParticular(),
                        item->GetLevel(),
                        item->GetMaxStackCount(),
                        count,
                        item};
    SItemPos place;
    // The search is used only to learn whether there is room; place is not used afterwards.
    if (!buyerItems.SearchInbox(place, info)) {
        SWorldSendItemMsg(buyer->GetIndex(), item_string_bagfull);
        return;
    }
    // Copied now, because the notice at the end needs the name after the item has changed hands.
    const std::string goodsName = item->GetName();
    const bool whole = count == item->GetItemCount();
    // A part of the stack travels as a new stack, made before anything moves.
    int32_t moved = item->GetPoolIndex();
    if (!whole) {
        SItemTransferDataV3 record;
        item->GetItemtransfersData(record);
        moved = SItemMgr::CreateItem(item->GetTemplateId(), count, 0, "");
        SItem* copy = SGetLiveItem(moved);
        if (copy == nullptr) return;
        copy->SetItemtransfersData(record);
        // A stack of its own: the record's UUID stays with the seller's stack.
        if (!copy->RegenUUID()) {
            SItemMgr::DestoryItem(moved);
            return;
        }
        // The record was taken from the seller's locked stack. Count and lock count are set after
        // it is applied, so the new stack holds just the pieces sold and starts unlocked.
        copy->SetAttrNoSync(itemattr_count, count);
        copy->SetAttrNoSync(itemattr_lockcnt, 0);
    }
    const auto dropCopy = [&] {
        // For a whole stack, moved is the seller's own item and must not be destroyed here; only a
        // split copy is.
        if (!whole) SItemMgr::DestoryItem(moved);
    };
    if (!buyer->Pay(int32_t(total), kPayReason, 0)) return dropCopy();
    const auto refund = [&] { buyer->Earn(int32_t(total), kPayReason, 0, 1); };
    // Remembered so that a whole stack can return to the same place if the buyer's list does not
    // take it.
    const SItemPos from = sellerItems.GetItems().at(itemId).pos;
    if (whole) {
        // Delisting needs the item to be in the seller's list still, so it precedes Remove. It
        // also ends the entry behind listed, which is why the price was copied earlier.
        stall->RmvGoods(itemId);
        if (!sellerItems.Remove(itemId, kRemoveReasonSold)) {
            stall->AddGoods(itemId, price);
            return refund();
        }
    } else {
        // Here count is below the stack's size, so some units stay: 3 bought out of 10 leave 7,
        // and the viewers are told 7.
        if (!sellerItems.RemoveCount(itemId, count, 0, kDestroyReasonSold, 0)) {
            refund();
            return dropCopy();
        }
        stall->NotifyItemCountChg(itemId, item->GetItemCount());
    }
    if (!buyerItems.Add(moved, item_gain_type_usersale, nullptr)) {
        // Everything goes back: the seller's stack, its listing and the buyer's money.
        if (whole) {
            sellerItems.DoAdd(moved, from, item_gain_type_usersale, nullptr, 1);
            stall->AddGoods(itemId, price);
        } else {
            // The units sold are added back, so in a sale of 3 out of 10 the count goes from 7 to
            // 10 again, and the split copy is destroyed.
            item->ChgAutoSyncAttr(itemattr_count, item->GetItemCount() + count);
            stall->NotifyItemCountChg(itemId, item->GetItemCount());
            dropCopy();
        }
        return refund();
    }
    if (earned > 0) seller->Earn(earned, kEarnReason, 0, 1);
    if (SGetLiveItem(moved) != nullptr) stall->Notice(buyer->GetRoleName(), price, count, goodsName.c_str());
}

// The counterpart of ReqBuyItem for a single creature, with no count and no splitting. Money,
// creature room and the seller's money limit are checked before the payment.
void SPlayerSale::ReqBuyCreature(uint32_t petId) {
    SPlayer* buyer = Owner();
    SPlayer* seller = nullptr;
    SPlayerSale* stall = m_State != kSelling ? ViewedStall(&seller) : nullptr;
    if (buyer == nullptr || stall == nullptr || seller == buyer) return;
    const auto listed = stall->m_Creatures.find(petId);
    SCreature* pet = listed != stall->m_Creatures.end() ? seller->GetCreatureList().SearchID(petId) : nullptr;
    // A price of 0 stands for a creature that is not listed or is gone. The test below stops on it
    // first, so CanAddCreature is not called with a null pet.
    const int32_t price = pet != nullptr ? listed->second : 0;
    if (price <= 0 || price > buyer->GetItemList().GetItemboxMoney() ||
        !buyer->GetCreatureList().CanAddCreature(pet))
        return;
    const int32_t earned = price - SPlayerTrade::CalcTradeTax(price);
    if (earned > 0 && int64_t(seller->GetItemList().GetItemboxMoney()) + earned > ZOR_INVENTORY_MAX_MONEY)
        return;
    if (!buyer->Pay(price, kPayReason, 0)) return;
    stall->RmvCreature(petId);
    // From here until one of the lists accepts it, the creature belongs to neither player, so each
    // way out below has to place it or destroy it.
    SCreature* taken = seller->GetCreatureList().DoRemove(petId, -1);
    if (taken == nullptr) {
        buyer->Earn(price, kPayReason, 0, 1);
        return;
    }
    const std::string petName = taken->GetName();
    if (buyer->GetCreatureList().Add(taken, 0, -1, 0) == 0) {
        // The buyer cannot take it after all: the seller keeps it and the buyer its money.
        buyer->Earn(price, kPayReason, 0, 1);
        if (seller->GetCreatureList().AddKept(taken) != 0) return;
        SItemSysLog(kSysLogCreature, "Creature lost when sale, PlyUUID =%s TmpId=%u Lv=%d Type=%d",
                    buyer->GetUUIDStr(), taken->GetTemplateID(0), taken->GetLv(), taken->GetType());
        // Both lists have refused the creature and nothing else holds it, so it is logged and then
        // destroyed.
        SCreatureMgr::DestoryCreature(taken);
        return;
    }
    if (taken->CanRecordLog())
        SLogicLogHelper::LogSaleCreatureEvent(seller->GetIndex(), buyer->GetIndex(), taken);
    if (earned > 0) seller->Earn(earned, kEarnReason, 0, 1);
    stall->Notice(buyer->GetRoleName(), price, 1, petName.c_str());
}

// Fills the notice in the order buyer, price, count, goods, where the price is that of one piece.
// Sending it under the system's name puts it on board 0.
void SPlayerSale::Notice(const char* buyer, int32_t price, int32_t count, const char* goods) {
    const SStringRes* res = SGetStringRes();
    if (res == nullptr) return;
    const std::string text =
        Fill(res->Id2String(kNoticeString), {buyer, std::to_string(price), std::to_string(count), goods});
    AddChatMsg(res->Id2String(kSysSenderString), text.c_str());
}

void SPlayerSale::Chat(const char* text) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // The seller writes to their own stall and a viewer to the one viewed. An idle player has no
    // viewed owner, so the message goes nowhere.
    SPlayerSale* stall = m_State == kSelling ? this : ViewedStall(nullptr);
    if (stall != nullptr) stall->AddChatMsg(player->GetRoleName(), text);
}

void SPlayerSale::AddChatMsg(const char* sender, const char* text) {
    const SStringRes* res = SGetStringRes();
    const char* system = res != nullptr ? res->Id2String(kSysSenderString) : "";
    // The board is chosen by the sender's text: the system's name selects board 0, another name
    // board 1.
    const int board = std::strcmp(sender != nullptr ? sender : "", system) == 0 ? 0 : 1;
    SSaleBoardEntry entry;
    CopyText(entry.sender, sizeof entry.sender, sender);
    CopyText(entry.text, sizeof entry.text, text);
    std::vector<SSaleBoardEntry>& entries = m_Boards[board];
    // Each board is a ring. With a kBoardMost of 3, three messages fill places 0 to 2 and bring
    // the position back to 0, so the fourth overwrites the first.
    if (entries.size() < size_t(kBoardMost))
        entries.push_back(entry);
    else
        entries[size_t(m_WritePos[board])] = entry;
    m_WritePos[board] = (m_WritePos[board] + 1) % kBoardMost;
    CallViewers(-1, "SaleMsg", static_cast<const char*>(entry.sender), static_cast<const char*>(entry.text));
}

int32_t SPlayerSale::EditIntro(const char* text) {
    if (m_State != kSelling) return 0;
    CopyText(m_Intro, sizeof m_Intro, text);
    SFilterText(m_Intro, kFilterFill);
    NotifyViewerIntroChg();
    return 1;
}

int32_t SPlayerSale::Rename(const char* text) {
    SPlayer* player = Owner();
    if (m_State != kSelling || player == nullptr) return 0;
    char filtered[256];
    // The filter works on a copy of up to 255 characters, and the result is then cut to the size
    // of m_Name, so the filter does not depend on where the name field ends.
    CopyText(filtered, sizeof filtered, text);
    SFilterText(filtered, kFilterFill);
    CopyText(m_Name, sizeof m_Name, filtered);
    if (SNpc* body = player->GetNpc()) body->SetAppendName(m_Name);
    NotifyViewerNameChg();
    return 1;
}

// Adds paid time to an open stall, rounded and priced as in OpenSale. The client is sent the
// rounded time, not the time asked for.
void SPlayerSale::ExtendTime(int32_t seconds) {
    SPlayer* player = Owner();
    if (m_State != kSelling || player == nullptr) return;
    const uint32_t t = FixTime(seconds);
    const int64_t cost = GetTotalCost(int32_t(t));
    // A cost of -1 for a sum that is too large is refused along with 0. Pay stands last in the
    // condition, so no money is taken when the cost or the new duration is out of range.
    if (cost <= 0 || cost > player->GetItemList().GetItemboxMoney() ||
        int64_t(m_Duration) + t > int64_t(UINT32_MAX) || !player->Pay(int32_t(cost), kPayReason, 0))
        return;
    m_Duration += t;
    SSendClientCall(m_PlayerIndex, "SaleExtTime", t);
}

void SPlayerSale::SendTo(int32_t viewer, const void* data, uint32_t len) const {
    // A viewer below 0 stands for everyone in m_Viewers; otherwise the message goes to that one
    // player.
    if (viewer < 0) return BroadcastPack(data, len);
    if (SPlayer* player = LivePlayer(viewer)) player->SendMsgToClient(data, len, 0);
}

void SPlayerSale::BroadcastPack(const void* data, uint32_t len) const {
    for (int32_t index : m_Viewers) {
        if (SPlayer* viewer = LivePlayer(index)) viewer->SendMsgToClient(data, len, 0);
    }
}

template <class... Values>
void SPlayerSale::CallViewers(int32_t viewer, const char* name, Values... values) const {
    uint8_t buf[kClientCallBuffer];
    // The call is packed once and the same bytes go to each receiver. A negative length means
    // there is nothing usable to send, and the call is dropped.
    const int32_t length = SPackClientCall(buf, name, values...);
    if (length >= 0) SendTo(viewer, buf, uint32_t(length));
}

void SPlayerSale::NotifyViewerAdd(uint32_t itemId, int32_t viewer) const {
    SPlayer* owner = Owner();
    const auto listed = m_Goods.find(itemId);
    const SItem* item =
        owner != nullptr && listed != m_Goods.end() ? owner->GetItemList().SearchID(itemId) : nullptr;
    if (item == nullptr) return;
    SItemTransferDataV3 record;
    item->GetItemtransfersData(record);
    // The buffer is not zeroed, so the length must equal what is written: 1 + 1 + 4 + 4 bytes
    // around the record, that is ten plus kItemRecordSize.
    uint8_t msg[kStallItemListedLength];
    SByteWriter(msg, sizeof msg)
        .U8(kS2CStallGoods)
        .U8(kStallItemListed)
        .U32(itemId)
        .Bytes(&record, kItemRecordSize)
        .I32(listed->second);
    SendTo(viewer, msg, sizeof msg);
}

// Sends nothing when the creature is not listed or has left the owner's list. The message has the
// layout used for items, ten bytes plus a record, here of kCrtRecordSize.
void SPlayerSale::NotifyViewerAddCreature(uint32_t petId, int32_t viewer) const {
    SPlayer* owner = Owner();
    const auto listed = m_Creatures.find(petId);
    const SCreature* pet =
        owner != nullptr && listed != m_Creatures.end() ? owner->GetCreatureList().SearchID(petId) : nullptr;
    if (pet == nullptr) return;
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    uint8_t msg[kStallPetListedLength];
    SByteWriter(msg, sizeof msg)
        .U8(kS2CStallGoods)
        .U8(kStallPetListed)
        .U32(petId)
        .Bytes(record.bytes, kCrtRecordSize)
        .I32(listed->second);
    SendTo(viewer, msg, sizeof msg);
}

// Needs just the id and looks nothing up, so RmvGoods can call it after the entry is erased.
void SPlayerSale::NotifyViewerRmv(uint32_t itemId) const {
    uint8_t msg[kStallRemovedLength];
    SByteWriter(msg, sizeof msg).U8(kS2CStallGoods).U8(kStallItemRemoved).U32(itemId);
    BroadcastPack(msg, sizeof msg);
}

void SPlayerSale::NotifyViewerRmvCreature(uint32_t petId) const {
    uint8_t msg[kStallRemovedLength];
    SByteWriter(msg, sizeof msg).U8(kS2CStallGoods).U8(kStallPetRemoved).U32(petId);
    BroadcastPack(msg, sizeof msg);
}

// The count is what remains in the stack, not the number sold.
void SPlayerSale::NotifyItemCountChg(uint32_t itemId, int32_t count) const {
    CallViewers(-1, "SaleItemChg", itemId, count);
}

void SPlayerSale::NotifyViewerNameChg(int32_t viewer) const {
    CallViewers(viewer, "SaleEditName", static_cast<const char*>(m_Name));
}

void SPlayerSale::NotifyViewerIntroChg(int32_t viewer) const {
    CallViewers(viewer, "SaleEditIntro", static_cast<const char*>(m_Intro));
}
