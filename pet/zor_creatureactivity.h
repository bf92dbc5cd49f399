// SCreatureActivity: the pet fight activity of a world player, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). The pet list calls it at its moments
// (online, once a second, a change that matters to the arena record, a fight notice, a database
// result); it keeps no arena record, so none of them has anything to do. Called on the player's
// world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class IProcResult;

class SCreatureActivity : public SPlayerFacet {
public:
    bool Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        return true;
    }
    void Load() {}
    void Active() {}
    // A change that matters to the arena record; the facet keeps none to refresh.
    void MarkRefDirtyFlag(int32_t /*flag*/, int32_t /*force*/) {}
    // The unique id of the pet recorded as the player's arena fighter: none.
    const char* GetFighterUUID() const { return ""; }
    void NotifyFight(const char* /*key*/, int32_t /*rank*/) {}
    void ProcDBRet(IProcResult* /*result*/) {}
    // The answer of a paid extra challenge against a role: the facet keeps no challenge waiting
    // for it, so none starts.
    void OnBuyChallengeCntResult(const char* /*roleName*/, int32_t /*a*/, int32_t /*b*/,
                                 uint32_t /*success*/) {}
};
