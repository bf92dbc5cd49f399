// SLeagueActivity: signups, placement in the war levels, pairings, war maps, results, the next
// series' pairings, the final ranking with rewards and promotion, and the players' queries.
#include <algorithm>
#include <cstring>
#include <string>

#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_leagueproto.h"
#include "league/zor_leaguewar.h"
#include "league/zor_leaguewarsend.h"
#include "login/zor_cplayer.h"
#include "map/zor_centermapmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "social/zor_centerchatmgr.h"

namespace {

constexpr uint8_t kSubSrhSignup = 37;
constexpr uint8_t kSubSrhRank = 38;
constexpr uint8_t kSubSrhAgainst = 39;
constexpr uint32_t kQueryRoom = 4096;
constexpr uint32_t kSvrNameSize = 33;
// Row size of the signup reply: a name field, 4 bytes of money and a server name of kSvrNameSize,
// so 54 - 4 - 33 leaves 17 for the name. It must change together with the fields SendSrhWarSignup
// writes, because the room check there relies on it.
constexpr uint32_t kSignupRecord = 54;
// One pairing in the reply: two sides of name plus a 4-byte value, then one winner byte, so 2 *
// (17 + 4) + 1 = 43. The buffer in SendSrhWarAgainst is sized from it.
constexpr uint32_t kAgainstRecord = 43;
using leagueproto::kStringMapsOpen;
using leagueproto::kStringPlaced;
using leagueproto::kStringWarEnd;
using leagueproto::kStringWarRanked;
// Row count of the signup page pushed to a player when a signup answer arrives.
constexpr int32_t kSeriesFirstPage = 8;

// Takes a name out of a fixed field; the length is bounded by the field size, so a field filled to
// its last byte is still read within its limits.
std::string NameOf(const char* field) {
    return std::string(field, strnlen(field, kLgWarNameSize));
}

// Clears the whole field first and copies at most kLgWarNameSize - 1 bytes, so the result ends in
// zero and a longer name is cut.
void CopyName(char (&to)[kLgWarNameSize], const char* from) {
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from, strnlen(from, kLgWarNameSize - 1));
}

// Indexes are signed because -1 stands for no pairing or no rank; the sign is tested before the
// cast, which would otherwise turn -1 into a huge unsigned number.
bool Valid(int32_t index, uint32_t count) {
    return index >= 0 && uint32_t(index) < count;
}

// Writes an empty name when the config or the id is missing, so the row keeps its server field and
// the reader stays aligned.
void ServerName(SByteWriter& w, uint32_t svrId) {
    const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg();
    const char* name = cfg != nullptr ? cfg->Id2Name(svrId) : nullptr;
    w.Text(name != nullptr ? name : "", kSvrNameSize);
}

SCLeagueMgr* Leagues() {
    return SGetCenterLeagueMgr();
}

}  // namespace

// Highest money first; on equal money the earlier signup wins, so 500 paid at time 10 comes before
// 500 paid at time 20. ArrangeWarInfoPre relies on this order to decide who gets a free place.
bool SLgActivityCostMoneySort(const SLeagueWarCacheData& a, const SLeagueWarCacheData& b) {
    return a.money > b.money || (a.money == b.money && a.signTime < b.signTime);
}

// Highest score first. Equal scores have no tie-break, and std::sort does not promise to keep
// their previous order.
bool SLgActivityScoreSort(const SLeagueWarCacheData& a, const SLeagueWarCacheData& b) {
    return a.score > b.score;
}

SLeagueWarData* SLeagueActivity::FindRanked(const char* name) {
    if (name == nullptr || name[0] == 0) return nullptr;
    auto it = m_Ranked.find(name);
    return it != m_Ranked.end() ? &it->second : nullptr;
}

// The cast only lets both overloads share one lookup; nothing is modified, and the caller gets a
// const pointer back.
const SLeagueWarData* SLeagueActivity::FindRanked(const char* name) const {
    return const_cast<SLeagueActivity*>(this)->FindRanked(name);
}

// A league counts as signed up both while it waits in m_Signups and once it holds a place in the
// war levels, so a placed league cannot sign up a second time.
bool SLeagueActivity::HaveSignupWar(const char* name) const {
    return name != nullptr && (FindRanked(name) != nullptr || signedNames.count(name) != 0);
}

bool SLeagueActivity::RspSignupWar(const char* name, const char* uuid, uint32_t money, uint32_t score,
                                   uint32_t svrId, uint32_t signTime) {
    if (name == nullptr || name[0] == 0 || uuid == nullptr || uuid[0] == 0 || HaveSignupWar(name)) return false;
    SLeagueWarCacheData signup;
    // The id is copied without a guaranteed terminator when it fills the field, which is why
    // readers of uuid bound it with strnlen and kLgWarIdSize.
    std::memcpy(signup.uuid, uuid, strnlen(uuid, kLgWarIdSize));
    CopyName(signup.name, name);
    signup.signTime = signTime;
    signup.money = money;
    signup.score = score;
    signup.svrId = svrId;
    m_Signups.push_back(signup);
    // signedNames mirrors the names in m_Signups so that HaveSignupWar needs no scan of the list;
    // the two must be changed together.
    signedNames.insert(NameOf(signup.name));
    std::sort(m_Signups.begin(), m_Signups.end(), SLgActivityCostMoneySort);
    MarkSaveWarDataFlag(1, 0);
    return true;
}

bool SLeagueActivity::RspSignupWarEx(const char* name, uint32_t addMoney) {
    if (name == nullptr || name[0] == 0 || !HaveSignupWar(name)) return false;
    for (SLeagueWarCacheData& s : m_Signups)
        if (NameOf(s.name) == name) {
            s.money += addMoney;
            break;
        }
    // Added money can lift a league past others, so the list is sorted again to keep the money
    // order that placement depends on.
    std::sort(m_Signups.begin(), m_Signups.end(), SLgActivityCostMoneySort);
    MarkSaveWarDataFlag(1, 0);
    return true;
}

// Handles the answer to a signup on a server of type 0. On refusal the money goes back to the
// league's gold and comes off its recorded signup money; on success the signup is entered in the
// local list, or topped up when isContinue is set. Either way the player, if found here, gets a
// fresh first page.
void SLeagueActivity::ProcRecvWarSignup(const char* uuid, const char* name, int32_t money, int32_t score,
                                        const char* playerName, uint32_t svrId, uint32_t isContinue, uint32_t ok) {
    if (SGetSvrType() != 0 || uuid == nullptr || name == nullptr) return;
    SCLeagueObj* league = Leagues() != nullptr ? Leagues()->FindLeague(uuid) : nullptr;
    if (ok == 0) {
        if (league != nullptr) {
            // The gold and the recorded signup money move by the same amount in opposite
            // directions, so their sum is unchanged by a refused signup.
            league->SetUnaryAttr(league_unary_gold, league->GetUnaryAttr(league_unary_gold) + money);
            league->SetWarSignupMoney(league->GetWarSignupMoney() - money);
        }
    } else {
        if (isContinue == 0)
            RspSignupWar(name, uuid, uint32_t(money), uint32_t(score), svrId, SUnixTimeStamp());
        else
            RspSignupWarEx(name, uint32_t(money));
        if (league != nullptr) lgwar::LeagueLog(lgwar::kEventSignup, uuid, name, money, 0);
    }
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr && playerName != nullptr ? players->FindPlayerByName(playerName) : nullptr;
    if (player != nullptr) SendSrhWarSignup(player, kSeriesFirstPage, 0);
}

// Sends one page of the signup list. A negative start counts as 0, a start past the end gives an
// empty page, and a negative maxCount gives no rows.
void SLeagueActivity::SendSrhWarSignup(SCPlayer* player, int32_t maxCount, int32_t start) const {
    if (player == nullptr) return;
    const size_t first = start > 0 ? size_t(start) : 0;
    const size_t left = first < m_Signups.size() ? m_Signups.size() - first : 0;
    const size_t n = std::min(left, size_t(std::max(maxCount, 0)));
    // The header takes 11 bytes, so at most 75 rows fit: 11 + 75 * 54 = 4061, while 76 rows would
    // need 4115. A larger page is not sent at all rather than cut short.
    if (11 + kSignupRecord * n > kQueryRoom) return;
    uint8_t msg[kQueryRoom];
    SByteWriter w(msg, sizeof msg);
    w.U8(cleagueproto::kWorldModule).U8(kSubSrhSignup).U32(player->GetID());
    // The first byte is the number of places still open out of 64, followed by the full length of
    // the signup list, so the client can page beyond the rows sent here.
    w.U8(uint8_t(64 - m_Ranked.size())).U16(uint16_t(m_Signups.size())).U8(uint8_t(start)).U8(uint8_t(n));
    for (size_t i = first; i < first + n; ++i) {
        w.Text(NameOf(m_Signups[i].name), kLgWarNameSize).U32(m_Signups[i].money);
        ServerName(w, m_Signups[i].svrId);
    }
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

void SLeagueActivity::SendSrhWarRank(SCPlayer* player, int32_t level) const {
    if (player == nullptr || !Valid(level, kLgWarLevels)) return;
    // Each row is 1 byte of rank, the name, 4 bytes of score and the server name, 55 in all, after
    // a header of 8 bytes.
    uint8_t msg[8 + 55 * kLgWarRanks];
    SByteWriter w(msg, sizeof msg);
    w.U8(cleagueproto::kWorldModule).U8(kSubSrhRank).U32(player->GetID()).U8(uint8_t(level)).U8(0);
    uint8_t n = 0;
    for (uint32_t r = 0; r < kLgWarRanks; ++r) {
        const SLeagueWarData* data = FindRanked(NameOf(m_Groups[level].names[r]).c_str());
        // Rows stop at the first empty rank, so leagues placed after a gap are not listed.
        if (data == nullptr) break;
        w.U8(uint8_t(r + 1)).Text(data->name, kLgWarNameSize).U32(data->score);
        ServerName(w, data->svrId);
        ++n;
    }
    // Byte 7 is the row count, written as 0 in the header and filled in once the loop knows it.
    w.PutAt<uint8_t>(7, n);
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

// Sends the pairings of one level for the series that have any. Level -1 asks for the level of the
// player's own league as held in snapshotLevel, falling back to level 0 when the league is not in
// it; a player without a league gets no answer.
void SLeagueActivity::SendSrhWarAgainst(SCPlayer* player, int32_t level, uint32_t tag) const {
    if (player == nullptr) return;
    if (level == -1) {
        const SCLeagueObj* league = player->GetLeague().GetLeagueObj();
        if (league == nullptr) return;
        auto it = snapshotLevel.find(league->GetLeagueName());
        level = it != snapshotLevel.end() ? int32_t(it->second) : 0;
    }
    if (!Valid(level, kLgWarLevels)) return;
    uint8_t msg[12 + kAgainstRecord * kLgWarAgainsts * kLgWarSeries];
    SByteWriter w(msg, sizeof msg);
    w.U8(cleagueproto::kWorldModule).U8(kSubSrhAgainst).U32(player->GetID()).U32(tag).U8(uint8_t(level)).U8(0);
    uint8_t n = 0;
    for (uint32_t series = 0; series < kLgWarSeries; ++series) {
        // The names come from the snapshot through GetLgNameByLvRank, not from m_Groups, so later
        // changes to the live groups do not rename pairings already recorded.
        const auto& entries = m_Broadcast[series][uint32_t(level)];
        bool any = false;
        for (const SLeagueAgainstPair& e : entries)
            for (const SLeagueAgainstData& side : e.side)
                any = any || GetLgNameByLvRank(side.level, side.rank)[0] != 0;
        // A series cleared by ClearWarAgainstInfo yields no names, so the first such series ends
        // the list and later ones are not looked at.
        if (!any) break;
        for (const SLeagueAgainstPair& e : entries) {
            for (const SLeagueAgainstData& side : e.side)
                w.Text(GetLgNameByLvRank(side.level, side.rank), kLgWarNameSize).U32(side.value);
            w.U8(e.winner);
        }
        // The count is in pairings, not series, and a series is written whole, including pairings
        // with an empty side.
        n = uint8_t(n + kLgWarAgainsts);
    }
    w.PutAt<uint8_t>(11, n);
    if (w.Ok()) player->SendMsgToPlayerWorld(msg, uint32_t(w.Pos()));
}

int32_t SLeagueActivity::GetLgWarLevel(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    return data != nullptr ? int32_t(data->level) : -1;
}

// Turns side 0 or 1 into group 1 or 2, the numbering GetLgNameByAgainstGroup expects. A placed
// league with no pairing has side -1 and gives 0, while an unknown name gives -1.
int32_t SLeagueActivity::GetLgWarGroupId(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    return data != nullptr ? data->side + 1 : -1;
}

// Gives 0 when the league is unknown or unpaired, and also once its match is decided, because
// SetLgWarWinGroup resets the instance.
uint32_t SLeagueActivity::GetLgWarMapInstId(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    if (data == nullptr || data->level >= kLgWarLevels || !Valid(data->against, kLgWarAgainsts)) return 0;
    return m_Groups[data->level].against[data->against].instance;
}

int32_t SLeagueActivity::GetLgWarAgainstIdx(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    return data != nullptr ? data->against : -1;
}

// True when the league has nobody to fight: it is unknown, unpaired, or the opposing rank is
// invalid or holds no name. With side 0 the opponent is read from rank[1], and the other way
// round.
bool SLeagueActivity::ChkMatchByeByLgName(const char* name) const {
    const SLeagueWarData* data = FindRanked(name);
    if (data == nullptr || data->level >= kLgWarLevels || !Valid(data->against, kLgWarAgainsts) ||
        !Valid(data->side, 2))
        return true;
    const SGroup& g = m_Groups[data->level];
    const int32_t other = g.against[data->against].rank[1 - data->side];
    return !Valid(other, kLgWarRanks) || g.names[other][0] == 0;
}

// Puts a league into one slot, keeping m_Ranked and the group's names in step. A previous holder
// of the slot is dropped from m_Ranked. The league's own former slot is not cleared here, so a
// caller that moves a league has to empty that slot itself.
bool SLeagueActivity::DoAddWarLg(const char* name, const SLeagueWarCacheData* source, uint32_t level,
                                 uint32_t rank, uint32_t score, uint32_t svrId) {
    if (name == nullptr || name[0] == 0 || source == nullptr || level >= kLgWarLevels || rank >= kLgWarRanks)
        return false;
    SLeagueWarData data;
    std::memcpy(data.uuid, source->uuid, sizeof data.uuid);  // before the source may go below
    CopyName(data.name, name);
    char* slot = m_Groups[level].names[rank];
    if (slot[0] != 0) m_Ranked.erase(NameOf(slot));
    data.level = level;
    data.rank = rank;
    data.score = score;
    data.svrId = svrId;
    // The whole record is replaced, so a pairing the league had before is not carried over;
    // DoArrangeWarLgAgainst has to set it again.
    m_Ranked[NameOf(data.name)] = data;
    std::memcpy(slot, data.name, kLgWarNameSize);
    return true;
}

bool SLeagueActivity::DoChgWarLgLvRank(const char* name, uint32_t level, uint32_t rank) {
    const SLeagueWarData* data = FindRanked(name);
    if (data == nullptr) return false;
    SLeagueWarCacheData source;
    std::memcpy(source.uuid, data->uuid, sizeof source.uuid);
    const uint32_t score = data->score, svrId = data->svrId;
    // The name and the other values are copied out first, because DoAddWarLg can erase the very
    // record that data points to.
    const std::string own = NameOf(data->name);
    DoAddWarLg(own.c_str(), &source, level, rank, score, svrId);
    return true;
}

// Swaps the places of two ranked leagues. If either is missing nothing moves, so an empty slot
// cannot take part in an exchange. Pairings stay with the records and are not swapped, so they
// have to be cleared or arranged again afterwards.
bool SLeagueActivity::DoExchangeWarLg(const char* a, const char* b) {
    if (a == nullptr || b == nullptr || a[0] == 0 || b[0] == 0) return false;
    if (std::strcmp(a, b) == 0) return true;
    SLeagueWarData* da = FindRanked(a);
    SLeagueWarData* db = FindRanked(b);
    if (da == nullptr || db == nullptr || da->level >= kLgWarLevels || da->rank >= kLgWarRanks ||
        db->level >= kLgWarLevels || db->rank >= kLgWarRanks)
        return false;
    std::swap(da->level, db->level);
    std::swap(da->rank, db->rank);
    // After the swap each record already holds its new place, so writing its name there updates
    // both slots without a temporary copy.
    std::memcpy(m_Groups[da->level].names[da->rank], da->name, kLgWarNameSize);
    std::memcpy(m_Groups[db->level].names[db->rank], db->name, kLgWarNameSize);
    return true;
}

bool SLeagueActivity::DoExchangeWarLgByLvRank(uint32_t levelA, uint32_t rankA, uint32_t levelB, uint32_t rankB) {
    if (levelA >= kLgWarLevels || rankA >= kLgWarRanks || levelB >= kLgWarLevels || rankB >= kLgWarRanks)
        return false;
    const std::string a = NameOf(m_Groups[levelA].names[rankA]);
    const std::string b = NameOf(m_Groups[levelB].names[rankB]);
    return DoExchangeWarLg(a.c_str(), b.c_str());
}

bool SLeagueActivity::DoRmvWarLgByLvRank(uint32_t level, uint32_t rank) {
    if (level >= kLgWarLevels || rank >= kLgWarRanks || m_Groups[level].names[rank][0] == 0) return false;
    // The map entry goes first because its key is read from the slot that the next line clears.
    m_Ranked.erase(NameOf(m_Groups[level].names[rank]));
    std::memset(m_Groups[level].names[rank], 0, kLgWarNameSize);
    return true;
}

bool SLeagueActivity::DoChgWarLgAgainst(const char* name, int32_t against, int32_t side) {
    SLeagueWarData* data = FindRanked(name);
    if (data == nullptr) return false;
    data->against = against;
    data->side = side;
    return true;
}

// Copies a pairing from the group into the records of its two leagues, which the lookups by name
// use. Empty ranks are harmless: their name is empty and DoChgWarLgAgainst finds no record.
void SLeagueActivity::DoArrangeWarLgAgainst(uint32_t level, uint32_t against) {
    if (level >= kLgWarLevels || against >= kLgWarAgainsts) return;
    SGroup& g = m_Groups[level];
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t rank = g.against[against].rank[side];
        if (Valid(rank, kLgWarRanks)) DoChgWarLgAgainst(NameOf(g.names[rank]).c_str(), int32_t(against), side);
    }
}

void SLeagueActivity::DoClearWarLgAgainst(uint32_t level) {
    if (level >= kLgWarLevels) return;
    SGroup& g = m_Groups[level];
    // The leagues are unpaired through every name in the level rather than through the pairings,
    // so a league that no pairing mentions any more is reset too.
    for (const auto& name : g.names) DoChgWarLgAgainst(NameOf(name).c_str(), -1, -1);
    for (SAgainst& a : g.against) a = SAgainst{};
}

void SLeagueActivity::DoClearAllWarLgAgainst() {
    for (uint32_t level = 0; level < kLgWarLevels; ++level) DoClearWarLgAgainst(level);
}

// Reads the snapshot, not the live groups. A name is returned only if the last byte of its field
// is zero, since callers treat the result as a C string.
const char* SLeagueActivity::GetLgNameByLvRank(uint32_t level, uint32_t rank) const {
    if (level >= kLgWarLevels || rank >= kLgWarRanks) return "";
    const auto& name = m_Snapshot[level][rank];
    return name[kLgWarNameSize - 1] == 0 ? name.data() : "";
}

const char* SLeagueActivity::GetLgNameByAgainstGroup(uint32_t level, uint32_t against, int32_t side) const {
    if (level >= kLgWarLevels || against >= kLgWarAgainsts || (side != 1 && side != 2)) return "";
    const int32_t rank = m_Groups[level].against[against].rank[side - 1];
    return Valid(rank, kLgWarRanks) ? m_Groups[level].names[rank] : "";
}

// Turns the waiting signups into places in the war levels. Money decides who gets in and score
// decides where: the list arrives sorted by money, is cut to the free places, then is sorted by
// score and poured into the empty slots from level 0, rank 0 on. Leagues already placed keep their
// slots.
void SLeagueActivity::ArrangeWarInfoPre() {
    if (m_Signups.empty()) return;
    SCLeagueMgr* leagues = Leagues();
    const size_t free = m_Ranked.size() < 64 ? 64 - m_Ranked.size() : 0;
    // With 60 leagues placed there are 4 free places, so of 6 signups the first 4 in money order
    // stay and are told so, and the last 2 are refunded.
    if (m_Signups.size() > free) {
        const int32_t percent = lgwar::CfgInt(kLgSecCommon, kLgWarReturnSignupMoneyPro);
        for (size_t i = 0; i < m_Signups.size(); ++i) {
            const SLeagueWarCacheData& s = m_Signups[i];
            const std::string uuid(s.uuid, strnlen(s.uuid, kLgWarIdSize));
            if (i < free) {
                if (IsWarSvr())
                    lgwar::ToLeagueSvr(s.svrId, "CChatMgr:LeagueMsg", uuid.c_str(), kStringPlaced);
                else if (SCenterChatMgr* chat = SGetCenterChatMgr())
                    chat->LeagueMsg(uuid.c_str(), kStringPlaced, 2000, 4, "", "", "", "", "", "", "");
                continue;
            }
            // The product is taken in 64 bits because percent * money can pass the 32-bit range
            // before the division; 80 percent of 1000 gives 800, and fractions are dropped.
            const int32_t refund = int32_t(int64_t(percent) * s.money / 100);
            if (IsWarSvr())
                lgwar::ToLeagueSvr(s.svrId, "CLeagueMgr:ReturnWarSignupMoney", uuid.c_str(), refund);
            else if (leagues != nullptr)
                leagues->ReturnWarSignupMoney(uuid.c_str(), refund);
        }
        m_Signups.resize(free);
    }
    if (!IsWarSvr() && leagues != nullptr)
        for (SLeagueWarCacheData& s : m_Signups) {
            const std::string uuid(s.uuid, strnlen(s.uuid, kLgWarIdSize));
            // Scores may have changed since signup, so they are read again from the league where
            // it can be found here; the war server keeps the score sent with the signup.
            if (SCLeagueObj* league = leagues->FindLeague(uuid.c_str())) s.score = uint32_t(league->GetScoreValue());
        }
    std::sort(m_Signups.begin(), m_Signups.end(), SLgActivityScoreSort);
    size_t next = 0;
    for (uint32_t level = 0; level < kLgWarLevels && next < m_Signups.size(); ++level)
        for (uint32_t rank = 0; rank < kLgWarRanks && next < m_Signups.size(); ++rank) {
            if (m_Groups[level].names[rank][0] != 0) continue;
            const SLeagueWarCacheData& s = m_Signups[next++];
            DoAddWarLg(NameOf(s.name).c_str(), &s, level, rank, s.score, s.svrId);
        }
    ClearSignups();
}

// Draws one rule for all levels, then pairs rank j on side 0 with the rank the rule names for j.
// Without a config side 1 is -1, which later counts as an empty opponent. Result -1 means
// undecided.
void SLeagueActivity::DoRandomAgainst() {
    const int32_t rule = SLogicRand(2);
    const SLeagueCfg* cfg = SGetLeagueCfg();
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            SAgainst& a = m_Groups[level].against[j];
            a.rank[0] = int32_t(j);
            a.rank[1] = cfg != nullptr ? cfg->GetLeagueWarRule(rule, int32_t(j)) : -1;
            a.result = -1;
            a.instance = 0;
            DoArrangeWarLgAgainst(level, j);
        }
}

void SLeagueActivity::ClearWarAgainstInfo() {
    // Level and rank 255 lie outside the valid ranges, so their names read as empty, and winner
    // 255 is the byte form of the undecided -1.
    for (auto& series : m_Broadcast)
        for (auto& level : series)
            for (SLeagueAgainstPair& e : level) e = SLeagueAgainstPair{{{255, 255, 0}, {255, 255, 0}}, 255};
}

// Copies the current pairings and results into the broadcast table of one series. The side values
// are left alone, since SetLgWarWinGroup fills them when a match ends.
void SLeagueActivity::SetWarAgainstInfo(uint32_t series) {
    if (series >= kLgWarSeries) return;
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            const SAgainst& a = m_Groups[level].against[j];
            SLeagueAgainstPair& e = m_Broadcast[series][level][j];
            for (int side = 0; side < 2; ++side) {
                e.side[side].level = uint8_t(level);
                e.side[side].rank = uint8_t(a.rank[side]);
            }
            e.winner = uint8_t(a.result);
            const bool hasA = GetLgNameByLvRank(level, e.side[0].rank)[0] != 0;
            const bool hasB = GetLgNameByLvRank(level, e.side[1].rank)[0] != 0;
            // If just one side has a name in the snapshot, that side is shown as the winner at
            // once, whatever the stored result says.
            if (hasA != hasB) e.winner = hasA ? 0 : 1;
        }
}

// Decides a pairing before any fight: -1 means both leagues exist and must play, 1 means only side
// 1 is there, and 0 covers the rest, including a pairing with both sides empty or an invalid rank.
int32_t SLeagueActivity::DoPreChkLgWin(uint32_t level, uint32_t against) const {
    if (level >= kLgWarLevels || against >= kLgWarAgainsts) return 0;
    const SGroup& g = m_Groups[level];
    const SAgainst& a = g.against[against];
    if (!Valid(a.rank[0], kLgWarRanks) || !Valid(a.rank[1], kLgWarRanks)) return 0;
    const bool hasA = g.names[a.rank[0]][0] != 0, hasB = g.names[a.rank[1]][0] != 0;
    if (!hasB) return 0;
    return hasA ? -1 : 1;
}

// Opens the map for one pairing, tells the worlds its instance and resets the shared entry slot of
// both sides to 0. The indexes are not checked here, so the caller must pass valid ones.
void SLeagueActivity::OpenWarMap(uint32_t level, uint32_t against) {
    SCenterMapMgr* maps = SGetCenterMapMgr();
    SAgainst& a = m_Groups[level].against[against];
    a.instance = maps != nullptr ? maps->CreateInstance(kLgWarMapTmpl, 0, 0, nullptr, 0, nullptr, nullptr, 0) : 0;
    brsend::ToWorlds("LeagueMgr:RecvOpenWarMap", a.instance, int32_t(level), SeriesCurSeries, int32_t(against));
    for (uint32_t side = 0; side < 2; ++side) SChgCenterComShrData(EnterSlot(level, against, side), 0);
}

void SLeagueActivity::DoCreateWarMap() {
    SCenterMapMgr* maps = SGetCenterMapMgr();
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            SAgainst& a = m_Groups[level].against[j];
            a.result = DoPreChkLgWin(level, j);
            if (a.result == -1) {
                // The map must be opened first, because the script calls below address it by the
                // instance number stored there.
                OpenWarMap(level, j);
                for (int32_t side = 1; side <= 2; ++side) {
                    const std::string name = GetLgNameByAgainstGroup(level, j, side);
                    if (name.empty()) continue;
                    // The name enters the map's script as an escaped literal, never as code.
                    const std::string call = "ActivityEnv:SetGrpDesc(Me," + std::to_string(side) + "," +
                                             SScriptLiteral(name.c_str()) + ")";
                    if (maps != nullptr) maps->InstanceExc(kLgWarMapTmpl, a.instance, call.c_str());
                    lgwar::SysLog(("Warmap Name:" + name + " InstanceId:" + std::to_string(a.instance)).c_str());
                }
                continue;
            }
            // Reached only for pairings decided without a fight. Result 1 makes rank[1] the
            // winner; the loser's name is usually empty here and is logged as such.
            const int32_t winner = a.rank[a.result == 1 ? 1 : 0], loser = a.rank[a.result == 1 ? 0 : 1];
            lgwar::MatchLog(Valid(winner, kLgWarRanks) ? m_Groups[level].names[winner] : "",
                            Valid(loser, kLgWarRanks) ? m_Groups[level].names[loser] : "", level, j);
        }
    GlobalMsg(kStringMapsOpen, "");
}

// Records the named league as winner of its current match, in both the live pairing and the
// broadcast table of the current series. Every index is checked before use, and a failed check is
// logged.
void SLeagueActivity::SetLgWarWinGroup(const char* name, int32_t winnerValue, int32_t loserValue) {
    if (name == nullptr || name[0] == 0)
        return lgwar::SysLog("SetLgWarWinGroup failed, because league name is SNULL or ZOR_EMPTY_STR");
    const SLeagueWarData* data = FindRanked(name);
    const std::string who = std::string(", LeagueName:") + name;
    if (data == nullptr) return lgwar::SysLog(("SetLgWarWinGroup failed, because not found league" + who).c_str());
    if (data->level >= kLgWarLevels)
        return lgwar::SysLog(("SetLgWarWinGroup failed, because nWarLevel is invalid" + who +
                              " nWarLevel:" + std::to_string(data->level))
                                 .c_str());
    if (!Valid(data->against, kLgWarAgainsts))
        return lgwar::SysLog(("SetLgWarWinGroup failed, because nAgainstIdx is invalid" + who +
                              " nAgainstIdx:" + std::to_string(data->against))
                                 .c_str());
    if (!Valid(SeriesCurSeries, kLgWarSeries) || !Valid(data->side, 2))
        return lgwar::SysLog(("SetLgWarWinGroup failed, because CurSeries is invalid" + who +
                              " CurSeries:" + std::to_string(SeriesCurSeries))
                                 .c_str());
    SAgainst& a = m_Groups[data->level].against[data->against];
    const int32_t side = data->side;
    a.instance = 0;
    a.result = side;
    SLeagueAgainstPair& e = m_Broadcast[uint32_t(SeriesCurSeries)][data->level][uint32_t(data->against)];
    e.winner = uint8_t(side);
    // If side 1 wins with 300 against 200, side[1].value becomes 300, side[0].value 200 and the
    // winner 1.
    e.side[side].value = uint32_t(winnerValue);
    e.side[1 - side].value = uint32_t(loserValue);
    const int32_t loser = a.rank[1 - side];
    if (!Valid(loser, kLgWarRanks))
        return lgwar::SysLog(("SetLgWarWinGroup failed, because nFailedRankIdx is invalid" + who +
                              " nFailedRankIdx:" + std::to_string(loser))
                                 .c_str());
    lgwar::MatchLog(name, m_Groups[data->level].names[loser], data->level, uint32_t(data->against));
    syncPending = 1;
}

// Maps a position to its place in the next series; p / 2 is the pairing and p % 2 the side. After
// series 0 winners fill 0 to 3 and losers 4 to 7; after series 1 each half splits again into 0-1,
// 2-3, 4-5 and 6-7; after series 2 the winner takes the even position of its pair. Each step maps
// onto all eight positions as long as every pair has one winner.
int32_t SLeagueActivity::GetNewRuleIdx(int32_t p, bool won) const {
    switch (SeriesCurSeries) {
        case 0:
            return won ? p / 2 : p / 2 + 4;
        case 1:
            if (p <= 3) return won ? p / 2 : p / 2 + 2;
            return won ? (p - 4) / 2 + 4 : (p - 4) / 2 + 6;
        case 2:
            if (p % 2 == 0) return won ? p : p + 1;
            return won ? p - 1 : p;
        default:
            return -1;
    }
}

// Builds the next pairings from the results. In series 0, pairing 1 with ranks 2 and 6 won by side
// 1 gives position 3 a win, so rank 6 goes to 3 / 2 = 1, and rank 2 from position 2 goes to 2 / 2
// + 4 = 5. SeriesCurSeries must still be the series just played.
void SLeagueActivity::DoArrangeRank() {
    for (uint32_t level = 0; level < kLgWarLevels; ++level) {
        SGroup& g = m_Groups[level];
        int32_t oldRank[2 * kLgWarAgainsts], newRank[2 * kLgWarAgainsts];
        bool won[2 * kLgWarAgainsts];
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            SAgainst& a = g.against[j];
            // newRank starts as a copy of the old order, so a series number without a rule, where
            // GetNewRuleIdx gives -1, leaves the pairings as they were.
            oldRank[2 * j] = newRank[2 * j] = a.rank[0];
            oldRank[2 * j + 1] = newRank[2 * j + 1] = a.rank[1];
            if (a.result != 0 && a.result != 1) {
                if (Valid(a.rank[0], kLgWarRanks) && Valid(a.rank[1], kLgWarRanks))
                    lgwar::SysLog(("DoArrangeRank failed, because no league win OR two league win, WarLv=" +
                                   std::to_string(level) + " nAgainstIdx=" + std::to_string(j) +
                                   " LeagueName0=" + NameOf(g.names[a.rank[0]]) +
                                   " LeagueName1=" + NameOf(g.names[a.rank[1]]))
                                      .c_str());
                else
                    lgwar::SysLog(("DoArrangeRank failed and output log failed, because league rank is invalid, "
                                   "nLeagueRank0=" +
                                   std::to_string(a.rank[0]) + " nLeagueRank1=" + std::to_string(a.rank[1]))
                                      .c_str());
            }
            // An undecided pairing counts as won by side 0. This keeps one winner per pair,
            // without which two positions would map to the same place and one rank would be lost.
            won[2 * j] = a.result != 1;
            won[2 * j + 1] = a.result == 1;
            a.instance = 0;
        }
        for (int32_t p = 0; p < int32_t(2 * kLgWarAgainsts); ++p) {
            const int32_t to = GetNewRuleIdx(p, won[p]);
            if (Valid(to, 2 * kLgWarAgainsts)) newRank[to] = oldRank[p];
        }
        for (uint32_t j = 0; j < kLgWarAgainsts; ++j) {
            g.against[j] = SAgainst{0, {newRank[2 * j], newRank[2 * j + 1]}, -1};
            DoArrangeWarLgAgainst(level, j);
        }
    }
    SeriesWarState = 2;
}

// Closes the war: turns the last pairing order into final ranks, hands out rewards, exchanges
// leagues between neighbouring levels, empties the last level and clears the pairings. It needs
// the pairings as DoArrangeRank left them, because their order is the standing.
void SLeagueActivity::ArrangeWarInfoFsh() {
    for (uint32_t level = 0; level < kLgWarLevels; ++level) {
        const SGroup copy = m_Groups[level];
        // The names are cleared before leagues are put back. Otherwise moving rank 3 into slot 0
        // would make DoAddWarLg drop the league still named there from m_Ranked.
        std::memset(m_Groups[level].names, 0, sizeof m_Groups[level].names);
        m_Groups[level].against[0] = m_Groups[level].against[1] = SAgainst{};
        m_Groups[level].against[2] = m_Groups[level].against[3] = SAgainst{};
        uint32_t k = 0;
        for (const SAgainst& a : copy.against)
            for (int32_t rank : a.rank)
                if (Valid(rank, kLgWarRanks) && FindRanked(NameOf(copy.names[rank]).c_str()) != nullptr)
                    DoChgWarLgLvRank(NameOf(copy.names[rank]).c_str(), level, k++);
    }
    SCLeagueMgr* leagues = Leagues();
    // Rewards depend on level and rank as earned, so they go out before the exchange between
    // levels changes both.
    for (uint32_t level = 0; level < kLgWarLevels; ++level)
        for (uint32_t r = 0; r < kLgWarRanks; ++r) {
            const std::string name = NameOf(m_Groups[level].names[r]);
            if (IsWarSvr()) {
                if (const SLeagueWarData* data = FindRanked(name.c_str()))
                    lgwar::ToLeagueSvr(data->svrId, "CLeagueMgr:WarRewardLeague", name.c_str(), int32_t(level),
                                       int32_t(r), 1u, 1u);
            } else if (leagues != nullptr) {
                leagues->WarRewardLeague(name.c_str(), int32_t(level), int32_t(r), 1, 1);
            }
        }
    for (uint32_t level = 0; level + 1 < kLgWarLevels; ++level) {
        // Ranks 6 and 7 trade places with ranks 0 and 1 of the next level. The slots used for
        // going down and coming up differ, so no league moves more than one level in this loop.
        DoExchangeWarLgByLvRank(level, 6, level + 1, 0);
        DoExchangeWarLgByLvRank(level, 7, level + 1, 1);
    }
    const uint32_t last = kLgWarLevels - 1;
    for (uint32_t r = 0; r < kLgWarRanks; ++r) {
        const SLeagueWarData* data = FindRanked(NameOf(m_Groups[last].names[r]).c_str());
        if (data == nullptr) continue;
        const std::string uuid(data->uuid, strnlen(data->uuid, kLgWarIdSize));
        if (IsWarSvr())
            lgwar::ToLeagueSvr(data->svrId, "CLeagueMgr:ClearWarSignupMoney", uuid.c_str());
        else if (leagues != nullptr)
            leagues->ClearWarSignupMoney(uuid.c_str());
        // Removal comes last because it erases the record data points to, after its server id and
        // uuid have been used. The emptied slots are free for the next signups.
        DoRmvWarLgByLvRank(last, r);
    }
    DoClearAllWarLgAgainst();
    GlobalMsg(kStringWarEnd, "");
    GlobalMsg(kStringWarRanked, "");
}

// Moves signups and placed leagues to a new server id. Both lists matter, since svrId chooses
// where refunds and rewards are sent and which server name players see. Nothing happens before the
// data is loaded.
void SLeagueActivity::OnChangeSeverID(uint32_t oldId, uint32_t newId) {
    if (m_Loaded == 0 || oldId == newId) return;
    for (SLeagueWarCacheData& s : m_Signups)
        if (s.svrId == oldId) s.svrId = newId;
    for (auto& [name, data] : m_Ranked)
        if (data.svrId == oldId) data.svrId = newId;
    MarkSaveWarDataFlag(1, 1);
}
