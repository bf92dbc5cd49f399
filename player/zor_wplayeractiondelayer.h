// SWPlayerActionDelayer: the delayed actions of a world player, a facet of its player record
// held by value: one foreground action at a time, run by the 3 Hz step of the player pass once
// its delay has passed. SPlayerDelayedAction is one such action with its ten parameters.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

// Kinds of delayed actions and how the client shows them.
enum SPlayerDelayedActionType : int32_t { kDelayedActionDialog = 1 };
constexpr int32_t kDelayedShowForeground = 2;
constexpr int kDelayedActionParams = 10;
constexpr int kDelayedParamActorId = 9;  // the dialog character of a dialog action

class SPlayerDelayedAction {
public:
    SPlayerDelayedAction() = default;
    // An action of a kind for a player that runs delay milliseconds from now; the player and
    // the display kind are the client's concern.
    SPlayerDelayedAction(int32_t playerIndex, int32_t type, int32_t delay, int32_t show);

    int32_t GetType() const { return m_Type; }
    // Parameters 0..9; 0 outside.
    uint32_t GetParam(int i) const { return i >= 0 && i < kDelayedActionParams ? m_Params[i] : 0; }
    void SetParam(int i, uint32_t value) {
        if (i >= 0 && i < kDelayedActionParams) m_Params[i] = value;
    }
    bool IsDue(uint32_t now) const { return now - m_Start >= uint32_t(m_Delay); }

private:
    int32_t m_Type = 0;  // 0: none
    int32_t m_Delay = 0;
    uint32_t m_Start = 0;  // millisecond clock of its creation
    uint32_t m_Params[kDelayedActionParams] = {};
};

class SWPlayerActionDelayer : public SPlayerFacet {
public:
    // Takes the action as the foreground one, replacing any waiting one; background is not
    // used by the actions in use.
    void NewAction(const SPlayerDelayedAction& action, int32_t background);
    bool HasAction() const { return m_Foreground.GetType() != 0; }
    // The 3 Hz step: runs the foreground action once it is due.
    void Active();

private:
    SPlayerDelayedAction m_Foreground;
};
