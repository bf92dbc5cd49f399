/*
 * Sets up and tears down one league, dispatches its database answers, and applies the rules by
 * which its attributes, rates, gold and lands change. Init clears the state and queues a load; for
 * a league loaded by id the answer reaches ProcessDbRet, which then queues the member,
 * former-member and history queries. Later attribute changes pass through SetUnaryAttr, where
 * ChkChgUnaryAttr clamps or refuses the value and DoChgUnaryAttr runs its consequences, which may
 * set further attributes. A change leaves a bit in m_Dirty for saving, and a marker with m_SyncDue
 * for sending.
 */
#include "league/zor_cleagueobj.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cleaguesettings.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"

using namespace cleagueproto;

namespace {

constexpr int32_t kEventBuildUp = 208;
constexpr int32_t kWarFlagResetWday = 0;  // Sunday
constexpr int32_t kWarFlagResetHour = 21;
constexpr uint32_t kWarFlagLead = 3600;

// The save entry a change of each unary attribute marks; -1 none.
constexpr int32_t kUnarySave[league_unary_num] = {SCLeagueObj::kSaveLevel,
                                                  -1,
                                                  SCLeagueObj::kSaveGold,
                                                  SCLeagueObj::kSaveBuildLevel,
                                                  SCLeagueObj::kSaveBuildLevel,
                                                  SCLeagueObj::kSaveBuildLevel,
                                                  SCLeagueObj::kSaveBuildLevel,
                                                  SCLeagueObj::kSaveBuildLevel,
                                                  -1,
                                                  -1,
                                                  SCLeagueObj::kSaveProsperity,
                                                  SCLeagueObj::kSaveProsperity,
                                                  SCLeagueObj::kSaveResource,
                                                  SCLeagueObj::kSaveCurBuild,
                                                  SCLeagueObj::kSaveCurProgress,
                                                  SCLeagueObj::kSaveData,
                                                  SCLeagueObj::kSaveData,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  -1,
                                                  SCLeagueObj::kSaveData};

// The first weekly reset moment (Sunday 21:00 local) more than an hour after now.
uint32_t NextWarFlagReset(uint32_t now) {
    // The extra second makes the lead strictly longer than an hour: at Sunday 19:59:59 from is
    // 21:00:00 and today's reset still counts, at 20:00:00 it no longer does.
    const time_t from = time_t(now) + kWarFlagLead + 1;
    struct tm t = {};
    SLocalTime(from, t);
    // Days forward to Sunday, 0 when it is Sunday already; a Wednesday (3) gives (7 + 0 - 3) % 7 =
    // 4.
    t.tm_mday += (7 + kWarFlagResetWday - t.tm_wday) % 7;
    t.tm_hour = kWarFlagResetHour;
    t.tm_min = 0;
    t.tm_sec = 0;
    t.tm_isdst = -1;
    time_t at = SMakeLocalTime(t);
    // Happens only when from falls on a Sunday after 21:00. The week is added as calendar days,
    // not as seconds, so the reset stays at 21:00 local time across a clock change.
    if (at < from) {
        SLocalTime(at, t);
        t.tm_mday += 7;
        t.tm_isdst = -1;
        at = SMakeLocalTime(t);
    }
    return uint32_t(at);
}

}  // namespace

// Returns false when the load could not be queued or a load kind lacks the extra bytes it needs;
// true means only that the request is under way, as m_Loaded is still 0.
bool SCLeagueObj::Init(const char* id, const char* name, uint32_t serial, int32_t loadKind, uint32_t playerId,
                       const uint8_t* extra, uint32_t extraLength) {
    m_Dirty = 0;
    m_SyncDue = 0;
    m_QuietUntil = 0;
    tickCount = 0;
    m_Serial = serial;
    m_CreateTime = SUnixTimeStamp();
    m_Loaded = 0;
    m_Unregistered = 0;
    // A new league starts with three minutes before its unload time, even if nobody comes online.
    unRegTimeMs = SCLeagueNowMs() + kUnloadDelayMs;
    deleteTime = kNever;
    // The id and name passed in go only into the load request; the fields themselves start empty.
    std::memset(m_LeagueId, 0, sizeof m_LeagueId);
    std::memset(m_LeaderId, 0, sizeof m_LeaderId);
    std::memset(m_LeagueName, 0, sizeof m_LeagueName);
    std::memset(leaderName, 0, sizeof leaderName);
    // Written directly rather than through SetUnaryAttr, so that clearing sets no markers and
    // triggers no consequences.
    for (int32_t& v : m_Unary) v = 0;
    for (SCompoundVar& c : m_Compound) c = SCompoundVar{};
    std::memset(unaryChanged, 0, sizeof unaryChanged);
    std::memset(compoundChanged, 0, sizeof compoundChanged);
    std::memset(shrChanged, 0, sizeof shrChanged);
    m_Flags = 0;
    bulletinOpMs = declarationOpMs = 0;
    for (uint32_t& w : m_WarAward) w = 0;
    actLimitResetTime = 0;
    scoreValue = 0;
    warAwardScore = 0;
    warSignupMoney = 0;
    leaderProf = -1;
    // Zero would mean that the league building (0) is under construction, so -1 stands for none.
    // This must follow the clearing above, and it leaves the attribute marked as changed.
    SetUnaryAttr(league_unary_curbuild, -1);
    // One bit mask per position, 0 the leader to 4 the plain member; HavePower tests against
    // these.
    const uint32_t powers[5] = {4094, 766, 14, 0, 0};
    std::memcpy(positionPower, powers, sizeof powers);
    m_Skills.clear();
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    // Each configured skill gets an entry at level 0; ids outside 1..4000 are dropped.
    for (int32_t skill : cfg.skillIds)
        if (skill >= 1 && skill <= 4000) m_Skills[uint32_t(skill)] = 0;
    instanceTickets.Init();
    m_ShrData.Init();
    prayData = SPrayData{};
    prayChanged = 0;
    applyLeaderState = applyLeaderTime = 0;
    statusList.Init(this);
    m_Tasks.clear();
    currentTask = 0;
    goodsDayTime = armsGoodsTime = 0;
    warFlagResetTime = 0;
    for (int i = 0; i < 2; ++i) {
        m_Scores[i] = 0;
        scoreTimes[i] = 0;
        scoreChanged[i] = 0;
    }
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* player = players != nullptr ? players->FindPlayer(playerId) : nullptr;
    // The league uses the database selector of the asking player's account, or -1 when that player
    // is not found online.
    dbIndex = player != nullptr ? player->GetAccount().dbSelector : -1;
    SetLeagueFlag(flag_members_pending, 1);

    // The context starts with the module byte and the load kind; ProcessDbRet switches on that
    // second byte, so both must stay first.
    uint8_t ctx[kCtxMax] = {};
    SByteWriter w(ctx, sizeof ctx);
    w.U8(kDbModule).U8(uint8_t(loadKind));
    // Widened to 64 bits so the field has one size on every platform. The address is usable only
    // while this object stays allocated.
    const uint64_t self = reinterpret_cast<uintptr_t>(this);
    switch (loadKind) {
        case kDbLoadById:
            SetLeagueFlag(flag_notify_ready, 1);
            w.Text(id, kIdSize);
            return SDBLoadSociety(id, nullptr, ctx, uint32_t(w.Pos()), dbIndex) != 0;
        case kDbLoadToMap:
        case kDbLoadToRespond:
            w.U64(self).U32(playerId);
            break;
        case kDbLoadToSrhMem: {
            if (extra == nullptr) return false;
            w.U64(self).U32(playerId).U32(extraLength);
            // Whatever exceeds the room left in the fixed context buffer is cut off.
            const uint32_t room = kCtxMax - kCtxExtraAt;
            w.Bytes(extra, extraLength < room ? extraLength : room);
            break;
        }
        case kDbLoadToApply:
            // The applicant's text may come without a terminator, so its length is searched for
            // only within extraLength.
            if (extra == nullptr) return false;
            w.U64(self).U32(playerId);
            w.Text(std::string_view(reinterpret_cast<const char*>(extra),
                                    strnlen(reinterpret_cast<const char*>(extra), extraLength)),
                   kCtxApplyText);
            break;
        default:
            // Other kinds queue no load: the league is just initialised.
            return true;
    }
    // These kinds look the league up by name, where kDbLoadById above passes the id and no name.
    return SDBLoadSociety(nullptr, name, ctx, uint32_t(w.Pos()), dbIndex) != 0;
}

void SCLeagueObj::Unit() {
    // Members and instances are released first, while the member cache and the ticket set they
    // belong to are still filled.
    DettachAllMember();
    for (uint32_t tmpl = 1; tmpl < SInstanceTicketSet::kTicketNum; ++tmpl) ResetInstance(tmpl);
    instanceTickets.Unit();
    prayData = SPrayData{};
    m_ShrData.Unit();
    m_Members.clear();
    quitMembers.clear();
    m_Course.clear();
    m_Skills.clear();
    statusList.Unit();
    m_Tasks.clear();
    // Position 0 now equals the empty queue's size, which stands for no executing task.
    currentTask = 0;
}

void SCLeagueObj::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // Two bytes are the least that hold the kind read below; a shorter or absent context is
    // ignored.
    if (ctx == nullptr || length < 2) return;
    switch (ctx[1]) {
        case kDbLoadById:
            OnLoad(result);
            // The zero answer argument means no player is waiting for a page; the results come
            // back to this method under their own kinds.
            QuerySocietyMem(0, 0, 0, 0, 0, 0, 0, 0);
            QuerySocietyQuitMem();
            QuerySocietyCourse();
            break;
        case kDbOfflineOp:
            OnLoadOflOp(result);
            break;
        case kDbApplyOflOp:
            OnAddOflOp(result);
            break;
        case kDbCreateDone:
            OnCrtSucess(result);
            break;
        case kDbQueryMem:
            OnQueryMemOp(result);
            break;
        case kDbQueryQuitMem:
            OnQueryQuitMemOp(result);
            break;
        case kDbQueryCourse:
            OnQueryCourseOp(result);
            break;
        default:
            break;
    }
}

void SCLeagueObj::SetUnaryAttr(int32_t index, int32_t value) {
    if (index < 0 || index >= league_unary_num || m_Unary[index] == value) return;
    // The check may change value, so it is compared again: gold already at a limit of 1000 and set
    // to 1200 is clamped to 1000, and nothing is marked.
    if (!ChkChgUnaryAttr(index, value) || m_Unary[index] == value) return;
    m_Unary[index] = value;
    unaryChanged[index] = 1;
    m_SyncDue = 1;
    // The value is stored before this call because the consequences read m_Unary and may set this
    // same attribute again. Nothing afterwards writes value back, so a nested change stands.
    DoChgUnaryAttr(index, value);
    MakeSaveDirtyFlag(kUnarySave[index]);
    if (index == league_unary_level) SSOTLeagueLvUp();
    if (index == league_unary_memcnt) SSOTLeagueMemAdd();
}

bool SCLeagueObj::ChkChgUnaryAttr(int32_t index, int32_t& value) const {
    if (index != league_unary_curbuild && index != league_unary_discussskill && value < 0) {
        value = 0;
        return true;
    }
    // Relies on the enum order: attributes after buildprogress have no further rule, and a case
    // added below for one of them would never be reached.
    if (index > league_unary_buildprogress) return true;
    switch (index) {
        case league_unary_level:
            if (value < 1) value = 1;
            return true;
        case league_unary_gold: {
            // The limit follows the coffers level, so that level has to be in place before gold is
            // set, or the gold is cut to the lower level's limit.
            const int32_t limit = SCLeagueSettingsOf().GetGoldLmt(GetBuildLevel(league_build_coffers));
            if (value > limit) value = limit;
            return true;
        }
        case league_unary_prosperity:
        case league_unary_popularity:
            if (value > kProsperityMax) value = kProsperityMax;
            return true;
        case league_unary_buildprogress: {
            const int32_t building = m_Unary[league_unary_curbuild];
            // Progress is refused unless a building from 0 to 5 is under construction.
            return building >= 0 && building <= league_build_college;
        }
        default:
            return true;
    }
}

void SCLeagueObj::DoChgUnaryAttr(int32_t index, int32_t value) {
    switch (index) {
        case league_unary_level:
        case league_unary_coffers_lv:
        case league_unary_shop_lv:
        case league_unary_house_lv:
        case league_unary_store_lv:
        case league_unary_college_lv:
            // Any of the six building levels feeds the level score, kept as score 0; gold is score
            // 1.
            scoreValue = CalScoreValue();
            SetScore(0, GetScoreValue(), 0);
            break;
        case league_unary_gold:
            SetScore(1, value, 0);
            break;
        case league_unary_onlinecnt:
            // Members coming online or leaving move the unload time through this case.
            RefUnRegTime();
            break;
        case league_unary_buildprogress: {
            const int32_t building = m_Unary[league_unary_curbuild];
            const int32_t level = GetBuildLevel(building);
            const int32_t need = SCLeagueSettingsOf().GetLgBuildUpNeedProgress(building, level);
            // A need below 1 means no upgrade, which also keeps an unset table from raising
            // levels. With a need of 100, progress 99 waits and 130 completes.
            if (need < 1 || value < need) break;
            SetBuildLevel(building, level + 1);
            // Progress must be cleared before curbuild: once curbuild is -1, ChkChgUnaryAttr would
            // refuse the 0 and the old progress would remain. The surplus is not carried over, so
            // 130 of 100 becomes 0, and the nested call ends at the need check.
            SetUnaryAttr(league_unary_buildprogress, 0);
            SetUnaryAttr(league_unary_curbuild, -1);
            const std::string& name = SCLeagueSettingsOf().buildName[building];
            const std::string args[7] = {name, name};
            LeagueMsg(kStringBuildUp, args, 7);
            SCommonLog(kEventBuildUp, m_LeagueId, nullptr, nullptr, level + 1, building, nullptr, 0, -1);
            break;
        }
        case league_unary_warflag:
            // A reset time at least an hour ahead is kept. With a reset on Sunday at 21:00, a
            // change at 20:30 moves it to the following Sunday.
            if (warFlagResetTime != 0 && SUnixTimeStamp() + kWarFlagLead <= warFlagResetTime) break;
            warFlagResetTime = NextWarFlagReset(SUnixTimeStamp());
            break;
        default:
            break;
    }
}

void SCLeagueObj::LeagueMsg(int32_t stringId, const std::string* args, int count) const {
    SCenterChatMgr* chat = SGetCenterChatMgr();
    SStringRes* res = SGetStringRes();
    if (chat == nullptr || res == nullptr) return;
    const char* t[7] = {"", "", "", "", "", "", ""};
    // Unused places stay empty strings and texts past the seventh are dropped. The pointers refer
    // into args, which must outlive the call below.
    for (int i = 0; i < count && i < 7; ++i) t[i] = args[i].c_str();
    chat->LeagueMsg(m_LeagueId, res->SocietyStringID(stringId), 2000, 4, t[0], t[1], t[2], t[3], t[4], t[5],
                    t[6]);
}

int32_t SCLeagueObj::GetCompound(int32_t attr, int32_t member) const {
    if (attr < 0 || attr >= league_compound_num || member < 0 || member >= int32_t(compound_memnum)) return 0;
    return m_Compound[attr].m[member];
}

void SCLeagueObj::SetCompoundAttr(SLeagueCompoundAttrType attr, SCompoundVarMemIdx member, int32_t value) {
    if (attr < 0 || attr >= league_compound_num || member >= compound_memnum) return;
    SCompoundVar& c = m_Compound[attr];
    if (c.m[member] == value) return;
    c.Set(member, value);
    // Checked after Set, whichever member was written, so the current value never stays negative.
    if (c.m[compound_current_idx] < 0) c.m[compound_current_idx] = 0;
    compoundChanged[attr] = 1;
    m_SyncDue = 1;
    MakeSaveDirtyFlag(kSaveRate);
}

void SCLeagueObj::MakeSaveDirtyFlag(int32_t type) {
    // The -1 of kUnarySave fails the range test and marks nothing. The five building levels share
    // one entry, kSaveBuildLevel (9), hence bit value 512.
    if (type >= 0 && type < kSaveNum) m_Dirty |= 1u << type;
}

int32_t SCLeagueObj::GetBuildLevel(int32_t building) const {
    if (building == league_build_league) return m_Unary[league_unary_level];
    // Needs the five level attributes to be consecutive in building order: building 3, the house,
    // is coffers_lv + 2. An unknown building reads as level 0.
    if (building >= league_build_coffers && building <= league_build_college)
        return m_Unary[league_unary_coffers_lv + building - 1];
    return 0;
}

void SCLeagueObj::SetBuildLevel(int32_t building, int32_t level) {
    if (building == league_build_league) SetUnaryAttr(league_unary_level, level);
    if (building >= league_build_coffers && building <= league_build_college)
        SetUnaryAttr(league_unary_coffers_lv + building - 1, level);
}

int32_t SCLeagueObj::GetFreeLandCntByArea(int32_t area) const {
    return area >= 0 && area <= 2 ? m_Unary[league_unary_freeland_a + area] : 0;
}

int32_t SCLeagueObj::GetFreeLandCnt() const {
    return m_Unary[league_unary_freeland_a] + m_Unary[league_unary_freeland_b] +
           m_Unary[league_unary_freeland_c];
}

void SCLeagueObj::SetFreeLandCnt(int32_t count, int32_t area) {
    if (area >= 0 && area <= 2) SetUnaryAttr(league_unary_freeland_a + area, count);
}

void SCLeagueObj::ModFreeLandCnt(int32_t delta, int32_t area) {
    if (area >= 0 && area <= 2)
        SetUnaryAttr(league_unary_freeland_a + area, GetFreeLandCntByArea(area) + delta);
}

int32_t SCLeagueObj::GetMemCntLmt() const {
    return SCLeagueSettingsOf().GetMemCntLmt(GetBuildLevel(league_build_house));
}

// Checks and pays in one step. A negative cost is refused, as it would add gold; a cost of 0
// succeeds even with empty coffers, and a cost equal to the gold leaves 0.
bool SCLeagueObj::ChkCostMoney(int32_t cost) {
    if (cost < 0) return false;
    if (cost == 0) return true;
    if (cost > m_Unary[league_unary_gold]) return false;
    SetUnaryAttr(league_unary_gold, m_Unary[league_unary_gold] - cost);
    return true;
}

// Returns the requested bits the position holds, not a plain 1: with the initial masks, power 16
// gives 16 for position 1 (766) and 0 for position 2 (14). Outside the created state nobody has
// any power.
uint32_t SCLeagueObj::HavePower(int32_t position, uint32_t power) const {
    if (m_Unary[league_unary_state] != league_state_created || position < 0 || position > 4) return 0;
    return power & positionPower[position];
}

void SCLeagueObj::SetWarSignupMoney(int32_t money) {
    if (money == warSignupMoney) return;
    warSignupMoney = money;
    // Only the save entry is marked; m_SyncDue stays as it was.
    MakeSaveDirtyFlag(kSaveWarSignupMoney);
}

void SCLeagueObj::RegMemb(SCPlayer* player) {
    // The player is only counted, not kept, so each call needs one matching UnregMemb.
    if (player != nullptr) SetUnaryAttr(league_unary_onlinecnt, m_Unary[league_unary_onlinecnt] + 1);
}

void SCLeagueObj::UnregMemb(SCPlayer* player) {
    // At a count of 0 the -1 is floored back to 0, which equals the stored value, so nothing is
    // marked.
    if (player != nullptr) SetUnaryAttr(league_unary_onlinecnt, m_Unary[league_unary_onlinecnt] - 1);
}
