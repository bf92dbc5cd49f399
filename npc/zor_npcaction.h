// SNpcAction: the action state machine of one actor, held by value in SNpc and bound to its
// actor by pool index. It keeps what the actor is doing (SNpcDoing) and runs the death and
// revive actions: a death calls the actor's death processing when it starts and its
// completion when it ends; a revive tells the players around and ends in the actor's revive
// processing. Both actions end within the call that starts them. Used on the thread of the
// world core that owns the actor only.
#pragma once

#include <cstdint>

enum SNpcDoing : int32_t {
    npc_doing_none = 0,
    npc_doing_stand = 1,
    npc_doing_run = 2,
    npc_doing_cast = 3,
    npc_doing_hurt = 4,
    npc_doing_death = 5,
    npc_doing_revive = 6,
    npc_doing_dodge = 13
};

class SNpcAction {
public:
    void Init(int32_t actorIndex) {
        m_Actor = actorIndex;
        m_Doing = npc_doing_stand;
        m_PosCorrect = 0;
    }
    SNpcDoing GetDoing() const { return m_Doing; }
    // The actor may turn unless it is dead or reviving.
    bool IsActionCanTurn() const { return m_Doing != npc_doing_death && m_Doing != npc_doing_revive; }
    // Asks for a correction of the client's position (the actor's own moves set it too).
    void SetPosCorrect() { m_PosCorrect = 1; }
    bool IsPosCorrect() const { return m_PosCorrect != 0; }
    // The death action: marks the actor dead, runs its death processing, then its completion.
    // The five arguments choose the death's presentation.
    void ForceDead(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    // The revive action: message 68 to the players around, then the actor's revive processing.
    void ForceRevive();
    bool IsWaitingRevive() const { return false; }
    // The actor stands again (a run or any other doing ends).
    void ForceStand();

private:
    int32_t m_Actor = -1;
    SNpcDoing m_Doing = npc_doing_stand;
    uint32_t m_PosCorrect = 0;
};
