// SPlayerAnswer: the quiz of a world player, a facet of its player record held by value. It shows the
// quiz module's current question to the client (family 140) with the choices in a shuffled order of its
// own, judges the player's answers within 25 seconds of the question's start, keeps the score and the
// two props (double score, remove a wrong choice; three uses each per quiz), writes the score into the
// player's shared block for the center's ranking and hands out the final reward. Nothing of it is saved.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

class SPlayerAnswer : public SPlayerFacet {
public:
    static constexpr uint32_t kChoiceNum = 4;
    static constexpr uint32_t kPropNum = 2;
    static constexpr uint32_t kPropUses = 3;
    static constexpr uint32_t kPropDouble = 0;
    static constexpr uint32_t kPropRemove = 1;
    static constexpr int32_t kMinLevel = 15;
    static constexpr uint32_t kAnswerWindow = 25;  // seconds after the question's start
    static constexpr uint32_t kDoneTasks[2] = {2143, 2144};
    static constexpr uint32_t kLeagueSkill = 2083;

    void Init(int32_t playerIndex);
    void Unit();
    // Entering the world while a question runs: "AApp". Leaving it: score 0 to the center.
    void Online();
    void Offline();
    // Score 0, choice order 0, props full, every flag 0 (the quiz's begin and end).
    void ResetPlayerInfo();

    // ---- the script methods (the client's requests)
    // Opens (state non-zero) or closes the quiz panel; an opened panel is shown the current
    // question unless the client already knows it.
    void ReqChgAnswerState(uint32_t state, uint32_t knownQuestion);
    // The choice at client position 0..3 for the question of that number.
    void ReqAnswerQuestion(uint32_t questionNumber, uint32_t position);
    // Prop 0 arms a double score, prop 1 names a wrong position; answered with "UsDProp" / "UsRProp".
    void ReqUseProp(uint32_t prop, uint32_t questionNumber);

    // ---- the quiz module's calls
    // A new question and ranking arrived: shown when the panel is open and no activity runs.
    void ProcessC2WSyncRankInfo();
    // The final ranking arrived: the reward of a player who scored.
    void ProcessC2WSyncFinalRankInfo();
    // Sets the score (0 for a negative value) and shows it ("SAScore").
    void SetPlayerScore(int32_t score);

    int32_t GetScore() const { return m_Score; }
    uint32_t GetPropUses(uint32_t prop) const { return prop < kPropNum ? m_Props[prop] : 0; }
    uint32_t GetNextQuestion() const { return m_NextQuestion; }
    bool IsScored() const { return m_Scored != 0; }
    bool IsDoubleArmed() const { return m_DoubleArmed != 0; }
    bool IsPanelOpen() const { return m_PanelOpen != 0; }
    // The table choice (0 = a .. 3 = d) shown at client position p.
    uint32_t GetChoiceAt(uint32_t p) const { return p < kChoiceNum ? m_ChoiceOrder[p] : 0; }

private:
    SPlayer* Player() const;
    // A running question with a drawn id (not the preparation round) that this number names.
    bool IsAnswerable(uint32_t questionNumber) const;
    void RefreshChoices();
    void SendQuestion();
    int32_t CalcPlayerScore();
    // The score to the center: shared slot 24 and bit 8 of the changed flags.
    void ChgPlayerScore(int32_t score);
    void NotifyPropUseResult(uint32_t prop, uint32_t result);
    // One of the three positions showing a wrong choice, uniformly.
    int32_t RmvOneWrongAnswer() const;

    uint32_t m_ChoiceOrder[kChoiceNum] = {};
    int32_t m_Score = 0;
    uint32_t m_Props[kPropNum] = {};
    uint32_t m_NextQuestion = 0;
    uint32_t m_Scored = 0;       // 1 once a ranking arrived while the score was non-zero
    uint32_t m_DoubleArmed = 0;  // a used double prop waiting for the next right answer
    uint32_t m_PanelOpen = 0;    // the client follows the quiz
};
