/*
 * Loads the league settings, derives values from them and answers rule, award and war-time
 * queries. Both reload paths read the ini first and then run Build, which fills the prayer total
 * and the skill map that the getters use. The time checks turn a slot into key numbers, read the
 * begin and end times there and compare them with the current time.
 */
#include "league/zor_leaguecfg.h"

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"

SLeagueCfgCreator SLeagueCfg::m_Creator("./settings/task/leaguecfg.ini");

namespace {

constexpr int kWarSlotKeys = 3;  // day of week, hour, minute

}  // namespace

bool SLeagueInWeekWindow(const SLeagueWeekTime& now, const SLeagueWeekTime& begin,
                         const SLeagueWeekTime& end) {
    // Days are compared first, so the clock time matters only on the first and last day. With
    // begin 3 20:00 and end 3 21:00, 20:00 is inside and 21:00 is outside.
    if (begin.week > now.week || end.week < now.week) return false;
    if (now.week == begin.week &&
        (begin.hour > now.hour || (begin.hour == now.hour && begin.minute > now.minute)))
        return false;
    if (now.week != end.week) return true;
    if (end.hour != now.hour) return end.hour > now.hour;
    return end.minute > now.minute;
}

SLeagueCfg::~SLeagueCfg() = default;

bool SLeagueCfg::Reload(const ILogicCfg* previous) {
    if (!SIniConfigHelper::Reload(previous)) return false;
    return Build() == 1;
}

bool SLeagueCfg::ReloadMem(const char* text, const ILogicCfg* previous) {
    if (!SIniConfigHelper::ReloadMem(text, previous)) return false;
    return Build() == 1;
}

int SLeagueCfg::Build() {
    m_PrayTotalWeight = 0;
    for (int i = 0; i < kLgPrayItemNum; ++i) m_PrayTotalWeight += GetInt(kLgSecPray, kLgPrayItemWeight0 + i);
    // Cleared before the early return below, so a rebuild never keeps old skills.
    m_NeedCostSkills.clear();
    const int first = GetInt(kLgSecSkillUp, kLgNewSkillPos);
    // A start beyond the last slot leaves the map empty, which still counts as success.
    if (first > kLastSkillSlot) return 1;
    for (int slot = first; slot <= kLastSkillSlot; ++slot) {
        const int skill = GetInt(kLgSecSkill, kLgSkill0 + slot);
        // If a skill id fills two slots, the later slot wins.
        if (skill > 0) m_NeedCostSkills[uint32_t(skill)] = slot;
    }
    return 1;
}

int32_t SLeagueCfg::GetSkillUpExpBaseLv(uint32_t skill) const {
    return IsSkillUpNeedCost(skill) ? GetInt(kLgSecSkillUp, kLgNewSkillExpBaseLv) : 0;
}

int32_t SLeagueCfg::GetLeagueWarRule(int32_t rule, int32_t slot) const {
    // The unsigned casts make negative arguments fail the same upper-bound test.
    if (uint32_t(rule) >= uint32_t(kLgWarRuleNum) || uint32_t(slot) >= uint32_t(kLgWarRuleSlotNum)) return -1;
    // Keys run rule by rule: with four slots, rule 1 slot 2 is offset 6.
    return GetInt(kLgSecWarRule, kLgWarRule0 + kLgWarRuleSlotNum * rule + slot);
}

const char* SLeagueCfg::GetWarLeaderAwardItem(int32_t item, int32_t rank) const {
    if (rank < 1) return GetStr(kLgSecWarAwardItem, kLgWarLeaderAwardItem0 + item);
    // Ranked awards have a single item, so only item 0 gets a text.
    if (item > 0) return "";
    return GetStr(kLgSecWarAwardItem, kLgWarLeaderRankAwardItem1 - 1 + rank);
}

SLeagueWeekTime SLeagueCfg::WarTime(int key) const {
    // Relies on the hour and minute keys directly following the weekday key.
    return {uint32_t(GetInt(kLgSecWarTime, key)), uint32_t(GetInt(kLgSecWarTime, key + 1)),
            uint32_t(GetInt(kLgSecWarTime, key + 2))};
}

bool SLeagueCfg::InWindow(int beginKey, int endKey) const {
    _ZOR_DATETIME dt{};
    SToDataTime(time_t(SUnixTimeStamp()), dt);
    const SLeagueWeekTime now{uint32_t(dt.weekday), uint32_t(dt.hour), uint32_t(dt.minute)};
    return SLeagueInWeekWindow(now, WarTime(beginKey), WarTime(endKey));
}

bool SLeagueCfg::InSlotWindow(int32_t slot, int beginGroup, int endGroup) const {
    if (uint32_t(slot) >= uint32_t(kLgWarSlotNum)) return false;
    // Each slot takes three keys, so slot 2 starts 6 after the group's first key.
    return InWindow(beginGroup + kWarSlotKeys * slot, endGroup + kWarSlotKeys * slot);
}

bool SLeagueCfg::IsSignupWarTime() const {
    return InWindow(kLgSignupBeginWeek, kLgSignupEndWeek);
}

bool SLeagueCfg::IsAnnounceWarTime(int32_t slot) const {
    // The end is exclusive, so announcing stops in the minute admission starts.
    return InSlotWindow(slot, kLgAnnounceTime0, kLgAdmissionTime0);
}

bool SLeagueCfg::IsEnterWarMapTime(int32_t slot) const {
    return InSlotWindow(slot, kLgAdmissionTime0, kLgForbidTime0);
}

bool SLeagueCfg::IsLeagueWarTime(int32_t slot) const {
    return InSlotWindow(slot, kLgAdmissionTime0, kLgWarEndTime0);
}

bool SLeagueCfg::IsWarMatchingTime(int32_t slot) const {
    return InSlotWindow(slot, kLgWarBeginTime0, kLgWarEndTime0);
}
