// SWPlayerDialogue: the NPC dialogue of a world player, a plain member of its player record: the
// keyed dialogue window now open (its id and key), and the dialog NPC the player talks to (a weak
// reference and where the NPC stood). It sends the dialogue windows (task messages 3 to 6) whose
// texts and options the dialogue scripts ("DiagEnv") give, and hands the player's answers back to
// them. The player's server UI state decides when the window opens and closes. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>

#include "actor/zor_npcvalidater.h"

class SNpc;
class SPlayer;

class SWPlayerDialogue {
public:
    // Beyond this squared distance from where the NPC stood (512 units) a move drops it.
    static constexpr int64_t kTalkDistanceSq = 512 * 512;

    void Init(int32_t playerIndex);
    void Unit();

    // A keyed dialogue window: DiagEnv.DoDialogue(player, id, key) gives its options; nothing
    // when it is already open, the script fails, or the window would exceed 2058 bytes.
    void Open(uint32_t dialogueId, const char* key);
    // A say window with one text (cut to 2047 bytes), and one by number with four texts (not
    // sent beyond 2054 bytes); neither is a keyed dialogue.
    void OpenSay(const char* text);
    void OpenSayId(uint32_t sayId, const char* text1, const char* text2, const char* text3,
                   const char* text4);
    // The window closes for the next (0 none): the client is told unless a dialogue or a task
    // dialogue replaces it.
    void Close(uint32_t next);
    // The player's answer, which the scripts pass on as it came: in the activity window a gift
    // number (plain decimal), else an empty answer closes and any other goes to
    // DiagEnv.ProcessResp.
    void ProcessInput(const char* input);

    void RegDialogueNpc(int32_t npcIndex);
    void UnregDialogueNpc();
    SNpc* GetCurDialogueNpc() const;
    // The body moved: more than 512 units from the NPC drops it.
    void OnMove();

    uint32_t GetCurDialogueId() const { return m_DialogueId; }
    const char* GetCurKey() const { return m_Key; }

private:
    SPlayer* Player() const;
    // The player's map index, -1 without a map.
    int32_t MapIndex() const;

    int32_t m_PlayerIndex = -1;
    uint32_t m_DialogueId = 0;
    char m_Key[32] = {};
    SNpcValidater m_Npc;
    int32_t m_NpcPos[3] = {-1, -1, -1};
};
