/*
 * Keeps a player's talent styles, each a sheet of groups, talents and points, and turns the
 * current style's points into statuses on the player. Requests pass a Can check first and then a
 * Do method that changes the sheet without those checks; the loader calls the Do methods directly,
 * so a stored record is replayed through the same code. Placing points, switching and clearing
 * keep three things in step: a talent's points, its group's sum and the style's left points.
 * Changes mark the record dirty for saving, and the client gets either small calls or one
 * fixed-size message with the whole state.
 */
#include "skill/zor_talentlist.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillproto.h"
#include "skill/zor_skillseries.h"
#include "task/zor_playersigngup.h"

using Skilldef::ZOR_TALENT_MAX_COND_TALENT_CNT;
using Skilldef::ZOR_TALENT_SPECIAL_SKILL_CNT;

namespace {

constexpr const char* kRecordName = "Talent";
constexpr uint16_t kRecordVersion = 2;
// Two bytes of version, one for the current style and one for the style count.
constexpr int32_t kRecordHead = 4;
// 2 bytes of entry count, 4 of left points, 2 of main talent, 4 of suit and 8 zero bytes.
constexpr int32_t kStyleRecordV2 = 20;
// The first three fields alone, 2 + 4 + 2; the suit came with version 2 and loads as -1 from here.
constexpr int32_t kStyleRecordV1 = 8;
// A two-byte talent id and one byte of points.
constexpr int32_t kEntrySize = 3;
constexpr uint8_t kNoStyle = 255;
// A style's points, placed and left, beyond anything levels and resources give: a record
// holding more is damaged and its style is cleared at load.
constexpr int64_t kMostStylePoints = 1 << 20;

constexpr int32_t kMemberLevelTop = 2;
constexpr int kPayReasonSecondStyle = 135;

// The switch cooldown's end, Unix seconds.
constexpr uint32_t kTaskSwitchCD = 54;
// Shared switch of the loader's points check.
constexpr int32_t kShrTalentCheck = 6761;
constexpr int kGameBranchCD = 3;
constexpr int32_t kStatusEventMainTalent = 10;

// 'a': the message of every style.

int TalentInt(uint32_t talent, int col) {
    // Talent id n sits in data row n - 1. A missing table, id 0 or an id past the last row reads
    // as 0, which callers take as no group, no condition or no status.
    const STalentCfg* table = SGetTalentCfgSet();
    if (table == nullptr || talent < 1 || int64_t(talent) > table->GetRowNum()) return 0;
    return table->GetInt(int(talent) - 1, col);
}

// Seconds of the switch cooldown: a member card's own on the member card branch, else the
// common one.
int32_t SwitchCDSeconds(SPlayer& player) {
    const int32_t member = GetGameBranch() == kGameBranchCD ? player.GetDailySignup().GetMemberLevel() : -1;
    const SPlayerCfg2* cfg = SGetPlayerCfg2();
    // Off the member card branch the level is -1, so that case, a level without its own column and
    // a missing table share the common cooldown.
    if (member < 0 || member > kMemberLevelTop || cfg == nullptr)
        return SPlayerCommonVar(kPlayerTalentCdTime);
    return cfg->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2SwitchTalentCd0 + member);
}

}  // namespace

// ---- lifecycle

bool STalentList::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Styles.clear();
    m_CurStyle = -1;
    m_Loaded = 0;
    return true;
}

// The styles are dropped without taking their statuses off the player; DeApplyStyle is not run
// here.
void STalentList::Unit() {
    SPlayerFacet::Unit();
    m_Styles.clear();
    m_CurStyle = -1;
    m_Loaded = 0;
}

// Looked up by index on each call and not kept, so callers must handle null whenever the slot is
// empty or its player is not valid.
SPlayer* STalentList::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SNpc* STalentList::Body() const {
    SPlayer* player = Player();
    return player != nullptr ? player->GetNpc() : nullptr;
}

void STalentList::MarkDirty() const {
    if (SPlayer* player = Player()) player->GetDBMgr().SetDirtyFlag(kDBTalent, 1);
}

bool STalentList::Load(unsigned char* context, uint32_t contextLength) {
    return SQueueGetRoleData(m_PlayerIndex, kRecordName, context, contextLength);
}

bool STalentList::Save(unsigned char* context, uint32_t contextLength) {
    if (Player() == nullptr) return false;
    uint8_t buffer[kRecordMax];
    // A negative size means the record did not fit, and then nothing is queued, so a cut-off
    // record never replaces the stored one.
    const int32_t bytes = PackSaveRecord(buffer, kRecordMax);
    return bytes >= 0 &&
           SQueueSetRoleData(m_PlayerIndex, kRecordName, buffer, uint32_t(bytes), context, contextLength);
}

bool STalentList::OnLoadRet(IProcResult* result) {
    // LoadFromBuff appends styles, so a further result after a completed load must be refused or
    // the styles would double.
    if (m_Loaded != 0 || !SProcResultOk(result)) return false;
    // No row means nothing was stored yet: the empty load succeeds and leaves the player without
    // styles.
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* bytes = nullptr;
    const uint32_t length = result->GetData(0, 0, bytes);
    return LoadFromBuff(bytes, bytes != nullptr ? int32_t(length) : 0);
}

// Writes the head, then per style a fixed part and its talent entries, and returns the bytes used
// or -1. One style with 4 talents takes 4 + 20 + 4 * 3 = 36 bytes.
int32_t STalentList::PackSaveRecord(uint8_t* buffer, int32_t capacity) const {
    const int32_t limit = std::min(capacity, kRecordMax);
    if (buffer == nullptr || limit < kRecordHead) return -1;
    SByteWriter p(buffer, size_t(limit));
    p.U16(kRecordVersion).U8(uint8_t(ValidStyle(m_CurStyle) ? m_CurStyle : kNoStyle));
    p.U8(uint8_t(m_Styles.size()));
    for (const STalentSheetSet& style : m_Styles) {
        uint16_t entries = 0;
        for (const auto& [gid, group] : style.groups) entries = uint16_t(entries + group.talents.size());
        // Room for the whole style is checked before its first byte, so the writes below need no
        // checks of their own.
        if (kStyleRecordV2 + size_t(entries) * kEntrySize > p.Left()) return -1;
        p.U16(entries).Put(style.leftPoints).U16(uint16_t(style.mainTalent)).Put(style.suit).Zero(8);
        // The group id is not stored; at load DoAddPoint finds it again from the talent table, so
        // a talent moved to another group in the table moves with it.
        for (const auto& [gid, group] : style.groups) {
            for (const auto& [tid, data] : group.talents) p.U16(uint16_t(tid)).U8(uint8_t(data.points));
        }
    }
    return int32_t(p.Pos());
}

// Rebuilds the styles by replaying the record through DoAddTalentStyle and DoAddPoint, then
// corrects what the replay changed on the way. A false return in the middle leaves the styles read
// so far in place and m_Loaded unset.
bool STalentList::LoadFromBuff(const uint8_t* data, int32_t length) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    if (length == 0) {
        m_Loaded = 1;
        return true;
    }
    if (data == nullptr || length < kRecordHead) return false;
    SByteReader in(data, size_t(length));
    const int16_t version = in.I16();
    const uint8_t current = in.U8();
    const uint32_t styles = in.U8();
    if (styles == 0) return true;
    if (version > 2) return false;
    const int32_t level = player->GetLevel();
    // The most points the level allows a style: level 30 gives 20 / 2 + 1 = 11. The max with 0
    // covers low levels, where level 6 would give -1.
    const int32_t allowed = std::max((level - 10) / 2 + 1, 0);
    const int32_t head = version == 2 ? kStyleRecordV2 : kStyleRecordV1;
    for (uint32_t s = 0; s < styles; ++s) {
        // A style: entries, left points, the main talent, (version 2) the suit and 8 spare bytes.
        if (in.Left() < size_t(head)) return false;
        // A reader over just the fixed part: in moves past the whole of it, so the spare bytes
        // need no reading.
        SByteReader record(in.Take(size_t(head)), size_t(head));
        const uint16_t entries = record.U16();
        const int32_t left = record.I32();
        const uint16_t main = record.U16();
        const int32_t suit = version == 2 ? record.I32() : -1;
        const int32_t index = int32_t(m_Styles.size());
        // Adding a style also makes it current, so the statuses of the points replayed below go
        // onto the player as they are read.
        if (!DoAddTalentStyle(main) || int32_t(m_Styles.size()) != index + 1) return false;
        // Checked for all entries at once, so the loop cannot run past the end of the data.
        if (size_t(entries) * kEntrySize > in.Left()) return false;
        int64_t total = left;
        for (uint32_t e = 0; e < entries; ++e) {
            const uint16_t talent = in.U16();
            const uint32_t points = in.U8();
            DoAddPoint(index, talent, points);
            // Counts the stored points even when DoAddPoint ignores the talent because its group
            // is not one of the player's.
            total += points;
        }
        STalentSheetSet& style = m_Styles[size_t(index)];
        // The replay subtracted each placed point from the left points the new style began with,
        // so the stored value must be written after the loop.
        style.leftPoints = left;
        style.mainTalent = main;
        style.suit = suit;
        const bool damaged = left < 0 || total > kMostStylePoints;
        // Damaged totals are cleared regardless of the switch; the level limit counts only while
        // the switch is on. At level 30, 3 left and 9 placed make 12, above 11, so the style is
        // cleared and restarts with 11 left.
        if (damaged || (SGetCenterComShrData(kShrTalentCheck) != 0 &&
                        ((allowed > 0 && allowed < total) || (allowed == 0 && total > 0)))) {
            char text[128];
            std::snprintf(text, sizeof text, "Role:%s Talent data load failed, TalentType:%d, LeftPoint:%d",
                          player->GetName(), index, left);
            SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
            FixClearTalentStyle(index, allowed);
        }
    }
    // Each loaded style became current in turn, so the saved one is put back here; when it was the
    // last one loaded, nothing changes.
    DoSwitchStyle(current == kNoStyle ? -1 : int32_t(current));
    SyncAll();
    m_Loaded = 1;
    return true;
}

// ---- queries

uint32_t STalentList::GetTalentGroupId(int32_t n) const {
    const SPlayer* player = Player();
    const SProfSkillMainSeriesRelationSet* set = SGetProfSkillMainSeriesRelationSet();
    if (player == nullptr || set == nullptr || n < 0 || n >= kGroupCnt) return 0;
    return uint32_t(std::max(set->GetTalent(player->GetProf(), player->GetSeries(), n), 0));
}

bool STalentList::ChkValidGroupId(uint32_t group) const {
    // Slots without a group read as 0, so group 0 is refused here or it would match such a slot.
    for (int32_t n = 0; n < kGroupCnt; ++n)
        if (group != 0 && GetTalentGroupId(n) == group) return true;
    return false;
}

uint32_t STalentList::GetMainTalent(int32_t style) const {
    return ValidStyle(style) ? m_Styles[size_t(style)].mainTalent : 0;
}

const char* STalentList::GetCurTalentStyleName() const {
    return SSkillMgr::GetTalentGroupName(GetCurMainTalent());
}

uint32_t STalentList::GetTalentP(int32_t style, uint32_t talent) const {
    if (!ValidStyle(style)) return 0;
    const auto& groups = m_Styles[size_t(style)].groups;
    // An unknown talent gives group 0, which is never a key of groups, so it ends as 0 points.
    const auto group = groups.find(uint32_t(TalentInt(talent, kTalentColGroup)));
    if (group == groups.end()) return 0;
    const auto it = group->second.talents.find(talent);
    return it != group->second.talents.end() ? it->second.points : 0;
}

int32_t STalentList::GetTalentGroupArranged(int32_t style, uint32_t group) const {
    if (!ValidStyle(style)) return 0;
    const auto& groups = m_Styles[size_t(style)].groups;
    const auto it = groups.find(group);
    return it != groups.end() ? it->second.points : 0;
}

int32_t STalentList::GetTalentLeftPoint(int32_t style) const {
    return ValidStyle(style) ? m_Styles[size_t(style)].leftPoints : 0;
}

int32_t STalentList::GetSuitByTalent(int32_t style) const {
    return ValidStyle(style) ? m_Styles[size_t(style)].suit : -1;
}

// Adds the talent points of levels 1 up to one below the player's: level 5 sums rows 1 to 4. A
// missing row is skipped, or ends the sum when stopAtGap is set.
int32_t STalentList::SumLvPoints(bool stopAtGap) const {
    const SPlayer* player = Player();
    if (player == nullptr) return 0;
    int32_t sum = 0;
    for (int32_t lv = 1; lv < player->GetLevel(); ++lv) {
        const SPlayerLvCfgQueyer row = SGetPlayerLvCfg(player->GetProf(), player->GetSeries(), lv);
        if (row.IsValid())
            sum += row.GetTalent();
        else if (stopAtGap)
            break;
    }
    return sum;
}

// Left plus placed points of the first style: 5 left with groups of 20 and 10 give 35.
// DoAddTalentStyle starts a later style with this total, so both styles have equal points to
// spend.
int32_t STalentList::CalcCurTalentPoints() const {
    if (m_Styles.empty()) return 0;
    int64_t sum = m_Styles[0].leftPoints;
    for (const auto& [gid, group] : m_Styles[0].groups) sum += group.points;
    return int32_t(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

// ---- styles

bool STalentList::CanAddTalentStyle(uint32_t group) const {
    const SPlayer* player = Player();
    if (player == nullptr || m_Styles.size() >= size_t(kMaxStyles)) return false;
    if (m_Styles.empty()) {
        if (player->GetLevel() < SPlayerCommonVar(kPlayerTalentFirstStyleLv)) return false;
    } else if (player->GetLevel() < SPlayerCommonVar(kPlayerTalentSecondStyleLv) ||
               player->GetMoneyInBox() < SPlayerCommonVar(kPlayerTalentSecondStyleMoney)) {
        return false;
    }
    return ChkValidGroupId(group);
}

bool STalentList::AddTalentStyle(uint32_t group) {
    SPlayer* player = Player();
    // Checks the style limit and the body before any money is taken, so a payment is not followed
    // by a refusal for either.
    if (!CanAddTalentStyle(group) || Body() == nullptr) return false;
    uint32_t main = group;
    if (m_Styles.size() == 1) {
        if (!player->Pay(SPlayerCommonVar(kPlayerTalentSecondStyleMoney), kPayReasonSecondStyle, 0))
            return false;
        // For the second style the requested group gives way to the first of the player's groups
        // that the first style does not have as its main: with groups 3 and 4 and a first main of
        // 3, it becomes 4.
        for (int32_t n = 0; n < kGroupCnt; ++n) {
            if (GetTalentGroupId(n) != m_Styles[0].mainTalent) {
                main = GetTalentGroupId(n);
                break;
            }
        }
    }
    if (!DoAddTalentStyle(main)) return false;
    SNpc* body = Body();
    const STalentGroupSet* groups = SGetTalentGroupSet();
    for (int k = 0; groups != nullptr && main >= 1 && k < ZOR_TALENT_SPECIAL_SKILL_CNT; ++k) {
        const int skill = groups->GetInt(int(main) - 1, kTalentColGroupSkill0 + k);
        // The skill columns are filled from the left; the first cell without a skill ends the
        // list, and later cells are not read.
        if (skill <= 0) break;
        if (body->GetSkillList().FindSkill(unsigned(skill)) == nullptr)
            body->GetSkillList().AddSkill(unsigned(skill), SSkillMgr::GetSkillInitStatus(unsigned(skill)));
    }
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonTalentChoose(main, player->GetLevel());
    body->GetStatusList().OnCommonEvent(kStatusEventMainTalent, int(main), 0);
    MarkDirty();
    return true;
}

bool STalentList::DoAddTalentStyle(uint32_t mainTalent) {
    if (m_Styles.size() >= size_t(kMaxStyles)) return false;
    STalentSheetSet style;
    // Creates the entry of each group the player may use. DoAddPoint creates none, so these keys
    // decide which talents the style can hold.
    for (int32_t n = 0; n < kGroupCnt; ++n)
        if (const uint32_t g = GetTalentGroupId(n); g != 0) style.groups[g];
    style.mainTalent = mainTalent;
    style.leftPoints = m_Styles.empty() ? CalcCurLvPoints() : CalcCurTalentPoints();
    m_Styles.push_back(std::move(style));
    // Must follow the push_back, since DoSwitchStyle ignores an index that is not yet in the list.
    DoSwitchStyle(int32_t(m_Styles.size()) - 1);
    return true;
}

// ---- points

bool STalentList::CanAddPoint(int32_t style, uint32_t talent, int32_t points) const {
    if (!ValidStyle(style) || points < 0) return false;
    const STalentSheetSet& sheet = m_Styles[size_t(style)];
    if (sheet.leftPoints < points) return false;
    const uint32_t gid = uint32_t(TalentInt(talent, kTalentColGroup));
    const auto group = sheet.groups.find(gid);
    if (gid == 0 || group == sheet.groups.end()) return false;
    // Groups other than the main one open once the main group holds kPlayerTalentMainP points.
    if (gid != sheet.mainTalent &&
        GetTalentGroupArranged(style, sheet.mainTalent) < SPlayerCommonVar(kPlayerTalentMainP))
        return false;
    const auto& talents = group->second.talents;
    const auto have = talents.find(talent);
    const int64_t now = have != talents.end() ? have->second.points : 0;
    if (now + points > TalentInt(talent, kTalentColLvMax)) return false;
    const int groupCond = TalentInt(talent, kTalentColGroupCond);
    // Compared with what the group holds now; the points about to be added do not count towards
    // it.
    if (groupCond > 0 && groupCond > group->second.points) return false;
    // Conditions are column pairs of talent id and least points, so n = 1 reads offsets 2 and 3.
    // The first id below 1 ends them, and the needed talent is searched in this same group.
    for (int n = 0; n < ZOR_TALENT_MAX_COND_TALENT_CNT; ++n) {
        const int cond = TalentInt(talent, kTalentColCondId0 + 2 * n);
        if (cond < 1) break;
        const auto it = talents.find(uint32_t(cond));
        if (it == talents.end() ||
            int64_t(it->second.points) < TalentInt(talent, kTalentColCondId0 + 2 * n + 1))
            return false;
    }
    const int condSkill = TalentInt(talent, kTalentColCondSkill);
    if (condSkill > 0) {
        SNpc* body = Body();
        if (body == nullptr || body->GetSkillList().FindSameSubSkill(unsigned(condSkill)) == nullptr)
            return false;
    }
    return true;
}

bool STalentList::AddPoint(int32_t style, uint32_t talent, int32_t points) {
    if (!CanAddPoint(style, talent, points)) return false;
    DoAddPoint(style, talent, uint32_t(points));
    return true;
}

// Moves points from the left points into a talent and its group without checking limits or the
// balance, so requests must come through AddPoint. A talent whose group the style lacks is
// ignored.
void STalentList::DoAddPoint(int32_t style, uint32_t talent, uint32_t points) {
    if (!ValidStyle(style)) return;
    STalentSheetSet& sheet = m_Styles[size_t(style)];
    const auto group = sheet.groups.find(uint32_t(TalentInt(talent, kTalentColGroup)));
    if (group == sheet.groups.end()) return;
    STalentData& data = group->second.talents[talent];
    // Taken before the increase, because ApplyTalent needs the old count to grant just the new
    // points' statuses.
    const uint32_t old = data.points;
    data.points += points;
    group->second.points += int32_t(points);
    sheet.leftPoints -= int32_t(points);
    // Points of another style change its sheet alone; their statuses go on when DoSwitchStyle
    // makes it current.
    if (style == m_CurStyle) ApplyTalent(talent, old, points);
    MarkDirty();
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonTalentAddP(talent, int(points));
}

void STalentList::AddTalentRes(int32_t points) {
    // Styles are alternative ways to spend one total, so each receives the full amount. The sum is
    // made in 64 bits and clamped to avoid overflow.
    for (STalentSheetSet& style : m_Styles)
        style.leftPoints = int32_t(std::clamp<int64_t>(int64_t(style.leftPoints) + points, INT32_MIN, INT32_MAX));
    MarkDirty();
    SSendClientCall(m_PlayerIndex, "AddTalentRes", points);
}

// ---- statuses

void STalentList::ApplyTalent(uint32_t talent, uint32_t oldPoints, uint32_t added) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    const uint32_t end = std::min(oldPoints + added, kStatusPoints);
    for (uint32_t n = oldPoints; n < end; ++n) {
        const int status = TalentInt(talent, kTalentColAddStatus0 + kTalentColStride * int(n));
        if (status > 0) player->AddStatus(uint32_t(status));
    }
}

// Undoes points from the last one down: 3 points with count 3 visit n = 2, 1, 0. Nothing is
// removed directly; each point's second column, one after the ApplyTalent column, names a status
// that is added instead.
void STalentList::DeApplayTalent(uint32_t talent, uint32_t points, uint32_t count) {
    SPlayer* player = Player();
    if (player == nullptr || points == 0) return;
    const int64_t last = std::max<int64_t>(int64_t(points) - count, 0);
    for (int64_t n = int64_t(points) - 1; n >= last; --n) {
        // Points above the status limit were never applied, so they are passed over until n
        // reaches those that were.
        if (n >= int64_t(kStatusPoints)) continue;
        const int status = TalentInt(talent, kTalentColAddStatus0 + 1 + kTalentColStride * int(n));
        if (status > 0) player->AddStatus(uint32_t(status));
    }
}

void STalentList::ApplyStyle(const STalentSheetSet& style) {
    for (const auto& [gid, group] : style.groups)
        for (const auto& [tid, data] : group.talents) ApplyTalent(tid, 0, data.points);
}

void STalentList::DeApplyStyle(const STalentSheetSet& style) {
    for (const auto& [gid, group] : style.groups)
        for (const auto& [tid, data] : group.talents) DeApplayTalent(tid, data.points, data.points);
}

// ---- switching, clearing, suits

void STalentList::SwitchStyle(int32_t style, uint32_t tell) {
    if (!ValidStyle(style)) return;
    if (tell != 0) SSendClientCall(m_PlayerIndex, "SwitchTalent", style);
    DoSwitchStyle(style);
    MarkDirty();
}

void STalentList::DoSwitchStyle(int32_t style) {
    // Without the test for the same style, its statuses would be taken off and put on again.
    if (!ValidStyle(style) || style == m_CurStyle) return;
    // The old style comes off while m_CurStyle still names it; the index changes next, and then
    // the new style's statuses go on.
    if (ValidStyle(m_CurStyle)) DeApplyStyle(m_Styles[size_t(m_CurStyle)]);
    m_CurStyle = style;
    ApplyStyle(m_Styles[size_t(style)]);
    if (SPlayer* player = Player()) player->GetItemList().ReqSwitchSuit(m_Styles[size_t(style)].suit);
    const uint32_t main = m_Styles[size_t(style)].mainTalent;
    if (SNpc* body = Body()) {
        body->ChgMainTalentGroup(int32_t(main));
        // Told after the statuses and the main group have changed, so the skill list finds the new
        // style's state.
        body->GetSkillList().OnSkillCondChg();
    }
    if (SPlayer* player = Player(); player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_talent_style, int32_t(main));
}

// True when a switch is subject to the cooldown: throughout the cooldown branch, elsewhere on maps
// of category 3, 4 or 8. A body without a map counts as free of it.
bool STalentList::CanNeedCDSwtTalent() const {
    const SNpc* body = Body();
    if (body == nullptr) return false;
    if (GetGameBranch() == kGameBranchCD) return true;
    const SMap* map = body->GetMap();
    return map != nullptr && (map->IsCate(3) != 0 || map->IsCate(4) != 0 || map->IsCate(8) != 0);
}

int32_t STalentList::GetSwitchCDTime() const {
    const SPlayer* player = Player();
    if (player == nullptr) return 0;
    // The task value holds the end time, not a duration: an end of 1000 at time 940 leaves 60, and
    // a passed or cleared end gives 0.
    return std::max<int32_t>(player->GetTask().GetTaskVal(kTaskSwitchCD) - int32_t(SUnixTimeStamp()), 0);
}

void STalentList::ClearSwitchCD() {
    if (SPlayer* player = Player()) player->GetTask().ChgTaskVal(kTaskSwitchCD, 0);
}

void STalentList::ReqSwitchTalentStyle(int32_t style) {
    SPlayer* player = Player();
    if (player == nullptr || !ValidStyle(style)) return;
    const bool cooled = CanNeedCDSwtTalent();
    if (cooled) {
        const int32_t left = GetSwitchCDTime();
        if (left > 0) {
            // Refuses the switch and tells the client the style still current and the seconds
            // left.
            SSendClientCall(m_PlayerIndex, "TalentOpResult", 0, m_CurStyle, left);
            return;
        }
        // Written where the cooldown applies; elsewhere the switch goes through without touching
        // the stored end time.
        player->GetTask().ChgTaskVal(kTaskSwitchCD, int32_t(SUnixTimeStamp()) + SwitchCDSeconds(*player));
    }
    SwitchStyle(style, 0);
}

void STalentList::OnEnterMap(SMap* map) {
    // The check reads the body's own map, not the argument, so the body must already be on the new
    // map when this is called.
    if (map != nullptr && !CanNeedCDSwtTalent()) ClearSwitchCD();
}

// Gives a style's placed points back to its left points: 5 left with talents of 3 and 2 become 10.
// The group entries stay with no talents, so points can be placed again.
void STalentList::ClearTalentStyle(int32_t style) {
    if (!ValidStyle(style)) return;
    STalentSheetSet& sheet = m_Styles[size_t(style)];
    for (auto& [gid, group] : sheet.groups) {
        for (const auto& [tid, data] : group.talents) {
            sheet.leftPoints = int32_t(std::min<int64_t>(int64_t(sheet.leftPoints) + data.points, INT32_MAX));
            group.points -= int32_t(data.points);
            // Must run before the talents are erased below, as their counts say which statuses to
            // undo.
            if (style == m_CurStyle) DeApplayTalent(tid, data.points, data.points);
        }
        group.talents.clear();
    }
    SSendClientCall(m_PlayerIndex, "ClearTalent", style);
    MarkDirty();
}

void STalentList::FixClearTalentStyle(int32_t style, int32_t points) {
    if (!ValidStyle(style)) return;
    ClearTalentStyle(style);
    // Set after the clearing, which has just added the record's own points to the balance; the
    // given amount replaces that sum.
    m_Styles[size_t(style)].leftPoints = points;
}

void STalentList::SaveSuitByTalent(int32_t style, int32_t suit) {
    if (Player() == nullptr || !ValidStyle(style)) return;
    // Remembered only; DoSwitchStyle asks for this suit the next time the style becomes current.
    m_Styles[size_t(style)].suit = suit;
    SSendClientCall(m_PlayerIndex, "SaveTSSuc", style, suit);
    MarkDirty();
}

// ---- the client's view

void STalentList::PackAll(uint8_t* out) const {
    // Blocks have fixed places whatever is filled, so the buffer, which must hold kAllMsgSize
    // bytes, is zeroed first.
    std::memset(out, 0, kAllMsgSize);
    const uint32_t styles = std::min<uint32_t>(uint32_t(m_Styles.size()), kMaxStyles);
    SByteWriter(out, 3)
        .U8(kTalentMsgAll)
        .U8(uint8_t(styles))
        .U8(uint8_t(ValidStyle(m_CurStyle) ? m_CurStyle : kNoStyle));
    // Each style a block: main talent, left points, suit, group count, then a block per group
    // (its id, talent count, and each talent with its points); what is not used stays zero.
    for (uint32_t s = 0; s < styles; ++s) {
        const STalentSheetSet& style = m_Styles[s];
        // Style 1 starts at 3 + kTalentMsgStyleBlock, even when style 0 has few groups.
        uint8_t* block = out + 3 + kTalentMsgStyleBlock * s;
        // The style's head is 1 + 4 + 4 + 1 = 10 bytes, which is why the group blocks start at
        // offset 10.
        SByteWriter p(block, 10);
        p.U8(uint8_t(style.mainTalent)).I32(style.leftPoints).I32(style.suit);
        p.U8(uint8_t(std::min<size_t>(style.groups.size(), kTalentMsgGroups)));
        uint32_t g = 0;
        for (const auto& [gid, group] : style.groups) {
            // Groups past the block's room are left out, matching the capped count written above;
            // the talents below are cut the same way.
            if (g == kTalentMsgGroups) break;
            SByteWriter q(block + 10 + kTalentMsgGroupBlock * g++, kTalentMsgGroupBlock);
            q.U16(uint16_t(gid)).U8(uint8_t(std::min<size_t>(group.talents.size(), kTalentMsgTalents)));
            uint32_t t = 0;
            for (const auto& [tid, data] : group.talents) {
                if (t++ == kTalentMsgTalents) break;
                q.U8(uint8_t(tid)).U8(uint8_t(data.points));
            }
        }
    }
}

bool STalentList::SyncAll() const {
    if (Player() == nullptr) return false;
    uint8_t msg[kAllMsgSize];
    PackAll(msg);
    return SSendMsgToPlayer(m_PlayerIndex, msg, kAllMsgSize, 0);
}
