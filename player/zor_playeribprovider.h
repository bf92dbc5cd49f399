// SPlayerIBProvider: what premium currency buys a world player, a facet of its player record held by
// value: the VIP level (from the body) with the VIP table's levels, gifts and descriptions, the
// value-card function bits (synced attribute 13) and the bonus percentages it hands to other
// facets. The drawn-gift bits (attribute 15) come with the balance refresh. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SItem;

// States of a VIP gift (gift_*).
enum SVipGiftState : int32_t { gift_nogained = 0, gift_cangained = 1, gift_gained = 2 };

class SPlayerIBProvider : public SPlayerFacet {
public:
    // Value-card function bits the player's features test.
    static constexpr int32_t kVCardOpenUI = 1;
    static constexpr int32_t kVCardDirectRcv = 2;

    int32_t GetVipLv() const;
    // The leading enabled levels of the VIP table (counting stops at the first disabled row).
    int32_t GetVipMaxLv() const;
    int32_t IsVipLvEnable(int32_t lv) const;
    int32_t GetVipScoreLine(int32_t lv) const;
    // Description k (0..7) of a level; empty for a missing cell or an index outside.
    const char* GetVipGiftDesc(int32_t lv, int32_t k) const;
    // The description item of the gift of table row n; null when the cell is empty or unreadable.
    SItem* GetVipGift(int32_t row) const;
    // The gift of VIP level n + 1: not reached, to be taken, or taken; gifts outside the 32 bits of
    // the drawn mask are never reached.
    int32_t GetVipGiftState(int32_t n) const;
    // Gives the gift of VIP level n + 1 once: one item of the row's template into the bag, then the
    // drawn bit is set and stored for the account. A full bag keeps the gift to be taken.
    void ReqVipGift(int32_t n);
    bool ChkVCardFunc(int32_t bits) const;
    void EnableVCardFunc(uint32_t bits, int32_t on);
    // With function bit 1: the status of the value-card row, when it names one.
    void ReqOpenVIPCardUI(int32_t row);
    // With value-card function 2: the receive window of a task of category 3 the player may take.
    void ReqDirectRcv(uint32_t taskId);
    // Adds to the fatigue facet's daily refill bonus.
    void ModFatigueP(int32_t delta);
    // Adds to experience percentage i (0 or 1) of the instance facet; other indexes are ignored.
    void ModInstExpP(int32_t delta, int32_t i);
};
