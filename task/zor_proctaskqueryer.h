// SProcTaskQueryer: the task scripts' handle of one task in progress of a player: the task id
// and the player's pool slot. The player's task facet owns one per task in progress and drops it
// with the task. Every operation finds the task anew and does nothing (reads 0) once it is gone;
// an index outside 0..4 reads 0 and changes nothing. Called on the player's world core only.
#pragma once

#include <cstdint>

class SPlayerTask;
struct SPlayerTaskNote;

class SProcTaskQueryer {
public:
    SProcTaskQueryer() = default;
    SProcTaskQueryer(uint32_t task, int32_t playerIndex) : m_Task(task), m_PlayerIndex(playerIndex) {}

    uint32_t GetTaskId() const { return m_Task; }
    int32_t GetParam(uint32_t i) const;
    void ChgParam(uint32_t i, int32_t value);
    void ModParam(uint32_t i, int32_t delta) { ChgParam(i, GetParam(i) + delta); }
    void SetCondFailed(uint32_t i) { ChgParam(i, -1); }
    bool IsCondFailed(uint32_t i) const;
    void SetTimerLimit(uint32_t i, uint32_t seconds);
    void StartTimer(uint32_t i);
    void StopTimer(uint32_t i);
    void SetTimeCondFinish(uint32_t i);
    void SetTimeCondFailed(uint32_t i);
    bool IsTimerStart(uint32_t i) const;
    bool IsTimeCondFinish(uint32_t i) const;
    bool IsTimeCondFailed(uint32_t i);
    bool IsForceComp() const;
    // Parameter 0 of the ring task of the task's circle (0 without a circle, a ring or the ring
    // in progress), and that ring task's done counter.
    int32_t GetCircles() const;
    uint32_t GetCirclesDoneCnt() const;
    void SetItemUsable(int32_t genre, int32_t detail, int32_t particular, int32_t level, uint32_t mark);
    void SetAutoFindInfo(uint32_t id, int32_t param);

private:
    SPlayerTask* Task() const;
    const SPlayerTaskNote* Note() const;
    void SetTimer(uint32_t i, uint32_t start);

    uint32_t m_Task = 0;
    int32_t m_PlayerIndex = -1;
};
