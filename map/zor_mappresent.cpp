// What the players of a map are shown: panels, the synced value and special flags, audio, scene
// movies and effects, and the answers to the team agent's searches of the map's teams and
// players.
#include <algorithm>
#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "league/zor_leagueobj.h"
#include "league/zor_playerleague.h"
#include "map/zor_map.h"
#include "map/zor_mapproto.h"
#include "player/zor_clientcall.h"
#include "player/zor_moviecfg.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_logicrand.h"
#include "server/zor_textfilter.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldteamagentmgr.h"

namespace {

// The numeric fields of a team entry take 14 bytes (1+4+1+1+1+1+4+1), which leaves 64 for the
// description.
constexpr int32_t kTeamEntry = 78;
// Two name fields of 17, two single bytes and a 4-byte id: 17+1+1+17+4 = 40. A change to the
// fields written in SearchLocalPlayerTo must change this size too.
constexpr int32_t kPlayerEntry = 40;
constexpr int32_t kNameField = 17;
// A scene movie's end position is spread over 32 units, starting 64 units below it.
constexpr int32_t kMovieSpread = 32;
constexpr int32_t kMovieSpreadBase = 64;

// A null or empty pattern accepts everything, even a null text. With a real pattern, a null text
// or a missing filter counts as no match.
bool Matches(const char* text, const char* pattern) {
    if (pattern == nullptr || pattern[0] == '\0') return true;
    const STextFilter* filter = SGetTextFilter();
    return filter != nullptr && text != nullptr && filter->Like(text, pattern) != 0;
}

// The page count goes in the high four bits and the page in the low four: page 2 of 3 gives 0x32.
// Each half has room for 0 to 15.
uint8_t PageByte(int32_t pages, int32_t page) {
    return uint8_t(pages << 4 | page);
}

const char* LeagueName(const SPlayer& player) {
    const SLeagueObj* league = player.GetLeague().GetLeagueObj();
    return league != nullptr ? league->GetName() : nullptr;
}

// The player search's orders, by profession or by level.
struct SMapProfLess {
    bool operator()(const SPlayer* a, const SPlayer* b) const { return a->GetProf() < b->GetProf(); }
};
// The orders compare with a strict < or >, as std::stable_sort requires; with <= or >= two equal
// players would each sort before the other.
struct SMapProfGreator {
    bool operator()(const SPlayer* a, const SPlayer* b) const { return a->GetProf() > b->GetProf(); }
};
struct SMapLvLess {
    bool operator()(const SPlayer* a, const SPlayer* b) const { return a->GetLevel() < b->GetLevel(); }
};
struct SMapLvGreator {
    bool operator()(const SPlayer* a, const SPlayer* b) const { return a->GetLevel() > b->GetLevel(); }
};

}  // namespace

// Packs a client call by name and sends it to the whole map. The values are packed from left to
// right, and the fold stops at the first one that fails. The C++ type of each value picks its
// packing, so callers cast a literal to the type they mean. Nothing is sent when the header cannot
// be packed.
template <class... Values>
void SMap::BroadcastCall(const char* name, Values... values) {
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader(name, buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    (void)(SPackClientVal(packer, values) && ...);
    MsgBroadCastMap(buf, unsigned(header + packer.GetPackedSize()));
}

void SMap::ShowGameBillboard(uint32_t a, int32_t b, const char* t1, const char* t2, const char* t3,
                             const char* t4, const char* t5, const char* t6, const char* t7, const char* t8,
                             const char* t9, const char* t10, const char* t11, const char* t12,
                             const char* t13, const char* t14, const char* t15, const char* t16,
                             const char* t17, const char* t18, const char* t19, const char* t20) {
    const char* const texts[] = {t1,  t2,  t3,  t4,  t5,  t6,  t7,  t8,  t9,  t10,
                                 t11, t12, t13, t14, t15, t16, t17, t18, t19, t20};
    // The span carries the twenty texts as one value with its length. The bare array would turn
    // into a plain pointer when passed by value, and the length would be lost.
    BroadcastCall("ShowBib", a, b, std::span<const char* const>(texts));
}

void SMap::ShowGameVS(uint32_t a, const char* s1, const char* s2, int32_t first, int32_t second,
                      const char* s3, const char* s4) {
    BroadcastCall("ShowVs", a, s1, s2, first, second, s3, s4);
}

void SMap::HideGameVS() {
    BroadcastCall("CloseVs");
}

// Banners and system messages go through the world chat manager, addressed by the map's index, and
// not through BroadcastCall. Without the manager they are dropped.
void SMap::ShowBanner(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* t1, const char* t2,
                      const char* t3, const char* t4, int32_t firstFlag, int32_t display, int32_t option,
                      uint32_t param, int32_t secondFlag) {
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->ShowBannerToMap(m_Index, id, showMs, bannerParam, t1, t2, t3, t4, firstFlag, display, option,
                              param, secondFlag);
}

void SMap::HideBanner() {
    if (SWorldChatMgr* chat = SGetWorldChatMgr()) chat->HideBannerToMap(m_Index);
}

void SMap::SysMsg(const char* text, uint32_t code, uint32_t type) {
    if (SWorldChatMgr* chat = SGetWorldChatMgr()) chat->SysMsgToMap(m_Index, text, code, type);
}

void SMap::SysMsgId(uint32_t id, uint32_t code, uint32_t type) {
    if (SWorldChatMgr* chat = SGetWorldChatMgr()) chat->SysMsgIdToMap(m_Index, id, code, type);
}

void SMap::ShowGameStartCounter(uint32_t n) {
    BroadcastCall("ShowGSC", n);
}

// Index 0 is the only one kept. An unchanged value is sent again only when force is set. The value
// also has an effect on the server: GetLvFixMethord uses it in place of the template's column
// unless it is -1.
void SMap::SetSyncVal(int32_t index, int32_t value, uint32_t force) {
    if (index != 0 || (value == m_SyncVal && force == 0)) return;
    m_SyncVal = value;
    BroadcastCall("SyncMapVal", m_TemplateId, int32_t(0), value);
}

int32_t SMap::GetSyncVal(int32_t index) const {
    return index == 0 ? m_SyncVal : -1;
}

void SMap::SetSpecialFlags(int32_t flags) {
    if (uint32_t(flags) == m_SpecialFlags) return;
    m_SpecialFlags = uint32_t(flags);
    BroadcastCall("SyncMapFlags", m_TemplateId, flags);
}

// Works out the whole flag word and leaves the comparison and the sending to SetSpecialFlags. With
// flags 0x5, clearing 0x4 stores and sends 0x1, while setting 0x4 changes nothing and sends
// nothing.
void SMap::SetSpecialFlagBit(int32_t bits, uint32_t on) {
    SetSpecialFlags(on != 0 ? int32_t(m_SpecialFlags | uint32_t(bits))
                            : int32_t(m_SpecialFlags & ~uint32_t(bits)));
}

void SMap::EFBroadCastMap(uint32_t effect) {
    if (effect == 0) return;
    // The walk's place is kept outside this loop, so it must be reset first; otherwise IterPlayer
    // would go on from where an earlier walk stopped.
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) {
        if (SNpc* body = player->GetNpc()) body->CastEF(effect, 0, nullptr);
    }
}

void SMap::PlayAudio(uint32_t id, uint32_t b) {
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) player->PlayAudio(id, b);
    m_AudioId = id;
}

// An id of 0 stands for the track that PlayAudio started last, which it keeps in m_AudioId.
void SMap::StopAudio(uint32_t id) {
    const uint32_t track = id != 0 ? id : m_AudioId;
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) player->StopAudio(track);
    m_AudioId = 0;
}

// Starts a movie for the players on the map and, if the movie asks for it, moves each one to a
// spot near its end position. One scene movie runs at a time: while m_MovieId is set, another
// start is ignored.
void SMap::PlaySceneMovie(uint32_t id) {
    const SMovieCfg* movies = SGetMovieCfg();
    if (m_MovieId != 0 || movies == nullptr) return;
    const int32_t move = movies->GetIntAttr(id, kMoviePlayChgPos);
    const int32_t exchange = movies->GetIntAttr(id, kMovieSpawnExchageId);
    // Only the end position comes from the exchange row. Movie 7 with exchange id 12 still plays
    // as 7 but ends at the position of row 12; with exchange id 0 it uses its own row.
    const uint32_t posRow = exchange != 0 ? uint32_t(exchange) : id;
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) {
        player->GetMovie().Play(id);
        if (move == 0 || player->GetNpc() == nullptr) continue;
        const int32_t r1 = SLogicRand(kMovieSpread);
        const int32_t r2 = SLogicRand(kMovieSpread);
        // The draws keep the players from all landing on one point. With an end X of 1000 and a
        // draw of 5, the target X is 1000 + 5 - 64 = 941.
        const SLogicVectorBase target{movies->GetIntAttr(posRow, kMovieEndMainRoleX) + r1 - kMovieSpreadBase,
                                      movies->GetIntAttr(posRow, kMovieEndMainRoleY) + r2 - kMovieSpreadBase,
                                      movies->GetIntAttr(posRow, kMovieEndMainRoleZ)};
        SLogicVectorBase ground;
        // A player whose drawn point is blocked stays in place and still sees the movie. The
        // others move within this same map and instance, at the ground height found.
        if (ChkBarrier(target, ground, nullptr, 0, nullptr, GetBarrierChkFlag()) == 0)
            player->ChangeMap(m_TemplateId, ground, m_InstanceId, 0);
    }
    // Set after the walk. While players are being moved m_MovieId is still 0, so a call of
    // RefreshMovieState from those steps does nothing.
    m_MovieStopReqs = 0;
    m_MovieId = id;
}

void SMap::StopSceneMovie() {
    if (m_MovieId == 0) return;
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) player->GetMovie().Stop();
    m_MovieStopReqs = 0;
    m_MovieId = 0;
    // The director is told last, with the movie's state already cleared, so its hook can start the
    // next movie without PlaySceneMovie refusing it.
    if (SNpc* director = GetDirector()) director->GetAICtrl().OnMapMovieStoped();
}

void SMap::OnPlayerReqStopMovie() {
    if (m_MovieId == 0) return;
    ++m_MovieStopReqs;
    RefreshMovieState();
}

// Stops the movie once the requests reach the number of players. With three players it takes three
// requests; if one leaves after two have asked, the next call of this method stops it. The count
// is widened to 64 bits so that signed and unsigned values compare correctly.
void SMap::RefreshMovieState() {
    if (m_MovieId != 0 && int64_t(m_PlayerCount) <= m_MovieStopReqs) StopSceneMovie();
}

void SMap::SearchLocalTeamTo(SPlayer* asker, const char* pattern, int32_t page) {
    SWorldTeamAgentMgr* teams = SGetWorldTeamAgentMgr();
    if (asker == nullptr || page < 1 || teams == nullptr) return;
    // The three header bytes are reserved now and filled after the loop, because the number of
    // pages is known only when all matches have been counted.
    std::vector<uint8_t> reply(3);
    int32_t matches = 0;
    for (const auto& [team, info] : m_LocalTeams) {
        if (info.members == 0) continue;
        const SWorldTeamRegestry* reg = teams->FindTeamRegistry(team);
        if (reg == nullptr || !Matches(reg->GetSearchText(), pattern)) continue;
        // Each match is counted, but only those of the asked page are written. If a page held 10
        // teams, page 2 would take matches 10 to 19, counted from 0.
        if (matches++ / kTeamsPerPage != page - 1) continue;
        uint8_t entry[kTeamEntry];
        SByteWriter(entry, sizeof entry)
            .U8(uint8_t(reg->GetActivityType()))
            .U32(uint32_t(reg->GetActivityId()))
            .U8(uint8_t(reg->GetActivityLevel()))
            .Text(reg->GetDesc(), SWorldTeamRegestry::kDescSize)
            .U8(uint8_t(reg->GetSetting(0)))
            .U8(uint8_t(reg->GetSetting(1)))
            .U8(uint8_t(reg->GetSetting(2)))
            .U32(team)
            .U8(uint8_t(reg->GetMemberCount()));
        reply.insert(reply.end(), entry, entry + kTeamEntry);
    }
    reply[0] = kMapMsgSearchReply;
    reply[1] = kMapSearchTeams;
    // The division rounds up, so 21 matches at 10 a page make 3 pages. Without a match the reply
    // still goes out, with 0 pages and no entries.
    reply[2] = PageByte((matches + kTeamsPerPage - 1) / kTeamsPerPage, page);
    asker->SendMsgToClient(reply.data(), uint32_t(reply.size()), 1);
}

// Collects the players that pass every filter, sorts them and sends one page. A prof of -1, a
// level bound of 0 and an empty pattern leave that filter open. A league pattern shuts out players
// without a league. Sort key 0 is profession and 1 is level; another key keeps the order of the
// walk.
void SMap::SearchLocalPlayerTo(SPlayer* asker, const char* namePattern, int32_t prof, int32_t minLv,
                               int32_t maxLv, const char* leaguePattern, int32_t sortKey, int32_t descending,
                               int32_t page) {
    if (asker == nullptr || page < 1) return;
    std::vector<SPlayer*> found;
    RestartIterPlayer();
    for (SPlayer* player = IterPlayer(); player != nullptr; player = IterPlayer()) {
        if (prof != -1 && player->GetProf() != prof) continue;
        if ((minLv != 0 && player->GetLevel() < minLv) || (maxLv != 0 && player->GetLevel() > maxLv))
            continue;
        if (!Matches(player->GetName(), namePattern)) continue;
        if (leaguePattern != nullptr && leaguePattern[0] != '\0' &&
            (LeagueName(*player) == nullptr || !Matches(LeagueName(*player), leaguePattern)))
            continue;
        found.push_back(player);
    }
    // The sort is stable, so players with equal keys keep the order of the walk and do not change
    // places between pages while that order holds.
    if (sortKey == 0 && descending != 0) std::stable_sort(found.begin(), found.end(), SMapProfGreator());
    if (sortKey == 0 && descending == 0) std::stable_sort(found.begin(), found.end(), SMapProfLess());
    if (sortKey == 1 && descending != 0) std::stable_sort(found.begin(), found.end(), SMapLvGreator());
    if (sortKey == 1 && descending == 0) std::stable_sort(found.begin(), found.end(), SMapLvLess());
    const int32_t n = int32_t(found.size());
    std::vector<uint8_t> reply{kMapMsgSearchReply, kMapSearchPlayers,
                               PageByte((n + kPlayersPerPage - 1) / kPlayersPerPage, page)};
    // A page past the last one runs no pass of this loop, and the asker gets just the header with
    // the true page count.
    for (int32_t i = kPlayersPerPage * (page - 1); i < n && i < kPlayersPerPage * page; ++i) {
        const SPlayer& player = *found[size_t(i)];
        uint8_t entry[kPlayerEntry];
        SByteWriter(entry, sizeof entry)
            .Text(player.GetName(), kNameField)
            .U8(uint8_t(player.GetLevel()))
            .U8(uint8_t(player.GetProf()))
            .Text(LeagueName(player), kNameField)
            .U32(player.GetID());
        reply.insert(reply.end(), entry, entry + kPlayerEntry);
    }
    SSendMsgToPlayer(asker->GetIndex(), reply.data(), uint32_t(reply.size()), 1);
}
