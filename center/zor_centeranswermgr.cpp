/*
 * A timer tick drives the quiz: when the wait since the last announcement is over, it refreshes
 * the ranking, sends it with the next question and steps the counter, or ends the quiz after the
 * last one. Scores arrive in between, are kept by role name and only mark the ranking as stale, so
 * it is sorted again when it is next needed. Messages go to all worlds, either as script calls or
 * as packed bytes.
 */
#include "center/zor_centeranswermgr.h"

#include <algorithm>
#include <cstring>

#include "config/zor_tabconfig.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "task/zor_answercfg.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;
constexpr int32_t kRpcRoom = 8192;

void OnTick(void* self) {
    static_cast<SCenterAnswerMgr*>(self)->ChkBroadcastNextQuestion();
}

template <class... Values>
void CallWorlds(const char* name, Values... values) {
    uint8_t buf[kRpcRoom];
    const uint32_t len = SPackRPCCall(SC2WRPCPackHeader, buf, kRpcRoom, name, values...);
    // A call that could not be packed has length 0 and is not sent.
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

SCPlayer* ByName(const char* name) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayerByName(name) : nullptr;
}

}  // namespace

SCenterAnswerMgr::~SCenterAnswerMgr() = default;

bool SCenterAnswerMgr::Init() {
    m_Running = 0;
    m_Question = 0;
    m_LastCast = 0;
    m_OutOfDate = false;
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SCenterAnswerMgr"}) &&
           env->SetGlobal("CAnswerMgr") && SRegTimeTask(kLevel1FPS, OnTick, this);
}

void SCenterAnswerMgr::Unit() {
    m_Scores.clear();
    m_Ranking.clear();
}

void SCenterAnswerMgr::BeginAnswer(uint32_t value) {
    if (!SIsEnableGlobalFuncSwitch(kQuizSwitch) || SIsCurSvrDataLimit()) return;
    // The start time doubles as the running flag: the tick does nothing while it is 0.
    m_Running = SUnixTimeStamp();
    m_Question = 0;
    // With the last announcement at 0, the wait counts as long over, so the next tick sends
    // question 0.
    m_LastCast = 0;
    m_Scores.clear();
    m_Ranking.clear();
    CallWorlds("AnswerMgr:NotifyBeginAnswer", value);
}

void SCenterAnswerMgr::EndAnswer() {
    m_Running = 0;
    m_Question = 0;
    m_LastCast = 0;
    // The ranking has to be rebuilt and sent before the scores are cleared below; the winner is
    // read from its first entry.
    RefAnswerRank();
    SyncFinalRank();
    const char* winner = m_Ranking.empty() ? "" : m_Ranking.front().name;
    SCPlayer* player = m_Ranking.empty() ? nullptr : ByName(winner);
    // A winner who is no longer online is still announced by name, with profession 0.
    const uint32_t profession =
        player != nullptr ? uint32_t(player->GetShrData()->GetWorldShrIData(player_shrw_job)) : 0;
    CallWorlds("AnswerMgr:NotifyEndAnswer", winner, profession);
    m_Scores.clear();
    m_Ranking.clear();
}

void SCenterAnswerMgr::ReqGetScore(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player == nullptr) return;
    const auto it = m_Scores.find(player->GetRoleName());
    if (it != m_Scores.end()) player->CallPlayerWorld("AnswerMgr:GetScore", playerId, it->second);
}

void SCenterAnswerMgr::OnPlyAnswerScoreChg(uint32_t playerId, int32_t score) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = playerId != 0 && players != nullptr ? players->FindPlayer(playerId) : nullptr;
    if (player == nullptr) return;
    if (score < 1)
        m_Scores.erase(player->GetRoleName());
    else
        m_Scores[player->GetRoleName()] = score;
    m_OutOfDate = true;
}

void SCenterAnswerMgr::ChkBroadcastNextQuestion() {
    if (m_Running == 0) return;
    // The counter already stands one past the question last sent, so 1 means question 0 is on
    // show. Because of the >= below, a question sent at second 100 with a wait of 10 is followed
    // at 111, not 110.
    const uint32_t wait = m_Question == 1 ? kFirstWait : kWait;
    if (m_LastCast + wait >= SUnixTimeStamp()) return;
    if (IsLastQuestion()) return EndAnswer();
    RefAnswerRank();
    BroadcastAnswerRank();
    // This comes last because BroadcastAnswerRank puts the counter in its message as the number of
    // the question being announced.
    BroadcastNextQuestion();
}

int32_t SCenterAnswerMgr::RandomQuestion() const {
    if (m_Question < 1) return -1;
    STabConfigHelper* table = SGetAnswerQuesCfg();
    // The table is cut into kQuestions equal groups of rows, one for each question from 1 on. With
    // 300 rows a group has 10, so question 3 with a draw of 4 gives 4 + 10 * 2 + 1 = 25. Question
    // 0 has no group and gives -1.
    const int32_t group = (table != nullptr ? table->GetRowNum() : 0) / kQuestions;
    return SLogicRand(group) + group * (m_Question - 1) + 1;
}

void SCenterAnswerMgr::RefAnswerRank() {
    if (!m_OutOfDate) return;
    m_Ranking.clear();
    for (const auto& [name, score] : m_Scores) {
        SAnswerRankInfo entry = {};
        // The entry was zeroed and at most kNameLen - 1 characters are copied, so the name stays
        // terminated; a longer one is cut.
        std::strncpy(entry.name, name.c_str(), kNameLen - 1);
        entry.score = score;
        m_Ranking.push_back(entry);
    }
    // Stable: equal scores keep the score table's name order.
    std::stable_sort(m_Ranking.begin(), m_Ranking.end(),
                     [](const SAnswerRankInfo& a, const SAnswerRankInfo& b) { return a.score > b.score; });
    m_OutOfDate = false;
}

void SCenterAnswerMgr::BroadcastAnswerRank() {
    if (m_Question > kQuestions) return;
    const uint32_t n = std::min<uint32_t>(uint32_t(m_Ranking.size()), kShown);
    uint8_t msg[8 + kEntryLen * kShown] = {};
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kSubNext).I32(RandomQuestion()).U8(uint8_t(m_Question)).U8(uint8_t(n));
    for (uint32_t i = 0; i < n; ++i) out.Text(m_Ranking[i].name, kNameLen).I32(m_Ranking[i].score);
    // Only the filled part is sent: 8 bytes of head and 21 for each entry, so 3 entries make 71
    // bytes.
    SSendMsgToWorld(kAllWorlds, msg, 8 + kEntryLen * n);
}

void SCenterAnswerMgr::BroadcastNextQuestion() {
    ++m_Question;
    m_LastCast = SUnixTimeStamp();
}

void SCenterAnswerMgr::SyncFinalRank() {
    uint8_t msg[3 + 4 * kShown] = {};
    uint32_t n = 0;
    SByteWriter out(msg, sizeof msg);
    // The third byte holds the place of the count, which is known only after the loop and written
    // then.
    out.U8(kWorldModule).U8(kSubFinal).U8(0);
    for (const SAnswerRankInfo& entry : m_Ranking) {
        // The limit counts the players written, not the ranks passed: one who is offline is
        // skipped and the next rank takes the place.
        if (n == kShown) break;
        if (SCPlayer* player = ByName(entry.name)) {
            out.U32(player->GetID());
            ++n;
        }
    }
    msg[2] = uint8_t(n);
    SSendMsgToWorld(kAllWorlds, msg, 3 + 4 * n);
}
