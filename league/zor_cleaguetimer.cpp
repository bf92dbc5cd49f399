// The league's time-driven work: the once-a-second pass, the hourly upkeep, the catch-up of the
// hours spent unloaded, the estimate of when the upkeep runs out, and the unload and deletion
// rules.
#include <algorithm>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cleaguesettings.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "task/zor_tasktimeobj.h"

namespace {

constexpr uint32_t kQuietPlanMax = 1800;
// The running election's evening check (20:00:00..20:00:05 local) and its latest end, a day
// after its duration.
constexpr int32_t kElectionHour = 20, kElectionSecondsMax = 5;
constexpr uint32_t kElectionLate = 86400;
// Hours of upkeep kept in reserve before the costlier normal upkeep is paid.
constexpr int32_t kNormalUpkeepHours = 48;
constexpr uint32_t kWeek = 604800;
constexpr int32_t kWeeklyActivities = 2;
constexpr int32_t kEventLevelDown = 209;
using cleagueproto::kStringBaseUpkeep;
using cleagueproto::kStringNormalUpkeep;
// Skill ids from 1 to this value can be studied; the study code treats others, such as -1, as no
// skill.
constexpr int32_t kSkillIdMax = 4000;

// The hours of normal upkeep (n) and then of base upkeep (b) that gold g pays for at most h hours.
void HoursPaid(int64_t g, int64_t h, int64_t base, int64_t normal, int64_t& n, int64_t& b) {
    // With base 100, normal 300 and gold 10800, the reserve is 4800 and the other 6000 pay 20
    // normal hours. For h = 30, the 4800 left could pay 48 base hours, of which 10 are needed: n =
    // 20, b = 10. For h = 15 the result is n = 15, b = 0. Both costs must be non-zero, which the
    // caller checks.
    n = g > kNormalUpkeepHours * base ? (g - kNormalUpkeepHours * base) / normal : 0;
    if (n < h) {
        b = std::min(h - n, (g - n * normal) / base);
    } else {
        n = h;
        b = 0;
    }
}

}  // namespace

// Runs the saving and syncing first, then the counted and timed steps, and ends by planning how
// long the timed steps may rest. The hourly and other periodic steps count passes, not clock time.
void SCLeagueObj::TimeTrigger1FPS() {
    // Before the planned second the timed steps have nothing to do; change markers are only
    // ever set together with m_SyncDue.
    const uint32_t now = SUnixTimeStamp();
    const bool timed = now >= m_QuietUntil;
    // Cleared until a new plan is made. If this pass returns early, or PlanQuietSeconds makes no
    // plan, the next pass does the timed steps again.
    m_QuietUntil = 0;
    SaveStrategy();
    ChkShrDataFlag();
    if (m_SyncDue != 0) SyncStrategy();
    // Keeps a pending prayer change due across the early return below. Once SyncPray has run, the
    // marker is cleared.
    m_SyncDue = prayChanged;
    statusList.Active1FPS();
    // A league that stops here does not advance tickCount, so its next hourly upkeep is put off as
    // well.
    if (SIsCurSvrDataLimit() || m_Loaded == 0 || m_Unary[league_unary_state] > league_state_created) return;
    ++tickCount;
    SyncPray();
    m_SyncDue = 0;
    if (tickCount % kPassesPerStatistic == 0) DoChkStatisticAndPrayCnt();
    if (timed) ActiveLmtCntReset();
    if (tickCount % kPassesPerHour == 0) DoMaintain();
    if (tickCount % kPassesPerMinute == 0) SaveScore();
    if (timed) {
        OnApplyLeaderJudgeLoop();
        OnArmsGoodsJudgeLoop();
        OnWarFlagenJudgeLoop(now);
    }
    // Comes last because the steps above can change the times the plan is built from.
    PlanQuietSeconds(now);
}

// Takes the war flag away once its reset time is reached. Only a flag that is set causes a save.
void SCLeagueObj::OnWarFlagenJudgeLoop(uint32_t now) {
    if (now < warFlagResetTime || m_Unary[league_unary_warflag] == 0) return;
    SetUnaryAttr(league_unary_warflag, 0);
    MakeSaveDirtyFlag(kSaveData);
}

// Sets m_QuietUntil to the earliest second at which a timed step could have work. A bound that has
// already passed is harmless: the next pass is then timed.
void SCLeagueObj::PlanQuietSeconds(uint32_t now) {
    // Without a plan each pass is timed; a league whose activity count was never reset needs that
    // to get its first reset.
    if (m_Unary[league_unary_state] != league_state_created || actLimitResetTime == 0) return;
    // Local midnight ends the arms-goods day; half an hour bounds the plan against clock shifts.
    // Every league of a pass plans from the same second: its midnight is worked out once.
    thread_local uint32_t planFor = 0, planUntil = 0;
    if (planFor != now || planUntil == 0) {
        _ZOR_DATETIME date = {};
        SToDataTime(time_t(now), date);
        // At 23:50:00 this is 85800, so 600 seconds are left and the plan ends at midnight. At
        // noon the half hour is the shorter bound.
        const uint32_t sinceMidnight =
            uint32_t(date.hour) * 3600 + uint32_t(date.minute) * 60 + uint32_t(date.second);
        planFor = now;
        planUntil = now + std::min<uint32_t>(kQuietPlanMax, 86400 - std::min(sinceMidnight, 86399u));
    }
    uint64_t until = planUntil;
    // After a reset in this pass m_ActResetDue still holds the passed time. The next pass is
    // therefore timed, and ActiveLmtCntReset works out the new one.
    until = std::min<uint64_t>(until, m_ActResetDue);
    // Added in 64 bits, so a late goods time cannot wrap round to an early bound.
    until = std::min<uint64_t>(until, uint64_t(armsGoodsTime) + kWeek + 1);
    if (m_Unary[league_unary_warflag] != 0) until = std::min<uint64_t>(until, warFlagResetTime);
    until = std::min<uint64_t>(until, ElectionDue(now));
    m_QuietUntil = uint32_t(std::min<uint64_t>(until, kNever));
}

// Returns the next second at which the election step needs a look, for PlanQuietSeconds. With no
// election running that is the end of the cool-down; with one running, its possible end.
uint32_t SCLeagueObj::ElectionDue(uint32_t now) const {
    const SCLeagueSettings& s = SCLeagueSettingsOf();
    const uint64_t since = applyLeaderTime;
    if (applyLeaderState == 0) {
        // The absence rules turn true a cool-down after the last election or the leader's
        // logout; a rule already past its time is looked at again with the next plan.
        uint64_t due = since + uint32_t(s.applyLeaderCdTime) + 1;
        const uint32_t off = GetCacheOffLineTime(leaderName);
        // The later of the two times counts. With the last election at 1000, a cool-down of 600
        // and a logout at 1300, due is the larger of 1601 and 1901, so 1901.
        if (off != 0) due = std::max<uint64_t>(due, uint64_t(std::max(off, applyLeaderTime)) + uint32_t(s.applyLeaderCdTime) + 1);
        // A passed time gives kNever rather than now, or the plan would end at once on each pass;
        // the other bounds still bring the next look.
        return due > now ? uint32_t(std::min<uint64_t>(due, kNever)) : kNever;
    }
    // A running election ends at the first evening check after its duration, or a day later.
    const uint64_t open = since + uint32_t(s.applyLeaderDuration) + 1;
    const uint64_t latest = open + kElectionLate;
    // Before the duration is over no evening check can end the election, so the opening second
    // itself is the next look.
    if (now < open) return uint32_t(std::min<uint64_t>(open, kNever));
    _ZOR_DATETIME date = {};
    SToDataTime(time_t(now), date);
    const int64_t sinceMidnight = int64_t(date.hour) * 3600 + int64_t(date.minute) * 60 + date.second;
    int64_t toEvening = int64_t(kElectionHour) * 3600 - sinceMidnight;
    // At 21:00 the difference is -3600, so the check is tomorrow's, 82800 seconds away. At
    // 20:00:03 it is -3, still inside the check, and the next line turns it into 0, meaning now.
    if (toEvening < -int64_t(kElectionSecondsMax)) toEvening += 86400;
    const uint64_t evening = now + uint64_t(std::max<int64_t>(toEvening, 0));
    return uint32_t(std::min<uint64_t>(std::min(evening, latest), kNever));
}

// Picks up changes flagged in the shared data. Each one marks the matching part of the league for
// saving, and the arms values are also marked for SyncStrategy, which the same pass runs right
// after this.
void SCLeagueObj::ChkShrDataFlag() {
    const int32_t bits = m_ShrData.GetCWShrIData(league_shrcw_chg_bits);
    if (bits == 0) return;
    const uint32_t now = SUnixTimeStamp();
    // Collects only the bits dealt with in the loop, so a bit outside the list stays set when they
    // are cleared.
    int32_t handled = 0;
    for (SLeagueShrCenterWorldWIData v :
         {league_shrcw_active_lmt, league_shrcw_arms_grab, league_shrcw_arms_stolen, league_shrcw_arms_goods,
          league_shrcw_arms_add_day, league_shrcw_arms_dec_day}) {
        const int32_t bit = SLeagueShrChgBit(v);
        if ((bits & bit) == 0) continue;
        handled |= bit;
        // The activity count is copied into the league's attribute and needs no shrChanged marker,
        // unlike the arms values.
        if (v == league_shrcw_active_lmt) {
            MakeSaveDirtyFlag(kSaveData);
            SetUnaryAttr(league_unary_activelmtcnt, m_ShrData.GetCWShrIData(league_shrcw_active_lmt));
            continue;
        }
        // A change of the goods is saved separately and stamps armsGoodsTime, which also bounds
        // the quiet plan. The other arms values stamp goodsDayTime.
        if (v == league_shrcw_arms_goods) {
            MakeSaveDirtyFlag(kSaveArmsGoods);
            armsGoodsTime = now;
        } else {
            MakeSaveDirtyFlag(kSaveData);
            goodsDayTime = now;
        }
        // The marker and m_SyncDue belong together: with the marker alone, the pass would skip
        // SyncStrategy.
        shrChanged[v] = 1;
        m_SyncDue = 1;
    }
    m_ShrData.ClearCWChgBits(handled);
}

// Gives the league its weekly activities again, in the shared data and in the attribute, once the
// week of the last reset is over.
void SCLeagueObj::ActiveLmtCntReset() {
    const uint32_t now = SUnixTimeStamp();
    if (actLimitResetTime != 0) {  // a league never reset is reset at its first pass
        // The due time is kept with the reset time it came from, so the calendar work is done
        // again only after actLimitResetTime changes.
        if (m_ActResetFor != actLimitResetTime) {
            struct tm date = {};
            m_ActResetFor = actLimitResetTime;
            m_ActResetDue = STaskTimeObj::FixPointWeakTime(actLimitResetTime, 1, 0, date) + kWeek;
        }
        if (m_ActResetDue > now) return;
    }
    m_ShrData.ChgCWShrIData(league_shrcw_active_lmt, kWeeklyActivities);
    // The new reset time no longer matches m_ActResetFor, which makes the next timed pass work out
    // a new due time.
    actLimitResetTime = now;
    MakeSaveDirtyFlag(kSaveData);
    SetUnaryAttr(league_unary_activelmtcnt, kWeeklyActivities);
}

// Grows with the league level: at level 3 with scaleCfg {100, 50} an hour costs 350.
int32_t SCLeagueObj::GetBaseMaintainGold() const {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    return m_Unary[league_unary_level] * cfg.scaleCfg[0] + cfg.scaleCfg[1];
}

// Adds buildings and skills to the base cost. With a base of 350, buildCfg {10, 20}, building
// levels summing to 8 and skills costing 30, it is 350 + 20 + 30 + 80 = 480.
int32_t SCLeagueObj::GetNormalMaintainGold() const {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    int32_t skills = 0;
    for (const auto& [id, level] : m_Skills) {
        // The level from GetSkillLv sets the cost, not the stored one, and a skill below level 1
        // costs nothing.
        const int32_t effective = GetSkillLv(id);
        if (cfg.IsSkillUpNeedCost(id) && effective >= 1) skills += cfg.GetLevelMaintain(effective);
    }
    int32_t levels = 0;
    // Takes each value from league_build_league to league_build_college, so a building added to
    // the enum between them raises the upkeep.
    for (int b = league_build_league; b <= league_build_college; ++b) levels += GetBuildLevel(b);
    return GetBaseMaintainGold() + cfg.buildCfg[1] + skills + cfg.buildCfg[0] * levels;
}

// Needs more than 48 hours of normal cost: at 480 an hour, 23040 gold is not enough and 23041 is.
// The product is made in 64 bits so that it cannot overflow.
bool SCLeagueObj::CanBeNormalMaintain() const {
    return int64_t(m_Unary[league_unary_gold]) > int64_t(kNormalUpkeepHours) * GetNormalMaintainGold();
}

// One hour of upkeep. Prosperity and popularity change first, then gold is taken, and ChkScale
// judges the results last. Only normal upkeep refills the resource, refreshes the shop and adds
// study points.
void SCLeagueObj::DoMaintain() {
    if (m_Unary[league_unary_state] != league_state_created) return;
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    ProsperityMaintain();
    PopularityMaintain();
    if (CanBeNormalMaintain()) {
        const int32_t cost = GetNormalMaintainGold();
        SetUnaryAttr(league_unary_gold, m_Unary[league_unary_gold] - cost);
        SetUnaryAttr(league_unary_resource, cfg.GetResourceLmt(GetBuildLevel(league_build_store)));
        RefShopItemCnt();
        const int32_t gain = cfg.GetDiscuss(GetBuildLevel(league_build_college));
        const int32_t skill = m_Unary[league_unary_discussskill];
        if (skill >= 1 && skill <= kSkillIdMax) {
            // Points are added before ChkDiscussExp, which may spend them on a level and charge
            // gold for the next one.
            SetUnaryAttr(league_unary_discussexp, m_Unary[league_unary_discussexp] + gain);
            ChkDiscussExp();
        }
        // Built after the charges and before ChkScale, so the message shows the gold after upkeep
        // and study but before any level-down grant. The order of the values is fixed by the
        // message text.
        const std::string args[6] = {std::to_string(cost),
                                     std::to_string(m_Unary[league_unary_gold]),
                                     std::to_string(m_Unary[league_unary_popularity]),
                                     std::to_string(m_Unary[league_unary_prosperity]),
                                     std::to_string(gain),
                                     std::to_string(m_Unary[league_unary_resource])};
        LeagueMsg(kStringNormalUpkeep, args, 6);
    } else {
        const int32_t cost = GetBaseMaintainGold();
        SetUnaryAttr(league_unary_gold, m_Unary[league_unary_gold] - cost);
        const std::string args[4] = {std::to_string(cost), std::to_string(m_Unary[league_unary_gold]),
                                     std::to_string(m_Unary[league_unary_popularity]),
                                     std::to_string(m_Unary[league_unary_prosperity])};
        LeagueMsg(kStringBaseUpkeep, args, 4);
    }
    ChkScale();
}

// The hourly loss is a fixed part plus a part for each level of the house.
void SCLeagueObj::ProsperityMaintain() {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    SetUnaryAttr(league_unary_prosperity,
                 m_Unary[league_unary_prosperity] -
                     (cfg.prosperityCfg[0] * GetBuildLevel(league_build_house) + cfg.prosperityCfg[1]));
}

// Picks the first band whose upper limit lies above the online share. With 5 of 20 members online
// the share is 25, which passes a limit of 20 and falls under one of 50. A share equal to a limit
// goes on to the next band, and one above all limits changes nothing.
void SCLeagueObj::PopularityMaintain() {
    // Also keeps the division below from dividing by zero.
    if (m_Unary[league_unary_memcnt] < 1) return;
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    const int32_t ratio = m_Unary[league_unary_onlinecnt] * 100 / m_Unary[league_unary_memcnt];
    for (int i = 0; i < SCLeagueSettings::kBands; ++i) {
        if (ratio >= cfg.maintainUpLmt[i]) continue;
        SetUnaryAttr(league_unary_popularity, m_Unary[league_unary_popularity] + cfg.maintainChgVal[i]);
        return;
    }
}

// Takes one level when popularity is used up or the gold no longer exceeds one hour of base
// upkeep. Gold and popularity are then topped up, which gives the lower level a new start.
void SCLeagueObj::ChkScale() {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    // The level holds only while popularity and gold both last.
    if (m_Unary[league_unary_popularity] > 0 && m_Unary[league_unary_gold] > GetBaseMaintainGold()) return;
    // Level 1 is the lowest this rule leads to; such a league gets no grant either.
    if (m_Unary[league_unary_level] < 2) return;
    SetUnaryAttr(league_unary_level, m_Unary[league_unary_level] - 1);
    // Logs the new level together with the gold and popularity from before the grants.
    SCommonLog(kEventLevelDown, m_LeagueId, nullptr, nullptr, m_Unary[league_unary_level],
               m_Unary[league_unary_gold], nullptr, uint32_t(m_Unary[league_unary_popularity]), -1);
    SetUnaryAttr(league_unary_gold, m_Unary[league_unary_gold] + cfg.reduceLvAddMoney);
    SetUnaryAttr(league_unary_popularity, m_Unary[league_unary_popularity] + cfg.reduceLvAddPopularity);
    SetDeleteTime(kNever);
}

// Turns study points into at most one skill level per call, then pays for the next level in
// advance or ends the study.
void SCLeagueObj::ChkDiscussExp() {
    const int32_t skill = m_Unary[league_unary_discussskill];
    if (skill < 1 || skill > kSkillIdMax) return;
    auto it = m_Skills.find(uint32_t(skill));
    const int32_t need = it != m_Skills.end() ? GetNeedDisExp(uint32_t(skill)) : 0;
    // The league does not have the skill, or no further points are defined for it: the study ends,
    // marked by -1, and the points stay.
    if (need <= 0) {
        SetUnaryAttr(league_unary_discussskill, -1);
        return;
    }
    if (m_Unary[league_unary_discussexp] < need) return;
    SetUnaryAttr(league_unary_discussexp, m_Unary[league_unary_discussexp] - need);
    // With 120 points and a need of 100, the skill rises one level and 20 points remain towards
    // the next.
    const int32_t level = ++it->second;
    SSOTLeagueSkillLvUp();
    SyncLeagusSkill(uint32_t(skill), level, 1);
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    const int32_t limit = GetSkillLvLmt(uint32_t(skill));
    // The price is that of the level to be studied next: a skill that has just reached 3 pays for
    // level 4 now.
    const int32_t cost = cfg.IsSkillUpNeedCost(uint32_t(skill)) ? cfg.GetSkillUpCost(level + 1) : 0;
    if (limit >= 1 && limit > level && cost <= m_Unary[league_unary_gold]) {
        SetUnaryAttr(league_unary_gold, m_Unary[league_unary_gold] - cost);
        return;
    }
    // At the limit, or without the gold for the next level, the study ends and the remaining
    // points are lost.
    SetUnaryAttr(league_unary_discussskill, -1);
    SetUnaryAttr(league_unary_discussexp, 0);
}

// Replays the missed hours in blocks, one per league level, on local 64-bit copies, and writes the
// attributes once at the end. A block lasts as long as both gold and popularity do; then a level
// is lost, the grants are added and the next block begins.
void SCLeagueObj::OnloadChkMaintain(uint32_t unloadTime) {
    if (m_Unary[league_unary_state] != league_state_created) return;
    const uint32_t now = SUnixTimeStamp();
    // Counts whole hours only: 7100 seconds are 1 hour. A clock behind the unload time gives 0 and
    // nothing is replayed.
    int64_t hours = now > unloadTime ? (now - unloadTime) / 3600 : 0;
    if (hours < 1) return;
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    int64_t level = m_Unary[league_unary_level], prosperity = m_Unary[league_unary_prosperity];
    int64_t popularity = m_Unary[league_unary_popularity], gold = m_Unary[league_unary_gold];
    int64_t resource = m_Unary[league_unary_resource];
    int32_t skill = m_Unary[league_unary_discussskill];
    int64_t points = m_Unary[league_unary_discussexp];
    const int64_t base = GetBaseMaintainGold(), normal = GetNormalMaintainGold();
    const int64_t loss =
        int64_t(cfg.prosperityCfg[0]) * GetBuildLevel(league_build_house) + cfg.prosperityCfg[1];
    // Nobody was online while the league was unloaded, so the first band, that of the lowest
    // online share, applies to each hour.
    const int64_t change = cfg.maintainChgVal[0];
    const int64_t resourceMax = cfg.GetResourceLmt(GetBuildLevel(league_build_store));
    const int32_t shopLimit = cfg.GetMedicineRef(GetBuildLevel(league_build_shop));
    const int64_t gain = cfg.GetDiscuss(GetBuildLevel(league_build_college));
    auto skillIt = skill >= 1 && skill <= kSkillIdMax ? m_Skills.find(uint32_t(skill)) : m_Skills.end();
    const bool leagueSkill = skillIt != m_Skills.end();
    const int32_t limit = leagueSkill ? GetSkillLvLmt(uint32_t(skill)) : 0;
    int32_t skillLevel = leagueSkill ? skillIt->second : -1;
    // All three are divisors below. Leaving here changes nothing, because the attributes are
    // written only at the end.
    if (change == 0 || normal == 0 || base == 0) return;

    int64_t n = 0, b = 0;
    HoursPaid(gold, hours, base, normal, n, b);
    // With gold for 40 hours, a popularity of 60 and a change of -2, popularity lasts 30 hours, so
    // the first block is 30 hours long.
    int64_t cap = std::min(b + n, popularity / -change), t = std::min(cap, hours);
    while (t >= 1 && level >= 1) {
        prosperity -= loss * t;
        popularity += change * t;
        gold -= b * base + n * normal;
        m_ShrData.ChgShopItemLmtCnt(shopLimit);
        if (leagueSkill && skill != -1 && limit >= 1) {
            points += t * gain;
            // Unlike ChkDiscussExp, this can raise the skill several levels, since a block brings
            // the points of many hours at once.
            for (;;) {
                const int32_t need = NeedDisExpAt(uint32_t(skill), skillLevel);
                if (points <= need || need < 1) break;
                ++skillLevel;
                SetLeagueFlag(flag_levelup_event, 1);
                const int64_t cost =
                    cfg.IsSkillUpNeedCost(uint32_t(skill)) ? cfg.GetSkillUpCost(skillLevel + 1) : 0;
                // The study ends at the level limit or when the remaining gold cannot pay for the
                // next level, as in the hourly upkeep.
                if (skillLevel >= limit || cost > gold) {
                    skill = -1;
                    points = 0;
                    break;
                }
                points -= need;
                gold -= cost;
            }
        }
        // The block covers all the hours left, so the league keeps this level.
        if (hours <= cap) {
            resource = resourceMax;
            break;
        }
        if (--level < 1) {
            resource = resourceMax;
            break;
        }
        gold += cfg.reduceLvAddMoney;
        // Only the hours not yet replayed go into the next block, which is worked out from the
        // topped-up gold and popularity.
        hours -= cap;
        popularity += cfg.reduceLvAddPopularity;
        HoursPaid(gold, hours, base, normal, n, b);
        cap = std::min(b + n, popularity / -change);
        t = std::min(cap, hours);
        resource = resourceMax;
    }
    // The loop may count the level down to 0; the league is kept at 1. Prosperity is held at 0 or
    // above, and the other sums are cut to the 32-bit range of the attributes.
    SetBuildLevel(league_build_league, int32_t(level < 1 ? 1 : level));
    SetUnaryAttr(league_unary_prosperity, SClampNonNeg32(prosperity));
    SetUnaryAttr(league_unary_popularity, SSaturate32(popularity));
    SetUnaryAttr(league_unary_gold, SSaturate32(gold));
    SetUnaryAttr(league_unary_resource, SSaturate32(resource));
    SetUnaryAttr(league_unary_discussskill, skill);
    SetUnaryAttr(league_unary_discussexp, SSaturate32(points));
    // The iterator is still valid, as the loop counts on a copy and adds nothing to m_Skills.
    if (leagueSkill) skillIt->second = skillLevel;
}

// Estimates how long the league could last with nobody online, by adding up the hours of each
// level down to the last, and returns that moment. It changes nothing in the league.
uint32_t SCLeagueObj::CalDeleteTimeByMaintain() const {
    if (m_Unary[league_unary_state] == league_state_applying) return deleteTime;
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    const int64_t level = m_Unary[league_unary_level], base = GetBaseMaintainGold(),
                  normal = GetNormalMaintainGold();
    const int64_t change = cfg.maintainChgVal[0];
    int64_t gold = m_Unary[league_unary_gold], popularity = m_Unary[league_unary_popularity];
    if (change == 0 || normal == 0 || base == 0) return deleteTime;
    const uint32_t now = SUnixTimeStamp();
    if (level <= 0) return now;
    int64_t sumN = 0, sumB = 0, sumH = 0;
    for (int64_t l = 0; l < level; ++l) {
        // Hours until popularity runs out; below it is compared with total, the hours that the
        // gold can pay.
        const int64_t h = popularity / -change;
        int64_t n = gold > kNormalUpkeepHours * base ? (gold - kNormalUpkeepHours * base) / normal : 0;
        int64_t g1 = gold - n * normal;
        const int64_t b = std::max<int64_t>(0, g1 / base), total = b + n;
        int64_t hoursHere = 0, baseHours = 0, baseCost = 0;
        if (h < total) {
            hoursHere = h;
            // Popularity runs out first, possibly within the normal hours. With n = 20, b = 48 and
            // h = 50, the level lasts 50 hours, 30 of them at base cost; with h = 15, only 15
            // normal hours are charged.
            if (n > h) {
                g1 = gold - h * normal;
                n = h;
            } else {
                baseHours = h - n;
                baseCost = base * (h - n);
            }
        } else {
            hoursHere = total;
            baseHours = total - n;
            baseCost = base * (total - n);
        }
        sumN += n;
        sumB += baseHours;
        sumH += hoursHere;
        // What is left, with the grants for losing a level, is the start of the next lower level.
        gold = g1 + cfg.reduceLvAddMoney - baseCost;
        popularity = popularity + hoursHere * change + cfg.reduceLvAddPopularity;
    }
    const int64_t x = std::min(sumN + sumB, sumH);
    // With no hours left the moment is now.
    return x > 0 ? uint32_t(now + x * 3600) : now;
}

// kNever means that no unload is planned, and a league still applying is not unloaded by this
// rule.
bool SCLeagueObj::IsTimeToUnReg() const {
    if (m_Unary[league_unary_state] == league_state_applying || unRegTimeMs == kNever) return false;
    // The signed difference stays right when the 32-bit millisecond count wraps: a planned
    // 4294967290 and a current 5 give 11, so the time has come.
    return int32_t(SCLeagueNowMs() - unRegTimeMs) >= 0;
}

void SCLeagueObj::SetUnRegTime(uint32_t ms) {
    if (m_Unregistered == 0) unRegTimeMs = ms;
}

// With nobody online the delay starts from the current moment, so another call starts it afresh.
// One member online cancels the unload.
void SCLeagueObj::RefUnRegTime() {
    if (m_Unregistered != 0 || IsTimeToDelete()) return;
    unRegTimeMs = m_Unary[league_unary_onlinecnt] < 1 ? SCLeagueNowMs() + kUnloadDelayMs : kNever;
}

// Stores the estimated end of the league and the unload time, then lets SaveStrategy run. The
// estimate needs the attributes, so this must happen while the league is still loaded.
void SCLeagueObj::PreUnRegOp() {
    if (SIsCurSvrDataLimit()) return;
    SDBSetSocietyRecycleTime(m_LeagueId, int32_t(CalDeleteTimeByMaintain()), nullptr, 0, -1);
    SDBSetSocietyUnRegTime(m_LeagueId, SUnixTimeStamp(), nullptr, 0, -1);
    SaveStrategy();
}

// A created league is never deleted by time, and one in a deleting state is due at once. In the
// remaining states deleteTime decides, where 0 and kNever mean no date.
bool SCLeagueObj::IsTimeToDelete() const {
    const int32_t state = m_Unary[league_unary_state];
    if (state == league_state_created) return false;
    if (state >= league_state_deleting && state <= 4) return true;
    return deleteTime != 0 && deleteTime != kNever && SUnixTimeStamp() >= deleteTime;
}

void SCLeagueObj::SetDeleteTime(uint32_t time) {
    if (SIsCurSvrDataLimit()) return;
    // A created league accepts only kNever, which removes a date, as ChkScale does after a level
    // loss.
    if (time != kNever && m_Unary[league_unary_state] == league_state_created) return;
    deleteTime = time;
    SDBSetSocietyRecycleTime(m_LeagueId, int32_t(time), nullptr, 0, -1);
}
