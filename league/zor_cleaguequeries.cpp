// The league's answers to the lists players page through: the member page [11][28], the core
// members [11][29], the former members [11][30], the member statistics [11][31] and the history
// [11][32], each sent to the asking player's world; an answer that would not fit a message is
// not sent.
#include <algorithm>
#include <cstring>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"

using namespace cleagueproto;

namespace {

// Bytes PlayerMsg writes before a list's own fields: 1 + 1 + 4. The size checks below count from
// it.
constexpr uint32_t kPlayerHead = 6;  // module, sub, u32 player id
// Bytes one entry takes in each list. The size checks multiply by these numbers, so a field added
// to a write loop must be added here too. A member entry is name 17, level 2, profession 1,
// position 1, three u32 values 12, landId 1 and landArea 1, which makes 35.
constexpr uint32_t kMemRecord = 35, kCoreRecord = 21, kQuitRecord = 49, kStatRecord = 37, kCourseRecord = 55;
constexpr uint32_t kCourseTail = 54;  // the history message ends in this many zero bytes

// Null when the player manager is absent or does not find the id; the queries then end without an
// answer.
SCPlayer* Asking(uint32_t playerId) {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    return players != nullptr ? players->FindPlayer(playerId) : nullptr;
}

// The returned writer stands at byte 6 and goes on writing into the caller's buffer, so msg has to
// outlive it.
SByteWriter PlayerMsg(uint8_t* msg, uint32_t size, uint8_t sub, uint32_t playerId) {
    SByteWriter w(msg, size);
    w.U8(kWorldModule).U8(sub).U32(playerId);
    return w;
}

// The writer's position is the length sent, so msg must be the buffer w was made on. The player is
// not tested here; callers pass one already known to be non-null.
void Send(SCPlayer* player, const SByteWriter& w, const uint8_t* msg) {
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

}  // namespace

// List kind 0 asks for the core members and ignores the paging arguments; other kinds get a sorted
// page. A league with no members loaded gives no answer.
void SCLeagueObj::QueryMem(uint32_t playerId, uint32_t listKind, uint32_t coreOnly, int32_t count, int32_t begin,
                           int32_t sortKey, int32_t direction) {
    SCPlayer* player = Asking(playerId);
    if (player == nullptr || m_Members.empty()) return;
    if (listKind == 0)
        SendSrhCoreMemInfo(player);
    else
        SendSrhMemInfo(player, coreOnly, count, begin, sortKey, direction);
}

// Relies on QueryMem for a non-null player.
void SCLeagueObj::SendSrhMemInfo(SCPlayer* player, uint32_t coreOnly, int32_t count, int32_t begin, int32_t sortKey,
                                 int32_t direction) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (leagues == nullptr) return;
    int32_t total = 0;
    const auto& page = leagues->GetMemSortResult(m_Members, coreOnly, count, begin, sortKey, direction, total, -1);
    // 11 is the player head plus the five bytes written before the entries. 116 entries make 4071
    // bytes and pass; 117 make 4106 and are refused.
    if (11 + kMemRecord * page.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhMem, player->GetID());
    // The total from the sort is sent only for a core-only page; otherwise the total is the full
    // member count.
    w.U8(uint8_t(coreOnly)).U8(0).U8(uint8_t(coreOnly != 0 ? total : int32_t(m_Members.size())));
    w.U8(uint8_t(begin > 0 ? begin : 0)).U8(uint8_t(page.size()));
    for (const SLeagueMemInfo* m : page) {
        w.Text(m->name, kNameSize).U16(m->level).U8(m->profession).U8(m->position);
        w.U32(uint32_t(m->curContribute)).U32(uint32_t(m->allContribute)).U32(m->offlineTime);
        w.U8(m->landId).U8(m->landArea);
    }
    Send(player, w, msg);
}

// There is no paging here: the list goes whole or not at all. 194 entries take 7 + 21 * 194 = 4081
// bytes, one more would pass 4096.
void SCLeagueObj::SendSrhCoreMemInfo(SCPlayer* player) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (player == nullptr || m_Members.empty() || leagues == nullptr) return;
    const auto& core = leagues->GetCoreMemSortResult(m_Members);
    if (kPlayerHead + 1 + kCoreRecord * core.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhCoreMem, player->GetID());
    w.U8(uint8_t(core.size()));
    for (const SLeagueCoreMemInfo& c : core) w.Text(c.name, kNameSize).U16(c.level).U8(c.position).U8(c.online);
    Send(player, w, msg);
}

void SCLeagueObj::QueryStatistic(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey,
                                 int32_t direction, uint32_t timeType) {
    if (SCPlayer* player = Asking(playerId)) SendSrhMemStatisticInfo(player, count, begin, sortKey, direction, timeType);
}

void SCLeagueObj::SendSrhMemStatisticInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey,
                                          int32_t direction, uint32_t timeType) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    // timeType is the index into each statistic kind below, so values above 2 must stop here. It
    // also goes to the sort as its last argument, where the member page passes -1.
    if (player == nullptr || leagues == nullptr || timeType > 2 || m_Members.empty()) return;
    int32_t total = 0;
    const auto& page =
        leagues->GetMemSortResult(m_Members, 0, count, begin, sortKey, direction, total, int32_t(timeType));
    // Unlike the member and former member pages, an empty page is not answered. Up to 110 entries
    // fit: 9 + 37 * 110 = 4079.
    if (page.empty() || kPlayerHead + 3 + kStatRecord * page.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhStatistic, player->GetID());
    w.U8(uint8_t(m_Members.size())).U8(uint8_t(begin > 0 ? begin : 0)).U8(uint8_t(page.size()));
    for (const SLeagueMemInfo* m : page) {
        w.Text(m->name, kNameSize);
        for (const auto& kind : m->statistic) w.U32(uint32_t(kind[timeType]));
    }
    Send(player, w, msg);
}

void SCLeagueObj::QueryQuitMem(uint32_t playerId, int32_t count, int32_t begin, int32_t sortKey, int32_t direction) {
    if (SCPlayer* player = Asking(playerId)) SendSrhQuitMemInfo(player, count, begin, sortKey, direction);
}

// An empty list is still answered, with zero counts and no entries.
void SCLeagueObj::SendSrhQuitMemInfo(SCPlayer* player, int32_t count, int32_t begin, int32_t sortKey,
                                     int32_t direction) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    if (player == nullptr || leagues == nullptr) return;
    const auto& page = leagues->GetQuitSortResult(quitMembers, count, begin, sortKey, direction);
    if (kPlayerHead + 3 + kQuitRecord * page.size() > kMsgMax) return;
    uint8_t msg[kMsgMax];
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhQuitMem, player->GetID());
    w.U8(uint8_t(quitMembers.size())).U8(uint8_t(begin > 0 ? begin : 0)).U8(uint8_t(page.size()));
    for (const SLeagueQuitMemInfo& q : page)
        w.Text(q.name, kNameSize).U16(q.level).U8(q.profession).U32(q.quitTime).Text(q.reason, sizeof q.reason);
    Send(player, w, msg);
}

void SCLeagueObj::QueryCourse(uint32_t playerId, int32_t count, int32_t begin) {
    if (SCPlayer* player = Asking(playerId)) SendSrhMemCourseInfo(player, count, begin);
}

void SCLeagueObj::SendSrhMemCourseInfo(SCPlayer* player, int32_t count, int32_t begin) {
    // 64 is the 9 bytes before the entries plus one entry of 55, hence count - 1. The test uses
    // the count asked for, not the entries found: 74 gives 4079 and passes, 75 gives 4134 and is
    // refused even when the history is short.
    if (player == nullptr || int64_t(count - 1) * kCourseRecord + 64 > int64_t(kMsgMax)) return;
    const size_t first = begin > 0 ? size_t(begin) : 0, most = count > 0 ? size_t(count) : 0;
    // Zeroed because the tail is skipped over rather than written.
    uint8_t msg[kMsgMax] = {};
    SByteWriter w = PlayerMsg(msg, sizeof msg, kSubSrhCourse, player->GetID());
    // With 10 entries, begin 8 and count 5 this gives min(5, 2) = 2. Testing first against the
    // size keeps the unsigned subtraction from wrapping; a begin past the end gives 0 entries, and
    // the total is still sent.
    const size_t n = first < m_Course.size() ? std::min(most, m_Course.size() - first) : 0;
    w.U8(uint8_t(m_Course.size())).U8(uint8_t(first)).U8(uint8_t(n));
    for (size_t i = first; i < first + n; ++i) w.U32(m_Course[i].time).Text(m_Course[i].text, sizeof m_Course[i].text);
    // Moves the position past the zero bytes so that Send counts them in the length.
    w.Seek(w.Pos() + kCourseTail);
    Send(player, w, msg);
}
