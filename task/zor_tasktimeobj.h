// STaskTimeObj: the opening window of an activity task from its task table columns (datetype,
// dateparam, timeparam): a fixed date, every day, one weekday, or a rule of the task scripts
// (TaskEnv.CustomLeftTimeToOpen, ChkEnable, DayOpenState, WeakOpenState). It answers how long
// until the window opens or closes, whether the activity should be open now and where in today's
// window we are; its static helpers give the last daily and weekly reset points. All times are
// local. The operations that take now are the rules, the others run them at the process clock.
// A plain value; script-backed answers on a runner thread only, the static helpers from any.
#pragma once

#include <time.h>

#include <cstdint>

// Where in today's window of an activity (DayOpenState).
enum STaskDayTimeState : int32_t {
    task_day_time_null = 0,
    task_day_time_pre = 1,
    task_day_time_process = 2,
    task_day_time_post = 3
};

class STaskTimeObj {
public:
    enum SDateType : uint32_t { kFixedDate = 0, kEveryDay = 1, kEveryWeek = 2, kScripted = 3 };

    STaskTimeObj() = default;
    // Reads the task's columns 22..24 and parses them.
    explicit STaskTimeObj(uint32_t taskId);
    // Type 0 reads dateText "%d-%d-%d", type 2 a weekday 0 (Sunday)..6; timeText "%d:%d-%d:%d",
    // "00:00-23:59" when empty.
    void RecTime(uint32_t type, const char* dateText, const char* timeText);

    // Seconds from now to the window's start (toStart non-zero) or end; negative once passed.
    int32_t GetLeftTimeTo(uint32_t toStart) const;
    int32_t GetLeftTimeToAt(uint32_t now, uint32_t toStart) const;
    bool NeedOpen() const;
    bool NeedOpenAt(uint32_t now) const;
    bool NeedClose() const;
    bool NeedCloseAt(uint32_t now) const;
    int32_t DayOpenState() const;
    int32_t DayOpenStateAt(uint32_t now) const;
    // For a weekly activity: 1 before this week's day, 2 on it, 3 after it.
    int32_t WeakOpenState() const;
    int32_t WeakOpenStateAt(uint32_t now) const;
    // The scripts' answer for a type 3 window (TaskEnv.ChkEnable).
    int32_t ComplexTimeToEnable() const;

    uint32_t GetDateType() const { return m_Type; }
    uint32_t GetDuration() const { return m_Duration; }

    // The latest moment at hour:00:00 of a day at or before time (Unix seconds, local time), and
    // its date in dateTime.
    static uint32_t FixPointDayTime(uint32_t time, int32_t hour, struct tm& dateTime);
    // The latest moment at hour:00:00 of weekday wday (0 Sunday .. 6) at or before time, and its
    // date in dateTime.
    static uint32_t FixPointWeakTime(uint32_t time, int32_t wday, int32_t hour, struct tm& dateTime);
    // The weekday of a date by the day-of-week congruence: 0 Monday .. 6 Sunday.
    static int32_t GetWeekDay(int32_t year, int32_t month, int32_t day);

private:
    // Calls TaskEnv.<function>(task id[, toStart]): its integer answer, 0 without one.
    int32_t Script(const char* function, const uint32_t* toStart) const;

    uint32_t m_Type = 0;
    uint32_t m_Year = 0, m_Month = 0, m_Day = 0;  // the day is the weekday for type 2
    uint32_t m_StartHour = 0, m_StartMinute = 0;
    uint32_t m_EndHour = 0, m_EndMinute = 0;
    uint32_t m_Duration = 0;
    uint32_t m_TaskId = 0;
};
