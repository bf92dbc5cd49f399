// The item list's equipment suits: remembered sets of the 31 worn parts, put on at once, saved
// as the role record "EquipSuit" (each part as the place of its item) and shown to the client
// as message 0x77; and suit upgrade, which feeds one equipment item to another of the same
// part. Called on the owning world core's thread only.
#include <algorithm>
#include <string>

#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr const char* kSuitRecordName = "EquipSuit";
constexpr int32_t kPetEquipSubType = 4;
constexpr int32_t kCostReasonSuitUpgrade = 32;
constexpr int kEventSuitUpgrade = 312;
constexpr uint8_t kEmptyPlaceByte = 0xFF;
// The paired parts: a ring may also be worn in part 7, and so on.
constexpr std::pair<int32_t, int32_t> kPairedParts[] = {{6, 7}, {20, 26}, {24, 25}, {29, 30}};

// Codes of ChkSuitUpgrade (the script constants item_op_errortype_suitupgrade_...).
enum : int32_t {
    kSuitUpgTimeLimit = 45,
    kSuitUpgMaxLv = 46,
    kSuitUpgDiffPart = 47,
    kSuitUpgNoSuit = 48,
    kSuitUpgLowAttr = 49,
    kSuitUpgCantUpgrade = 50
};

// The search goes one way: part 6 gives 7, but part 7 gives -1. That suits ChkEquipBelongSuit,
// which passes the part derived from the item's detail type.
int32_t PairOf(int32_t part) {
    for (const auto& [first, second] : kPairedParts) {
        if (first == part) return second;
    }
    return -1;
}

}  // namespace

// Drops whatever was remembered and sets up count fresh suits, none for a negative count.
// LoadEquipSuit fills no more suits than exist, so this has to run before the record arrives.
void SPlayerItemList::InitSuits(int32_t count) {
    m_Suits.assign(size_t(std::max(count, 0)), SSuitInfo{});
}

// A suit remembers pool indexes, which hold only as long as the item lives. The methods that
// follow an index therefore look it up again, and ChkRemoveBySuit clears it.
void SPlayerItemList::ReqSaveSuit(int32_t idx) {
    if (idx < 0 || idx >= GetSuitCnt()) return;
    std::copy(std::begin(m_Equips), std::end(m_Equips), m_Suits[size_t(idx)].parts);
    SetDirtyFlag();
    OnSaveSuitSucess(idx);
}

void SPlayerItemList::OnSaveSuitSucess(int32_t idx) {
    SSendClientCall(m_PlayerIndex, "SaveSuitSuc", idx);
}

void SPlayerItemList::ReqSwitchSuit(int32_t idx) {
    if (idx < 0 || idx >= GetSuitCnt()) return;
    // Each part is an exchange of its own, so a part that cannot be put on does not stop the
    // others. A part the suit has no live item for keeps what is worn there.
    for (int32_t part = 0; part < itempart_num; ++part) DoSwitchSuit(idx, part);
    // A paired item may have been moved out of the second part by the first one.
    for (const int32_t part : {20, 24}) DoSwitchSuit(idx, part);
}

void SPlayerItemList::DoSwitchSuit(int32_t idx, int32_t part) {
    if (idx < 0 || idx >= GetSuitCnt() || part < 0 || part >= itempart_num) return;
    const SItem* item = SGetLiveItem(m_Suits[size_t(idx)].parts[part]);
    if (item == nullptr) return;
    const auto entry = m_Items.find(item->GetID());
    // A live item is not enough: it must also stand in this player's list under the same pool
    // index. An index that has since passed to somebody else's item fails here.
    if (entry == m_Items.end() || entry->second.index != item->GetPoolIndex()) return;
    // The place is copied, since Exchange can change the entry it came from.
    const SItemPos place = entry->second.pos;
    // An item in the store is not fetched, and one already worn in this part needs no move. An
    // item worn in a different part, such as the other one of a pair, is still exchanged.
    if (place.pos == pos_room_store || (place.pos == pos_equip && place.x == part)) return;
    Exchange(place.pos, place.x, place.y, pos_equip, part, 0);
}

// Finds the part and pool index of equipment that can belong to a suit; sub type 4 is left out.
// Both outputs may be written even when the part is out of range, so they count only if the result
// is true.
bool SPlayerItemList::SuitKindItem(uint32_t itemId, int32_t& part, int32_t& index) const {
    const auto entry = m_Items.find(itemId);
    const SItem* item = entry != m_Items.end() ? SGetLiveItem(entry->second.index) : nullptr;
    if (item == nullptr || item->GetGenre() != item_equip || item->GetEquipSubType() == kPetEquipSubType)
        return false;
    part = DetailToEquipPart(item->GetDetailType());
    index = item->GetPoolIndex();
    return part >= 0 && part < itempart_num;
}

int32_t SPlayerItemList::ChkEquipBelongSuit(uint32_t itemId, int32_t idx) const {
    int32_t part = -1, index = -1;
    if (idx < 0 || idx >= GetSuitCnt() || !SuitKindItem(itemId, part, index)) return 0;
    const SSuitInfo& suit = m_Suits[size_t(idx)];
    const int32_t pair = PairOf(part);
    // An item for part 6 belongs to the suit whether it is remembered in part 6 or in part 7. The
    // test for pair >= 0 must stay in front, or a part without a pair would index the array with
    // -1.
    return suit.parts[part] == index || (pair >= 0 && suit.parts[pair] == index) ? 1 : 0;
}

int32_t SPlayerItemList::ChkIsSuit(uint32_t itemId) const {
    for (int32_t idx = 0; idx < GetSuitCnt(); ++idx) {
        if (ChkEquipBelongSuit(itemId, idx) != 0) return 1;
    }
    return 0;
}

// Clears the item from both parts of a pair and from every suit. It has to run while the item is
// still in m_Items, because SuitKindItem looks it up there and a later call would leave the old
// index behind.
void SPlayerItemList::ChkRemoveBySuit(uint32_t itemId) {
    int32_t part = -1, index = -1;
    if (!SuitKindItem(itemId, part, index)) return;
    for (SSuitInfo& suit : m_Suits) {
        for (int32_t& slot : suit.parts) {
            if (slot == index) slot = -1;
        }
    }
}

// Writes a zero byte, the 32-bit suit count and one entry of five bytes for each part. Returns the
// length, or 0 if the suits do not fit, which SaveEquipSuit treats as a failure.
size_t SPlayerItemList::PackEquipSuit(uint8_t* out, size_t capacity) const {
    const size_t length = kSuitRecordHead + kSuitRecordSize * m_Suits.size();
    if (m_Suits.size() > kSuitRecordMaxSuits || length > capacity) return 0;
    SByteWriter w(out, capacity);
    w.U8(0).U32(uint32_t(m_Suits.size()));
    for (const SSuitInfo& suit : m_Suits) {
        for (const int32_t slot : suit.parts) {
            const SItem* item = SGetLiveItem(slot);
            // m_Items.end() stands in for a dead slot, so the test below covers both that case and
            // an index that now belongs to another item.
            const auto entry = item != nullptr ? m_Items.find(item->GetID()) : m_Items.end();
            if (entry == m_Items.end() || entry->second.index != slot) {
                // An empty part still fills a whole entry, because LoadEquipSuit finds each part
                // by its offset alone.
                for (int i = 0; i < kSuitEntrySize; ++i) w.U8(kEmptyPlaceByte);
                continue;
            }
            w.U8(uint32_t(entry->second.pos.pos))
                .U16(uint32_t(entry->second.pos.x))
                .U16(uint32_t(entry->second.pos.y));
        }
    }
    return w.Ok() ? length : 0;
}

bool SPlayerItemList::SaveEquipSuit() {
    if (GetBelongPlayer() == nullptr) return false;
    uint8_t record[kSuitRecordCapacity];
    const size_t length = PackEquipSuit(record, sizeof record);
    return length != 0 &&
           SQueueSetRoleData(m_PlayerIndex, kSuitRecordName, record, uint32_t(length), nullptr, 0);
}

bool SPlayerItemList::LoadEquipSuitRecord() {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr) return false;
    unsigned char context[kSuitContextSize];
    // ProcessDBRet recognises the reply by the second byte of this context, so the order of these
    // writes matters.
    SByteWriter(context, sizeof context).U8(kItemDbRetId).U8(kItemDbRetSuit).U32(player->GetID());
    return SQueueGetRoleData(m_PlayerIndex, kSuitRecordName, context, sizeof context);
}

void SPlayerItemList::ProcessDBRet(IProcResult* result) {
    uint32_t size = 0;
    const unsigned char* context = result != nullptr ? result->GetParam(size) : nullptr;
    if (context != nullptr && size >= 2 && context[1] == kItemDbRetSuit) ProcessDBGetSuitIdx(result);
}

void SPlayerItemList::ProcessDBGetSuitIdx(IProcResult* result) {
    // A failed call or a missing row leaves the suits as they are, and no list is sent from here.
    if (!SProcResultOk(result) || result->GetRowCount() < 1) return;
    unsigned char* data = nullptr;
    const uint32_t length = result->GetData(0, 0, data);
    LoadEquipSuit(data, length);
}

// Reverses one entry of PackEquipSuit: a saved place becomes the pool index of the item lying
// there now, or -1. The items must therefore be back in their places before the record is read.
int32_t SPlayerItemList::SuitEntryItem(const uint8_t* entry) const {
    SByteReader in(entry, kSuitEntrySize);
    const SItemPos place{int32_t(in.U8()), int32_t(in.U16()), int32_t(in.U16())};
    if (place.pos == pos_equip) {
        // A part above the last one names nothing.
        const SItem* item = place.x < itempart_num ? SGetLiveItem(m_Equips[place.x]) : nullptr;
        return item != nullptr ? item->GetPoolIndex() : -1;
    }
    const int32_t room = CorePos2coreRoom(place.pos);
    const SInventory* inv = room <= room_treasure_bag ? GetRoom(room) : nullptr;
    // The coordinates come from the record, so they are tested against the room before they are
    // looked up.
    if (inv == nullptr || !inv->CheckPosValid(place.x, place.y)) return -1;
    const SItem* item = SGetLiveItem(inv->FindItem(place.x, place.y));
    return item != nullptr ? item->GetPoolIndex() : -1;
}

void SPlayerItemList::LoadEquipSuit(const uint8_t* data, uint32_t length) {
    // At least one whole suit must be present, which lets the first round of the loop read without
    // a test of its own.
    if (data == nullptr || length < kSuitRecordHead + kSuitRecordSize) return;
    const uint32_t announced = SByteReader(data, length).At<uint32_t>(1);
    // Neither the announced count nor the number of suits set up is exceeded, so a record with
    // more suits than the player has is read in part.
    const uint32_t n = std::min<uint32_t>(announced, uint32_t(m_Suits.size()));
    if (n == 0) return SyncEquipSuit();
    const uint32_t whole = uint32_t((length - kSuitRecordHead) / kSuitRecordSize);
    for (uint32_t i = 0; i < n; ++i) {
        SSuitInfo& suit = m_Suits[i];
        const uint8_t* at = data + kSuitRecordHead + kSuitRecordSize * i;
        for (int32_t part = 0; part < itempart_num; ++part)
            suit.parts[part] = SuitEntryItem(at + kSuitEntrySize * part);
        // This test must come before the next one. With 3 suits expected and 3 stored, the last
        // round ends here and sends the list; with only 2 stored, the loop stops below after the
        // second, before it reads past the data, and sends nothing.
        if (i + 1 == n) return SyncEquipSuit();
        if (i + 1 == whole) return;
    }
}

void SPlayerItemList::SyncEquipSuit() {
    if (m_Suits.size() > kSuitListMaxSuits) return;
    std::string msg(kSuitListHead + kSuitListSize * m_Suits.size(), '\0');
    SByteWriter w(reinterpret_cast<uint8_t*>(msg.data()), msg.size());
    w.U8(kS2CSuitList).I32(int32_t(m_Suits.size()));
    for (const SSuitInfo& suit : m_Suits) {
        for (const int32_t slot : suit.parts) {
            const SItem* item = SGetLiveItem(slot);
            // The client gets item ids, not pool indexes, and 0 for a part without a live item.
            w.U32(item != nullptr ? item->GetID() : 0);
        }
    }
    SendToOwner(msg.data(), uint32_t(msg.size()));
}

// ---- suit upgrade

int32_t SPlayerItemList::ChkSuitUpgrade(uint32_t keepId, uint32_t feedId) const {
    const SItem* keep = SearchID(keepId);
    const SItem* feed = SearchID(feedId);
    if (keep == nullptr || feed == nullptr) return kSuitUpgNoSuit;
    if (keep->GetAutoSyncAttr(itemattr_suitupgrade) >= keep->GetMaxPotency()) return kSuitUpgMaxLv;
    if (DetailToEquipPart(keep->GetDetailType()) != DetailToEquipPart(feed->GetDetailType()))
        return kSuitUpgDiffPart;
    if (keep->GetAutoSyncAttr(itemattr_overdate) != 0 || feed->GetAutoSyncAttr(itemattr_overdate) != 0)
        return kSuitUpgTimeLimit;
    // Both items need a first random attribute of at least 1, because DoSuitUpgrade compares
    // exactly these two values.
    if (keep->GetRandomAttrType(0) == -1 || feed->GetRandomAttrType(0) == -1 ||
        keep->GetRandomAttrVal(0, 0) < 1 || feed->GetRandomAttrVal(0, 0) < 1)
        return kSuitUpgLowAttr;
    const SSuitUpgradeCfg* table = SGetSuitUpgradeCfg();
    if (table == nullptr || table->FindRowByPart(keep->GetDetailType()) < 0) return kSuitUpgCantUpgrade;
    return 0;
}

int32_t SPlayerItemList::ReqSuitUpgrade(uint32_t keepId, uint32_t feedId) {
    const int32_t code = ChkSuitUpgrade(keepId, feedId);
    if (code == 0) DoSuitUpgrade(keepId, feedId);
    return code;
}

void SPlayerItemList::DoSuitUpgrade(uint32_t keepId, uint32_t feedId) {
    SItem* keep = SearchID(keepId);
    SItem* feed = SearchID(feedId);
    // Only this much is tested again; the other conditions are left to ChkSuitUpgrade, which has
    // to pass first. An item cannot be fed to itself, as the fed one is removed at the end.
    if (keep == nullptr || feed == nullptr || keep == feed) return;
    keep->ChgAutoSyncAttr(itemattr_bind, 1);
    if (feed->IsEnabled() != 0) feed->Enable(0);
    // The kept item is switched off while its attributes change, and switched on again only if it
    // was on before.
    const uint32_t wasOn = keep->IsEnabled();
    if (wasOn != 0) keep->Enable(0);
    // The fed item passes on its own upgrades and one more for itself: an item at 3 raises the
    // kept one by 4.
    const int32_t inc = feed->GetAutoSyncAttr(itemattr_suitupgrade) + 1;
    // Both values are taken before ModSuitUpgrade can influence them. With 50 on the kept item, 80
    // on the fed one and a modifier of 10, the modifier becomes 10 + 80 - 50 = 40.
    const int32_t kv = keep->GetRandomAttrVal(0, 0);
    const int32_t fv = feed->GetRandomAttrVal(0, 0);
    keep->ModSuitUpgrade(inc);
    // The kept item takes the fed item's higher value: its modifier grows by the difference.
    if (kv < fv) keep->ChgSuitBaseMod(keep->GetAutoSyncAttr(itemattr_suitbasemod) + fv - kv);
    if (wasOn != 0) keep->Enable(1);
    // The names and UUIDs are copied into strings for the log, because feed may no longer exist
    // after RemoveCount.
    const std::string names = std::string(keep->GetName()) + "," + feed->GetName();
    const std::string keepUuid = keep->GetUUID(), feedUuid = feed->GetUUID();
    RemoveCount(feedId, 1, kCostReasonSuitUpgrade, -1, 0);
    SendSuitUpgradeResult(keepId, uint32_t(keep->GetAutoSyncAttr(itemattr_suitupgrade)));
    SLogicLogHelper::LogPlayerComEvent(
        m_PlayerIndex, kEventSuitUpgrade, keep->GetAutoSyncAttr(itemattr_suitupgrade), uint32_t(inc),
        keep->GetAutoSyncAttr(itemattr_suitbasemod), (keepUuid + "," + feedUuid + "," + names).c_str());
}

void SPlayerItemList::SendSuitUpgradeResult(uint32_t keepId, uint32_t value) {
    SSendClientCall(m_PlayerIndex, "SuitUpgRet", keepId, value);
}
