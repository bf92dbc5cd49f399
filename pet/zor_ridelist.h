// SRideList: the mounts of a world player. It keeps its saved record "Ride" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_rolerecord.h"

class SNpc;

class SRideList : public SRoleRecordKeeper {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    void OnPlayerLvUp() {}
    // Re-checks the riding state after the player was hurt or acted.
    void OnRideStateChg() {}
    // Sends the summoned mount away; nothing without one.
    void ForceCancelSummon() {}
    // Whether the summoned mount has a free passenger seat; none without a mount that carries one.
    bool ChkCanSeet() const { return false; }
    // Seats a passenger's body on the summoned mount; false when there is no free seat.
    bool Seet(SNpc* /*passenger*/) { return false; }
    // Takes a passenger's body off the summoned mount; nothing while no passenger is seated.
    void UnSeat(SNpc* /*passenger*/) {}
    // The mounts offered in a trade: the list holds no mounts, so none is put up, the
    // partner's empty set is always acceptable and releasing the set changes nothing.
    void ChgTradeRide(int32_t /*partner*/, uint32_t /*mountId*/, uint32_t /*add*/) {}
    bool ChkPreTrade(int32_t /*partner*/) const { return true; }
    int32_t GetTradeRideCnt() const { return 0; }
    void CancelTrade() {}
};
