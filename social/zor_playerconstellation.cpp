/*
 * Runs a player's star sign features on a world core: the birthday and its sign, the drawn fortune
 * with its matching signs, and the stamping of stars, which adds attributes to the player's npc.
 * Requests check their conditions first, and database answers come back through OnLoadRet and
 * OnDBSetBirthday. A stamp is paid for when requested but counts later, when Active finds its end
 * time reached. The counters live in m_Sync, and SendSyncAttrs sends the changes SetSyncAttr has
 * flagged. Attribute totals are cached, so old ones must come off the body before a counter
 * changes and new ones go on afterwards.
 */
#include "social/zor_playerconstellation.h"

#include <ctime>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_logicloghelper.h"
#include "db/zor_dbprocs.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_rpcpack.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcomm.h"
#include "social/zor_constellationcfg.h"
#include "social/zor_constellationmgr.h"
#include "social/zor_constellproto.h"
#include "social/zor_constelltransfer.h"
#include "social/zor_worldchatmgr.h"

using namespace constellproto;

namespace {

// The kSociety values are the message numbers given to SWorldSendSocietyMsg when a request is
// turned down; the kEvent values are the event ids of the energy and experience logs.
constexpr int32_t kSocietyFailed = 1;
constexpr int32_t kSocietySpeedMatch = 111;
constexpr int32_t kSocietyNoStamps = 122;
constexpr int32_t kSocietyEnergy = 123;
constexpr int32_t kSocietyExp = 124;
constexpr int32_t kSocietyBusy = 126;
constexpr int32_t kSocietySwitchOff = 134;
constexpr int32_t kEventEnergy = 233;
constexpr int32_t kEventExp = 232;
constexpr int32_t kCallCenterRoom = 256;
constexpr int32_t kCertain = 100;

// Null both for an index without a player and for a player that is not valid, so callers need a
// single test.
SPlayer* Owner(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

int CfgValue(SConstellCfgKey key) {
    const SConstellCfg* cfg = SGetConstellCfg();
    // While no settings are loaded the answer is -1, which the buff > 0 test of a stamp request
    // takes as no buff.
    return cfg != nullptr ? cfg->Get(key) : -1;
}

// The star row of index k of a sign; invalid when it does not exist.
SConstellStarQueryer Star(int32_t sign, int32_t k) {
    const SConstellStarSet* stars = SGetConstellStarSet();
    return SConstellStarQueryer(stars != nullptr ? stars->GetStarId(sign, k) : 0);
}

int32_t StarNum(int32_t sign) {
    const SConstellStarSet* stars = SGetConstellStarSet();
    return stars != nullptr ? stars->GetStarNum(sign) : 0;
}

// A cost raised by cost_addpro percent per stamp level, in 64 bits.
int64_t ScaledCost(int32_t base, int32_t level) {
    // The division comes last so that small percentages are not lost: base 200 at 10 percent and
    // level 3 gives 200 + 6000 / 100 = 260.
    return int64_t(base) + int64_t(base) * CfgValue(kCstCostAddPro) * level / 100;
}

}  // namespace

uint32_t SPlayerConstellation::NowMs() {
    // A clock function that has been set takes the place of the system clock, here and in NowUnix.
    return s_MsClock != nullptr ? s_MsClock() : SGetMilliSecondes();
}

uint32_t SPlayerConstellation::NowUnix() {
    return s_UnixClock != nullptr ? s_UnixClock() : SUnixTimeStamp();
}

// The marks for "none" differ: -1 for the sign, the matches and an attribute total not yet
// computed, but 0 for the birthday, the fortune time, the speed match time and the stamp end.
void SPlayerConstellation::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Fortune[0] = m_Fortune[1] = 0;
    m_FortuneTime = 0;
    m_Sign = -1;
    for (int32_t& m : m_Match) m = -1;
    m_Birthday = 0;
    for (uint8_t& d : m_Drawn) d = 0;
    m_SpeedMatchTime = 0;
    for (int i = 0; i < kSyncNum; ++i) {
        m_Sync[i] = 0;
        m_SyncChanged[i] = 0;
    }
    for (int32_t& t : m_AttrTotal) t = -1;
    m_StampEnd = m_StampSign = m_StampStar = 0;
}

// Keeps the sign in the player's shared data in step with m_Sign. Online passes the unchanged sign
// just to write that copy again.
void SPlayerConstellation::SetSign(int32_t sign) {
    m_Sign = sign;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_constell, sign);
}

void SPlayerConstellation::Online() {
    SetSign(m_Sign);
}

void SPlayerConstellation::SetDirtyFlag() {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBConstellaction, 1);
}

void SPlayerConstellation::SetSyncAttr(int32_t i, int32_t value) {
    if (i < 0 || i >= kSyncNum) return;
    // The clamp precedes the comparison, so adding to a reserve already at kReserveMax counts as
    // no change and is not sent.
    if (i == kSyncReserve && value > kReserveMax) value = kReserveMax;
    if (m_Sync[i] == value) return;
    m_Sync[i] = value;
    m_SyncChanged[i] = 1;
}

int32_t SPlayerConstellation::GetTotalStampNum() const {
    int32_t total = 0;
    for (int s = 0; s < kSigns; ++s) total += m_Sync[kSyncFirstCount + s];
    return total;
}

int32_t SPlayerConstellation::GetStampsLeft() const {
    const int32_t base = CfgValue(kCstEtchedMaxUseCnt) + m_Sync[kSyncExtraMax] - m_Sync[kSyncUsed];
    // An overdrawn allowance counts as 0 and does not eat into the reserve: with a maximum of 5, 2
    // extra, 9 used and 3 in reserve, the answer is 3, not 1.
    return (base > 0 ? base : 0) + m_Sync[kSyncReserve];
}

// Answers -1 for a date no year has; February 29 passes, as the year is not known here. March 20
// gives sign 2 and March 21 gives sign 3, and the modulo brings the second sign of December back
// to the start.
int32_t SPlayerConstellation::SignOfDate(int32_t month, int32_t day) {
    // The first day of the second sign of each month, its last day, and the month's first sign.
    static constexpr int8_t kSplit[12] = {20, 19, 21, 21, 21, 22, 23, 23, 23, 24, 22, 22};
    static constexpr int8_t kLast[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr int8_t kFirst[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    if (month < 1 || month > 12 || day < 1 || day > kLast[month - 1]) return -1;
    const int32_t first = kFirst[month - 1];
    return day < kSplit[month - 1] ? first : (first + 1) % kSigns;
}

// ---- loading and saving

bool SPlayerConstellation::Load(unsigned char* context, uint32_t contextLength) {
    // This only asks for the data; OnLoadRet takes the row that comes back.
    const SPlayer* player = Owner(m_PlayerIndex);
    return player != nullptr &&
           SDBGetStarData(player->GetName(), context, contextLength, player->GetDataSvr()) != 0;
}

bool SPlayerConstellation::Save(unsigned char* context, uint32_t contextLength) {
    const SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return false;
    uint8_t record[kRecordBuffer];
    const uint32_t length = SConstellTransHelper().SaveConstellData(*this, record, sizeof record);
    // The fortune time goes beside the record as a value of its own, and OnLoadRet likewise takes
    // it from a separate column.
    return SDBSetStarData(player->GetName(), int(m_FortuneTime), SBinary{record, length}, context,
                          contextLength, player->GetDataSvr()) != 0;
}

// False for a failed query or for a record the helper does not consume to its exact end. No row,
// no birthday or no record is a normal state and counts as success, leaving the fields not yet
// read as they are.
bool SPlayerConstellation::OnLoadRet(IProcResult* result) {
    if (result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return false;
    if (result->GetRowCount() == 0) return true;
    unsigned int birthday = 0;
    result->GetData(0, 0, birthday);
    if (birthday == 0) return true;
    m_Birthday = birthday;
    struct tm local {};
    SLocalTime(time_t(birthday), local);
    SetSign(SignOfDate(local.tm_mon + 1, local.tm_mday));
    // The last argument is 1 when the birthday was loaded and 0 when it has just been set.
    SSendClientCall(m_PlayerIndex, "SyncBrd", birthday, uint32_t(1));
    unsigned int fortuneTime = 0;
    result->GetData(0, 1, fortuneTime);
    const uint32_t now = NowUnix();
    // A stored time ahead of this server's clock is pulled back to now.
    m_FortuneTime = fortuneTime > now ? now : fortuneTime;
    unsigned char* record = nullptr;
    const uint32_t length = result->GetData(0, 2, record);
    if (record == nullptr || length == 0) return true;
    return SConstellTransHelper().LoadConstellData(*this, record, length) == length;
}

// Leaves out the birthday and fortune time, which have columns of their own, and the attribute
// totals, which RestoreStored computes again from the counters.
SPlayerConstellation::SStoredState SPlayerConstellation::GetStored() const {
    SStoredState s;
    s.fortune[0] = m_Fortune[0];
    s.fortune[1] = m_Fortune[1];
    for (int i = 0; i < 3; ++i) s.match[i] = m_Match[i];
    s.stampLv = m_Sync[kSyncLevel];
    s.stampUsed = m_Sync[kSyncUsed];
    s.stampReserve = m_Sync[kSyncReserve];
    for (int i = 0; i < kSigns; ++i) s.stamped[i] = m_Sync[kSyncFirstCount + i];
    s.stampEnd = m_StampEnd;
    s.stampSign = m_StampSign;
    s.stampStar = m_StampStar;
    return s;
}

void SPlayerConstellation::RestoreStored(const SStoredState& s) {
    m_Fortune[0] = s.fortune[0];
    m_Fortune[1] = s.fortune[1];
    for (int i = 0; i < 3; ++i) m_Match[i] = s.match[i];
    // Written past SetSyncAttr, so no change flags are set; SendStampState below sends these
    // counters whole.
    m_Sync[kSyncLevel] = s.stampLv;
    m_Sync[kSyncUsed] = s.stampUsed;
    m_Sync[kSyncReserve] = s.stampReserve;
    for (int i = 0; i < kSigns; ++i) m_Sync[kSyncFirstCount + i] = s.stamped[i];
    m_StampEnd = s.stampEnd;
    m_StampSign = s.stampSign;
    m_StampStar = s.stampStar;
    SendFortune();
    SendStampState();
    // Must follow the counters, from which the totals are computed. The totals are added without
    // taking any off, so the body must not carry stamp attributes yet.
    RecomputeAll();
    ApplyTotals(-1, 1);
}

// ---- birthday and fortune

void SPlayerConstellation::ReqSetBirthday(int32_t year, int32_t month, int32_t day) {
    SPlayer* player = Owner(m_PlayerIndex);
    // A birthday can be set once: as soon as m_Birthday is not 0, further requests end here.
    if (year <= 0 || month <= 0 || day <= 0 || player == nullptr || m_Birthday != 0) return;
    SetSign(SignOfDate(month, day));
    struct tm local {};
    // struct tm counts years from 1900 and months from 0, and a negative tm_isdst leaves open
    // whether daylight saving time applies.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_isdst = -1;
    const uint32_t time = uint32_t(SMakeLocalTime(local));
    uint8_t ctx[kBirthdayCtxLen];
    // Two id bytes and the four of the player put the time at byte 6, where OnDBSetBirthday reads
    // it; both sides must keep this layout.
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbBirthday).U32(player->GetID()).U32(time);
    SDBSetStarBaseInfo(player->GetName(), int(time), ctx, sizeof ctx, player->GetDataSvr());
}

void SPlayerConstellation::OnDBSetBirthday(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1 || length != kBirthdayCtxLen) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyFailed, 0);
        return;
    }
    // The birthday counts only from here on. After a failed result it is still 0, so the player
    // can ask again.
    m_Birthday = SByteReader(ctx, length).At<uint32_t>(6);
    SSendClientCall(m_PlayerIndex, "SyncBrd", m_Birthday, uint32_t(0));
}

bool SPlayerConstellation::CanDrawFortune() const {
    // A fortune time of 0 means that nothing is drawn; ResetFortune puts it back to 0 and so
    // permits the next draw.
    return m_Sign >= 0 && m_Sign < kSigns && m_Birthday != 0 && m_FortuneTime == 0;
}

void SPlayerConstellation::ReqRefreshFortune() {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr || !CanDrawFortune()) return;
    DrawFortune();
    // The status belongs to the first matching sign, so it can be asked for only after the draw.
    const int32_t status = FortuneStatus();
    if (SNpc* body = player->GetNpc(); body != nullptr && status > 0)
        body->AddStatusTo(body, uint32_t(status), 0, 0, -2, 0, 0);
    SendFortune();
    SetDirtyFlag();
}

void SPlayerConstellation::DrawFortune() {
    // With SLogicRand(7) giving 0 to 6, both values lie from 4 to 10.
    m_Fortune[0] = uint32_t(SLogicRand(7)) + 4;
    m_Fortune[1] = uint32_t(SLogicRand(7)) + 4;
    m_FortuneTime = NowUnix();
    DrawSpeedMatch();
}

// Picks up to three different signs, weighted by the row of the player's own sign. A drawn sign
// drops out of both the total and the walk, so the two stay consistent. With weights 10, 30 and 60
// and r = 35, the running sum passes r at 40 and the second sign is taken.
void SPlayerConstellation::DrawSpeedMatch() {
    for (int32_t& m : m_Match) m = -1;
    const SConstellationQueryer row(m_Sign);
    for (int pick = 0; pick < 3 && row.IsValid(); ++pick) {
        int32_t total = 0;
        for (int s = 0; s < kSigns; ++s) {
            if (m_Drawn[s] == 0) total += row.GetInt(kCsWeight0 + s);
        }
        // With no weight left r is compared with a sum that stays 0, so nothing is picked and the
        // match keeps its -1.
        const int32_t r = SLogicRand(total > 0 ? uint32_t(total) : 0);
        int32_t sum = 0;
        for (int s = 0; s < kSigns; ++s) {
            if (m_Drawn[s] != 0) continue;
            sum += row.GetInt(kCsWeight0 + s);
            if (r < sum) {
                m_Match[pick] = s;
                m_Drawn[s] = 1;
                break;
            }
        }
    }
    // The marks serve a single draw; left set, they would shut these signs out of the next one.
    for (uint8_t& d : m_Drawn) d = 0;
}

int32_t SPlayerConstellation::FortuneStatus() const {
    if (m_Match[0] < 0 || m_Match[0] >= kSigns) return 0;
    return SConstellationQueryer(m_Match[0]).GetInt(kCsStatusId);
}

void SPlayerConstellation::ResetFortune() {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return;
    // Read before the matches are cleared, because the status to remove is found through
    // m_Match[0].
    const int32_t status = FortuneStatus();
    if (SNpc* body = player->GetNpc(); body != nullptr && status > 0)
        body->GetStatusList().RmvStatusByTemplateID(uint32_t(status), 1);
    m_Fortune[0] = m_Fortune[1] = 0;
    m_FortuneTime = 0;
    for (int32_t& m : m_Match) m = -1;
    SendFortune();
}

void SPlayerConstellation::ReqSpeedMatch() {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr) return;
    const uint32_t now = NowMs();
    // The unsigned difference stays right when the millisecond clock wraps around; 0 means no
    // request has been made yet.
    if (m_SpeedMatchTime != 0 && now - m_SpeedMatchTime <= kSpeedMatchMs) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietySpeedMatch, 0);
        return;
    }
    // Set before the next test, so the waiting time also starts for a request dropped for want of
    // a birthday or fortune.
    m_SpeedMatchTime = now;
    if (m_Birthday == 0 || m_FortuneTime == 0) return;
    uint8_t buf[kCallCenterRoom];
    const uint32_t len = SPackRPCCall(SW2CRPCPackHeader, buf, kCallCenterRoom, "ConstellaMgr:ReqSM",
                                      player->GetID(), m_Match[0], m_Match[1], m_Match[2]);
    if (len != 0) SSendMsgToCenter(buf, len);
}

// ---- stamping

int32_t SPlayerConstellation::ChkCanStamp(int32_t sign, int32_t k, int32_t busy) const {
    const SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr || sign < 0 || sign >= kSigns) return kSocietyFailed;
    if (player->GetLevel() < CfgValue(kCstOpenFuncLv)) return kSocietyFailed;
    if (busy != 0 && m_StampEnd > NowUnix()) return kSocietyBusy;
    // With 3 of 8 stars stamped, k from 0 to 2 is refused as already done and k from 8 on as not
    // existing.
    if (m_Sync[kSyncFirstCount + sign] > k || k >= StarNum(sign)) return kSocietyFailed;
    const SConstellStarQueryer star = Star(sign, k);
    if (!star.IsValid()) return kSocietyFailed;
    if (GetStampsLeft() < 1) return kSocietyNoStamps;
    const int64_t level = GetStampLv();
    const int64_t energy = ScaledCost(star.GetInt(kStarConsumePoint), int32_t(level));
    // A cost below 1 is refused like one that is too high, so a star without a price cannot be
    // stamped.
    if (energy < 1 || energy > player->GetEnergyPoint()) return kSocietyEnergy;
    const int64_t exp = ScaledCost(star.GetInt(kStarConsumeExp), int32_t(level));
    if (exp < 1 || exp > player->GetExpValue()) return kSocietyExp;
    return 0;
}

void SPlayerConstellation::ReqStampStarEx(int32_t sign, int32_t k) {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr || sign < 0 || sign >= kSigns) return;
    if (const int32_t code = ChkCanStamp(sign, k, 1); code != 0) {
        SWorldSendSocietyMsg(m_PlayerIndex, code, 0);
        return;
    }
    if (!SIsEnableGlobalFuncSwitch(kStampSwitch)) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietySwitchOff, 0);
        return;
    }
    const SConstellStarQueryer star = Star(sign, k);
    const int64_t energy = ScaledCost(star.GetInt(kStarConsumePoint), GetStampLv());
    const int64_t exp = ScaledCost(star.GetInt(kStarConsumeExp), GetStampLv());
    // The regular allowance goes before the reserve: with a maximum of 5 and 4 used, this stamp
    // raises the used count to 5, and the next one takes from the reserve.
    const int32_t base = CfgValue(kCstEtchedMaxUseCnt) + m_Sync[kSyncExtraMax] - m_Sync[kSyncUsed];
    if (base < 1)
        SetSyncAttr(kSyncReserve, m_Sync[kSyncReserve] - 1);
    else
        SetSyncAttr(kSyncUsed, m_Sync[kSyncUsed] + 1);
    player->ModEnergyPoint(-int32_t(energy));
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventEnergy, int32_t(energy), 0, energy, nullptr);
    if (!player->GetExp().CostExp(exp)) return;
    SLogicLogHelper::LogPlayerComEvent(m_PlayerIndex, kEventExp, int32_t(exp), 0, exp, nullptr);
    // Only notes the pending stamp. The star's attributes and count change in ApplyStamp, which
    // Active calls once this time is reached.
    m_StampEnd = NowUnix() + uint32_t(star.GetInt(kStarCooldown));
    m_StampSign = uint32_t(sign);
    m_StampStar = uint32_t(k);
    SetDirtyFlag();
    const int32_t buff = CfgValue(kCstStampSucBuff);
    if (SNpc* body = player->GetNpc(); body != nullptr && buff > 0)
        body->AddStatusTo(body, uint32_t(buff), 0, 0, -2, 0, 0);
    SSendClientCall(m_PlayerIndex, "StampExSuc", sign, k);
}

void SPlayerConstellation::Active() {
    // An end time of 0 means no stamp is pending, so clearing it after ApplyStamp keeps the stamp
    // from being applied again.
    if (m_StampEnd != 0 && m_StampEnd <= NowUnix()) {
        ApplyStamp(m_StampSign, m_StampStar, kCertain);
        m_StampEnd = m_StampSign = m_StampStar = 0;
        SSendClientCall(m_PlayerIndex, "StampExFsh");
    }
    // Comes last so that the counters a finished stamp has just changed go out in the same pass.
    SendSyncAttrs();
}

void SPlayerConstellation::ApplyStamp(uint32_t sign, uint32_t k, int32_t chance) {
    const SPlayer* player = Owner(m_PlayerIndex);
    const SConstellStarQueryer star = Star(int32_t(sign), int32_t(k));
    if (!star.IsValid() || player == nullptr || player->GetNpc() == nullptr || sign >= uint32_t(kSigns))
        return;
    const int32_t a = star.GetInt(kStarAddAttr);
    // A chance of 100, as Active passes it, cannot fail against a draw of 0 to 99.
    if (a < 0 || a >= kAttrs || SLogicRand(100) >= chance) return;
    const int32_t count = m_Sync[kSyncFirstCount + sign];
    const bool completed = count + 1 >= StarNum(int32_t(sign));
    // The old totals come off while the counters still match them. Completing a sign brings in its
    // bonuses, which may touch several attributes, so all are taken off; otherwise the star's own
    // attribute is enough.
    ApplyTotals(completed ? -1 : a, -1);
    SetSyncAttr(kSyncFirstCount + int32_t(sign), count + 1);
    bool levelled = false;
    // Once every sign is full and the level is below its maximum, the counts start again at 0 and
    // the level rises by one. CalcAttrTotal then credits the full stars through the level instead
    // of the counts.
    if (GetStampLv() < CfgValue(kCstStampMaxLv)) {
        bool all = true;
        for (int s = 0; s < kSigns && all; ++s) all = m_Sync[kSyncFirstCount + s] >= StarNum(s);
        if (all) {
            for (int s = 0; s < kSigns; ++s) SetSyncAttr(kSyncFirstCount + s, 0);
            SetSyncAttr(kSyncLevel, GetStampLv() + 1);
            levelled = true;
        }
    }
    // A level-up implies a completed sign, since the sign just stamped must be full too. All
    // totals were therefore taken off above, and all go back on here.
    if (levelled || completed) {
        RecomputeAll();
        ApplyTotals(-1, 1);
    } else {
        m_AttrTotal[a] = -1;
        m_AttrTotal[a] = CalcAttrTotal(a);
        ApplyTotals(a, 1);
    }
}

// Adds up one attribute over all signs: per level the sign's bonus and its full set of stars, then
// the stars stamped in the current round, and the bonus once more when the sign is full. For one
// sign at level 2 with bonus 5, a full set worth 30 and stamped stars worth 12, that is 10 + 60 +
// 12 = 82; when full it is 10 + 60 + 30 + 5 = 105.
int32_t SPlayerConstellation::CalcAttrTotal(int32_t attr) const {
    const SConstellationMgr* mgr = SGetConstellationMgr();
    if (mgr == nullptr) return 0;
    const int64_t level = GetStampLv() > 0 ? GetStampLv() : 0;
    int64_t total = 0;
    for (int32_t s = 0; s < kSigns; ++s) {
        int64_t bonus = 0;
        for (int32_t b = 0; b < kConstellBonusNum; ++b) {
            const int32_t type = mgr->GetStampAddAttrType(s, b);
            // The first type out of range ends the sign's bonus list; entries after it are not
            // looked at.
            if (type < 0 || type >= kAttrs) break;
            if (type == attr) bonus += mgr->GetStampAddAttrVal(s, b);
        }
        const int32_t stars = mgr->GetStarNum(s);
        if (level > 0) {
            total += level * bonus;
            const int64_t all = level * mgr->GetStarAddAttrValByNum(s, attr, stars);
            if (all > 0) total += all;
        }
        const int32_t stamped = mgr->GetStarAddAttrValByNum(s, attr, m_Sync[kSyncFirstCount + s]);
        if (stamped > 0) total += stamped;
        if (stars > 0 && m_Sync[kSyncFirstCount + s] >= stars) total += bonus;
    }
    return int32_t(total);
}

void SPlayerConstellation::RecomputeAll() {
    for (int32_t a = 0; a < kAttrs; ++a) m_AttrTotal[a] = CalcAttrTotal(a);
}

// A negative attr stands for all attributes; a sign of 1 adds the totals to the body and -1 takes
// them off. Taking off must use the same totals that were added, so callers do it before they
// recompute.
void SPlayerConstellation::ApplyTotals(int32_t attr, int32_t sign) {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    const int32_t first = attr < 0 ? 0 : attr, last = attr < 0 ? kAttrs - 1 : attr;
    for (int32_t i = first; i <= last; ++i) {
        // A total still marked -1 is computed now, from the counters as they stand at this moment.
        if (m_AttrTotal[i] == -1) m_AttrTotal[i] = CalcAttrTotal(i);
        const SNpcNumeric::SModifier modifier = SNpcNumeric::m_StampModifiers[size_t(i)];
        if (m_AttrTotal[i] != 0 && modifier != nullptr) modifier(*body, sign * m_AttrTotal[i]);
    }
}

// Second half of both GM changes, which have already taken off the old totals and changed a
// counter. A pending stamp is dropped without being applied, and the client gets the same call as
// for a finished one.
void SPlayerConstellation::AfterGMChange() {
    RecomputeAll();
    ApplyTotals(-1, 1);
    m_StampEnd = m_StampSign = m_StampStar = 0;
    SSendClientCall(m_PlayerIndex, "StampExFsh");
}

void SPlayerConstellation::GMModStampLv(int32_t delta) {
    const int32_t level = GetStampLv() + delta;
    // A change that would leave the range is refused whole, not clamped: at level 3 a delta of -4
    // does nothing.
    if (delta == 0 || level < 0 || level > CfgValue(kCstStampMaxLv) || Owner(m_PlayerIndex) == nullptr)
        return;
    ApplyTotals(-1, -1);
    SetSyncAttr(kSyncLevel, level);
    AfterGMChange();
}

void SPlayerConstellation::GMModStampStarCnt(int32_t sign, int32_t delta) {
    if (delta == 0 || sign < 0 || sign >= kSigns || Owner(m_PlayerIndex) == nullptr) return;
    const int32_t count = m_Sync[kSyncFirstCount + sign] + delta;
    // A count equal to the sign's star number is allowed. Filling the last sign this way does not
    // raise the level, as that step belongs to ApplyStamp.
    if (count < 0 || count > StarNum(sign)) return;
    ApplyTotals(-1, -1);
    SetSyncAttr(kSyncFirstCount + sign, count);
    AfterGMChange();
}

void SPlayerConstellation::ReqSpeedFinish(int32_t hours) {
    SPlayer* player = Owner(m_PlayerIndex);
    if (player == nullptr || player->GetLevel() < CfgValue(kCstOpenFuncLv)) return;
    const uint32_t now = NowUnix();
    if (m_StampEnd <= now) return;
    if (!SIsEnableGlobalFuncSwitch(kStampSwitch)) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietySwitchOff, 0);
        return;
    }
    // Hands over the cost and the hours; the end time is not moved here but in
    // OnSpeedFinishResult.
    player->GetItemList().ReqReplaceCostIB(kCostFuncSpeedFinish, CfgValue(kCstCleanCdFixCfg),
                                           CalcSpeedFinishCostIB(hours, now), hours, 0, 0, 0);
}

int32_t SPlayerConstellation::CalcSpeedFinishCostIB(int32_t hours, uint32_t now) const {
    // Needs m_StampEnd later than now, as ReqSpeedFinish has checked, because the unsigned
    // difference would otherwise wrap to a huge time.
    const int64_t left = m_StampEnd - now, perMinute = CfgValue(kCstCleanCdCostCnt);
    // Started minutes count in full, and the setting is in tenths per minute. With a setting of 5
    // and 5400 seconds left, 90 minutes cost 45; asking for 1 hour caps that at 30, while -1 hours
    // pays for all that is left. The result is at least 1.
    int64_t cost = perMinute * ((left + 59) / 60) / 10;
    if (hours != -1) {
        const int64_t capped = int64_t(hours) * 60 * perMinute / 10;
        if (capped < cost) cost = capped;
    }
    return int32_t(cost < 1 ? 1 : cost);
}

void SPlayerConstellation::OnSpeedFinishResult(int32_t hours) {
    const uint32_t now = NowUnix();
    // The stamp may have ended between the request and this result; then there is nothing left to
    // shorten.
    if (m_StampEnd <= now) return;
    // The end time does not move before now: 2 hours off a stamp with 1800 seconds left give
    // exactly now, which the <= in Active already takes as finished.
    if (hours == -1)
        m_StampEnd = now;
    else
        m_StampEnd -= uint32_t(hours) * 3600u > m_StampEnd - now ? m_StampEnd - now : uint32_t(hours) * 3600u;
    SSendClientCall(m_PlayerIndex, "SpeedFshStampSuc", m_StampEnd);
}

// ---- client messages

void SPlayerConstellation::SendFortune() {
    uint8_t msg[kFortuneLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kClientFortune).U8(uint8_t(m_Fortune[0])).U8(uint8_t(m_Fortune[1]));
    out.I32(FortuneStatus()).U32(m_FortuneTime);
    // A missing match of -1 goes out as 255, its low byte.
    for (int32_t m : m_Match) out.U8(uint8_t(m));
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
}

// Sends the stamp counters whole together with the pending stamp and leaves the change flags
// alone, unlike SendSyncAttrs.
void SPlayerConstellation::SendStampState() {
    uint8_t msg[kStampStateLen];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily)
        .U8(kClientStampState)
        .U16(uint16_t(m_Sync[kSyncLevel]))
        .U16(uint16_t(m_Sync[kSyncUsed]));
    out.U16(uint16_t(m_Sync[kSyncReserve]));
    for (int s = 0; s < kSigns; ++s) out.U8(uint8_t(m_Sync[kSyncFirstCount + s]));
    out.U32(m_StampEnd).U8(uint8_t(m_StampSign)).U8(uint8_t(m_StampStar));
    SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 0);
}

void SPlayerConstellation::SendSyncAttrs() {
    // Sized for the case that all counters have changed; each record is an index byte and a 32-bit
    // value.
    uint8_t msg[2 + kSyncRec * kSyncNum];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kClientSyncAttr);
    int n = 0;
    for (int i = 0; i < kSyncNum; ++i) {
        if (m_SyncChanged[i] == 0) continue;
        // Cleared as the value is written, so one change is sent once.
        m_SyncChanged[i] = 0;
        out.U8(uint8_t(i)).U32(uint32_t(m_Sync[i]));
        ++n;
    }
    // Only the filled part is sent: two changed counters make 2 + 2 x 5 = 12 bytes. Without
    // changes there is no message.
    if (n != 0) SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 0);
}
