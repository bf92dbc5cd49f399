// SWPlayerAutoAction: the automatic casting of a world player, a facet of its player record held
// by value. It casts on the player's behalf either one forced cast or a repeated cast whenever the
// body stands idle: each 10 Hz tick it asks the body's skill list whether the cast may go ahead,
// runs the body towards a target out of reach, and waits a few ticks between attempts. While it
// runs, bit 0 of the player's automatic-action flags is set. Called on the player's world core
// thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SWPlayerAutoAction : public SPlayerFacet {
public:
    // A cast: a skill id in 1..4000 counts as set; a skill argument of -1 names the target by
    // its actor id, turned into its pool index before the cast.
    struct SCast {
        uint32_t skill = 0;
        int32_t skillArg = 0;
        int32_t target = 0;
        int32_t targetArg = 0;
    };
    // Bit of the player's automatic-action flags while casting runs.
    static constexpr uint32_t kFlagCasting = 1;
    // Ticks to wait after a cast started, and after a run or a refused repeated cast.
    static constexpr int32_t kWaitAfterCast = 4;
    static constexpr int32_t kWaitAfterTry = 2;

    void Init(int32_t playerIndex) {
        *this = SWPlayerAutoAction();
        SPlayerFacet::Init(playerIndex);
    }
    // The repeated cast, tried whenever the body stands idle; nothing without a living body.
    void ContiAutoCast(uint32_t skill, int32_t skillArg, int32_t target, int32_t targetArg);
    // One forced cast, tried before the repeated one; nothing without a living body.
    void ForceAutoCast(uint32_t skill, int32_t skillArg, int32_t target, int32_t targetArg);
    // Ends automatic casting: both casts cleared, no wait, the player's flags 0. Called when the
    // player dies or leaves its map.
    void StopCurAction();
    // The 10 Hz step of the player pass: a wait counts down, else an attempt while casting runs.
    void Active();
    // The end of a forced cast, 1 done, 0 failed; no one is told.
    void SendForceCastResult(int32_t /*result*/) {}

    int32_t GetMode() const { return m_Mode; }
    int32_t GetWait() const { return m_Wait; }
    const SCast& GetContiCast() const { return m_Conti; }
    const SCast& GetForceCast() const { return m_Force; }

private:
    static bool IsSet(const SCast& cast) { return cast.skill >= 1 && cast.skill <= 4000; }
    // Starts casting (a fresh start clears both casts); false without a living body.
    bool Start();
    void ProcessAutoCast();
    // One attempt of a cast by the body: 0 the cast started, 1 the body runs to the target, 2 it
    // was refused, 3 its actor target is gone, 4 it may go ahead but the body casts already.
    int32_t TryCast(const SCast& cast);

    int32_t m_Wait = 0;
    int32_t m_Mode = 0;  // 0 idle, 1 casting
    SCast m_Conti;
    SCast m_Force;
};
