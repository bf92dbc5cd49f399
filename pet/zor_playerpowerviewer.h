// SPlayerPowerViewer: a world player's views of other players' equipped powers, a facet of its
// player record held by value; the same road as the pet views, asked for by the client (family
// 23, sub 15) and rate-limited, a refusal shown as power message 18. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>

#include "pet/zor_playerviewstamp.h"
#include "player/zor_playerfacet.h"
#include "runtime/zor_time.h"

class SPlayerPowerViewer : public SPlayerFacet {
public:
    static constexpr int32_t kTooSoonMsg = 18;

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Stamp.Init(SGetMilliSecondes());
    }
    // The client's request: [23][15][u32 target id].
    void ProcessEquipViewReq(const uint8_t* data, int32_t length);
    void ReqViewEquip(uint32_t targetId);
    // The target's answer: the equipment view goes to the viewer.
    void OnViewEquip(uint32_t viewerId, int32_t);

private:
    SPlayerViewStamp m_Stamp;
};
