// SPlayerMarriager: the marriage of a world player, a facet of its player record held by value; it keeps only
// its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayerMarriager : public SPlayerFacet {
public:
    // The facet's once-a-second step of the player pass.
    void Active() {}
    // The spouse's role name: the facet keeps no partner, so it is empty.
    const char* GetSpouseName() const { return ""; }
    // The completions of the paid marriage steps: the facet keeps no marriage request or wedding
    // waiting for them, so nothing starts; a wedding gift does nothing once paid.
    void DoReqMarriage(uint32_t /*a*/, int32_t /*b*/) {}
    void DoChoiceWedding(int32_t /*choice*/) {}
    void DoWeddingGift(uint32_t /*a*/, int32_t /*b*/) {}
    // Whether the marriage adds its bonus to a finished game's experience, whether the wedding
    // was a luxury one, and the bonus percent of either kind (wedding_instance_exp0 and 1 of the
    // marriage settings).
    bool ChkExtraInstanceExp() const { return false; }
    bool ChkIsLuxuryWedding() const { return false; }
    int32_t GetWeddingInstanceExp(int32_t /*luxury*/) const { return 0; }
    // Ends the player's engagement or marriage: the center breaks the pair's relation
    // (appellation 1); nothing without a partner.
    void Divorce();
};
