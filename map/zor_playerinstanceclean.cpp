/*
 * Runs a timed sweep: a player pays for a number of instance runs at once, waits out their time
 * and then gets the rewards without playing them. ReqStartInstClean checks and charges,
 * DoStartInstClean fills the sweep fields, and Active polls the clock until DoFinishInstClean pays
 * out; a player may also pay to finish early or stop for a share of the experience. Payments in IB
 * are answered through OnInstanceCleanResult and OnFshInstanceCleanResult, and m_PendingPay holds
 * back other requests until then. The reward code reads the sweep fields, so they are cleared only
 * after it has run.
 */
#include "map/zor_playerinstanceclean.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_dropitemtemplate.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_instancecleancfg.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_playerinstancechoicer.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerexp.h"
#include "player/zor_playerfatigue.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayerantienthral.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayeribagent.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "social/zor_wplayerrankagent.h"
#include "task/zor_playersigngup.h"

namespace {

// Map categories from which no sweep starts.
constexpr int32_t kNoSweepCates[] = {6, 7, 10};
constexpr int32_t kFightValScore = 1;
constexpr int32_t kReasonPay = 257;
constexpr int32_t kReasonAward = 260;
constexpr int32_t kAddReason = 13;

// Missing and invalid players both come back as null, so one test covers both. The methods look
// the player up again by index at each call and keep no pointer between calls.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Saturates instead of wrapping: a 64-bit product of 3000000000 becomes 2147483647, so a huge
// price or duration stays huge and never turns negative.
int32_t Clamp32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// Without a configuration a setting reads 0, which the buff code below takes as "no buff".
int32_t CfgInt(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerInstClean, key) : 0;
}

// The item a setting names; false when it is unset or does not parse.
bool CfgItem(int key, SItemTemplateId& item) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr && SItemTemplateStr2Id(cfg->GetStr(kPlayerInstClean, key), item);
}

void Log(const std::string& text) {
    SSysDbgLog((text + "\n").c_str(), kSysLogInstance, kSysLevelInfo, kSysLogToDb);
}

std::string ItemText(const SItemTemplateId& item) {
    return std::to_string(item.genre) + "," + std::to_string(item.detailType) + "," +
           std::to_string(item.particular) + "," + std::to_string(item.level);
}

// The sweep rule row of a template; invalid for a bad template, rule 0 or a missing row.
SInstanceCleanCfgQueryer RuleRow(uint32_t templateId) {
    // The column is looked up by name on the first call only and kept for later ones.
    static const int32_t kRuleCol = SMapTplCol("map_instanceclean_rule");
    const SMapTemplateQueryer row(templateId);
    const int32_t rule = templateId >= 1 && row.IsValid() ? row.GetInt(kRuleCol) : 0;
    return SInstanceCleanCfgQueryer(rule > 0 ? uint32_t(rule) : 0);
}

// A cell of the template's rule for a level and type; 0 when any of them is out of range.
int32_t RuleInt(uint32_t templateId, int32_t lv, int32_t type, int32_t field) {
    // The range test comes before the column is computed, so SInstCleanCol gets only levels 0 to 2
    // and types 0 or 1. Callers see 0 for a refused cell: not enabled, no cost, no experience.
    if (lv < 0 || lv > 2 || type < 0 || type > 1) return 0;
    const SInstanceCleanCfgQueryer row = RuleRow(templateId);
    return row.IsValid() ? row.GetInt(SInstCleanCol(lv, type, field)) : 0;
}

// The description item of an item id text; null when it is empty or there is no item module.
SItem* DescItem(const char* text) {
    SItemMgr* items = SGetItemMgr();
    return items != nullptr && text != nullptr && text[0] != '\0' ? items->GetDescItemByItemIdStr(text) : nullptr;
}

SItem* CfgDescItem(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? DescItem(cfg->GetStr(kPlayerInstClean, key)) : nullptr;
}

// Bound and unbound IB count as one purse. The first term is widened so that the sum is made in 64
// bits and cannot overflow.
int64_t IBBalance(const SPlayer& player) {
    return int64_t{player.GetSyncAttr(kSyncIB)} + player.GetSyncAttr(kSyncBindIB);
}

}  // namespace

// The pending payment fields are reset here and not in ClearInstCleanInfo, which clears the sweep
// alone and also runs when a sweep ends.
void SPlayerInstanceClean::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    ClearInstCleanInfo();
    m_PendingPay = kPayNone;
    m_PendingFshItems = 0;
}

// Level and type go to -1 because 0 is a valid value for both. With these values IsInstCleaning
// returns 0.
void SPlayerInstanceClean::ClearInstCleanInfo() {
    m_CleanMapTmpId = 0;
    m_CleanLv = -1;
    m_CleanType = -1;
    m_CleanCnt = 0;
    m_ExpItemCnt = 0;
    m_CleanStartTime = 0;
    m_CleanDuration = -1;
}

// There is no separate running flag: the state follows from the fields, so a sweep read from the
// saved record is recognised the same way as one just started. The duration is not part of the
// test.
int32_t SPlayerInstanceClean::IsInstCleaning() const {
    return m_CleanMapTmpId != 0 && m_CleanLv >= 0 && m_CleanLv <= 2 && m_CleanType != -1 && m_CleanCnt >= 1 &&
                   m_CleanStartTime != 0
               ? 1
               : 0;
}

// Seconds left, at 0 or below once the time is over. With a duration of 600, 200 seconds after the
// start give 400 and 650 seconds give -50; the subtraction is in 64 bits so that it can go
// negative. Without a sweep the result is 0 as well, so callers check IsInstCleaning first.
int32_t SPlayerInstanceClean::CalcInstCleanResidueTime() const {
    if (IsInstCleaning() == 0) return 0;
    return Clamp32(int64_t{m_CleanDuration} - (int64_t{SUnixTimeStamp()} - m_CleanStartTime));
}

// Started minutes count as full ones, and the setting is a price in tenths of an item per minute.
// For 601 seconds left and a setting of 5: (601 + 59) / 60 = 11 minutes, 11 * 5 / 10 = 5 items.
// The lower bound of 1 also covers a sweep whose time is already over.
int32_t SPlayerInstanceClean::CalcSpeedFshCleanNeedItemCnt() const {
    const int64_t minutes = (int64_t{CalcInstCleanResidueTime()} + 59) / 60;
    return std::max(Clamp32(minutes * GetInstCleanFshExchangeCfg() / 10), 1);
}

void SPlayerInstanceClean::OpenInstClean() const {
    if (LivePlayer(m_PlayerIndex) != nullptr) SSendClientCall(m_PlayerIndex, "OpenIC");
}

// The level is added to the first key, so the settings for member levels 0, 1 and 2 must stay
// consecutive.
int32_t SPlayerInstanceClean::GetInstCleanMemAddExpPro(int32_t memberLv) {
    // An unset percent reads -1; a bonus never takes experience away.
    return memberLv >= 0 && memberLv <= 2 ? std::max(CfgInt(kPlayerInstCleanMemberAddExp0 + memberLv), 0) : 0;
}

int32_t SPlayerInstanceClean::GetInstCleanFshExchangeCfg() {
    return CfgInt(kPlayerInstCleanFshMinuteCost);
}

SItem* SPlayerInstanceClean::GetInstCleanFshItem() {
    return CfgDescItem(kPlayerInstCleanFshItem);
}

SItem* SPlayerInstanceClean::GetInstCleanAddExpProItem() {
    return CfgDescItem(kPlayerInstCleanAddExpItem);
}

// ---- the sweep table

int32_t SPlayerInstanceClean::GetInstCleanCostMoney(uint32_t templateId, int32_t lv, int32_t type) {
    // One cost cell per level and type, for a single run. The type decides the currency: callers
    // charge it as IB for kTypeIB and as money for kTypeMoney.
    return RuleInt(templateId, lv, type, kInstCleanCost);
}

int32_t SPlayerInstanceClean::GetInstCleanCostTime(uint32_t templateId, int32_t lv, int32_t type) {
    // Seconds for one run; callers multiply by the run count.
    return RuleInt(templateId, lv, type, kInstCleanTime);
}

int32_t SPlayerInstanceClean::GetInstCleanNeedFightVal(uint32_t templateId, int32_t lv, int32_t type) {
    return RuleInt(templateId, lv, type, kInstCleanFightVal);
}

// Experience of one run: the rule's factor is in tenths of the map's base experience, so a factor
// of 15 on a base of 1000 gives 1500. A level out of range already reads as factor 0 and returns
// before a column name is built from it.
int32_t SPlayerInstanceClean::GetInstCleanGainExp(uint32_t templateId, int32_t lv, int32_t type) {
    const int32_t factor = RuleInt(templateId, lv, type, kInstCleanExpCfg);
    if (factor == 0) return 0;
    const int32_t base = SMapTemplateQueryer(templateId).GetInt(SMapTplLvCol("map_instance_base_exp_%d", lv));
    return Clamp32(int64_t{factor} * base / 10);
}

// The finishing status belongs to the level, not to the payment type, and is read from the type 0
// cells for both.
int32_t SPlayerInstanceClean::GetInstCleanFshStatusId(uint32_t templateId, int32_t lv) {
    return RuleInt(templateId, lv, 0, kInstCleanFshStatus);
}

// Like the finishing status, the enable cell is read under type 0 whatever type is asked for.
int32_t SPlayerInstanceClean::CanCleanInstanceLv(uint32_t templateId, int32_t lv) {
    return RuleInt(templateId, lv, 0, kInstCleanEnable);
}

// The range is tested here again because the cell is a text and does not go through RuleInt. Award
// k lies k columns after the first one, so the award columns must be consecutive.
SItem* SPlayerInstanceClean::GetInstCleanGainItem(uint32_t templateId, int32_t lv, int32_t type, int32_t k) {
    if (lv < 0 || lv > 2 || type < 0 || type > 1 || k < 0 || k >= kInstCleanAwardNum) return nullptr;
    const SInstanceCleanCfgQueryer row = RuleRow(templateId);
    return row.IsValid() ? DescItem(row.GetStr(SInstCleanCol(lv, type, kInstCleanAwardItem + k))) : nullptr;
}

// ---- starting

int32_t SPlayerInstanceClean::ChkInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count,
                                           int32_t expItemCnt) const {
    // Only checks and changes nothing. The first condition that fails decides the code returned,
    // so moving a test changes the reason given when several fail together.
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SMapSet* maps = SGetMapSet();
    // Bounds come first, since the checks below index tables with the level and type and multiply
    // by the count. At most one experience item may be used per run.
    if (player == nullptr || maps == nullptr || templateId < 1 || lv < 0 || lv > 2 || type < 0 || type > 1 ||
        count < 1 || count > kMaxRuns || expItemCnt < 0 || expItemCnt > count ||
        CanCleanInstanceLv(templateId, lv) == 0 || player->GetMap() == nullptr)
        return kCleanInvalid;
    // The category is that of the map the player stands on now, not of the instance to be swept.
    for (int32_t cate : kNoSweepCates) {
        if (player->GetMap()->IsCate(cate) != 0) return kCleanWrongMap;
    }
    if (IsInstCleaning() != 0) return kCleanRunning;
    if (player->GetLevel() < maps->GetInstanceMinLv(templateId, lv)) return kCleanLowLevel;
    if (player->GetRankAgent().GetScore(kFightValScore) < GetInstCleanNeedFightVal(templateId, lv, type))
        return kCleanLowFightVal;
    // The price of all runs in 64 bits, compared with the purse that the type names.
    const int64_t price = int64_t{GetInstCleanCostMoney(templateId, lv, type)} * count;
    if (type == kTypeIB && IBBalance(*player) < price) return kCleanNoIB;
    if (type == kTypeMoney && player->GetItemList().GetItemboxMoney() < price) return kCleanNoMoney;
    if (player->GetFatigue().GetTotal() < int64_t{maps->GetFatigueCost(templateId, lv)} * count)
        return kCleanNoFatigue;
    const SPlayerInstanceChoicer& choicer = player->GetInstanceChoicer();
    // The whole batch must fit in what is left: with a limit of 5 and 3 entries made, a count of 2
    // passes and 3 is refused.
    const int32_t limit = choicer.GetEnterTimesLimit(templateId, lv);
    // A limit of 0 or less is no limit.
    if (limit > 0 && count > limit - choicer.GetEnterTimes(templateId, lv)) return kCleanOverLimit;
    // The item setting matters only when experience items are used; a sweep without them starts
    // even if the setting is unset.
    SItemTemplateId item;
    if (expItemCnt > 0 && !CfgItem(kPlayerInstCleanAddExpItem, item)) return kCleanInvalid;
    if (expItemCnt > 0 && player->GetItemList().CountItemInBox(item.genre, item.detailType, item.particular,
                                                               item.level) < expItemCnt)
        return kCleanNoExpItem;
    // Two free places per run are asked for, so 3 runs need 6. The bag may fill up again during
    // the wait; GiveAwardItem deals with that when the rewards come.
    if (player->GetItemList().GetRoomSize(0, 3) < 2 * count) return kCleanNoRoom;
    return kCleanOk;
}

void SPlayerInstanceClean::ReqStartInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count,
                                             int32_t expItemCnt) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    // The pending test is needed beside the check: during an IB payment the sweep fields are still
    // empty, so IsInstCleaning would let a second start through.
    if (player == nullptr || ChkInstClean(templateId, lv, type, count, expItemCnt) != kCleanOk ||
        SIsEnableGlobalFuncSwitch(kFuncSwitch) == 0 || m_PendingPay != kPayNone)
        return;
    SItemTemplateId item;
    // The experience items are taken before the price is paid. A payment that fails afterwards
    // therefore has to hand them back.
    if (expItemCnt > 0) {
        if (!CfgItem(kPlayerInstCleanAddExpItem, item))
            return Log("ReqStartInstClean Failed, because UseItem is invalid!");
        if (!player->GetItemList().RmvInItemBox(item.genre, item.detailType, item.particular, item.level,
                                                expItemCnt, -1, 29, 284, 0))
            return Log("ReqStartInstClean Failed, because cost item failed ! ItemTmpId:" + ItemText(item) +
                       " Count:" + std::to_string(expItemCnt));
    }
    // A money sweep is charged inside DoStartInstClean and starts at once; an IB sweep starts only
    // when the payment is answered.
    if (type != kTypeIB) return DoStartInstClean(templateId, lv, type, count, expItemCnt);
    const int64_t price = int64_t{GetInstCleanCostMoney(templateId, lv, kTypeIB)} * count;
    // The request carries the price as a 32-bit number, so a larger one is refused here rather
    // than cut. A price of 0 or less also starts no IB sweep, and the items taken above go back.
    if (price <= 0 || price > IBBalance(*player) || price > INT32_MAX) {
        if (expItemCnt > 0) GiveBack(item, expItemCnt);
        return;
    }
    // Pending before the request: a payment that ends at once answers inside it.
    m_PendingPay = kPayStart;
    if (player->GetIBAgent().ReqInstanceCleanOp(int32_t(price), templateId, lv, kTypeIB, count, expItemCnt) ==
        0) {
        // A return of 0 means that the request was not taken, so the flag is lifted again and the
        // start undone; otherwise the flag would block later starts and stops.
        m_PendingPay = kPayNone;
        if (expItemCnt > 0) GiveBack(item, expItemCnt);
    }
}

// The sweep's parameters travel with the payment and come back here, as the members hold nothing
// about it until it starts. The flag is lifted on success and failure alike, and a failed payment
// returns the experience items.
void SPlayerInstanceClean::OnInstanceCleanResult(uint32_t ok, uint32_t templateId, int32_t lv, int32_t type,
                                                 int32_t count, int32_t expItemCnt) {
    m_PendingPay = kPayNone;
    if (ok != 0) return DoStartInstClean(templateId, lv, type, count, expItemCnt);
    SItemTemplateId item;
    if (expItemCnt > 0 && CfgItem(kPlayerInstCleanAddExpItem, item)) GiveBack(item, expItemCnt);
}

// Common end of both ways to start. IB has been paid by now, while money is paid here, before
// anything else changes, so that a failed payment has only the experience items to undo.
void SPlayerInstanceClean::DoStartInstClean(uint32_t templateId, int32_t lv, int32_t type, int32_t count,
                                            int32_t expItemCnt) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SMapSet* maps = SGetMapSet();
    if (player == nullptr || maps == nullptr) return;
    if (type == kTypeMoney) {
        const int32_t price = Clamp32(int64_t{GetInstCleanCostMoney(templateId, lv, kTypeMoney)} * count);
        if (price > 0 && !player->Pay(price, kReasonPay, 0)) {
            Log("DoStartInstClean Failed, because cost gold failed ! Cost Gold:" + std::to_string(price) +
                " CleanMapId:" + std::to_string(templateId) + " CleanLv:" + std::to_string(lv));
            SItemTemplateId item;
            if (expItemCnt > 0 && CfgItem(kPlayerInstCleanAddExpItem, item)) GiveBack(item, expItemCnt);
            return;
        }
    }
    const int64_t fatigue = int64_t{maps->GetFatigueCost(templateId, lv)} * count;
    // The cost is booked as a negative change of the given fatigue.
    if (fatigue > 0) player->GetFatigue().ModGiven(-Clamp32(fatigue));
    SPlayerInstanceChoicer& choicer = player->GetInstanceChoicer();
    // Each run counts as one entry: a count of 3 calls OnEnterMap three times. Entries are used up
    // at the start, and stopping early does not give them back.
    if (choicer.GetEnterTimesLimit(templateId, lv) > 0) {
        for (int32_t i = 0; i < count; ++i) choicer.OnEnterMap(templateId, lv);
    }
    // The fields must all be set before SetDirtyFlag and SendState, since the saved record and the
    // client message are built from them.
    m_CleanMapTmpId = templateId;
    m_CleanLv = lv;
    m_CleanCnt = count;
    m_CleanType = type;
    m_ExpItemCnt = expItemCnt;
    m_CleanStartTime = SUnixTimeStamp();
    // Time for the whole batch: 120 seconds per run and 3 runs give 360. The rewards come together
    // at the end, not run by run.
    m_CleanDuration = Clamp32(int64_t{GetInstCleanCostTime(templateId, lv, type)} * count);
    if (const int32_t buff = CfgInt(kPlayerInstCleanBuff); buff > 0) player->AddStatus(uint32_t(buff));
    SetDirtyFlag();
    SendState("StartICSuc");
}

// The end is found by polling: a sweep finishes at the first call after its time is over. As the
// start is an absolute time, the wait also goes on while nothing calls this. With the switch off a
// finished sweep stays as it is until the switch is on again.
void SPlayerInstanceClean::Active() {
    // A sweep waiting for its finishing payment completes through the payment's answer.
    if (SIsEnableGlobalFuncSwitch(kFuncSwitch) == 0 || IsInstCleaning() == 0 || m_PendingPay != kPayNone)
        return;
    if (CalcInstCleanResidueTime() <= 0) DoFinishInstClean();
}

// ---- finishing and stopping

int32_t SPlayerInstanceClean::ChkSpeedInstClean() const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return kCleanInvalid;
    if (IsInstCleaning() == 0) return kCleanNotRunning;
    const int32_t need = CalcSpeedFshCleanNeedItemCnt();
    if (need < 1) return kCleanInvalid;
    SItemTemplateId item;
    const int32_t have =
        CfgItem(kPlayerInstCleanFshItem, item)
            ? player->GetItemList().CountItemInBox(item.genre, item.detailType, item.particular, item.level)
            : 0;
    // Each missing item can be replaced by one IB: with 5 needed and 3 in the bag, a balance of 2
    // is enough.
    return have >= need || need - have <= IBBalance(*player) ? kCleanOk : kCleanCannotFinish;
}

void SPlayerInstanceClean::ReqSpeedFshInstClean() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr || ChkSpeedInstClean() != kCleanOk || SIsEnableGlobalFuncSwitch(kFuncSwitch) == 0 ||
        m_PendingPay != kPayNone)
        return;
    // The need is worked out anew here and falls as time passes. Items are used first and IB
    // covers the rest: need 5 and have 3 give use 3 and missing 2, while need 5 and have 8 give
    // use 5 and missing -3, so nothing is left to pay.
    const int32_t need = CalcSpeedFshCleanNeedItemCnt();
    SItemTemplateId item;
    const bool hasItem = CfgItem(kPlayerInstCleanFshItem, item);
    const int32_t have = hasItem ? player->GetItemList().CountItemInBox(item.genre, item.detailType,
                                                                        item.particular, item.level)
                                 : 0;
    const int32_t missing = need - have;
    if (missing > 0 && missing > IBBalance(*player)) return;
    const int32_t use = std::min(need, have);
    if (use > 0 && !player->GetItemList().RmvInItemBox(item.genre, item.detailType, item.particular,
                                                       item.level, use, -1, 30, 285, 0))
        return Log("Speed Fsh InstClean Failed, because cost item failed ! ItemTmpId:" + ItemText(item) +
                   " Count:" + std::to_string(use));
    // Items alone covered the price, so the sweep finishes without a payment.
    if (missing <= 0) return DoFinishInstClean();
    // Both fields are set before the request, because its answer may arrive inside the call. The
    // item count is remembered so that a failed payment can return exactly what was taken.
    m_PendingPay = kPayFinish;
    m_PendingFshItems = std::max(use, 0);
    if (player->GetIBAgent().ReqFshInstanceCleanOp(missing) == 0) {
        Log("Speed Fsh InstClean Failed, because cost ib failed ! Cost IB:" + std::to_string(missing));
        // A request that was not taken goes the same way as a refused payment: the flag is lifted
        // and the items return.
        OnFshInstanceCleanResult(0);
    }
}

// The pending fields are copied and cleared before anything else, so the sweep ends with no
// payment open. On failure the sweep keeps running and ends by time or by another request.
void SPlayerInstanceClean::OnFshInstanceCleanResult(uint32_t ok) {
    m_PendingPay = kPayNone;
    const int32_t taken = m_PendingFshItems;
    m_PendingFshItems = 0;
    if (ok != 0) return DoFinishInstClean();
    SItemTemplateId item;
    if (taken > 0 && CfgItem(kPlayerInstCleanFshItem, item)) GiveBack(item, taken);
}

// Rewards, completions and the status are all taken from the sweep fields, so ClearInstCleanInfo
// has to stay behind them. Without a valid player it returns at once and the sweep remains to be
// finished later.
void SPlayerInstanceClean::DoFinishInstClean() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    int32_t exp = 0;
    DoInstCleanAward(exp, 0);
    // The runs count as completions, so a sweep moves the completion count just as playing the
    // instance does.
    player->GetInstanceChoicer().OnGameEnd(m_CleanMapTmpId, m_CleanLv, m_CleanCnt);
    if (const int32_t buff = CfgInt(kPlayerInstCleanBuff); buff > 0)
        player->RmvStatusByTpltId(uint32_t(buff));
    const int32_t status = GetInstCleanFshStatusId(m_CleanMapTmpId, m_CleanLv);
    // The status is tied to the player's body and is skipped when there is none; the sweep still
    // ends normally. The run count is passed along with it.
    if (SNpc* body = player->GetNpc(); status > 0 && body != nullptr)
        body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, uint32_t(m_CleanCnt), 0,
                                        nullptr, 0, 0, kStatusPersistKeep);
    ClearInstCleanInfo();
    SetDirtyFlag();
    SSendClientCall(m_PlayerIndex, "FshIC", exp);
}

// Refused while a payment is open: a stop would clear the sweep that the finishing payment's
// answer is about to complete.
void SPlayerInstanceClean::ReqStopInstClean() {
    if (IsInstCleaning() != 0 && SIsEnableGlobalFuncSwitch(kFuncSwitch) != 0 && m_PendingPay == kPayNone)
        DoStopInstClean();
}

// Gives the share of experience earned so far, but no items, completions or finishing status. The
// price, fatigue and entries spent at the start are not returned.
void SPlayerInstanceClean::DoStopInstClean() {
    int32_t exp = 0;
    // Must come before the fields are cleared, as the share is worked out from them.
    DoInstCleanAward(exp, 1);
    ClearInstCleanInfo();
    if (SPlayer* player = LivePlayer(m_PlayerIndex); player != nullptr) {
        if (const int32_t buff = CfgInt(kPlayerInstCleanBuff); buff > 0)
            player->RmvStatusByTpltId(uint32_t(buff));
    }
    SetDirtyFlag();
    SSendClientCall(m_PlayerIndex, "StopIC", exp);
}

// ---- rewards

void SPlayerInstanceClean::DoInstCleanAward(int32_t& exp, uint32_t partial) {
    // exp is written only once the amount is known; early returns leave it alone, which is why
    // callers start it at 0.
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    const SMapTemplateQueryer row(m_CleanMapTmpId);
    if (!row.IsValid())
        return Log("DoInstCleanAward Failed, because MapTmpId is invalid! MapTmpId:" +
                   std::to_string(m_CleanMapTmpId));
    const int64_t per = GetInstCleanGainExp(m_CleanMapTmpId, m_CleanLv, m_CleanType);
    const int32_t member = player->GetDailySignup().GetMemberLevel();
    // The member bonus applies to the runs only, while each experience item adds one more run's
    // worth without bonus. With 3 runs, 2 items, 1000 per run and 10 percent: bonus 300, total (3
    // + 2) * 1000 + 300 = 5300.
    const int64_t bonus = int64_t{m_CleanCnt} * per * GetInstCleanMemAddExpPro(member) / 100;
    int64_t total = (int64_t{m_CleanCnt} + m_ExpItemCnt) * per + bonus;
    if (partial != 0) {
        // The share is counted in whole minutes, both rounded down. With 90 seconds per run and 3
        // runs, all is 270 / 60 = 4; a stop after 130 seconds has passed 2, so a total of 5300
        // gives 2650. A stop within the first minute gives 0.
        const uint32_t passed = (SUnixTimeStamp() - m_CleanStartTime) / 60;
        const int64_t all =
            int64_t{GetInstCleanCostTime(m_CleanMapTmpId, m_CleanLv, m_CleanType)} * m_CleanCnt / 60;
        // Keeps the division below from dividing by zero: a sweep of less than one minute in total
        // gives nothing when stopped.
        if (all < 1)
            return Log("DoInstCleanAward Failed, because nTotalMinute <= 0! PassMinute:" +
                       std::to_string(passed) + " CleanMapTmpId:" + std::to_string(m_CleanMapTmpId) +
                       " CleanLv:" + std::to_string(m_CleanLv) + " CleanType:" + std::to_string(m_CleanType) +
                       " CleanCnt:" + std::to_string(m_CleanCnt));
        // A stop after the waiting time gives no more than the whole sweep; 128 bits hold the
        // product of minutes and experience.
        total = int64_t(__int128{std::min<int64_t>(passed, all)} * Clamp32(total) / all);
    }
    exp = Clamp32(total);
    if (exp != 0) {
        static const int32_t kParentCol = SMapTplCol("map_parent_id");
        // Experience is booked under the parent map when the template has one, otherwise under the
        // template itself.
        const int32_t parent = row.GetInt(kParentCol);
        player->GetExp().AddExp(exp, kExpReasonInstance, parent != 0 ? parent : int32_t(m_CleanMapTmpId), 1);
    }
    // A stopped sweep ends here, with experience only; items are for a completed one.
    if (partial != 0) return;
    static const int32_t kBossCol = SMapTplCol("map_ef_bossid");
    const uint32_t boss = uint32_t(row.GetInt(kBossCol));
    const SDropRulesMgr* drops = SGetDropRulesMgr();
    const bool halved = player->GetAntienthral().GetState() == 1;
    // Every run makes its own rolls, as separate visits would. The first part is the boss's drop,
    // the second the fixed awards of the sweep rule.
    for (int32_t run = 0; run < m_CleanCnt; ++run) {
        uint32_t moneyRule = 0, itemRule = 0, money2Rule = 0;
        int32_t moneyCount = 0, itemCount = 0, money2Count = 0;
        const SDropItemRule* rule = nullptr;
        // Of the rules filled in here only the item rule is used; the money rules and the counts
        // give nothing in a sweep.
        if (boss != 0 && SNpcSet::RandomDropRule(boss, m_CleanLv, moneyRule, itemRule, money2Rule, moneyCount,
                                                 itemCount, money2Count))
            rule = itemRule != 0 && drops != nullptr ? drops->GetDropItemRule(itemRule) : nullptr;
        if (rule != nullptr) {
            // One roll serves the whole rule, and a row matches when low < roll <= high. With rows
            // 0 to 3000 and 3000 to 10000, a roll of 3000 takes the first and 3001 the second.
            const int32_t roll = SLogicRand(10000);
            for (int32_t r = 0; r < rule->GetRowNum(); ++r) {
                if (!(rule->GetInt(r, kDropItemWeightLow) < roll &&
                      roll <= rule->GetInt(r, kDropItemWeightHigh)))
                    continue;
                // The half chance is rolled only after a row has matched. On a miss the scan goes
                // on, and where the ranges do not overlap no other row matches, so the rule drops
                // nothing in this run.
                if (halved && !SLogicRandPercent(50)) continue;
                if (const SItemTemplateId* id = rule->GetTemplateId(r)) GiveAwardItem(*id);
                // The first row that gets here ends the scan, so the rule gives at most one item
                // per run.
                break;
            }
        }
        // Unlike the drop rows, these awards are rolled independently, so one run may give several
        // or none. An item text that does not parse or a chance of 0 or less skips the award.
        for (int32_t k = 0; k < kInstCleanAwardNum; ++k) {
            const SInstanceCleanCfgQueryer cfg = RuleRow(m_CleanMapTmpId);
            SItemTemplateId item;
            const int32_t chance = cfg.GetInt(SInstCleanCol(m_CleanLv, m_CleanType, kInstCleanAwardPro + k));
            if (!SItemTemplateStr2Id(
                    cfg.GetStr(SInstCleanCol(m_CleanLv, m_CleanType, kInstCleanAwardItem + k)), item) ||
                chance <= 0 || SLogicRand(100) > chance)
                continue;
            GiveAwardItem(item);
        }
    }
}

void SPlayerInstanceClean::GiveAwardItem(const SItemTemplateId& item) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    // Room is tested for each item, as earlier awards of the same sweep may have filled the bag.
    // With none left the item is handed over as a gift instead of being lost.
    if (player->GetItemList().GetRoomSize(0, 3) < 1) return GiveBack(item, 1);
    if (!player->SysAddItem(item.genre, item.detailType, item.particular, item.level, 1, kAddReason,
                            kReasonAward, 0, 0, 0, 0, -1, -1, -1))
        Log("DoInstCleanAward Failed, because Add Item Failed! ItemTmpId:" + ItemText(item));
}

void SPlayerInstanceClean::GiveBack(const SItemTemplateId& item, int32_t count) const {
    // A gift: what the bag cannot take lies beside the player for him alone.
    if (SPlayer* player = LivePlayer(m_PlayerIndex))
        player->DoGiftItem(item.genre, item.detailType, item.particular, item.level, count, kReasonAward, 0,
                           0, -1, kAddReason);
}

// ---- persistence

void SPlayerInstanceClean::SendState(const char* name) const {
    // The client gets the seconds left, not the duration. The value can be negative for a sweep
    // that ran out before it was polled, and is 0 when none is running.
    SSendClientCall(m_PlayerIndex, name, m_CleanMapTmpId, m_CleanLv, m_CleanType, m_CleanCnt, m_ExpItemCnt,
                    m_CleanStartTime, CalcInstCleanResidueTime());
}

int32_t SPlayerInstanceClean::LoadFromBuff(const uint8_t* blob, int32_t length) {
    // An empty record is a success that leaves the fields as Init set them; a record shorter than
    // kSaveSize fails before anything is changed. Bytes beyond the known fields are not read.
    if (length <= 0) return 1;
    if (blob == nullptr || length < kSaveSize) return 0;
    SByteReader in(blob, size_t(length));
    // The order and widths here mirror WriteBuff, including the two bytes skipped at the front; a
    // change on one side needs the same change on the other.
    in.Skip(2).Read(m_CleanMapTmpId);
    m_CleanLv = in.I8();
    m_CleanType = in.I8();
    const uint16_t count = in.U16(), expItems = in.U16();
    in.Read(m_CleanStartTime);
    m_CleanCnt = count;
    m_ExpItemCnt = expItems;
    // The duration is not saved but worked out again from the sweep table, so a changed time in
    // the table also applies to a sweep already running. The map, level and type must have been
    // read before this.
    m_CleanDuration = Clamp32(int64_t{GetInstCleanCostTime(m_CleanMapTmpId, m_CleanLv, m_CleanType)} * count);
    if (SPlayer* player = LivePlayer(m_PlayerIndex); player != nullptr && IsInstCleaning() != 0) {
        // The buff is added again for a sweep still in progress; the finish or stop removes it.
        if (const int32_t buff = CfgInt(kPlayerInstCleanBuff); buff > 0) player->AddStatus(uint32_t(buff));
    }
    SendState("SyncISAll");
    return 1;
}

void SPlayerInstanceClean::WriteBuff(uint8_t* out) const {
    // Clears the buffer first so that the two skipped bytes are stored as 0.
    std::memset(out, 0, kSaveSize);
    SByteWriter(out, kSaveSize)
        .Skip(2)
        .Put(m_CleanMapTmpId)
        .I8(int8_t(m_CleanLv))
        .I8(int8_t(m_CleanType))
        .U16(uint16_t(m_CleanCnt))
        .U16(uint16_t(m_ExpItemCnt))
        .Put(m_CleanStartTime);
}

// No row, or a row without data, becomes length 0 and loads as a player without a sweep. Only a
// failed query or a record that is too short returns false.
bool SPlayerInstanceClean::OnLoadRet(IProcResult* result) {
    if (!SProcResultOk(result)) return false;
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetRowCount() > 0 ? result->GetData(0, 0, blob) : 0;
    return LoadFromBuff(blob, blob != nullptr ? int32_t(length) : 0) != 0;
}

// An idle state is written too, with map 0, which overwrites the record of a sweep that has ended.
bool SPlayerInstanceClean::Save(unsigned char* context, uint32_t contextLength) const {
    uint8_t blob[kSaveSize];
    WriteBuff(blob);
    return SQueueSetRoleData(m_PlayerIndex, "InstClean", blob, kSaveSize, context, contextLength);
}

// Called after the fields change at a start, finish or stop. Loading does not mark the part, since
// the fields then match what is stored.
void SPlayerInstanceClean::SetDirtyFlag() const {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBInstClean, 1);
}
