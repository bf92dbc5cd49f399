// SNpcAI: the server AI of one actor, held by value in its SNpc, which it addresses only by
// pool index. It keeps the actor's AI type (template column npcta_aitype; 0 is no AI) and
// raises the script callbacks of the "NpcAi" table for the events a map tells its director:
// each callback gets the table as self, the AI type and the actor, then the event's values.
// The map timer and monitor callbacks and the leave request need an AI type; the others are
// raised whatever the type, their callers decide whether to notify.
// Called on the world core's thread that owns the actor's map only.
#pragma once

#include <cstdint>

class SNpc;
class SPlayer;

class SNpcAI {
public:
    void Init(int32_t npcIndex, uint32_t type);
    uint32_t GetAIType() const { return m_Type; }
    int32_t IsEnabled() const { return m_Type != 0 ? 1 : 0; }
    // Types 65535 and above are refused.
    void SetAIType(uint32_t type);
    // A map switches its director's AI.
    void ResetAIType(uint32_t type) { SetAIType(type); }

    void OnMapOpen();
    void OnSpawnComplete();
    void OnMapClose();
    void OnMapMovieStoped();
    void OnPlayerEnter(SPlayer* player);
    void OnPlayerLeave(SPlayer* player);
    // The AI's verdict on a player's request to leave the map: 0 refuses; 1 without an AI, when
    // the call fails or gives nothing.
    int32_t OnPlayerReqLeaveMap(SPlayer* player);
    void OnPlayerEnterTrap(SPlayer* player, const char* trap, uint32_t trapId);
    void OnPlayerLeaveTrap(SPlayer* player, const char* trap, uint32_t trapId);
    void OnNpcEnterTrap(SNpc* npc, const char* trap, uint32_t trapId);
    void OnNpcLeaveTrap(SNpc* npc, const char* trap, uint32_t trapId);
    void OnMapTimerTrigger(const char* name);
    void OnPlayerMonitorDataChged(SPlayer* player, int32_t value);
    // The actor's cast reached its done frame: the atom operation waiting on it is told; the
    // AI keeps no such operation, so nothing changes.
    void OnSkillDone(uint32_t /*skillId*/) {}
    // A hurt doing ended: its hurt type, the high 16 bits (signed) of its third parameter and
    // the doing that follows go to "OnHurtEnd".
    void OnHurtEnd(int32_t hurtType, int32_t p3High, int32_t nextDoing);

private:
    int32_t m_NpcIndex = -1;
    uint32_t m_Type = 0;
};
