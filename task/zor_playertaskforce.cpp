// Force completion and circle tasks of the task facet: the figures of a force completion, its
// check, payment and completion, the ring task and its circles, and the table check.
#include <algorithm>
#include <cstdio>

#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_sysenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "task/zor_circletaskcfg.h"
#include "task/zor_playertask.h"
#include "task/zor_taskamount.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskmgr.h"
#include "task/zor_taskrandrangecfg.h"
#include "task/zor_taskseriescfg.h"

namespace {

// Global function switch funcswitch_forcecomptask.
constexpr uint32_t kSwitchForceComplete = 14;
// A ring is done with 11 circles; from 9 on a circle task needs its reward ready.
constexpr int32_t kRingCircles = 11;
constexpr int32_t kFreeForceCircles = 9;
constexpr int32_t kCostReasonForce = 255;
// The special pick's and the fixed pick's ring parameter values.
constexpr int32_t kSpecialPickMax = 3;
// Compared with the ring's parameter 0 in SelCircleTaskId, after that parameter has been raised
// for the circle being picked.
constexpr int32_t kFixPickA = 4, kFixPickB = 8;

}  // namespace

// A result of 0 means no ring, also when the table is not there; callers must test for it before
// using the ring as a task id.
uint32_t SPlayerTask::RingOf(uint32_t circle) {
    const SCircleTaskCfg* circles = SGetCircleTaskCfg();
    return circles != nullptr ? uint32_t(circles->GetCircleInt(circle, kCircleRingTask)) : 0;
}

// Returns 0 both for a task not in progress and for a parameter that is 0. Where the difference
// matters, callers check IsTaskProc first.
int32_t SPlayerTask::NoteParam(uint32_t task, uint32_t i) const {
    const auto it = m_Notes.find(task);
    return it != m_Notes.end() && i < kTaskParamNum ? it->second.params[i] : 0;
}

// The count is not kept with the circle task but in parameter 0 of its ring task, so the way goes
// from task to circle to ring.
int32_t SPlayerTask::GetCircles(uint32_t task) const {
    const uint32_t ring = RingOf(STaskMgr::GetCircleId(task));
    return ring != 0 ? NoteParam(ring, 0) : 0;
}

uint32_t SPlayerTask::GetCirclesDoneCnt(uint32_t task) const {
    const uint32_t ring = RingOf(STaskMgr::GetCircleId(task));
    return ring != 0 ? GetTaskDoneCnt(ring) : 0;
}

SPlayerTask::SForceCost SPlayerTask::GetForceCost(uint32_t task) {
    SForceCost cost;
    SPlayer* player = Player();
    const int64_t level = player != nullptr ? player->GetLevel() : 0;
    if (const uint32_t circle = STaskMgr::GetCircleId(task); circle != 0) {
        const SCircleTaskCfg* circles = SGetCircleTaskCfg();
        if (circles == nullptr) return cost;
        cost.allowed = circles->GetCircleInt(circle, kCircleForceAble) == 1;
        cost.item = circles->GetCircleStr(circle, kCircleForceItem);
        cost.moneyCondLv = circles->GetCircleInt(circle, kCircleForceMoneyCondLv);
        // Out of progress there is no circle count to work with, so the result tells whether
        // forcing is allowed and with which item, but the amounts keep their defaults.
        if (!IsTaskProc(task)) return cost;
        // The remaining circles, the current one included, are paid for together. With 3 circles,
        // k is 8: 2 items per circle make 16, and at level 40 a rate of 100 with an addition of
        // 500 makes (4000 + 500) * 8 = 36000 money. Both k and the level are 64 bits wide, so the
        // products are formed at that width before STaskAmount.
        const int64_t k = kRingCircles - GetCircles(task);
        cost.itemCount = STaskAmount(k * circles->GetCircleInt(circle, kCircleForceItemCount));
        cost.money = STaskAmount((level * circles->GetCircleInt(circle, kCircleForceMoney) +
                                  circles->GetCircleInt(circle, kCircleForceMoneyParam)) *
                                 k);
        cost.ib = STaskAmount(k * circles->GetCircleInt(circle, kCircleForceIB));
        return cost;
    }
    const uint32_t series = uint32_t(STaskInt(task, kTaskGroup));
    const STaskSeriesCfg* table = SGetTaskSeriesCfg();
    if (series == 0 || table == nullptr) return cost;
    cost.allowed = table->GetIntAttr(series, kTaskSeriesCanForce) == 1;
    cost.item = table->GetStrAttr(series, kTaskSeriesForceItem);
    cost.itemCount = STaskAmount(table->GetIntAttr(series, kTaskSeriesForceItemCount));
    cost.moneyCondLv = table->GetIntAttr(series, kTaskSeriesForceMoneyCondLv);
    // A series task is paid for once, so the same level formula is used without a circle factor.
    cost.money = STaskAmount(level * table->GetIntAttr(series, kTaskSeriesForceMoney) +
                             table->GetIntAttr(series, kTaskSeriesForceMoneyParam));
    cost.ib = STaskAmount(table->GetIntAttr(series, kTaskSeriesForceIB));
    return cost;
}

SItem* SPlayerTask::GetForceCompleteItem(uint32_t task) {
    const SForceCost cost = GetForceCost(task);
    SItemMgr* items = SGetItemMgr();
    // Null when the task has no force item or the item manager is not there, so callers must be
    // ready for it.
    return items != nullptr && cost.item[0] != '\0' ? items->GetDescItemByItemIdStr(cost.item) : nullptr;
}

bool SPlayerTask::ChkForceComplete(uint32_t task) {
    const SPlayerTaskNote* note = FindNote(task);
    // Bit 0 of the flags means the task was already forced; refusing here keeps it from being paid
    // for twice.
    if (note == nullptr || (note->flags & 1u) != 0 || !GetForceCost(task).allowed) return false;
    // An ordinary task can be forced only while it cannot yet be rewarded in the normal way.
    if (STaskMgr::GetCircleId(task) == 0) return !CanRwd(task);
    // With 8 circles the ring can be forced at once; with 9 or 10 the current circle task must be
    // ready for its reward.
    return GetCircles(task) < kFreeForceCircles || CanRwd(task);
}

// Payment is tried in a fixed order: the item, then money, then the premium currency. The first
// that covers the cost completes the task and ends the request.
void SPlayerTask::ReqForceComplete(uint32_t task, uint32_t /*unused*/) {
    SPlayer* player = Player();
    if (player == nullptr || !ChkForceComplete(task) || SIsEnableGlobalFuncSwitch(kSwitchForceComplete) == 0)
        return;
    const SForceCost cost = GetForceCost(task);
    SItemTemplateId item;
    const bool hasItem = cost.item[0] != '\0' && SItemTemplateStr2Id(cost.item, item);
    uint32_t paid = 0;
    if (hasItem && cost.itemCount > 0) {
        const int32_t held = player->GetItemList().CountItemInAllBox(item.genre, item.detailType,
                                                                     item.particular, item.level, 0);
        // Holding too few items still lowers the premium price, one unit per item: with 3 of 5
        // held and a price of 20, the 3 are taken and 17 remain to be paid. The reduction counts
        // only if the removal succeeded.
        if (held > 0 && held < cost.itemCount) {
            if (player->TaskRmvItem(item.genre, item.detailType, item.particular, item.level, held, task))
                paid = uint32_t(held);
        } else if (held > 0) {
            if (player->TaskRmvItem(item.genre, item.detailType, item.particular, item.level, cost.itemCount,
                                    task))
                return DoForceComplete(task);
        }
    }
    // A condition level of 0 or less turns payment by money off. When the player's level is too
    // low or Pay fails, the premium step below is tried instead.
    if (cost.moneyCondLv > 0 && cost.moneyCondLv <= player->GetLevel() &&
        player->Pay(cost.money, kCostReasonForce, task)) {
        return DoForceComplete(task);
    }
    // Items taken above stay taken when the premium step does not complete the task.
    const int64_t ib = int64_t{cost.ib} - paid;
    // With nothing left to pay, the agent is not needed and the task completes at once.
    if (ib <= 0) return DoForceComplete(task);
    SWPlayerIBAgent& agent = player->GetIBAgent();
    if (player->GetIB() < ib) return;
    if (agent.GetOpKind() != kIBOpNone) return SWorldSendItemMsg(m_PlayerIndex, kItemMsgNoIB);
    // The agent tells a refusal itself; an accepted payment answers in DoForceComplete.
    agent.ReqForceCompTask(int32_t(ib), task);
}

void SPlayerTask::DoForceComplete(uint32_t task) {
    // While this is set, MarkCondItem lets item conditions pass and RmvMarkedCondItem takes
    // nothing. It must cover the reward scripts run below and be cleared at the end, or later
    // normal rewards would skip their items as well.
    m_ForceCompleting = 1;
    const uint32_t circle = STaskMgr::GetCircleId(task);
    if (circle != 0 && IsTaskProc(task)) {
        const uint32_t ring = RingOf(circle);
        // One round per remaining circle: from 8 circles there are at most three, for 8, 9 and 10.
        // The bound also ends the loop if the rewards stop moving the ring on.
        for (int32_t c = GetCircles(task); ring != 0 && c < kRingCircles; ++c) {
            // Searched anew each round, because rewarding one circle task can bring in another
            // with a different id.
            const uint32_t sub = FindCircleTaskID(circle);
            if (sub == 0) break;
            ChgProcTaskForceComplete(sub, 1);
            RwdTask(sub, 0);
            // Once the ring itself is out of progress there are no more circles to force.
            if (!IsTaskProc(ring)) break;
        }
    } else {
        ChgProcTaskForceComplete(task, 1);
    }
    m_ForceCompleting = 0;
}

void SPlayerTask::ChgProcTaskForceComplete(uint32_t task, uint32_t on) {
    SPlayerTaskNote* note = FindNote(task);
    const uint32_t bit = on != 0 ? 1u : 0u;
    // An unchanged bit ends the call, so the client is not told again and the reward check below
    // does not run twice.
    if (note == nullptr || (note->flags & 1u) == bit) return;
    // Only bit 0 is replaced: flags of 6 become 7 when switched on and 6 again when switched off.
    note->flags = (note->flags & ~1u) | bit;
    SetDirtyFlag();
    uint8_t msg[kTaskMsgForceCompLength];
    SendToClient(msg, SWriteTaskMsgForceComp(msg, task, note->flags));
    // Tasks with a schedule value are checked for their reward at once; others just keep the flag
    // until their reward is asked for.
    if (STaskInt(task, kTaskScheduleVal) != 0) SvrChkRwd(task);
}

// Tries each table row that can be forced, on the real player: done counts are cleared, tasks are
// received and rewarded, and the tasks in progress are erased after each row. A player it runs on
// loses the current tasks.
void SPlayerTask::TestForceComplete() {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const uint32_t rows = tasks != nullptr ? uint32_t(tasks->GetRowNum()) : 0;
    char line[64];
    const auto trace = [&line](const char* format, uint32_t task) {
        std::snprintf(line, sizeof line, format, task);
        STraceDebugString(line);
    };
    for (uint32_t task = 1; task <= rows && task <= kTaskIdNum; ++task) {
        if (const uint32_t circle = STaskMgr::GetCircleId(task); circle != 0) {
            const uint32_t ring = RingOf(circle);
            ClearTaskDoneCnt(ring);
            ClearTaskDoneCnt(task);
            AcptRcvTask(ring);
            if (ring == 0 || !IsTaskProc(ring)) {
                trace("%u can't rcv circle \n", task);
            } else {
                // Raises the circle count as GainCircle does, but then receives the row's own task
                // instead of a picked one, so that each circle task gets its turn.
                ChgProcTaskParam(ring, 0, NoteParam(ring, 0) + 1);
                AcptRcvTask(task);
                if (!ChkForceComplete(task)) {
                    trace("%u circle can't force complete \n", task);
                } else {
                    DoForceComplete(task);
                }
            }
        } else if (STaskMgr::CanForceComplete(task)) {
            ClearTaskDoneCnt(task);
            AcptRcvTask(task);
            if (!IsTaskProc(task)) {
                trace("%u can't rcv\n", task);
            } else if (!ChkForceComplete(task)) {
                trace("%u can't forcecomplete\n", task);
            } else {
                DoForceComplete(task);
                // For an ordinary task DoForceComplete may do no more than set the flag, so the
                // reward is asked for here.
                RwdTask(task, 0);
            }
        }
        // Clears what this row left behind, including a ring still in progress, so that the next
        // row starts from an empty list.
        Reformat();
    }
}

// Circles.

uint32_t SPlayerTask::FindCircleTaskID(uint32_t circle) const {
    for (const auto& entry : m_Notes) {
        // Circle 0 must find nothing, because tasks that belong to no circle also have the circle
        // id 0.
        if (circle != 0 && STaskMgr::GetCircleId(entry.first) == circle) return entry.first;
    }
    return 0;
}

uint32_t SPlayerTask::SelCircleTaskId(uint32_t circle, uint32_t ring) {
    const SCircleTaskCfg* circles = SGetCircleTaskCfg();
    SPlayer* player = Player();
    if (circles == nullptr || player == nullptr) return 0;
    // Callers raise this parameter before picking, so the first circle is picked with 1, not 0.
    const int32_t p0 = NoteParam(ring, 0);
    const int32_t level = player->GetLevel();
    if (const int32_t special = circles->GetCircleInt(circle, kCircleSpecialSeries);
        special > 0 && p0 >= 1 && p0 <= kSpecialPickMax) {
        // The draw is made once and kept in the ring's parameter 1, so the first three circles are
        // compared with the same number. If 2 was drawn, the second circle tries the special
        // series, while the first and third go on to the picks below.
        if (NoteParam(ring, 1) == 0) ChgProcTaskParam(ring, 1, SLogicRand(kSpecialPickMax) + 1);
        if (NoteParam(ring, 1) == p0) {
            if (const uint32_t pick = circles->ChooseId(circle, level, player, special); pick != 0)
                return pick;
        }
    }
    if (const int32_t fixed = circles->GetCircleInt(circle, kCircleFixPickRand);
        fixed > 0 && (p0 == kFixPickA || p0 == kFixPickB)) {
        const STaskRandRangeCfg* ranges = SGetTaskRandRangeCfg();
        if (const uint32_t pick = ranges != nullptr ? ranges->SelectId(uint32_t(fixed), player) : 0;
            pick != 0)
            return pick;
    }
    // The general pick also serves when a special or fixed pick was due but gave no task.
    return circles->SelectId(circle, level, player);
}

void SPlayerTask::GainCircle(uint32_t circle) {
    const uint32_t ring = RingOf(circle);
    if (ring == 0) return;
    if (!IsTaskProc(ring)) AcptRcvTask(ring);
    // Checked again because the ring's script may have refused it; without a ring there is nowhere
    // to keep the count.
    if (!IsTaskProc(ring)) return;
    // Raised before the pick, since SelCircleTaskId chooses by the new number.
    ChgProcTaskParam(ring, 0, NoteParam(ring, 0) + 1);
    if (const uint32_t pick = SelCircleTaskId(circle, ring); pick != 0) AcptRcvTask(pick);
}

void SPlayerTask::CompCircle(uint32_t circle) {
    const uint32_t ring = RingOf(circle);
    if (ring == 0 || !IsTaskProc(ring)) return;
    ChgProcTaskParam(ring, 0, NoteParam(ring, 0) + 1);
    if (!IsTaskProc(ring)) return;  // the change's own reward check may have ended it
    // The ring's own reward check decides how it goes on: while it fails the next circle task is
    // picked, and once it holds the ring is rewarded instead.
    if (!CanRwd(ring)) {
        if (const uint32_t pick = SelCircleTaskId(circle, ring); pick != 0) AcptRcvTask(pick);
    } else {
        RwdTask(ring, 0);
    }
}

void SPlayerTask::DropCircle(uint32_t circle) {
    const uint32_t ring = RingOf(circle);
    if (ring == 0) return;
    ReqAbandon(ring);
    // The abandon script can refuse, so the done count goes up only if the ring is out of progress
    // afterwards. ForceDropCircles leaves the count alone.
    if (!IsTaskProc(ring)) ModTaskDoneCnt(ring, 1);
}

void SPlayerTask::ForceDropCircles(uint32_t circle) {
    if (const uint32_t ring = RingOf(circle); ring != 0) ReqAbandon(ring);
}

bool SPlayerTask::HasInvalidCircle(uint32_t circle) {
    const uint32_t ring = RingOf(circle);
    // True for a ring in progress with no circle task beside it, a state in which no circle task
    // is there to be completed and move the ring on.
    return ring != 0 && IsTaskProc(ring) && FindCircleTaskID(circle) == 0;
}

bool SPlayerTask::IsSeriesAbandAll(uint32_t series) const {
    const STaskSeriesCfg* table = SGetTaskSeriesCfg();
    return table != nullptr && table->GetIntAttr(series, kTaskSeriesAbandAll) != 0;
}
