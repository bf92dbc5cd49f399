// SLeagueActivity: life, the one-second tick, the state machine over the week's timetable and the
// announcement and rank-message cycles.
#include "league/zor_leaguewar.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "league/zor_leagueproto.h"
#include "league/zor_leaguewarsend.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "social/zor_centerchatmgr.h"

namespace {

constexpr uint32_t kSyncEverySecs = 10;
using leagueproto::kStringBanner;
constexpr uint32_t kTextRoom = 1024;
constexpr uint32_t kWeekTimeKeys = 3;

// A weekday 0 (Sunday) counts as 7, so that a week runs Monday to Sunday.
uint32_t WeekOf(uint32_t week) {
    return week == 0 ? 7 : week;
}

// a compared with b by weekday, hour and minute: negative, 0 or positive.
int32_t Compare(const SLgWarTimeData& a, const SLgWarTimeData& b) {
    // Sunday against Saturday compares 7 with 6, so Sunday is the later day.
    if (WeekOf(a.week) != WeekOf(b.week)) return WeekOf(a.week) < WeekOf(b.week) ? -1 : 1;
    if (a.hour != b.hour) return a.hour < b.hour ? -1 : 1;
    if (a.minute != b.minute) return a.minute < b.minute ? -1 : 1;
    return 0;
}

SLgWarTimeData SeriesTime(int firstKey, int32_t series) {
    // The times of successive series lie three config keys apart: series 2 starts at firstKey + 6.
    return lgwar::WarTime(firstKey + int(kWeekTimeKeys) * series);
}

const SLeagueCfg* Cfg() {
    return SGetLeagueCfg();
}

}  // namespace

namespace lgwar {

SLgWarTimeData NowWeekTime() {
    _ZOR_DATETIME dt{};
    SToDataTime(time_t(SUnixTimeStamp()), dt);
    return {uint32_t(dt.weekday), uint32_t(dt.hour), uint32_t(dt.minute)};
}

int32_t ChildSvrCnt() {
    const SGCrossSvr* cross = SGetCrossSvr();
    return cross != nullptr ? cross->GetChildCnt() : 0;
}

void LeagueLog(int32_t event, const char* uuid, const char* name, int64_t value, int32_t count) {
    // Null strings are logged as "".
    SCommonLog(event, uuid != nullptr ? uuid : "", nullptr, nullptr, value, count,
               name != nullptr ? name : "", 0, -1);
}

void MatchLog(const char* winner, const char* loser, uint32_t level, uint32_t against) {
    SCommonLog(kEventMatch, winner != nullptr ? winner : "", loser != nullptr ? loser : "", nullptr, level,
               int32_t(against), winner, 0, -1);
}

void SysLog(const char* text) {
    SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
}

}  // namespace lgwar

SLeagueActivity::SLeagueActivity() {
    m_Signups.reserve(kLgWarSignupMax);
}

// A mirror does not run the war itself: the tick, the save marks and the shutdown save all return
// early on it.
bool SLeagueActivity::IsMirror() {
    return SGetSvrType() == 0 && SIsCrossSvrEnabled();
}

bool SLeagueActivity::IsWarSvr() {
    return SGetSvrType() == 1;
}

void SLeagueActivity::ClearSignups() {
    // The list and the names are emptied together, so neither keeps an entry that the other has
    // lost.
    m_Signups.clear();
    signedNames.clear();
}

void SLeagueActivity::ClearWarData() {
    ClearSignups();
    m_Ranked.clear();
    for (SGroup& g : m_Groups) g = SGroup{};
    // Rank 0 is a valid slot, so a zeroed pairing passes the range check in SendAnnounceText and
    // is left out there only when the names it points to are empty.
    for (SGroup& g : m_Groups)
        for (SAgainst& a : g.against) a = SAgainst{0, {0, 0}, 0};  // all bytes 0
}

void SLeagueActivity::Init() {
    ClearWarData();
    m_WarState = kFree;
    WarNextOpState = 0;
    SeriesCurSeries = -1;
    SeriesWarState = 0;
    m_AnnounceIdx = m_AnnounceActive = m_AnnounceTick = 0;
    m_RankMsgIdx = m_RankMsgActive = m_RankMsgTick = 0;
    m_SyncTick = 0;
    saveFlag = syncFlag = 0;
    syncPending = 0;
    // While this is 0, the tick and MarkSaveWarDataFlag do nothing.
    m_Loaded = 0;
    bannerShown = 0;
    m_Snapshot = {};
    snapshotLevel.clear();
    // Runs after the resets above, so that loaded values are not wiped by them.
    DoLoadWarData();
    // The fix order is switched off after the load, here and in the shared center slot, so it is
    // off after every Init whatever was loaded.
    CurFixPassTime = 0;
    FixOrderEnable = 0;
    SChgCenterComShrData(kLgWarFixOrderSlot, 0);
}

void SLeagueActivity::Unit() {
    m_Ranked.clear();
}

void SLeagueActivity::NotifyShutdown() {
    if (IsMirror()) return;
    // Saved right here, as a shutdown cannot count on another tick. Before the data is loaded, the
    // mark has no effect.
    MarkSaveWarDataFlag(1, 1);
    DoSaveWarData();
}

void SLeagueActivity::MarkSaveWarDataFlag(uint32_t save, uint32_t sync) {
    if (m_Loaded == 0 || IsMirror()) return;
    // Both flags are overwritten, not merged, so the latest call decides them.
    saveFlag = save;
    syncFlag = sync;
}

void SLeagueActivity::TimeTrigger1FPS() {
    if (m_Loaded == 0 || IsMirror()) return;
    // The order lets one second carry several steps: when sign-up closes, ActiveSignupState enters
    // the war and ActiveWarState already runs step 1 in the same tick. An announcement begun there
    // also sends its first text in this tick, because its counter is back at 0.
    ActiveFreeState();
    ActiveSignupState();
    ActiveWarState();
    // An interval of 0 or less counts as 1: the counters are divided by it.
    const int32_t configured = lgwar::CfgInt(kLgSecWarTime, kLgAnnounceTimeInterval);
    const uint32_t interval = configured > 0 ? uint32_t(configured) : 1;
    // With an interval of 30, texts are due at ticks 0, 30, 60 and so on, counted from
    // BeginAnnounce.
    if (m_AnnounceTick % interval == 0) DoAnnounce();
    ++m_AnnounceTick;
    if (m_RankMsgTick % interval == 0) DoShowWarRankMsg();
    ++m_RankMsgTick;
    // Comes after the state steps, so marks they set are already there in the same second.
    DoSaveWarData();
    if (m_SyncTick % kSyncEverySecs == 0) DoSyncWarData(-1, 0);
    ++m_SyncTick;
    // Counts seconds only under the fix order; step 4 waits on it in place of the timetable.
    if (FixOrderEnable != 0) ++CurFixPassTime;
}

void SLeagueActivity::ActiveFreeState() {
    const SLeagueCfg* cfg = Cfg();
    // Without a config the state stays free.
    if (m_WarState != kFree || cfg == nullptr || !cfg->IsSignupWarTime()) return;
    m_WarState = kSignup;
    MarkSaveWarDataFlag(1, 0);
}

void SLeagueActivity::ActiveSignupState() {
    const SLeagueCfg* cfg = Cfg();
    if (m_WarState != kSignup || cfg == nullptr) return;
    // While sign-up is open, only the banner can go out. The first tick after it closes falls
    // through and arranges the war.
    if (cfg->IsSignupWarTime()) {
        DoSignupShowBanner();
        return;
    }
    // Must come before the copy below, which keeps the line-up as it stands when the war begins.
    ArrangeWarInfoPre();
    m_Snapshot = {};
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t rank = 0; rank < kLgWarRanks; ++rank) {
            const char* name = m_Groups[level].names[rank];
            std::memcpy(m_Snapshot[level][rank].data(), name, kLgWarNameSize);
            // strnlen bounds the read, so a name that fills all kLgWarNameSize bytes needs no
            // terminator. Empty slots get no entry in the level map.
            if (name[0] != 0) snapshotLevel[std::string(name, strnlen(name, kLgWarNameSize))] = level;
        }
    m_WarState = kWar;
    // The war enters at step 1, because step 0 is the one that leaves it.
    WarNextOpState = 1;
    MarkSaveWarDataFlag(1, 0);
}

// Runs at most one step per call. A full war goes 1, then 2, 3, 4 for each of the three series,
// then 5 and 0: step 1 draws, 2 announces, 3 creates the maps, 4 ranks the series, 5 ranks the
// whole war, and 0 leaves the war state. A step whose time has not come breaks out and is tried
// again the next second.
void SLeagueActivity::ActiveWarState() {
    const SLeagueCfg* cfg = Cfg();
    if (m_WarState != kWar || WarNextOpState >= 6 || cfg == nullptr) return;
    switch (WarNextOpState) {
        case 0:
            // If sign-up is already open again, the free state is passed over.
            m_WarState = cfg->IsSignupWarTime() ? kSignup : kFree;
            MarkSaveWarDataFlag(1, 0);
            break;
        case 1:
            if (!IsRandomAgainstTime()) break;
            DoRandomAgainst();
            WarNextOpState = 2;
            break;
        case 2:
            if (!IsAnnounceTime()) break;
            // Takes the series whose announcement time it is now, with series state 0.
            DoSetCurSeries(SLeagueWarStage{0});
            // Stops the rank messages of the last war before the new announcements start.
            EndShowWarRankMsg();
            BeginAnnounce();
            // Only series 0 gets its pairings here; step 4 has already set those of series 1 and
            // 2.
            if (SeriesCurSeries == 0) {
                ClearWarAgainstInfo();
                SetWarAgainstInfo(0);
            }
            WarNextOpState = 3;
            MarkSaveWarDataFlag(1, 0);
            break;
        case 3:
            // Under the fix order the maps are created without waiting for the timetable.
            if (FixOrderEnable == 0 && !IsEnterWarMapTime()) break;
            EndAnnounce();
            DoCreateWarMap();
            // State 1 marks a series whose maps exist. LoadChkWarOpState does not resume a war
            // saved in this state.
            SeriesWarState = 1;
            WarNextOpState = 4;
            MarkSaveWarDataFlag(1, 0);
            break;
        case 4:
            // The fix order gives a series kLgWarFixSeriesSecs seconds; otherwise the step waits
            // until no series is in its war time.
            if (FixOrderEnable != 0 ? CurFixPassTime < kLgWarFixSeriesSecs : !IsArrangeRankTime()) break;
            DoArrangeRank();
            // After series 0 the pairings of series 1 are set and step 2 follows; after series 1,
            // those of series 2. Series 2 is the last and leads to the final ranking.
            if (SeriesCurSeries != 2) {
                WarNextOpState = 2;
                SetWarAgainstInfo(uint32_t(SeriesCurSeries + 1));
            } else {
                WarNextOpState = 5;
            }
            MarkSaveWarDataFlag(1, 0);
            break;
        case 5:
            if (FixOrderEnable == 0 && !IsFinalArrangeTime()) break;
            DoFinalArrange();
            BeginShowWarRankMsg();
            // Back to "no series", so titles and load checks do not take the finished war for a
            // running one.
            SeriesCurSeries = -1;
            SeriesWarState = 0;
            WarNextOpState = 0;
            MarkSaveWarDataFlag(1, 0);
            // The fix order lasts for one war: it ends here, and the shared slot is cleared with
            // it.
            if (FixOrderEnable != 0) {
                FixOrderEnable = 0;
                CurFixPassTime = 0;
                SChgCenterComShrData(kLgWarFixOrderSlot, 0);
            }
            break;
        default:
            break;
    }
}

bool SLeagueActivity::IsArrangeRankTime() const {
    const SLeagueCfg* cfg = Cfg();
    // True without a config, unlike the other time checks. ActiveWarState returns before this call
    // when it has none.
    if (cfg == nullptr) return true;
    for (int32_t s = 0; s < int32_t(kLgWarSeries); ++s)
        if (cfg->IsLeagueWarTime(s)) return false;
    return true;
}

bool SLeagueActivity::IsEnterWarMapTime() const {
    const SLeagueCfg* cfg = Cfg();
    if (cfg == nullptr) return false;
    for (int32_t s = 0; s < int32_t(kLgWarSeries); ++s)
        if (cfg->IsEnterWarMapTime(s)) return true;
    return false;
}

bool SLeagueActivity::IsAnnounceTime() const {
    const SLeagueCfg* cfg = Cfg();
    if (cfg == nullptr) return false;
    for (int32_t s = 0; s < int32_t(kLgWarSeries); ++s)
        if (cfg->IsAnnounceWarTime(s)) return true;
    return false;
}

bool SLeagueActivity::IsRandomAgainstTime() const {
    const SLeagueCfg* cfg = Cfg();
    // Only the announcement time of series 0 counts, so a war cannot start its draw in the middle
    // of the week's series.
    return cfg != nullptr && cfg->IsAnnounceWarTime(0);
}

bool SLeagueActivity::DoChkWarEnableTime(const SLgWarTimeData& begin, const SLgWarTimeData& end) const {
    const SLgWarTimeData now = lgwar::NowWeekTime();
    // Both ends count, to the minute: with an end of 20:30, the time 20:30:59 is still inside. A
    // begin later in the week than the end never matches, as the week does not wrap past Sunday.
    return Compare(now, begin) >= 0 && Compare(now, end) <= 0;
}

bool SLeagueActivity::ChkWarEnableTime(int32_t series) const {
    if (series < 0 || series >= int32_t(kLgWarSeries)) return false;
    // Series 0 may start from its announcement time, a later one from the war end of the series
    // before it. Each window closes at the series' own admission time, so series 1 runs from war
    // end 0 to admission 1.
    const SLgWarTimeData begin =
        series == 0 ? SeriesTime(kLgAnnounceTime0, 0) : SeriesTime(kLgWarEndTime0, series - 1);
    return DoChkWarEnableTime(begin, SeriesTime(kLgAdmissionTime0, series));
}

void SLeagueActivity::DoSetCurSeries(const SLeagueWarStage& stage) {
    const SLeagueCfg* cfg = Cfg();
    for (int32_t s = 0; s < int32_t(kLgWarSeries); ++s)
        if (cfg != nullptr && cfg->IsAnnounceWarTime(s)) {
            SeriesCurSeries = s;
            SeriesWarState = stage.seriesState;
            return;
        }
    // Reached when no series is being announced or there is no config.
    SeriesCurSeries = -1;
    SeriesWarState = 0;
}

void SLeagueActivity::LoadChkWarState() {
    const SLeagueCfg* cfg = Cfg();
    // A saved sign-up whose time has passed goes back to free; otherwise the next tick would take
    // it as just closed and arrange a war from it.
    if (m_WarState == kSignup && (cfg == nullptr || !cfg->IsSignupWarTime()))
        m_WarState = kFree;
    else if (m_WarState == kWar)
        LoadChkWarOpState();
}

// Decides whether a loaded war can go on. Series 1 in state 0 resumes at step 2 if its own window
// is open; series 1 in state 2 resumes at step 2 if the window of series 2 is open. Series 0 in
// state 0 goes back to step 1 and draws again. Other combinations end the war.
void SLeagueActivity::LoadChkWarOpState() {
    int32_t within = -1;  // the series whose enable time lets the war resume
    uint32_t resume = 0;
    if (SeriesWarState == 0 && SeriesCurSeries >= 0 && SeriesCurSeries <= 2) {
        within = SeriesCurSeries;
        resume = SeriesCurSeries == 0 ? 1 : 2;
    } else if (SeriesWarState == 2 && (SeriesCurSeries == 0 || SeriesCurSeries == 1)) {
        within = SeriesCurSeries + 1;
        resume = 2;
    }
    if (within >= 0 && ChkWarEnableTime(within)) {
        WarNextOpState = resume;
        return;
    }
    // Step 0 makes the next ActiveWarState leave the war for sign-up or free.
    WarNextOpState = 0;
    SeriesCurSeries = -1;
    SeriesWarState = 0;
    DoClearAllWarLgAgainst();
}

void SLeagueActivity::BeginAnnounce() {
    m_AnnounceIdx = 0;
    m_AnnounceActive = 1;
    // A count of 0 makes the first text due at the next check in TimeTrigger1FPS.
    m_AnnounceTick = 0;
}

void SLeagueActivity::BeginShowWarRankMsg() {
    m_RankMsgIdx = 0;
    m_RankMsgActive = 1;
    m_RankMsgTick = 0;
}

void SLeagueActivity::GlobalMsg(uint32_t stringId, const char* text) {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    if (chat == nullptr) return;
    if (IsWarSvr())
        chat->CrossSvrMsg(stringId, 2000, 0, text, "", "", "", 1, 1, 0, 4, 0);
    else
        chat->GlobalMsg(stringId, 2000, 0, text, "", "", "", 1, 1, 0, 4, 0);
}

void SLeagueActivity::DoSignupShowBanner() {
    const SLgWarTimeData now = lgwar::NowWeekTime();
    const bool inMinute = int32_t(now.hour) == lgwar::CfgInt(kLgSecWarTime, kLgSignupBannerHour) &&
                          int32_t(now.minute) == lgwar::CfgInt(kLgSecWarTime, kLgSignupBannerMinute);
    if (!inMinute) {
        // Cleared outside the configured minute, so the banner can show again the next time that
        // minute comes.
        bannerShown = 0;
        return;
    }
    // The tick comes here every second of the minute; the flag lets only the first one send.
    if (bannerShown != 0) return;
    GlobalMsg(kStringBanner, "");
    bannerShown = 1;
}

// One level's text: the title, then a line per pairing (announcement) or per ranked slot (ranks).
// The configured texts are filled, never used as formats.
void SLeagueActivity::SendAnnounceText(const char* title, uint32_t level, bool ranks) {
    std::string text = title;
    bool any = false;
    const SGroup& g = m_Groups[level];
    if (ranks) {
        for (uint32_t r = 0; r < kLgWarRanks; ++r) {
            if (g.names[r][0] == 0) continue;
            text += SFillResText(lgwar::CfgStr(kLgSecWarStr, kLgWarRankStr0 + int(r)),
                                 {std::string(g.names[r], strnlen(g.names[r], kLgWarNameSize))}, kTextRoom);
            any = true;
        }
    } else {
        for (const SAgainst& a : g.against) {
            // Ranks index the name table, so they are checked before the names are read. A pairing
            // with a rank outside 0..7 gets no line.
            if (a.rank[0] < 0 || a.rank[0] > 7 || a.rank[1] < 0 || a.rank[1] > 7) continue;
            const std::string nameA(g.names[a.rank[0]], strnlen(g.names[a.rank[0]], kLgWarNameSize));
            const std::string nameB(g.names[a.rank[1]], strnlen(g.names[a.rank[1]], kLgWarNameSize));
            if (nameA.empty() && nameB.empty()) continue;
            // Two names give a versus line; a single one gives the bye line with whichever name is
            // there.
            if (!nameA.empty() && !nameB.empty())
                text += SFillResText(lgwar::CfgStr(kLgSecWarStr, kLgWarAgainstOnfrontation), {nameA, nameB},
                                     kTextRoom);
            else
                text += SFillResText(lgwar::CfgStr(kLgSecWarStr, kLgWarAgainstMatchbye),
                                     {nameA.empty() ? nameB : nameA}, kTextRoom);
            any = true;
        }
    }
    // A title alone is not sent.
    if (!any) return;
    // Keeps the text within 1024 bytes with its terminator: a text of 1500 bytes is cut to 1023.
    if (text.size() > kTextRoom - 1) text.resize(kTextRoom - 1);
    GlobalMsg(0, text.c_str());
    if (ranks)
        ++m_RankMsgIdx;
    else
        ++m_AnnounceIdx;
}

void SLeagueActivity::DoAnnounce() {
    if (m_AnnounceActive == 0) return;
    // Levels run 0..7. An index of 8 ends the cycle and sends nothing.
    if (m_AnnounceIdx > 7) {
        m_AnnounceActive = 0;
        m_AnnounceIdx = 0;
        return;
    }
    // With SeriesCurSeries at -1 the text key would fall before the first series name, so the
    // title gets an empty name instead.
    const bool series = SeriesCurSeries >= 0 && SeriesCurSeries < int32_t(kLgWarSeries);
    const std::string title = SFillResText(
        lgwar::CfgStr(kLgSecWarStr, kLgWarAgainstTitle),
        {series ? lgwar::CfgStr(kLgSecWarStr, kLgWarSeriesStr0 + SeriesCurSeries) : "",
         lgwar::CfgStr(kLgSecWarStr, kLgWarLevelStr0 + int(m_AnnounceIdx))},
        kTextRoom);
    SendAnnounceText(title.c_str(), m_AnnounceIdx, false);
}

void SLeagueActivity::DoShowWarRankMsg() {
    if (m_RankMsgActive == 0) return;
    if (m_RankMsgIdx > 7) {
        m_RankMsgActive = 0;
        m_RankMsgIdx = 0;
        return;
    }
    // The title names only the level, as these ranks belong to no single series. The cycle has its
    // own index and flag, apart from those of the announcements.
    const std::string title = SFillResText(lgwar::CfgStr(kLgSecWarStr, kLgWarRankTitle),
                                           {lgwar::CfgStr(kLgSecWarStr, kLgWarLevelStr0 + int(m_RankMsgIdx))},
                                           kTextRoom);
    SendAnnounceText(title.c_str(), m_RankMsgIdx, true);
}
