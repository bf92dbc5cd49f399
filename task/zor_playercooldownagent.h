// SPlayerCoolDownAgent: the activity cooldowns of a world player, a facet of its player record
// held by value. The cooldowns themselves are statuses on the player's body and the task values
// their scripts keep; the agent reports their remaining times when the player enters a world
// ("SyncCD") and runs a paid clear: the clear status's precondition on the player's own body,
// the price through the premium-currency facet (one clear outstanding at a time), then the clear
// status and "ClearCDSuc". The price rises with task value 58, the paid clears since the scripts
// last reset the count. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <string>

#include "player/zor_playerfacet.h"

class SPlayer;

class SPlayerCoolDownAgent : public SPlayerFacet {
public:
    // Cooldowns reported on entering a world: the first rows of the table.
    static constexpr int32_t kMaxReported = 10;
    // The task value counting the paid clears, the temporary one a calc status reports in.
    static constexpr uint32_t kValClearCount = 58;
    static constexpr uint32_t kTmpValRemaining = 22;
    // The game log of a paid clear.
    static constexpr int32_t kClearLogEvent = 234;
    // Society codes: a paid clear is pending.
    static constexpr int32_t kSocietyPending = 2;

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_Pending = 0;
    }
    // On entering the world: CalcTotalCDTime.
    void Online() { CalcTotalCDTime(); }
    // Each of the first rows' calc statuses on the body, cast by itself, then "SyncCD"(id,
    // temporary task value 22); nothing without a body.
    void CalcTotalCDTime();

    void ReqClearCDTime(uint32_t cooldownId);
    // The payment's answer: ok 1 after a successful payment, 0 after a failed one.
    void ClearCDCostIBCallback(uint32_t ok, uint32_t cooldownId, int32_t cost);
    void SendCoolDownTime(uint32_t cooldownId, int32_t time);
    // Task value 58 = 0.
    void ClearOpCDCnt();

    // The cooldown's name (column 1); empty for an unknown id.
    std::string GetCoolDownName(uint32_t cooldownId) const;
    // ((task value 58 + 1) x a - b) x 10, computed in 64 bits and held within 0..2^31 - 1, so a
    // product too large for the premium-currency amount can never wrap round to a small price;
    // 0 for an invalid player or id.
    int32_t GetClearCDCost(uint32_t cooldownId) const;
    bool IsPending() const { return m_Pending != 0; }

private:
    SPlayer* Owner() const;

    uint32_t m_Pending = 0;  // 1 while a paid clear waits for the payment's answer
};
