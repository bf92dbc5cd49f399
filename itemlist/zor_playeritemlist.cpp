/*
 * Keeps a player's items in a map from item id to pool index and place, next to the rooms' cells
 * and the array of worn equipment, which must agree with that map. DoAdd and DoRemove bring cells,
 * map, ownership, kept statuses and client in step, and the other add and remove methods choose a
 * place or stack and then go through them. Until OnLoadRet has marked the list as loaded, just
 * restoring gains get in and no record is built, so a half-read list cannot replace the stored
 * one. Money lies in the rooms too, and ChangeMoney marks it for saving and sends the new
 * balances. The finders and counters ask the rooms or walk the map, and the removal methods call
 * them stack by stack.
 */
#include "itemlist/zor_playeritemlist.h"

#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_itemlistproto.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"

namespace {

constexpr const char* kRecordName = "ItemList";
constexpr int32_t kPayReasonItemOp = 153;
constexpr int kStatItemOpMoney = 20;  // the world statistics' concurrency counter of item costs
// This and the next two are keys for SPlayerCommonVar: the starting sizes of the item box and the
// store, and the switch that lets SaveItemCounts run.
constexpr int32_t kPlayerBoxInitSize = 17;
constexpr int32_t kPlayerStoreInitSize = 18;
constexpr int32_t kPlayerItemBankOn = 51;
constexpr int32_t kBodyItemRemovedEvent = 14;
// Kinds of the world's item statistics: every gain, gains on a map, and the equipment of the
// unnamed gain type 8; and the cost reasons that count as no cost.
constexpr int kStatGainSource = 0;
constexpr int kStatMapGainSource = 1;
constexpr int kStatGain8Source = 2;
constexpr int32_t kGainType8 = 8;
constexpr int32_t kUncountedCosts[] = {5, 7, 8, 12};
// Task value and bit that record that SolveError has run for this role, so its new expiry time is
// given once.
constexpr uint32_t kSolveTaskVal = 1;
constexpr uint32_t kSolveTaskBit = 21;
// Seconds added to the current Unix time: 7 * 24 * 3600 = 604800, which is seven days.
constexpr uint32_t kSolveLife = 604800;
constexpr SItemTemplateId kSolveTemplates[] = {{1, 648, 0, 0}, {1, 647, 0, 0}};
constexpr uint32_t kHighUpgradeSwitch = 13;
// Offline counts items above this level, so an upgrade of 14 is not counted and one of 15 is.
constexpr int32_t kHighUpgradeLevel = 14;
constexpr int32_t kHighUpgradeEvent = 290;

// Cells of each room (one row each); rooms 3 and 10 have none.
constexpr int32_t kRoomCapacity[room_num] = {120, 240, 5, 0, 6, 8, 60, 60, 10, 1, 0, 48, 280};

// Equipment detail type 0..26 to its default part; details 6, 19, 23 and 26 also accept
// the part after it (given as the second part).
constexpr int32_t kDetailPart[] = {0,  1,  2,  3,  4,  5,  7,  9,  10, 8,  11, 12, 13, 14,
                                   15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29};
// The other part an equipment detail may occupy besides its entry in kDetailPart, or -1. Detail 6
// goes to part 7 or 6, detail 19 to part 20 or 26, detail 23 to part 24 or 25, and detail 26 to
// part 29 or 30.
int32_t SecondPart(int32_t detail) {
    switch (detail) {
        case 6:
            return 6;
        case 19:
            return 26;
        case 23:
            return 25;
        case 26:
            return 30;
        default:
            return -1;
    }
}

// These gains put back items the player already had. DoAdd therefore lets them in before the list
// is loaded, skips the possession limit and the part check for them, and neither binds them on
// gain nor marks the list for saving.
bool IsRestoring(int32_t gainType) {
    return gainType == item_gain_type_init || gainType == item_gain_type_crtequipinit;
}

// Only level 0 of the task genre belongs in the task box. Level 1 of the same genre is what
// BagExtend accepts as a bag extension.
bool IsTaskItem(const SItem& item) {
    return item.GetGenre() == item_task && item.GetLevel() == 0;
}

// Fills the description that the rooms use to look for a cell. It keeps a pointer to the item
// itself, so it must not outlive the item.
SItemExtraInfo DescribeItem(const SItem& item) {
    SItemExtraInfo info;
    info.genre = item.GetGenre();
    info.detail = item.GetDetailType();
    info.particular = item.GetParticular();
    info.level = item.GetLevel();
    info.stackLimit = item.GetMaxStackCount();
    info.count = item.GetItemCount();
    info.item = &item;
    return info;
}

// Saves an item's bound value for one add, binds an item that binds on gain, and puts the
// value back unless the add was marked done.
class SItemAddHelper {
public:
    // Add and DoAdd each hold one for the same item, and the two nest. For an unbound item that
    // binds on gain the outer one saves 0 and sets 1, and the inner one then saves 1. On failure
    // the inner puts back 1 and the outer 0, so the caller gets the item as it was.
    SItemAddHelper(int32_t index, int32_t gainType) : m_Index(index) {
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return;
        m_Bound = item->GetAutoSyncAttr(itemattr_bind);
        if (gainType != item_gain_type_init && gainType != item_gain_type_ibshopbuy &&
            gainType != item_gain_type_crtequipinit && item->IsGainBind())
            item->SetAttrNoSync(itemattr_bind, 1);
    }
    // Looks the item up again by its pool index instead of keeping a pointer, so an item that is
    // gone by now is skipped.
    ~SItemAddHelper() {
        if (m_Done) return;
        if (SItem* item = SGetLiveItem(m_Index)) item->SetAttrNoSync(itemattr_bind, m_Bound);
    }
    SItemAddHelper(const SItemAddHelper&) = delete;
    SItemAddHelper& operator=(const SItemAddHelper&) = delete;
    void Done() { m_Done = true; }

private:
    int32_t m_Index;
    int32_t m_Bound = 0;
    bool m_Done = false;
};

}  // namespace

// Gives each room its full number of cells in one row; InitRooms then sets how the rooms start. A
// worn slot of -1 means empty, since 0 can be a pool index.
SPlayerItemList::SPlayerItemList() {
    for (int32_t room = 0; room < room_num; ++room) m_Rooms[room].Create(kRoomCapacity[room], 1);
    for (int32_t& slot : m_Equips) slot = -1;
    m_Cursor = m_Items.end();
}

// ---- life cycle and persistence

void SPlayerItemList::InitRooms() {
    // The item box and the store start at their configured sizes. Extension items raise them again
    // through ModRoomSize when DoAdd puts them in their places, so the starting size must not
    // already contain those cells.
    m_Rooms[room_itembox].Init(SPlayerCommonVar(kPlayerBoxInitSize));
    m_Rooms[room_store].Init(SPlayerCommonVar(kPlayerStoreInitSize));
    m_Rooms[room_ride_bag].Init(0);
    for (int32_t room : {room_trade, room_itembox_extend, room_store_extend, room_taskbox, room_ibbox,
                         room_sellbox, room_stone, room_treasure_bag})
        m_Rooms[room].Init(-1);
}

// Resets the fields for a new session. Clearing the map here drops entries without destroying
// their items; ClearItems is the method that destroys them.
bool SPlayerItemList::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Items.clear();
    m_Cursor = m_Items.end();
    InitRooms();
    for (int32_t& slot : m_Equips) slot = -1;
    // With this at 0 DoAdd accepts restoring gains alone and BuildRecord writes nothing, until
    // OnLoadRet sets it.
    m_Loaded = 0;
    m_InUse = -1;
    m_PwdDigest.clear();
    m_LockMask = 255;
    m_ActiveMask = 255;
    m_PendingLock = -1;
    m_PendingArg = 0;
    m_PendingReceiver[0] = '\0';
    for (int32_t& v : m_PendingValues) v = 0;
    m_PwdFails = 0;
    m_PwdWaitUntil = 0;
    m_ReclaimSet.clear();
    m_ReclaimSet.reserve(size_t(GetReclaimTotalNum()));
    m_CrtEquipCount = 0;
    m_HitCnt = 0;
    m_BasicMonitor.Init();
    m_ArmorsetMonitor.Init();
    m_DisplacedEquip = 0;
    m_EquipChgTime = 0;
    m_PendingCashOp = kCashOpNone;
    m_OpItem = -1;
    m_Held = {};
    m_UpgradeCDStart = 0;
    m_UpgradeCDLength = 0;
    m_SentUpgradeRate = 0;
    m_SentRateDirection = 0;
    m_RapidLevels.clear();
    m_StatusSrcItem = nullptr;
    for (uint8_t& dirty : m_LightDirty) dirty = 0;
    InitSuits(SItemCfgInt(kItemCommonVar, kItemShortcutDressup));
    m_WeaponFigureFlag = 1;
    m_WeaponRefreshPending = 0;
    m_WeaponFigureLock = 0;
    m_FosterPending = 0;
    m_StoneFeed.Clear();
    m_StoneBasic = 0;
    m_LastDrawTime = SGetMilliSecondes();
    return true;
}

// The pool index is stored instead of a pointer and resolved on each call, so the result is null
// once the item is gone.
SItem* SPlayerItemList::GetOpItem() const {
    return SGetLiveItem(m_OpItem);
}

// Destroys the items and empties the worn slots and the map, but keeps the money of each room.
void SPlayerItemList::ClearItems() {
    for (auto& [id, entry] : m_Items) {
        // Items worn by a creature are not destroyed here; their entries still go when the map is
        // cleared below.
        if (entry.pos.pos == pos_creature_equip) continue;
        if (SItem* item = SGetLiveItem(entry.index)) item->SetOwner(-1);
        SItemMgr::DestoryItem(entry.index);
    }
    m_Items.clear();
    m_Cursor = m_Items.end();
    for (int32_t& slot : m_Equips) slot = -1;
    m_CrtEquipCount = 0;
    // The balances are read before InitRooms and written back after it, so setting up the rooms
    // afresh leaves the player's money unchanged.
    int32_t money[room_num], bound[room_num];
    for (int32_t room = 0; room < room_num; ++room) {
        money[room] = m_Rooms[room].GetMoney();
        bound[room] = m_Rooms[room].GetBindMoney();
    }
    InitRooms();
    for (int32_t room = 0; room < room_num; ++room) {
        m_Rooms[room].SetMoney(money[room]);
        m_Rooms[room].SetBindMoney(bound[room]);
    }
}

// Also takes back the loaded mark, so after this nothing can be saved or normally gained until a
// new load has finished.
void SPlayerItemList::Clear() {
    ClearItems();
    for (int32_t room : {room_store, room_itembox, room_ride_bag, room_treasure_bag}) ClearRoom(room);
    m_BasicMonitor.Unit();
    m_ArmorsetMonitor.Unit();
    m_Loaded = 0;
}

// The items go first, because clearing them still uses the player index that belongs to the base
// class.
void SPlayerItemList::Unit() {
    Clear();
    SPlayerFacet::Unit();
}

// Only starts the request; the record itself arrives in OnLoadRet. The result tells whether the
// request could be made, not whether the items are there.
bool SPlayerItemList::Load(unsigned char* context, uint32_t contextLength) {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr) return false;
    char name[] = "ItemList";
    return SDBGetRoleData(player->GetName(), name, context, contextLength, player->GetDataSvr()) != 0;
}

// Accepts one successful answer per session; a second one is refused, so the items cannot be added
// twice.
bool SPlayerItemList::OnLoadRet(IProcResult* result) {
    if (m_Loaded != 0 || !SProcResultOk(result)) return false;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetRowCount() > 0 ? result->GetData(0, 0, blob) : 0;
    // No stored record means a role without items so far. That counts as loaded, otherwise such a
    // role could not gain or save anything.
    if (blob == nullptr || length == 0) {
        m_Loaded = 1;
        LoadEquipSuitRecord();
        return true;
    }
    // The reader must consume the record to its last byte. After a shorter read the list stays
    // unloaded, so BuildRecord refuses to write the incomplete list over the stored one.
    if (SItemTransHelper().LoadAllItemData(*this, blob, length) != length) return false;
    m_Loaded = 1;
    LoadEquipSuitRecord();
    return true;
}

// Writes the list into the item manager's buffer and points record at it, without making a copy. A
// length of 0 means there is nothing to save, and on the early return record is left untouched.
uint32_t SPlayerItemList::BuildRecord(const uint8_t*& record) {
    SPlayer* player = GetBelongPlayer();
    SItemMgr* mgr = SGetItemMgr();
    // Only the whole list of this session is ever written.
    if (player == nullptr || mgr == nullptr || m_Loaded == 0) return 0;
    uint8_t* buffer = mgr->GetItemBlobBuffer();
    const uint32_t length = SItemTransHelper().SaveAllItemData(*this, buffer, kItemBlobSize);
    if (length == 0) SItemSysLog(kSysLogGeneral, "%s Item save failed", player->GetName());
    record = buffer;
    return length;
}

// Queues the list first, then the suits, then the appearance, and stops at the first that fails.
// The item counts follow once these are queued, and their result does not affect the answer.
bool SPlayerItemList::Save(unsigned char* context, uint32_t contextLength) {
    const uint8_t* buffer = nullptr;
    const uint32_t length = BuildRecord(buffer);
    if (length == 0) return false;
    // The suits and the appearance go with the list: one that cannot be queued fails the part,
    // which is written whole again.
    if (!SQueueSetRoleData(m_PlayerIndex, kRecordName, buffer, length, context, contextLength) ||
        !SaveEquipSuit() || !SaveEquipFigure())
        return false;
    SaveItemCounts();
    return true;
}

// Stores one total per item template, added up over the player's stacks: stacks of 20 and 15 of
// the same template become one count of 35. Does nothing while the switch is 0.
bool SPlayerItemList::SaveItemCounts() {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr || SPlayerCommonVar(kPlayerItemBankOn) == 0) return false;
    struct STotal {
        SItemTemplateId id;
        int64_t count;
    };
    std::vector<STotal> totals;
    for (const auto& [id, entry] : m_Items) {
        const SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr) continue;
        bool found = false;
        // A linear search is enough here because the number of totals is held to kMaxItems.
        for (STotal& total : totals) {
            if (total.id == item->GetTemplateId()) {
                total.count += item->GetItemCount();
                found = true;
                break;
            }
        }
        if (!found && totals.size() < kMaxItems)
            totals.push_back({item->GetTemplateId(), item->GetItemCount()});
    }
    // The old counts are cleared before the new ones are set, since a template the player no
    // longer holds gets no new count that could replace its old one.
    bool queued = SDBClearItemCount(player->GetName(), nullptr, 0, player->GetDataSvr()) != 0;
    for (const STotal& total : totals) {
        if (!queued || total.count < 1) break;
        // The total is kept in 64 bits and cut to the largest 32-bit value before it is narrowed,
        // so a larger sum does not wrap around to a small one.
        queued =
            SDBSetItemCount(player->GetName(), total.id.genre, total.id.detailType, total.id.particular,
                            total.id.level, uint32_t(total.count > UINT32_MAX ? UINT32_MAX : total.count),
                            nullptr, 0, player->GetDataSvr()) != 0;
    }
    return queued;
}

// Gives items of the two listed templates an expiry time counted from now. It runs once per role:
// the task bit is tested at the start and set at the end, even when no such item was found.
void SPlayerItemList::SolveError() {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr || player->GetTask().GetTaskValBit(kSolveTaskVal, kSolveTaskBit)) return;
    for (const auto& [id, entry] : m_Items) {
        SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr) continue;
        for (const SItemTemplateId& solved : kSolveTemplates) {
            if (item->GetTemplateId() == solved)
                item->ChgAutoSyncAttr(itemattr_overdate, int32_t(SUnixTimeStamp() + kSolveLife));
        }
    }
    player->GetTask().ChgTaskValBit(kSolveTaskVal, kSolveTaskBit, 1);
}

// Logs how many highly upgraded items the player holds. It counts entries of the list and not
// stack sizes, and writes nothing when the switch is off or the count is 0.
void SPlayerItemList::Offline() {
    SPlayer* player = GetBelongPlayer();
    SServerCore* core = SGetCurServerCore();
    if (player == nullptr || core == nullptr || SIsEnableGlobalFuncSwitch(kHighUpgradeSwitch) == 0) return;
    int32_t count = 0;
    for (const auto& [id, entry] : m_Items) {
        const SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && item->GetUpgrade() > kHighUpgradeLevel) ++count;
    }
    if (count == 0) return;
    uint8_t context[1] = {0};
    core->GetLoger().WriteLog(kHighUpgradeEvent, player->GetAccount(), player->GetName(), nullptr, nullptr,
                              count, 0, 0, context, 1, player->GetDataSvr());
}

// Marks the item part of the role for saving. Money is not part of it; that is marked by
// MarkCommonData.
void SPlayerItemList::SetDirtyFlag() {
    if (SPlayer* player = GetBelongPlayer()) player->GetDBMgr().SetDirtyFlag(kDBItem, 1);
}

bool SPlayerItemList::IsDirty() const {
    SPlayer* player = GetBelongPlayer();
    return player != nullptr && player->GetDBMgr().IsDirty(kDBItem);
}

// ChangeMoney uses this instead of SetDirtyFlag, because the balances are saved with the role's
// common data and not with the item list.
void SPlayerItemList::MarkCommonData() {
    if (SPlayer* player = GetBelongPlayer()) player->GetDBMgr().SetDirtyFlag(kDBCommonData, 1);
}

// Drops the message when the list has no valid owner, so the senders need not check for one.
void SPlayerItemList::SendToOwner(const void* data, uint32_t length) {
    if (GetBelongPlayer() != nullptr) SSendMsgToPlayer(m_PlayerIndex, data, length, 0);
}

// Replaces the two leading bytes with the client's message number and passes the rest on in the
// same order. The size of the outgoing message follows from the count byte: the head plus one
// entry size for each entry.
void SPlayerItemList::ProcessTreasureMsg(const uint8_t* data, int32_t length) {
    // From the center: module, sub, the name field, a byte, the count, a byte, the entries.
    SByteReader in(data, size_t(length));
    const std::string_view name = in.Skip(2).TextView(kTreasureNameSize);
    const uint8_t kind = in.U8(), n = in.U8(), extra = in.U8();
    std::vector<uint8_t> msg(size_t(kTreasureMsgHead + kTreasureEntrySize * n), 0);
    SByteWriter out(msg.data(), msg.size());
    out.U8(kS2CTreasureResult).Text(name, kTreasureNameSize).U8(kind).U8(n).U8(extra);
    out.Bytes(in.Cur(), in.Left());
    SendToOwner(msg.data(), uint32_t(msg.size()));
}

// Works like ProcessTreasureMsg with a shorter head: two bytes to skip, the count, then the
// offers. For a count of 3 the message is the head size plus three offer sizes long.
void SPlayerItemList::ProcessSecretShop(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    const uint8_t n = in.Skip(2).U8();
    std::vector<uint8_t> msg(size_t(kSecretShopHeadSize + kSecretShopOfferSize * n), 0);
    SByteWriter(msg.data(), msg.size()).U8(kS2CSecretShop).U8(n).Bytes(in.Cur(), in.Left());
    SendToOwner(msg.data(), uint32_t(msg.size()));
}

// ---- rooms and places

SInventory* SPlayerItemList::GetRoom(int32_t room) {
    // The common range check for room numbers. Callers pass the result of CorePos2coreRoom
    // straight in and treat null as a place that has no room.
    return room >= 0 && room < room_num ? &m_Rooms[room] : nullptr;
}

const SInventory* SPlayerItemList::GetRoom(int32_t room) const {
    return room >= 0 && room < room_num ? &m_Rooms[room] : nullptr;
}

// The total size is the capacity fixed when the room was created, while the valid size counts the
// cells in use by the game right now and can grow up to it. A missing room or an unknown kind
// gives 0.
int32_t SPlayerItemList::GetRoomSize(int32_t room, int32_t kind) const {
    const SInventory* inv = GetRoom(room);
    if (inv == nullptr) return 0;
    switch (kind) {
        case item_roomsize_totalsize:
            return inv->GetCapacity();
        case item_roomsize_validsize:
            return inv->GetActiveSize();
        case item_roomsize_usedsize:
            return inv->GetUsedSpaceCount();
        case item_roomsize_emptysize:
            return inv->GetFreeSpaceCount();
        default:
            return 0;
    }
}

bool SPlayerItemList::ModRoomSize(int32_t room, int32_t delta) {
    SInventory* inv = GetRoom(room);
    if (inv == nullptr || !inv->AddSize(delta)) return false;
    OnBagSized(room);
    return true;
}

// Tests a size change without making it. With 60 active cells of 120, a delta of 60 fits and 61
// does not; a delta of -10 needs the last 10 cells to be empty.
bool SPlayerItemList::ChkRoomModSize(int32_t room, int32_t delta) const {
    const SInventory* inv = GetRoom(room);
    if (inv == nullptr) return false;
    if (delta < 0) return inv->IsTailEmpty(-delta);
    // Added in 64 bits so that a very large delta cannot overflow and pass as a small sum.
    return int64_t{inv->GetActiveSize()} + delta <= inv->GetCapacity();
}

// The number of cells an extension item adds to a room, taken from its quality. The user-defined
// value limits where it works: 1 gives nothing for the item box, 0 gives nothing for the store.
// With quality 12 and value 0 the result is 12 for the item box and 0 for the store.
int32_t SPlayerItemList::BagExtend(const SItem* item, int32_t room) {
    if (item == nullptr || !item->IsValid() || item->GetGenre() != item_task || item->GetLevel() != 1)
        return 0;
    const int32_t serves = item->GetUserDefinedVal();
    if (room == room_itembox || room == room_itembox_extend) return serves == 1 ? 0 : item->GetItemQuality();
    if (room == room_store || room == room_store_extend) return serves == 0 ? 0 : item->GetItemQuality();
    return item->GetItemQuality();
}

// Worn slots are not cells of a room, so they are tested against the equipment array, where -1
// means empty.
bool SPlayerItemList::IsPlaceCanPut(int32_t pos, int32_t x, int32_t y) const {
    if (pos == pos_equip) return x >= 0 && x < itempart_num && m_Equips[x] == -1;
    const SInventory* inv = GetRoom(CorePos2coreRoom(pos));
    return inv != nullptr && inv->IsPosEmpty(x, y);
}

// For a room the question is whether it can take the described item at all; x and y count just for
// a worn slot.
bool SPlayerItemList::IsPlaceCanPut(const SItemExtraInfo& info, int32_t pos, int32_t x, int32_t y) const {
    if (pos == pos_equip) return IsPlaceCanPut(pos, x, y);
    const SInventory* inv = GetRoom(CorePos2coreRoom(pos));
    return inv != nullptr && inv->ItemCanPlace(info);
}

bool SPlayerItemList::IsPlaceTaken(const SItemPos& place) const {
    if (place.pos == pos_equip) return GetEquipment(place.x) != nullptr;
    return GetItemFromPlace(place) != nullptr;
}

bool SPlayerItemList::IsItemCanPlace(int32_t room, const SItemExtraInfo& info) const {
    const SInventory* inv = GetRoom(room);
    return inv != nullptr && inv->ItemCanPlace(info);
}

// Task items are measured against the task box and the rest against the item box, the same choice
// Add makes.
bool SPlayerItemList::ChkItemCanPlace(const SItemExtraInfo& info) const {
    const bool task = info.genre == item_task && info.level == 0;
    return IsItemCanPlace(task ? room_taskbox : room_itembox, info);
}

// Returns the free cells of the box this template belongs to, so the caller must compare the
// number itself. A count below 1 or an unknown template gives 0.
int32_t SPlayerItemList::ChkItemCanPlace(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                         int32_t count) const {
    if (count < 1 || !SGetItemTemplate({genre, detail, particular, level}).IsValid()) return 0;
    const bool task = genre == item_task && level == 0;
    return m_Rooms[task ? room_taskbox : room_itembox].GetFreeSpaceCount();
}

// Looks for a cell without describing an item; x and y are written just when one is found.
bool SPlayerItemList::CheckCanPlaceInItembox(int32_t& x, int32_t& y) const {
    SInventoryPos pos;
    if (!m_Rooms[room_itembox].FindRoom(pos, nullptr)) return false;
    x = pos.x;
    y = pos.y;
    return true;
}

bool SPlayerItemList::SearchInbox(SItemPos& place, const SItemExtraInfo& info) const {
    SInventoryPos pos;
    if (!m_Rooms[room_itembox].FindRoom(pos, &info)) return false;
    place = {pos_room_itembox, pos.x, pos.y};
    return true;
}

bool SPlayerItemList::SearchInTaskbox(SItemPos& place, const SItemExtraInfo& info) const {
    SInventoryPos pos;
    if (!m_Rooms[room_taskbox].FindRoom(pos, &info)) return false;
    place = {pos_room_taskbox, pos.x, pos.y};
    return true;
}

int32_t SPlayerItemList::NextFreeCnt(const SItemTemplateId& id) const {
    return m_Rooms[room_itembox].GetNextFreeCnt(id);
}

bool SPlayerItemList::ChkEnoughFreeCnt(const SItemTemplateId& id, int32_t count) const {
    return m_Rooms[room_itembox].ChkEnoughFreeCnt(id, count);
}

int32_t SPlayerItemList::CountFreeStackItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                                 int32_t level) const {
    return m_Rooms[room_itembox].HaveNormalFreeItem(genre, detail, particular, level);
}

// Called after the item box or the task box changed, because their contents count towards the
// weight the player carries.
void SPlayerItemList::OnBagChanged() {
    if (SPlayer* player = GetBelongPlayer()) player->OnWeightChged();
}

// Returns null for a player who is no longer valid as well as for a missing one, so callers must
// check the result before using it.
SPlayer* SPlayerItemList::GetBelongPlayer() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// True means the item may be removed; the item currently in use is held back. Null also gives
// true, so RemoveCount and Remove test for null before they ask.
bool SPlayerItemList::MarkRmvItem(const SItem* item) const {
    return item == nullptr || item->GetPoolIndex() != m_InUse;
}

// The default part for a detail type, or -1 when the type lies outside the table.
int32_t SPlayerItemList::DetailToEquipPart(SEquipDetailType detail) {
    return detail >= 0 && detail < int32_t(sizeof(kDetailPart) / sizeof(kDetailPart[0])) ? kDetailPart[detail]
                                                                                         : -1;
}

// Accepts the default part and the second part of the detail type. The early refusal of part -1
// matters, because SecondPart returns -1 for most details and would otherwise match it.
bool SPlayerItemList::EquipPosCheck(const SItem* item, int32_t part) {
    if (item == nullptr || !item->IsValid() || item->GetGenre() != item_equip || part == -1) return false;
    const int32_t detail = item->GetDetailType();
    return part == DetailToEquipPart(detail) || part == SecondPart(detail);
}

// Detail types 27 to 30 map to parts 0 to 3, so type 29 goes to part 2; other types give -1.
int32_t SPlayerItemList::DetailToCrtEquipPart(SEquipDetailType detail) {
    return detail >= 27 && detail <= 30 ? detail - 27 : -1;
}

bool SPlayerItemList::CrtEquipPosCheck(const SItem* item, int32_t part) {
    if (item == nullptr || !item->IsValid() || item->GetGenre() != item_equip || part == -1) return false;
    return part == DetailToCrtEquipPart(item->GetDetailType());
}

// Adds or removes the status an item grants for as long as it is held. DoAdd calls it when an item
// enters the list and DoRemove when it leaves completely; an item whose status is 0 or less grants
// none.
void SPlayerItemList::KeepStatus(const SItem& item, bool add) {
    const int32_t status = item.GetKeepStatus();
    SPlayer* player = GetBelongPlayer();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (status <= 0 || body == nullptr) return;
    if (add)
        player->AddStatus(uint32_t(status));
    else
        body->GetStatusList().RmvStatusByTemplateID(uint32_t(status), 0);
}

// ---- adding

bool SPlayerItemList::DoAdd(int32_t index, const SItemPos& place, int32_t gainType,
                            SItemAddFeedback* feedback, int32_t notifyEquip) {
    // The single way into the list. It checks, places the item, enters it in the map, tells the
    // client and marks the list for saving. After a refusal the item still belongs to the caller,
    // and the helper puts its bound value back.
    SItemAddHelper helper(index, gainType);
    if (feedback != nullptr) *feedback = {index, 0};
    SItem* item = SGetLiveItem(index);
    if (GetBelongPlayer() == nullptr || item == nullptr) return false;
    const bool restoring = IsRestoring(gainType);
    if (m_Loaded == 0 && !restoring) return false;
    if (m_Items.size() >= kMaxItems) return false;
    // Checks the possession limit against the carried and stored boxes, with -1 so that the item's
    // level does not matter. With a limit of 5 and 3 held, adding 2 is accepted and adding 3 is
    // refused. The sum is made in 64 bits.
    if (!restoring && item->GetRestrictCount() >= 1 &&
        int64_t{CountItemInAllBox(item->GetGenre(), item->GetDetailType(), item->GetParticular(), -1, 1)} +
                item->GetItemCount() >
            item->GetRestrictCount())
        return false;
    StatisticGain(item, gainType);
    int32_t held = index;
    bool merged = false;
    switch (place.pos) {
        case pos_creature_equip:
            break;
        case pos_equip:
            if (place.x < 0 || place.x >= itempart_num || m_Equips[place.x] != -1) return false;
            // A restored item goes back to its saved part without this check; a new one must
            // belong to the part.
            if (!restoring && !EquipPosCheck(item, place.x)) return false;
            item->SetOwner(m_PlayerIndex);
            DoChgEquip(place.x, index);
            break;
        case pos_room_stone:
            // Only a stone set up before the list was saved comes back there.
            if (!restoring || place.x != 0 || place.y != 0) return false;
            [[fallthrough]];
        default: {
            SInventory* inv = GetRoom(CorePos2coreRoom(place.pos));
            if (inv == nullptr || !inv->PlaceItem(place.x, place.y, index, m_PlayerIndex)) return false;
            // The room may have merged the item into a stack already in the cell. Reading the cell
            // again tells which item is there now, and a different index means a merge, so the
            // code below works with held and no longer with index.
            held = inv->FindItem(place.x, place.y);
            if (SGetLiveItem(held) == nullptr) return false;
            merged = held != index;
            // Placing an extension item enlarges the room it serves at once, during loading as
            // well, so that items saved in the added cells find their place.
            if (place.pos == pos_room_itembox_extend)
                ModRoomSize(room_itembox, BagExtend(SGetLiveItem(held), room_itembox_extend));
            else if (place.pos == pos_room_store_extend)
                ModRoomSize(room_store, BagExtend(SGetLiveItem(held), room_store_extend));
            break;
        }
    }
    SItem* stack = SGetLiveItem(held);
    if (feedback != nullptr) *feedback = {held, merged ? 1 : 0};
    // A stack that absorbed the item is already in the map, and its owner, entry and kept status
    // stay as they are. Just an item that is new to the map gets them, which also keeps the status
    // from being added twice.
    if (m_Items.find(stack->GetID()) == m_Items.end()) {
        stack->SetOwner(m_PlayerIndex);
        m_Items[stack->GetID()] = {held, place};
        if (place.pos == pos_creature_equip) ++m_CrtEquipCount;
        if (!stack->IsOverdate()) KeepStatus(*stack, true);
    }
    // The client is told about the stack now lying in the cell, which after a merge carries the
    // joined count.
    stack->SyncItem(m_PlayerIndex, place, gainType);
    if (!restoring) {
        if (stack->IsGainBind()) stack->ChgAutoSyncAttr(itemattr_bind, 1);
        SetDirtyFlag();
    }
    if (place.pos == pos_room_itembox || place.pos == pos_room_taskbox) OnBagChanged();
    // A caller that passes 0 for notifyEquip takes over the equipment refresh itself.
    if (place.pos == pos_equip && notifyEquip != 0) OnEquipChanged(0, 1);
    helper.Done();
    return true;
}

// Chooses the place and then hands over to DoAdd: restored creature equipment goes to its own
// part, task items to the task box and the rest to the item box. On failure the item is not
// destroyed, so the caller still has to deal with it.
bool SPlayerItemList::Add(int32_t index, int32_t gainType, SItemAddFeedback* feedback) {
    SItem* item = SGetLiveItem(index);
    if (item == nullptr) return false;
    if (feedback != nullptr) *feedback = {index, 0};
    SItemAddHelper helper(index, gainType);
    SItemPos place;
    const SItemExtraInfo info = DescribeItem(*item);
    if (gainType == item_gain_type_crtequipinit) {
        place = {pos_creature_equip, DetailToCrtEquipPart(item->GetDetailType()), 0};
    } else if (!(IsTaskItem(*item) ? SearchInTaskbox(place, info) : SearchInbox(place, info))) {
        return false;
    }
    // A local feedback is used because the code below needs the index of the resulting stack even
    // when the caller passed null.
    SItemAddFeedback own;
    const bool added = DoAdd(index, place, gainType, &own, 1);
    if (feedback != nullptr) *feedback = own;
    if (!added) return false;
    helper.Done();
    if (const SItem* held = SGetLiveItem(own.index); held != nullptr && held->CheckIsMemberItem()) {
        if (SPlayer* owner = GetBelongPlayer()) {
            owner->GetDailySignup().OnGainsIBShopBuy(held);
            owner->GetWelfareHouse().OnGainMemberIBShopBuy(held);
        }
    }
    return true;
}

// Creates an item and fills it from the record. The caller owns the new item until it is added,
// and a negative index means creation failed.
int32_t SPlayerItemList::CreateFromRecord(const SItemTransferDataV3& record) {
    const SItemTemplateId id{record.head.genre, record.head.detail, record.head.particular,
                             record.head.level};
    const int32_t index = SItemMgr::CreateItem(id, record.count, 0, "");
    if (SItem* item = SGetLiveItem(index)) item->SetItemtransfersData(record);
    return index;
}

// Splits a count into stacks of the template's size and passes each to addOne. A count of 250 with
// stacks of 100 makes items of 100, 100 and 50. An item that addOne refuses is destroyed here,
// because nothing else refers to it.
template <class AddOne>
bool SPlayerItemList::AddStacks(const SItemTemplateId& id, int32_t count, AddOne addOne) {
    const SItemTemplate form = SGetItemTemplate(id);
    if (!form.IsValid() || count < 1) return false;
    // The size is raised to at least 1; with 0 the loop below would subtract nothing and not end.
    const int32_t stack = form.GetInt(kItemAttrStack) < 1 ? 1 : form.GetInt(kItemAttrStack);
    for (int32_t left = count; left > 0; left -= stack) {
        const int32_t index = SItemMgr::CreateItem(id, left < stack ? left : stack, 0, "");
        if (index < 0) return false;
        if (!addOne(index)) {
            SItemMgr::DestoryItem(index);
            return false;
        }
    }
    return true;
}

// Unlike the overload that takes an index, this one creates the item itself and so destroys it
// when it cannot be added.
bool SPlayerItemList::Add(const SItemTransferDataV3& record, int32_t gainType, SItemAddFeedback* feedback) {
    const int32_t index = CreateFromRecord(record);
    if (index < 0) return false;
    if (Add(index, gainType, feedback)) return true;
    SItemMgr::DestoryItem(index);
    return false;
}

bool SPlayerItemList::Add(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                          int32_t gainType, SItemAddFeedback* feedback) {
    return AddStacks({genre, detail, particular, level}, count,
                     [&](int32_t index) { return Add(index, gainType, feedback); });
}

// Sets the bound value on each new stack before it is placed, without a message, because the
// client does not have the item yet.
bool SPlayerItemList::Add(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                          int32_t room, int32_t gainType, int32_t bound) {
    return AddStacks({genre, detail, particular, level}, count, [&](int32_t index) {
        SGetLiveItem(index)->SetAttrNoSync(itemattr_bind, bound);
        return AddToRoom(index, gainType, room, nullptr);
    });
}

// Puts an item in a chosen room at the cell the room finds for it. Task items are refused in rooms
// other than the task box.
bool SPlayerItemList::AddToRoom(int32_t index, int32_t gainType, int32_t room, SItemAddFeedback* feedback) {
    SItem* item = SGetLiveItem(index);
    SInventory* inv = GetRoom(room);
    if (item == nullptr || inv == nullptr || (IsTaskItem(*item) && room != room_taskbox)) return false;
    const SItemExtraInfo info = DescribeItem(*item);
    SInventoryPos pos;
    if (!inv->FindRoom(pos, &info)) return false;
    return DoAdd(index, {CoreRoom2corePos(room), pos.x, pos.y}, gainType, feedback, 1);
}

// Adds to an exact cell of the task box or the item box, whichever fits the item. The cell must be
// empty, so the item does not merge with a stack there.
bool SPlayerItemList::AddToPlace(int32_t index, int32_t pos, int32_t x, int32_t y, int32_t gainType,
                                 SItemAddFeedback* feedback) {
    SItem* item = SGetLiveItem(index);
    if (item == nullptr || pos != (IsTaskItem(*item) ? pos_room_taskbox : pos_room_itembox)) return false;
    if (!IsPlaceCanPut(pos, x, y)) return false;
    return DoAdd(index, {pos, x, y}, gainType, feedback, 1);
}

bool SPlayerItemList::AddToPlace(const SItemTransferDataV3& record, int32_t pos, int32_t x, int32_t y,
                                 int32_t gainType, SItemAddFeedback* feedback) {
    const int32_t index = CreateFromRecord(record);
    if (index < 0) return false;
    if (AddToPlace(index, pos, x, y, gainType, feedback)) return true;
    SItemMgr::DestoryItem(index);
    return false;
}

// Tests the possession limit from a record before an item is created, using the manager's
// description item. A limit below 1 means no limit. With a limit of 10 and 8 held, a count of 2
// passes and 3 does not.
bool SPlayerItemList::AddItemPreChk(const SItemTransferDataV3& record, int32_t count) const {
    SItemMgr* mgr = SGetItemMgr();
    const SItem* desc = mgr != nullptr ? mgr->GetDescItem(record.head.genre, record.head.detail,
                                                          record.head.particular, record.head.level)
                                       : nullptr;
    if (desc == nullptr) return false;
    const int32_t limit = desc->GetRestrictCount();
    if (limit < 1) return true;
    return int64_t{limit} >=
           int64_t{CountItemInAllBox(desc->GetGenre(), desc->GetDetailType(), desc->GetParticular(), -1, 1)} +
               count;
}

// ---- removing

bool SPlayerItemList::DoRemove(SItemIndex::iterator entry, int32_t count) {
    // The single way out of the list for one item. A count from 1 to one less than the stack
    // reduces the stack; 0 or a count that reaches the stack takes out the whole item. From a
    // stack of 20, a count of 5 leaves 15, while 0 or 20 removes it. The item is not destroyed
    // here; that is up to the caller.
    if (entry == m_Items.end()) return false;
    SItem* item = SGetLiveItem(entry->second.index);
    if (item == nullptr) return false;
    // Copied, because the entry is erased further down and its place is still needed afterwards.
    const SItemPos place = entry->second.pos;
    if (count >= 1 && count < item->GetItemCount()) {
        // The room keeps its own total weight, so it is corrected by the difference, which is
        // negative when the smaller stack weighs less.
        const int32_t before = item->GetItemWeight();
        item->ChgAutoSyncAttr(itemattr_count, item->GetItemCount() - count);
        if (SInventory* inv = GetRoom(CorePos2coreRoom(place.pos)))
            inv->ModWeight(item->GetItemWeight() - before);
        if (place.pos == pos_room_itembox || place.pos == pos_room_taskbox) OnBagChanged();
        return true;
    }
    // An extension item cannot leave its place this way, since the cells it gave to the room would
    // remain.
    if (place.pos == pos_room_itembox_extend || place.pos == pos_room_store_extend) {
        SItemSysLog(kSysLogItem, "Item removed from extend room!");
        return false;
    }
    // The stone's effect is switched off while the stone still lies in its room, before the cell
    // is emptied.
    if (place.pos == pos_room_stone) DeActiveStone();
    if (place.pos == pos_equip) {
        if (place.x >= 0 && place.x < itempart_num) DoChgEquip(place.x, -1);
    } else if (SInventory* inv = GetRoom(CorePos2coreRoom(place.pos))) {
        inv->PickUpItem(entry->second.index, place.x, place.y);
    }
    ChkRemoveBySuit(entry->first);
    // Erasing an entry makes iterators to it invalid. Moving the walking cursor on first lets a
    // caller remove items in the middle of a NextIter walk.
    if (m_Cursor == entry) ++m_Cursor;
    m_Items.erase(entry);
    if (place.pos == pos_room_itembox || place.pos == pos_room_taskbox) OnBagChanged();
    if (place.pos == pos_equip) OnEquipChanged(0, 1);
    if (place.pos == pos_creature_equip) --m_CrtEquipCount;
    // Just the map entry is gone at this point; the item itself still lives, so the pointer can be
    // used to the end of the method.
    item->SetOwner(-1);
    SetDirtyFlag();
    if (SPlayer* player = GetBelongPlayer()) {
        if (SNpc* body = player->GetNpc())
            body->GetStatusList().OnCommonEvent(kBodyItemRemovedEvent, int32_t(item->GetID()), 0);
    }
    // An equip-restore item taken off puts back the equipment it displaced.
    if (place.pos == pos_equip && item->NeedEquipRestore() && m_DisplacedEquip != 0) {
        const auto displaced = m_Items.find(m_DisplacedEquip);
        // Reset before Equip is called, so that a change of equipment made inside that call does
        // not try to put back the same item again.
        m_DisplacedEquip = 0;
        if (displaced != m_Items.end()) Equip(displaced->second.pos, place.x);
    }
    KeepStatus(*item, false);
    return true;
}

// Removes a number of pieces from one stack and destroys the item when none is left. Refuses a
// count below 1, an unknown id and the item in use.
bool SPlayerItemList::RemoveCount(uint32_t id, int32_t count, int32_t costReason, int32_t destroyReason,
                                  int32_t destroyValue) {
    if (count < 1) return false;
    const auto entry = m_Items.find(id);
    if (entry == m_Items.end()) return false;
    SItem* item = SGetLiveItem(entry->second.index);
    if (item == nullptr || !MarkRmvItem(item)) return false;
    // Both values are read before DoRemove, which changes the count and may erase the entry that
    // holds the place.
    const bool partial = count < item->GetItemCount();
    const bool offered = IsOfferedInTrade(entry->second.pos);
    if (!DoRemove(entry, count)) return false;
    StatisticCost(item, costReason, count);
    if (partial) return true;
    // The item hears of its end while it is still alive; the client and a running trade are told
    // after it is destroyed.
    item->OnDestroy(m_PlayerIndex, destroyReason, destroyValue, nullptr);
    SItemMgr::DestoryItem(item->GetPoolIndex());
    SendRemoveItem(id, costReason);
    if (offered) EndOwnerTrade();
    return true;
}

// Takes the whole item out of the list without destroying it. After a true result the item has no
// owner and the caller must place it elsewhere or destroy it.
bool SPlayerItemList::Remove(uint32_t id, int32_t costReason) {
    const auto entry = m_Items.find(id);
    SItem* item = entry != m_Items.end() ? SGetLiveItem(entry->second.index) : nullptr;
    if (item == nullptr || !MarkRmvItem(item)) return false;
    const bool offered = IsOfferedInTrade(entry->second.pos);
    if (!DoRemove(entry, 0)) return false;
    StatisticCost(item, costReason, item->GetItemCount());
    SendRemoveItem(id, costReason);
    if (offered) EndOwnerTrade();
    return true;
}

// An item in the trade room counts as offered while the trade has a nonzero state. Removing such
// an item ends the trade, so the other side does not agree to something that is gone.
bool SPlayerItemList::IsOfferedInTrade(const SItemPos& place) const {
    SPlayer* player = GetBelongPlayer();
    return place.pos == pos_room_trade && player != nullptr && player->GetTrade().GetState() != 0;
}

void SPlayerItemList::EndOwnerTrade() {
    if (SPlayer* player = GetBelongPlayer()) player->GetTrade().Cancel(1);
}

// Counts gains for the world statistics. Items restored at loading, traded, mailed or bought from
// another player are left out, as they do not bring new items into the world. Equipment is counted
// by colour, other items by template.
void SPlayerItemList::StatisticGain(const SItem* item, int32_t gainType) const {
    const SPlayer* player = GetBelongPlayer();
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (item == nullptr || map == nullptr || stats == nullptr || gainType == item_gain_type_init ||
        gainType == item_gain_type_trade || gainType == item_gain_type_mail ||
        gainType == item_gain_type_usersale)
        return;
    const bool onMap = gainType == item_gain_type_inst || gainType == item_gain_type_pickup;
    const int32_t count = item->GetItemCount();
    if (item->GetGenre() == item_equip) {
        stats->CommonItemColorChg(item->GetColor(), count, kStatGainSource);
        if (onMap)
            stats->CommonMapColorChg(map->GetLogTemplateId(), map->GetInstanceLv(), item->GetColor(), count,
                                     gainType == item_gain_type_inst ? 1 : 0);
        if (gainType == kGainType8) stats->CommonItemColorChg(item->GetColor(), count, kStatGain8Source);
        return;
    }
    // Task items and items below the configured log level are not counted; equipment has already
    // returned above and is not measured by that level.
    if (item->GetGenre() == item_task || item->GetLogLevel() < SItemCfgInt(kItemCommonVar, kItemLogLvMinKey))
        return;
    stats->CommonItemChg(item->GetTemplateId(), count, kStatGainSource);
    if (onMap) {
        stats->CommonItemChg(item->GetTemplateId(), count, kStatMapGainSource);
        stats->CommonMapItemChg(map->GetLogTemplateId(), map->GetInstanceLv(), item->GetTemplateId(), count);
    }
}

// Counts used items, except for the cost reasons listed as free and for items below the configured
// log level.
void SPlayerItemList::StatisticCost(const SItem* item, int32_t costReason, int32_t count) const {
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    if (item == nullptr || stats == nullptr) return;
    for (int32_t free : kUncountedCosts)
        if (costReason == free) return;
    if (item->GetLogLevel() < SItemCfgInt(kItemCommonVar, kItemLogLvMinKey)) return;
    stats->CommonItemCost(item->GetTemplateId(), count);
}

// Removes a count stack by stack, asking find again each time because the previous stack may be
// gone. With 30 wanted and two stacks of 20 it takes 20 and then 10. When held is given, it
// collects a record of each part taken.
template <class Find>
bool SPlayerItemList::RemoveStacks(int32_t count, Find find, int32_t costReason, int32_t destroyReason,
                                   int32_t destroyValue, std::vector<SItemTransferDataV3>* held) {
    while (count > 0) {
        const SItem* stack = find();
        if (stack == nullptr) return false;
        const int32_t n = stack->GetItemCount() < count ? stack->GetItemCount() : count;
        SItemTransferDataV3 part{};
        if (held != nullptr) {
            // The record is taken before the removal, since RemoveCount may destroy the stack. Its
            // count is then set to the pieces taken, not the size of the stack.
            stack->GetItemtransfersData(part);
            part.count = int16_t(n);
        }
        if (!RemoveCount(stack->GetID(), n, costReason, destroyReason, destroyValue)) return false;
        if (held != nullptr) held->push_back(part);
        count -= n;
    }
    return true;
}

// The plain form of RmvInItemBoxEx with option 0.
bool SPlayerItemList::RmvInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                   int32_t count, int32_t colour, int32_t costReason, int32_t destroyReason,
                                   int32_t destroyValue) {
    return RmvInItemBoxEx(genre, detail, particular, level, count, 0, colour, costReason, destroyReason,
                          destroyValue);
}

bool SPlayerItemList::RmvInItemBoxEx(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                     int32_t count, int32_t option, int32_t colour, int32_t costReason,
                                     int32_t destroyReason, int32_t destroyValue) {
    // The unlocked pieces are counted first, so a short supply is refused before a single stack is
    // touched.
    if (count < 1 || CountUnlockedItemInBox(genre, detail, particular, level, colour) < count) return false;
    return RemoveStacks(
        count, [&] { return FindUnlockedInItemBox(genre, detail, particular, level, colour, option); },
        costReason, destroyReason, destroyValue);
}

// Removes a cost from the item box and keeps its records in held, in the form CreateFromRecord
// accepts, so that the same items can be made again. Colour is passed as -1 to both the count and
// the search.
bool SPlayerItemList::HoldInItemBox(SHeldCost& held, const SItemTemplateId& id, int32_t count,
                                    int32_t costReason, int32_t destroyReason) {
    if (count < 1 || CountUnlockedItemInBox(id.genre, id.detailType, id.particular, id.level, -1) < count)
        return false;
    return RemoveStacks(
        count, [&] { return FindUnlockedInItemBox(id.genre, id.detailType, id.particular, id.level, -1, 0); },
        costReason, destroyReason, 0, &held.items);
}

bool SPlayerItemList::RmvIBCostItemInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                             int32_t count, int32_t colour, int32_t costReason,
                                             int32_t destroyReason, int32_t destroyValue) {
    if (count < 1 || CountUnlockedItemInBox(genre, detail, particular, level, colour) < count) return false;
    return RemoveStacks(
        count, [&] { return FindIBCostItemInItemBox(genre, detail, particular, level, colour); }, costReason,
        destroyReason, destroyValue);
}

// Uses the ordinary finder of the task box; unlike in the item box, locked items are not treated
// separately.
bool SPlayerItemList::RmvInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                   int32_t count, int32_t costReason, int32_t destroyReason,
                                   int32_t destroyValue) {
    if (count < 1 || CountItemInTaskBox(genre, detail, particular, level) < count) return false;
    return RemoveStacks(
        count, [&] { return FindInTaskBox(genre, detail, particular, level); }, costReason, destroyReason,
        destroyValue);
}

bool SPlayerItemList::RmvNoIBInAllStorageBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                             int32_t count, int32_t costReason, int32_t destroyReason,
                                             int32_t destroyValue) {
    if (count < 1) return false;
    return RemoveStacks(
        count, [&] { return FindNoIBInAllStorage(genre, detail, particular, level); }, costReason,
        destroyReason, destroyValue);
}

bool SPlayerItemList::RmvInAllStorageBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                         int32_t count, int32_t costReason, int32_t destroyReason,
                                         int32_t destroyValue) {
    if (count < 1) return false;
    return RemoveStacks(
        count, [&] { return FindInAllStorage(genre, detail, particular, level); }, costReason, destroyReason,
        destroyValue);
}

// Takes a single piece from the stack with this identifier, wherever in the list it lies.
bool SPlayerItemList::RmvInAllStorageBoxByUUID(const char* uuid) {
    const SItem* item = SearchUUID(uuid);
    return item != nullptr && RemoveCount(item->GetID(), 1, 0, -1, 0);
}

// Works on the room's cells and does not touch the item map, so the items must have been dealt
// with first, as Clear does by calling ClearItems.
void SPlayerItemList::ClearRoom(int32_t room) {
    if (SInventory* inv = GetRoom(room)) {
        inv->Clear();
        inv->ClearItem();
    }
}

void SPlayerItemList::ClearRoomItemOnly(int32_t room) {
    if (SInventory* inv = GetRoom(room)) inv->ClearItem();
}

// The message is 1 byte of number, 4 of item id and 1 of reason, 6 in all. The client removes the
// item by id and needs no place.
void SPlayerItemList::SendRemoveItem(uint32_t id, int32_t costReason) {
    uint8_t msg[6];
    SByteWriter(msg, sizeof msg).U8(kS2CRemoveItem).U32(id).U8(uint32_t(costReason));
    SendToOwner(msg, sizeof msg);
}

// Writes a log line about the item and changes nothing.
void SPlayerItemList::RecRecusiveRmv(const SItem* item) const {
    if (item == nullptr) return;
    SItemSysLog(kSysLogItem, "%s RecursiveDel,ID:(%d,%d,%d,%d)", item->GetName(), item->GetGenre(),
                item->GetDetailType(), item->GetParticular(), item->GetLevel());
}

// ---- money

int32_t SPlayerItemList::GetMoney(int32_t room) const {
    const SInventory* inv = GetRoom(room);
    return inv != nullptr ? inv->GetMoney() : 0;
}

int32_t SPlayerItemList::GetBindMoney(int32_t room) const {
    const SInventory* inv = GetRoom(room);
    return inv != nullptr ? inv->GetBindMoney() : 0;
}

// Sets the balance without telling the client or marking it for saving, in contrast to
// ChangeMoney.
void SPlayerItemList::SetRoomMoney(int32_t room, int32_t value) {
    if (SInventory* inv = GetRoom(room)) inv->SetMoney(value);
}

void SPlayerItemList::SetRoomBindMoney(int32_t room, int32_t value) {
    if (SInventory* inv = GetRoom(room)) inv->SetBindMoney(value);
}

void SPlayerItemList::SetMoney(int32_t itembox, int32_t store, int32_t trade) {
    SetRoomMoney(room_itembox, itembox);
    SetRoomMoney(room_store, store);
    SetRoomMoney(room_trade, trade);
}

void SPlayerItemList::SetBindMoney(int32_t itembox, int32_t store) {
    SetRoomBindMoney(room_itembox, itembox);
    SetRoomBindMoney(room_store, store);
}

// Common path of the four pay and earn methods. Nothing is marked or sent unless the room accepted
// the change. The flag is passed on to the client in the balance message.
bool SPlayerItemList::ChangeMoney(bool bound, int32_t room, int32_t delta, int32_t flag) {
    SInventory* inv = GetRoom(room);
    if (inv == nullptr || !(bound ? inv->AddBindMoney(delta) : inv->AddMoney(delta))) return false;
    MarkCommonData();
    if (bound)
        SendBindMoneySync(flag);
    else
        SendMoneySync(flag);
    return true;
}

bool SPlayerItemList::AddMoney(int32_t room, int32_t delta, int32_t flag) {
    return ChangeMoney(false, room, delta, flag);
}

bool SPlayerItemList::AddBindMoney(int32_t room, int32_t delta, int32_t flag) {
    return ChangeMoney(true, room, delta, flag);
}

// Refusing a negative amount keeps a payment from turning into a gain once the sign is changed.
bool SPlayerItemList::Pay(int32_t n) {
    return n >= 0 && AddMoney(room_itembox, -n, 1);
}

bool SPlayerItemList::BindPay(int32_t n) {
    return n >= 0 && AddBindMoney(room_itembox, -n, 1);
}

// The counterpart of Pay, with the same guard: a negative gain would otherwise take money away.
bool SPlayerItemList::Earn(int32_t n, int32_t flag) {
    return n >= 0 && AddMoney(room_itembox, n, flag);
}

bool SPlayerItemList::BindEarn(int32_t n, int32_t flag) {
    return n >= 0 && AddBindMoney(room_itembox, n, flag);
}

// Moves money between the item box and the store, the two rooms allowed here. With 500 in the
// source, an amount of 200 leaves 300 and adds 200 to the target; an amount of 600 is refused.
bool SPlayerItemList::Exchange(bool bound, int32_t from, int32_t to, int32_t amount) {
    if (from == to || (from != room_itembox && from != room_store) ||
        (to != room_itembox && to != room_store) || amount < 1)
        return false;
    SInventory& source = m_Rooms[from];
    SInventory& target = m_Rooms[to];
    if (amount > (bound ? source.GetBindMoney() : source.GetMoney())) return false;
    if (!(bound ? source.AddBindMoney(-amount) : source.AddMoney(-amount))) return false;
    // A target that cannot take the amount gets nothing and the source receives it back, so the
    // sum of both rooms stays the same.
    if (!(bound ? target.AddBindMoney(amount) : target.AddMoney(amount))) {
        if (bound)
            source.AddBindMoney(amount);
        else
            source.AddMoney(amount);
        return false;
    }
    if (bound)
        SendBindMoneySync(1);
    else
        SendMoneySync(1);
    return true;
}

bool SPlayerItemList::ExchangeMoney(int32_t from, int32_t to, int32_t amount) {
    return Exchange(false, from, to, amount);
}

bool SPlayerItemList::ExchangeBindMoney(int32_t from, int32_t to, int32_t amount) {
    return Exchange(true, from, to, amount);
}

// A nonzero toStore moves money from the item box to the store, 0 moves it back.
void SPlayerItemList::StoreMoney(int32_t toStore, int32_t amount) {
    if (amount < 1) return;
    ExchangeMoney(toStore != 0 ? room_itembox : room_store, toStore != 0 ? room_store : room_itembox, amount);
}

void SPlayerItemList::StoreBindMoney(int32_t toStore, int32_t amount) {
    if (amount < 1) return;
    ExchangeBindMoney(toStore != 0 ? room_itembox : room_store, toStore != 0 ? room_store : room_itembox,
                      amount);
}

// Looks at the item box balance alone; money in the store does not pay for item operations.
bool SPlayerItemList::ChkItemOpMoney(int32_t amount) const {
    return GetBelongPlayer() != nullptr && GetItemboxMoney() >= amount;
}

// Pays through the player, with a reason for the log, and counts the amount for the statistics
// once the payment succeeded. Callers ask ChkItemOpMoney first but must still check this result.
bool SPlayerItemList::CostItemOpMoney(int32_t amount) {
    SPlayer* owner = GetBelongPlayer();
    if (owner == nullptr || !owner->Pay(amount, kPayReasonItemOp, 0)) return false;
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kStatItemOpMoney, amount);
    return true;
}

// Sends the three balances together: 1 byte of number, three times 4 bytes and 1 byte of flag make
// 14. The client therefore gets full values and not differences.
void SPlayerItemList::SendMoneySync(int32_t flag) {
    uint8_t msg[14];
    SByteWriter(msg, sizeof msg)
        .U8(kS2CMoney)
        .I32(GetMoney(room_itembox))
        .I32(GetMoney(room_store))
        .I32(GetMoney(room_trade))
        .U8(uint32_t(flag));
    SendToOwner(msg, sizeof msg);
}

// There is no trade balance for bound money, so the message has two amounts and is 1 + 8 + 1 = 10
// bytes long.
void SPlayerItemList::SendBindMoneySync(int32_t flag) {
    uint8_t msg[10];
    SByteWriter(msg, sizeof msg)
        .U8(kS2CBindMoney)
        .I32(GetBindMoney(room_itembox))
        .I32(GetBindMoney(room_store))
        .U8(uint32_t(flag));
    SendToOwner(msg, sizeof msg);
}

// ---- walking, finding and counting

SItem* SPlayerItemList::NextIter(int32_t mask) {
    // Continues from the list's own cursor, so two walks cannot run at the same time. A mask of -1
    // accepts each place; otherwise its bits select worn equipment, the item box and creature
    // equipment, and items elsewhere are passed over.
    for (; m_Cursor != m_Items.end(); ++m_Cursor) {
        SItem* item = SGetLiveItem(m_Cursor->second.index);
        if (item == nullptr) return nullptr;
        const int32_t pos = m_Cursor->second.pos.pos;
        const bool fits = mask == -1 || (pos == pos_equip && (mask & pos_masktype_equip) != 0) ||
                          (pos == pos_room_itembox && (mask & pos_masktype_itembox) != 0) ||
                          (pos == pos_creature_equip && (mask & pos_masktype_crtequip) != 0);
        if (fits) {
            // The cursor moves on before the item is returned, so the caller may remove that item
            // and go on walking.
            ++m_Cursor;
            return item;
        }
    }
    return nullptr;
}

SItem* SPlayerItemList::SearchID(uint32_t id) const {
    const auto entry = m_Items.find(id);
    return entry != m_Items.end() ? SGetLiveItem(entry->second.index) : nullptr;
}

// On failure place stays as it was and the index, if asked for, becomes -1.
bool SPlayerItemList::GetItemPos(uint32_t id, SItemPos& place, int32_t* index) const {
    const auto entry = m_Items.find(id);
    if (entry == m_Items.end()) {
        if (index != nullptr) *index = -1;
        return false;
    }
    place = entry->second.pos;
    if (index != nullptr) *index = entry->second.index;
    return true;
}

// Gives just the x coordinate, which is enough because the rooms are created with a single row.
int32_t SPlayerItemList::GetItemUIPosByID(uint32_t id) const {
    const auto entry = m_Items.find(id);
    return entry != m_Items.end() ? entry->second.pos.x : -1;
}

int32_t SPlayerItemList::GetItemPlaceByID(uint32_t id) const {
    const auto entry = m_Items.find(id);
    return entry != m_Items.end() ? entry->second.pos.pos : -1;
}

// Counts the item box and the store; an item that is worn or lies in another room gives false.
bool SPlayerItemList::HaveItemInAllBox(uint32_t id) const {
    const int32_t pos = GetItemPlaceByID(id);
    return pos == pos_room_itembox || pos == pos_room_store;
}

int32_t SPlayerItemList::GetDurabilityByID(uint32_t id) const {
    const SItem* item = SearchID(id);
    return item != nullptr ? item->GetDurability() : 0;
}

SItem* SPlayerItemList::SearchUUID(const char* uuid) const {
    // Zero-filled and copied with one byte to spare, so the text is terminated even when the given
    // one is too long.
    char wanted[kUUIDTextSize] = {};
    if (uuid != nullptr) strncpy(wanted, uuid, sizeof wanted - 1);
    for (const auto& [id, entry] : m_Items) {
        SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr) return nullptr;
        if (strncmp(item->GetUUID(), wanted, sizeof wanted) == 0) return item;
    }
    return nullptr;
}

// Reads the cells of a room. Worn equipment is kept in its own array and is fetched with
// GetEquipment.
SItem* SPlayerItemList::GetItemFromPlace(const SItemPos& place) const {
    const SInventory* inv = GetRoom(CorePos2coreRoom(place.pos));
    return inv != nullptr ? SGetLiveItem(inv->FindItem(place.x, place.y)) : nullptr;
}

// Searches the whole map, so it also finds items that are worn or lie in rooms the box finders do
// not ask.
SItem* SPlayerItemList::FindSame(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
    const SItemTemplateId wanted{genre, detail, particular, level};
    for (const auto& [id, entry] : m_Items) {
        SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && item->GetTemplateId() == wanted) return item;
    }
    return nullptr;
}

// Adds up the template over the whole map, worn items included. The sum runs in 64 bits and is cut
// to INT32_MAX, so it cannot come out negative.
int32_t SPlayerItemList::CountItem(const SItemTemplateId& id) const {
    int64_t sum = 0;
    for (const auto& [key, entry] : m_Items) {
        const SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && item->GetTemplateId() == id) sum += item->GetItemCount();
    }
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// Returns null for a part out of range as well as for an empty slot, which lets the loops below
// skip both with one test.
SItem* SPlayerItemList::GetEquipment(int32_t part) const {
    return part >= 0 && part < itempart_num ? SGetLiveItem(m_Equips[part]) : nullptr;
}

bool SPlayerItemList::IsItemInEquip(uint32_t id) const {
    for (int32_t part = 0; part < itempart_num; ++part) {
        const SItem* item = GetEquipment(part);
        if (item != nullptr && item->GetID() == id) return true;
    }
    return false;
}

bool SPlayerItemList::HaveItemEquiped(int32_t detail, int32_t particular, int32_t level) const {
    for (int32_t part = 0; part < itempart_num; ++part) {
        const SItem* item = GetEquipment(part);
        if (item != nullptr && item->GetDetailType() == detail && item->GetParticular() == particular &&
            item->GetLevel() == level)
            return true;
    }
    return false;
}

// Looks at parts 17 to 27, both included, and at no other worn slots.
int32_t SPlayerItemList::CalcCateEquip(int32_t category) const {
    int32_t n = 0;
    for (int32_t part = 17; part <= 27; ++part) {
        const SItem* item = GetEquipment(part);
        if (item != nullptr && item->IsCate(category)) ++n;
    }
    return n;
}

// With worn colours 2, 3 and 5 and colour 3 asked for, the result is 1, or 2 when orBetter is set.
int32_t SPlayerItemList::GetEquipNumByColor(int32_t colour, int32_t orBetter) const {
    int32_t n = 0;
    for (int32_t part = 0; part < itempart_num; ++part) {
        const SItem* item = GetEquipment(part);
        if (item != nullptr && (item->GetColor() == colour || (orBetter != 0 && item->GetColor() > colour)))
            ++n;
    }
    return n;
}

// The weapon's type is the level of its template id, and -1 means no weapon is worn.
int32_t SPlayerItemList::GetWeaponType() const {
    const SItem* weapon = GetEquipment(itempart_weapon);
    return weapon != nullptr ? weapon->GetLevel() : -1;
}

// Each walk binds its room before the member-pointer call: g++ 12 under -fsanitize=bounds
// miscompiles such a call on an array element, keeping the checked index only on the
// virtual-call branch, so the plain call indexes m_Rooms with an unset value.
template <size_t N>
SItem* SPlayerItemList::FindInRooms(const int32_t (&rooms)[N], SRoomFinder finder, int32_t genre,
                                    int32_t detail, int32_t particular, int32_t level) const {
    // The order of the room list is the order of the search, and the first room with a match ends
    // it. Later rooms are not compared for a better one.
    for (size_t k = 0; k < N; ++k) {
        const SInventory& room = m_Rooms[rooms[k]];
        int32_t index = -1;
        SInventoryPos pos;
        if ((room.*finder)(genre, detail, particular, level, &index, &pos)) return SGetLiveItem(index);
    }
    return nullptr;
}

template <size_t N>
int32_t SPlayerItemList::CountInRooms(const int32_t (&rooms)[N], SRoomCounter counter, int32_t genre,
                                      int32_t detail, int32_t particular, int32_t level) const {
    // Summed in 64 bits over the rooms and cut to INT32_MAX, as in CountItem.
    int64_t sum = 0;
    for (size_t k = 0; k < N; ++k) {
        const SInventory& room = m_Rooms[rooms[k]];
        sum += (room.*counter)(genre, detail, particular, level);
    }
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

SItem* SPlayerItemList::FindInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                      int32_t level) const {
    return FindInRooms({room_itembox}, &SInventory::FindNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindInItemBoxByCate(int32_t category, int32_t option) const {
    int32_t index = -1;
    SInventoryPos pos;
    return m_Rooms[room_itembox].FindNormalItemByCate(category, option, &index, &pos) ? SGetLiveItem(index)
                                                                                      : nullptr;
}

SItem* SPlayerItemList::FindInTaskBox(int32_t genre, int32_t detail, int32_t particular,
                                      int32_t level) const {
    return FindInRooms({room_taskbox}, &SInventory::FindNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindInStore(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
    return FindInRooms({room_store}, &SInventory::FindNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindInRide(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
    return FindInRooms({room_ride_bag}, &SInventory::FindNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindInTreasureStore(int32_t genre, int32_t detail, int32_t particular,
                                            int32_t level) const {
    return FindInRooms({room_treasure_bag}, &SInventory::FindNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindNoIBInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                          int32_t level) const {
    return FindInRooms({room_itembox}, &SInventory::FindNoIBNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindNoIBInTaskBox(int32_t genre, int32_t detail, int32_t particular,
                                          int32_t level) const {
    return FindInRooms({room_taskbox}, &SInventory::FindNoIBNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindNoIBInStore(int32_t genre, int32_t detail, int32_t particular,
                                        int32_t level) const {
    return FindInRooms({room_store}, &SInventory::FindNoIBNormalItem, genre, detail, particular, level);
}

SItem* SPlayerItemList::FindNoIBInRide(int32_t genre, int32_t detail, int32_t particular,
                                       int32_t level) const {
    return FindInRooms({room_ride_bag}, &SInventory::FindNoIBNormalItem, genre, detail, particular, level);
}

// The task box is asked before the item box, so a match in both comes from the task box.
SItem* SPlayerItemList::FindInAllbox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const {
    return FindInRooms({room_taskbox, room_itembox}, &SInventory::FindNormalItem, genre, detail, particular,
                       level);
}

// Asks five rooms from the task box to the treasure bag. RmvInAllStorageBox removes in this order,
// so carried items are used up before stored ones.
SItem* SPlayerItemList::FindInAllStorage(int32_t genre, int32_t detail, int32_t particular,
                                         int32_t level) const {
    return FindInRooms({room_taskbox, room_itembox, room_store, room_ride_bag, room_treasure_bag},
                       &SInventory::FindNormalItem, genre, detail, particular, level);
}

// The treasure bag is not among these rooms, unlike in FindInAllStorage.
SItem* SPlayerItemList::FindNoIBInAllStorage(int32_t genre, int32_t detail, int32_t particular,
                                             int32_t level) const {
    return FindInRooms({room_taskbox, room_itembox, room_store, room_ride_bag},
                       &SInventory::FindNoIBNormalItem, genre, detail, particular, level);
}

// Starts with the item box and then the task box, the reverse of FindInAllStorage. The loop is
// written out because the category finder takes other arguments than FindInRooms passes.
SItem* SPlayerItemList::FindInAllStorageByCate(int32_t category, int32_t option) const {
    for (int32_t room : {room_itembox, room_taskbox, room_store, room_ride_bag, room_treasure_bag}) {
        int32_t index = -1;
        SInventoryPos pos;
        if (m_Rooms[room].FindNormalItemByCate(category, option, &index, &pos)) return SGetLiveItem(index);
    }
    return nullptr;
}

SItem* SPlayerItemList::FindUnlockedInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                              int32_t level, int32_t colour, int32_t option) const {
    int32_t index = -1;
    SInventoryPos pos;
    return m_Rooms[room_itembox].FindNormalUnlockedItem(genre, detail, particular, level, &index, &pos,
                                                        colour, option)
               ? SGetLiveItem(index)
               : nullptr;
}

// Uses the given item as a pattern: just its four template numbers are compared, with colour -1
// and option 0.
SItem* SPlayerItemList::FindUnlockedInItemBoxByDescItem(const SItem* item) const {
    if (item == nullptr) return nullptr;
    return FindUnlockedInItemBox(item->GetGenre(), item->GetDetailType(), item->GetParticular(),
                                 item->GetLevel(), -1, 0);
}

SItem* SPlayerItemList::FindIBCostItemInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                                int32_t level, int32_t colour) const {
    int32_t index = -1;
    SInventoryPos pos;
    return m_Rooms[room_itembox].FindIBCostUnlockedItem(genre, detail, particular, level, &index, &pos,
                                                        colour)
               ? SGetLiveItem(index)
               : nullptr;
}

SItem* SPlayerItemList::FindLeastDurabilityInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                                     int32_t level) const {
    return FindInRooms({room_itembox}, &SInventory::FindLeastDurabilityItem, genre, detail, particular,
                       level);
}

SItem* SPlayerItemList::FindLongestResidueInItemBox(int32_t category) const {
    int32_t index = -1;
    SInventoryPos pos;
    return m_Rooms[room_itembox].FindLongestResidueItem(category, &index, &pos) ? SGetLiveItem(index)
                                                                                : nullptr;
}

// The same search for callers that do not need the cell.
bool SPlayerItemList::FindPtcItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                       uint32_t& id) const {
    int32_t x = 0, y = 0;
    return FindPtcItemInBox(genre, detail, particular, id, x, y);
}

// On failure id is set to 0, so a value from an earlier call does not remain. The result is false
// also when the room names an item that is no longer live.
bool SPlayerItemList::FindPtcItemInBox(int32_t genre, int32_t detail, int32_t particular, uint32_t& id,
                                       int32_t& x, int32_t& y) const {
    int32_t index = -1;
    SInventoryPos pos;
    const bool found = m_Rooms[room_itembox].FindSameParticularType(genre, detail, particular, &index, &pos);
    const SItem* item = found ? SGetLiveItem(index) : nullptr;
    id = item != nullptr ? item->GetID() : 0;
    x = pos.x;
    y = pos.y;
    return item != nullptr;
}

// Walks the map and keeps to items lying in the item box, returning the first in the map's order
// and not in the order of the cells.
SItem* SPlayerItemList::FindRundInItemBox(int32_t level) const {
    for (const auto& [id, entry] : m_Items) {
        if (entry.pos.pos != pos_room_itembox) continue;
        SItem* item = SGetLiveItem(entry.index);
        if (item != nullptr && item->GetItemCount() > 0 && item->IsInheritRund(level)) return item;
    }
    return nullptr;
}

// Finds the lowest matching colour on the wanted side of a bound. With colours 2, 4 and 5 in the
// box and 3 asked for, atLeast gives 4, and without it the result is 2. For the four template
// numbers -1 means no restriction.
SItem* SPlayerItemList::FindColorInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                           int32_t colour, int32_t unlockedOnly, int32_t atLeast) const {
    // Without a colour the bound falls to the open end of the range: 0 when colours from the bound
    // upwards are wanted, 5 when colours up to it are.
    const int32_t bound = colour != -1 ? colour : (atLeast != 0 ? 0 : 5);
    SItem* best = nullptr;
    for (const auto& [id, entry] : m_Items) {
        if (entry.pos.pos != pos_room_itembox) continue;
        SItem* item = SGetLiveItem(entry.index);
        if (item == nullptr || item->GetItemCount() <= 0) continue;
        if ((genre != -1 && item->GetGenre() != genre) || (detail != -1 && item->GetDetailType() != detail) ||
            (particular != -1 && item->GetParticular() != particular) ||
            (level != -1 && item->GetLevel() != level))
            continue;
        if (unlockedOnly != 0 && item->IsLocked()) continue;
        if (atLeast != 0 ? item->GetColor() < bound : item->GetColor() > bound) continue;
        // The comparison is strict, so among items of equal colour the first one met is kept.
        if (best == nullptr || item->GetColor() < best->GetColor()) best = item;
    }
    return best;
}

int32_t SPlayerItemList::CountItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                        int32_t level) const {
    return CountInRooms({room_itembox}, &SInventory::HaveNormalItem, genre, detail, particular, level);
}

int32_t SPlayerItemList::CountItemInTaskBox(int32_t genre, int32_t detail, int32_t particular,
                                            int32_t level) const {
    return CountInRooms({room_taskbox}, &SInventory::HaveNormalItem, genre, detail, particular, level);
}

// Counts in a room chosen by number; a number that has no room gives 0.
int32_t SPlayerItemList::CountItemInAppointBox(int32_t genre, int32_t detail, int32_t particular,
                                               int32_t level, int32_t room) const {
    const SInventory* inv = GetRoom(room);
    return inv != nullptr ? inv->HaveNormalItem(genre, detail, particular, level) : 0;
}

// With all at 0 it counts the two boxes the player carries, otherwise the store, the ride bag and
// the treasure bag as well. The possession limit in DoAdd uses the wide form, so putting items in
// storage does not make room for more.
int32_t SPlayerItemList::CountItemInAllBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                           int32_t all) const {
    if (all == 0)
        return CountInRooms({room_itembox, room_taskbox}, &SInventory::HaveNormalItem, genre, detail,
                            particular, level);
    return CountInRooms({room_itembox, room_taskbox, room_store, room_ride_bag, room_treasure_bag},
                        &SInventory::HaveNormalItem, genre, detail, particular, level);
}

int32_t SPlayerItemList::CountItemNoIBItemInAllBox(int32_t genre, int32_t detail, int32_t particular,
                                                   int32_t level, int32_t all) const {
    if (all == 0)
        return CountInRooms({room_itembox, room_taskbox}, &SInventory::HaveNoIBItem, genre, detail,
                            particular, level);
    return CountInRooms({room_itembox, room_taskbox, room_store, room_ride_bag, room_treasure_bag},
                        &SInventory::HaveNoIBItem, genre, detail, particular, level);
}

// Covers the item box and the store but not the task box, unlike the other counters that span
// several rooms.
int32_t SPlayerItemList::CountNoOverdateItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                                  int32_t level) const {
    return CountInRooms({room_itembox, room_store}, &SInventory::HaveNoOverdateItem, genre, detail,
                        particular, level);
}

// The count that the item box removal methods compare with before they take the first stack;
// locked items must not be in it, since those methods look for unlocked ones.
int32_t SPlayerItemList::CountUnlockedItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                                int32_t level, int32_t colour) const {
    return m_Rooms[room_itembox].HaveNormalUnlockedItem(genre, detail, particular, level, colour);
}

int32_t SPlayerItemList::CountItemIBBuyItemInBox(int32_t genre, int32_t detail, int32_t particular,
                                                 int32_t level) const {
    return CountInRooms({room_itembox}, &SInventory::HaveIBBuyItem, genre, detail, particular, level);
}

// The result is a sum of durability and not a number of items; CountInRooms cuts it to INT32_MAX
// like the counts.
int32_t SPlayerItemList::CalcTotalNoOverdateDurabilityInBox(int32_t genre, int32_t detail, int32_t particular,
                                                            int32_t level) const {
    return CountInRooms({room_itembox}, &SInventory::CalcTotalNoOverdateDurability, genre, detail, particular,
                        level);
}
