// What the league computes from its buildings, skills and war results: its score, war awards,
// the arms-goods counters shared with the worlds, skill levels and limits, prayer groups, the
// shop sale limit, the five-minute text gates and the server-opening reward events.
#include <string>

#include "center/zor_centerfirstgiftmgr.h"
#include "center/zor_centergmcmd.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleaguesettings.h"
#include "login/zor_centerplayermgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "script/zor_scriptliteral.h"
#include "server/zor_centercomm.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skilltemplate.h"

namespace {

constexpr uint32_t kArmsSkill = 2086;
constexpr int kSkillMaxLevelCol = 251;
constexpr int kSkillDiscussCol = 14;
constexpr uint32_t kLeaderTitle = 3022, kLeaderText = 3023;
constexpr uint32_t kMemberTitle = 2799, kMemberText = 2800;
constexpr uint32_t kWeek = 604800;
constexpr uint32_t kSOTLeaguePeriod = 5;
constexpr uint16_t kCrossArmsGoodsMsg = 5;
constexpr uint32_t kCrossArmsGoodsLen = 24;


// "a,b,c,d" as four integers.
bool AwardOf(const std::string& text, int32_t (&v)[4]) {
    // A text such as "1,2,3" makes sscanf return 3 and is refused; v may then be partly filled, so
    // it must not be used after false.
    return !text.empty() && std::sscanf(text.c_str(), "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]) == 4;
}

void MailAward(const char* role, uint32_t title, uint32_t text, const int32_t (&v)[4]) {
    if (SCenterGMCmd* gm = SGetCenterGMCmd())
        gm->SendMailToPlayer(role, SIdToString(title), SIdToString(text), 0, 0, 0, v[0], v[1], v[2], v[3], 1,
                             1, -1, -1, -1);
}

}  // namespace

// Sums level times weight over an inclusive enum range, so the building values must stay
// contiguous and index scoreCfg directly. Levels 3 and 2 with weights 10 and 5 add 40.
int32_t SCLeagueObj::CalScoreValue() const {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    int32_t score = 0;
    for (int b = league_build_league; b <= league_build_college; ++b)
        score += GetBuildLevel(b) * cfg.scoreCfg[b];
    return score;
}

// Caches the building part, with 0 meaning not computed yet, so a changed building shows once
// scoreValue is back at 0. The war award is added outside the cache and counts at once.
int32_t SCLeagueObj::GetScoreValue() {
    if (scoreValue == 0) scoreValue = CalScoreValue();
    return scoreValue + warAwardScore;
}

void SCLeagueObj::WarAwardScore(int32_t warLevel, int32_t rank) {
    if (warLevel < 0 || warLevel > 7 || rank < 0 || rank > 7) return;
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    // The first column is a percentage of the war level's base and the second a fixed part in
    // hundredths. A base of 200 with the row {50, 1000} gives 11000, which becomes 110 after the
    // division.
    const int32_t score =
        cfg.warAwardScoreCfg[warLevel] * cfg.warRankScoreCfg[rank][0] + cfg.warRankScoreCfg[rank][1];
    DoWarAwardScore(score / 100);
}

// Replaces the last war's award instead of adding to it. The field must be set before SetScore,
// because GetScoreValue reads it.
void SCLeagueObj::DoWarAwardScore(int32_t score) {
    warAwardScore = score;
    MakeSaveDirtyFlag(kSaveData);
    SetScore(0, GetScoreValue(), 0);
}

void SCLeagueObj::WarAwardLeader(int32_t warLevel, int32_t rank) {
    int32_t award[4];
    if (warLevel < 0 || warLevel > 7 ||
        !AwardOf(SCLeagueSettingsOf().GetLeaderAwardItem(warLevel, rank), award))
        return;
    MailAward(leaderName, kLeaderTitle, kLeaderText, award);
}

void SCLeagueObj::WarAwardItem(int32_t warLevel, int32_t rank) {
    int32_t award[4];
    if (rank < 0 || rank > 7 || !AwardOf(SCLeagueSettingsOf().GetMemberAwardItem(warLevel, rank), award))
        return;
    // The award was parsed once before the loop, so members all get the same four values, and a
    // malformed text mails nobody.
    for (const auto& [name, member] : m_Members) MailAward(name.c_str(), kMemberTitle, kMemberText, award);
}

// Uses the effective skill level from GetSkillLv, not the stored one. A base of 100 and a ratio of
// 20 at level 3 allow 160.
int32_t SCLeagueObj::GetArmsLimitPreWeek() const {
    const SCLeagueSettings& cfg = SCLeagueSettingsOf();
    return cfg.armsLimitForWeek + cfg.armsIncLimitRatio * GetSkillLv(kArmsSkill);
}

// Takes the new total, not a difference, and clamps it to 0 up to the weekly limit: with a limit
// of 160, 200 becomes 160 and -5 becomes 0. An unchanged count returns early and leaves
// armsGoodsTime alone.
void SCLeagueObj::ChgLeagueGoodsLeftCnt(int32_t count) {
    if (count == m_ShrData.GetCWShrIData(league_shrcw_arms_goods)) return;
    const int32_t limit = GetArmsLimitPreWeek();
    const int32_t value = count < 0 ? 0 : count;
    m_ShrData.ChgCWShrIData(league_shrcw_arms_goods, value < limit ? value : limit);
    shrChanged[league_shrcw_arms_goods] = 1;
    m_SyncDue = 1;
    // OnArmsGoodsJudgeLoop measures the week from this time.
    armsGoodsTime = SUnixTimeStamp();
    MakeSaveDirtyFlag(kSaveArmsGoods);
}

void SCLeagueObj::ResetGoodsDayCnt(SLeagueShrCenterWorldWIData index) {
    // A counter already at 0 causes no sync and no save, and goodsDayTime stays as it was.
    if (m_ShrData.GetCWShrIData(index) == 0) return;
    m_ShrData.ChgCWShrIData(index, 0);
    shrChanged[index] = 1;
    m_SyncDue = 1;
    goodsDayTime = SUnixTimeStamp();
    MakeSaveDirtyFlag(kSaveData);
}

void SCLeagueObj::OnArmsGoodsJudgeLoop() {
    const uint32_t now = SUnixTimeStamp();
    thread_local SDayOf today;
    DayOf(today, now);
    const SDayOf& goods = DayOf(m_GoodsDay, goodsDayTime);
    if (today.day != goods.day) {
        ResetLeagueGoodsGrabCnt();
        ResetLeagueGoodsStolenCnt();
        ResetLeagueGoodsAddPreDay();
        ResetLeagueGoodsDecPreDay();
    }
    const SDayOf& arms = DayOf(m_ArmsDay, armsGoodsTime);
    // Weekday 0 counts as 7, so it closes a week instead of opening one.
    const int32_t w = today.weekday == 0 ? 7 : today.weekday, v = arms.weekday == 0 ? 7 : arms.weekday;
    const bool otherDate = today.year != arms.year || today.month != arms.month || today.day != arms.day;
    // A new week shows as an earlier weekday, the same weekday on another date, or a later weekday
    // more than 604800 seconds on. From weekday 2 to 5, three days (259200) keep the count and ten
    // days (864000) reset it. The 64-bit sum keeps the addition from wrapping.
    if (w < v || (w == v && otherDate) || (w > v && uint64_t(now) > uint64_t(armsGoodsTime) + kWeek))
        ResetLeagueGoodsLeftCnt();
}

// Converts a time only when it differs from the cached one. The result refers to the caller's
// cache, so the next call with that cache overwrites it.
const SCLeagueObj::SDayOf& SCLeagueObj::DayOf(SDayOf& cache, uint32_t time) {
    if (cache.time == time) return cache;
    _ZOR_DATETIME date = {};
    SToDataTime(time_t(time), date);
    cache = SDayOf{time, date.year, date.month, date.day, date.weekday};
    return cache;
}

void SCLeagueObj::SendArmsGoodsInfoToGS() {
    if (!SIsCurSvrDataLimit()) return;
    // The fields must fill the buffer exactly: 2 + 1 + 17 + 4 bytes make 24.
    uint8_t msg[kCrossArmsGoodsLen] = {};
    SByteWriter w(msg, sizeof msg);
    w.U16(kCrossArmsGoodsMsg)
        .U8(1)
        .Text(m_LeagueName, 17)
        .U32(uint32_t(m_ShrData.GetCWShrIData(league_shrcw_arms_goods)));
    // A league bound to one child server is sent there; -1 means no binding, and every child gets
    // the message.
    if (dbIndex != -1) {
        SSendMsgToChildSvr(uint32_t(dbIndex), msg, sizeof msg);
        return;
    }
    const SGCrossSvr* cross = SGetCrossSvr();
    for (int32_t child = 0; cross != nullptr && child < cross->GetChildCnt(); ++child)
        SSendMsgToChildSvr(uint32_t(child), msg, sizeof msg);
}

int32_t SCLeagueObj::GetRealySkillLv(uint32_t id) const {
    auto it = m_Skills.find(id);
    return it != m_Skills.end() ? it->second : 0;
}

// The level that takes effect, while GetRealySkillLv gives the stored one. Skills with an upkeep
// cost are capped at the league level, so a stored 5 in a level 3 league works as 3.
int32_t SCLeagueObj::GetSkillLv(uint32_t id) const {
    auto it = m_Skills.find(id);
    if (it == m_Skills.end()) return 0;
    if (!SCLeagueSettingsOf().IsSkillUpNeedCost(id)) return it->second;
    const int32_t level = m_Unary[league_unary_level];
    // At league level 1 the cap can fall no lower, so missing popularity or upkeep gold switches
    // the skill off instead.
    if (level == 1 &&
        (m_Unary[league_unary_popularity] < 1 || m_Unary[league_unary_gold] < GetBaseMaintainGold()))
        return 0;
    return it->second < level ? it->second : level;
}

int32_t SCLeagueObj::GetSkillLvLmt(uint32_t id) const {
    if (m_Skills.find(id) == m_Skills.end()) return 0;
    if (SCLeagueSettingsOf().IsSkillUpNeedCost(id)) return m_Unary[league_unary_level];
    const SSkillTemplateSet* skills = SGetSkillTemplateSet();
    // Template rows count from 0 and skill ids from 1.
    return skills != nullptr ? skills->GetInt(int(id) - 1, kSkillMaxLevelCol) : 0;
}

int32_t SCLeagueObj::NeedDisExpAt(uint32_t id, int32_t level) const {
    const SSkillLvRtCfg* rt = SGetSkillRtCfgSet();
    // The skill's levels lie in consecutive rows from its base: base 400 at level 3 reads row 403.
    return rt != nullptr ? rt->GetInt(SCLeagueSettingsOf().GetSkillUpExpBaseLv(id) + level, kSkillDiscussCol)
                         : 0;
}

int32_t SCLeagueObj::GetNeedDisExp(uint32_t id) const {
    return NeedDisExpAt(id, GetRealySkillLv(id));
}

void SCLeagueObj::SetSkillLevel(uint32_t id, int32_t level) {
    auto it = m_Skills.find(id);
    if (it != m_Skills.end()) it->second = level;
}

bool SCLeagueObj::AddPrayable(uint32_t group, uint32_t id) {
    if (prayData.CanPray(id)) return true;
    // The group check stands first, so a full group never reaches ChkCostMoney. A level 3 league
    // can hold three entries in each group.
    if (prayData.GetGroupCnt(group) >= m_Unary[league_unary_level] ||
        !ChkCostMoney(SCLeagueSettingsOf().praySettingsCost))
        return false;
    prayData.AddPrayable(group, id);
    prayChanged = 1;
    m_SyncDue = 1;
    return true;
}

void SCLeagueObj::RmvPrayable(uint32_t group, uint32_t id) {
    if (!prayData.CanPray(id)) return;
    prayData.RmvPrayable(group, id);
    prayChanged = 1;
    m_SyncDue = 1;
}

void SCLeagueObj::RefShopItemCnt() {
    m_ShrData.ChgShopItemLmtCnt(SCLeagueSettingsOf().GetMedicineRef(GetBuildLevel(league_build_shop)));
}

// Checks and takes the slot in one call, so call it only when the edit will go ahead. A refused
// try does not lengthen the wait.
bool SCLeagueObj::ChkModBullOpTime() {
    const uint32_t now = SCLeagueNowMs();
    // Unsigned subtraction survives the clock's wrap: a last edit at 4294967196 and now at 100 are
    // 200 ms apart.
    if (now - bulletinOpMs <= kTextGateMs) return false;
    bulletinOpMs = now;
    return true;
}

bool SCLeagueObj::ChkModDeclOptime() {
    const uint32_t now = SCLeagueNowMs();
    if (now - declarationOpMs <= kTextGateMs) return false;
    declarationOpMs = now;
    return true;
}

void SCLeagueObj::SSOTEvent(int32_t status) const {
    SCenterFirstGiftMGr* gifts = SGetCFirstGiftMgr();
    SCenterGMCmd* gm = SGetCenterGMCmd();
    if (gifts == nullptr || gm == nullptr || !gifts->IsInSOTTime(kSOTLeaguePeriod)) return;
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    for (const auto& [name, member] : m_Members) {
        // Members found online are skipped; the others get the status as a saved command. Without
        // a player manager everyone counts as offline.
        if (players != nullptr && players->FindPlayerByName(name.c_str()) != nullptr) continue;
        const std::string command =
            "GM:AddStatusToPlayer(" + SScriptLiteral(name.c_str()) + "," + std::to_string(status) + ")";
        gm->Save(name.c_str(), command.c_str());
    }
}

void SCLeagueObj::SSOTLeagueLvUp() {
    SSOTEvent(SCLeagueSettingsOf().lvUpBuffId);
}

void SCLeagueObj::SSOTLeagueMemAdd() {
    SSOTEvent(SCLeagueSettingsOf().memAddBuffId);
}

void SCLeagueObj::SSOTLeagueSkillLvUp() {
    SSOTEvent(SCLeagueSettingsOf().skillLvUpBuffId);
}
