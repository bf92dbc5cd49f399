// The rewards of the task facet computed by formula: activity rewards by rank or by win and
// loss, the daily schedule and its four reward steps, the offline award for days away, the
// kill award and the activity window's client calls.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_playeritemlist.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leaguemgr.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayeribagent.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "task/zor_activitytables.h"
#include "task/zor_awardstacks.h"
#include "task/zor_playertask.h"
#include "task/zor_taskamount.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskrewardweight.h"
#include "task/zor_tasktables.h"
#include "task/zor_tasktimeobj.h"

namespace {

// Global function switch funcswitch_offlineback.
constexpr uint32_t kSwitchOfflineBack = 38;
// Base of the fixed-point ratios below: 1000 means the whole amount, 600 means 60 percent. The
// formulas multiply first and divide by it last, so small ratios are not lost to integer division.
constexpr int32_t kPerMille = 1000;
constexpr int32_t kDaySeconds = 86400;
// Task values that add up what was lost offline; CalcTaskOfflineBaseGain takes them off the one
// partial day it pays.
constexpr uint32_t kValOfflineExpLost = 63, kValOfflineMoneyLost = 64;
constexpr uint32_t kScheduleSteps = 4;
// The schedule value packs two things into one word: points in the low 16 bits and one taken flag
// per reward step from bit 16 up. 0x0005001E, for instance, means 30 points with steps 0 and 2
// already taken.
constexpr uint32_t kScheduleStepBit = 16;
constexpr uint32_t kSchedulePointMask = 0xFFFF;
constexpr int32_t kCostReasonOffline = 266;
constexpr int32_t kEarnReasonOffline = 264;
constexpr int32_t kExpReasonOffline = 6;
constexpr int32_t kActivityExpReason = 1;
// The league's unary attribute that is 1 while the league is usable, and the league skill whose
// level raises activity experience.
constexpr int32_t kLeagueUsableAttr = 8;
constexpr uint32_t kActivityLeagueSkill = 2083;

// Reads one cell of the offline group. Without a player config it gives 0, which the callers read
// as no days, no cost or no premium rise.
int32_t OfflineCfg(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerOfflineBack, key) : 0;
}

// Weights w1..w4 of level L (row L - 1); a -1 takes row 0's.
struct SWeights {
    int64_t w[4] = {};
};

// A missing table leaves all four weights at 0, so the formulas that multiply by them pay nothing
// rather than fail.
SWeights LevelWeights(int32_t level) {
    SWeights out;
    const STaskRewardWeightSet* table = SGetTaskRewardWtCfgSet();
    if (table == nullptr) return out;
    for (int i = 0; i < 4; ++i) {
        int32_t v = table->GetInt(level - 1, kTaskRwdWtExp + i);
        // -1 marks a cell without a value of its own; any other number, 0 included, is used as it
        // stands.
        if (v == -1) v = table->GetInt(0, kTaskRwdWtExp + i);
        out.w[i] = v;
    }
    return out;
}

// The lowering D (0..1000) by the piles of the task's join status on the body.
int64_t Lowering(uint32_t task, SNpc* body) {
    // Also guards the division further down: a circle of 0 means the task has no lowering and pays
    // the full 1000.
    const int32_t circle = STaskInt(task, kTaskDescCircle);
    if (circle == 0) return kPerMille;
    const int32_t status = STaskInt(task, kTaskActJoinBuff);
    const int64_t piles = status != 0 ? body->GetStatusList().GetStatusPileCount(uint32_t(status)) : 0;
    // piles / circle is an integer division, so the reward falls in steps, once for each full
    // circle. With 7 piles, a circle of 3 and a param of 200, 7 / 3 gives 2 and the result is 1000
    // - 400 = 600. The clamp keeps many piles from turning the reward negative.
    return std::clamp<int64_t>(kPerMille - piles / circle * STaskInt(task, kTaskDescParam), 0, kPerMille);
}

// Activity experience with the league bonus of the player's usable league: level of skill 2083
// x player level x exp x newskill_incratio, per mille, added when at least 1. The league is the
// mirror of the player's league facet.
int32_t WithLeagueBonus(SPlayer* player, int32_t exp) {
    const SLeagueObj* league = player->GetLeague().GetLeagueObj();
    const SLeagueCfg* cfg = SGetLeagueCfg();
    if (league == nullptr || cfg == nullptr || league->GetUnaryAttr(kLeagueUsableAttr) != 1) return exp;
    // The product is widened to 64 bits before the first multiplication. Skill level 5, player
    // level 60, 10000 exp and a ratio of 2 give 5 * 60 * 10000 * 2 / 1000 = 6000, so 16000 is
    // returned.
    const int64_t bonus = int64_t{league->GetSkillLv(kActivityLeagueSkill)} * player->GetLevel() * exp *
                          cfg->GetInt(kLgSecSkillUp, kLgNewSkillIncRatio) / kPerMille;
    return bonus >= 1 ? STaskAmount(int64_t{exp} + bonus) : exp;
}

// The full day of the offline award at the player's level.
int64_t OfflineDayCol(int32_t level, int col) {
    // Rows start at level 1, hence level - 1. A missing table or a negative cell counts as 0, so a
    // day's award cannot become a deduction.
    const STaskRewardWeightSet* table = SGetTaskRewardWtCfgSet();
    const int32_t v = table != nullptr ? table->GetInt(level - 1, col) : 0;
    return std::max(v, 0);
}

}  // namespace

// Activity rewards.

void SPlayerTask::ActivityAward(uint32_t task, int32_t exp, int32_t bindMoney, int32_t money, int32_t score,
                                uint32_t t1, uint32_t t2, uint32_t t3, uint32_t t4) {
    // Both reward formulas end here. The checks come before the first payment, so a call without a
    // body or with an unknown task changes nothing.
    SPlayer* player = Player();
    if (player == nullptr || player->GetNpc() == nullptr || STaskRow(task) < 0) return;
    player->GetExp().AddExp(exp, kActivityExpReason, int32_t(task), 1);
    player->TaskBindEarn(bindMoney, task);
    player->TaskEarn(money, task);
    // A score id of 0 means the task keeps no running score; the amount is still reported through
    // t4.
    if (const int32_t scoreId = STaskInt(task, kTaskScoreId); scoreId != 0)
        ModTaskVal(uint32_t(scoreId), uint32_t(score));
    // The caller names the four temporary values that receive the amounts, in the order exp, bound
    // money, money, score. They hold what was asked to be paid, after lowering and bonuses.
    ChgTmpVal(t1, uint32_t(exp));
    ChgTmpVal(t2, uint32_t(bindMoney));
    ChgTmpVal(t3, uint32_t(money));
    ChgTmpVal(t4, uint32_t(score));
}

// Each amount is economy constant * level weight * expected time * rise^rank * lowering / 1000,
// worked out in floating point because of the power. The league bonus touches experience only and
// is added after that amount has become an integer.
void SPlayerTask::ActRewardRelyRank(uint32_t task, int32_t rank, uint32_t t1, uint32_t t2, uint32_t t3,
                                    uint32_t t4, int32_t leagueBonus) {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || STaskRow(task) < 0) return;
    const double f = STaskInt(task, kTaskExpectTime);
    const double d = double(Lowering(task, body));
    const SWeights w = LevelWeights(player->GetLevel());
    // The factor is per mille and is raised to the rank: 900 at rank 2 gives 0.9 * 0.9 = 0.81,
    // while rank 0 gives 1 and leaves the amount as it is.
    const auto rise = [&](int i) { return std::pow(STaskInt(task, kTaskIncParFirst + i) / 1000.0, rank); };
    const double k[4] = {
        double(SPlayerCommonVar(kPlayerEcoExp0)), double(SPlayerCommonVar(kPlayerEcoBindMoney0)),
        double(SPlayerCommonVar(kPlayerEcoMoney0)), double(SPlayerCommonVar(kPlayerEcoScore0))};
    // The four lines multiply their factors in different orders. In floating point that can change
    // the last bit of a product, so regrouping them may shift an amount at a rounding edge.
    int32_t exp = STaskRealAmount(k[0] * double(w.w[0]) * f * rise(0) * d / kPerMille);
    if (leagueBonus != 0) exp = WithLeagueBonus(player, exp);
    const int32_t bind = STaskRealAmount(d * rise(1) * (k[1] * double(w.w[1]) * f) / kPerMille);
    const int32_t money = STaskRealAmount(rise(2) * (k[2] * double(w.w[2]) * f) * d / kPerMille);
    const int32_t score = STaskRealAmount(k[3] * double(w.w[3]) * f * rise(3) * d / kPerMille);
    ActivityAward(task, exp, bind, money, score, t1, t2, t3, t4);
}

// Integer counterpart of ActRewardRelyRank with its own set of economy constants. There is no rank
// here: the result picks between two formulas, and percent then scales all four amounts.
void SPlayerTask::ActRewardRelyWin(uint32_t task, int32_t result, uint32_t t1, uint32_t t2, uint32_t t3,
                                   uint32_t t4, int32_t percent, int32_t leagueBonus) {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || STaskRow(task) < 0) return;
    const int64_t f = STaskInt(task, kTaskExpectTime);
    const int64_t d = Lowering(task, body);
    const SWeights w = LevelWeights(player->GetLevel());
    const int64_t k[4] = {SPlayerCommonVar(kPlayerEcoExp1), SPlayerCommonVar(kPlayerEcoBindMoney1),
                          SPlayerCommonVar(kPlayerEcoMoney1), SPlayerCommonVar(kPlayerEcoScore1)};
    int32_t amount[4];
    for (int i = 0; i < 4; ++i) {
        // A win is scaled by the lowering, a loss by the task's own fail ratio for that reward,
        // without the lowering. With constant 2, time 10 and weight 50, a win at lowering 600
        // gives 600000 / 1000 = 600, and a loss at ratio 300 gives 300.
        const int64_t base = result != 0
                                 ? k[i] * f * d * w.w[i] / kPerMille
                                 : k[i] * f * w.w[i] * STaskInt(task, kTaskFailParFirst + i) / kPerMille;
        // Percent works on the amount already cut to an integer: 600 at 150 percent becomes 900.
        amount[i] = STaskAmount(int64_t{STaskAmount(base)} * percent / 100);
    }
    // Comes after percent, so the league bonus grows and shrinks with the scaled experience.
    if (leagueBonus != 0) amount[0] = WithLeagueBonus(player, amount[0]);
    ActivityAward(task, amount[0], amount[1], amount[2], amount[3], t1, t2, t3, t4);
}

// The schedule.

int32_t SPlayerTask::GetCurScheduleVal() const {
    // The total is the sum of the points earned, held in the low half of the task value, and a
    // base held in a sync attribute. The mask keeps the taken flags out of the sum.
    const SPlayer* player = Player();
    const int32_t base = player != nullptr ? player->GetSyncAttr(kSyncScheduleBase) : 0;
    return int32_t(GetTaskVal(kValSchedule) & kSchedulePointMask) + base;
}

void SPlayerTask::ModScheduleTaskBase(int32_t v) {
    if (SPlayer* player = Player()) player->ChgSyncAttr(kSyncScheduleBase, v, 1);
}

// Steps outside the table or beyond the 16 flag bits read as not taken, and the bound also keeps
// the shift inside the word. A caller must therefore check the range itself, as ReqRwdSchedule
// does, and not take false as leave to pay.
bool SPlayerTask::IsScheduleRwded(uint32_t step) const {
    const SScheduleTaskRwd* table = SGetScheduleTaskRwd();
    return table != nullptr && step < uint32_t(table->GetRowNum()) && step < 32 - kScheduleStepBit &&
           (GetTaskVal(kValSchedule) >> kScheduleStepBit >> step & 1u) != 0;
}

// Works in two passes: the first collects the rewards and counts the cells they need, the second
// creates and hands out the items. Nothing is created until the bag is known to have room for all
// of them.
void SPlayerTask::ReqRwdSchedule(uint32_t step) {
    SPlayer* player = Player();
    const SScheduleTaskRwd* table = SGetScheduleTaskRwd();
    SItemMgr* items = SGetItemMgr();
    // The order matters: the step is checked against the table before its row is read for the
    // point limit.
    if (player == nullptr || table == nullptr || items == nullptr || step >= kScheduleSteps ||
        step >= uint32_t(table->GetRowNum()) || IsScheduleRwded(step) ||
        GetCurScheduleVal() < table->GetInt(int(step), kScheduleRwdLimit))
        return;
    // One parsed reward, kept between the two passes so that the second needs no table or item
    // lookup.
    struct SReward {
        SItemTemplateId id;
        int32_t count = 0;
        int32_t stack = 1;
    };
    std::vector<SReward> rewards;
    int64_t cells = 0;
    for (int i = 0; i < kScheduleRwdItemNum; ++i) {
        const int col = kScheduleRwdItemFirst + kScheduleRwdItemCols * i;
        SReward r;
        const char* text = table->GetStr(int(step), col);
        const SItem* desc = items->GetDescItemByItemIdStr(text);
        // An empty or unknown item cell is skipped, so a step may fill fewer slots than the table
        // has.
        if (!SItemTemplateStr2Id(text, r.id) || desc == nullptr) continue;
        r.count = std::max(table->GetInt(int(step), col + 1), 1);
        // At least 1, because the cell count divides by it. 250 items with a stack limit of 100
        // take (250 + 99) / 100 = 3 cells.
        r.stack = std::max(desc->GetMaxStackCount(), 1);
        // A count above the stack limit takes a cell for every stack.
        cells += (r.count + r.stack - 1) / r.stack;
        rewards.push_back(r);
    }
    // Only empty cells are counted, not space left on stacks already in the bag. On a full bag the
    // taken flag stays clear and the player can ask again.
    if (player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) < cells) {
        SWorldSendItemMsg(m_PlayerIndex, item_string_bagfull);
        return;
    }
    const SAwardLog log{item_gain_type_schedule, item_gain_type_schedule, 0,
                        "Rmv item failed when schedule reward "};
    for (const SReward& r : rewards) {
        std::vector<int32_t> stacks;
        if (!SCreateAwardStacks(r.id, r.count, r.stack, 1, stacks)) continue;
        for (size_t i = 0; i < stacks.size(); ++i) {
            // When a stack cannot be added, those after it are dropped too. The drop starts at i +
            // 1 because stack i has already been passed to SAddAwardStack.
            if (!SAddAwardStack(player, stacks[i], log)) {
                SDropAwardStacks(stacks, i + 1);
                break;
            }
        }
    }
    // Sets the flag that IsScheduleRwded reads, bit 18 for step 2, so a repeated request is turned
    // away.
    ChgTaskValBit(kValSchedule, kScheduleStepBit + step, 1);
    SSendClientCall(m_PlayerIndex, "ScheduleRwded");
}

void SPlayerTask::RefreshSchecule() {
    // One write clears the points and the taken flags together. The base in the sync attribute is
    // left as it is.
    ChgTaskVal(kValSchedule, 0);
    const SScheduleTaskCfg* table = SGetScheduleTaskCfg();
    if (table == nullptr) return;
    for (int row = 0; row < table->GetRowNum(); ++row) {
        const uint32_t task = uint32_t(table->GetInt(row, kScheduleTaskId));
        if (task == 0 || task == uint32_t(-1)) continue;
        // A schedule task still running is abandoned first and its done count zeroed, so that the
        // acceptance below starts it afresh.
        if (IsTaskProc(task)) ReqAbandon(task);
        ChgTaskDoneCnt(task, 0);
        AcptRcvTask(task);
    }
}

// The offline award.

void SPlayerTask::CostOfflineLose(uint32_t task) {
    // Each loss is linear in level: 100 per level plus 500 gives 6500 at level 60. A task with all
    // four numbers at 0 has no offline loss and writes nothing.
    SPlayer* player = Player();
    if (player == nullptr || !player->IsValid() || !ValidTask(task)) return;
    const int64_t a = STaskInt(task, kTaskOfflineExpFirst), b = STaskInt(task, kTaskOfflineExpFirst + 1);
    const int64_t c = STaskInt(task, kTaskOfflineGoldFirst), d = STaskInt(task, kTaskOfflineGoldFirst + 1);
    if (a == 0 && b == 0 && c == 0 && d == 0) return;
    const int64_t level = player->GetLevel();
    ModOfflineLose(STaskAmount(a * level + b), STaskAmount(c * level + d));
}

void SPlayerTask::ModOfflineLose(int32_t exp, int32_t money) {
    ModTaskVal(kValOfflineExpLost, uint32_t(exp));
    ModTaskVal(kValOfflineMoneyLost, uint32_t(money));
}

// With both sums at 0 the next partial day is paid in full.
void SPlayerTask::ClearOfflineLose() {
    ChgTaskVal(kValOfflineExpLost, 0);
    ChgTaskVal(kValOfflineMoneyLost, 0);
}

// Works out the award without changing any state: whole days at the full rate, then at most one
// partial day reduced by the recorded losses. With 200000 seconds, a limit of 7 days, 1000 exp a
// day and 300 lost, two whole days give 2000, the partial one 700, so 2700 exp over 3 days.
SPlayerTask::SOfflineGain SPlayerTask::CalcTaskOfflineBaseGain() const {
    SOfflineGain gain;
    const SPlayer* player = Player();
    const int64_t maxDays = OfflineCfg(kOfflineBackMaxDay);
    if (player == nullptr || maxDays < 1) return gain;
    struct tm date {};
    const int32_t hour = std::clamp(SPlayerCommonVar(kPlayerDayTaskHour), 0, 23);
    const int64_t d = int64_t{STaskTimeObj::FixPointDayTime(SUnixTimeStamp(), hour, date)} -
                      int64_t{player->GetAccOfflineTime()};
    // The stored offline time is not before the day's fixed point, so there is nothing to pay yet.
    if (d <= 0) return gain;
    int64_t days = std::min<int64_t>(d / kDaySeconds, maxDays);
    const int64_t e = OfflineDayCol(player->GetLevel(), kTaskRwdWtOfflineExp);
    const int64_t g = OfflineDayCol(player->GetLevel(), kTaskRwdWtOfflineGold);
    int64_t exp = e * days, money = g * days;
    // Skipped when the whole days already reach the limit. The floor at 0 confines the losses to
    // this one day: a loss above the daily rate does not eat into the whole days.
    if (d % kDaySeconds != 0 && days < maxDays) {
        exp += std::max<int64_t>(e - int64_t{GetTaskVal(kValOfflineExpLost)}, 0);
        money += std::max<int64_t>(g - int64_t{GetTaskVal(kValOfflineMoneyLost)}, 0);
        ++days;
    }
    gain.exp = STaskAmount(exp);
    gain.money = STaskAmount(money);
    gain.days = int32_t(days);
    return gain;
}

// The premium price is the configured per-mille cost times the share that money has in the largest
// possible award. A cost of 50000 with 3000 out of 7000 gives 21428, then 21.
int32_t SPlayerTask::CalcGainTaskOfflineCostIB(int32_t money) const {
    const SPlayer* player = Player();
    const int64_t maxDays = OfflineCfg(kOfflineBackMaxDay);
    if (player == nullptr || money < 1 || maxDays < 1) return 0;
    const int64_t full = OfflineDayCol(player->GetLevel(), kTaskRwdWtOfflineGold) * maxDays;
    if (full < 1) return 0;
    // At least 1, so a small award is not priced at 0 by the divisions.
    return std::max(STaskAmount(int64_t{OfflineCfg(kOfflineBackIBCost)} * money / full / kPerMille), 1);
}

// Fixes the award in the two members; later requests pay from these and do not calculate it again.
// The client gets both offers, plain and premium, with their prices.
void SPlayerTask::Online() {
    SPlayer* player = Player();
    if (player == nullptr || SIsEnableGlobalFuncSwitch(kSwitchOfflineBack) == 0) return;
    const SOfflineGain gain = CalcTaskOfflineBaseGain();
    m_OfflineExp = uint32_t(gain.exp);
    m_OfflineMoney = uint32_t(gain.money);
    const int32_t ibGain = OfflineCfg(kOfflineBackIBExp);
    const int32_t ibExp = ibGain > 0 ? STaskAmount(int64_t{gain.exp} * ibGain / 100) : gain.exp;
    // ReqGainOfflineAward charges by the same formula; keep the two alike or the price shown and
    // the price taken will differ.
    const int32_t moneyCost = STaskAmount(int64_t{OfflineCfg(kOfflineBackGoldCost)} * gain.exp / kPerMille);
    SSendClientCall(m_PlayerIndex, "SyncTaskOff", gain.exp, ibExp, gain.money, moneyCost,
                    CalcGainTaskOfflineCostIB(gain.money), gain.days);
}

// Mode 0 pays with money and is settled at once. Mode 1 only starts a premium payment, whose
// outcome comes back through OnGainTaskOfflineResult. A stored experience of 0 means there is
// nothing to claim or it was claimed before.
void SPlayerTask::ReqGainOfflineAward(int32_t mode) {
    SPlayer* player = Player();
    if ((mode != 0 && mode != 1) || player == nullptr || !player->IsValid() ||
        SIsEnableGlobalFuncSwitch(kSwitchOfflineBack) == 0 || m_OfflineExp == 0)
        return;
    SWPlayerIBAgent& agent = player->GetIBAgent();
    if (mode == 1) {
        if (m_OfflineMoney > 0)
            agent.ReqGainTaskOffAwardOp(CalcGainTaskOfflineCostIB(int32_t(m_OfflineMoney)), 1);
        return;
    }
    // The award bought by a premium payment still pending is not sold a second time for money.
    if (agent.GetOpKind() == kIBOpGainTaskOffAward) return;
    const int32_t cost = STaskAmount(int64_t{OfflineCfg(kOfflineBackGoldCost)} * m_OfflineExp / kPerMille);
    if (cost > player->GetItemList().GetItemboxMoney()) return;
    // Payment comes before the award. If it fails, the stored amounts stay and the player can ask
    // again.
    if (player->Pay(cost, kCostReasonOffline, 0)) return DoGainOfflineAward(0);
    char line[128];
    std::snprintf(line, sizeof line, "ReqGainOfflineAward Failed, because cost gold failed ! Cost Gold:%d",
                  cost);
    SSysDbgLog(line, kSysLogServer, kSysLevelWarning, kSysLogNoDb);
}

// A failed payment leaves the stored award untouched for another request.
void SPlayerTask::OnGainTaskOfflineResult(uint32_t success, int32_t mode) {
    if (success != 0) DoGainOfflineAward(mode);
}

void SPlayerTask::DoGainOfflineAward(int32_t mode) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    int64_t exp = m_OfflineExp;
    const int32_t ibGain = OfflineCfg(kOfflineBackIBExp);
    // The premium rise is a percentage of the whole, not an extra: 2700 at 150 becomes 4050. Below
    // 1 it is ignored, as in Online.
    if (mode == 1 && ibGain >= 1) exp = exp * ibGain / 100;
    const int32_t given = STaskAmount(exp);
    player->GetExp().AddExp(given, kExpReasonOffline, 0, 1);
    // Money belongs to the premium mode; mode 0 gives experience alone and its money share lapses
    // with the reset below.
    const int32_t money = mode == 1 ? int32_t(m_OfflineMoney) : 0;
    if (money > 0) player->Earn(money, kEarnReasonOffline, 0, 1);
    // Ends the claim: ReqGainOfflineAward refuses while the stored experience is 0.
    m_OfflineExp = m_OfflineMoney = 0;
    SSendClientCall(m_PlayerIndex, "GainTaskOffSuc", given, money);
}

// The kill award and the activity window.

void SPlayerTask::ReqGainKillAward(int32_t kind) {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    const int32_t status = SPlayerCommonVar(kPlayerCommonKillRewardBuff);
    // A configured status below 1 switches the kill award off. The kind, 0 or 1, is handed on to
    // the status as a parameter.
    if ((kind != 0 && kind != 1) || body == nullptr || status < 1) return;
    body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, uint32_t(kind), 0, nullptr, 0,
                                    0, kStatusPersistKeep);
}

void SPlayerTask::SyncActivityEnter(int32_t a) {
    SSendClientCall(m_PlayerIndex, "EA", a);
}

void SPlayerTask::UpdateActivity(int32_t a, int32_t b) {
    SSendClientCall(m_PlayerIndex, "UpdA", a, b);
}

void SPlayerTask::SyncActivity(int32_t a, int32_t b, int32_t c) {
    SSendClientCall(m_PlayerIndex, "SynA", a, b, c);
}
