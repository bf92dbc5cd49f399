// SPlayerItemList: a world player's whole possession of items and money: the 31 equipment
// slots, thirteen rooms (SInventory grids, each with money, bound money and weight) and the
// index of every held item by item id. It adds and removes items with their messages to the
// client, keeps money, finds and counts items, saves the list as the role record "ItemList"
// and builds it back from that record, and writes the per-template item counts. It owns the
// items it lists (pet equipment excepted, which the pet holds). Called on the player's world
// core thread only.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "config/zor_tabconfig.h"
#include "item/zor_equipstatusmonitor.h"
#include "item/zor_inventory.h"
#include "item/zor_itemabradecfg.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_treasurecfg.h"
#include "itemlist/zor_itemlistproto.h"
#include "itemlist/zor_itempos.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SItem;
class SLightsOn;
class SNpc;
class SPlayer;

// An entry of the item index: the item's pool index and place.
struct SPlayerItem {
    int32_t index = -1;
    SItemPos pos;
};

// The outcome of an add: the pool index of the stack now holding the item and whether the
// item was merged into a stack already there.
struct SItemAddFeedback {
    int32_t index = -1;
    int32_t merged = 0;
};

// What paying a price-fix cost takes: cost items from the item box, then premium currency.
struct SReplaceCostIBFeedback {
    int32_t items = 0;
    int32_t premium = 0;
};

// Who resumes once a cost replacement is paid (the function type of ReqReplaceCostIB).
enum SReplaceCostFunc : int32_t {
    kCostFuncRevive = 0,
    kCostFuncReviveTarget = 1,
    kCostFuncSpeedFinish = 2,
    kCostFuncBatchInherit = 3,
    kCostFuncRouse = 4,
    kCostFuncUnlockPos = 5,
    kCostFuncFoster = 6,
    kCostFuncAddFosterCnt = 7,
    kCostFuncTreasure = 8,
    kCostFuncNum = 9
};

// The equipment light kinds: the weapon's (part 17) and the worn equipment's (parts 18..30)
// upgrade, stone and arrangement ("soul") lights.
enum SRefreshEquipLightType : int32_t {
    kLightArms = 0,
    kLightArmsStone = 1,
    kLightArmsSoul = 2,
    kLightEquip = 3,
    kLightEquipStone = 4,
    kLightEquipSoul = 5,
    kLightKinds = 6
};

class SPlayerItemList : public SPlayerFacet {
public:
    static constexpr int kMoneyBoxes = 2;  // the rooms whose money is saved: item box, store
    static constexpr uint32_t kPwdSize = 32;
    static constexpr size_t kMaxItems = 854;

    using SItemIndex = std::map<uint32_t, SPlayerItem>;

    SPlayerItemList();

    // ---- life cycle and persistence
    // Binds the list to a player slot with empty rooms at their initial sizes.
    bool Init(int32_t playerIndex);
    // Destroys every listed item but pet equipment and empties the list (at logout, after
    // the last save was queued), keeping the whole record for a repeat of that write.
    void Clear();
    void Unit();
    // The once-a-second step of the player pass: the worn items' validity, ended group
    // cooldowns and expired sales.
    void Active() {
        ChkEquips();
        LoopGroupCoolDown();
        ChkSellOvertime();
        ChkUpgradeRefresh();
        RefreshAllLight();
        DlyRefreshWeapon();
    }
    // At game entry: SolveError, then the worn items are switched on.
    void Online() {
        SolveError();
        ChkEquips();
    }
    // Once per role (task value 1 bit 21): two templates' items expire seven days from now.
    void SolveError();
    // At game exit, with global switch 13 on: game event 290 with the number of items
    // enhanced above level 14.
    void Offline();
    // Queues GetRoleData of "ItemList"; the answer comes to OnLoadRet.
    bool Load(unsigned char* context, uint32_t contextLength);
    // Builds the list from the record; false (the list stays unloaded and refuses gains)
    // for a failed read or a record that does not load whole.
    bool OnLoadRet(IProcResult* result);
    // Writes the record and the item counts. While the list is not loaded only the record
    // kept at logout is written again; otherwise refused (no partial list replaces it).
    bool Save(unsigned char* context, uint32_t contextLength);
    // The "ItemList" record of the loaded list, built in the item manager's blob buffer (valid
    // until the next record is built); its length, 0 when it cannot be built.
    uint32_t BuildRecord(const uint8_t*& record);
    // Queues ClearItemCount and one SetItemCount per template held, when the item bank is
    // switched on (PlayerCfg player_itembank_on).
    bool SaveItemCounts();
    bool IsLoaded() const { return m_Loaded != 0; }
    // Destroys every listed item but pet equipment and gives the rooms their initial sizes;
    // the money stays (a failed load).
    void ClearItems();
    // Marks the item part of the player for the next save.
    void SetDirtyFlag();
    bool IsDirty() const;

    // ---- client families 12..16 as the item module hands them on
    void ProcessUseItem(const uint8_t* data, int32_t length);
    // Family 13 (11 bytes) and family 14 (15 bytes); any other length is ignored.
    void ProcessMoveItem(const uint8_t* data, int32_t length);
    void ProcessSplitItem(const uint8_t* data, int32_t length);
    // Family 15: n and n item ids; a message shorter than 5 + 4 n bytes is ignored.
    void ProcessDecomEquip(const uint8_t* data, int32_t length);
    // Family 16 (5 bytes: the item id); any other length is ignored.
    void ProcessThrowItem(const uint8_t* data, int32_t length);
    // A database answer to the item module for this player: the "EquipSuit" record (context
    // byte 1 = 0).
    void ProcessDBRet(IProcResult* result);
    // A treasure result (center 16/0) the item module checked: the client message 0x78 of
    // 21 + 256 n bytes (the explorer's name cut to 16 characters, the two values, n, the
    // entries).
    void ProcessTreasureMsg(const uint8_t* data, int32_t length);
    // A secret-shop offer (center 16/1) the item module checked: the client message 0x7A of
    // 3 + 36 n bytes (n, the offers, a zero byte).
    void ProcessSecretShop(const uint8_t* data, int32_t length);
    // An item use that waited for its use time: true when the item was still held and used.
    bool DirectEatMecidine(uint32_t itemId, int32_t target, int32_t param);

    // ---- throwing and dropping items (zor_playeritemthrow.cpp)
    // Throws a held item of the item box, task box, mount or treasure bag (the store while its
    // window is open) away; a valuable item waits for the password while the throw is locked.
    void Throw(uint32_t itemId);
    // On a map change: the first 32 items (by id) bound to the instance are dropped at the body.
    void ChkMapDrop();
    // Spends one use of the item-box item of the category with the fewest uses left: the use's
    // result, 0 when none was found, 1 when checkColumn finds an item of unbounded uses first.
    int32_t CostItemCateTimes(int32_t category, int32_t checkColumn);
    // An item's uses left changed to n; nothing follows from it.
    void OnUseTimeChg(const SItem* /*item*/, int32_t /*n*/) const {}
    // Asks the center to have the platform use an item of the template for the player.
    void PaymentUseItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t param);
    void PaymentUseItemRes(int32_t /*result*/) {}

    // ---- using items and the cooldowns of item groups
    // Uses an item of the item box or the task box, now or after its use time; false when
    // it is not held there or its use check refuses.
    bool EatMecidine(uint32_t itemId, int32_t target, int32_t param);
    // The item's use check for the owner (-1 allows); 0 for no item.
    int32_t ChkUseItem(SItem* item, int32_t target, int32_t param) const;
    // Uses the item-box item of a template with the least durability, unless skip is set.
    void UseItemInCondition(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t target,
                            int32_t skip);
    // Whether a listed gift pack fits into the bag (with notify the owner is told when not),
    // and opening it; nothing for an item that is not listed.
    bool ChkCanUnpackItem(uint32_t itemId, uint32_t notify);
    void UseUnpackItem(uint32_t itemId);
    // Marks the item whose use is running (Remove refuses it meanwhile); false while another
    // use runs.
    bool BeginUseItem(const SItem* item);
    void EndUseItem() { m_InUse = -1; }
    // Starts (or restarts) a group's cooldown and tells the client.
    void AddGroupCoolDown(int32_t group, uint32_t durationMs);
    // Drops a group's cooldown without a message.
    void DelGroupCoolDown(int32_t group) { m_GroupCDs.erase(group); }
    bool IsGroupCoolDown(int32_t group) const;
    // Drops the cooldowns that have run out, silently.
    void LoopGroupCoolDown();
    // Client message 0x7B: a cooldown started (with its length) or removed.
    void SyncGroupCDAdd(int32_t group, uint32_t durationMs);
    void SyncGroupCDDel(int32_t group);

    // ---- rooms and places
    SInventory* GetRoom(int32_t room);
    const SInventory* GetRoom(int32_t room) const;
    static int32_t CorePos2coreRoom(int32_t pos) { return pos >= 1 && pos <= 13 ? pos - 1 : room_num; }
    static int32_t CoreRoom2corePos(int32_t room) { return room >= 1 && room <= 12 ? room + 1 : 1; }
    int32_t GetRoomSize(int32_t room, int32_t kind) const;
    bool ModRoomSize(int32_t room, int32_t delta);
    bool ChkRoomModSize(int32_t room, int32_t delta) const;
    // The cells a bag adds to the room it extends; 0 when it is no bag for that room.
    static int32_t BagExtend(const SItem* item, int32_t room);
    void OnBagSized(int32_t /*room*/) {}
    static bool IsPlaceMaualable(int32_t pos) { return pos != pos_room_sellbox; }
    // An empty equipment slot, or a room cell without a valid item.
    bool IsPlaceCanPut(int32_t pos, int32_t x, int32_t y) const;
    // An empty equipment slot, or a room that the described items fit into.
    bool IsPlaceCanPut(const SItemExtraInfo& info, int32_t pos, int32_t x, int32_t y) const;
    // Another item lies at the place.
    bool IsPlaceTaken(const SItemPos& place) const;
    bool IsItemCanPlace(int32_t room, const SItemExtraInfo& info) const;
    bool ChkItemCanPlace(const SItemExtraInfo& info) const;
    // The free cells of the room the template goes to; 0 for an unknown template or a count
    // below 1.
    int32_t ChkItemCanPlace(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                            int32_t count) const;
    bool CheckCanPlaceInItembox(int32_t& x, int32_t& y) const;
    bool SearchInbox(SItemPos& place, const SItemExtraInfo& info) const;
    bool SearchInTaskbox(SItemPos& place, const SItemExtraInfo& info) const;
    // The stone room takes stones only through SetupStone: no free place is ever found there.
    static bool SearchInStoneBox(SItemPos& /*place*/, const SItemExtraInfo& /*info*/) { return false; }
    int32_t NextFreeCnt(const SItemTemplateId& id) const;
    bool ChkEnoughFreeCnt(const SItemTemplateId& id, int32_t count) const;
    int32_t CountFreeStackItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    // The box's free room is not counted across templates: always 0.
    static int32_t CountAllFreeItemInBox() { return 0; }
    int32_t GetWeight() const { return m_Rooms[room_itembox].GetWeight(); }
    // The item box or the task box changed: the owner re-checks its over-weight status.
    void OnBagChanged();
    // A hit the owner took: every N-th (PlayerCfg key 128, 3 when below 1) wears one random
    // worn item of the slots 17..27 by one point of durability.
    void OnDamaged();
    SPlayer* GetBelongPlayer() const;
    // False for the item whose use is running.
    bool MarkRmvItem(const SItem* item) const;
    static int32_t DetailToEquipPart(SEquipDetailType detail);
    static bool EquipPosCheck(const SItem* item, int32_t part);
    static int32_t DetailToCrtEquipPart(SEquipDetailType detail);
    static bool CrtEquipPosCheck(const SItem* item, int32_t part);

    // ---- adding
    // The core add of a pool item at a given place.
    bool DoAdd(int32_t item, const SItemPos& place, int32_t gainType, SItemAddFeedback* feedback,
               int32_t notifyEquip);
    // At a place found for the item: the task box for genre 3 level 0, else the item box.
    bool Add(int32_t item, int32_t gainType, SItemAddFeedback* feedback);
    // An item made from a packed record; destroyed when it cannot be added.
    bool Add(const SItemTransferDataV3& record, int32_t gainType, SItemAddFeedback* feedback);
    // count items of a template in stacks of its stack limit; stacks added before a failing
    // one stay.
    bool Add(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
             int32_t gainType, SItemAddFeedback* feedback);
    bool Add(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count, int32_t room,
             int32_t gainType, int32_t bound);
    bool AddToRoom(int32_t item, int32_t gainType, int32_t room, SItemAddFeedback* feedback);
    bool AddToPlace(int32_t item, int32_t pos, int32_t x, int32_t y, int32_t gainType,
                    SItemAddFeedback* feedback);
    bool AddToPlace(const SItemTransferDataV3& record, int32_t pos, int32_t x, int32_t y, int32_t gainType,
                    SItemAddFeedback* feedback);
    // Whether count more items of the record's template respect its restricted count.
    bool AddItemPreChk(const SItemTransferDataV3& record, int32_t count) const;

    // ---- removing
    // Takes count off the item and destroys it when nothing is left.
    bool RemoveCount(uint32_t id, int32_t count, int32_t costReason, int32_t destroyReason,
                     int32_t destroyValue);
    // Detaches the whole item; the caller keeps the pool item.
    bool Remove(uint32_t id, int32_t costReason);
    // Remove a count of a template stack by stack; true once all was removed.
    bool RmvInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                      int32_t colour, int32_t costReason, int32_t destroyReason, int32_t destroyValue);
    bool RmvInItemBoxEx(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                        int32_t option, int32_t colour, int32_t costReason, int32_t destroyReason,
                        int32_t destroyValue);
    bool RmvIBCostItemInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                int32_t count, int32_t colour, int32_t costReason, int32_t destroyReason,
                                int32_t destroyValue);
    bool RmvInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                      int32_t costReason, int32_t destroyReason, int32_t destroyValue);
    bool RmvNoIBInAllStorageBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                int32_t count, int32_t costReason, int32_t destroyReason,
                                int32_t destroyValue);
    bool RmvInAllStorageBox(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                            int32_t costReason, int32_t destroyReason, int32_t destroyValue);
    bool RmvInAllStorageBoxByUUID(const char* uuid);
    // Empties a room's cells and money, or its cells only.
    void ClearRoom(int32_t room);
    void ClearRoomItemOnly(int32_t room);
    void SendRemoveItem(uint32_t id, int32_t costReason);
    // Notes in the item log that an item went together with what it held; removes nothing.
    void RecRecusiveRmv(const SItem* item) const;
    // The world statistics of an item gained (by gain type) and of count items spent (by cost
    // reason).
    void StatisticGain(const SItem* item, int32_t gainType) const;
    void StatisticCost(const SItem* item, int32_t costReason, int32_t count) const;

    // ---- money
    int32_t GetMoney(int32_t room) const;
    int32_t GetBindMoney(int32_t room) const;
    int32_t GetItemboxMoney() const { return m_Rooms[room_itembox].GetMoney(); }
    int32_t GetItemboxBindMoney() const { return m_Rooms[room_itembox].GetBindMoney(); }
    // Set amounts as loaded: nothing is sent or marked.
    void SetRoomMoney(int32_t room, int32_t value);
    void SetRoomBindMoney(int32_t room, int32_t value);
    void SetMoney(int32_t itembox, int32_t store, int32_t trade);
    void SetBindMoney(int32_t itembox, int32_t store);
    // Change one room's amount; refused when the result leaves 0..2,000,000,000.
    bool AddMoney(int32_t room, int32_t delta, int32_t flag);
    bool AddBindMoney(int32_t room, int32_t delta, int32_t flag);
    // The item box's money; a negative amount is refused.
    bool Pay(int32_t n);
    bool BindPay(int32_t n);
    bool Earn(int32_t n, int32_t flag);
    bool BindEarn(int32_t n, int32_t flag);
    // Moves money between the item box (0) and the store (1), or not at all.
    bool ExchangeMoney(int32_t from, int32_t to, int32_t amount);
    bool ExchangeBindMoney(int32_t from, int32_t to, int32_t amount);
    void StoreMoney(int32_t toStore, int32_t amount);
    void StoreBindMoney(int32_t toStore, int32_t amount);
    bool ChkItemOpMoney(int32_t amount) const;
    // Pays an item operation's cost from the owner; the world's statistics count what was paid.
    bool CostItemOpMoney(int32_t amount);
    void SendMoneySync(int32_t flag);
    void SendBindMoneySync(int32_t flag);

    // ---- walking, finding and counting
    const SItemIndex& GetItems() const { return m_Items; }
    int32_t GetCrtEquipCount() const { return m_CrtEquipCount; }
    void BeginIter() { m_Cursor = m_Items.begin(); }
    // The next listed item whose position is in mask (-1 all); null at the end.
    SItem* NextIter(int32_t mask);
    SItem* SearchID(uint32_t id) const;
    bool GetItemPos(uint32_t id, SItemPos& place, int32_t* index) const;
    int32_t GetItemUIPosByID(uint32_t id) const;
    int32_t GetItemPlaceByID(uint32_t id) const;
    bool HaveItemInAllBox(uint32_t id) const;
    int32_t GetDurabilityByID(uint32_t id) const;
    SItem* SearchUUID(const char* uuid) const;
    SItem* GetItemFromPlace(const SItemPos& place) const;
    // The first listed item of exactly that template, in id order.
    SItem* FindSame(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t CountItem(const SItemTemplateId& id) const;
    SItem* GetEquipment(int32_t part) const;
    bool IsEquipHaveItem(int32_t part) const { return GetEquipment(part) != nullptr; }
    bool IsItemInEquip(uint32_t id) const;
    bool HaveItemEquiped(int32_t detail, int32_t particular, int32_t level) const;
    int32_t CalcCateEquip(int32_t category) const;
    int32_t GetEquipNumByColor(int32_t colour, int32_t orBetter) const;
    // The weapon type of the worn weapon (its template level), -1 when none is worn; the
    // cast check reads it for weapon skills.
    int32_t GetWeaponType() const;

    SItem* FindInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInItemBoxByCate(int32_t category, int32_t option) const;
    SItem* FindInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInStore(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInRide(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInTreasureStore(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindNoIBInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindNoIBInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindNoIBInStore(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindNoIBInRide(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInAllbox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInAllStorage(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindNoIBInAllStorage(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    SItem* FindInAllStorageByCate(int32_t category, int32_t option) const;
    SItem* FindUnlockedInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                 int32_t colour, int32_t option) const;
    SItem* FindUnlockedInItemBoxByDescItem(const SItem* item) const;
    SItem* FindIBCostItemInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                   int32_t colour) const;
    SItem* FindLeastDurabilityInItemBox(int32_t genre, int32_t detail, int32_t particular,
                                        int32_t level) const;
    SItem* FindLongestResidueInItemBox(int32_t category) const;
    // Same genre, detail and particular in the item box: its id (0 when none) and cell.
    bool FindPtcItemInBox(int32_t genre, int32_t detail, int32_t particular, uint32_t& id) const;
    bool FindPtcItemInBox(int32_t genre, int32_t detail, int32_t particular, uint32_t& id, int32_t& x,
                          int32_t& y) const;
    SItem* FindRundInItemBox(int32_t level) const;
    // The lowest-colour item-box item within the colour bound (at least or at most it).
    SItem* FindColorInItemBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                              int32_t colour, int32_t unlockedOnly, int32_t atLeast) const;

    int32_t CountItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t CountItemInTaskBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t CountItemInAppointBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                  int32_t room) const;
    int32_t CountItemInAllBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                              int32_t all) const;
    int32_t CountItemNoIBItemInAllBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                      int32_t all) const;
    int32_t CountNoOverdateItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t CountUnlockedItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                   int32_t colour) const;
    int32_t CountItemIBBuyItemInBox(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t CalcTotalNoOverdateDurabilityInBox(int32_t genre, int32_t detail, int32_t particular,
                                               int32_t level) const;

    // ---- moving and splitting (zor_playeritemmove.cpp)
    void Exchange(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX, int32_t dstY);
    // Checks and performs a move; a refusal changes and sends nothing.
    void ExchangeItem(SItemPos src, SItemPos dst);
    bool ExchangePrecheck(SItemPos src, SItemPos dst) const;
    // Moves, swaps or merges between two room cells.
    bool DoExchangeItem(int32_t srcRoom, SItemPos src, int32_t dstRoom, SItemPos dst);
    // Shows changed offer cells to the trade partner and resizes the rooms whose bags changed.
    void OnExchangeDone(SItemPos src, SItemPos dst);
    void Split(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX, int32_t dstY,
               int32_t count);
    // Only item box to item box and task box to task box.
    void SplitItem(SItemPos src, SItemPos dst, int32_t count);
    bool DoSplitItem(int32_t srcRoom, SItemPos src, int32_t dstRoom, SItemPos dst, int32_t count);
    // The client message 0x6C of a completed move.
    void SendMoveItem(int32_t srcPos, int32_t srcX, int32_t srcY, int32_t dstPos, int32_t dstX, int32_t dstY);

    // ---- equipment (zor_playerequip.cpp)
    bool CanEquip(const SItem* item, int32_t part) const;
    bool CanEquip(const SItemPos& place, int32_t part) const;
    bool CanSetup(const SItem* item) const;
    // From a room cell into a part (-1: the item's default part, paired parts by worth).
    bool Equip(SItemPos src, int32_t part);
    // Into an empty cell; onto an occupied one the call becomes Equip of that item (a swap).
    bool UnEquip(int32_t part, SItemPos dst);
    bool CrtEquip(SItemPos src, int32_t crtPart);
    bool CrtUnEquip(int32_t crtPart, SItemPos dst);
    // Puts an item (or -1) into a part: the previous item switched off, the new one on when
    // it is valid equipment.
    void DoChgEquip(int32_t part, int32_t item);
    // After every change of equipment: the status monitors, the status event, the figure and
    // the change time; with notifyClient the client call "OnEquipChg".
    void OnEquipChanged(int32_t notifyClient, int32_t refreshFigure);
    // After an item's enhancement level changed: the enhancement batches of the levels it
    // reached are rolled; with clearBelow those it fell below are cleared (colour 2 keeps them).
    void OnUpgradeLvChged(SItem* item, uint32_t clearBelow);
    // Switches worn items off that are no longer valid and on that are again.
    void ChkEquips();
    // Publishes the equipment score within 3 s of a change.
    void ContributeEquipScore();
    int32_t CalcTotalEquipVal() const;
    bool IsEquipFloridArms() const;
    void Abrade(int32_t mode, int32_t amount);
    void ModDurabilityByID(uint32_t id, int32_t delta, int32_t removeAtZero);
    void ModDurabilityByPlace(int32_t pos, int32_t x, int32_t delta);
    const SEquipBasicMonitor& GetBasicMonitor() const { return m_BasicMonitor; }
    const SArmorsetMonitor& GetArmorsetMonitor() const { return m_ArmorsetMonitor; }
    uint32_t GetDisplacedEquip() const { return m_DisplacedEquip; }

    // ---- item protection lock (zor_playeritemlock.cpp): the password, kept only as a salted
    // digest; the masks of the actions the player protects and of those still locked this
    // session; the one action held back until the password is given. After kPwdFreeTries wrong
    // passwords in a row every try waits, 30 s at first, doubling up to an hour.
    bool IsProtectPwdExist() const { return !m_PwdDigest.empty(); }
    // A password is set and the bits are both chosen and still locked.
    bool IsLocked(uint32_t bits) const;
    // The base data's stored value: a digest, or a password text of an older record, which is
    // digested at once (the next base save writes the digest).
    void SetPwd(const char* stored);
    // The digest the base data saves (empty without a password).
    const char* GetPwd() const { return m_PwdDigest.c_str(); }
    void SetLockMaskVal(int32_t mask);
    int32_t GetLockMaskVal() const { return int32_t(m_LockMask); }
    uint32_t GetActiveLockMask() const { return m_ActiveMask; }
    // On: the chosen bits lock again; off: nothing is locked. Both send "BoxPS".
    void SwitchLock(int32_t on);
    void SendProtectState(int32_t on);
    void ReqChgLockUIState(int32_t uiType, int32_t on);
    void ReqResetPwd(const char* oldPwd, const char* newPwd);
    // A game master's reset: the new password without the old one.
    void ResetPwdByGM(const char* newPwd);
    void ReqOpenProtectSetting(const char* pwd);
    void ReqUnlock(const char* pwd);
    void ReqCancelUnlock() { OnUnlockFailed(0); }
    void OpenUnlock();
    // Hold an action back (replacing one held before) and ask for the password.
    void SetOpenStoreCallback() { HoldBack(kPwdLockStore, 0); }
    void SetExcTradeCallback() { HoldBack(kPwdLockTrade, 0); }
    void SetOpenMailCallback() { HoldBack(kPwdLockMail, 0); }
    void SetOpenAuctionCallback() { HoldBack(kPwdLockAuction, 0); }
    void SetOpenSaleCallback(uint32_t shopId) { HoldBack(kPwdLockSale, shopId); }
    void SetOpenIBTradeCallBack(uint32_t arg) { HoldBack(kPwdLockIBTrade, arg); }
    void SetThrowItemCallBack(uint32_t itemId) { HoldBack(kPwdLockThrow, itemId); }
    void SetBuyIBItemCallBack(uint32_t arg, const char* receiver, int32_t v1, int32_t v2, int32_t v3,
                              int32_t v4);
    // Opens the lock for the session and runs the held action.
    void DoLockCallback();
    void OnUnlockFailed(int32_t notify);
    int32_t GetPendingLockKind() const { return m_PendingLock; }

    // The SPwdLockMaskType bits.
    static constexpr uint32_t kPwdLockStore = 1;
    static constexpr uint32_t kPwdLockTrade = 2;
    static constexpr uint32_t kPwdLockMail = 4;
    static constexpr uint32_t kPwdLockAuction = 8;
    static constexpr uint32_t kPwdLockSale = 16;
    static constexpr uint32_t kPwdLockIBTrade = 32;
    static constexpr uint32_t kPwdLockThrow = 64;
    static constexpr uint32_t kPwdLockIBBuy = 128;
    static constexpr int32_t kPwdFreeTries = 5;

    // ---- trade offer (zor_playertradeoffer.cpp): room 2's five cells and money
    // A trade starts: the offered money becomes 0.
    void PrepareTrade();
    // False when an offered item is bound.
    bool IsCanTrade() const;
    // Shows one offer cell to the trade partner as {pos_room_trade_opsite, x, y}: the item, or
    // its removal; false without a partner.
    bool SyncTradeOppositeItem(const SItemPos& place);
    // Shows the partner every offer cell that holds an item.
    void SyncTradeOffer();
    // Detaches a listed item without destroying it and tells the client (cost reason 0).
    bool TradeRmv(uint32_t id);
    // Detaches an item merged into another stack: a running trade it was offered in is
    // cancelled, and the item is reported gone (reason 42).
    bool ExchangeRmv(uint32_t id);
    // Whether every item of the giver's offer can be added here after this list's own offer
    // has left: a free cell of the room it goes to, its restricted count and the list's limit.
    bool CanTakeTradeFrom(const SPlayerItemList& giver) const;
    // Hands this list's offer to the partner and the partner's offer here, each item into a
    // free cell of its room; when an item cannot be added, every item goes back into the
    // offer cell it came from and the call is false.
    bool DoTradeTo(SPlayerItemList& partner);
    // Takes the offered items back into the owner's rooms; an item without a place stays in
    // the offer, which its owner can empty while no trade runs.
    void CancelTrade();
    void SendRemovePlace(int32_t pos, int32_t x, int32_t y);

    // ---- sell box and buy-back (zor_playersellbox.cpp)
    // Makes room for one more sale: with the box full, the item sold earliest goes.
    bool ChkSellSpace();
    // Removes the sold items older than ItemCfg item_buyback_overtime (cost reason 189).
    bool ChkSellOvertime();
    // Sale price x ItemCfg item_buyback_fix / 10000 in 64 bits, capped at 2,000,000,000; 0 for
    // an invalid item.
    static int32_t CalcBuyBackSinglePrice(const SItem* item);
    int32_t CalcBuyBackPrice(uint32_t id) const;
    // Whether count of a sold item can be bought back: the price reached (capped) in price.
    bool ChkCanBuyBack(uint32_t id, int32_t count, int32_t& price) const;

    // ---- equipment view (zor_playerequipview.cpp)
    // Message 0x73 of the worn equipment (section bit 4 when mask asks for it) to a viewer of
    // this server, or through the center to one of another server; tag and value are echoed.
    void SendEquipViewTo(uint32_t viewerId, uint32_t viewerServerId, int32_t mask, int32_t tag,
                         int32_t value);

    // ---- paying costs with cost items or premium currency (zor_playeritemcost.cpp)
    // Whether count units of price-fix row id can be paid now: unlocked cost items of the item
    // box first, the rest in premium currency (bound premium too where the row allows it).
    // feedback (may be null) gets the items to take and the premium to pay. A count below 1 is
    // paid; refused while a paid operation waits for its answer.
    bool ChkReplaceCostIB(int32_t priceFixId, int32_t count, SReplaceCostIBFeedback* feedback) const;
    // Takes the cost items and asks the premium agent for the rest, or resumes funcType at once
    // when the items cover the cost. The items taken are held until the payment's answer.
    bool ReqReplaceCostIB(int32_t funcType, int32_t priceFixId, int32_t count, int32_t p4, int32_t p5,
                          int32_t p6, int32_t p7);
    // The answer of a cost replacement: a failure gives the held items back, a success resumes
    // the function type with p4 and p5.
    void OnReplaceCostIBResult(uint32_t ok, uint32_t itemsTaken, int32_t funcType, uint32_t priceFixId,
                               int32_t p4, int32_t p5);
    // The row's premium price of one unit and its bound-premium permission; 0 for a missing row.
    static int32_t GetPriceFixCfgIB(int32_t id);
    static int32_t CanPriceFixUseBindIB(int32_t id);
    // The description item of the row's cost item, or null.
    static SItem* GetPriceFixCfgItem(int32_t id);

    // ---- equipment upgrade, rapid upgrade and the upgrade cooldown (zor_playeritemupgrade.cpp)
    // 1 when ChkUpgradeExc refuses, else the attempt and 0. (genre, detail, particular, level) is the
    // stone.
    int32_t ReqUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                          int32_t stoneCount);
    // 0 or an item_op_errortype_ code; changes nothing.
    int32_t ChkUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                          int32_t stoneCount) const;
    void DoUpgradeExc(uint32_t equipId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                      int32_t stoneCount);
    int32_t GetUpgradeCost(uint32_t stoneId, uint32_t equipId) const;
    // 1 when item_upgrade_pro_cfg x stones reaches a draw of 0..99; the chance shown, 0..100.
    static int32_t SLogicRandUpgradePercent(int32_t stoneCount);
    static int32_t GetUpgradeProability(int32_t stoneCount);
    // Pays the levels above the current one (perfect: every level below its server maximum)
    // with stones, money and premium currency, then raises them.
    void ReqRapidUpgrade(uint32_t equipId, int32_t targetLevel, int32_t perfect);
    // The cost of one level; 1 paid (stones and money held, premium added to ibTotal), 0 refused.
    int32_t PayRapidUpgradeCost(uint32_t equipId, int32_t level, int32_t perfect, int64_t& ibTotal);
    // The end of a rapid upgrade: not paid gives the held stones and money back.
    void DoRapidUpgrade(uint32_t paid, uint32_t equipId, uint32_t perfect);
    void RobotRapidUpgrade(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                           int32_t targetLevel, int32_t perfect);
    // Adds one level after a premium payment (the last three values carry nothing).
    void DoUpgrade(uint32_t equipId, uint32_t, uint32_t, uint32_t);
    // Gives up to levels levels back for bound money.
    void ReqDegrade(uint32_t equipId, int32_t levels);
    void RandomUpgradeBatchData();
    // Kept for the scripts; does nothing.
    void ReqUprade(uint32_t, uint32_t, uint32_t, uint32_t) {}
    void SendUpgradeResult(uint32_t equipId, uint32_t success, int32_t percentage, int32_t serverMax,
                           int32_t level);
    void SendUpgradeProbChg();
    void CDUpgrade(int32_t restart);
    void RolbackUpgradeCD(uint32_t start);
    void SendUpgradeCD();
    // The rate the center publishes (shared slots 5124, 5125) and the end of the cooldown.
    void ChkUpgradeRefresh();
    bool IsUpgradeCDing() const { return m_UpgradeCDStart != 0; }
    uint32_t CDLeftTime() const;
    bool IsEnableUpgrade() const;
    int32_t GetUpgradeCDCost() const;
    static int32_t GetUpgradeMaxCDTime();
    static int32_t GetUpgradeOnceTime();
    static int32_t GetUpgradeStoneMaxCnt();
    // The upgraded item while its upgrade status is added (the status script reads it), or null.
    SItem* GetStatusSrcItem() const { return m_StatusSrcItem; }

    // ---- equipment lights (zor_playerequiplight.cpp)
    // Marks a kind for the next refresh; other kinds are ignored.
    void MakeLightDirtyFlag(int32_t kind);
    // Refreshes the marked kinds (the once-a-second step), or the weapon's or the equipment's
    // three kinds at once.
    void RefreshAllLight();
    void RefreshArmsAllLight();
    void RefreshEquipAllLight();

    // ---- completions of the other paid item operations (zor_playeritemibops.cpp)
    // The list keeps no pending stone feed of its own, so its completion finds nothing further
    // to carry out.
    void DoFeedStone(uint32_t /*itemId*/, int32_t /*a*/) {}
    // The answer to the payment of a pack opened for premium currency: the pending mark is
    // cleared either way, and the item is used once paid.
    void OnUseItemCostIBResult(uint32_t success, uint32_t itemId, int32_t target, int32_t param);
    // The kind of paid operation waiting for its answer: 0 none, 1 an item use, 2 a cost
    // replacement, 3 a lottery, 4 a rapid upgrade.
    int32_t GetPendingCashOp() const { return m_PendingCashOp; }
    // The operation item scripts read: the gem stone a batch compound made, while its status
    // is added (pool index, -1 none).
    SItem* GetOpItem() const;
    void SetOpItem(int32_t poolIndex) { m_OpItem = poolIndex; }

    // ---- repair, renewal, unbinding, decomposing, reclaiming and pet sealing
    // (zor_playeritemservice.cpp); codes 1, 2, 3, 9, 10, 11, 43, 51 and the reclaim codes 0..4
    int32_t CalcRepairMoney(int32_t poolIndex) const;
    int32_t CalcRepairMoney(uint32_t itemId) const;
    int32_t CalcRepaireAllMoney() const;
    // Full durability for money (bound money first): "RepaireSuc", or item message 10.
    void Repaire(uint32_t itemId);
    // The expiry of renewal method 0..2 after its premium payment.
    void DoItemRenew(uint32_t itemId, int32_t method);
    void ReqRenew(uint32_t /*itemId*/, int32_t /*method*/) {}
    int32_t GetUnbindCost(uint32_t itemId) const;
    int32_t GetNeedUnBindStoneCnt(uint32_t itemId) const;
    int32_t ChkUnBind(uint32_t itemId) const;
    int32_t ReqUnBind(uint32_t itemId);
    int32_t ChkDecomposeEquip(uint32_t itemId) const;
    // The stones one item gives, 0 when refused.
    int32_t DoDecomposeEquip(uint32_t itemId);
    int32_t ChkCanReclaim(uint32_t itemId) const;
    void AddtoReclaimSet(uint32_t itemId);
    void ClearReclaimSet() { m_ReclaimSet.clear(); }
    static int32_t GetReclaimTotalNum();
    int32_t GetCurEquipReclaimTimes() const;
    static int32_t GetReclaimExpPerEquip(int32_t colour, int32_t level);
    // Reclaims the set's items while fewer than 40 were reclaimed: experience and "RecRes".
    void GainReclaimRwd();
    void OnOpenEquipReclaim();
    // Seals the pet the item names into the collection; the item goes only when the seal can
    // be made.
    void ReqSealCreature(uint32_t itemId, int32_t mode);

    // ---- equipment suits and suit upgrade (zor_playeritemsuit.cpp)
    // A suit: the pool index worn in each part when it was saved, -1 empty.
    struct SSuitInfo {
        int32_t parts[itempart_num];
        SSuitInfo() {
            for (int32_t& part : parts) part = -1;
        }
    };
    // count empty suits (Init gives ItemCommonVar item_shortcut_dressup of them).
    void InitSuits(int32_t count);
    int32_t GetSuitCnt() const { return int32_t(m_Suits.size()); }
    const SSuitInfo* GetSuit(int32_t idx) const {
        return idx >= 0 && idx < GetSuitCnt() ? &m_Suits[size_t(idx)] : nullptr;
    }
    // Suit idx := the worn parts, then "SaveSuitSuc"(idx).
    void ReqSaveSuit(int32_t idx);
    void OnSaveSuitSucess(int32_t idx);
    // Puts on every part of suit idx whose item is still held and not in the store.
    void ReqSwitchSuit(int32_t idx);
    void DoSwitchSuit(int32_t idx, int32_t part);
    // 1 when suit idx (any suit) holds the item in its part or the part's pair.
    int32_t ChkEquipBelongSuit(uint32_t itemId, int32_t idx) const;
    int32_t ChkIsSuit(uint32_t itemId) const;
    // The item leaves the list: every suit forgets it.
    void ChkRemoveBySuit(uint32_t itemId);
    // The record "EquipSuit": each part as the place of its item (0xFF bytes when gone); 0 for
    // a list too long for the record.
    size_t PackEquipSuit(uint8_t* out, size_t capacity) const;
    bool SaveEquipSuit();
    // Asks the database for the record after the item list loaded; the answer comes to
    // ProcessDBRet.
    bool LoadEquipSuitRecord();
    void ProcessDBGetSuitIdx(IProcResult* result);
    // Reads whole suits as far as the record holds them; entries whose items are gone, or
    // that name a part above the last one or no room, read as empty.
    void LoadEquipSuit(const uint8_t* data, uint32_t length);
    // Client message 0x77 of the suits' item ids.
    void SyncEquipSuit();
    int32_t ChkSuitUpgrade(uint32_t keepId, uint32_t feedId) const;
    int32_t ReqSuitUpgrade(uint32_t keepId, uint32_t feedId);
    void DoSuitUpgrade(uint32_t keepId, uint32_t feedId);
    void SendSuitUpgradeResult(uint32_t keepId, uint32_t value);

    // ---- appearance record and weapon look (zor_playerequiplight.cpp)
    // The record "Figure" of kFigureRecordSize bytes.
    size_t PackEquipFigure(uint8_t (&out)[kFigureRecordSize]) const;
    bool SaveEquipFigure();
    // The hide-figure mask of the item blob: kept by the body (0 without one).
    void LoadHideFigureMask(uint32_t mask);
    uint32_t GetHideFigureMask() const;
    // Re-applies the look of the shown weapon (florid arms, else the weapon of part 17), or
    // resets it; the delayed refresh (the once-a-second step) then renews its basic status.
    void RrefreshWeapon();
    void DlyRefreshWeapon();
    void LockWeaponFigure() { m_WeaponFigureLock = 1; }
    int32_t IsLockedWeaponFigure() const { return m_WeaponFigureLock; }
    void UnLockWeaponFigure();
    static int32_t GetDefUnfightWeaponRes() { return 1; }
    // The item of part 17, whose active element the figure records.
    SItem* GetCurActiveStone() const;

    // ---- lottery, treasure exploring and spending rewards (zor_playeritemtreasure.cpp)
    static constexpr int32_t kCostRewardItems = kCostRewardGifts;  // gifts of a spending step
    // count (1..12) draws of a lottery page into the treasure bag, paid with the page's
    // deduction items and premium currency for the rest; the draw is made before anything is
    // taken. "NtyLRwd" when the items are given.
    void ReqLottery(int32_t panel, int32_t page, int32_t count, int32_t tag);
    // The end of a lottery: not paid gives the deduction items back; paid adds the spending and
    // the drawn items.
    void OnGainLotteryItems(uint32_t paid, int32_t panel, int32_t page, int32_t count, int32_t tag,
                            uint32_t bindAll);
    static int32_t GetLotteryAreaID(int32_t panel, int32_t page);
    static int32_t GetLotteryPageCnt(int32_t panel);
    static int32_t GetLotteryItemCnt(int32_t panel, int32_t page);
    static SItem* GetLotteryItemByIdx(int32_t panel, int32_t page, int32_t i);
    static int32_t GetLotteryItemCost(int32_t panel, int32_t page);
    static int32_t GetLotteryItemSinglePrice(int32_t panel, int32_t page);
    static const char* GetLotteryPageName(int32_t panel, int32_t page);
    static SItem* GetLotteryDeductionItem(int32_t panel, int32_t page);
    // A treasure draw of an area (0..5) at a level (0..2), paid through the cost replacement.
    void ReqExploreTreasure(int32_t area, int32_t level);
    // The drawn treasures into the treasure bag: "NtyTRwd", the announcements and the center's
    // broadcast of the rare ones.
    void OnGainTreasureItems(int32_t area, int32_t count);
    // At least 500 ms since the last accepted draw; the clock is kept when accepted.
    bool ChkTreasureOpTime();
    bool ChkTreasureIBCostEnough(int32_t area, int32_t level) const;
    static int32_t GetTreasureTimesCnt(int32_t area, int32_t level);
    static int32_t GetTreasureCost(int32_t area, int32_t level);
    static int32_t GetTreasureAreaLvLimit(int32_t area, int32_t i);
    static const char* GetTreasureAreaNameByIdx(int32_t area);
    static int32_t GetTreasureAreaIsSort(int32_t area);
    static int32_t GetTreasureSinglePrice();
    int32_t GetTreasureIBItemCnt() const;
    SItem* FindNoIBInTreasureStore(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    static void OnAddTreasureItemFailed(const SItemTemplateId& id, int32_t reason);
    // The level range of the treasure thresholds for a player level.
    static int32_t TreasureLevelRange(int32_t level);
    int32_t GetCurRewardCost(int32_t kind) const;
    int32_t GetCurRewardCostIB(int32_t kind) const;
    // The first tier (0..4) whose need the kind's spending reaches; -1 when none.
    int32_t GetRewardItemLv(int32_t kind) const;
    static const char* GetCostRewardItemByIdx(int32_t kind, int32_t tier, int32_t i);
    static int32_t GetCostRewardItemCnt(int32_t kind, int32_t tier, int32_t i);
    static int32_t IsItemCostRewardNeedBind(int32_t kind, int32_t tier, int32_t i);
    static int32_t GetCostRewardItemMaxNum() { return kCostRewardItems; }
    // Mails the items of the tiers reached and clears the spending once every mail was taken.
    void SendRewardItemMail(int32_t kind);
    // A task reward of one item drawn from random item group 1..100 (SPlayer::TaskAddItem); 1 given.
    int32_t RandomAdd(int32_t group, int32_t count, int32_t taskId, int32_t bind, int32_t notifyFull,
                      int32_t colour);
    void ShowConfirmDlg(uint32_t a, uint32_t b, uint32_t c, const char* text1, const char* text2, uint32_t d,
                        uint32_t e);
    void ReqShowGainItem(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);

    // ---- fostering (zor_playeritemfoster.cpp); codes 1, 2, 52..58
    int32_t ChkFosterEquip(uint32_t itemId, int32_t mode) const;
    void ReqFosterEquip(uint32_t itemId, int32_t mode);
    // Takes the materials and pays (money now, or premium through the cost replacement, the
    // materials held until it answers).
    void DoFosterEquipReq(uint32_t itemId, int32_t mode);
    // The roll, once paid: "EFResult".
    void OnCostIBByFoster(uint32_t itemId, int32_t mode);
    // The client call "EFResult": 1 the fostering took, 0 it failed.
    void SendEquipFosterResult(uint32_t ok) const;
    int32_t GetEquipFosterSucRand(uint32_t itemId, int32_t mode) const;
    void SetFosterParam(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t value);
    void ModFosterParam(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t mode);
    static int32_t GetFosterDefaultLimit();
    // The allowance reached by purchases (task value 84); -1 without an owner.
    int32_t GetFosterCntLimit() const;
    static int32_t GetFosterTatalCntLimit();
    int32_t GetCurFosterCnt() const;
    int32_t CanAddFosterCntLimit() const;
    int32_t GetNextBuyFosterCntLimit() const;
    int32_t GetAddFosterCntLimitCost() const;
    void ReqAddFosterCntLimit();
    void OnCostIBByAddFCL();
    int32_t IsFosterPending() const { return m_FosterPending; }

    // ---- inheritance, batch inheritance and attribute reset (zor_playeriteminherit.cpp)
    int32_t ChkInherit(uint32_t srcId, uint32_t dstId, int32_t runeKind) const;
    int32_t ReqInherit(uint32_t srcId, uint32_t dstId, int32_t runeKind);
    int32_t GetInheritCost(uint32_t dstId) const;
    int32_t ChkBatchInherit(uint32_t srcId, uint32_t dstId) const;
    int32_t ReqRandomInheritBatch(uint32_t srcId, uint32_t dstId);
    void ExcRandomInheritBatch(uint32_t srcId, uint32_t dstId);
    void ReplyReplaceBatchInherit(uint32_t srcId, uint32_t dstId, int32_t accept);
    static int32_t GetBatchInheritCost();
    int32_t ChkResetAttr(uint32_t equipId, uint32_t valuableId) const;
    int32_t ReqResetAttr(uint32_t equipId, uint32_t valuableId);
    int32_t GetResetAttrCost(uint32_t equipId) const;
    void ReqReplaceAttr(uint32_t equipId, int32_t base);

    // ---- inlay, slots and the stone room (zor_playeriteminlay.cpp)
    // "InlayError"(code, arrangement change kind, first, second).
    void ReqInlay(uint32_t equipId, uint32_t stoneId, int32_t slot);
    int32_t DoInlay(uint32_t equipId, uint32_t stoneId, int32_t slot);
    int32_t GetInlayCost(uint32_t equipId) const;
    void ReqDistilInlay(uint32_t equipId, int32_t slot, uint32_t runeId);
    int32_t DoDistilInlay(uint32_t equipId, int32_t slot, uint32_t runeId);
    void ReqCreateSlot(uint32_t equipId, uint32_t chiselId);
    int32_t DoCreateSlot(uint32_t equipId, uint32_t chiselId);
    SItem* GetCrtSlotChiselByEquip(uint32_t equipId) const;
    void SendInlayErrorCode(int32_t code, int32_t kind, uint32_t first, uint32_t second);
    // A stone (genre 6) at a room place into the one-cell stone room, swapping out the stone
    // there; and the stone room's stone to a room place (a stone there swaps with it). 1 moved,
    // 0 when nothing moved.
    int32_t SetupStone(int32_t pos, int32_t x, int32_t y);
    int32_t DesetupStone(int32_t pos, int32_t x, int32_t y);
    int32_t CalcStoneFeedAttrLvLimit() const;
    // Stone feeding has no behaviour: these do nothing and answer 0.
    struct SStoneFeedResult {
        int32_t values[7] = {};
        void Clear() { *this = {}; }
    };
    void AcceptFeed(uint32_t /*itemId*/) {}
    void RequireFeed(uint32_t /*itemId*/, int32_t /*n*/) {}
    void ChkFeedRefresh() {}
    void DeActiveStone() {}
    int32_t ActiveStone() { return 0; }
    static int32_t CalcStoneFeedCost(int32_t /*n*/) { return 0; }
    static int32_t CalcStoneFeedIB(int32_t /*n*/) { return 0; }
    void SendStoneFeedResult();
    void SendStoneBasic();

private:
    // Whether a place is the trade offer while the owner's trade runs, and the owner's trade
    // ended (reason 1) when such an item left.
    bool IsOfferedInTrade(const SItemPos& place) const;
    void EndOwnerTrade();
    using SRoomFinder = bool (SInventory::*)(int32_t, int32_t, int32_t, int32_t, int32_t*,
                                             SInventoryPos*) const;
    using SRoomCounter = int32_t (SInventory::*)(int32_t, int32_t, int32_t, int32_t) const;

    // A pool item restored from a record, or -1.
    static int32_t CreateFromRecord(const SItemTransferDataV3& record);
    // Creates count items of a template in stacks of its stack limit and hands each to
    // addOne; a stack it refuses is destroyed and ends the call.
    template <class AddOne>
    bool AddStacks(const SItemTemplateId& id, int32_t count, AddOne addOne);
    // Gives each room its initial active size, empty cells and no money.
    void InitRooms();
    bool DoRemove(SItemIndex::iterator entry, int32_t count);
    // The removal loop of the template removals: stacks from find until count is taken.
    // held, when given, keeps a record of every part taken.
    template <class Find>
    bool RemoveStacks(int32_t count, Find find, int32_t costReason, int32_t destroyReason,
                      int32_t destroyValue, std::vector<SItemTransferDataV3>* held = nullptr);
    // What paid operations took while their premium payment is out, given back exactly when
    // it fails and dropped when it succeeds: the items as records of the parts taken, the money.
    struct SHeldCost {
        std::vector<SItemTransferDataV3> items;
        int32_t money = 0;
    };
    // RmvInItemBox (unlocked stacks of any colour), holding what it takes.
    bool HoldInItemBox(SHeldCost& held, const SItemTemplateId& id, int32_t count, int32_t costReason,
                       int32_t destroyReason);
    // CostItemOpMoney, holding what it takes.
    bool HoldMoney(SHeldCost& held, int32_t amount);
    // Drops what is held, or gives it back into the item box.
    void ReleaseHeld(SHeldCost& held, bool giveBack);
    // The item's kind for the suits: listed equipment other than pet equipment, its part and
    // pool index.
    bool SuitKindItem(uint32_t itemId, int32_t& part, int32_t& index) const;
    // The live pool item a packed suit entry names, or -1.
    int32_t SuitEntryItem(const uint8_t* entry) const;
    // The shown weapon: the florid arms, else the weapon of part 17.
    SItem* ShownWeapon() const;
    // RrefreshWeapon after an equipment change that switched `enabled` on: a shown item that
    // the change switched on already shows its look and is not switched off and on again.
    void RefreshWeaponLook(const SItem* enabled);
    // Changes a worn item with its effect switched off around the change.
    template <class Change>
    void WithWornDisabled(SItem& item, Change change);
    // The inlay arrangement report around one inlay operation.
    template <class Op>
    void ReportInlay(uint32_t equipId, Op op);
    // After an inlay or a removal: flag 4, the stone and soul lights, the pet hook.
    void OnInlayChanged(SItem& equip);
    // Takes one unit of a listed item, holding it.
    bool HoldListed(SHeldCost& held, uint32_t itemId, int32_t costReason, int32_t destroyReason);
    // The lottery area row of a page.
    static STabRowQueryer LotteryAreaRow(int32_t panel, int32_t page);
    // A drawn item made, rolled and added to the treasure bag; its pool index or -1.
    int32_t AddDrawnItem(const SItemTemplateId& id, bool bound);
    // The task value summing a spending kind, or -1.
    static int32_t GetRewardTaskVal(int32_t kind);
    // The spending a kind (row) needs for a tier (column 0..4) of the cost-reward table; the
    // caller checks both.
    static int32_t GetNeedCostCnt(int32_t row, int32_t column);
    // The statuses of the light kinds marked 1 on the body, in kind order, and the body they go
    // on.
    void RefreshLights(const uint8_t (&kinds)[kLightKinds]);
    // One kind's refresh: adds or removes its statuses on the body.
    void RefreshArmsLight(SLightsOn& lights) const;
    void RefreshArmsStoneLight(SLightsOn& lights) const;
    void RefreshArmsSoulLight(SLightsOn& lights) const;
    void RefreshEquipLight(SLightsOn& lights) const;
    void RefreshEquipStoneLight(SLightsOn& lights) const;
    void RefreshEquipSoulLight(SLightsOn& lights) const;
    // Whether one of the equipment parts 18..30 holds an item that has.
    bool AnyEquipment(bool (*has)(const SItem*)) const;
    SNpc* LightBody() const;
    // The upgrade status on the body with the item as its source.
    void AddUpgradeStatus(SItem& item, int32_t level);
    // The body's upgrade attempt: common event 0 and the attempt's status.
    void OnUpgradeAttempt();
    // The first item the room finder gives over the rooms, in order; the counter's sum over
    // them, at most INT32_MAX.
    template <size_t N>
    SItem* FindInRooms(const int32_t (&rooms)[N], SRoomFinder finder, int32_t genre, int32_t detail,
                       int32_t particular, int32_t level) const;
    template <size_t N>
    int32_t CountInRooms(const int32_t (&rooms)[N], SRoomCounter counter, int32_t genre, int32_t detail,
                         int32_t particular, int32_t level) const;
    // The money of rooms 0..12 changed: marked and sent.
    bool ChangeMoney(bool bound, int32_t room, int32_t delta, int32_t flag);
    bool Exchange(bool bound, int32_t from, int32_t to, int32_t amount);
    void MarkCommonData();
    void SendToOwner(const void* data, uint32_t length);
    // The item's keep status on the owner's body, added or removed.
    void KeepStatus(const SItem& item, bool add);
    // The item lying at a room place whose listed place is that place, or null.
    const SItem* ListedItemAt(const SItemPos& place) const;
    // The part a move to part -1 names, and the part Equip chooses for -1.
    int32_t DefaultEquipPart(const SItem& item) const;
    int32_t ChooseEquipPart(const SItem& item) const;
    // The bag rules of a move between a room and its bag slots.
    bool BagMoveAllowed(const SItemPos& src, const SItemPos& dst) const;
    // Merges the source stack onto the target of the same kind; false when it cannot stack.
    bool MergeStacks(int32_t srcRoom, SItem& source, int32_t dstRoom, SItem& target);
    // Carries out a checked use of a listed item and removes it when it is spent.
    bool DirectEatMecidineLocal(SItemIndex::iterator entry, int32_t target, int32_t param);
    // The entry lies in the item box or the task box, the rooms items are used from.
    bool UsedFrom(SItemIndex::const_iterator entry) const;
    // One group's cooldown: its length and its start on the millisecond clock.
    struct SGroupCoolDown {
        uint32_t duration = 0;
        uint32_t start = 0;
    };

    int32_t m_Equips[itempart_num];
    SInventory m_Rooms[room_num];
    SItemIndex m_Items;
    SItemIndex::iterator m_Cursor;
    // The lock (zor_playeritemlock.cpp).
    void HoldBack(uint32_t kind, uint32_t arg);
    // Whether the offered text matches the password; counts wrong tries and refuses while the
    // wait after too many runs.
    bool CheckPwd(const char* pwd);
    // Sets (a non-empty text) or removes the password and switches the lock on or off.
    void ApplyNewPwd(const char* newPwd);
    std::string m_PwdDigest;
    uint32_t m_LockMask = 255;
    uint32_t m_ActiveMask = 255;
    int32_t m_PendingLock = -1;  // the held action's bit, -1 none
    uint32_t m_PendingArg = 0;
    char m_PendingReceiver[17] = {};
    int32_t m_PendingValues[4] = {};
    int32_t m_PwdFails = 0;       // wrong passwords in a row
    uint32_t m_PwdWaitUntil = 0;  // Unix seconds before which no password is checked
    std::vector<uint32_t> m_ReclaimSet;  // the items chosen in the reclaim window, unique
    int32_t m_CrtEquipCount = 0;
    int32_t m_Loaded = 0;
    int32_t m_InUse = -1;   // pool index of the item whose use is running
    uint32_t m_HitCnt = 0;  // hits taken, for the wear of OnDamaged
    SEquipBasicMonitor m_BasicMonitor;
    SArmorsetMonitor m_ArmorsetMonitor;
    uint32_t m_DisplacedEquip = 0;                 // the item an equip-restore item displaced
    uint32_t m_EquipChgTime = 0;                   // the clock of the last equipment change, 0 once published
    uint32_t m_Figure = 0;                         // the body's figure after the last change
    std::map<int32_t, SGroupCoolDown> m_GroupCDs;  // by group id
    static constexpr int32_t kCashOpNone = 0;
    static constexpr int32_t kCashOpUseItem = 1;
    static constexpr int32_t kCashOpReplaceCost = 2;
    static constexpr int32_t kCashOpLottery = 3;
    static constexpr int32_t kCashOpRapidUpgrade = 4;
    int32_t m_PendingCashOp = kCashOpNone;  // set by a paid request, cleared by the payment's answer
    int32_t m_OpItem = -1;
    SHeldCost m_Held;                // what the pending payment's operation took
    uint32_t m_UpgradeCDStart = 0;   // Unix seconds the upgrade cooldown began, 0 none
    uint32_t m_UpgradeCDLength = 0;  // its seconds
    int32_t m_SentUpgradeRate = 0;   // the rate and direction last sent ("UpgSync")
    uint32_t m_SentRateDirection = 0;
    std::vector<int32_t> m_RapidLevels;      // the levels the running rapid upgrade paid, in order
    SItem* m_StatusSrcItem = nullptr;        // set while the upgrade status is added
    uint8_t m_LightDirty[kLightKinds] = {};  // kinds to refresh at the next step
    std::vector<SSuitInfo> m_Suits;
    int32_t m_WeaponFigureFlag = 1;      // saved as byte 3 of "Figure"
    int32_t m_WeaponRefreshPending = 0;  // set by RrefreshWeapon until the delayed refresh
    int32_t m_WeaponFigureLock = 0;      // 1: the weapon look is not refreshed
    int32_t m_FosterPending = 0;         // 1 while a foster waits for its premium payment
    SStoneFeedResult m_StoneFeed;
    STreasureInfo m_TreasureResults[kTreasureDrawMax];
    SRandItemInfo m_LotteryResults[kLotteryDrawMax];
    uint32_t m_LastDrawTime = 0;  // the clock of the last accepted draw
    int32_t m_StoneBasic = 0;
};
