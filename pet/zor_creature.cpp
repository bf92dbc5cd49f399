/*
 * Runs one pet through its whole life: it rolls the pet from a template, derives its fighting
 * values, applies its effects to the owner, and packs it for the client and the saved record. Init
 * and LoadFromTemplate build a pet without an owner, SetCreatureTransfersData can lay a saved
 * record over it, and SyncCreature ties it to a player. Attribute changes go through SetUnaryAttr
 * or ModUnaryAttr, which check, store, flag and then run the side effects, many of them through
 * the owner's pet list. Active sends the flagged values, handles expiry, saves scores and ends a
 * change of form, while GetTimerDue tells when that work falls due.
 */
#include "pet/zor_creature.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "pet/zor_creaturetransfer.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_textfilter.h"
#include "server/zor_worldcore.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillmgr.h"

namespace {

constexpr uint32_t kPerMille = 1000;
// The flag bit of a compound attribute's computed current value, as opposed to the bits of the
// members it is computed from. SyncCompoundAttr sends an attribute to the client when this bit is
// set.
constexpr uint8_t kCompoundCurrentBit = 1u << compound_current_idx;
// The score each compound attribute's current value feeds: 0 phy atk, 1 mag atk, 2 explode,
// 3 phy def, 4 mag def, 5 explode resist.
constexpr int32_t kScoreAttr[kCrtScoreNum] = {creature_ca_phy_atk, creature_ca_mag_atk,
                                              creature_ca_fatal,   creature_ca_phy_def,
                                              creature_ca_mag_def, creature_ca_fatal_resist};

constexpr uint32_t kFollowerNameId = 690;
// Limit in bytes, without the terminator; a longer finished text is cut in FollowerName.
constexpr size_t kFollowerNameMost = 1023;

// String 690 with its one text parameter, the owner's role name, put in place as text: the
// string is never used as a format, so a name holding '%' stays as it is.
std::string FollowerName(const char* roleName) {
    std::string text = SIdToString(kFollowerNameId);
    // The marker is searched before the name goes in and replaced once, so a role name that itself
    // holds "%s" is not expanded again. A string without the marker is used unchanged, and a null
    // name counts as empty.
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, roleName != nullptr ? roleName : "");
    if (text.size() > kFollowerNameMost) text.resize(kFollowerNameMost);
    return text;
}

// The first of five value/threshold pairs whose threshold r does not pass (r < threshold with
// strict), or -1.
int32_t PickRange(const SCreatureTemplateQueryer& q, int (SCreatureTemplateQueryer::*range)(int) const,
                  int32_t r, bool strict) {
    // Thresholds are cumulative and read in order, so they must rise for later values to be
    // reachable. With thresholds 500 and 800, a draw of 500 picks entry 0 when not strict and
    // entry 1 when strict.
    for (int32_t i = 0; i < kCrtRandNum; ++i) {
        const int32_t bound = (q.*range)(i);
        if (strict ? r < bound : r <= bound) return i;
    }
    // The draw lies beyond the last threshold; callers turn this into 0 or keep the value they
    // had.
    return -1;
}

}  // namespace

// ---- creation and template

bool SCreature::Init(uint32_t id, uint32_t templateId, const int32_t* equip) {
    // Resets every part of the object before the template is loaded, so an object can be used
    // again. The equipment indexes are overwritten without destroying the items behind them, so a
    // used pet needs Unit first. False means that no UUID could be made or that the template is
    // unknown.
    m_Id = id;
    m_NpcTemplateId = 0;
    m_PlayerIdx = -1;
    m_TemplateId = 0;
    std::memset(m_Name, 0, sizeof m_Name);
    m_Type = m_Gender = m_BaseExtra = m_FitpP = m_Genius = m_Grow = m_Character = m_BaseStarP = 0;
    // Minus one stands for no manual skill, because 0 is a valid skill index. The change index
    // below follows the same rule.
    m_ManualSkillIdx = -1;
    m_DescSkills.clear();
    std::fill(std::begin(m_UnaryAttr), std::end(m_UnaryAttr), 0);
    for (SCompoundVar& var : m_CompoundAttr) var = SCompoundVar{};
    std::fill(std::begin(m_BaseRandomP), std::end(m_BaseRandomP), 0);
    m_MaxBaseP = 0;
    // A pet made without equipment gets -1 in each slot, since 0 could be read as an item index.
    for (int32_t i = 0; i < kCrtEquipSlots; ++i) m_Equip[i] = equip != nullptr ? equip[i] : -1;
    m_ChangeEndTime = m_ChangeTemplateId = m_ChangeNpcTemplateId = 0;
    m_ChangeManualSkillIdx = -1;
    std::fill(std::begin(m_UnaryDirty), std::end(m_UnaryDirty), 0);
    std::fill(std::begin(m_CompoundDirty), std::end(m_CompoundDirty), 0);
    m_SelfNpc.Clear();
    m_OverdateNotified = 0;
    std::fill(std::begin(m_Score), std::end(m_Score), 0);
    std::fill(std::begin(m_ScoreDirty), std::end(m_ScoreDirty), 0);
    m_ScoreCursor = 0;
    m_StudyCnt = 0;
    m_Timer = SCreatureTimerState{};
    // A random offset spreads the score saves of pets created together. Despite its name the field
    // acts as the time of the last save: Active waits a full interval beyond it, so the first save
    // comes between one and two intervals after creation.
    m_NextScoreTime = SGetCoarseMilliSecondes() + uint32_t(SLogicRand(int32_t(kCrtScoreIntervalMs)));
    std::memset(m_UUID, 0, sizeof m_UUID);
    SUUID uuid;
    if (SUUID::Generate(uuid) == 0) return false;
    uuid.ToString(m_UUID, kUUIDTextSize);
    return LoadFromTemplate(templateId);
}

// The order matters: the template id is stored first because the rolls read it, and the fighting
// values come after the rolls, level and fit they are computed from. An unknown template returns
// false before anything is changed.
bool SCreature::LoadFromTemplate(uint32_t templateId) {
    const SCreatureTemplateQueryer q(templateId);
    if (!q.IsValid()) return false;
    m_TemplateId = templateId;
    m_NpcTemplateId = uint32_t(q.GetInt(kCrtBaseNpcId));
    m_Type = q.GetInt(kCrtAttrType);
    // Clearing the buffer and copying one byte less than its size keeps the name terminated, even
    // when the template's name is too long.
    std::memset(m_Name, 0, sizeof m_Name);
    std::strncpy(m_Name, q.GetStr(kCrtAttrName), kCrtNameSize - 1);
    RandomGen();
    CalcMaxBaseP();
    // These values are stored directly, not through SetUnaryAttr. That setter caps the level at
    // the owner's level, which is 0 without an owner, so a new pet's level 1 would be clamped to
    // 0; the direct write also runs no side effects and sets no change flags.
    m_UnaryAttr[creature_ua_guardtype] = q.GetInt(kCrtAttrGuardType);
    m_UnaryAttr[creature_ua_level] = 1;
    m_UnaryAttr[creature_ua_exp] = 0;
    m_UnaryAttr[creature_ua_fit] = 0;
    m_UnaryAttr[creature_ua_loyal] = GetMaxLoyal();
    m_UnaryAttr[creature_ua_state] = creature_state_null;
    m_UnaryAttr[creature_ua_lock] = 0;
    RefreshCompoundAttr();
    LoadAllDescSkill();
    return true;
}

// Rolls everything that differs between two pets of one template. Each helper reads m_TemplateId,
// so it must be set before the call.
void SCreature::RandomGen() {
    m_Gender = SLogicRand(2);
    m_FitpP = GetRandFitpP();
    m_Grow = GetRandGrowVal();
    // The maximum itself can be rolled, hence the + 1: with a maximum of 100 the draw is made from
    // 101 values.
    m_Genius = SLogicRand(GetMaxGenius() + 1);
    m_Character = SLogicRand(5);
    m_ManualSkillIdx = GetRandomMaunualSkillIdx();
    m_UnaryAttr[creature_ua_lifetime] = GetRandLiftTime();
    for (int32_t& p : m_BaseRandomP) p = GetRandBaseP();
}

// The actor is removed in either case, but the equipment is destroyed only on request. With 0 the
// items live on and the slots keep their indexes, so the caller stays responsible for them.
void SCreature::Unit(int32_t destroyEquip) {
    KillSelfNpc();
    if (destroyEquip != 0) UnitEquip();
}

// Gives a percentage of the template's base attribute, which GetBaseAttrVal later divides by 100.
// A draw that no threshold covers gives 0.
int32_t SCreature::GetRandBaseP() const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    const int32_t i = PickRange(q, &SCreatureTemplateQueryer::GetRandBaseRange, SLogicRand(kPerMille), false);
    return i < 0 ? 0 : q.GetRandBaseVal(i);
}

int32_t SCreature::GetRandFitpP() const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    const int32_t i = PickRange(q, &SCreatureTemplateQueryer::GetRandFitpRange, SLogicRand(kPerMille), false);
    return i < 0 ? 0 : q.GetRandFitpVal(i);
}

// Unlike the base and fit rolls this one compares strictly, so a draw equal to a threshold moves
// on to the next entry.
int32_t SCreature::GetRandGrowVal() const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    const int32_t i = PickRange(q, &SCreatureTemplateQueryer::GetRandGrowRange, SLogicRand(kPerMille), true);
    return i < 0 ? 0 : q.GetRandGrowVal(i);
}

int32_t SCreature::GetRandLiftTime() const {
    return SCreatureTemplateQueryer(m_TemplateId).GetRandLeftTimeVal(SLogicRand(kCrtRandNum));
}

// Rolls an index into the template's manual skills, not a skill id. The draw is made over the
// number of filled columns, so the filled columns must come first for the index to land on a real
// skill.
int32_t SCreature::GetRandomMaunualSkillIdx() const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    int32_t n = 0;
    for (int32_t i = 0; i < kCrtManualSkillNum; ++i) n += q.GetManunalSkillId(i) >= 1 ? 1 : 0;
    return SLogicRand(n);
}

// Replaces the look of the own form or, with changed set, of the changed form. An unknown template
// or an uncovered draw leaves the present npc template as it is, so the caller sets a default
// beforehand.
void SCreature::RandomNpcTemplateId(int32_t changed) {
    const uint32_t templateId = changed != 0 ? m_ChangeTemplateId : m_TemplateId;
    const SCreatureTemplateQueryer q(templateId);
    if (!q.IsValid()) return;
    const int32_t i =
        PickRange(q, &SCreatureTemplateQueryer::GetRandNpcTemplateIdRange, SLogicRand(kPerMille), true);
    if (i < 0) return;
    (changed != 0 ? m_ChangeNpcTemplateId : m_NpcTemplateId) = uint32_t(q.GetRandNpctemplateIdVal(i));
}

// Finds the best base percentage the template can roll, for GetBaseAttrVal with useMax. The result
// is kept until Init sets it back to zero.
void SCreature::CalcMaxBaseP() {
    if (m_MaxBaseP != 0) return;
    const SCreatureTemplateQueryer q(m_TemplateId);
    for (int32_t i = 0; i < kCrtRandNum; ++i) m_MaxBaseP = std::max(m_MaxBaseP, q.GetRandBaseVal(i));
}

// With changed set, the changed form's template is returned while there is one, otherwise the
// pet's own. Callers can therefore pass 1 without first asking whether the pet is changed.
uint32_t SCreature::GetTemplateID(int32_t changed) const {
    return changed != 0 && m_ChangeTemplateId > 0 ? m_ChangeTemplateId : m_TemplateId;
}

uint32_t SCreature::GetNpcTemplateID(int32_t changed) const {
    return changed != 0 && m_ChangeNpcTemplateId > 0 ? m_ChangeNpcTemplateId : m_NpcTemplateId;
}

// The test is against -1 and not 0, because index 0 is a valid skill of the changed form.
int32_t SCreature::GetMaunualSkillCfgIdx(int32_t changed) const {
    return changed != 0 && m_ChangeManualSkillIdx != -1 ? m_ChangeManualSkillIdx : m_ManualSkillIdx;
}

int32_t SCreature::GetTemplateIntVal(int32_t column, int32_t changed) const {
    const SCreatureTemplateQueryer q(GetTemplateID(changed));
    return q.IsValid() ? q.GetInt(column) : 0;
}

const char* SCreature::GetTemplateStrVal(int32_t column, int32_t changed) const {
    return SCreatureTemplateQueryer(GetTemplateID(changed)).GetStr(column);
}

// The changed form reads its skill from a separate set of template columns, so the template and
// the index must both belong to the same form. An unknown template gives -1, which the callers
// filter with SIsCrtSkillId.
int32_t SCreature::GetMaunualSkillID(int32_t changed) const {
    const SCreatureTemplateQueryer q(GetTemplateID(changed));
    if (!q.IsValid()) return -1;
    if (changed != 0 && m_ChangeManualSkillIdx != -1) return q.GetManunalChgSkillId(m_ChangeManualSkillIdx);
    return q.GetManunalSkillId(m_ManualSkillIdx);
}

SSkill* SCrtDescSkill(int64_t id) {
    SSkillMgr* skills = SGetSkillMgr();
    return SIsCrtSkillId(id) && skills != nullptr ? skills->GetDescSkill(uint32_t(id)) : nullptr;
}

SSkill* SCreature::GetMaunualSkill(int32_t changed) const {
    return SCrtDescSkill(GetMaunualSkillID(changed));
}

// An unchanged pet is judged by its stored type. A changed one is judged by its look: it counts as
// a variation when its npc template differs from the base npc of the changed template, which is
// what a variation roll in DoChange can bring about.
bool SCreature::IsVariation(int32_t ignoreChange) const {
    if (ignoreChange != 0 || !IsChanged()) return m_Type == creature_variation;
    return m_ChangeNpcTemplateId !=
           uint32_t(SCreatureTemplateQueryer(m_ChangeTemplateId).GetInt(kCrtBaseNpcId));
}

// ---- attributes

SPlayer* SCreature::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIdx);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

SNpc* SCreature::OwnerNpc() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetNpc() : nullptr;
}

void SCreature::MarkOwnerDirty() const {
    if (SPlayer* player = Owner()) player->GetCreatureList().SetDirtyFlag();
}

void SCreature::SendToOwner(const void* data, uint32_t length) const {
    if (Owner() != nullptr) SSendMsgToPlayer(m_PlayerIdx, data, length, 0);
}

// Adjusts the wanted value to its allowed range or refuses the change with false. It stores
// nothing, but a refused state does send the reason to the owner.
bool SCreature::ChkChgUnaryAttr(int32_t attr, int32_t& value) {
    switch (attr) {
        case creature_ua_level:
            // The cap is the owner's level: for an owner at level 10 a wanted 12 becomes 10.
            // Without an owner the cap is 0.
            value = std::clamp(value, 0, std::max(0, GetCurLvUpLimit()));
            return true;
        case creature_ua_exp:
            // A pet that is not out gains no experience. At the level cap the experience is forced
            // to 0, so it cannot pile up and be spent once the owner levels up.
            if (m_UnaryAttr[creature_ua_state] == creature_state_null) return false;
            value = m_UnaryAttr[creature_ua_level] >= GetCurLvUpLimit() ? 0 : std::max(value, 0);
            return true;
        case creature_ua_fit:
            value = std::clamp(value, 0, std::max(0, GetMaxFit()));
            return true;
        case creature_ua_loyal:
            value = std::clamp(value, 0, std::max(0, GetMaxLoyal()));
            return true;
        case creature_ua_lifetime:
            value = std::clamp(value, 0, std::max(0, GetMaxLifeTime()));
            return true;
        case creature_ua_state:
            // Going out in guard, view or soul state needs a pet that is not expired, not locked
            // and not above the owner's level. Taking a pet in is not checked, so an expired pet
            // can still be recalled.
            if (value >= creature_state_guard && value <= creature_state_soul) {
                const int32_t reason = ChkCanBeActive();
                if (reason != -1) {
                    SWorldSendCreatureMsg(m_PlayerIdx, reason);
                    return false;
                }
            }
            return true;
        default:
            return true;
    }
}

void SCreature::SetUnaryAttr(int32_t attr, int32_t value) {
    if (!InRange(attr) || value == m_UnaryAttr[attr]) return;
    // The value is compared again after the check, because clamping may bring it back to the
    // present one. At the cap of 10, a request for 12 then changes nothing and triggers no
    // effects.
    if (!ChkChgUnaryAttr(attr, value) || value == m_UnaryAttr[attr]) return;
    const int32_t before = m_UnaryAttr[attr];
    // The new value must be stored before DoChgUnaryAttr runs, since the side effects read the
    // attribute and may call the setters again.
    m_UnaryAttr[attr] = value;
    MarkUnaryDirty(attr);
    DoChgUnaryAttr(attr, before);
}

void SCreature::ModUnaryAttr(int32_t attr, int32_t delta) {
    if (!InRange(attr) || delta == 0) return;
    // The sum is formed in 64 bits and saturated, so a large gain at a high value cannot wrap to a
    // negative one.
    const int64_t sum = int64_t(m_UnaryAttr[attr]) + delta;
    int32_t value = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    if (!ChkChgUnaryAttr(attr, value) || value == m_UnaryAttr[attr]) return;
    const int32_t before = m_UnaryAttr[attr];
    m_UnaryAttr[attr] = value;
    MarkUnaryDirty(attr);
    DoChgUnaryAttr(attr, before);
}

// Runs what follows from a stored change. It can re-enter the setters, so code after such a call
// must not assume that the attributes are still as they were before.
void SCreature::DoChgUnaryAttr(int32_t attr, int32_t before) {
    switch (attr) {
        case creature_ua_guardtype:
        case creature_ua_fit:
            RefreshCompoundAttr();
            break;
        case creature_ua_level: {
            // Each change of level gives one chance of a new skill, even when the pet is not out.
            // The steps below concern only a pet that is out with a valid owner.
            GraspSkill(1);
            SPlayer* player = Owner();
            const int32_t state = m_UnaryAttr[creature_ua_state];
            if (player == nullptr || state == creature_state_null) break;
            RefreshCompoundAttr();
            SCreatureList& list = player->GetCreatureList();
            const int32_t category = GetGuardCate();
            // The guard status is taken off and put on again so that it is rebuilt for the new
            // level. This follows RefreshCompoundAttr, so the new fighting values are in place by
            // then.
            list.RmvGuardStatus(category);
            list.AddGuardStatus(category);
            list.MarkRefDirtyFlag(1);
            OnlySetSpecialFlag(creature_sflag_fightdirty, 1);
            break;
        }
        case creature_ua_exp: {
            const int32_t need = GetCurLvExpUpLimit();
            // A need of 0 means that the level has no row in the table, and the pet then stays at
            // its level.
            if (need > 0 && m_UnaryAttr[creature_ua_exp] >= need) {
                // The level rises before the cost is taken off, and the second call comes back
                // here if enough is left. With 250 experience and needs of 100 and then 120, the
                // pet gains a level with 150 left and another with 30 left. If the first step
                // reaches the cap, the remainder becomes 0 instead.
                ModUnaryAttr(creature_ua_level, 1);
                ModUnaryAttr(creature_ua_exp, -need);
            }
            break;
        }
        case creature_ua_lifetime: {
            SPlayer* player = Owner();
            if (player == nullptr) break;
            SCreatureList& list = player->GetCreatureList();
            const int32_t state = m_UnaryAttr[creature_ua_state];
            // A pet whose lifetime runs out while it is out is taken in. When lifetime returns,
            // the pet goes out on guard again, but only if it is still the list's active pet, so
            // other pets are not called out by a refill.
            if (m_UnaryAttr[creature_ua_lifetime] < 1 && state != creature_state_null) {
                list.SetCurCrtNotGuardState(0, 0);
            } else if (m_UnaryAttr[creature_ua_lifetime] >= 1 && state == creature_state_null &&
                       list.GetActiveCreatureId(0) == m_Id) {
                list.SwitchGuardState(m_Id, creature_state_guard, 0);
            }
            break;
        }
        case creature_ua_state:
            OnStateChanged(before);
            break;
        default:
            break;
    }
}

// Brings the actor, the owner's skills and the equipment in line with the state just stored. Guard
// has no actor of its own, view has one, and soul lends the owner the passive skills and equipment
// without adding the manual skill.
void SCreature::OnStateChanged(int32_t /*before*/) {
    const int32_t state = m_UnaryAttr[creature_ua_state];
    switch (state) {
        case creature_state_null:
            KillSelfNpc();
            RmvMaunualSkillToPlayer();
            RmvDescSkillToPlayer();
            DeactiveEquip();
            break;
        case creature_state_guard:
        case creature_state_view:
            if (state == creature_state_guard) {
                KillSelfNpc();
            } else if (GetSelfNpc() == nullptr) {
                CreateSelfNpc();
            }
            AddMaunualSkillToPlayer();
            AddDescSkillToPlayer();
            ActiveEquip();
            if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonCreatureOut(m_Id, 0);
            break;
        case creature_state_soul:
            AddDescSkillToPlayer();
            ActiveEquip();
            break;
        default:
            break;
    }
}

int32_t SCreature::AddMixTimes(int32_t n) {
    // An addition that would pass the limit is refused whole, not cut to fit. The value is written
    // directly, so it has to be flagged here for the client.
    if (m_UnaryAttr[creature_ua_mixtimes] + n > kCrtMaxMixTimes) return 0;
    m_UnaryAttr[creature_ua_mixtimes] += n;
    MarkUnaryDirty(creature_ua_mixtimes);
    return 1;
}

// Goes through SetUnaryAttr, so the client is told of the new flags; OnlySetSpecialFlag changes
// the same bits silently, for marks the server keeps for its own use.
void SCreature::ChgSpecialFlag(int32_t flag, int32_t on) {
    const int32_t flags = m_UnaryAttr[creature_ua_specialflag];
    const int32_t next = on != 0 ? flags | flag : flags & ~flag;
    if (next != flags) SetUnaryAttr(creature_ua_specialflag, next);
}

void SCreature::OnlySetSpecialFlag(int32_t flag, int32_t on) {
    int32_t& flags = m_UnaryAttr[creature_ua_specialflag];
    flags = on != 0 ? flags | flag : flags & ~flag;
}

// Does nothing for a pet that is not bound or has used up its unbindings. Each success raises the
// count, so with a limit of 3 the fourth attempt is refused.
void SCreature::UnBindOp() {
    if (m_UnaryAttr[creature_ua_bind] == 0 || m_UnaryAttr[creature_ua_unbindcnt] >= GetUnBindCntLmt()) return;
    SetUnaryAttr(creature_ua_bind, 0);
    ModUnaryAttr(creature_ua_unbindcnt, 1);
}

int32_t SCreature::GetCompoundAttr(int32_t attr, int32_t member) const {
    if (attr < 0 || attr >= creature_ca_num || member < 0 || member >= int32_t(compound_memnum)) return 0;
    return m_CompoundAttr[attr].Get(SCompoundVarMemIdx(member));
}

void SCreature::SetCompoundAttr(int32_t attr, int32_t member, int32_t value) {
    if (attr < 0 || attr >= creature_ca_num || member < 0 || member >= int32_t(compound_memnum)) return;
    SCompoundVar& var = m_CompoundAttr[attr];
    // The copy allows a comparison after the write, because a member and the computed current
    // value can change independently of each other. Only real differences are flagged, so setting
    // the same value again sends nothing.
    const SCompoundVar before = var;
    var.Set(SCompoundVarMemIdx(member), value);
    if (var.Get(SCompoundVarMemIdx(member)) != before.Get(SCompoundVarMemIdx(member)))
        MarkCompoundDirty(attr, uint8_t(1u << member));
    if (var.Current() != before.Current()) MarkCompoundDirty(attr, kCompoundCurrentBit);
}

void SCreature::ModCompoundAttr(int32_t attr, int32_t member, int32_t delta) {
    if (delta == 0 || attr < 0 || attr >= creature_ca_num || member < 0 || member >= int32_t(compound_memnum))
        return;
    SCompoundVar& var = m_CompoundAttr[attr];
    const SCompoundVar before = var;
    var.Modify(SCompoundVarMemIdx(member), delta);
    if (var.Get(SCompoundVarMemIdx(member)) != before.Get(SCompoundVarMemIdx(member)))
        MarkCompoundDirty(attr, uint8_t(1u << member));
    if (var.Current() != before.Current()) MarkCompoundDirty(attr, kCompoundCurrentBit);
}

bool SCreature::IsOverdate() const {
    // The end is read as an unsigned Unix time and 0 means no expiry. The comparison is strict:
    // the pet is still good in the second of its end time and expires in the next.
    const uint32_t end = uint32_t(m_UnaryAttr[creature_ua_overdate]);
    return end != 0 && end < SUnixTimeStamp();
}

// Returns the text id of the first obstacle or -1 when there is none. The caller sends the number
// straight to the owner as a message.
int32_t SCreature::ChkCanBeActive() const {
    if (IsOverdate()) return creature_str_overdate;
    if (m_UnaryAttr[creature_ua_lock] > 0) return creature_str_locked;
    if (m_UnaryAttr[creature_ua_level] > GetCurLvUpLimit()) return creature_str_lesslv;
    return -1;
}

// Tests the same expiry and level rules as ChkCanBeActive but ignores the lock, so a locked pet is
// not reported as invalid here.
int32_t SCreature::ChkInvalid() const {
    if (IsOverdate()) return creature_invalid_overtime;
    if (m_UnaryAttr[creature_ua_level] > GetCurLvUpLimit()) return creature_invalid_lesslv;
    return creature_invalid_no;
}

int32_t SCreature::GetCurLvUpLimit() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetLevel() : 0;
}

int32_t SCreature::GetCurLvExpUpLimit() const {
    const SCreatureLvUpQueryer q(m_UnaryAttr[creature_ua_level]);
    return q.IsValid() ? q.GetLvUpExp() : 0;
}

// Guard and view share the first slot and soul has the second; -1 means that the pet is not out
// and has no slot.
int32_t SCreature::GetGuardCate() const {
    switch (m_UnaryAttr[creature_ua_state]) {
        case creature_state_guard:
        case creature_state_view:
            return 0;
        case creature_state_soul:
            return 1;
        default:
            return -1;
    }
}

bool SCreature::CanBeTrade() const {
    const int32_t state = m_UnaryAttr[creature_ua_state];
    return m_UnaryAttr[creature_ua_lock] == 0 && m_UnaryAttr[creature_ua_bind] == 0 &&
           m_UnaryAttr[creature_ua_overdate] == 0 && GetHaveEquipNum() == 0 &&
           state != creature_state_guard && state != creature_state_view;
}

bool SCreature::CanRecordLog() const {
    if ((m_UnaryAttr[creature_ua_specialflag] & creature_sflag_recordlog) != 0) return true;
    const int32_t color = SCreatureTemplateQueryer(m_TemplateId).GetInt(kCrtAttrColor);
    return color == 2 || color == 3;
}

bool SCreature::ChkMoney(int32_t n) const {
    SPlayer* player = Owner();
    return player != nullptr && player->GetItemList().GetItemboxMoney() >= n;
}

// The spending is counted only after the payment went through, so a failed payment leaves the
// statistics untouched.
bool SCreature::CostMoney(int32_t n) {
    SPlayer* player = Owner();
    if (player == nullptr || !player->Pay(n, 127, 0)) return false;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(36, n);
    return true;
}

int32_t SCreature::GetMaxFit() const {
    return SCreatureCommonVar(kCrtMaxFit);
}
int32_t SCreature::GetMaxLoyal() const {
    return SCreatureCommonVar(kCrtMaxLoyal);
}
int32_t SCreature::GetMaxGenius() const {
    return SCreatureCommonVar(kCrtMaxGenius);
}
int32_t SCreature::GetMaxLifeTime() const {
    return SCreatureCommonVar(kCrtMaxLifetime);
}
int32_t SCreature::GetUnBindCntLmt() const {
    return SCreatureCommonVar(kCrtUnbindCntLmt);
}
// The result is in percentage points and is added to 100 in GetResultAttrVal: a fit of 20 with a
// parameter of 2 gives 40, a factor of 140 percent.
int32_t SCreature::GetFitAddP() const {
    return m_UnaryAttr[creature_ua_fit] * SCreatureCommonVar(kCrtFitParam);
}

// ---- fighting values

int32_t SCreature::GetBaseAttrVal(int32_t i, int32_t useMax) const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    if (i < 0 || i >= creature_ca_num || !q.IsValid()) return 0;
    // The stored roll is a percentage. A template value of 250 with a roll of 80 gives 20000 / 100
    // = 200, and an extra of 5 makes it 205.
    const int32_t p = useMax != 0 ? m_MaxBaseP : m_BaseRandomP[i];
    return int32_t(uint32_t(q.GetBaseAttrVal(i)) * uint32_t(p)) / 100 + m_BaseExtra;
}

// Combines the base value, fit, growth and level, then adds a share of the template's fit value.
// It reads the pet's own template, so a change of form does not alter the result. A bad index or
// an unknown template gives 0.
int32_t SCreature::GetResultAttrVal(int32_t i) const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    if (i < 0 || i >= creature_ca_num || !q.IsValid()) return 0;
    const int32_t base = GetBaseAttrVal(i, 0);
    const int32_t prob = SCreatureCfgInt(kCrtFitProb, kCrtFitProbAttr0 + i);
    const int32_t grew = SCreatureCfgInt(kCrtGrew, kCrtGrewAttr0 + i);
    const int32_t fc = SCreatureCfgInt(kCrtFitConst, kCrtFitConst0 + i);
    const int32_t addP = GetFitAddP();
    // The products wrap in 32 bits as the formula states; unsigned steps keep the wrap defined.
    const int32_t a = int32_t(uint32_t(base - fc) * uint32_t(addP + 100) * uint32_t(prob));
    const int32_t b = int32_t(uint32_t(m_Grow) * 100u * uint32_t(grew));
    // The sum is widened before the level multiplies it. Worked example: a = 200 * 100 * 50 =
    // 1000000 and b = 30 * 100 * 10 = 30000, so at level 10 t is 1030000000. Dividing by 100000000
    // gives 10, and a fit value of 40 at 50 percent adds 20, for a result of 30.
    const int64_t t = int64_t(m_UnaryAttr[creature_ua_level]) * 100 * (int64_t(a) + int64_t(b));
    const int64_t result = t / 100000000 + int64_t(q.GetFitAttrVal(i)) * m_FitpP / 100;
    return result < 0 ? 0 : int32_t(std::min<int64_t>(result, INT32_MAX));
}

// Must follow any direct write to level, fit, growth or the rolls, because the results are stored
// and not computed on reading. The scores are set after the loop, since they read the new current
// values.
void SCreature::RefreshCompoundAttr() {
    for (int32_t i = 0; i < creature_ca_num; ++i) SetCompoundAttr(i, compound_base_idx, GetResultAttrVal(i));
    for (int32_t s = 0; s < kCrtScoreNum; ++s) SetScore(s, m_CompoundAttr[kScoreAttr[s]].Current());
}

// Places the rolled base values on a scale between the template's last base percentage, at 0, and
// its full values, at 100. With full values summing to 1000, a last percentage of 60 and a rolled
// sum of 800, the result is (800 - 600) * 100 / 400 = 50.
int32_t SCreature::CalcBaseStarP() const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    if (!q.IsValid()) return 0;
    int64_t s = 0, m = 0;
    for (int32_t i = 0; i < creature_ca_num; ++i) {
        s += GetBaseAttrVal(i, 0);
        m += int64_t(q.GetBaseAttrVal(i)) + m_BaseExtra;
    }
    const int64_t l = int64_t(q.GetRandBaseVal(kCrtRandNum - 1)) * m / 100;
    // When both ends of the scale coincide there is nothing to measure and the division would be
    // by zero, so the answer is 0.
    return m == l ? 0 : int32_t((s - l) * 100 / (m - l));
}

int32_t SCreature::GetFitDelta(int32_t i, int32_t fit) const {
    if (fit < 0 || fit > GetMaxFit() || i < 0 || i >= creature_ca_num) return 0;
    // For a parameter of 2, a fit of 50 and a base 200 above its constant, this is 2 * 50 * 200 /
    // 100 = 200. The product starts in 64 bits, and a fit outside the allowed range has already
    // returned 0.
    const int64_t d = int64_t(SCreatureCommonVar(kCrtFitParam)) * fit *
                      (GetBaseAttrVal(i, 0) - SCreatureCfgInt(kCrtFitConst, kCrtFitConst0 + i)) / 100;
    return int32_t(d);
}

int32_t SCreature::CalcLifeVal() const {
    // Six currents near 2^31 times a 32-bit setting pass 2^64: the product is formed in 128 bits
    // and the life saturated, never wrapped.
    __int128 sum = 0;
    for (const SCompoundVar& var : m_CompoundAttr) sum += var.Current();
    const __int128 life = __int128{SCreatureCfgInt(kCrtFight, kCrtLiftCfg)} * sum / 100;
    return life > kCompoundMax ? kCompoundMax : life < kCompoundMin ? kCompoundMin : int32_t(life);
}

// ---- equipment

SItem* SCreature::GetEquipItem(int32_t slot) const {
    // Slots hold item indexes, so the item is looked up anew each time and a slot with no live
    // item behind it reads as empty.
    return SGetLiveItem(GetEquip(slot));
}

int32_t SCreature::GetHaveEquipNum() const {
    int32_t n = 0;
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) n += GetEquipItem(slot) != nullptr ? 1 : 0;
    return n;
}

void SCreature::ActiveEquip() {
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        SItem* item = GetEquipItem(slot);
        // Items already enabled are passed over, so calling this again on a further state change
        // does not apply an item twice.
        if (item != nullptr && item->IsEnabled() == 0 && item->IsValidEquip()) item->Enable(1);
    }
}

void SCreature::DeactiveEquip() {
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        SItem* item = GetEquipItem(slot);
        if (item != nullptr && item->IsEnabled() != 0) item->Enable(0);
    }
}

// The indexes are cleared even where no live item was found, so no slot keeps a stale number that
// a later item might reuse.
void SCreature::UnitEquip() {
    for (int32_t& index : m_Equip) {
        if (SItem* item = SGetLiveItem(index)) {
            item->SetOwner(-1);
            SItemMgr::DestoryItem(index);
        }
        index = -1;
    }
}

// Puts an item into a slot, or empties the slot when the index leads to no live item. The former
// item is disabled but not destroyed, so whoever calls this decides what becomes of it.
void SCreature::DoChgEquip(int32_t slot, int32_t itemIdx) {
    SPlayer* player = Owner();
    if (slot < 0 || slot >= kCrtEquipSlots || player == nullptr) return;
    if (SItem* old = GetEquipItem(slot)) {
        if (old->IsEnabled() != 0) old->Enable(0);
    }
    m_Equip[slot] = -1;
    if (SItem* item = SGetLiveItem(itemIdx)) {
        m_Equip[slot] = itemIdx;
        const int32_t state = m_UnaryAttr[creature_ua_state];
        if ((state == creature_state_guard || state == creature_state_view) && item->IsValidEquip())
            item->Enable(1);
    }
    // Equipment alters the fight values, so the pet is marked for recalculation and the list is
    // told both to refresh and to save.
    OnlySetSpecialFlag(creature_sflag_fightdirty, 1);
    SCreatureList& list = player->GetCreatureList();
    list.MarkRefDirtyFlag(1);
    list.SetDirtyFlag();
}

void SCreature::SyncEquip() const {
    uint8_t msg[kCrtMsgEquipSize];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCrtFamily).U8(creature_msg_equip).U32(m_Id);
    bool any = false;
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        const SItem* item = GetEquipItem(slot);
        any = any || item != nullptr;
        out.U32(item != nullptr ? item->GetID() : 0);
    }
    // A pet with no live equipment sends nothing at all. Otherwise all slots go out in order, with
    // 0 for an empty one.
    if (any) SendToOwner(msg, sizeof msg);
}

// ---- skills (the rules the pet itself calls)

void SCreature::LoadAllDescSkill() {
    m_DescSkills.clear();
    for (int32_t i = 0; i < kCrtPassiveSkillNum; ++i) RandomDescSkillId(i);
}

bool SCreature::RandomDescSkillId(int32_t index) {
    const SCreatureTemplateQueryer q(m_TemplateId);
    const int32_t id = q.GetDescSkillId(index);
    // The draw succeeds when it is equal to or below the template's chance: with a chance of 30, a
    // draw of 30 still gives the skill and 31 does not.
    if (!SIsCrtSkillId(id) || SLogicRand(100) > q.GetInt(kCrtPassiveSkillP)) return false;
    m_DescSkills.push_back(uint32_t(id));
    return true;
}

bool SCreature::ChkIsOriginalSkill(uint32_t id) const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    for (int32_t i = 0; i < kCrtPassiveSkillNum; ++i) {
        if (uint32_t(q.GetDescSkillId(i)) == id) return true;
    }
    return false;
}

bool SCreature::ChkIsGraspSkill(uint32_t id) const {
    return std::find(m_DescSkills.begin(), m_DescSkills.end(), id) != m_DescSkills.end();
}

int32_t SCreature::LoadDescSkillId(int32_t i) const {
    const SCreatureTemplateQueryer q(m_TemplateId);
    return q.IsValid() ? q.GetDescSkillId(i) : -1;
}

// Teaches one passive skill of the template that the pet lacks, picked at random. With useProb
// set, a first draw decides whether anything happens; the level-up path uses this. Returns 1 when
// a skill was learned.
int32_t SCreature::GraspSkill(int32_t useProb) {
    if (useProb != 0 && SLogicRand(10000) > SCreatureCommonVar(kCrtGainParam)) return 0;
    const SCreatureTemplateQueryer q(m_TemplateId);
    m_GraspCandidates.clear();
    int32_t valid = 0;
    for (int32_t i = 0; i < kCrtPassiveSkillNum; ++i) {
        const int32_t id = q.GetDescSkillId(i);
        if (!SIsCrtSkillId(id)) continue;
        ++valid;
        // The candidate list holds template columns, not skill ids, so the id is read again after
        // the pick.
        if (!ChkIsGraspSkill(uint32_t(id))) m_GraspCandidates.push_back(i);
    }
    // A pet that knows as many skills as its template offers learns no more, even if some of them
    // came from elsewhere and a template skill is still missing.
    if (valid <= GetDescSkillCnt() || m_GraspCandidates.empty()) return 0;
    const int32_t pick = m_GraspCandidates[size_t(SLogicRand(int32_t(m_GraspCandidates.size())))];
    const int32_t id = q.GetDescSkillId(pick);
    if (!SIsCrtSkillId(id) || GetDescSkillCnt() > kCrtSkillSlots - 1) return 0;
    m_DescSkills.push_back(uint32_t(id));
    // The owner carries the skill only while the pet is out; for a pet at rest, OnStateChanged
    // adds it when the pet next goes out.
    if (m_UnaryAttr[creature_ua_state] != creature_state_null) AddOneSkillToPlayer(uint32_t(id));
    SyncDescSkills();
    SWorldSendCreatureMsg(m_PlayerIdx, creature_str_grasp);
    return 1;
}

// Forgets a skill and takes it off the owner if the pet is out. Returns 0 when the pet did not
// know it, and then nothing is sent.
int32_t SCreature::RmvSkill(uint32_t id) {
    const auto at = std::find(m_DescSkills.begin(), m_DescSkills.end(), id);
    if (at == m_DescSkills.end()) return 0;
    m_DescSkills.erase(at);
    if (m_UnaryAttr[creature_ua_state] != creature_state_null) RmvOneSkillToPlayer(id);
    SyncDescSkills();
    return 1;
}

// ---- guard effects on the owner

SNpc* SCreature::CreateSelfNpc() {
    SNpc* body = OwnerNpc();
    if (body == nullptr) return nullptr;
    SNpc* npc = body->SummonFollower(GetNpcTemplateID(1), m_UnaryAttr[creature_ua_level], 200, 0, 0, 0, 1,
                                     UINT32_MAX, 0, 1, 0, 0, 0, 0);
    if (npc == nullptr) return nullptr;
    NameActor(*npc);
    // The handle keeps both the id and the index, so a later lookup can tell this actor from
    // another that took over its index.
    m_SelfNpc = SNpcValidater(npc->GetId(), npc->GetIndex());
    return npc;
}

void SCreature::NameActor(SNpc& npc) const {
    const SPlayer* player = Owner();
    npc.SetAppendName(m_Name);
    npc.SetCreatureNpcColor(GetTemplateIntVal(kCrtAttrColor, 0));
    // String 690 names the actor after the owner; the role name is its one text argument,
    // filled as text, never used as a format.
    npc.SetName(FollowerName(player != nullptr ? player->GetName() : "").c_str());
}

void SCreature::KillSelfNpc() {
    SNpc* body = OwnerNpc();
    // The handle is checked against the owner's body before the actor is killed, and it is cleared
    // afterwards even if the actor or the body is already gone.
    if (body != nullptr && m_SelfNpc.IsValidToNpc(body->GetIndex())) {
        if (SNpc* npc = m_SelfNpc.Get()) npc->ForceImeDead();
    }
    m_SelfNpc.Clear();
}

SNpc* SCreature::GetSelfNpc() const {
    const SNpc* body = OwnerNpc();
    return body != nullptr && m_SelfNpc.IsValidToNpc(body->GetIndex()) ? m_SelfNpc.Get() : nullptr;
}

void SCreature::AddOneSkillToPlayer(uint32_t id) const {
    if (SNpc* body = OwnerNpc(); body != nullptr && SIsCrtSkillId(id)) body->GetSkillList().AddSkill(id, 2);
}

void SCreature::RmvOneSkillToPlayer(uint32_t id) const {
    if (SNpc* body = OwnerNpc(); body != nullptr && SIsCrtSkillId(id)) body->GetSkillList().RemoveSkill(id);
}

void SCreature::AddMaunualSkillToPlayer() const {
    // The skill of the present form is meant, so the result depends on the change fields at the
    // moment of the call.
    const int32_t id = GetMaunualSkillID(1);
    if (SIsCrtSkillId(id)) AddOneSkillToPlayer(uint32_t(id));
}

void SCreature::RmvMaunualSkillToPlayer() const {
    const int32_t id = GetMaunualSkillID(1);
    if (SIsCrtSkillId(id)) RmvOneSkillToPlayer(uint32_t(id));
}

void SCreature::AddDescSkillToPlayer() const {
    for (uint32_t id : m_DescSkills) AddOneSkillToPlayer(id);
}

void SCreature::RmvDescSkillToPlayer() const {
    for (uint32_t id : m_DescSkills) RmvOneSkillToPlayer(id);
}

// ---- identity and messages

bool SCreature::SetName(const char* name) {
    // Empty names, names the filter rejects and pets without an owner are refused before anything
    // is touched.
    if (name == nullptr || name[0] == '\0' || Owner() == nullptr || SIsRoleNamePass(name) == 0) return false;
    char next[kCrtNameSize] = {};
    std::strncpy(next, name, kCrtNameSize - 1);
    // The comparison uses the cut name, so a long name that shortens to the present one counts as
    // no change. The zero-filled buffer also ensures that no tail of the old name remains after
    // the copy.
    if (std::strcmp(next, m_Name) == 0) return false;
    std::memcpy(m_Name, next, sizeof m_Name);
    if (SNpc* npc = GetSelfNpc()) npc->SetAppendName(m_Name);
    SSendClientCall(m_PlayerIdx, "RstName", m_Id, static_cast<const char*>(m_Name));
    MarkOwnerDirty();
    return true;
}

int32_t SCreature::FormatName2Buffer(SByteWriter& out) const {
    const size_t before = out.Pos();
    out.CText(m_Name);
    // A name that did not fit counts as 0 bytes, so the caller does not send a cut text.
    return out.Ok() ? int32_t(out.Pos() - before) : 0;
}

void SCreature::PackWhole(uint8_t* out, uint8_t sub) const {
    // The client reads these fields by position, so order, widths and the zero gaps are part of
    // the message format. The writer is limited to the whole-message size, and both senders
    // provide at least that much room.
    SByteWriter w(out, kCrtMsgWholeSize);
    w.U8(kCrtFamily).U8(sub).U32(m_Id).U16(uint16_t(m_TemplateId)).U32(m_NpcTemplateId);
    w.U8(uint8_t(m_Type)).U8(uint8_t(m_Gender)).U32(uint32_t(m_BaseExtra)).U8(uint8_t(m_FitpP));
    w.U32(uint32_t(m_Genius)).U32(uint32_t(m_Grow)).U8(uint8_t(m_Character));
    w.U8(uint8_t(m_UnaryAttr[creature_ua_guardtype])).Zero(4);
    w.U16(uint16_t(m_UnaryAttr[creature_ua_level])).I64(m_UnaryAttr[creature_ua_exp]);
    w.U32(uint32_t(m_UnaryAttr[creature_ua_fit])).Zero(4);
    w.U8(uint8_t(m_ManualSkillIdx)).U8(uint8_t(m_UnaryAttr[creature_ua_mixtimes]));
    w.U32(uint32_t(m_UnaryAttr[creature_ua_overdate])).U8(uint8_t(m_UnaryAttr[creature_ua_bind]));
    w.U32(uint32_t(m_UnaryAttr[creature_ua_unbindcnt])).U32(uint32_t(m_UnaryAttr[creature_ua_specialflag]));
    for (int32_t p : m_BaseRandomP) w.U8(uint8_t(p));
    w.Text(m_Name, kCrtNameSize).U8(0);
    w.U16(uint16_t(m_ChangeTemplateId)).U16(uint16_t(m_ChangeNpcTemplateId));
    w.U8(uint8_t(m_ChangeManualSkillIdx)).U32(m_ChangeEndTime);
}

void SCreature::SyncCreature(int32_t playerIdx) {
    // This is where the pet gets its owner. It must happen before the sends below, which find the
    // player through this index, and the equipped items are handed to the same player.
    m_PlayerIdx = playerIdx;
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        if (SItem* item = GetEquipItem(slot)) item->SetOwner(playerIdx);
    }
    uint8_t msg[kCrtMsgWholeSize];
    PackWhole(msg, creature_msg_whole);
    SendToOwner(msg, sizeof msg);
    SyncDescSkills();
}

void SCreature::SyncResetCreatureAttr(int32_t playerIdx) {
    m_PlayerIdx = playerIdx;
    m_BaseStarP = CalcBaseStarP();
    uint8_t msg[kCrtMsgWholeSize + kCrtNameSize];
    PackWhole(msg, creature_msg_reset);
    // The reset message shares its head with the whole message, but its tail is overwritten here
    // by the name at its real length. The buffer has an extra name's worth of room, and the length
    // sent ends where the text ends.
    SByteWriter name(msg + kCrtMsgResetHeadSize, sizeof msg - kCrtMsgResetHeadSize);
    const int32_t bytes = FormatName2Buffer(name);
    SendToOwner(msg, kCrtMsgResetHeadSize + uint32_t(bytes));
    SyncDescSkills();
}

void SCreature::SyncUnaryAttr() {
    // Most pets change nothing in a second: the flags are looked at before a message is begun.
    if (std::find(std::begin(m_UnaryDirty), std::end(m_UnaryDirty), 1) == std::end(m_UnaryDirty)) return;
    uint8_t msg[kCrtMsgHeadSize + kCrtMsgUnaryEntry * creature_ua_num];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCrtFamily).U8(creature_msg_unary).U32(m_Id);
    int32_t n = 0;
    for (int32_t attr = 0; attr < creature_ua_num; ++attr) {
        if (m_UnaryDirty[attr] == 0) continue;
        // The flag is cleared as the value is packed, so several changes between two sends go out
        // as one entry with the latest value.
        m_UnaryDirty[attr] = 0;
        out.U8(uint8_t(attr)).I32(m_UnaryAttr[attr]);
        ++n;
    }
    if (n == 0) return;
    SendToOwner(msg, out.Pos());
    MarkOwnerDirty();
}

void SCreature::SyncCompoundAttr() {
    if (std::all_of(std::begin(m_CompoundDirty), std::end(m_CompoundDirty), [](uint8_t d) { return d == 0; }))
        return;
    uint8_t msg[kCrtMsgHeadSize + kCrtMsgCompoundEntry * creature_ca_num];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCrtFamily).U8(creature_msg_compound).U32(m_Id);
    int32_t n = 0;
    for (int32_t attr = 0; attr < creature_ca_num; ++attr) {
        const bool current = (m_CompoundDirty[attr] & kCompoundCurrentBit) != 0;
        // All bits are cleared, including those of members that are not sent. The client gets the
        // current value alone, so a member change that leaves it the same produces no entry.
        m_CompoundDirty[attr] = 0;
        if (!current) continue;
        out.U8(uint8_t(attr)).U8(kCompoundCurrentBit).I32(m_CompoundAttr[attr].Current());
        ++n;
    }
    if (n == 0) return;
    SendToOwner(msg, out.Pos());
    MarkOwnerDirty();
}

void SCreature::SyncDescSkills() const {
    uint8_t msg[kCrtMsgSkillsSize];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCrtFamily).U8(creature_msg_skills).U32(m_Id);
    for (int32_t i = 0; i < kCrtSkillSlots; ++i) out.U32(GetDescSkillIdByIdx(i));
    SendToOwner(msg, sizeof msg);
    MarkOwnerDirty();
}

void SCreature::NotifyOverdate() {
    // The mark limits the notice to once per object, and it is not set while there is no owner, so
    // the notice waits until someone can receive it.
    if (m_OverdateNotified != 0 || Owner() == nullptr) return;
    m_OverdateNotified = 1;
    SSendClientCall(m_PlayerIdx, "CrtOver", m_Id);
}

// ---- the saved record

void SCreature::GetCreatureTransfersData(SCreatureTransferDataV4& record) const {
    SByteWriter w(record.bytes, sizeof record.bytes);
    w.U16(kCrtRecordVersion).Field(m_UUID, kUUIDTextSize).U16(uint16_t(m_TemplateId));
    w.U8(uint8_t(m_Type)).U8(uint8_t(m_Gender)).U32(uint32_t(m_BaseExtra)).U8(uint8_t(m_FitpP));
    w.U32(uint32_t(m_Genius)).U32(uint32_t(m_Grow)).U8(uint8_t(m_Character));
    w.U8(uint8_t(m_UnaryAttr[creature_ua_guardtype])).Zero(4);
    w.U16(uint16_t(m_UnaryAttr[creature_ua_level])).I64(m_UnaryAttr[creature_ua_exp]);
    w.U32(uint32_t(m_UnaryAttr[creature_ua_fit])).Zero(4);
    w.U8(uint8_t(m_ManualSkillIdx)).U8(uint8_t(m_UnaryAttr[creature_ua_mixtimes]));
    for (int32_t i = 0; i < kCrtSkillSlots; ++i) w.U32(GetDescSkillIdByIdx(i));
    w.U32(m_NpcTemplateId);
    for (int32_t p : m_BaseRandomP) w.U8(uint8_t(p));
    w.Text(m_Name, kCrtNameSize);
    w.U32(uint32_t(m_UnaryAttr[creature_ua_overdate])).U8(uint8_t(m_UnaryAttr[creature_ua_bind]));
    w.U32(uint32_t(m_UnaryAttr[creature_ua_unbindcnt]));
    w.U32(uint32_t(m_UnaryAttr[creature_ua_specialflag] & kCrtSavedFlags));
    w.U16(uint16_t(m_StudyCnt)).Zero(2);
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        // An empty slot is written as zeros, which the reader recognises by the four template
        // numbers all being 0.
        SCreatureEquipData equip{};
        if (const SItem* item = GetEquipItem(slot)) item->GetCrtEquipTransferData(equip);
        w.Raw(equip);
    }
    w.U16(uint16_t(m_ChangeTemplateId)).U16(uint16_t(m_ChangeNpcTemplateId));
    w.I8(int8_t(m_ChangeManualSkillIdx)).U32(m_ChangeEndTime);
}

// Lays a saved record over the object and creates its equipment as new items. The leading version
// word is skipped. False means that an item could not be created or that the reader ran past the
// record.
bool SCreature::SetCreatureTransfersData(const SCreatureTransferDataV4& record, int32_t playerIdx) {
    SByteReader r(record.bytes, sizeof record.bytes);
    r.Skip(2).Text(m_UUID, kUUIDTextSize);
    m_TemplateId = r.U16();
    m_Type = r.U8();
    m_Gender = r.U8();
    m_BaseExtra = r.I32();
    m_FitpP = r.U8();
    m_Genius = r.I32();
    m_Grow = r.I32();
    m_Character = r.U8();
    m_UnaryAttr[creature_ua_guardtype] = r.U8();
    r.Skip(4);
    m_UnaryAttr[creature_ua_level] = r.U16();
    // Experience takes 64 bits in the record but 32 in memory, so the low half is kept.
    m_UnaryAttr[creature_ua_exp] = int32_t(uint32_t(r.U64()));
    m_UnaryAttr[creature_ua_fit] = r.I32();
    r.Skip(4);
    m_ManualSkillIdx = r.U8();
    m_UnaryAttr[creature_ua_mixtimes] = r.U8();
    m_DescSkills.clear();
    for (int32_t i = 0; i < kCrtSkillSlots; ++i) {
        const uint32_t id = r.U32();
        // Unused skill slots are filtered out here, so the list closes up and its positions may
        // differ from those in the record.
        if (SIsCrtSkillId(id)) m_DescSkills.push_back(id);
    }
    // A record without an npc template leaves the value the object already has, such as the one
    // from LoadFromTemplate.
    if (const uint32_t npc = r.U32(); npc != 0) m_NpcTemplateId = npc;
    for (int32_t& p : m_BaseRandomP) p = r.U8();
    r.Text(m_Name, kCrtNameSize);
    m_UnaryAttr[creature_ua_overdate] = r.I32();
    m_UnaryAttr[creature_ua_bind] = r.U8();
    m_UnaryAttr[creature_ua_unbindcnt] = r.I32();
    m_UnaryAttr[creature_ua_specialflag] = r.I32();
    m_StudyCnt = r.U16();
    r.Skip(2);
    // The fighting values are not in the record. They are computed here, once the level, fit,
    // growth and rolls they depend on have been read.
    RefreshCompoundAttr();
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        SCreatureEquipData equip{};
        r.Raw(equip);
        const SItemRecordHead& head = equip.head;
        if (head.genre == 0 && head.detail == 0 && head.particular == 0 && head.level == 0) continue;
        if (SCreatureMgr::GetEquipEnableLv() > m_UnaryAttr[creature_ua_level]) {
            const SPlayer* player = g_Players.Get(playerIdx);
            char line[256];
            snprintf(line, sizeof line,
                     "%s's creature(TmpId=%u Type=%d) equip add failed, because level is low!",
                     player != nullptr && player->IsValid() ? player->GetName() : "", m_TemplateId, m_Type);
            SCreatureSysLog(line);
            return true;
        }
        const SItemTemplateId templateId{head.genre, head.detail, head.particular, head.level};
        const int32_t index = SItemMgr::CreateItem(templateId, 1, 0, nullptr);
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) return false;
        // The item is made from its template first and then receives the saved data, and its index
        // enters the slot only when that is done. Its owner is set later, in SyncCreature.
        item->SetCrtEquipTransferData(equip);
        m_Equip[slot] = index;
    }
    m_ChangeTemplateId = r.U16();
    m_ChangeNpcTemplateId = r.U16();
    m_ChangeManualSkillIdx = r.I8();
    m_ChangeEndTime = r.U32();
    return r.Ok();
}

// ---- scores

void SCreature::SetScore(int32_t i, int32_t value) {
    // An unchanged score is not flagged, so recalculating the attributes does not by itself cause
    // a database write.
    if (i < 0 || i >= kCrtScoreNum || m_Score[i] == value) return;
    m_Score[i] = value;
    m_ScoreDirty[i] = 1;
}

// Writes at most one changed score per call, which spreads the database load over time.
void SCreature::SaveScore() {
    const SPlayer* player = Owner();
    const SNpc* body = OwnerNpc();
    if (player == nullptr) return;
    for (int32_t n = 0; n < kCrtScoreNum; ++n) {
        const int32_t i = m_ScoreCursor;
        // The cursor moves on before the test and is kept between calls, so a score that changes
        // often cannot hold back the others. With the cursor at 4 and scores 0 and 5 changed, this
        // call writes 5 and the next one writes 0.
        m_ScoreCursor = (m_ScoreCursor + 1) % kCrtScoreNum;
        if (m_ScoreDirty[i] == 0) continue;
        SDBSetPoint(GetScoreIdByScoreIdx(i), m_UUID, player->GetName(), GetTemplateStrVal(kCrtAttrName, 0),
                    nullptr, m_Score[i], 0, char(body != nullptr ? body->GetProfession() : 0),
                    player->GetLevel(), nullptr, 0, player->GetDataSvr());
        m_ScoreDirty[i] = 0;
        return;
    }
}

// ---- change of form

void SCreature::DoChange(uint32_t templateId, int32_t chgIdx, int32_t variation, int32_t addStatus) {
    if (templateId < 1) {
        if (!IsChanged()) return;
        m_ChangeTemplateId = m_ChangeNpcTemplateId = m_ChangeEndTime = 0;
        m_ChangeManualSkillIdx = -1;
        // The end time has changed, so the pet is woken to have its timers looked at again.
        Wake();
        OnChange(templateId, chgIdx, variation, addStatus);
        return;
    }
    SPlayer* player = Owner();
    const SCreatureTemplateQueryer q(templateId);
    if (player == nullptr || chgIdx > 3 || !q.IsValid()) return;
    // Paying comes last among the conditions, so no energy is lost on a change that another rule
    // would refuse.
    if (!player->GetCreatureList().CostChangeEnergy(q.GetInt(kCrtChangeCostEnergy))) return;
    m_ChangeTemplateId = templateId;
    m_ChangeManualSkillIdx = chgIdx;
    m_ChangeNpcTemplateId = uint32_t(q.GetInt(kCrtBaseNpcId));
    // The base look is set first because the roll may match no entry, in which case the pet keeps
    // that look.
    if (variation != 0) RandomNpcTemplateId(1);
    m_ChangeEndTime = SSvrUnixTimeStamp() + uint32_t(q.GetInt(kCrtChangeTime));
    Wake();
    if (addStatus != 0) {
        if (SNpc* body = OwnerNpc())
            body->AddStatusTo(body, uint32_t(SCreatureCfgInt(kCrtChange, kCrtDeathGuardBuff)), 0, 0, 0, 0, 0);
    }
    OnChange(templateId, chgIdx, variation, addStatus);
}

void SCreature::OnChange(uint32_t templateId, int32_t chgIdx, int32_t variation, int32_t addStatus) {
    const int32_t state = m_UnaryAttr[creature_ua_state];
    // The actor's look is fixed when it is summoned, so a pet in view state has to be removed and
    // summoned again to show its new form.
    if (state == creature_state_view) {
        KillSelfNpc();
        CreateSelfNpc();
    }
    if (state == creature_state_guard || state == creature_state_view) {
        // The former form's manual skill is still on the owner: it leaves before the present
        // form's comes on, so a change never leaves two manual skills behind.
        RmvMaunualSkillToPlayer();
        AddMaunualSkillToPlayer();
    }
    MarkOwnerDirty();
    SSendClientCall(m_PlayerIdx, "ChangeCrtDone", m_Id, templateId, chgIdx, uint32_t(variation),
                    uint32_t(addStatus));
}

void SCreature::ModChangeTime(int32_t seconds) {
    if (seconds == 0 || !IsChanged()) return;
    // The step may be negative. An end time moved into the past is not handled here; ActiveChange
    // ends the form on the pet's next step.
    m_ChangeEndTime = uint32_t(int64_t(m_ChangeEndTime) + seconds);
    Wake();
    MarkOwnerDirty();
    SSendClientCall(m_PlayerIdx, "CrtCTChg", m_Id, m_ChangeEndTime);
}

int32_t SCreature::GetChangeResidueTime() const {
    // Can be negative for a short while, between the end time and the step that ends the change.
    return IsChanged() ? int32_t(m_ChangeEndTime - SSvrUnixTimeStamp()) : 0;
}

void SCreature::ActiveChange() {
    if (m_ChangeEndTime != 0 && SSvrUnixTimeStamp() >= m_ChangeEndTime) DoChange(0, 0, 0, 1);
}

// ---- once a second

void SCreature::Active() {
    SyncUnaryAttr();
    SyncCompoundAttr();
    if (IsOverdate()) {
        const int32_t state = m_UnaryAttr[creature_ua_state];
        // An expired pet that is out is taken in by way of the list, from the slot that matches
        // its state: 1 for soul, 0 for guard or view.
        if (state != creature_state_null) {
            SPlayer* player = Owner();
            if (player == nullptr) return;
            SCreatureList& list = player->GetCreatureList();
            if (state == creature_state_soul) {
                list.SetCurCrtNotGuardState(1, 0);
            } else {
                list.SetCurCrtNotGuardState(0, 0);
                list.AutoActiveCreature(0);
            }
        }
        NotifyOverdate();
    }
    // The clock is compared as a signed distance: a save time still ahead (a new pet's) is not
    // "past" it, and the millisecond clock may wrap.
    const uint32_t now = SGetCoarseMilliSecondes();
    // The comparison is strict, so a save is due one millisecond after the full interval;
    // GetTimerDue adds that same millisecond.
    if (int32_t(now - m_NextScoreTime) > int32_t(kCrtScoreIntervalMs)) {
        SaveScore();
        m_NextScoreTime = now;
    }
    ActiveChange();
}

// Tells when Active next has work of the given kind; false means that no such timer is needed.
// Expiry and change are in Unix seconds while the score is on the millisecond clock, so due values
// of different kinds cannot be compared directly. The conditions must match those in Active and
// ActiveChange, or the pet is woken too early or too late.
bool SCreature::GetTimerDue(int32_t kind, uint32_t& due) const {
    switch (kind) {
        case SCreatureTimers::kExpiry: {
            const uint32_t end = uint32_t(m_UnaryAttr[creature_ua_overdate]);
            // Zero means no expiry. The highest value is left out as well, because the + 1 below
            // would wrap it to 0 and make it look long past.
            if (end == 0 || end == UINT32_MAX) return false;
            if (!IsOverdate()) {
                // IsOverdate becomes true one second after the end: a pet that ends at 1000 is due
                // at 1001.
                due = end + 1;
                return true;
            }
            // Expired: each step takes the pet in while it is out and tells the client once.
            if (m_UnaryAttr[creature_ua_state] == creature_state_null && m_OverdateNotified != 0)
                return false;
            due = SUnixTimeStamp();
            return true;
        }
        case SCreatureTimers::kChange:
            // No second is added here, because ActiveChange already acts at the end time itself.
            due = m_ChangeEndTime;
            return m_ChangeEndTime != 0;
        case SCreatureTimers::kScore:
            due = m_NextScoreTime + kCrtScoreIntervalMs + 1;
            return true;
        default:
            return false;
    }
}
