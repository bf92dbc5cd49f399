/*
 * Turns a task's date and time columns into a window and measures local time against it. RecTime
 * fills the fields, GetLeftTimeToAt converts the start or end into signed seconds from now, and
 * the open, close and day-state answers follow from the sign. Scripted windows skip that
 * arithmetic and ask the task scripts, passing the stored task id. The static helpers use no
 * object state.
 */
#include "task/zor_tasktimeobj.h"

#include <cstdio>

#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskenv.h"

namespace {

constexpr const char* kWholeDay = "00:00-23:59";

}  // namespace

STaskTimeObj::STaskTimeObj(uint32_t taskId) {
    const STaskCfgSet* tasks = SGetTaskCfgSet();
    const bool known = tasks != nullptr && taskId >= 1 && taskId <= uint32_t(tasks->GetRowNum());
    const int row = int(taskId) - 1;
    // An unknown task is parsed as type 0 with empty texts, which leaves a date of zeros and the
    // whole-day hours.
    RecTime(known ? uint32_t(tasks->GetInt(row, kTaskDateType)) : 0,
            known ? tasks->GetStr(row, kTaskDateParam) : "", known ? tasks->GetStr(row, kTaskTimeParam) : "");
    // Set after RecTime, which carries over the id it finds, still 0 at that point.
    m_TaskId = taskId;
}

void STaskTimeObj::RecTime(uint32_t type, const char* dateText, const char* timeText) {
    // The id survives the reset because script calls need it; the other fields return to zero so
    // that nothing of an earlier parse remains.
    const uint32_t task = m_TaskId;
    *this = STaskTimeObj();
    m_TaskId = task;
    m_Type = type;
    if (dateText == nullptr) dateText = "";
    if (type == kFixedDate) {
        int y = 0, m = 0, d = 0;
        // Numbers that sscanf cannot match keep their 0, here and in the parses below.
        std::sscanf(dateText, "%d-%d-%d", &y, &m, &d);
        m_Year = uint32_t(y), m_Month = uint32_t(m), m_Day = uint32_t(d);
    } else if (type == kEveryWeek) {
        int w = 0;
        std::sscanf(dateText, "%d", &w);
        m_Day = uint32_t(w);
    }
    if (timeText == nullptr || timeText[0] == '\0') timeText = kWholeDay;
    int sh = 0, sm = 0, eh = 0, em = 0;
    std::sscanf(timeText, "%d:%d-%d:%d", &sh, &sm, &eh, &em);
    m_StartHour = uint32_t(sh), m_StartMinute = uint32_t(sm), m_EndHour = uint32_t(eh),
    m_EndMinute = uint32_t(em);
    // In seconds: 00:00-23:59 gives (23 * 60 + 59) * 60 = 86340. Equal start and end give 0, which
    // DayOpenStateAt reads as no window.
    m_Duration = uint32_t(((eh - sh) * 60 + em - sm) * 60);
}

int32_t STaskTimeObj::Script(const char* function, const uint32_t* toStart) const {
    STaskEnvCall call(function);
    call.Arg(m_TaskId);
    // A pointer, so that null leaves the argument out while a 0 (the window's end) is still
    // passed.
    if (toStart != nullptr) call.Arg(*toStart);
    return int32_t(call.Answer().value_or(0));
}

int32_t STaskTimeObj::GetLeftTimeTo(uint32_t toStart) const {
    return GetLeftTimeToAt(SUnixTimeStamp(), toStart);
}

int32_t STaskTimeObj::GetLeftTimeToAt(uint32_t now, uint32_t toStart) const {
    const int hour = int(toStart != 0 ? m_StartHour : m_EndHour);
    const int minute = int(toStart != 0 ? m_StartMinute : m_EndMinute);
    struct tm at {};
    SLocalTime(time_t(now), at);
    switch (m_Type) {
        case kFixedDate:
            at.tm_year = int(m_Year) - 1900;
            at.tm_mon = int(m_Month) - 1;
            at.tm_mday = int(m_Day);
            at.tm_sec = 0;
            break;
        // The seconds of now stay in place for daily and weekly windows, so their answers come in
        // whole minutes: from 10:00:30 to 10:05 is 300.
        case kEveryDay:
            break;
        case kEveryWeek: {
            const int today = at.tm_wday, want = int(m_Day);
            // Days ahead to the wanted weekday: on Friday (5) for Monday (1) it is 7 - (5 - 1) =
            // 3. On the day itself it is 0, so a passed time gives a negative answer until
            // midnight. A day past the month's end is normalised by the conversion below.
            at.tm_mday += today == want ? 0 : today < want ? want - today : 7 - (today - want);
            break;
        }
        case kScripted:
            return Script("CustomLeftTimeToOpen", &toStart);
        default:
            return 0;
    }
    at.tm_hour = hour;
    at.tm_min = minute;
    // The zone decides: a fixed 0 would read summer-time hours as standard time, an hour late.
    at.tm_isdst = -1;
    return int32_t(int64_t(SMakeLocalTime(at)) - int64_t(now));
}

bool STaskTimeObj::NeedOpen() const {
    return NeedOpenAt(SUnixTimeStamp());
}

bool STaskTimeObj::NeedOpenAt(uint32_t now) const {
    if (m_Type == kScripted) return ComplexTimeToEnable() != 0;
    // The start counts as open and the end does not: 0 seconds to the start passes here, 0 seconds
    // to the end fails below.
    if (GetLeftTimeToAt(now, 1) > 0) return false;
    return GetLeftTimeToAt(now, 0) > 0;
}

bool STaskTimeObj::NeedClose() const {
    return NeedCloseAt(SUnixTimeStamp());
}

bool STaskTimeObj::NeedCloseAt(uint32_t now) const {
    if (m_Type == kScripted) return ComplexTimeToEnable() == 0;
    // For the timed types this is not the opposite of NeedOpenAt: before the start both are false,
    // since the end still lies ahead.
    return GetLeftTimeToAt(now, 0) < 1;
}

int32_t STaskTimeObj::DayOpenState() const {
    return DayOpenStateAt(SUnixTimeStamp());
}

int32_t STaskTimeObj::DayOpenStateAt(uint32_t now) const {
    if (m_Duration == 0) return task_day_time_null;
    struct tm at {};
    SLocalTime(time_t(now), at);
    switch (m_Type) {
        case kFixedDate:
            if (uint32_t(at.tm_year + 1900) != m_Year || uint32_t(at.tm_mon + 1) != m_Month ||
                uint32_t(at.tm_mday) != m_Day)
                return task_day_time_null;
            break;
        case kEveryWeek:
            // Must come before the time comparison, because on another weekday GetLeftTimeToAt
            // measures to the next occurrence and would report pre.
            if (uint32_t(at.tm_wday) != m_Day) return task_day_time_null;
            break;
        case kEveryDay:
            break;
        case kScripted:
            return Script("DayOpenState", nullptr);
        default:
            return task_day_time_null;
    }
    // A left time of 0 still belongs to the earlier state: exactly at the start is pre, exactly at
    // the end is process.
    if (GetLeftTimeToAt(now, 1) >= 0) return task_day_time_pre;
    return GetLeftTimeToAt(now, 0) >= 0 ? task_day_time_process : task_day_time_post;
}

int32_t STaskTimeObj::WeakOpenState() const {
    return WeakOpenStateAt(SUnixTimeStamp());
}

int32_t STaskTimeObj::WeakOpenStateAt(uint32_t now) const {
    if (m_Type == kScripted) return Script("WeakOpenState", nullptr);
    if (m_Type != kEveryWeek) return 2;
    struct tm at {};
    SLocalTime(time_t(now), at);
    const uint32_t today = uint32_t(at.tm_wday);
    // Weeks run from Sunday (0): for a Wednesday (3) activity, Sunday gives 1 and Saturday (6)
    // gives 3.
    return today < m_Day ? 1 : today > m_Day ? 3 : 2;
}

int32_t STaskTimeObj::ComplexTimeToEnable() const {
    return Script("ChkEnable", nullptr);
}

int32_t STaskTimeObj::GetWeekDay(int32_t year, int32_t month, int32_t day) {
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    // For 2024-01-01, counted as month 13 of 2023: 1 + 26 + 8 + 2023 + 505 - 20 + 5 = 2548, which
    // 7 divides, so 0, a Monday.
    const int32_t w = (day + 2 * month + 3 * (month + 1) / 5 + year + year / 4 - year / 100 + year / 400) % 7;
    return (w + 7) % 7;
}

uint32_t STaskTimeObj::FixPointDayTime(uint32_t time, int32_t hour, struct tm& dateTime) {
    const time_t at = time_t(time);
    SLocalTime(at, dateTime);
    dateTime.tm_hour = hour;
    dateTime.tm_min = dateTime.tm_sec = 0;
    dateTime.tm_isdst = -1;
    time_t point = SMakeLocalTime(dateTime);
    if (point > at) {
        // The hour has not come yet today: the same hour of the day before.
        dateTime.tm_mday -= 1;
        // Set again because the first conversion may have normalised the fields, for instance
        // around a summer-time change.
        dateTime.tm_hour = hour;
        dateTime.tm_isdst = -1;
        point = SMakeLocalTime(dateTime);
    }
    return uint32_t(point);
}

uint32_t STaskTimeObj::FixPointWeakTime(uint32_t time, int32_t wday, int32_t hour, struct tm& dateTime) {
    const uint32_t day = FixPointDayTime(time, hour, dateTime);
    // Days back to the wanted weekday, kept in 0..6 although % can be negative: from Sunday (0) to
    // Monday (1) is 6. It relies on dateTime holding the weekday of the day FixPointDayTime
    // settled on, also after a step back.
    const int32_t back = ((dateTime.tm_wday - wday) % 7 + 7) % 7;
    if (back == 0) return day;
    dateTime.tm_mday -= back;
    dateTime.tm_hour = hour;
    dateTime.tm_min = dateTime.tm_sec = 0;
    dateTime.tm_isdst = -1;
    return uint32_t(SMakeLocalTime(dateTime));
}
