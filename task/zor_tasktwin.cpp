// Twin tasks: the task module's reception, reward and drop for the two members of a two-member
// team, and the task facet's notices when one of them gives up.
#include <iterator>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/zor_centercall.h"
#include "social/zor_worldteamagentmgr.h"
#include "social/zor_wteamregistry.h"
#include "task/zor_playertask.h"
#include "task/zor_taskmgr.h"
#include "task/zor_taskproto.h"
#include "task/zor_taskrandrangecfg.h"

namespace {

// Chat system messages of the twin steps.
constexpr uint32_t kMsgPartnerAbandoned[] = {2657, 2658, 2659};
// Bit 4 of temporary value 6 marks a player whose scripts are asked on the partner's behalf;
// temporary value 16 tells the initiator (0) from the partner (1).
constexpr uint32_t kTmpTwinAsk = 6;
constexpr uint32_t kTmpTwinAskBit = 4;
constexpr uint32_t kTmpTwinRole = 16;
// Compared with a squared distance, so the members may stand up to 1000 units apart, that limit
// included.
constexpr int64_t kTwinDistanceSquare = 1000000;
constexpr uint32_t kTwinStatus = 2075;
constexpr uint32_t kTwinMembers = 2;

void Say(SPlayer* player, uint32_t id) {
    player->SysMsgID(id, 0, 0, "", "", "", "");
}

bool IsAsked(SPlayer* player) {
    return player->GetTask().GetTaskTmpValBit(kTmpTwinAsk, kTmpTwinAskBit);
}

// Runs f with the partner marked as asked on the initiator's behalf.
template <class F>
auto AskAsPartner(SPlayer* partner, F f) {
    // The mark lasts just for the call. While it is set, CanTwinGain and TwinGain succeed at once
    // for the partner, so a script that runs them does not repeat the team and captain checks or
    // start a second twin step.
    partner->GetTask().ChgTaskTmpValBit(kTmpTwinAsk, kTmpTwinAskBit, 1);
    auto result = f();
    partner->GetTask().ChgTaskTmpValBit(kTmpTwinAsk, kTmpTwinAskBit, 0);
    return result;
}

}  // namespace

// Null has two meanings that refused tells apart: true when there is no team of exactly two
// members, false when the team fits but the other member is not found among this process's
// players.
SPlayer* STaskMgr::TwinPartner(SPlayer* player, bool& refused) const {
    refused = false;
    SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
    const int32_t teamId = player->GetTeamId();
    SWorldTeamRegestry* team =
        teams != nullptr && teamId != 0 ? teams->FindTeamRegistry(uint32_t(teamId)) : nullptr;
    if (team == nullptr || uint32_t(team->GetMemberCount()) != kTwinMembers) {
        refused = true;
        return nullptr;
    }
    for (const auto& [id, slot] : team->GetMembers()) {
        if (id == player->GetID()) continue;
        // The slot alone does not identify a player, so the one found there must also carry the
        // member's id.
        if (SPlayer* other = g_Players.Get(slot); other != nullptr && other->GetID() == id) return other;
    }
    return nullptr;
}

// Checks run from the team down to the task, and the first failure decides which message the
// player gets.
bool STaskMgr::CanTwinGain(SPlayer* player, uint32_t task) {
    if (player == nullptr) return false;
    if (IsAsked(player)) return true;
    bool refused = false;
    SPlayer* partner = TwinPartner(player, refused);
    // The comma sends the message and then returns false. This test must precede the one for a
    // null partner, which would otherwise report a wrong team as an absent partner.
    if (refused) return Say(player, kMsgNoTwinTeam), false;
    if (!player->GetTeamAgent().IsCaptain()) return Say(player, kMsgNotCaptain), false;
    if (partner == nullptr) return Say(player, kMsgNoPartner), false;
    SNpc* body = player->GetNpc();
    SNpc* other = partner->GetNpc();
    if (body == nullptr || other == nullptr || body->DistanceSquareTo(other) > kTwinDistanceSquare)
        return Say(player, kMsgNoPartner), false;
    SPlayerTask& tasks = player->GetTask();
    // A task already in progress is refused without a message.
    if (tasks.IsTaskProc(task)) return false;
    if (!tasks.CanRcv(task)) return Say(player, kMsgCannotRcv), false;
    // The partner's own conditions are evaluated under the mark, since the partner is not the one
    // who asked.
    if (!AskAsPartner(partner, [&] { return partner->GetTask().CanRcv(task); }))
        return Say(player, kMsgPartnerCannotRcv), false;
    return true;
}

// Gives both members the shared task and, for a non-zero range, one more task picked at random and
// common to both. Team, captaincy and partner are tested again here, but distance and
// receivability are tested in CanTwinGain only.
int32_t STaskMgr::TwinGain(SPlayer* player, uint32_t task, uint32_t range, uint32_t withStatus) {
    if (player == nullptr) return 0;
    if (IsAsked(player)) return 1;
    bool refused = false;
    SPlayer* partner = TwinPartner(player, refused);
    if (refused) return Say(player, kMsgNoTwinTeam), 0;
    if (!player->GetTeamAgent().IsCaptain()) return 0;
    if (partner == nullptr) return Say(player, kMsgNoPartner), 0;
    SPlayerTask& own = player->GetTask();
    SPlayerTask& other = partner->GetTask();
    own.AcptRcvTask(task);
    AskAsPartner(partner, [&] { return other.AcptRcvTask(task); });
    own.ChgTmpVal(kTmpTwinRole, 0);
    other.ChgTmpVal(kTmpTwinRole, 1);
    if (range == 0) return 1;
    const STaskRandRangeCfg* ranges = SGetTaskRandRangeCfg();
    // The pick is limited to tasks the initiator can receive; when there are none, it is drawn
    // again from those the partner can receive. Both then get the same id.
    uint32_t pick = ranges != nullptr ? ranges->SelectId(range, player) : 0;
    if (pick == 0 && ranges != nullptr) pick = ranges->SelectId(range, partner);
    own.AcptRcvTask(pick);
    if (withStatus == 0) {
        other.AcptRcvTask(pick);
        return 1;
    }
    // Each side accepts the pick before SetTwin ties it to the other's id. The status carries the
    // same pair of values, the task and the other player's id; a player without a body just goes
    // without it.
    own.SetTwin(partner->GetID(), pick);
    if (SNpc* body = player->GetNpc())
        body->AddStatusTo(body, kTwinStatus, pick, 0, kStatusPersistKeep, 0, partner->GetID());
    other.AcptRcvTask(pick);
    other.SetTwin(player->GetID(), pick);
    if (SNpc* body = partner->GetNpc())
        body->AddStatusTo(body, kTwinStatus, pick, 0, kStatusPersistKeep, 0, player->GetID());
    return 1;
}

int32_t STaskMgr::TwinRwd(SPlayer* player, uint32_t /*partner*/, uint32_t task) {
    if (player != nullptr) player->GetTask().RwdTask(task, 0);
    // Answers 1 even without a player, so the result does not tell whether a reward was given.
    return 1;
}

void STaskMgr::TwinDrop(SPlayer* player, uint32_t task) {
    if (player == nullptr) return;
    SPlayerTask& tasks = player->GetTask();
    tasks.ReqAbandon(task);
    // The abandon request may leave the task in progress; the done count rises only once the task
    // is really gone.
    if (!tasks.IsTaskProc(task)) tasks.ModTaskDoneCnt(task, 1);
}

// Takes the same four values, in the same order, as the centre call in NotiTwinAbandon, and does
// nothing when the partner is not found here.
void STaskMgr::NotiTwin(uint32_t partnerId, uint32_t ownId, uint32_t task, int32_t reason) {
    SPlayerSet* players = SGetPlayerSet();
    if (SPlayer* partner = players != nullptr ? players->FindPlayer(partnerId) : nullptr)
        partner->GetTask().OnTwinAbandon(ownId, task, reason);
}

void SPlayerTask::NotiTwinAbandon(uint32_t partnerId, uint32_t task, int32_t reason) {
    SPlayer* player = Player();
    // Has to run while the task is still in progress; once it has been removed, the partner would
    // hear nothing.
    if (player == nullptr || !IsTaskProc(task)) return;
    // Both members get -1 in parameter 0 of their own copy of the task: the one giving up here,
    // the other in OnTwinAbandon.
    ChgProcTaskParam(task, 0, -1);
    SPlayerSet* players = SGetPlayerSet();
    if (SPlayer* partner = players != nullptr ? players->FindPlayer(partnerId) : nullptr) {
        partner->GetTask().OnTwinAbandon(player->GetID(), task, reason);
        return;
    }
    // The partner is not in this process, so the centre is asked to pass the notice on.
    SCallCenterRpc("CPlayerMgr:NotiTwinTask", partnerId, player->GetID(), task, int(reason));
}

void SPlayerTask::OnTwinAbandon(uint32_t /*partnerId*/, uint32_t task, int32_t reason) {
    SPlayer* player = Player();
    if (player == nullptr || !IsTaskProc(task)) return;
    ChgProcTaskParam(task, 0, -1);
    // The reason indexes the message list, so it is range-checked: 1 says 2658, while -1 or 3
    // still marks the task but says nothing.
    if (reason >= 0 && reason < int32_t(std::size(kMsgPartnerAbandoned)))
        Say(player, kMsgPartnerAbandoned[reason]);
}
