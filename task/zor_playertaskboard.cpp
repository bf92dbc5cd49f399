// The random task board of the task facet: drawing an offer of four tasks for the player's
// level band, showing it, the free and paid refreshes, and taking one of its tasks.
#include <algorithm>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_itemmsg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "task/zor_playertask.h"
#include "task/zor_randomtaskcfg.h"
#include "task/zor_taskrandrangecfg.h"

namespace {

// SendRandSelTask passes exactly this many entries to the client, so a change here also needs a
// change to that call.
constexpr uint32_t kBoardTasks = 4;

// In seconds, as it is added to Unix time stamps. Without a config it is 0 and a board is redrawn
// whenever it is synced.
int32_t RefreshInterval() {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerRandTask, kPlayerRandTaskInterval) : 0;
}

}  // namespace

// 0 stands for no board and is returned when the player's current window is a different one.
uint32_t SPlayerTask::OpenBoard() const {
    SPlayer* player = Player();
    if (player == nullptr) return 0;
    const SWPlayerSvrUIState& ui = player->GetSvrUIState();
    return ui.GetCurUIType() == player_svr_ui_randtask ? uint32_t(ui.GetCurUIParam(0)) : 0;
}

// Rebuilds the offer from a range and a line number. The entries are zeroed first, so a short or
// empty selection leaves 0 in the unused places.
void SPlayerTask::FillRandSel(uint32_t range, uint32_t number) {
    std::fill(std::begin(m_RandSel), std::end(m_RandSel), 0u);
    const STaskRandRangeCfg* ranges = SGetTaskRandRangeCfg();
    if (ranges == nullptr) return;
    std::vector<uint32_t> ids;
    ranges->LineSelectId(range, number, kBoardTasks, ids, Player());
    std::copy_n(ids.begin(), std::min<size_t>(ids.size(), kBoardTasks), std::begin(m_RandSel));
}

void SPlayerTask::SyncRandTask(uint32_t board) {
    const SRandomTasktCfg* boards = SGetRandomTaskCfg();
    if (boards == nullptr || !boards->HasBoard(board)) return;
    const int64_t stamp = GetTaskVal(uint32_t(boards->GetBoardInt(board, kRandomTaskStampVal)));
    // With a stamp of 1000 and an interval of 600 the redraw comes from 1600 on. A stamp still at
    // 0 lies far in the past and so draws at once.
    if (int64_t{SUnixTimeStamp()} >= stamp + RefreshInterval()) RefreshRandTask(board);
    SendRandSelTask(board);
}

void SPlayerTask::RefreshRandTask(uint32_t board) {
    const SRandomTasktCfg* boards = SGetRandomTaskCfg();
    const STaskRandRangeCfg* ranges = SGetTaskRandRangeCfg();
    SPlayer* player = Player();
    if (boards == nullptr || player == nullptr || !boards->HasBoard(board)) return;
    if (const uint32_t range = boards->GetBandRange(board, player->GetLevel());
        range != 0 && ranges != nullptr) {
        const uint32_t number = uint32_t(SLogicRand(ranges->GetLineCount(range)));
        // The line number is stored, not the four ids; SendRandSelTask selects from it again.
        ChgTaskVal(uint32_t(boards->GetBoardInt(board, kRandomTaskNumberVal)), number);
        FillRandSel(range, number);
        // Earlier completions of a task do not count against it once it is offered anew.
        for (uint32_t task : m_RandSel) {
            if (task != 0) ChgTaskDoneCnt(task, 0);
        }
    }
    // Written after a free or paid refresh as well, so each of them restarts the interval.
    ChgTaskVal(uint32_t(boards->GetBoardInt(board, kRandomTaskStampVal)), SUnixTimeStamp());
}

void SPlayerTask::SendRandSelTask(uint32_t board) {
    const SRandomTasktCfg* boards = SGetRandomTaskCfg();
    SPlayer* player = Player();
    if (boards == nullptr || player == nullptr || !boards->HasBoard(board)) return;
    // The range follows the player's level at this moment, while the number comes from the last
    // draw.
    if (const uint32_t range = boards->GetBandRange(board, player->GetLevel()); range != 0)
        FillRandSel(range, GetTaskVal(uint32_t(boards->GetBoardInt(board, kRandomTaskNumberVal))));
    const int64_t stamp = GetTaskVal(uint32_t(boards->GetBoardInt(board, kRandomTaskStampVal)));
    // Seconds until the next redraw: stamp 1000, interval 600 and now 1250 leave 350. An overdue
    // board shows 0.
    const int64_t left = std::max<int64_t>(RefreshInterval() - (int64_t{SUnixTimeStamp()} - stamp), 0);
    SSendClientCall(m_PlayerIndex, "OpenRdTsk", board, int32_t(std::min<int64_t>(left, INT32_MAX)),
                    m_RandSel[0], m_RandSel[1], m_RandSel[2], m_RandSel[3]);
}

// Uses up a free refresh first and turns to a premium payment when none is left.
void SPlayerTask::RefreshRandTask() {
    SPlayer* player = Player();
    const SRandomTasktCfg* boards = SGetRandomTaskCfg();
    const uint32_t board = OpenBoard();
    if (player == nullptr || boards == nullptr || !boards->HasBoard(board)) return;
    if (GetTaskVal(kValRandTaskTimes) > 0) {
        // Counts down by one through unsigned wraparound; the test above keeps it from going below
        // 0.
        ModTaskVal(kValRandTaskTimes, uint32_t(-1));
        m_RefreshBoard = board;
        return DoRefreshRandTask();
    }
    const int32_t cost = SPlayerCommonVar(kPlayerCommonRandTaskRefreshIB);
    SWPlayerIBAgent& agent = player->GetIBAgent();
    // A payment already under way blocks a new one, as the agent's operation must be kIBOpNone.
    if (player->GetIB() < cost || agent.GetOpKind() != kIBOpNone) return;
    // Noted before the payment is requested, so that DoRefreshRandTask finds the right board.
    m_RefreshBoard = board;
    if (agent.ReqRrefreshOp(std::max(cost, 0)) == 0) SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoIB);
}

// The board the refresh was asked for, so that a payment made always buys its refresh even when
// the window closed meanwhile.
void SPlayerTask::DoRefreshRandTask() {
    const uint32_t board = m_RefreshBoard != 0 ? m_RefreshBoard : OpenBoard();
    // Cleared at once so that a later refresh cannot pick up an old board.
    m_RefreshBoard = 0;
    if (board == 0) return;
    RefreshRandTask(board);
    SendRandSelTask(board);
}

// The task id comes with the request, so it must be one of those on offer. The board's gate task
// must be receivable too, and each task taken adds one to its done count.
void SPlayerTask::ReqRcvRandSelTask(uint32_t task) {
    SPlayer* player = Player();
    const SRandomTasktCfg* boards = SGetRandomTaskCfg();
    const uint32_t board = OpenBoard();
    if (player == nullptr || boards == nullptr || IsTaskProc(task) || !boards->HasBoard(board)) return;
    const uint32_t gate = uint32_t(boards->GetBoardInt(board, kRandomTaskGateTask));
    // The test for 0 is needed because unused places in the offer hold 0 and the search would
    // match them.
    if (!CanRcv(gate) || task == 0 ||
        std::find(std::begin(m_RandSel), std::end(m_RandSel), task) == std::end(m_RandSel) || !CanRcv(task))
        return;
    // A return of 0 alone is not taken as failure; the task must also not be running.
    if (AcptRcvTask(task) == 0 && !IsTaskProc(task)) return;
    const int32_t status = SPlayerCommonVar(kPlayerCommonTaskRandBuff);
    if (SNpc* body = player->GetNpc(); body != nullptr && status > 0)
        body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, task, 0, nullptr, 0, 0,
                                        kStatusPersistKeep);
    // Reached only after a successful acceptance, so a refused task does not use up the gate.
    ModTaskDoneCnt(gate, 1);
}
