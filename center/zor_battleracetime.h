// SBattleRaceTimeObj: one schedule window of the battle race settings, made on the stack for one
// check: a qualifying window, the players' or the logic's draw-lots window, the finals span, a
// round's watch or run window, the span up to a round's end, or the span without a finals order.
// It answers whether the window is open and how long until it opens, at the server clock or at a
// given moment. Reads the calling core's settings table; any core's thread.
#pragma once

#include <cstdint>

#include "server/zor_servercore.h"

class SBattleRaceTimeObj {
public:
    enum SKind : int32_t {
        kQualify = 0,        // index 0..4: qualify_work_time<index>, every day
        kPlyDrawLots = 1,    // the players' draw-lots window on com_drawlots_week
        kLogicDrawLots = 2,  // the end of qualifying to the end of the draw-lots window
        kFinals = 3,         // the end of the draw-lots window to the end of round 2
        kWatch = 4,          // index = round: its spectator entry window
        kRunFinals = 5,      // index = round: its match window
        kEffect = 6,         // index = round: the end of the phase before to the round's end
        kNoFinalsSort = 7,   // the end of qualifying to the end of round 2
    };
    static constexpr int32_t kNoDay = -1;
    static constexpr int64_t kDaySeconds = 86400;

    explicit SBattleRaceTimeObj(int32_t kind) : m_Kind(kind) {}
    ~SBattleRaceTimeObj() {}
    void Unit() {}

    // Resets the fields, then fills them from the table; false for an index the kind does not
    // have or a window or time text that does not parse (the fields are filled all the same).
    bool Init(int32_t index);

    // Seconds from now to the weekday (kNoDay: today) at hour:minute:second (second -1: 0);
    // negative when that moment of today has passed: it never rolls over to next week.
    static int64_t GetComLeftTimeTo(int32_t hour, int32_t minute, int32_t weekday = kNoDay,
                                    int32_t second = -1, uint32_t now = SSvrUnixTimeStamp());
    // Seconds to the window's start (start non-zero) or end.
    int64_t GetLeftTimeTo(int32_t start, uint32_t now = SSvrUnixTimeStamp()) const;
    // Seconds until the window opens; 0 while it is open or when its start has passed.
    int64_t GetOpenLeftTime(uint32_t now = SSvrUnixTimeStamp()) const;
    bool NeedOpen(uint32_t now = SSvrUnixTimeStamp()) const;

    int32_t GetKind() const { return m_Kind; }
    int32_t GetStartWeekDay() const { return m_StartWeekDay; }
    int32_t GetStartHour() const { return m_StartHour; }
    int32_t GetStartMinute() const { return m_StartMinute; }
    int32_t GetEndWeekDay() const { return m_EndWeekDay; }
    int32_t GetEndHour() const { return m_EndHour; }
    int32_t GetEndMinute() const { return m_EndMinute; }

private:
    // The kind's initializer: fills the fields of one window; false for an index the kind does
    // not have or a text that does not parse.
    bool InitQualifyTime(int32_t index);
    bool InitPlyDrawLotsTime(int32_t index);
    bool InitLogicDrawLotsTime(int32_t index);
    bool InitFinalsTime(int32_t index);
    bool InitWatchTime(int32_t index);
    bool InitRunFinalsTime(int32_t index);
    bool InitEffectTime(int32_t index);
    bool InitNoFinalsSortTime(int32_t index);
    // A round's whole window on its weekday from the time key of round 0 (watch or run).
    bool InitRoundWindow(int32_t index, int timeKey0);
    // The start or the end from the end of a window text, both from the whole text, the start
    // at the end of qualifying, the end at the end of a round: false when the text does not parse.
    bool StartAtEnd(int section, int key);
    bool EndAtEnd(int section, int key);
    bool Whole(int section, int key);
    bool StartAtQualifyEnd();
    bool EndOfRound(int32_t round);

    int32_t m_Kind;
    int32_t m_StartWeekDay = kNoDay;
    int32_t m_StartHour = 0;
    int32_t m_StartMinute = 0;
    int32_t m_EndWeekDay = kNoDay;
    int32_t m_EndHour = 0;
    int32_t m_EndMinute = 0;
};

// A window text "%d:%d-%d:%d" (empty: 00:00-00:00) into its four numbers; false when it does not
// give four. A time text "%d:%d" (empty: 00:00) into two.
bool SBRParseWindow(const char* text, int32_t (&out)[4]);
bool SBRParseTime(const char* text, int32_t& hour, int32_t& minute);
