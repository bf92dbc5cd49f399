// SWPlayerAntienthral: the play-time limiter of a world player, a facet of its player record held by
// value. For a player whom the account data marks as limited (center slots 0 and 1 of the shared
// block) it sorts the play time into healthy, tired and exhausted, halves or stops the experience
// and money gained, shows the reminder banners, and in the countdown variant ends the session when
// the allowed time is used up. PlayerCfg section "PlayerAntienthral" key 0 picks the variant (0
// normal, 1 countdown; any other value turns the limiter off). Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

// States of the limiter (SAntithralState); -1 before the first step or with the limiter off.
enum SAntithralState : int32_t {
    kAntienthralNone = -1,
    kAntienthralHealthy = 0,
    kAntienthralTired = 1,
    kAntienthralRefuse = 2
};

// A reminder the limiter shows: the PlayerCfg key of the banner's string id and the play time
// (seconds) at which it is due.
struct SAntienthralReport {
    int32_t key = -1;  // -1: none
    int32_t reportAt = 0;
};

class SWPlayerAntienthral : public SPlayerFacet {
public:
    // Seconds of play allowed in the normal variant, and where tiredness begins.
    static constexpr int32_t kAllowance = 18000;
    static constexpr int32_t kTiredFrom = 10800;

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_State = kAntienthralNone;
        m_LastReportTime = 0;
    }
    void Unit() {
        SPlayerFacet::Unit();
        m_State = kAntienthralHealthy;
    }
    // The once-a-second step of the player pass: the variant of the settings.
    void Active();
    // The first step, when the player enters the game.
    void Online() { Active(); }
    int32_t GetState() const { return m_State; }
    uint32_t GetLastReportTime() const { return m_LastReportTime; }
    // What of a gain the player receives: half when tired, nothing when exhausted.
    int64_t FilterExpGain(int64_t amount) const { return Filter(amount); }
    int32_t FilterMoneyGain(int32_t amount) const { return int32_t(Filter(amount)); }
    // A new state starts its reminders afresh.
    void ChgState(int32_t state);
    // True (and the reminder clock restarts now) once the current state's interval has passed.
    bool ChkCanReport(uint32_t now);
    // The reminder banner with a string id; the reminder clock is set to the moment the play
    // time reached reportAt.
    void Report(int32_t reportAt, int32_t stringId);

    // The state of a total play time T in the normal variant.
    static int32_t NormalState(int32_t total);
    // The reminder of a state at total play time T in the normal variant.
    static SAntienthralReport NormalReport(int32_t state, int32_t total);
    // Whether the countdown shows a banner with left seconds remaining, for a reminder interval.
    // An interval of 0 shows none.
    static bool CountdownBanner(int32_t left, uint32_t interval);

private:
    int64_t Filter(int64_t amount) const {
        return m_State == kAntienthralTired ? amount / 2 : m_State == kAntienthralRefuse ? 0 : amount;
    }
    void NormalActive();
    void CountdownActive();

    int32_t m_State = kAntienthralHealthy;
    uint32_t m_LastReportTime = 0;  // Unix time from which the next reminder interval runs
};
