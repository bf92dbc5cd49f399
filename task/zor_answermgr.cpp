/*
 * Keeps the world's copy of the quiz state and passes its changes on to the players' quiz facets.
 * Ranking messages come in through ProcessCenterMsg, are parsed into locals and then replace the
 * stored state before a facet is called. The begin and end notices clear that state first and then
 * reset and tell the players. SendQuestion builds its message from the stored question, start time
 * and ranking.
 */
#include "task/zor_answermgr.h"

#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercall.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "task/zor_playeranswer.h"

using namespace quizproto;

namespace {

// Every valid player of the world in turn. The set's one cursor is walked first, so that a step
// which walks the set itself (a level-up's broadcasts) cannot disturb the walk.
template <class Step>
void ForEachPlayer(Step step) {
    SPlayerSet* players = SGetPlayerSet();
    if (players == nullptr) return;
    std::vector<int32_t> indexes;
    for (int32_t i = players->BeginInterator(); i >= 0; i = players->NextIterator()) indexes.push_back(i);
    for (int32_t i : indexes) {
        // Looked up afresh, because the index was collected before the earlier steps ran; one that
        // no longer gives a valid player is skipped.
        SPlayer* player = g_Players.Get(i);
        if (player != nullptr && player->IsValid()) step(*player);
    }
}

// The quiz's begin or end to every player: each is reset and gets the one packed call.
template <class... Values>
void ResetAndTellAll(const char* call, Values... values) {
    // Packed once, as the call is the same for all players. With a negative length the facets are
    // still reset but nothing is sent.
    uint8_t buf[kClientCallBuffer];
    const int32_t length = SPackClientCall(buf, call, values...);
    ForEachPlayer([&](SPlayer& player) {
        player.GetAnswer().ResetPlayerInfo();
        if (length >= 0) SSendMsgToPlayer(player.GetIndex(), buf, uint32_t(length), 0);
    });
}

}  // namespace

SAnswerMgr::~SAnswerMgr() = default;

bool SAnswerMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SAnswerMgr"}) || !env->SetGlobal("AnswerMgr"))
        return false;
    m_Ranks.reserve(kMaxRank);
    m_QuestionNum = m_QuestionId = m_QuestionStart = m_TaskId = 0;
    return true;
}

void SAnswerMgr::Unit() {
    m_Ranks.clear();
    m_FinalRank.clear();
    m_QuestionStart = 0;
}

// Leaves m_TaskId alone, so the id set at the begin outlasts the clearing at the end.
void SAnswerMgr::Clear() {
    m_Ranks.clear();
    m_FinalRank.clear();
    m_QuestionNum = 0;
    m_QuestionId = kQuizNoQuestion;
    m_QuestionStart = 0;
}

void SAnswerMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // The subtype is in byte 1, so two bytes must be there before it is read; other subtypes are
    // ignored.
    if (data == nullptr || length < 2) return;
    if (data[1] == kSubRank) ProcessC2WSyncRankInfo(data, uint32_t(length));
    if (data[1] == kSubFinal) ProcessC2WSyncFinalRankInfo(data, uint32_t(length));
}

void SAnswerMgr::ProcessC2WSyncRankInfo(const uint8_t* data, uint32_t length) {
    uint32_t id = 0, number = 0;
    std::vector<SAnswerRankDetailInfo> ranks;
    // A message that does not parse returns here, with the last ranking and question untouched.
    if (!SReadQuizRank(data, length, id, number, ranks)) return;
    m_Ranks = std::move(ranks);
    m_QuestionId = id;
    m_QuestionNum = number;
    // A number past kQuizLastQuestion brings a ranking with no question running, hence start 0.
    // The facets get no arguments below, so the new state has to be in place before the walk.
    m_QuestionStart = number <= kQuizLastQuestion ? SUnixTimeStamp() : 0;
    ForEachPlayer([](SPlayer& player) {
        if (player.GetLevel() >= SPlayerAnswer::kMinLevel) player.GetAnswer().ProcessC2WSyncRankInfo();
    });
}

void SAnswerMgr::ProcessC2WSyncFinalRankInfo(const uint8_t* data, uint32_t length) {
    std::vector<uint32_t> ids;
    if (!SReadQuizFinal(data, length, ids)) return;
    m_FinalRank.clear();
    // Ids 70, 12 become 70 -> 0 and 12 -> 1; an id listed twice keeps its later place.
    for (size_t place = 0; place < ids.size(); ++place) m_FinalRank[ids[place]] = int32_t(place);
    ForEachPlayer([](SPlayer& player) {
        if (player.GetAnswer().IsScored()) player.GetAnswer().ProcessC2WSyncFinalRankInfo();
    });
}

// Only sends the request; the state here is reset in NotifyBeginAnswer.
void SAnswerMgr::BeginAnswer() {
    SCallCenterRpc("CAnswerMgr:BeginAnswer");
}

void SAnswerMgr::EndAnswer() {
    SCallCenterRpc("CAnswerMgr:EndAnswer");
}

void SAnswerMgr::GetScore(uint32_t playerId, int32_t score) {
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    // A score for a player who is no longer in this world is dropped.
    if (player != nullptr && player->IsValid()) player->GetAnswer().SetPlayerScore(score);
}

void SAnswerMgr::NotifyBeginAnswer(uint32_t taskId) {
    Clear();
    m_TaskId = taskId;
    ResetAndTellAll("ABegin");
}

void SAnswerMgr::NotifyEndAnswer(const char* winnerName, int32_t winnerProfession) {
    Clear();
    ResetAndTellAll("AEnd", winnerName, winnerProfession);
}

// The pointer goes into m_Ranks, so it must not be kept past the next ranking or Clear.
const SAnswerRankDetailInfo* SAnswerMgr::GetAnswerRankInfoByIdx(uint32_t i) const {
    return i < m_Ranks.size() ? &m_Ranks[i] : nullptr;
}

int32_t SAnswerMgr::GetFinalPlace(uint32_t playerId) const {
    const auto it = m_FinalRank.find(playerId);
    return it != m_FinalRank.end() ? it->second : -1;
}

void SAnswerMgr::SendQuestion(int32_t playerIndex, const uint32_t (&order)[kQuizChoiceNum]) const {
    const uint32_t now = SUnixTimeStamp();
    // Guards the unsigned subtraction: with now 100 and start 103 it would wrap to a huge number,
    // so 0 is sent.
    const uint32_t elapsed = now > m_QuestionStart ? now - m_QuestionStart : 0;
    uint8_t msg[kQuestionMsgMax];
    const uint32_t length =
        SWriteQuizQuestion(msg, sizeof msg, m_QuestionId, m_QuestionNum, elapsed, order, m_Ranks);
    if (length != 0) SSendMsgToPlayer(playerIndex, msg, length, 1);
}
