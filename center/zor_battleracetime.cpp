/*
 * Turns the window and weekday settings into one start and one end, then measures both against a
 * given moment. Init picks the filler for the kind, and the fillers are built from a few helpers
 * that each read one end or the whole of a setting, so adjoining windows meet exactly because they
 * read the same text. The queries use only the fields that Init left, so Init has to run first.
 * Both distances come from GetComLeftTimeTo as signed seconds, and NeedOpen and GetOpenLeftTime
 * decide from their signs and their order.
 */
#include "center/zor_battleracetime.h"

#include <cstdio>

#include "center/zor_battleracecfg.h"
#include "runtime/zor_time.h"

// The numbers are zeroed first because sscanf writes only those it matched: "19:30" leaves 19, 30,
// 0, 0 and returns false, while "19:30-21:00" gives 19, 30, 21, 0. Hours and minutes are not
// range-checked here.
bool SBRParseWindow(const char* text, int32_t (&out)[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (text == nullptr || text[0] == 0) return true;
    return std::sscanf(text, "%d:%d-%d:%d", &out[0], &out[1], &out[2], &out[3]) == 4;
}

bool SBRParseTime(const char* text, int32_t& hour, int32_t& minute) {
    hour = minute = 0;
    if (text == nullptr || text[0] == 0) return true;
    return std::sscanf(text, "%d:%d", &hour, &minute) == 2;
}

namespace {

// The weekday key of a section: -1 (none) for any value outside 0..6 as well.
int32_t WeekDay(int section, int key) {
    const int32_t day = SBRCfgInt(section, key);
    return day >= 0 && day <= 6 ? day : SBattleRaceTimeObj::kNoDay;
}

}  // namespace

bool SBattleRaceTimeObj::Init(int32_t index) {
    // A filler that sets no weekday, such as the qualifying one, keeps kNoDay, which the queries
    // read as today and so as every day.
    m_StartWeekDay = m_EndWeekDay = kNoDay;
    m_StartHour = m_StartMinute = m_EndHour = m_EndMinute = 0;
    switch (m_Kind) {
        case kQualify:
            return InitQualifyTime(index);
        case kPlyDrawLots:
            return InitPlyDrawLotsTime(index);
        case kLogicDrawLots:
            return InitLogicDrawLotsTime(index);
        case kFinals:
            return InitFinalsTime(index);
        case kWatch:
            return InitWatchTime(index);
        case kRunFinals:
            return InitRunFinalsTime(index);
        case kEffect:
            return InitEffectTime(index);
        case kNoFinalsSort:
            return InitNoFinalsSortTime(index);
        default:
            return true;
    }
}

// The window starts where the window in the text ends: "19:30-21:00" sets the start to 21:00. The
// weekday is left to the caller.
bool SBattleRaceTimeObj::StartAtEnd(int section, int key) {
    int32_t w[4];
    const bool ok = SBRParseWindow(SBRCfgStr(section, key), w);
    m_StartHour = w[2];
    m_StartMinute = w[3];
    return ok;
}

bool SBattleRaceTimeObj::EndAtEnd(int section, int key) {
    int32_t w[4];
    const bool ok = SBRParseWindow(SBRCfgStr(section, key), w);
    m_EndHour = w[2];
    m_EndMinute = w[3];
    return ok;
}

bool SBattleRaceTimeObj::Whole(int section, int key) {
    int32_t w[4];
    const bool ok = SBRParseWindow(SBRCfgStr(section, key), w);
    m_StartHour = w[0];
    m_StartMinute = w[1];
    m_EndHour = w[2];
    m_EndMinute = w[3];
    return ok;
}

bool SBattleRaceTimeObj::StartAtQualifyEnd() {
    m_StartWeekDay = WeekDay(kBRQualifyVar, kAllQualifyEndWeek);
    return SBRParseTime(SBRCfgStr(kBRQualifyVar, kAllQualifyEndTime), m_StartHour, m_StartMinute);
}

bool SBattleRaceTimeObj::EndOfRound(int32_t round) {
    // The settings of the rounds lie kFinalsRoundStride keys apart, so round 2 is read at the
    // round 0 key plus twice the stride.
    m_EndWeekDay = WeekDay(kBRFinalsVar, kFinalsWorkWeek0 + round * kFinalsRoundStride);
    return EndAtEnd(kBRFinalsVar, kFinalsWorkTime0 + round * kFinalsRoundStride);
}

bool SBattleRaceTimeObj::InitQualifyTime(int32_t index) {
    if (index < 0 || index >= kQualifyWorkTimeNum) return false;
    return Whole(kBRQualifyVar, kQualifyWorkTime0 + index);
}

bool SBattleRaceTimeObj::InitPlyDrawLotsTime(int32_t index) {
    if (index != 0) return false;
    m_StartWeekDay = m_EndWeekDay = WeekDay(kBRCommonVar, kComDrawLotsWeek);
    return Whole(kBRCommonVar, kComDrawLotsTime);
}

bool SBattleRaceTimeObj::InitLogicDrawLotsTime(int32_t index) {
    if (index != 0) return false;
    const bool ok = StartAtQualifyEnd();
    m_EndWeekDay = WeekDay(kBRCommonVar, kComDrawLotsWeek);
    // The call stands before ok so that the end is filled even when the start text did not parse;
    // the other way round, && would skip it.
    return EndAtEnd(kBRCommonVar, kComDrawLotsTime) && ok;
}

bool SBattleRaceTimeObj::InitFinalsTime(int32_t index) {
    if (index != 0) return false;
    m_StartWeekDay = WeekDay(kBRCommonVar, kComDrawLotsWeek);
    const bool ok = StartAtEnd(kBRCommonVar, kComDrawLotsTime);
    return EndOfRound(kFinalsRoundNum - 1) && ok;
}

bool SBattleRaceTimeObj::InitRoundWindow(int32_t index, int timeKey0) {
    if (index < 0 || index >= kFinalsRoundNum) return false;
    m_StartWeekDay = m_EndWeekDay = WeekDay(kBRFinalsVar, kFinalsWorkWeek0 + index * kFinalsRoundStride);
    return Whole(kBRFinalsVar, timeKey0 + index * kFinalsRoundStride);
}

bool SBattleRaceTimeObj::InitWatchTime(int32_t index) {
    return InitRoundWindow(index, kFinalsWatchTime0);
}

bool SBattleRaceTimeObj::InitRunFinalsTime(int32_t index) {
    return InitRoundWindow(index, kFinalsWorkTime0);
}

bool SBattleRaceTimeObj::InitEffectTime(int32_t index) {
    if (index < 0 || index >= kFinalsRoundNum) return false;
    bool ok = true;
    // Round 0 has no round before it, so its span begins when the draw-lots window ends; round 1
    // begins at the end of round 0's match window.
    if (index == 0) {
        m_StartWeekDay = WeekDay(kBRCommonVar, kComDrawLotsWeek);
        ok = StartAtEnd(kBRCommonVar, kComDrawLotsTime);
    } else {
        m_StartWeekDay = WeekDay(kBRFinalsVar, kFinalsWorkWeek0 + (index - 1) * kFinalsRoundStride);
        ok = StartAtEnd(kBRFinalsVar, kFinalsWorkTime0 + (index - 1) * kFinalsRoundStride);
    }
    return EndOfRound(index) && ok;
}

bool SBattleRaceTimeObj::InitNoFinalsSortTime(int32_t index) {
    if (index != 0) return false;
    const bool ok = StartAtQualifyEnd();
    return EndOfRound(kFinalsRoundNum - 1) && ok;
}

int64_t SBattleRaceTimeObj::GetComLeftTimeTo(int32_t hour, int32_t minute, int32_t weekday, int32_t second,
                                             uint32_t now) {
    _ZOR_DATETIME today{};
    SToDataTime(time_t(now), today);
    int64_t days = 0;
    // A weekday already behind counts into next week: from day 5 to day 3 is 7 - (5 - 3) = 5 days,
    // from day 3 to day 5 it is 2. The same weekday adds none, so 19:30 asked for at 20:00 gives
    // -1800.
    if (weekday != kNoDay && weekday != today.weekday)
        days = today.weekday < weekday ? weekday - today.weekday : 7 - (today.weekday - weekday);
    _ZOR_DATETIME target = today;
    target.hour = hour;
    target.minute = minute;
    target.second = second >= 0 ? second : 0;
    return int64_t(SFromDataTime(target)) + days * kDaySeconds - int64_t(now);
}

int64_t SBattleRaceTimeObj::GetLeftTimeTo(int32_t start, uint32_t now) const {
    if (start != 0) {
        // A start without a weekday borrows that of the end, so both are measured to the same day.
        const int32_t day = m_StartWeekDay != kNoDay ? m_StartWeekDay : m_EndWeekDay;
        return GetComLeftTimeTo(m_StartHour, m_StartMinute, day, -1, now);
    }
    return GetComLeftTimeTo(m_EndHour, m_EndMinute, m_EndWeekDay, -1, now);
}

// Once the start day is over, its distance jumps to next week and exceeds the distance to the end,
// which is how a window over several days is seen as open. With a start on day 1 and an end on day
// 3, both at 21:00, noon of day 2 has the start over 6 days off and the end over 1 day off: open.
// On day 4 the start is nearer than the end: closed.
bool SBattleRaceTimeObj::NeedOpen(uint32_t now) const {
    const int64_t s = GetLeftTimeTo(1, now);
    const int64_t e = GetLeftTimeTo(0, now);
    // The second of the end is already outside the window, while the second of the start is
    // inside.
    if (e < 1) return false;
    return s < 1 || s > e;
}

int64_t SBattleRaceTimeObj::GetOpenLeftTime(uint32_t now) const {
    const int64_t s = GetLeftTimeTo(1, now);
    if (s < 1) return 0;
    const int64_t e = GetLeftTimeTo(0, now);
    // A start still ahead means waiting when the end has passed today or comes after it; a start
    // beyond the end means the window is running now.
    return e < 1 || s <= e ? s : 0;
}
