// SWPlayerActionDelayer: the delayed actions of a world player, a facet of its player record held by
// value: one foreground action that the client shows (message 14) and that damage, movement or a cancel
// interrupts, and seven background slots, one per action type, that run silently. The 3 Hz step of the
// player pass counts their time down and runs them when it is up. SPlayerDelayedAction is one action
// with its seven parameters. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "player/zor_playerproto.h"

// Types of delayed actions (SDelayedActionType); -1 marks a free slot.
enum SDelayedActionType : int32_t {
    kDelayedFree = -1,
    kDelayedPickup = 0,
    kDelayedDialog = 1,
    kDelayedUseItem = 2,
    kDelayedSmith = 3,
    kDelayedAddStatus = 4,
    kDelayedTransfer = 5,
    kDelayedSwitchGuard = 6,
    kDelayedTypeNum = 7
};
// Events handed to the actions (SDelayedActionEvent).
enum SDelayedActionEvent : int32_t {
    kDelayedEventHurt = 0,
    kDelayedEventMove = 1,
    kDelayedEventSkill = 2,
    kDelayedEventCancel = 3
};
// How the client shows an action that starts.
constexpr int32_t kDelayedShowTransfer = 0;
constexpr int32_t kDelayedShowDialog = 2;
constexpr int32_t kDelayedShowUseItem = 3;
constexpr int kDelayedActionParams = 7;
// Client message 14 and its operations.
constexpr uint8_t kDelayedOpStart = 0;
constexpr uint8_t kDelayedOpExtend = 1;
constexpr uint8_t kDelayedOpCancel = 2;
// A move within this squared distance of the start does not interrupt.
constexpr int64_t kDelayedMoveStill = 9999;
constexpr int32_t kTransferOutDelay = 30000;

class SPlayerDelayedAction {
public:
    SPlayerDelayedAction() = default;
    // An action of a type for a player that runs after delay milliseconds; displayKind goes
    // to the client with the start message.
    SPlayerDelayedAction(int32_t playerIndex, int32_t type, int32_t delay, int32_t displayKind);

    int32_t GetType() const { return m_Type; }
    bool IsBusy() const { return m_Type != kDelayedFree; }
    int32_t GetTotalDelay() const { return m_TotalDelay; }
    int32_t GetRemaining() const { return m_Remaining; }
    int32_t GetDisplayKind() const { return m_DisplayKind; }
    // Parameters p1..p7 by index 1..7; 0 outside.
    int32_t GetParam(int i) const { return i >= 1 && i <= kDelayedActionParams ? m_Params[i - 1] : 0; }
    void SetParam(int i, int32_t value) {
        if (i >= 1 && i <= kDelayedActionParams) m_Params[i - 1] = value;
    }
    void SetStartPos(int32_t x, int32_t y, int32_t z) {
        m_X = x;
        m_Y = y;
        m_Z = z;
    }

    // Frees the slot.
    void Abandon();
    // False when the time is already up; otherwise the action ends (a dialog character is told,
    // a transfer ends silently, others send op 2) and the slot is freed.
    bool Cancel();
    // More time, up to the total delay; op 1 with the milliseconds added.
    void Delay(int32_t ms);
    // Counts elapsed milliseconds down; at 0 the action runs and the slot is freed.
    void OnTime(uint32_t elapsed);
    void OnEvent(int32_t event, const void* data);
    // Runs the action's effect and frees the slot.
    void Do();
    // Message 14 with an operation, a value and a display kind; false when not queued.
    bool Send(uint8_t op, uint32_t value, uint8_t kind) const;

private:
    // Parameter 1: the ground object's id.
    void DoPickupObject();
    void DoDialogNpc();
    void DoUseItem();
    void DoAddStatus();
    void DoTransfer();
    void DoSmith();
    void DoSwitchCreature();

    int32_t m_Owner = 0;  // the player's pool slot
    int32_t m_Type = kDelayedFree;
    int32_t m_DisplayKind = 0;
    int32_t m_TotalDelay = 0;              // milliseconds
    int32_t m_Remaining = 0;               // milliseconds
    int32_t m_X = -1, m_Y = -1, m_Z = -1;  // the body's position at the start
    int32_t m_Params[kDelayedActionParams] = {};
};

class SWPlayerActionDelayer : public SPlayerFacet {
public:
    void Init(int32_t playerIndex);
    // Takes an action into the foreground (cancelling a busy one first) or its type's
    // background slot; false for a bad type, a busy background slot or a foreground action
    // that could not be cancelled. An action without delay runs at once.
    bool NewAction(const SPlayerDelayedAction& action, int32_t background);
    // The busy background action of a type, or null.
    SPlayerDelayedAction* GetAction(int32_t type);
    const SPlayerDelayedAction& GetForeground() const { return m_Foreground; }
    bool HasAction() const { return m_Foreground.IsBusy(); }
    // The 3 Hz step.
    void Active();
    void Active(uint32_t nowMs);
    // Hands an event to the foreground action, then to the background ones in type order.
    void OnEvent(int32_t event, const void* data);

private:
    // The millisecond clock; 0 when the player slot is not valid.
    uint32_t GetCurTime() const;

    uint32_t m_PrevTime = 0;  // millisecond clock of the previous step; 0 before the first
    SPlayerDelayedAction m_Foreground;
    SPlayerDelayedAction m_Background[kDelayedTypeNum];
};
