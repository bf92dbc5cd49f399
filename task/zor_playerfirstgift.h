// SPlayerFirstGift: a world player's claims of the first-charge gift, the server-opening award
// groups and the festival sub-task items, a facet of its player record held by value. Progress is
// kept in task values by the task scripts; this facet checks the windows and bits, gives the items
// and sets the claimed bits. It also tells the client the server opening time and the running
// festivals on entering, and carries each running festival's status. Called on the player's world
// core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

class SPlayerFirstGift : public SPlayerFacet {
public:
    static constexpr int32_t kFlagFirstGift = 16;  // the player flag: the gift is there to take
    static constexpr int32_t kGifts = 9;

    // ---- the script methods
    void ReqGetGift();
    void ReqReceiveAward(uint32_t sotId, uint32_t group);
    void ReqReceiveFTAward(uint32_t ftId, uint32_t sub);

    // The player entered the world.
    void Online();
    // A festival began (ended 0) or ended.
    void NotifyFTChg(uint32_t ftId, uint32_t ended);

    // ---- checks: 0 allowed, else the society code
    int32_t ChkReceiveSOTItem(uint32_t sotId, uint32_t group) const;
    int32_t ChkReceiveFTAward(uint32_t ftId, uint32_t sub) const;
    bool CanReceiveSOTItem(uint32_t sotId, uint32_t group, int32_t tell) const;
    bool CanReceiveFTAward(uint32_t ftId, uint32_t sub, int32_t tell) const;
    int32_t IsReceiveSOTItem(uint32_t sotId, uint32_t group) const;
    int32_t IsOverSvrOpenTask(uint32_t sotId) const;

private:
    struct SClaim;

    SPlayer* Player() const;
    // The items of one claim: every cell counted first (rounded up), then each item in stacks.
    bool GiveClaim(SPlayer* player, const SClaim& claim) const;
};
