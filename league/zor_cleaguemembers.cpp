// The league's caches of people: the members (online or not), the former members and the
// history, queued from the database when the league is loaded and replaced by each answer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cplayerleague.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "player/zor_cwplayershrdata.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"

using namespace cleagueproto;

namespace {

// PopCacheMemData and PushCacheCourseData write their rows with these same kinds, so the queries
// here find them again. Changing a number would cut off the rows already stored.
constexpr int32_t kOpQuitMember = 0;  // QuerySocietyOpInfo kinds
constexpr int32_t kOpCourse = 1;

// Column c of row `row` as a text cut into a field whose last byte stays the terminator.
template <size_t N>
void TextAt(IProcResult* r, uint32_t row, uint32_t col, char (&out)[N]) {
    std::memset(out, 0, N);
    r->GetData(row, col, out, N);
    out[N - 1] = '\0';
}
// A binary column of at most N - 1 bytes and the terminator.
template <size_t N>
void BinaryAt(IProcResult* r, uint32_t row, uint32_t col, char (&out)[N]) {
    std::memset(out, 0, N);
    unsigned char* data = nullptr;
    const uint32_t n = r->GetData(row, col, data);
    if (data != nullptr) std::memcpy(out, data, std::min<size_t>(n, N - 1));
    out[N - 1] = '\0';
}
// The value starts at 0, so a column that GetData leaves unwritten reads as 0. UintAt does the
// same.
int32_t IntAt(IProcResult* r, uint32_t row, uint32_t col) {
    int v = 0;
    r->GetData(row, col, v);
    return v;
}
uint32_t UintAt(IProcResult* r, uint32_t row, uint32_t col) {
    unsigned int v = 0;
    r->GetData(row, col, v);
    return v;
}

}  // namespace

// Asks for all members of the league; the page arguments do not narrow the query. They ride in the
// context and come back with the answer, where OnQueryMemOp serves the page if answer is not 0.
// The return value tells whether the request was accepted, not whether rows exist.
bool SCLeagueObj::QuerySocietyMem(uint32_t answer, uint32_t playerId, uint32_t listKind, uint32_t coreOnly,
                                  int32_t count, int32_t begin, int32_t sortKey, int32_t direction) {
    uint8_t ctx[kCtxMemQueryLen] = {};
    SByteWriter w(ctx, sizeof ctx);
    w.U8(kDbModule).U8(kDbQueryMem).Field(m_LeagueId, kIdSize);
    w.U8(uint8_t(answer)).U32(playerId).U8(uint8_t(listKind)).U8(uint8_t(coreOnly));
    // Sort key and direction are stored as single signed bytes: -1 is written as 255 and read back
    // through int8_t as -1. Values outside -128 to 127 would not survive.
    w.I32(count).I32(begin).U8(uint8_t(int8_t(sortKey))).U8(uint8_t(int8_t(direction)));
    return SDBQuerySocietyMem(m_LeagueId, -1, -1, -1, -1, ctx, sizeof ctx, -1) != 0;
}

bool SCLeagueObj::QuerySocietyQuitMem() {
    uint8_t ctx[kCtxIdLen] = {};
    SByteWriter(ctx, sizeof ctx).U8(kDbModule).U8(kDbQueryQuitMem).Field(m_LeagueId, kIdSize);
    return SDBQuerySocietyOpInfo(m_LeagueId, char(kOpQuitMember), kQuitMemMax, ctx, sizeof ctx, -1) != 0;
}

bool SCLeagueObj::QuerySocietyCourse() {
    uint8_t ctx[kCtxIdLen] = {};
    SByteWriter(ctx, sizeof ctx).U8(kDbModule).U8(kDbQueryCourse).Field(m_LeagueId, kIdSize);
    return SDBQuerySocietyOpInfo(m_LeagueId, char(kOpCourse), kCourseMax, ctx, sizeof ctx, -1) != 0;
}

// Replaces the whole member cache and then does the work that was waiting for it. A return code of
// -1 leaves the old cache and the waiting flags untouched. Pointers got from FindMem before this
// call are dead after the clear.
void SCLeagueObj::OnQueryMemOp(IProcResult* result) {
    if (result->GetRetCode() == -1) return;
    m_Members.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SLeagueMemInfo m;
        TextAt(result, row, 0, m.name);
        unsigned short level = 0;
        result->GetData(row, 1, level);
        m.level = level;
        m.profession = uint8_t(IntAt(result, row, 2));
        m.position = uint8_t(IntAt(result, row, 3));
        // Column 5 set to non-zero gives an offline time of 0, which stands for a member who is
        // online. Otherwise column 6 holds the time he left.
        m.offlineTime = IntAt(result, row, 5) == 0 ? UintAt(result, row, 6) : 0;
        // Three time types lie side by side for each kind, starting at column 7: kind 1 with time
        // type 2 is column 7 + 3 + 2 = 12. The step of 3 must agree with kTimeTypes.
        for (int k = 0; k < SLeagueMemInfo::kStatKinds; ++k)
            for (int t = 0; t < SLeagueMemInfo::kTimeTypes; ++t)
                m.statistic[k][t] = IntAt(result, row, uint32_t(7 + 3 * k + t));
        m.weekStamp = UintAt(result, row, 22);
        m.monthStamp = UintAt(result, row, 23);
        m.curContribute = IntAt(result, row, 24);
        m.allContribute = IntAt(result, row, 25);
        m.landId = uint8_t(IntAt(result, row, 26));
        m.landArea = uint8_t(IntAt(result, row, 27));
        // The name is the key, so of two rows with the same name the later one stays.
        m_Members[m.name] = m;
    }
    SetLeagueFlag(flag_members_pending, 0);
    // The page a player asked for while the league was loading for him.
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (ctx != nullptr && length >= kCtxMemQueryLen && ctx[kCtxMemQueryAnswer] != 0) {
        SByteReader r(ctx, length);
        // The offsets follow the order in which QuerySocietyMem writes: the player id takes 53 to
        // 56, the list kind 57, the core flag 58, count 59 to 62, begin 63 to 66, then the two
        // signed bytes at 67 and 68. A change to the writer must be made here too. The page is
        // served after the rows are in, since it is drawn from them.
        QueryMem(r.At<uint32_t>(53), r.At<uint8_t>(57), r.At<uint8_t>(58), r.At<int32_t>(59), r.At<int32_t>(63),
                 int8_t(r.At<uint8_t>(67)), int8_t(r.At<uint8_t>(68)));
    }
    // Both flags ask for something to be done once after the members are known. Each is lowered
    // when its work is done, so a later reload does not repeat it.
    if ((m_Flags & flag_notify_ready) != 0) {
        NotifyDataReady();
        SetLeagueFlag(flag_notify_ready, 0);
    }
    if ((m_Flags & flag_levelup_event) != 0) {
        SSOTLeagueLvUp();
        SetLeagueFlag(flag_levelup_event, 0);
    }
}

// Reads rows of the operation log, where column 3 is the time, 4 the name, 5 the level, 6 the
// profession and 8 the text. OnQueryCourseOp shares this layout. A failed query keeps the former
// list.
void SCLeagueObj::OnQueryQuitMemOp(IProcResult* result) {
    if (result->GetRetCode() == -1) return;
    quitMembers.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SLeagueQuitMemInfo& q = quitMembers.emplace_back();
        q.quitTime = UintAt(result, row, 3);
        TextAt(result, row, 4, q.name);
        unsigned short level = 0;
        result->GetData(row, 5, level);
        q.level = level;
        q.profession = uint8_t(IntAt(result, row, 6));
        BinaryAt(result, row, 8, q.reason);
    }
}

// Rows are kept in the order in which the database returns them. PushCacheCourseData adds new
// lines at the front and drops from the back, so it counts on the newest being first.
void SCLeagueObj::OnQueryCourseOp(IProcResult* result) {
    if (result->GetRetCode() == -1) return;
    m_Course.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SLeagueCourseInfo& c = m_Course.emplace_back();
        c.time = UintAt(result, row, 3);
        BinaryAt(result, row, 8, c.text);
    }
}

// Members who are not online are passed over, since the flag belongs to the player object and not
// to the cached record.
void SCLeagueObj::NotifyDataReady() {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players == nullptr) return;
    for (const auto& [name, member] : m_Members)
        if (SCPlayer* player = players->FindPlayerByName(name.c_str())) player->ModDataReady(kCPlayerReadyLeague);
}

void SCLeagueObj::DettachAllMember() {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players == nullptr) return;
    for (const auto& [name, member] : m_Members) {
        SCPlayer* player = players->FindPlayerByName(name.c_str());
        // A cached name is not proof that the player still belongs here. The comparison with this
        // leaves alone a player whose facet already points to another league.
        if (player != nullptr && player->GetLeague().GetLeagueObj() == this) player->GetLeague().LeagueUnRegOp();
    }
}

// The pointer leads into m_Members and is good until the entry is erased or the cache is reloaded,
// so it must not be kept across calls. A null name finds nobody.
SLeagueMemInfo* SCLeagueObj::FindMem(const char* name) {
    if (name == nullptr) return nullptr;
    auto it = m_Members.find(name);
    return it != m_Members.end() ? &it->second : nullptr;
}

const SLeagueMemInfo* SCLeagueObj::FindMem(const char* name) const {
    if (name == nullptr) return nullptr;
    auto it = m_Members.find(name);
    return it != m_Members.end() ? &it->second : nullptr;
}

// Builds the record from the player's live data, so he must be online. A name already cached is
// refused with false and its record stays as it was, which protects the statistics gathered under
// it.
bool SCLeagueObj::PushCacheMemData(SCPlayer* player) {
    if (player == nullptr || FindMem(player->GetRoleName()) != nullptr) return false;
    SLeagueMemInfo m;
    std::snprintf(m.name, sizeof m.name, "%s", player->GetRoleName());
    const SCPlayerLeague& facet = player->GetLeague();
    m.position = uint8_t(facet.GetPosition());
    m.level = uint16_t(player->GetLevel());
    m.profession = uint8_t(player->GetShrData()->GetWorldShrIData(player_shrw_job));
    m.curContribute = player->GetShrData()->GetWorldShrIData(player_shrw_lg_cur_contrib);
    m.allContribute = player->GetShrData()->GetWorldShrIData(player_shrw_lg_all_contrib);
    m.landId = uint8_t(facet.GetSyncAttr(league_memsync_land_id));
    m.landArea = uint8_t(facet.GetSyncAttr(league_memsync_land_area));
    m_Members[m.name] = m;
    return true;
}

// Takes a member out of the cache. For a created league the departure is also logged in the
// database and the list of former members, and his land is given up; in any other state the record
// just goes. With the data limit on, nothing happens at all, not even the removal.
void SCLeagueObj::PopCacheMemData(const char* name, const char* reason, int32_t landCount, const char* landOwner,
                                  int32_t landArea) {
    const SLeagueMemInfo* m = FindMem(name);
    if (SIsCurSvrDataLimit() || m == nullptr) return;
    if (m_Unary[league_unary_state] == league_state_created) {
        const uint32_t now = SUnixTimeStamp();
        const char* why = reason != nullptr ? reason : "";
        // The length counts the terminator, so an empty reason is stored as one byte. The database
        // receives the whole reason, while the cached copy below is cut to its field.
        SDBAddSocietyOpInfo(m_LeagueId, "", uint8_t(kOpQuitMember), now, m->name, m->level, m->profession, 0,
                            SBinary{why, uint32_t(std::strlen(why) + 1)}, nullptr, 0, -1);
        SLeagueQuitMemInfo& q = quitMembers.emplace_back();
        std::snprintf(q.name, sizeof q.name, "%s", m->name);
        q.level = m->level;
        q.profession = m->profession;
        q.quitTime = now;
        std::snprintf(q.reason, sizeof q.reason, "%s", why);
        // The list has to be in ascending order of quit time before the front is dropped. Sorting
        // and erasing move the elements, so q must not be used after this block.
        if (int32_t(quitMembers.size()) > kQuitMemMax) {
            // The oldest departure goes.
            if (SCLeagueMgr* leagues = SGetCenterLeagueMgr())
                leagues->GetQuitSortResult(quitMembers, int32_t(quitMembers.size()), 0, kLgSortQuitTime,
                                           kLgSortAscending);
            quitMembers.erase(quitMembers.begin());
        }
        // Land is given up if a count of at least 1 and an owner name are passed. The count is
        // just a test: one land is freed whatever its value.
        if (landCount >= 1 && landOwner != nullptr && landOwner[0] != '\0') {
            const uint32_t tmpl = SCLeagueMgr::GetMapTmpIdByLandArea(landArea);
            const uint32_t instance = tmpl != 0 ? instanceTickets.GetInstanceID(tmpl) : 0;
            if (SCenterMapMgr* maps = SGetCenterMapMgr(); maps != nullptr && instance != 0) {
                const std::string text = "Me:DestroyLeagueLand(" + SScriptLiteral(landOwner) + ")";
                maps->InstanceExc(tmpl, instance, text.c_str());
            }
            // This stands outside the instance test: a land map that is not running has no
            // building to destroy, but the land is still counted as free.
            ModFreeLandCnt(1, landArea);
        }
    }
    // The erase comes last because m points into this entry and is read throughout the code above.
    m_Members.erase(name);
}

// The name is both the key and a field of the record, so the entry has to be moved and not just
// edited. Equal names, an unknown old name and a new name already in use leave everything as it
// was.
void SCLeagueObj::ResetCacheMemName(const char* newName, const char* oldName) {
    if (newName == nullptr || oldName == nullptr || std::strcmp(newName, oldName) == 0) return;
    auto it = m_Members.find(oldName);
    if (it == m_Members.end() || m_Members.count(newName) != 0) return;
    // The record is copied before the erase, which destroys the original.
    SLeagueMemInfo m = it->second;
    m_Members.erase(it);
    std::snprintf(m.name, sizeof m.name, "%s", newName);
    m_Members[m.name] = m;
    if (std::strcmp(leaderName, oldName) != 0) return;
    std::snprintf(leaderName, sizeof leaderName, "%s", newName);
    // For the leader the scores are set again with their present values, and the base information
    // is sent again. Both come after leaderName has changed, so that they go out under the new
    // name.
    SetScore(0, m_Scores[0], 0);
    SetScore(1, m_Scores[1], 0);
    SyncInfoBase();
}

// Like the setters that follow, this changes the cache and not the database, and ignores a name
// that is not cached. The position is narrowed to one byte, as are the land id and area; the level
// is narrowed to two.
void SCLeagueObj::SetCacheMemPosition(const char* name, int32_t position) {
    if (SLeagueMemInfo* m = FindMem(name)) m->position = uint8_t(position);
}
void SCLeagueObj::SetCacheMemLevel(const char* name, int32_t level) {
    if (SLeagueMemInfo* m = FindMem(name)) m->level = uint16_t(level);
}
void SCLeagueObj::SetCacheMemCurContribute(const char* name, int32_t value) {
    if (SLeagueMemInfo* m = FindMem(name)) m->curContribute = value;
}
void SCLeagueObj::SetCacheMemAllContribute(const char* name, int32_t value) {
    if (SLeagueMemInfo* m = FindMem(name)) m->allContribute = value;
}
void SCLeagueObj::SetCacheMemOffline(const char* name, uint32_t time) {
    if (SLeagueMemInfo* m = FindMem(name)) m->offlineTime = time;
}
void SCLeagueObj::SetCacheMemLandId(const char* name, int32_t id) {
    if (SLeagueMemInfo* m = FindMem(name)) m->landId = uint8_t(id);
}
void SCLeagueObj::SetCacheMemLandArea(const char* name, int32_t area) {
    if (SLeagueMemInfo* m = FindMem(name)) m->landArea = uint8_t(area);
}
void SCLeagueObj::SetCacheWeekTimestamp(const char* name, uint32_t time) {
    if (SLeagueMemInfo* m = FindMem(name)) m->weekStamp = time;
}
void SCLeagueObj::SetCacheMonthTimestamp(const char* name, uint32_t time) {
    if (SLeagueMemInfo* m = FindMem(name)) m->monthStamp = time;
}
// The indexes are checked before the lookup because they address a plain array, where a wrong kind
// or time type would write outside it.
void SCLeagueObj::SetCacheMemStatistic(const char* name, int32_t kind, int32_t timeType, uint32_t value) {
    if (kind < 0 || kind >= SLeagueMemInfo::kStatKinds || timeType < 0 || timeType >= SLeagueMemInfo::kTimeTypes)
        return;
    if (SLeagueMemInfo* m = FindMem(name)) m->statistic[kind][timeType] = int32_t(value);
}

// Returns -1 for a stranger because 0 is a real position. The getters below return 0 in that case,
// so their callers cannot tell a missing member from a value of 0.
int32_t SCLeagueObj::GetCacheMemPosition(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->position : -1;
}
int32_t SCLeagueObj::GetCacheMemLevel(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->level : 0;
}
int32_t SCLeagueObj::GetCacheCurContribute(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->curContribute : 0;
}
int32_t SCLeagueObj::GetCacheAllContribute(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->allContribute : 0;
}
// 0 has two meanings here: the member is online, or there is no such member.
uint32_t SCLeagueObj::GetCacheOffLineTime(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->offlineTime : 0;
}
int32_t SCLeagueObj::GetCacheMemLandId(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->landId : 0;
}
int32_t SCLeagueObj::GetCacheMemLandArea(const char* name) const {
    const SLeagueMemInfo* m = FindMem(name);
    return m != nullptr ? m->landArea : 0;
}

// Builds one line of the league's history from a string resource and stores it in the database and
// at the front of the cache. The kind picks both the resource and its arguments, so the resource
// text must have the placeholders of its case: kind 2, for example, needs a string and then an
// integer. A longer line is cut to 1023 characters.
void SCLeagueObj::PushCacheCourseData(const char* name, int32_t kind, const char* text, int32_t value) {
    if (SIsCurSvrDataLimit() || kind < 0 || kind > 3) return;
    const char* format = SIdToString(kCourseString + uint32_t(kind));
    const char* who = name != nullptr ? name : "";
    const char* what = text != nullptr ? text : "";
    char line[1024];
    switch (kind) {
        case 0:
            std::snprintf(line, sizeof line, format, who);
            break;
        case 1:
            std::snprintf(line, sizeof line, format, value);
            break;
        case 2:
            std::snprintf(line, sizeof line, format, what, value);
            break;
        default:
            std::snprintf(line, sizeof line, format, who, what, value);
            break;
    }
    const uint32_t now = SUnixTimeStamp();
    SDBAddSocietyOpInfo(m_LeagueId, "", uint8_t(kOpCourse), now, who, 0, 0, kind,
                        SBinary{line, uint32_t(std::strlen(line) + 1)}, nullptr, 0, -1);
    SLeagueCourseInfo c;
    c.time = now;
    std::snprintf(c.text, sizeof c.text, "%s", line);
    m_Course.push_front(c);
    // New lines enter at the front, so the one dropped at the back is the oldest, and the cache
    // holds at most kCourseMax of them after a push.
    if (int32_t(m_Course.size()) > kCourseMax) m_Course.pop_back();
}

// Brings the periodic counters up to date. Online players do it through their own league facet;
// for the others the cached record is reset here, with the stamps telling when that was last done.
// One reading of the time serves the whole loop, so all members are judged by the same day.
void SCLeagueObj::DoChkStatisticAndPrayCnt() {
    if (m_Members.empty()) return;
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    const uint32_t now = SUnixTimeStamp();
    _ZOR_DATETIME today = {};
    SToDataTime(time_t(now), today);
    for (auto& [name, m] : m_Members) {
        if (SCPlayer* player = players != nullptr ? players->FindPlayerByName(name.c_str()) : nullptr) {
            player->GetLeague().DoChkPrayCnt();
            player->GetLeague().DoChkStatistic();
            continue;
        }
        _ZOR_DATETIME month = {}, week = {};
        SToDataTime(time_t(m.monthStamp), month);
        SToDataTime(time_t(m.weekStamp), week);
        // A new month clears time types 0 and 1 and renews both stamps; the remaining time type is
        // left as it is. With a month stamp of 31 May and today 1 June the months differ, so both
        // go to 0. The year is compared too, or a stamp exactly twelve months old would pass for
        // current.
        if (month.year != today.year || month.month != today.month) {
            for (auto& kind : m.statistic) kind[0] = kind[1] = 0;
            m.monthStamp = m.weekStamp = now;
        } else if (today.weekday == 1 &&
                   (week.day != today.day || week.month != today.month || week.year != today.year)) {
            // Within the same month just time type 0 is cleared, on weekday 1. Setting the week
            // stamp to now makes its date equal today's, so further calls on that day do not clear
            // the counts again.
            for (auto& kind : m.statistic) kind[0] = 0;
            m.weekStamp = now;
        }
    }
}
