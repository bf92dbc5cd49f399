// SInventory: one container grid of a player (a room of the item list): cells holding item
// pool indexes (-1 empty), the active part of the grid that bags grow, the container's money,
// bound money, used-cell count and carried weight. It answers where items fit, what lies
// where and how many of a kind it holds; it owns the cell array, not the items, and does not
// know its room or owner (the item list writes cells and counters through it). A cell counts
// as holding an item only when it names a live item of the pool (a stale index is empty).
// Called on the owning player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "item/zor_itemtemplateid.h"

class SItem;

constexpr int32_t ZOR_INVENTORY_MAX_MONEY = 2000000000;

struct SInventoryPos {
    int32_t x = 0;
    int32_t y = 0;
};

// The items to be placed: their template, stack limit, count and, when known, the item.
struct SItemExtraInfo {
    int32_t genre = 0;
    int32_t detail = 0;
    int32_t particular = 0;
    int32_t level = 0;
    int32_t stackLimit = 0;
    int32_t count = 0;
    const SItem* item = nullptr;
};

class SInventory {
public:
    // Allocates width x height empty cells.
    void Create(int32_t width, int32_t height);
    // Frees the cells; width, height and capacity 0.
    void Desotry();
    void Unit() {}
    // Empties every cell and the money; the active and minimum size become activeSize (-1
    // the whole capacity); used count and weight 0.
    void Init(int32_t activeSize);
    // Empties every cell and the money; used count and weight stay.
    void Clear();
    // Empties every cell; used count 0; money stays.
    void ClearItem();
    // Grows or shrinks the active size within the minimum and the capacity.
    bool AddSize(int32_t delta);
    void ModWeight(int32_t delta);

    bool SetMoney(int32_t value) { return SetAmount(m_Money, value); }
    bool SetBindMoney(int32_t value) { return SetAmount(m_BindMoney, value); }
    // Refused (nothing changes) when the result leaves 0..ZOR_INVENTORY_MAX_MONEY.
    bool AddMoney(int32_t delta) { return AddAmount(m_Money, delta); }
    bool AddBindMoney(int32_t delta) { return AddAmount(m_BindMoney, delta); }
    int32_t GetMoney() const { return m_Money; }
    int32_t GetBindMoney() const { return m_BindMoney; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetCapacity() const { return m_Capacity; }
    int32_t GetActiveSize() const { return m_ActiveSize; }
    int32_t GetWeight() const { return m_Weight; }
    int32_t GetFreeSpaceCount() const { return m_Cells.empty() ? 0 : m_ActiveSize - m_Used; }
    int32_t GetUsedSpaceCount() const { return m_Used; }
    bool CheckPosValid(int32_t x, int32_t y) const;
    // The value of cell n inside the active part; 0 outside it.
    int32_t GetItem(int32_t n) const;

    // ---- placement
    // The pool index of the live item at (x, y), or -1.
    int32_t FindItem(int32_t x, int32_t y) const;
    bool IsPosEmpty(int32_t x, int32_t y) const;
    // Puts a live item into an empty cell, or merges it whole onto the cell's stack (the
    // placed item is then removed from the player's list and destroyed).
    bool PlaceItem(int32_t x, int32_t y, int32_t itemIndex, int32_t player);
    // Takes the item out of its cell; false unless the cell holds exactly that live item.
    bool PickUpItem(int32_t itemIndex, int32_t x, int32_t y);
    // Where described items go: a stack that takes them all, else the last of the free
    // cells they need; without a description one free cell. (-1, -1) and false when none.
    bool FindRoom(SInventoryPos& pos, const SItemExtraInfo* info) const;
    // Whether the described items fit onto one stack or into one free cell.
    bool ItemCanPlace(const SItemExtraInfo& info) const;
    // Whether count items of a template fit, in free cells and on existing stacks.
    bool ChkEnoughFreeCnt(const SItemTemplateId& id, int32_t count) const;
    // How many items of a template the next placement can take.
    int32_t GetNextFreeCnt(const SItemTemplateId& id) const;
    // The room left on every stack an item of the template could join.
    int32_t HaveNormalFreeItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    // Whether the last count active cells hold no live item; false for a count below 1.
    bool IsTailEmpty(int32_t count) const;

    // ---- counts over every cell (genre, detail and particular exact, level ignored, where
    // the name says Normal; -1 any for the others)
    int32_t HaveNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t HaveNoIBItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t HaveIBBuyItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t HaveNoOverdateItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) const;
    int32_t HaveNormalUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                   int32_t colour) const;
    int32_t CalcTotalNoOverdateDurability(int32_t genre, int32_t detail, int32_t particular,
                                          int32_t level) const;
    // Over the active cells.
    int32_t CalcSameParticularType(int32_t genre, int32_t detail, int32_t particular) const;

    // ---- finders: false without an out argument; on no match the index becomes -1 (and
    // the position (-1, -1) where noted)
    bool FindNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t* index,
                        SInventoryPos* pos) const;
    bool FindNoIBNormalItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t* index,
                            SInventoryPos* pos) const;
    bool FindNormalItemByCate(int32_t category, int32_t skipExpired, int32_t* index,
                              SInventoryPos* pos) const;
    bool FindNormalItemByID(uint32_t id, int32_t* index, SInventoryPos* pos) const;
    // Over the active cells; no match sets the position too.
    bool FindSameParticularType(int32_t genre, int32_t detail, int32_t particular, int32_t* index,
                                SInventoryPos* pos) const;
    bool FindLockedParticularItem(int32_t genre, int32_t detail, int32_t particular, int32_t* index,
                                  SInventoryPos* pos) const;
    bool FindIBCostUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                int32_t* index, SInventoryPos* pos, int32_t colour) const;
    // With preferBound the first bound match wins, else the first match.
    bool FindNormalUnlockedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                int32_t* index, SInventoryPos* pos, int32_t colour,
                                int32_t preferBound) const;
    // All four fields exact; the first of the smallest durability.
    bool FindLeastDurabilityItem(int32_t genre, int32_t detail, int32_t particular, int32_t level,
                                 int32_t* index, SInventoryPos* pos) const;
    // Over the active cells: the first of the longest time left above 0.
    bool FindLongestResidueItem(int32_t category, int32_t* index, SInventoryPos* pos) const;

private:
    static bool SetAmount(int32_t& amount, int32_t value);
    static bool AddAmount(int32_t& amount, int32_t delta);
    int32_t ActiveCells() const { return m_ActiveSize < m_Capacity ? m_ActiveSize : m_Capacity; }
    // The live item of cell n, or null.
    SItem* CellItem(int32_t n) const;
    SInventoryPos PosOf(int32_t n) const { return {n % m_Width, n / m_Width}; }
    // The first cell (all or the active ones) whose item passes fits; -1 when none.
    template <class Fits>
    int32_t FirstCell(bool all, Fits fits) const;
    // The sum of value(item) over the items (all or the active cells) that pass fits.
    template <class Fits, class Value>
    int32_t Sum(bool all, Fits fits, Value value) const;
    // Writes the result of a finder: the cell's item and position, or -1 (and (-1, -1)
    // with clearPos) for none.
    bool Answer(int32_t cell, int32_t* index, SInventoryPos* pos, bool clearPos) const;

    std::vector<int32_t> m_Cells;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Capacity = 0;
    int32_t m_Money = 0;
    int32_t m_BindMoney = 0;
    int32_t m_ActiveSize = 0;
    int32_t m_MinSize = 0;
    int32_t m_Used = 0;
    int32_t m_Weight = 0;
};
