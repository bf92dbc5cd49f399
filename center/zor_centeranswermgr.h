// SCenterAnswerMgr: the center's quiz (script global "CAnswerMgr"). It runs the clock of a quiz
// of 30 questions: on BeginAnswer it tells every world, announces question 0 on its first tick,
// question 1 eleven seconds later and each further question 30 seconds after the last, each
// with the current top 20 of the score ranking, and ends the quiz 30 seconds after question 30
// with the final ranking and the winner. Scores come from the worlds through the players' shared
// blocks. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCenterAnswerMgr : public ICenterLogicModule {
public:
    static constexpr uint32_t kQuizSwitch = 37;  // global function switch of the quiz
    static constexpr int32_t kQuestions = 30;
    static constexpr uint32_t kFirstWait = 10;  // seconds after question 0 to question 1
    static constexpr uint32_t kWait = 29;       // then seconds between questions
    static constexpr uint32_t kShown = 20;      // ranking entries announced
    static constexpr uint8_t kWorldModule = uint8_t(zormodule::kAnswerMgr.centerId);
    static constexpr uint8_t kSubNext = 0;
    static constexpr uint8_t kSubFinal = 1;
    static constexpr uint32_t kNameLen = 17;
    static constexpr uint32_t kEntryLen = kNameLen + 4;

    struct SAnswerRankInfo {
        char name[kNameLen];
        int32_t score;
    };

    ~SCenterAnswerMgr() override;

    // Publishes "CAnswerMgr" and registers the once-a-second clock.
    bool Init() override;
    void Unit() override;

    // Starts (or restarts) a quiz: only with switch 37 on and on a server whose data writes are
    // not limited; tells every world with the value.
    void BeginAnswer(uint32_t value);
    void EndAnswer();
    // The player's score to his world, when he has one.
    void ReqGetScore(uint32_t playerId);
    // A player's score as his world reported it; below 1 removes him.
    void OnPlyAnswerScoreChg(uint32_t playerId, int32_t score);

    void ChkBroadcastNextQuestion();
    bool IsLastQuestion() const { return m_Question > kQuestions; }
    int32_t RandomQuestion() const;
    void RefAnswerRank();
    void BroadcastAnswerRank();
    void BroadcastNextQuestion();
    void SyncFinalRank();

    uint32_t GetRunning() const { return m_Running; }
    int32_t GetQuestion() const { return m_Question; }
    const std::vector<SAnswerRankInfo>& GetRanking() const { return m_Ranking; }

private:
    std::map<std::string, int32_t> m_Scores;
    std::vector<SAnswerRankInfo> m_Ranking;
    bool m_OutOfDate = false;
    uint32_t m_Running = 0;
    int32_t m_Question = 0;
    uint32_t m_LastCast = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterAnswerMgr* SGetCenterAnswerMgr();
