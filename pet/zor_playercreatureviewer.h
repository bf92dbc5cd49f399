// SPlayerCreatureViewer: a world player's views of other players' pets, a facet of its player
// record held by value. A request for a player on this world is answered at once, others go
// through the center, which asks the target's world; the target's facet then sends the view.
// Requests are rate-limited (SPlayerViewStamp). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "pet/zor_playerviewstamp.h"
#include "player/zor_playerfacet.h"
#include "runtime/zor_time.h"

class SPlayerCreatureViewer : public SPlayerFacet {
public:
    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Stamp.Init(SGetMilliSecondes());
    }

    // ---- the viewer's requests
    void ReqViewCreatureById(uint32_t targetId, uint32_t petId);
    void ReqViewCreatureByName(const char* targetName, uint32_t petId);
    void ReqViewCreatureByUUID(const char* targetName, const char* uuid);

    // ---- the target's answers, when the center's call arrives
    void OnViewCreatureReq(uint32_t viewerId, uint32_t petId, int32_t, int32_t, int32_t);
    void OnViewCrtReqUUID(uint32_t viewerId, const char* uuid, int32_t, int32_t, int32_t);

private:
    bool ChkOpTime();

    SPlayerViewStamp m_Stamp;
};
