// SWPlayerVerify: the verification challenge of a world player, a facet of its player record held by
// value. A task script opens a challenge with a number of tries and a continuation; the player is shown
// one of the world's verification pictures (family 141) and answers with the four character codes it
// read. A right answer marks the player verified for good (bit 26 of task value 1), gives experience and
// runs the continuation; the last wrong try runs the continuation without either. The continuation is a
// server script's text: the script method that sets it is never reachable from a client's call. The
// open challenge lives only in memory. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

class SWPlayerVerify : public SPlayerFacet {
public:
    static constexpr uint32_t kCodeNum = 4;
    static constexpr uint32_t kTextMax = 99;
    static constexpr uint32_t kOpIntervalMs = 1000;
    static constexpr uint32_t kTaskValVerified = 1;
    static constexpr uint32_t kVerifiedBit = 26;
    enum : uint32_t { kModeRun = 0 };  // any other mode returns the text to the client

    void Init(int32_t playerIndex);
    void Unit();

    // ---- the script methods
    // Opens a challenge unless the player is verified, one is open or the last show was within 1 s.
    void SendVerificationToClient(int32_t tries, const char* text, uint32_t mode);
    void RspVerification(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3);
    // Another picture, at most once a second.
    void RspChgBmp();
    // Drops the challenge; no continuation runs.
    void RspClose();
    int32_t IsVerified() const;
    void ChgVerified(uint32_t verified);

    int32_t GetTries() const { return m_Tries; }
    const char* GetText() const { return m_Text; }
    uint32_t GetExpected(uint32_t i) const { return i < kCodeNum ? m_Expected[i] : 0; }

private:
    SPlayer* Player() const;
    bool ChkOpTime();
    void RspShowVerify();
    void ClearVerifyData();
    // Runs (mode 0) or hands back the continuation, tells the client, ends the challenge.
    void Finish(uint32_t right, int32_t tries);

    uint32_t m_Expected[kCodeNum] = {};
    uint32_t m_LastOp = 0;  // interval clock (ms) of the last accepted show or change
    int32_t m_Tries = 0;    // 0: no challenge open
    char m_Text[kTextMax + 1] = {};
    uint32_t m_Mode = kModeRun;
};
