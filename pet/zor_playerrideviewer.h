// SPlayerRideViewer: a world player's views of other players' mounts, a facet of its player
// record held by value; the same road as the pet views (SPlayerCreatureViewer), with its own
// rate limit. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "pet/zor_playerviewstamp.h"
#include "player/zor_playerfacet.h"
#include "runtime/zor_time.h"

class SPlayerRideViewer : public SPlayerFacet {
public:
    bool Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Stamp.Init(SGetMilliSecondes());
        return true;
    }

    void ReqViewRideById(uint32_t targetId, uint32_t rideId);
    void ReqViewRideByName(const char* targetName, uint32_t rideId);
    // The target's answer, when the center's call arrives.
    void OnViewRideReq(uint32_t viewerId, uint32_t rideId, int32_t, int32_t, int32_t);

private:
    SPlayerViewStamp m_Stamp;
};
