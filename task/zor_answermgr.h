// SAnswerMgr: the world's quiz module (center id 14, script global "AnswerMgr"). The center runs the
// quiz's clock and ranking; this module keeps the question on show, when it started here, the top 20 of
// the ranking and the final top 20 as the center last sent them, and drives every player's quiz facet
// (SPlayerAnswer) through the quiz's begin, questions, reward and end. World core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "task/zor_quizverifyproto.h"

class SAnswerMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kAnswerMgr;

    ~SAnswerMgr() override;
    // Publishes the module as "AnswerMgr"; false without a script state.
    bool Init() override;
    void Unit() override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // ---- the script methods
    // Ask the center to begin or end a quiz.
    void BeginAnswer();
    void EndAnswer();
    // The center's answer to a score query, in its order: the player of that id here gets the score.
    void GetScore(uint32_t playerId, int32_t score);
    // The center's begin and end: every player of the world is reset and told.
    void NotifyBeginAnswer(uint32_t taskId);
    void NotifyEndAnswer(const char* winnerName, int32_t winnerProfession);

    // The i-th entry of the last ranking; null past the end.
    const SAnswerRankDetailInfo* GetAnswerRankInfoByIdx(uint32_t i) const;
    uint32_t GetRankNum() const { return uint32_t(m_Ranks.size()); }
    uint32_t GetQuestionNum() const { return m_QuestionNum; }
    uint32_t GetQuestionId() const { return m_QuestionId; }
    // Unix seconds the current question reached this world; 0 while none runs.
    uint32_t GetQuestionStart() const { return m_QuestionStart; }
    uint32_t GetTaskId() const { return m_TaskId; }
    // The 0-based place of the player in the final top 20; -1 outside it.
    int32_t GetFinalPlace(uint32_t playerId) const;
    // Sends the current question to one player with that choice order (family 140).
    void SendQuestion(int32_t playerIndex, const uint32_t (&order)[kQuizChoiceNum]) const;

private:
    void ProcessC2WSyncRankInfo(const uint8_t* data, uint32_t length);
    void ProcessC2WSyncFinalRankInfo(const uint8_t* data, uint32_t length);
    // Empties both rankings; no question runs.
    void Clear();

    uint32_t m_QuestionNum = 0;
    uint32_t m_QuestionId = 0;
    std::vector<SAnswerRankDetailInfo> m_Ranks;
    std::map<uint32_t, int32_t> m_FinalRank;  // player id -> place
    uint32_t m_QuestionStart = 0;
    uint32_t m_TaskId = 0;  // the task id of the reward's experience and money
};

// The calling world core's module; null off the world threads.
SAnswerMgr* SGetAnswerMgr();
