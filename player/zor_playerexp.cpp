/*
 * Turns experience gains into a stored total and levels, and keeps a second score built from
 * accumulated experience and money. AddExp applies the percentages and hands over to DirectAddExp,
 * which filters, records and stores the gain and may level up at once; ReqLevelUp and LevelUpTo
 * reach the same LevelUp by request or by target level. LevelUp spends m_Exp without publishing
 * it, so its callers compare the value before and after and call OnExpChanged. The second score is
 * only marked stale by a contribution, computed on the next GetHistroy and sent by SyncHistroy.
 */
#include "player/zor_playerexp.h"

#include <climits>
#include <cmath>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playerproto.h"
#include "player/zor_statusprobe.h"
#include "player/zor_wplayerdbmgr.h"
#include "server/zor_centershrdata.h"

namespace {

// Game-event log ids of the gain reasons; -1 logs nothing.
constexpr int32_t kReasonLogId[kExpReasonNum] = {4, 5, 6, 149, 150, 154, 229, -1};
constexpr int32_t kPercentNone = 100;
constexpr int32_t kCenterKillExpSlot = 1;
constexpr int32_t kCenterTaskExpSlot = 0;
constexpr int32_t kRankHistroy = 2;
constexpr int32_t kRankExp = 8;
constexpr int32_t kRankExtExp = 6;
constexpr int32_t kSavePartCommon = 16;
constexpr int32_t kSkillIdMax = 4000;

bool IsReason(int32_t reason) {
    return reason >= 0 && reason < kExpReasonNum;
}

// x ^ e with a negative or non-number x as 0 and a non-number result as 0.
double Power(int64_t x, float e) {
    const double r = std::pow(double(x > 0 ? x : 0), double(e));
    // A zero base with a negative exponent gives infinity, which passes here and is clamped in
    // CalcHistroy.
    return std::isnan(r) ? 0.0 : r;
}

}  // namespace

void SPlayerExp::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Exp = 0;
    // 100 is the neutral value, because AddExp multiplies by the percentage and divides by 100.
    for (int32_t& p : m_ExtPercent) p = kPercentNone;
    m_HistroyA = m_HistroyB = 0;
    m_HistroyChanged = m_HistroyStale = 0;
    m_Histroy = 0;
}

int32_t SPlayerExp::GetExtPercent(int32_t reason) const {
    return IsReason(reason) ? m_ExtPercent[reason] : 0;
}

void SPlayerExp::SetExtPercent(int32_t reason, int32_t percent) {
    if (IsReason(reason)) m_ExtPercent[reason] = percent;
}

// Only kill and task gains have a shared bonus; the other reasons get 0. A negative shared value
// counts as 0, so it cannot lower a gain.
int32_t SPlayerExp::GetGlobalExpExtPercentage(int32_t reason) {
    const int32_t slot = reason == kExpReasonKill   ? kCenterKillExpSlot
                         : reason == kExpReasonTask ? kCenterTaskExpSlot
                                                    : -1;
    if (slot < 0) return 0;
    const int32_t value = SGetCenterComShrData(slot);
    return value > 0 ? value : 0;
}

int32_t SPlayerExp::Profession() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    return body != nullptr ? body->GetProfession() : -1;
}

int32_t SPlayerExp::Series() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? player->GetSyncAttr(kSyncSeries) : -1;
}

void SPlayerExp::AddExp(int64_t amount, int32_t reason, int32_t logArg, int32_t applyBonus) {
    // A gain outside 1..kExpGainMax is dropped whole, not clamped.
    if (amount < 1 || amount > kExpGainMax || !IsReason(reason)) return;
    if (applyBonus != 0) {
        // The two percentages add up: 200 with 100 and a shared 20 becomes 200 * 120 / 100 = 240.
        const int64_t percent = int64_t{m_ExtPercent[reason]} + GetGlobalExpExtPercentage(reason);
        if (percent < 1) return;
        amount = amount * percent / 100;
        if (amount > INT32_MAX) return;
    }
    // The division truncates, so 1 at 50 percent becomes 0 and ends here.
    if (amount < 1) return;
    DirectAddExp(amount, reason, logArg);
}

// Repeats the range test on the filtered amount, since the filter may change it and LevelUpTo
// comes here without passing AddExp. The test against INT64_MAX - gained keeps the sum below from
// overflowing.
void SPlayerExp::DirectAddExp(int64_t amount, int32_t reason, int32_t logArg) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    const int64_t gained = player->GetAntienthral().FilterExpGain(amount);
    if (gained < 1 || gained > kExpGainMax || m_Exp > INT64_MAX - gained ||
        !player->IsActionEnabled(kActionExp))
        return;
    // Without a table the threshold reads -1 and each gain is logged. The reason is checked again
    // because this method accepts any value, and an invalid one must not index the array.
    if (gained >= SPlayerCommonVar(kPlayerLogExpAddAmount))
        SLogicLogHelper::LogPlayerExpEvent(m_PlayerIndex, int(gained),
                                           IsReason(reason) ? kReasonLogId[reason] : -1, logArg);
    // The guard creature gets the amount from before the filter; the statistics and the total
    // below use the filtered gain.
    player->GetCreatureList().ModGuardCreatureExp(amount);
    player->GetStat().AddExp(gained);
    SMap* map = player->GetMap();
    if (map != nullptr && (reason == kExpReasonKill || reason == kExpReasonInstance))
        map->AddGainedExp(gained);
    SWorldStatisticMgr* stats = SGetWorldStatistic();
    // For task gains logArg also goes to the world statistics, so it matters even when the gain is
    // too small to be logged.
    if (reason == kExpReasonTask && stats != nullptr) stats->TaskTotalChg(uint32_t(logArg), 1, int(gained));
    m_Exp += gained;
    // The full total is published before any level is paid for; the second call below follows only
    // if levelling changed it.
    OnExpChanged();
    const int64_t sent = m_Exp;
    // Below this level the player levels up without asking; from it on the experience piles up
    // until ReqLevelUp.
    if (player->GetLevel() < SPlayerCommonVar(kPlayerExpUserLvLevel)) {
        while (IsLvAvailable()) {
            const int64_t need = GetLvMaxExp();
            // One gain can pay for several levels: with 250 and costs of 100 and 120, two levels
            // pass and 30 remains. A cost below 1, as from a level without a row, stops the loop
            // instead of giving free levels.
            if (need < 1 || need > m_Exp) break;
            LevelUp(1);
        }
    }
    if (m_Exp != sent) OnExpChanged();
    SetExpRankScores();
}

// All or nothing: a cost above the total changes nothing and returns false. A cost of 0 succeeds
// and still publishes.
bool SPlayerExp::CostExp(int64_t amount) {
    if (amount < 0 || amount > m_Exp) return false;
    m_Exp -= amount;
    OnExpChanged();
    SetExpRankScores();
    return true;
}

void SPlayerExp::OnExpChanged() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (SCWPlayerShrData* shr = player->GetShrData()) {
        // The shared record holds 32-bit cells, so the total is split: 5000000000 is stored as
        // high 1 and low 705032704. A low half of 2147483648 or more is stored negative, and a
        // reader must cast it back to uint32_t before joining the halves.
        shr->ChgWorldShrIData(player_shrw_exp_lo, int32_t(uint32_t(uint64_t(m_Exp))));
        shr->ChgWorldShrIData(player_shrw_exp_hi, int32_t(m_Exp >> 32));
    }
    player->SyncExp();
    player->GetDBMgr().SetDirtyFlag(kSavePartCommon, 1);
}

void SPlayerExp::SetExpRankScores() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    player->GetRankAgent().SetHighRangeScore(kRankExp, m_Exp, -1, 0);
    player->GetRankAgent().SetHighRangeExtScore(kRankExtExp, m_Exp, -1, 0);
}

int64_t SPlayerExp::GetLvMaxExp() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return 0;
    const SPlayerLvCfgQueyer row = SGetPlayerLvCfg(Profession(), Series(), player->GetLevel());
    return row.IsValid() ? row.GetLvExp() : 0;
}

// The next level needs a row and the current one must be below the open maximum: with a maximum of
// 80, level 79 may rise and 80 may not.
bool SPlayerExp::IsLvAvailable(int32_t level) const {
    return SGetPlayerLvCfg(Profession(), Series(), level + 1).IsValid() &&
           level < SPlayerCommonVar(kPlayerOpenMaxLevel);
}

bool SPlayerExp::IsLvAvailable() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && IsLvAvailable(player->GetLevel());
}

// The smaller of the configured maximum and the table's own limit; -1 without a player table.
int32_t SPlayerExp::GetMaxLv() const {
    const int32_t rows = SGetPlayerMaxLv(Profession(), Series());
    const int32_t key = SPlayerCommonVar(kPlayerOpenMaxLevel);
    return key < rows ? key : rows;
}

void SPlayerExp::ReqLevelUp() {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    if (player->GetAntienthral().GetState() == kAntienthralRefuse) {
        player->GetChater().SysMsgID(kSysMsgLimiterRefuse, 0, 0, "", "", "", "", 0, 2000, 1, 0);
        return;
    }
    const int32_t condition = SPlayerCommonVar(kPlayerCommonLvUpCondStatus);
    // A condition of 0 or less means no test, and only an explicit refusal stops the request.
    if (condition > 0 && SProbeStatusPrecond(uint32_t(condition), player->GetNpc()) == kProbeRefused) return;
    if (!CanLevelUp()) return;
    const int64_t before = m_Exp;
    LevelUp(1);
    if (m_Exp != before) OnExpChanged();
}

// Raises the body by one level and grants that level's gains. It does not test the maximum level,
// which is up to the caller. With consume 0 the level is free.
void SPlayerExp::LevelUp(int32_t consume) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    if (consume != 0) {
        // The cost is read before SetLevel, because GetLvMaxExp looks up the player's current
        // level.
        const int64_t need = GetLvMaxExp();
        if (need > m_Exp) return;
        m_Exp -= need;
    }
    const int32_t level = body->GetLevel();
    body->SetLevel(level + 1, 1);
    // The gains come from the row of the level being left: going from 10 to 11 grants row 10.
    const SPlayerLvCfgQueyer row = SGetPlayerLvCfg(Profession(), Series(), level);
    if (row.IsValid()) {
        body->ModLifeUpLimit(0, row.GetLifeUpLimit());
        body->ModManaUpLimit(0, row.GetManaUpLimit());
        body->ModCompoundAttr(5, 0, row.GetExplodeResist());
        body->ModExplode(0, row.GetExplode());
        body->ModCompoundAttr(7, 0, row.GetMinistun());
        body->ModCompoundAttr(8, 0, row.GetMnistunResist());
        body->ModDotDamage(0, 0, 0, row.GetPhyAttack());
        body->ModDotDamage(0, 1, 0, row.GetPhyAttack());
        body->ModDotDefense(0, 0, row.GetPhyDefense());
        body->ModDotDamage(1, 0, 0, row.GetMagAttack());
        body->ModDotDamage(1, 1, 0, row.GetMagAttack());
        body->ModDotDefense(1, 0, row.GetMagDefense());
        body->ModCompoundAttr(14, 0, row.GetWeaponEnergyRec());
        player->GetTalent().AddTalentRes(row.GetTalent());
        for (int i = 0; i < kPlayerLvSkills; ++i) {
            const int32_t skill = row.GetSkill(i);
            // Skill cells outside 1..4000 are skipped, so an empty cell of 0 adds nothing.
            if (skill >= 1 && skill <= kSkillIdMax) body->GetSkillList().AddSkill(skill);
        }
        if (const int32_t status = row.GetLvUpStatus(); status != 0) player->AddStatus(uint32_t(status));
    }
    // Called last, so that its work sees the new level with all gains applied.
    player->OnLevelUp(level + 1);
}

// A target at or below the current level does nothing; levels are never taken away. With ignoreMax
// 0 the target is cut to the open maximum.
void SPlayerExp::LevelUpTo(int32_t level, int32_t ignoreMax, int32_t withExp) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    int32_t target = level;
    const int32_t max = SPlayerCommonVar(kPlayerOpenMaxLevel);
    if (ignoreMax == 0 && level > max) target = max;
    const int64_t before = m_Exp;
    for (int32_t steps = target - player->GetLevel(); steps > 0; --steps) {
        if (withExp != 0) {
            // Only the missing part is added: with a cost of 100 and 30 in hand, 70. If the filter
            // reduces it, LevelUp refuses and the step gives no level.
            int64_t need = GetLvMaxExp() - m_Exp;
            if (need > INT32_MAX) need = INT32_MAX;
            if (need >= 1) DirectAddExp(need, kExpReasonLevelFill, 0);
        }
        // DirectAddExp may already have levelled up and spent the fill; LevelUp then normally
        // finds too little experience and returns, so the step still gives one level.
        LevelUp(withExp);
    }
    if (withExp != 0 && m_Exp != before) OnExpChanged();
}

int32_t SPlayerExp::CalcHistroy() const {
    // The parameters are exponents in hundredths. With both at 50, m_HistroyA 10000 and m_HistroyB
    // 2500 give (100 + 50) * 10 = 1500.
    const float ka = float(SPlayerCommonVar(kPlayerHistroyParamA)) / 100.0f;
    const float kb = float(SPlayerCommonVar(kPlayerHistroyParamB)) / 100.0f;
    const double value = (Power(m_HistroyA, ka) + Power(m_HistroyB, kb)) * 10.0;
    // The negated comparison also catches infinity and non-numbers, whose conversion to int32_t
    // would be undefined.
    if (!(value < double(INT32_MAX))) return INT32_MAX;
    return int32_t(value);
}

// Clears only the stale mark. m_HistroyChanged stays set, so a read between two syncs does not
// suppress the next send.
int32_t SPlayerExp::GetHistroy() {
    if (m_HistroyStale != 0) {
        m_Histroy = CalcHistroy();
        m_HistroyStale = 0;
    }
    return m_Histroy;
}

void SPlayerExp::SkillLvUpContributeHistroy(int64_t exp, int64_t money) {
    if (exp == 0 && money == 0) return;
    m_HistroyB += money;
    m_HistroyA += exp;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr) {
        const int32_t status = SPlayerCommonVar(kPlayerHistroyChgEvent);
        SNpc* body = player->GetNpc();
        if (body != nullptr && status != 0)
            body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, 0, 0, nullptr, 0, 0,
                                            kStatusPersistKeep);
        player->GetDBMgr().SetDirtyFlag(kSavePartCommon, 1);
    }
    // Both marks are set even without a player, so the contribution is still counted and sent
    // later.
    m_HistroyChanged = m_HistroyStale = 1;
}

void SPlayerExp::SyncHistroy() {
    if (m_HistroyChanged == 0) return;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // Returning before the mark is cleared keeps the change pending for the next call.
    if (player == nullptr) return;
    const int32_t value = GetHistroy();
    player->GetRankAgent().SetScore(kRankHistroy, value, -1, 0);
    if (SCWPlayerShrData* shr = player->GetShrData()) shr->ChgWorldShrIData(player_shrw_history, value);
    SSendClientCall(m_PlayerIndex, "Histroy", value);
    m_HistroyChanged = 0;
}
