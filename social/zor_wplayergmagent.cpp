/*
 * Carries a player's questions to the game masters through the database and brings the answers
 * back to the client. Each request writes a small context of database id, operation, player id and
 * any extra values, and hands it to a database call. ProcessDBRet reads the operation from the
 * returned context and picks the handler, which tells the client the outcome. The wait between
 * questions is stored as a task value, while m_Waiting records whether a question is open.
 */
#include "social/zor_wplayergmagent.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "server/zor_worldcore.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldgamemastermgr.h"

namespace {

constexpr int32_t kSocietyDbFailed = 1;
constexpr int32_t kSocietyTooFast = 2;
constexpr int32_t kSocietyQueAccepted = 116;
constexpr int32_t kSocietyQueCooling = 118;
constexpr uint32_t kTextCell = 256;
// The reply states of the client: gm_que_status_* of "GMdef", -1 for an unknown answer.
constexpr int32_t kStateNoQue = 0;
constexpr int32_t kStateWaiting = 1;
constexpr int32_t kStateReplied = 2;

uint8_t DbId() {
    return uint8_t(SWorldGameMasterMgr::kIds.dbId);
}

// For adding and listing questions only -1 is a failed return code; the new-reply and assess
// handlers treat 0 as the failure instead.
bool Succeeded(IProcResult* result) {
    return result->GetExeCode() == 0 && result->GetRetCode() != -1;
}

int32_t IntCell(IProcResult* result, uint32_t row, uint32_t col) {
    // Starts at 0 so that a cell GetData does not fill reads as 0.
    int value = 0;
    result->GetData(row, col, value);
    return value;
}

}  // namespace

void SWPlayerGMAgent::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_Waiting = 0;
    // Counts as a request just made, so ReqCmtQue is refused until more than kOpIntervalMs has
    // passed.
    m_LastTime = SSocialClock::Ms();
}

SPlayer* SWPlayerGMAgent::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // The database handlers ask again through this and do not rely on the check made when the
    // request was sent.
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SWPlayerGMAgent::ChkOpTime() {
    const uint32_t now = SSocialClock::Ms();
    // The unsigned difference survives a wrap of the millisecond clock; a refused try does not
    // move the time.
    if (now - m_LastTime <= kOpIntervalMs) return false;
    m_LastTime = now;
    return true;
}

uint32_t SWPlayerGMAgent::GetCmtQueCDTime() const {
    const SPlayer* player = Owner();
    if (player == nullptr) return 0;
    const uint32_t end = player->GetTask().GetTaskVal(kTaskCmtQueCD);
    const uint32_t now = SSocialClock::Unix();
    // The task value holds the absolute end in Unix seconds. Comparing first keeps the unsigned
    // subtraction from wrapping: end 1000 at 940 gives 60, and at 1001 gives 0.
    return end > now ? end - now : 0;
}

void SWPlayerGMAgent::ReqCmtQue(uint32_t type, const char* text) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // Takes the slot before the type and text are looked at, so an ignored question also delays
    // the next one.
    if (!ChkOpTime()) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyTooFast, 0);
    if (type >= kQuestionTypeNum || text == nullptr || text[0] == '\0') return;
    if (GetCmtQueCDTime() >= 1) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyQueCooling, 0);
    uint8_t ctx[kAddQueCtxLen];
    SByteWriter(ctx, sizeof ctx).U8(DbId()).U8(kDbAddQue).U32(player->GetID());
    // The length includes the terminator, so "abc" is sent as 4 bytes.
    const SBinary body{reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text) + 1)};
    if (SDBCommitQuestion(player->GetAccount(), player->GetName(), int(type), body, ctx, sizeof ctx,
                          player->GetDataSvr()) != 0)
        m_Waiting = 1;
}

void SWPlayerGMAgent::ReqGetQue(uint32_t page) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    uint8_t ctx[kGetQueCtxLen];
    // The page travels in the context because ProcessDBGetQue has to repeat it to the client.
    SByteWriter(ctx, sizeof ctx).U8(DbId()).U8(kDbGetQue).U32(player->GetID()).U32(page);
    SDBGetQuestion(player->GetName(), int(page), int(kPageRows), ctx, sizeof ctx, player->GetDataSvr());
}

void SWPlayerGMAgent::HaveNewReply() {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    uint8_t ctx[kAddQueCtxLen];
    SByteWriter(ctx, sizeof ctx).U8(DbId()).U8(kDbNewReply).U32(player->GetID());
    SDBHaveNewReply(player->GetName(), ctx, sizeof ctx, player->GetDataSvr());
}

void SWPlayerGMAgent::ReqAssess(uint32_t questionId, int32_t assessment) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    uint8_t ctx[kAssessCtxLen];
    SByteWriter(ctx, sizeof ctx).U8(DbId()).U8(kDbAssess).U32(player->GetID()).U32(questionId).U8(
        uint8_t(assessment));
    // Nonzero means the call was accepted and the answer comes through ProcessDBAssess; only a 0
    // is logged, and the client is not told.
    if (SDBMarkQuestion(int(questionId), player->GetName(), assessment, ctx, sizeof ctx, player->GetDataSvr()) !=
        0)
        return;
    char line[160];
    std::snprintf(line, sizeof line, "Assess GM question failed,PlyName=%s,QueID=%d,AssType=%d", player->GetName(),
                  int(questionId), int(assessment));
    SSysDbgLog(line, kSysLogItem, kSysLevelImportant, kSysLogNoDb);
}

void SWPlayerGMAgent::ProcessDBRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Two bytes are the least that hold the operation; handlers that read further check the full
    // length themselves.
    if (ctx == nullptr || length < 2) return;
    switch (ctx[1]) {
        case kDbAddQue:
            return ProcessDBAddQue(result);
        case kDbGetQue:
            return ProcessDBGetQue(result, ctx, length);
        case kDbNewReply:
            return ProcessDBNewReply(result);
        case kDbAssess:
            return ProcessDBAssess(result, ctx, length);
        default:
            return;
    }
}

void SWPlayerGMAgent::ProcessDBAddQue(IProcResult* result) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (!Succeeded(result)) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDbFailed, 0);
    SWorldSendSocietyMsg(m_PlayerIndex, kSocietyQueAccepted, 1);
    ReqGetQue(0);
    // The wait starts only when the database has accepted the question, so a failed attempt costs
    // the player no cooling time.
    player->GetTask().ChgTaskVal(kTaskCmtQueCD,
                                 SSocialClock::Unix() + uint32_t(SPlayerCommonVar(kPlayerCommonGmCdTime)));
    SSendClientCall(m_PlayerIndex, "CmtQueSuc");
}

void SWPlayerGMAgent::ProcessDBGetQue(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    if (Owner() == nullptr || length != kGetQueCtxLen) return;
    if (!Succeeded(result)) return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDbFailed, 0);
    SByteReader in(ctx, length);
    // Skips the database id (1 byte), the operation (1) and the player id (4) to reach the page.
    in.Skip(6);
    const uint32_t page = in.U32();
    // The cap keeps the records within msg, which has room for kPageRows of them.
    const uint32_t rows = std::min(result->GetRowCount(), kPageRows);
    uint8_t msg[kPageHeadLen + kPageRows * kPageRecordLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(0).U16(uint16_t(page)).U16(uint16_t(result->GetRetCode())).U8(uint8_t(rows));
    for (uint32_t r = 0; r < rows; ++r) {
        // Both cells go out at their full 256 bytes, so they are zeroed first to keep stale stack
        // data out of the message.
        char question[kTextCell] = {};
        char answer[kTextCell] = {};
        result->GetData(r, 3, question, kTextCell);
        result->GetData(r, 5, answer, kTextCell);
        // The client's field order differs from the column order: 0, 1, 3, 2, 5, 4, 6. One record
        // takes 4+4+256+4+256+4+1 = 529 bytes.
        out.U32(uint32_t(IntCell(result, r, 0))).U32(uint32_t(IntCell(result, r, 1)));
        out.Bytes(question, kTextCell).U32(uint32_t(IntCell(result, r, 2)));
        out.Bytes(answer, kTextCell).U32(uint32_t(IntCell(result, r, 4))).U8(uint8_t(IntCell(result, r, 6)));
    }
    // Only the bytes written are sent: two rows make 7 + 2 * 529 = 1065.
    SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 1);
}

void SWPlayerGMAgent::ProcessDBNewReply(IProcResult* result) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (result->GetExeCode() != 0 || result->GetRetCode() == 0)
        return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyDbFailed, 0);
    int32_t state = -1;
    switch (result->GetRetCode()) {
        case 1:
            state = kStateNoQue;
            break;
        case 2:
            state = kStateWaiting;
            break;
        case 3:
            state = kStateReplied;
            break;
        default:
            break;
    }
    // Any state but waiting clears the flag, including the -1 of an unknown return code.
    m_Waiting = state == kStateWaiting ? 1 : 0;
    const int32_t replies = IntCell(result, 0, 0);
    // A second cell below 1 ends the cooling time early, so the player may ask again at once.
    if (IntCell(result, 0, 1) < 1) player->GetTask().ChgTaskVal(kTaskCmtQueCD, 0);
    SSendClientCall(m_PlayerIndex, "NewReply", state, replies);
}

void SWPlayerGMAgent::ProcessDBAssess(IProcResult* result, const uint8_t* ctx, uint32_t length) {
    // A failed assessment is dropped without a message; the length check guarantees that the
    // question id and assessment can be read below.
    if (Owner() == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0 || length != kAssessCtxLen)
        return;
    SByteReader in(ctx, length);
    in.Skip(6);
    const uint32_t questionId = in.U32();
    const int32_t assessment = int32_t(in.U8());
    SSendClientCall(m_PlayerIndex, "AssessSuc", questionId, assessment, IntCell(result, 0, 0));
}
