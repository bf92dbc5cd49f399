/*
 * Runs a paid cooldown clear in two halves and pushes remaining times to the client.
 * ReqClearCDTime tests the request and asks for the payment; ClearCDCostIBCallback later finishes
 * the clear from the payment's answer. m_Pending joins the halves: the request sets it, and the
 * answer or a failed start drops it. The clear count in the task values feeds both the
 * precondition and the price, and rises after a successful payment.
 */
#include "task/zor_playercooldownagent.h"

#include <algorithm>
#include <climits>

#include "actor/zor_npc.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"
#include "db/log/zor_logicloghelper.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "social/zor_worldchatmgr.h"
#include "task/zor_cooldowncfg.h"

namespace {

// The further arguments of a cooldown status put on the body by itself.
unsigned int CastOnSelf(SNpc* body, uint32_t templateId) {
    return body->AddStatusTo(body, templateId, 0, 0, -2, 0, 0);
}

// The length of a cooldown name in the game log.
constexpr size_t kLogNameLength = 50;

}  // namespace

// The agent keeps an index and no pointer, so the player is looked up on each call; null covers an
// empty slot and an invalid record alike.
SPlayer* SPlayerCoolDownAgent::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SPlayerCoolDownAgent::CalcTotalCDTime() {
    SPlayer* player = Owner();
    const SCoolDownCfg* table = SGetCoolDownCfg();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || table == nullptr) return;
    const int32_t rows = std::min(table->GetRowNum(), kMaxReported);
    for (int32_t row = 0; row < rows; ++row) {
        // The rows share one temporary task value for their result, so the read below must follow
        // this row's cast and come before the next row's.
        CastOnSelf(body, uint32_t(table->GetInt(row, kCoolDownCalcBuff)));
        SSendClientCall(m_PlayerIndex, "SyncCD", uint32_t(table->GetInt(row, kCoolDownId)),
                        int32_t(player->GetTask().GetTmpVal(kTmpValRemaining)));
    }
}

int32_t SPlayerCoolDownAgent::GetClearCDCost(uint32_t cooldownId) const {
    const SPlayer* player = Owner();
    const STabRowQueryer row = SCoolDownCfgQueryer(cooldownId);
    if (player == nullptr || !row.IsValid()) return 0;
    // The clear being priced counts itself. With 2 clears paid, a factor of 10 and an offset of 5,
    // the price is (3 x 10 - 5) x 10 = 250.
    const int64_t count = int64_t(player->GetTask().GetTaskVal(kValClearCount)) + 1;
    const int64_t cost = (count * row.GetInt(kCoolDownCostFactor) - row.GetInt(kCoolDownCostOffset)) * 10;
    // A negative result becomes 0, which ReqClearCDTime does not accept as a price.
    return int32_t(std::clamp<int64_t>(cost, 0, INT32_MAX));
}

void SPlayerCoolDownAgent::ReqClearCDTime(uint32_t cooldownId) {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const STabRowQueryer row = SCoolDownCfgQueryer(cooldownId);
    if (body == nullptr || !row.IsValid()) return;
    if (m_Pending != 0) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyPending, 0);
        return;
    }
    // The clear status's precondition decides, run on the player's own body and put on no one.
    SStatusMgr* statuses = SGetStatusMgr();
    SStatus* status =
        statuses != nullptr ? statuses->CreateStatus(uint32_t(row.GetInt(kCoolDownClearBuff)), 0) : nullptr;
    if (status == nullptr) return;
    status->SetOwner(body->GetIndex());
    status->SetLauncher(body->GetIndex());
    const unsigned int allowed =
        status->VarifyPrecond(body->GetIndex(), uint32_t(player->GetTask().GetTaskVal(kValClearCount)), 0);
    // The status was made for the test alone, so it is destroyed before the answer is looked at; a
    // refusal would otherwise leave it behind.
    statuses->DestroyStatus(status);
    if (allowed == 0) return;
    // Set before the payment is asked for: an answer that came within the call would otherwise be
    // overwritten, and the player would stay pending.
    m_Pending = 1;
    const int32_t cost = GetClearCDCost(cooldownId);
    if (cost < 1 || cost > player->GetIB() ||
        player->GetIBAgent().ReqClearCDTime(player, cost, cooldownId) == 0)
        m_Pending = 0;
}

void SPlayerCoolDownAgent::ClearCDCostIBCallback(uint32_t ok, uint32_t cooldownId, int32_t cost) {
    // Dropped ahead of the checks, so a failed payment or an unknown id does not block the next
    // request.
    m_Pending = 0;
    SPlayer* player = Owner();
    const STabRowQueryer row = SCoolDownCfgQueryer(cooldownId);
    if (ok == 0 || player == nullptr || !row.IsValid()) return;
    const std::string name = std::string(row.GetStr(kCoolDownName)).substr(0, kLogNameLength);
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kClearLogEvent, cost, 0, 0, name.c_str());
    // Cast before the count rises, so the clear status runs with the same count that its
    // precondition was given.
    if (SNpc* body = player->GetNpc()) CastOnSelf(body, uint32_t(row.GetInt(kCoolDownClearBuff)));
    SPlayerTask& task = player->GetTask();
    task.ChgTaskVal(kValClearCount, task.GetTaskVal(kValClearCount) + 1);
    SSendClientCall(m_PlayerIndex, "ClearCDSuc", cooldownId);
}

void SPlayerCoolDownAgent::SendCoolDownTime(uint32_t cooldownId, int32_t time) {
    SSendClientCall(m_PlayerIndex, "SyncCD", cooldownId, time);
}

void SPlayerCoolDownAgent::ClearOpCDCnt() {
    // The next clear is then priced as the first one, (factor - offset) x 10.
    if (SPlayer* player = Owner()) player->GetTask().ChgTaskVal(kValClearCount, 0);
}

std::string SPlayerCoolDownAgent::GetCoolDownName(uint32_t cooldownId) const {
    return SCoolDownCfgQueryer(cooldownId).GetStr(kCoolDownName);
}
