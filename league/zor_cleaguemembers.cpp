// The league's caches of people: the members (online or not), the former members and the
// history, queued from the database when the league is loaded and replaced by each answer.
#include <algorithm>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"

using namespace cleagueproto;

namespace {

constexpr int32_t kOpQuitMember = 0;  // QuerySocietyOpInfo kinds
constexpr int32_t kOpCourse = 1;
constexpr uint8_t kReadyLeague = 8;  // the league part of a center player's data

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

bool SCLeagueObj::QuerySocietyMem(uint32_t answer, uint32_t playerId, uint32_t listKind, uint32_t coreOnly,
                                  int32_t count, int32_t begin, int32_t sortKey, int32_t direction) {
    uint8_t ctx[kCtxMemQueryLen] = {};
    SByteWriter w(ctx, sizeof ctx);
    w.U8(kDbModule).U8(kDbQueryMem).Field(m_LeagueId, kIdSize);
    w.U8(uint8_t(answer)).U32(playerId).U8(uint8_t(listKind)).U8(uint8_t(coreOnly));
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
        m.offlineTime = IntAt(result, row, 5) == 0 ? UintAt(result, row, 6) : 0;
        for (int k = 0; k < SLeagueMemInfo::kStatKinds; ++k)
            for (int t = 0; t < SLeagueMemInfo::kTimeTypes; ++t)
                m.statistic[k][t] = IntAt(result, row, uint32_t(7 + 3 * k + t));
        m.weekStamp = UintAt(result, row, 22);
        m.monthStamp = UintAt(result, row, 23);
        m.curContribute = IntAt(result, row, 24);
        m.allContribute = IntAt(result, row, 25);
        m.landId = uint8_t(IntAt(result, row, 26));
        m.landArea = uint8_t(IntAt(result, row, 27));
        m_Members[m.name] = m;
    }
    SetLeagueFlag(flag_members_pending, 0);
    if ((m_Flags & flag_notify_ready) != 0) {
        NotifyDataReady();
        SetLeagueFlag(flag_notify_ready, 0);
    }
    if ((m_Flags & flag_levelup_event) != 0) {
        SSOTLeagueLvUp();
        SetLeagueFlag(flag_levelup_event, 0);
    }
}

void SCLeagueObj::OnQueryQuitMemOp(IProcResult* result) {
    if (result->GetRetCode() == -1) return;
    m_QuitMembers.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SLeagueQuitMemInfo& q = m_QuitMembers.emplace_back();
        q.quitTime = UintAt(result, row, 3);
        TextAt(result, row, 4, q.name);
        unsigned short level = 0;
        result->GetData(row, 5, level);
        q.level = level;
        q.profession = uint8_t(IntAt(result, row, 6));
        BinaryAt(result, row, 8, q.reason);
    }
}

void SCLeagueObj::OnQueryCourseOp(IProcResult* result) {
    if (result->GetRetCode() == -1) return;
    m_Course.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SLeagueCourseInfo& c = m_Course.emplace_back();
        c.time = UintAt(result, row, 3);
        BinaryAt(result, row, 8, c.text);
    }
}

void SCLeagueObj::NotifyDataReady() {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players == nullptr) return;
    for (const auto& [name, member] : m_Members)
        if (SCPlayer* player = players->FindPlayerByName(name.c_str())) player->ModDataReady(kReadyLeague);
}

void SCLeagueObj::DettachAllMember() {
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    if (players == nullptr) return;
    for (const auto& [name, member] : m_Members) {
        SCPlayer* player = players->FindPlayerByName(name.c_str());
        if (player != nullptr && player->GetLeague().GetLeagueObj() == this)
            player->GetLeague().SetLeagueObj(nullptr);
    }
}
