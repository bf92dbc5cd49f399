/*
 * Keeps a grid of item pool indexes in one row-major array, where cell n is (n % width, n /
 * width), and answers placement, counting and search questions over it. Create sizes the array and
 * Init must follow, because the active size starts at 0 and position checks refuse cells beyond
 * it. Item lookups go through CellItem, so a stale index reads as empty. The counters and finders
 * are thin filters handed to Sum and FirstCell, which scan either the whole capacity or the active
 * cells, and the finders report through Answer. PlaceItem and PickUpItem keep the used count and
 * weight in step with the cells.
 */
#include "item/zor_inventory.h"

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "server/zor_servercore.h"

namespace {

// Reason codes for an item used up by a merge in PlaceItem: the first goes to the owner's item
// list, the second to the item's OnDestroy.
constexpr int32_t kMergeRemoveReason = 9;
constexpr int32_t kMergeDestroyReason = 42;

// -1 matches anything.
bool FieldFits(int32_t want, int32_t have) {
    return want == -1 || want == have;
}

// Wildcard match: a -1 in a field accepts everything there, so (5, -1, -1, 2) takes each item of
// genre 5 and level 2. SameKind is the strict counterpart, where -1 is no wildcard for the level.
bool TemplateFits(const SItem& item, int32_t genre, int32_t detail, int32_t particular, int32_t level) {
    return FieldFits(genre, item.GetGenre()) && FieldFits(detail, item.GetDetailType()) &&
           FieldFits(particular, item.GetParticular()) && FieldFits(level, item.GetLevel());
}

bool SameKind(const SItem& item, int32_t genre, int32_t detail, int32_t particular, int32_t level) {
    return item.IsSameParitcularItem(genre, detail, particular) && item.GetLevel() == level;
}

// An end time of 0 means the item does not expire. The comparison is strict, so an item still
// counts as unexpired during the very second of its end time.
bool Expired(const SItem& item) {
    const int32_t end = item.GetAutoSyncAttr(itemattr_overdate);
    return end != 0 && SUnixTimeStamp() > uint32_t(end);
}

int32_t Count(const SItem& item) {
    return item.GetItemCount();
}

// A template's item that reads its properties; false without the template.
bool MakeScratch(SItem& scratch, const SItemTemplateId& id) {
    return scratch.Init(-1, 0, id, 1, "scratch");
}

}  // namespace

// Negative sizes become 0, which gives an empty array that the placement methods refuse. The
// active size is not set here; Init does that from the capacity computed here, so Create has to
// run first.
void SInventory::Create(int32_t width, int32_t height) {
    m_Width = width > 0 ? width : 0;
    m_Height = height > 0 ? height : 0;
    m_Capacity = m_Width * m_Height;
    m_Cells.assign(size_t(m_Capacity), -1);
}

// The active size stays as it was, but ActiveCells takes the smaller of it and the capacity, now
// 0, so scans over the active cells do nothing.
void SInventory::Desotry() {
    m_Cells.clear();
    m_Cells.shrink_to_fit();
    m_Width = m_Height = m_Capacity = 0;
}

void SInventory::Init(int32_t activeSize) {
    m_Cells.assign(size_t(m_Capacity), -1);
    m_Money = m_BindMoney = 0;
    // The starting size is also the floor: AddSize can later take back what was added, but cannot
    // go below this value.
    m_ActiveSize = m_MinSize = activeSize == -1 ? m_Capacity : activeSize;
    m_Used = m_Weight = 0;
}

void SInventory::Clear() {
    m_Cells.assign(size_t(m_Capacity), -1);
    m_Money = m_BindMoney = 0;
}

void SInventory::ClearItem() {
    m_Cells.assign(size_t(m_Capacity), -1);
    m_Used = 0;
}

// With a minimum of 20, 30 active cells and a capacity of 50, a delta of 25 gives 55 and -15 gives
// 15; both are refused and the size stays 30. The cells themselves are not looked at: items beyond
// a shrunken edge stay in the array, where position lookups no longer reach them but
// whole-capacity scans still do.
bool SInventory::AddSize(int32_t delta) {
    const int64_t size = int64_t{m_ActiveSize} + delta;
    if (size > m_Capacity || size < m_MinSize) return false;
    m_ActiveSize = int32_t(size);
    return true;
}

// A result below 0 is stored as 0. The sum is taken in 64 bits so that the sign test sees the true
// value.
void SInventory::ModWeight(int32_t delta) {
    if (delta == 0) return;
    const int64_t weight = int64_t{m_Weight} + delta;
    m_Weight = weight < 0 ? 0 : int32_t(weight);
}

// Setting clamps to the maximum while AddAmount refuses: a value of 2100000000 is stored as
// 2000000000. A negative value is refused and the old amount stays.
bool SInventory::SetAmount(int32_t& amount, int32_t value) {
    if (value < 0) return false;
    amount = value > ZOR_INVENTORY_MAX_MONEY ? ZOR_INVENTORY_MAX_MONEY : value;
    return true;
}

// The 64-bit sum keeps two large amounts from wrapping before the range test. With 1999999990
// held, adding 20 is refused as a whole instead of being cut to the 10 that would fit.
bool SInventory::AddAmount(int32_t& amount, int32_t delta) {
    const int64_t sum = int64_t{amount} + delta;
    if (sum < 0 || sum > ZOR_INVENTORY_MAX_MONEY) return false;
    amount = int32_t(sum);
    return true;
}

// The x test cannot be left to the index test: in a grid 5 wide, (7, 0) would otherwise alias the
// cell of (2, 1). The active part may end inside a row: with 12 active cells, (1, 2) is cell 11
// and valid, while (2, 2) is cell 12 and not. The 64-bit product covers a huge y.
bool SInventory::CheckPosValid(int32_t x, int32_t y) const {
    if (x < 0 || x >= m_Width || y < 0) return false;
    const int64_t n = int64_t{y} * m_Width + x;
    return n < ActiveCells();
}

// Returns the raw cell value without asking whether the item is live, so -1 is an empty cell and 0
// a cell outside the active part.
int32_t SInventory::GetItem(int32_t n) const {
    return n >= 0 && n < m_ActiveSize && n < m_Capacity ? m_Cells[size_t(n)] : 0;
}

// Does no bounds check; callers must pass an index within the capacity, from a scan or after
// CheckPosValid.
SItem* SInventory::CellItem(int32_t n) const {
    return SGetLiveItem(m_Cells[size_t(n)]);
}

int32_t SInventory::FindItem(int32_t x, int32_t y) const {
    if (m_Cells.empty() || !CheckPosValid(x, y)) return -1;
    SItem* item = CellItem(y * m_Width + x);
    return item != nullptr ? item->GetPoolIndex() : -1;
}

// An invalid position also gives false, so false does not mean that an item lies there.
bool SInventory::IsPosEmpty(int32_t x, int32_t y) const {
    if (m_Cells.empty() || !CheckPosValid(x, y)) return false;
    return CellItem(y * m_Width + x) == nullptr;
}

bool SInventory::PlaceItem(int32_t x, int32_t y, int32_t itemIndex, int32_t player) {
    if (m_Cells.empty()) return false;
    SPlayer* owner = g_Players.Get(player);
    if (owner == nullptr || !owner->IsValid() || !CheckPosValid(x, y)) return false;
    SItem* item = SGetLiveItem(itemIndex);
    if (item == nullptr) return false;
    int32_t& cell = m_Cells[size_t(y * m_Width + x)];
    // Read before the merge below, which destroys the item; ModWeight at the end still needs the
    // value.
    const int32_t weight = item->GetItemWeight();
    if (cell < 0) {
        cell = itemIndex;
        ++m_Used;
    } else {
        SItem* stack = SGetLiveItem(cell);
        if (stack == nullptr || !stack->IsSameParitcularItem(*item)) return false;
        const int32_t limit = stack->GetMaxStackCount();
        // The merge is whole or refused: with a limit of 20, a stack of 12 takes 8 but refuses 9.
        // A limit below 2 means the item does not stack.
        if (limit < 2 || int64_t{stack->GetItemCount()} + item->GetItemCount() > limit) return false;
        // The target takes the count while the placed item still exists. That item then leaves the
        // owner's list, gets its OnDestroy call and only last goes back to the pool, since the
        // earlier steps still use it. The used count stays, as no further cell is taken.
        stack->SetAttrNoSync(itemattr_count, stack->GetItemCount() + item->GetItemCount());
        owner->GetItemList().Remove(item->GetID(), kMergeRemoveReason);
        item->OnDestroy(player, kMergeDestroyReason, 0, nullptr);
        SItemMgr::DestoryItem(itemIndex);
    }
    ModWeight(weight);
    return true;
}

bool SInventory::PickUpItem(int32_t itemIndex, int32_t x, int32_t y) {
    SItem* item = SGetLiveItem(itemIndex);
    if (item == nullptr || m_Cells.empty() || !CheckPosValid(x, y)) return false;
    int32_t& cell = m_Cells[size_t(y * m_Width + x)];
    // A caller with an outdated position must not empty a cell that now holds something else.
    if (cell != itemIndex) return false;
    cell = -1;
    --m_Used;
    ModWeight(-item->GetItemWeight());
    return true;
}

// A stack is tried first, and only one that can take the entire count; the items are not divided
// among part-filled stacks. Otherwise free cells are counted off in index order.
bool SInventory::FindRoom(SInventoryPos& pos, const SItemExtraInfo* info) const {
    const int32_t cells = ActiveCells();
    int32_t needed = 1;
    if (info != nullptr) {
        if (info->stackLimit >= 2 && info->count >= 1) {
            const int32_t stack = FirstCell(false, [info](const SItem& item) {
                const int32_t limit = item.GetMaxStackCount();
                return limit > 0 && (info->item == nullptr || item.CanCombine(*info->item)) &&
                       SameKind(item, info->genre, info->detail, info->particular, info->level) &&
                       limit == info->stackLimit && item.GetItemCount() > 0 &&
                       limit - item.GetItemCount() >= info->count;
            });
            if (stack >= 0) {
                pos = PosOf(stack);
                return true;
            }
        }
        // Rounds up to the number of full stacks: 25 items with a limit of 10 need 24 / 10 + 1 = 3
        // cells, and 20 items need 19 / 10 + 1 = 2.
        if (info->stackLimit >= 1 && info->count >= 1) needed = (info->count - 1) / info->stackLimit + 1;
    }
    for (int32_t n = 0; n < cells; ++n) {
        if (CellItem(n) != nullptr) continue;
        // Overwritten at each free cell, so on success it names the last cell needed, not the
        // first. If the cells run out, the partial answer is replaced by (-1, -1) below.
        pos = PosOf(n);
        if (--needed == 0) return true;
    }
    pos = {-1, -1};
    return false;
}

// The count is compared only with the room on stacks; a free cell answers true whatever the count.
// FindRoom is the one that works out how many cells a large count needs.
bool SInventory::ItemCanPlace(const SItemExtraInfo& info) const {
    const int32_t cells = ActiveCells();
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item == nullptr) return true;
        const int32_t limit = item->GetMaxStackCount();
        if (limit > 0 && (info.item == nullptr || item->CanCombine(*info.item)) &&
            SameKind(*item, info.genre, info.detail, info.particular, info.level) &&
            limit - item->GetItemCount() >= info.count)
            return true;
    }
    return false;
}

// Adds up room over the active cells until the count is covered, so unlike FindRoom it may divide
// the items. With a limit of 20 and a count of 30, a stack of 15 leaves 25 to place, a free cell
// leaves 5 and a second free cell covers them.
bool SInventory::ChkEnoughFreeCnt(const SItemTemplateId& id, int32_t count) const {
    SItem scratch;
    if (!MakeScratch(scratch, id)) return false;
    int32_t limit = scratch.GetMaxStackCount();
    if (limit == 0) return false;
    // A limit of -1 is treated as one item per cell, while a limit of 0 has already been refused.
    if (limit == -1) limit = 1;
    int64_t remaining = count;
    if (remaining < 1) return true;
    const int32_t cells = ActiveCells();
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item == nullptr) {
            remaining -= limit;
        } else if (item->CanCombine(scratch) && limit - item->GetItemCount() >= 1) {
            remaining -= limit - item->GetItemCount();
        }
        if (remaining < 1) return true;
    }
    return false;
}

// Whichever comes first in cell order decides: a free cell gives a full stack's worth, a joinable
// stack only its remaining room. With a limit of 20, a stack of 17 ahead of a free cell gives 3.
int32_t SInventory::GetNextFreeCnt(const SItemTemplateId& id) const {
    SItem scratch;
    if (!MakeScratch(scratch, id) || scratch.GetMaxStackCount() < 1) return 0;
    const int32_t cells = ActiveCells();
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item == nullptr) return scratch.GetMaxStackCount();
        const int32_t limit = item->GetMaxStackCount();
        if (limit > 0 && item->GetItemCount() < limit && item->CanCombine(scratch))
            return limit - item->GetItemCount();
    }
    return 0;
}

int32_t SInventory::HaveNormalFreeItem(int32_t genre, int32_t detail, int32_t particular,
                                       int32_t level) const {
    SItem scratch;
    if (!MakeScratch(scratch, {genre, detail, particular, level})) return 0;
    const int32_t limit = scratch.GetMaxStackCount();
    // Free cells add nothing here, since Sum visits only cells with a live item. Inactive cells
    // are included.
    return Sum(
        true, [&scratch](const SItem& item) { return item.CanCombine(scratch); },
        [limit](const SItem& item) { return limit - item.GetItemCount(); });
}

bool SInventory::IsTailEmpty(int32_t count) const {
    if (count < 1) return false;
    const int32_t end = ActiveCells();
    // With 20 active cells and a count of 5, cells 15 to 19 are checked. A count above the active
    // size starts at 0 and checks them all.
    for (int32_t n = end - count < 0 ? 0 : end - count; n < end; ++n) {
        if (CellItem(n) != nullptr) return false;
    }
    return true;
}

// Returns a cell number, not an item index, so that Answer can derive both the index and the
// position from it. The template is defined in this source file, which suffices because it is
// private and used only here.
template <class Fits>
int32_t SInventory::FirstCell(bool all, Fits fits) const {
    const int32_t cells = all ? m_Capacity : ActiveCells();
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item != nullptr && fits(*item)) return n;
    }
    return -1;
}

template <class Fits, class Value>
int32_t SInventory::Sum(bool all, Fits fits, Value value) const {
    const int32_t cells = all ? m_Capacity : ActiveCells();
    // Totals in 64 bits and caps the result at INT32_MAX, so that many large stacks or
    // durabilities cannot wrap into a negative count.
    int64_t sum = 0;
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item != nullptr && fits(*item)) sum += value(*item);
    }
    return sum > INT32_MAX ? INT32_MAX : int32_t(sum);
}

// Dereferences both pointers, which is why each finder rejects null ones first. Without clearPos a
// miss leaves the caller's position untouched, so the position is only meaningful when the result
// is true.
bool SInventory::Answer(int32_t cell, int32_t* index, SInventoryPos* pos, bool clearPos) const {
    if (cell < 0) {
        *index = -1;
        if (clearPos) *pos = {-1, -1};
        return false;
    }
    *index = m_Cells[size_t(cell)];
    *pos = PosOf(cell);
    return true;
}

// The unnamed last parameter is the level, which is ignored: items of all levels add to the count.
// The next two counters do the same.
int32_t SInventory::HaveNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t) const {
    return Sum(
        true, [=](const SItem& item) { return item.IsSameParitcularItem(genre, detail, particular); }, Count);
}

int32_t SInventory::HaveNoIBItem(int32_t genre, int32_t detail, int32_t particular, int32_t) const {
    return Sum(
        true,
        [=](const SItem& item) {
            return item.IsSameParitcularItem(genre, detail, particular) &&
                   !item.ChkSpecialFlag(item_sflag_ibitem);
        },
        Count);
}

int32_t SInventory::HaveIBBuyItem(int32_t genre, int32_t detail, int32_t particular, int32_t) const {
    return Sum(
        true,
        [=](const SItem& item) {
            return item.IsSameParitcularItem(genre, detail, particular) &&
                   item.ChkSpecialFlag(item_sflag_ibbuy);
        },
        Count);
}

int32_t SInventory::HaveNoOverdateItem(int32_t genre, int32_t detail, int32_t particular,
                                       int32_t level) const {
    return Sum(
        true,
        [=](const SItem& item) {
            return TemplateFits(item, genre, detail, particular, level) && !Expired(item);
        },
        Count);
}

// Here -1 is a wildcard for the colour as well as for the template fields. A lock count of 1 or
// more excludes the item.
int32_t SInventory::HaveNormalUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                           int32_t colour) const {
    return Sum(
        true,
        [=](const SItem& item) {
            return TemplateFits(item, genre, detail, particular, level) &&
                   FieldFits(colour, item.GetColor()) && item.GetAutoSyncAttr(itemattr_lockcnt) < 1;
        },
        Count);
}

// Adds durability instead of stack counts: two matching items with 30 and 45 left give 75.
int32_t SInventory::CalcTotalNoOverdateDurability(int32_t genre, int32_t detail, int32_t particular,
                                                  int32_t level) const {
    return Sum(
        true,
        [=](const SItem& item) {
            return TemplateFits(item, genre, detail, particular, level) && !Expired(item);
        },
        [](const SItem& item) { return item.GetDurability(); });
}

// Scans only the active cells, so it can give less than HaveNormalItem when items lie beyond the
// active size.
int32_t SInventory::CalcSameParticularType(int32_t genre, int32_t detail, int32_t particular) const {
    return Sum(
        false, [=](const SItem& item) { return item.IsSameParitcularItem(genre, detail, particular); },
        Count);
}

// Genre, detail and particular must match exactly, but a level of -1 accepts every level.
bool SInventory::FindNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                int32_t* index, SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(true,
                            [=](const SItem& item) {
                                return item.IsSameParitcularItem(genre, detail, particular) &&
                                       FieldFits(level, item.GetLevel());
                            }),
                  index, pos, false);
}

bool SInventory::FindNoIBNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                    int32_t* index, SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(true,
                            [=](const SItem& item) {
                                return TemplateFits(item, genre, detail, particular, level) &&
                                       !item.ChkSpecialFlag(item_sflag_ibitem) &&
                                       item.GetAutoSyncAttr(itemattr_lockcnt) < 1;
                            }),
                  index, pos, false);
}

// With skipExpired at 0, expired items match too; another value passes over them.
bool SInventory::FindNormalItemByCate(int32_t category, int32_t skipExpired, int32_t* index,
                                      SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(true,
                            [=](const SItem& item) {
                                return item.IsCate(category) && (skipExpired == 0 || !Expired(item));
                            }),
                  index, pos, false);
}

bool SInventory::FindNormalItemByID(uint32_t id, int32_t* index, SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(true, [id](const SItem& item) { return item.GetID() == id; }), index, pos, false);
}

// Limited to the active cells, and a miss also sets the position to (-1, -1); the locked-item
// finder below does likewise.
bool SInventory::FindSameParticularType(int32_t genre, int32_t detail, int32_t particular, int32_t* index,
                                        SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(
        FirstCell(false,
                  [=](const SItem& item) { return item.IsSameParitcularItem(genre, detail, particular); }),
        index, pos, true);
}

bool SInventory::FindLockedParticularItem(int32_t genre, int32_t detail, int32_t particular, int32_t* index,
                                          SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(false,
                            [=](const SItem& item) {
                                return item.IsSameParitcularItem(genre, detail, particular) &&
                                       item.GetAutoSyncAttr(itemattr_lockcnt) > 0;
                            }),
                  index, pos, true);
}

bool SInventory::FindIBCostUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                        int32_t* index, SInventoryPos* pos, int32_t colour) const {
    if (index == nullptr || pos == nullptr) return false;
    return Answer(FirstCell(true,
                            [=](const SItem& item) {
                                return TemplateFits(item, genre, detail, particular, level) &&
                                       FieldFits(colour, item.GetColor()) &&
                                       item.ChkSpecialFlag(item_sflag_ibbuy) &&
                                       item.GetAutoSyncAttr(itemattr_lockcnt) < 1;
                            }),
                  index, pos, false);
}

bool SInventory::FindNormalUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                        int32_t* index, SInventoryPos* pos, int32_t colour,
                                        int32_t preferBound) const {
    if (index == nullptr || pos == nullptr) return false;
    auto fits = [=](const SItem& item) {
        return TemplateFits(item, genre, detail, particular, level) && FieldFits(colour, item.GetColor()) &&
               item.GetAutoSyncAttr(itemattr_lockcnt) < 1;
    };
    int32_t cell = -1;
    // Two passes: the first accepts only bound matches, the second runs when it finds none. With
    // an unbound match in cell 2 and a bound one in cell 9, preferBound gives cell 9 and without
    // it cell 2 wins.
    if (preferBound != 0)
        cell = FirstCell(true, [&fits](const SItem& item) { return fits(item) && item.IsBind(); });
    if (cell < 0) cell = FirstCell(true, fits);
    return Answer(cell, index, pos, false);
}

bool SInventory::FindLeastDurabilityItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                         int32_t* index, SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    int32_t best = -1;
    for (int32_t n = 0; n < m_Capacity; ++n) {
        const SItem* item = CellItem(n);
        if (item == nullptr || !SameKind(*item, genre, detail, particular, level) ||
            item->GetAutoSyncAttr(itemattr_lockcnt) >= 1)
            continue;
        // The strict comparison keeps the earliest of equals: durabilities 40, 15, 15 give the
        // second item. The best cell can be read again without a null test because it held a live
        // item when it was chosen.
        if (best < 0 || item->GetDurability() < CellItem(best)->GetDurability()) best = n;
    }
    return Answer(best, index, pos, false);
}

bool SInventory::FindLongestResidueItem(int32_t category, int32_t* index, SInventoryPos* pos) const {
    if (index == nullptr || pos == nullptr) return false;
    int32_t best = -1;
    // Starting from 0 with a strict comparison means an item with no time left is never chosen; if
    // there are no others, the search ends as a miss. Equal times keep the earlier cell.
    uint32_t longest = 0;
    const int32_t cells = ActiveCells();
    for (int32_t n = 0; n < cells; ++n) {
        const SItem* item = CellItem(n);
        if (item == nullptr || !item->IsCate(category)) continue;
        const uint32_t left = item->GetResidueTime();
        if (left > longest) {
            longest = left;
            best = n;
        }
    }
    return Answer(best, index, pos, false);
}
