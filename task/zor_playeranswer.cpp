/*
 * Runs one player's side of a quiz, from the question shown to the final reward. Each question
 * goes out with a fresh choice order, which later turns a client position back into a table
 * choice, both for answers and for the remove prop. A right answer goes through CalcPlayerScore,
 * which spends an armed double and updates the score; ChgPlayerScore then reports the new total to
 * the shared block. At the end the score selects a reward band for experience and money. Init or
 * ResetPlayerInfo must run before props can be used, since their counts start at zero.
 */
#include "task/zor_playeranswer.h"

#include <algorithm>
#include <utility>

#include "league/zor_leaguecfg.h"
#include "league/zor_leagueobj.h"
#include "league/zor_playerleague.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "task/zor_answercfg.h"
#include "task/zor_answermgr.h"
#include "task/zor_playertask.h"

namespace {

constexpr uint32_t kExpReasonQuiz = 1;
constexpr int32_t kRatioScale = 1000;
constexpr int32_t kPercent = 100;
// Points of a right answer by the seconds since the question's start: up to 4 s 10, up to 8 s 9,
// up to 12 s 8, up to 16 s 7, later 6.
constexpr uint32_t kPointLimits[] = {4, 8, 12, 16};
constexpr int32_t kTopPoints = 10;

// Limits are inclusive and each one passed costs a point: 9 s passes 4 and 8 and stops at 12 with
// 8 points, while 17 s passes all four and gives 6.
int32_t Points(uint32_t elapsed) {
    int32_t points = kTopPoints;
    for (uint32_t limit : kPointLimits) {
        if (elapsed <= limit) return points;
        --points;
    }
    return points;
}

// Without the table the value is 0, so the base rewards become 0.
int32_t CommonKey(SAnswerCommonKey key) {
    const SAnswerCommonCfg* cfg = SGetAnswerCommonCfg();
    return cfg != nullptr ? cfg->Get(key) : 0;
}

}  // namespace

void SPlayerAnswer::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    ResetPlayerInfo();
}

// Leaves the choice order and prop counts as they are; Init resets both.
void SPlayerAnswer::Unit() {
    m_Score = 0;
    m_NextQuestion = m_Scored = m_DoubleArmed = m_PanelOpen = 0;
    SPlayerFacet::Unit();
}

void SPlayerAnswer::ResetPlayerInfo() {
    m_Score = 0;
    for (uint32_t& choice : m_ChoiceOrder) choice = 0;
    for (uint32_t& uses : m_Props) uses = kPropUses;
    m_NextQuestion = m_Scored = m_DoubleArmed = m_PanelOpen = 0;
}

SPlayer* SPlayerAnswer::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SPlayerAnswer::Online() {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    if (quiz != nullptr && quiz->GetQuestionStart() != 0) SSendClientCall(m_PlayerIndex, "AApp");
}

void SPlayerAnswer::Offline() {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    if (quiz != nullptr && quiz->GetQuestionStart() != 0) ChgPlayerScore(0);
}

bool SPlayerAnswer::IsAnswerable(uint32_t questionNumber) const {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    // The preparation round (number 0, id 0xFFFFFFFF) has no table row to judge against.
    return quiz != nullptr && questionNumber != 0 && questionNumber == quiz->GetQuestionNum() &&
           quiz->GetQuestionStart() != 0 && quiz->GetQuestionId() != 0 &&
           quiz->GetQuestionId() != kQuizNoQuestion;
}

void SPlayerAnswer::RefreshChoices() {
    for (uint32_t i = 0; i < kChoiceNum; ++i) m_ChoiceOrder[i] = i;
    int32_t r[kChoiceNum];
    for (int32_t& v : r) v = SLogicRand(int32_t(kChoiceNum));
    // Swapping keeps the order a permutation whatever is drawn, and equal draws change nothing.
    // Draws 0, 2, 1, 1 give the order 2, 1, 0, 3.
    std::swap(m_ChoiceOrder[r[0]], m_ChoiceOrder[r[1]]);
    std::swap(m_ChoiceOrder[r[2]], m_ChoiceOrder[r[3]]);
}

void SPlayerAnswer::SendQuestion() {
    RefreshChoices();
    if (const SAnswerMgr* quiz = SGetAnswerMgr()) quiz->SendQuestion(m_PlayerIndex, m_ChoiceOrder);
}

void SPlayerAnswer::ProcessC2WSyncRankInfo() {
    SPlayer* player = Player();
    if (player == nullptr || m_PanelOpen == 0 || player->GetShrData() == nullptr ||
        player->GetShrData()->GetWorldShrIData(player_shrw_activity_task) != 0)
        return;
    if (m_Score != 0) m_Scored = 1;
    SendQuestion();
}

void SPlayerAnswer::ReqChgAnswerState(uint32_t state, uint32_t knownQuestion) {
    SPlayer* player = Player();
    const SAnswerMgr* quiz = SGetAnswerMgr();
    if (player == nullptr || quiz == nullptr || player->GetLevel() < kMinLevel ||
        quiz->GetQuestionStart() == 0)
        return;
    m_PanelOpen = state;
    if (state == 0) return;
    if (const int32_t buff = SPlayerCommonVar(kPlayerCommonBuffQuestion); buff > 0)
        player->AddStatus(uint32_t(buff));
    // Sending again would draw a new order and move the choices the client already shows. Number 0
    // is exempt, so the preparation round is sent on every opening.
    if (knownQuestion == quiz->GetQuestionNum() && knownQuestion != 0) return;
    SendQuestion();
}

void SPlayerAnswer::ReqAnswerQuestion(uint32_t questionNumber, uint32_t position) {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    // IsAnswerable also establishes that quiz is not null, so it must stay ahead of the time test.
    // An answer at exactly start + 25 s still counts.
    if (Player() == nullptr || position >= kChoiceNum || !IsAnswerable(questionNumber) ||
        questionNumber < m_NextQuestion || SUnixTimeStamp() > quiz->GetQuestionStart() + kAnswerWindow)
        return;
    const SAnswerQuestCfg* table = SGetAnswerQuesCfg();
    const int32_t right = table != nullptr ? table->GetRightChoice(quiz->GetQuestionId()) : -1;
    // Advanced before judging, so a wrong answer uses up the question too: after answering 7 this
    // is 8, and a second answer to 7 is dropped.
    m_NextQuestion = questionNumber + 1;
    // With order 2, 0, 3, 1 and right choice 3, position 2 wins. A right choice of -1 matches no
    // position.
    if (right >= 0 && m_ChoiceOrder[position] == uint32_t(right)) {
        SSendClientCall(m_PlayerIndex, "AResult", uint32_t(1));
        ChgPlayerScore(CalcPlayerScore());
    } else {
        SSendClientCall(m_PlayerIndex, "AResult", uint32_t(0));
    }
}

int32_t SPlayerAnswer::CalcPlayerScore() {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    const uint32_t now = SUnixTimeStamp(), start = quiz != nullptr ? quiz->GetQuestionStart() : now;
    // The comparison keeps the unsigned difference from wrapping when the clock reads earlier than
    // the start.
    int32_t points = Points(now > start ? now - start : 0);
    // Reached only for right answers, so a wrong one leaves the double armed. A 9-point answer
    // then adds 18.
    if (m_DoubleArmed != 0) {
        points *= 2;
        m_DoubleArmed = 0;
    }
    SetPlayerScore(m_Score + points);
    return m_Score;
}

void SPlayerAnswer::SetPlayerScore(int32_t score) {
    m_Score = score < 0 ? 0 : score;
    SSendClientCall(m_PlayerIndex, "SAScore", uint32_t(m_Score));
}

// Takes the new total, not the points just won. The lookup omits the IsValid test of Player(), so
// Offline's 0 does not depend on it.
void SPlayerAnswer::ChgPlayerScore(int32_t score) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIDataNotify(player_shrw_answer_score, score, kShrwNotifyAnswerScore);
}

void SPlayerAnswer::ReqUseProp(uint32_t prop, uint32_t questionNumber) {
    if (Player() == nullptr || prop >= kPropNum || m_Props[prop] < 1 || !IsAnswerable(questionNumber)) return;
    uint32_t result = 0;
    // A late request costs no use but is still answered, with result 0.
    if (SUnixTimeStamp() <= SGetAnswerMgr()->GetQuestionStart() + kAnswerWindow) {
        --m_Props[prop];
        result = 1;
    }
    NotifyPropUseResult(prop, result);
}

void SPlayerAnswer::NotifyPropUseResult(uint32_t prop, uint32_t result) {
    if (prop == kPropDouble) {
        if (result != 0) m_DoubleArmed = 1;
        SSendClientCall(m_PlayerIndex, "UsDProp", result);
        return;
    }
    const int32_t position = result != 0 ? RmvOneWrongAnswer() : -1;
    SSendClientCall(m_PlayerIndex, "UsRProp", result, position);
}

int32_t SPlayerAnswer::RmvOneWrongAnswer() const {
    const SAnswerMgr* quiz = SGetAnswerMgr();
    const SAnswerQuestCfg* table = SGetAnswerQuesCfg();
    const int32_t right =
        quiz != nullptr && table != nullptr ? table->GetRightChoice(quiz->GetQuestionId()) : -1;
    // k counts the wrong positions to pass over. With order 2, 0, 3, 1, right choice 0 and k = 1,
    // position 0 is passed, position 1 skipped as right, and position 2 returned.
    int32_t k = SLogicRand(int32_t(kChoiceNum) - 1);
    for (uint32_t p = 0; p < kChoiceNum; ++p) {
        if (int32_t(m_ChoiceOrder[p]) == right) continue;
        if (k-- == 0) return int32_t(p);
    }
    return -1;
}

void SPlayerAnswer::ProcessC2WSyncFinalRankInfo() {
    SPlayer* player = Player();
    const SAnswerMgr* quiz = SGetAnswerMgr();
    if (player == nullptr || quiz == nullptr) return;
    const int32_t level = player->GetLevel();
    const int32_t baseExp = std::max(0, level * CommonKey(kAqExpParamA) + CommonKey(kAqExpParamB));
    const int32_t baseMoney = std::max(0, level * CommonKey(kAqGoldParamA) + CommonKey(kAqGoldParamB));
    int32_t exp = 0, money = 0;
    const SQuestionRewardCfg* bands = SGetQuestionRewardCfg();
    // A score outside the bands earns 0 of both, yet the task counts and the client message below
    // still follow.
    if (const int32_t band = bands != nullptr ? bands->FindBand(uint32_t(m_Score)) : -1; band >= 0) {
        // Multiplying before dividing keeps small percentages from truncating to 0: 40 percent of
        // a base of 2500 is 100000 / 100 = 1000.
        exp = bands->GetInt(band, kQrExpPct) * baseExp / kPercent;
        money = bands->GetInt(band, kQrGoldPct) * baseMoney / kPercent;
    }
    const SLeagueObj* league =
        player->GetLeague().IsInLeague() != 0 ? player->GetLeague().GetLeagueObj() : nullptr;
    const SLeagueCfg* leagueCfg = SGetLeagueCfg();
    if (league != nullptr && leagueCfg != nullptr) {
        // The ratio is in thousandths and applies to the banded experience only, not money. Level
        // 20, skill level 2, experience 1000 and ratio 5 add 200000 / 1000 = 200.
        const int32_t bonus = level * league->GetSkillLv(kLeagueSkill) * exp *
                              leagueCfg->GetInt(kLgSecSkillUp, kLgNewSkillIncRatio) / kRatioScale;
        if (bonus >= 1) exp += bonus;
    }
    player->GetExp().AddExp(exp, kExpReasonQuiz, int32_t(quiz->GetTaskId()), 1);
    player->TaskEarn(money, quiz->GetTaskId());
    const int32_t place = quiz->GetFinalPlace(player->GetID());
    for (uint32_t task : kDoneTasks) player->GetTask().ModTaskDoneCnt(task, 1);
    // Places count from 0 internally and from 1 for the client, where 0 means unplaced.
    SSendClientCall(m_PlayerIndex, "AnsRwd", place >= 0 ? place + 1 : 0, exp, money);
}
