// SCWLeagueShrData: the 113 integers of one loaded league that the center and every world core
// holding the league read and write in place, without a message per change: slot 0 written by
// the center, 104 world slots (shop sale counts, the world registration count, flags) and 8
// center-and-world slots (change bits, activities left, arms-goods counters, cabinet flag). The
// block is a field of the center's league object; a world holds only its address while it
// mirrors the league. Safe from any thread: every slot is one atomic 32-bit value. The world
// registration count changes only by atomic addition; change bits are set with an atomic OR and
// cleared with an atomic and-not of exactly the bits handled, so a bit set between the center's
// read and its clear stays for the next pass; counters that two worlds may change at once are
// rewritten with compare-and-swap loops, so both changes take effect.
#pragma once

#include <atomic>
#include <cstdint>

enum SLeagueShrCenterWIData : int { league_shrc_shop_item_lmt = 0, league_shrc_num = 1 };

enum SLeagueShrWorldWIData : int {
    league_shrw_shop_item_first = 0,  // remaining sale count of shop item id 1; id n at n - 1
    league_shrw_shop_item_last = 99,
    league_shrw_reg_cnt = 100,
    league_shrw_pray_flag = 101,
    league_shrw_war_map_memb = 102,
    league_shrw_activity_run = 103,
    league_shrw_num = 104
};

enum SLeagueShrCenterWorldWIData : int {
    league_shrcw_chg_bits = 0,
    league_shrcw_active_lmt = 1,
    league_shrcw_arms_grab = 2,
    league_shrcw_arms_stolen = 3,
    league_shrcw_arms_goods = 4,
    league_shrcw_arms_add_day = 5,
    league_shrcw_arms_dec_day = 6,
    league_shrcw_cab_flag = 7,
    league_shrcw_num = 8
};

// The change bit of center-and-world value 1..6: 1 << index (2 for value 1 .. 64 for value 6).
constexpr int32_t SLeagueShrChgBit(SLeagueShrCenterWorldWIData index) {
    return int32_t(1) << int(index);
}

// A value before and after one compare-and-swap rewrite.
struct SLeagueShrChange {
    int32_t before = 0;
    int32_t after = 0;
};

class SCWLeagueShrData {
public:
    static constexpr int kShopItemMax = 100;
    static constexpr int kSlots = int{league_shrc_num} + int{league_shrw_num} + int{league_shrcw_num};

    // Every value 0.
    bool Init();
    void Unit() {}

    // Out-of-range indexes (negatives included) change nothing and read 0.
    void ChgCenterShrIData(SLeagueShrCenterWIData index, int32_t value);
    int32_t GetCenterShrIData(SLeagueShrCenterWIData index) const;
    void ChgWorldShrIData(SLeagueShrWorldWIData index, int32_t value);
    // One atomic addition.
    void ModWorldShrIData(SLeagueShrWorldWIData index, int32_t delta);
    int32_t GetWorldShrIData(SLeagueShrWorldWIData index) const;
    void ChgCWShrIData(SLeagueShrCenterWorldWIData index, int32_t value);
    // Inline: the center's league pass reads the change bits of every league every second.
    int32_t GetCWShrIData(SLeagueShrCenterWorldWIData index) const {
        return IsCW(index) ? m_Data[kCWFirst + index].load(std::memory_order_relaxed) : 0;
    }

    // Change bits of center-and-world value 0: worlds add bits (atomic OR), the center clears
    // the bits it handled (atomic and-not). Both return the bits held before.
    int32_t SetCWChgBits(int32_t bits);
    int32_t ClearCWChgBits(int32_t bits);

    // Rewrites center-and-world value index as next(current) until no other writer came in
    // between (a value next leaves as it is is not written); next may run more than once and
    // its last run counts. Out of range: {0, 0}.
    template <class F>
    SLeagueShrChange UpdateCWShrIData(SLeagueShrCenterWorldWIData index, F next) {
        SLeagueShrChange change;
        if (!IsCW(index)) return change;
        std::atomic<int32_t>& slot = m_Data[kCWFirst + index];
        change.before = slot.load(std::memory_order_relaxed);
        do {
            change.after = next(change.before);
            // An unchanged value is not written: the load was the change.
            if (change.after == change.before) return change;
        } while (!slot.compare_exchange_weak(change.before, change.after, std::memory_order_relaxed));
        return change;
    }

    // Shop sale counts by item id 1..100; other ids read 0 and change nothing.
    int32_t GetShopItemCnt(int itemId) const;
    void ChgShopItemCnt(int itemId, int32_t count);
    // Every item's remaining count := count.
    void ResumeShopItemCnt(int32_t count);
    // The sale limit := limit, and every item's remaining count with it.
    void ChgShopItemLmtCnt(int32_t limit);

private:
    static constexpr int kWorldFirst = league_shrc_num;
    static constexpr int kCWFirst = kWorldFirst + league_shrw_num;

    static bool IsCW(int index) {
        return static_cast<unsigned>(index) < static_cast<unsigned>(league_shrcw_num);
    }

    // Values are relaxed: a reader sees the old or the new value of one slot, and no slot's
    // meaning depends on the order in which another slot changed.
    std::atomic<int32_t> m_Data[kSlots];
};
