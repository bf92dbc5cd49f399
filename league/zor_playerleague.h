// SPlayerLeague: the league membership of a world player on its world, a facet of its player record held by
// value; it keeps only its owner's pool slot (SPlayerFacet). Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SLeagueObj;

class SPlayerLeague : public SPlayerFacet {
public:
    // The league the player belongs to; null for none.
    SLeagueObj* GetLeagueObj() const { return nullptr; }
    // The league's completion of a payment into its store: the player belongs to no league, so
    // nothing is stored.
    void StoreIBCallback(int32_t /*amount*/, uint32_t /*success*/) {}
    // The land applications and war limits of the player's league: without a league there are none
    // to send.
    void RspOpenApplyLand(int32_t /*a*/, int32_t /*b*/) {}
    void RspOpenWarLimit() {}

    // The league's pray settings: without a league no skill is prayable through it, and a change
    // of them (series, skill, on) has no league to go to.
    bool CanPray(uint32_t /*skill*/) const { return false; }
    void ChgPryable(uint32_t /*series*/, uint32_t /*skill*/, uint32_t /*on*/) {}
    // Whether the player's league position holds a power (league_power_* bits): no league, no
    // power.
    bool HasPower(uint32_t /*power*/) const { return false; }
    // The name of the player's league: empty without one.
    const char* GetLeagueName() const { return ""; }
    // The player's contribution to its league, and spending it: nothing to spend without a
    // league, so only a cost of 0 passes.
    int32_t GetCurContribute() const { return 0; }
    bool CostContribute(int32_t amount) { return amount <= 0; }
    // The league shop's remaining sale count of an item (by its sale-count id): without a
    // league nothing may be bought from it, and nothing is spent.
    bool ChkSaleItemCnt(int32_t /*id*/, int32_t /*count*/) const { return false; }
    void CostSaleItemCnt(int32_t /*id*/, int32_t /*count*/) {}
    // A unary attribute of the league (12 is its resource), and the request to the center that
    // changes one: no league, no attributes and nothing to change.
    int64_t GetLgUnaryAttr(int /*attr*/) const { return 0; }
    void ModLgUnaryAttr(int /*attr*/, int64_t /*delta*/) {}
    // A league task the player completed, for the league's activity: without a league there is
    // none to tell.
    void CompleteLgTask(uint32_t /*task*/) {}
};
