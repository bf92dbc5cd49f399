/*
 * Holds the skills of one npc by id and keeps what follows from them in step: the action style
 * counts, the passive statuses, the effect groups and the pray rank. AttachSkill and
 * InnerRemoveSkill run the hooks that switch passive statuses and set dirty marks;
 * ActiveEffectGroup and RefreshPrayRank work those marks off later. The owner is kept as an index
 * and looked up at each use, and an owner with a player also gets messages and save marks. m_Cache
 * and m_Cursor are iterators into the map, so whatever erases or replaces entries must reset them.
 */
#include "skill/zor_npcskilllist.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_time.h"
#include "server/zor_worldcore.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillproto.h"
#include "skill/zor_skillseries.h"

namespace {

// Bytes per skill in SendAllSkill: id 2, base level 1, status 1, enhance state 1, cooldown left 4.
constexpr uint32_t kAllSkillRecord = 9;
// The pray skills are of this action style; their levels make the pray rank.
constexpr int kActStylePray = 5;
// Styles 0 to 5 are counted in m_ActStyles; a skill with another style is held but not counted.
constexpr int kActStyles = 6;
constexpr int kStylePassive = 1;
// Statuses of a passive skill go on its owner in mode 3.
constexpr int kPassiveMode = 3;
constexpr int kPlayerCommonPrayLevelP = 274;
constexpr int kEnhanceSlots = 7;

}  // namespace

// ---- lifecycle

void SNpcSkillList::Init(int32_t npcIndex) {
    m_Owner = npcIndex;
    m_CommonCDEnd = 0;
    m_SkillPoints = 0;
    std::fill(std::begin(m_ActStyles), std::end(m_ActStyles), 0u);
    m_PrayDirty = 0;
    // m_Skills itself is not emptied here, so Init expects a list without skills, new or after
    // Unit.
    m_Cache = m_Skills.end();
    m_Cursor = m_Skills.end();
    std::fill(std::begin(m_EffectGroups), std::end(m_EffectGroups), SEffectGroup{});
    m_EffectCursor = 0;
}

// Takes the skills over without running the add or remove hooks: statuses already on the npc stay,
// and the skills keep the owner index they were given. The self check is vital, as Unit would
// destroy the very skills to be moved. Both lists' iterators go back to end(), because the old
// ones belong to the map as it was before the move.
SNpcSkillList& SNpcSkillList::operator=(SNpcSkillList&& other) noexcept {
    if (this == &other) return *this;
    Unit();
    m_Skills = std::move(other.m_Skills);
    other.m_Skills.clear();
    other.m_Cursor = other.m_Cache = other.m_Skills.end();
    m_Cursor = m_Cache = m_Skills.end();
    m_Owner = other.m_Owner;
    m_CommonCDEnd = other.m_CommonCDEnd;
    m_SkillPoints = other.m_SkillPoints;
    std::copy(std::begin(other.m_ActStyles), std::end(other.m_ActStyles), m_ActStyles);
    m_PrayDirty = other.m_PrayDirty;
    std::copy(std::begin(other.m_EffectGroups), std::end(other.m_EffectGroups), m_EffectGroups);
    m_EffectCursor = other.m_EffectCursor;
    return *this;
}

// Destroys the skills without OnSkillRmv, so passive statuses stay on the npc and the style counts
// and dirty marks keep their values until Init.
void SNpcSkillList::Unit() {
    for (auto& [id, skill] : m_Skills) SSkillMgr::DestorySkill(skill);
    m_Skills.clear();
    m_Cursor = m_Cache = m_Skills.end();
}

// ---- owner

SNpc* SNpcSkillList::Owner() const {
    return SSkillValidNpc(m_Owner);
}

SPlayer* SNpcSkillList::OwnerPlayer() const {
    const SNpc* npc = Owner();
    return npc != nullptr ? npc->GetPlayer() : nullptr;
}

// Looks for a player on the npc itself first and on its master second. With no player at all there
// is no creature list to ask, and nothing is held back.
bool SNpcSkillList::PetSkillCoolDownOver() const {
    const SNpc* npc = Owner();
    if (npc == nullptr) return true;
    // A pet casts under its master's pet list; a body under its own player's.
    SPlayer* player = npc->GetPlayer();
    const SNpc* master = npc->GetOwner();
    if (player == nullptr && master != nullptr) player = master->GetPlayer();
    return player == nullptr || player->GetCreatureList().CanBeCoolDownSkill();
}

int32_t SNpcSkillList::OwnerPlayerIndex() const {
    const SPlayer* player = OwnerPlayer();
    return player != nullptr ? player->GetIndex() : -1;
}

// Without force, a null skill or one that needs no saving marks nothing. Callers pass force when
// the skill is already gone or when many changed at once.
void SNpcSkillList::MarkSave(const SSkill* skill, bool force) {
    SPlayer* player = OwnerPlayer();
    if (player != nullptr && (force || (skill != nullptr && skill->NeedSave())))
        player->GetDBMgr().SetDirtyFlag(kDBSkill, 1);
}

// ---- lookup

SNpcSkillList::SkillMap::iterator SNpcSkillList::ChkCache(unsigned int id) {
    if (id == 0) return m_Skills.end();
    // Repeated lookups of one id skip the search. A miss leaves the cache on the last skill found.
    if (m_Cache != m_Skills.end() && m_Cache->first == id) return m_Cache;
    auto it = m_Skills.find(id);
    if (it != m_Skills.end()) m_Cache = it;
    return it;
}

SSkill* SNpcSkillList::FindSkill(unsigned int id) {
    if (id < 1 || id > kSkillIdMax) return nullptr;
    auto it = ChkCache(id);
    return it != m_Skills.end() ? it->second : nullptr;
}

// Starts a walk that NextInterator continues. The list has a single cursor, so a second walk begun
// inside the first takes it over.
SSkill* SNpcSkillList::BeginInterator() {
    m_Cursor = m_Skills.begin();
    return m_Cursor != m_Skills.end() ? m_Cursor->second : nullptr;
}

SSkill* SNpcSkillList::NextInterator() {
    // The end is tested before the step, since moving past end() is undefined. It is also where
    // the cursor stands after the current skill was removed, so such a walk simply ends.
    if (m_Cursor == m_Skills.end() || ++m_Cursor == m_Skills.end()) return nullptr;
    return m_Cursor->second;
}

// ---- adding and removing

bool SNpcSkillList::InnerAddSkill(unsigned int id, int status) {
    // Tested before the skill is created: emplace in AttachSkill would keep the old entry, and
    // nobody would own the new skill.
    if (m_Skills.count(id) != 0) return false;
    SSkill* skill = SSkillMgr::CreateSkill(id, status);
    if (skill == nullptr) return false;
    AttachSkill(skill);
    return true;
}

// Needs an id not yet in the map. The skill is inserted and given its owner before the hook runs,
// because ApplyPassive goes through CanCast, which finds the skill by id in this list.
void SNpcSkillList::AttachSkill(SSkill* skill) {
    m_Cache = m_Skills.emplace(skill->GetSkillId(), skill).first;
    skill->SetOwner(m_Owner);
    OnSkillAdd(skill);
}

void SNpcSkillList::OnSkillAdd(SSkill* skill) {
    const int style = skill->GetActStyle();
    if (style >= 0 && style < kActStyles) ++m_ActStyles[style];
    ApplyPassive(skill);
    if (style == kActStylePray) m_PrayDirty = 1;
    MarkGrpDirtyFlag(skill);
}

// Mirrors OnSkillAdd and runs while the skill is still in the map. The count is tested before the
// decrement so that it can't wrap below zero.
void SNpcSkillList::OnSkillRmv(SSkill* skill) {
    const int style = skill->GetActStyle();
    if (style >= 0 && style < kActStyles && m_ActStyles[style] > 0) --m_ActStyles[style];
    RemovePassive(skill);
    if (style == kActStylePray) m_PrayDirty = 1;
    MarkGrpDirtyFlag(skill);
}

// A passive skill is "cast" by the owner on itself, and its statuses are applied if that passes
// all checks. One that fails stays in the list without statuses until RefreshSkillPassive tries
// again.
void SNpcSkillList::ApplyPassive(SSkill* skill) {
    if (skill->GetStyle() == kStylePassive &&
        CanCast(skill->GetSkillId(), -1, m_Owner, 0, kSkillChkAll, nullptr, nullptr) == skill_string_sucess)
        skill->ApplyStatus(m_Owner, m_Owner, kPassiveMode);
}

// Asks for no conditions, so it is also called for a passive skill whose statuses were never
// applied.
void SNpcSkillList::RemovePassive(SSkill* skill) {
    if (skill->GetStyle() == kStylePassive) skill->DeppendStatus(m_Owner);
}

// Returns 0 when the list is full, the id is already held or the skill can't be created; the list
// never grows past kNpcSkillMax this way.
int SNpcSkillList::AddSkill(unsigned int id, int status) {
    if (m_Skills.size() > kNpcSkillMax - 1 || !InnerAddSkill(id, status)) return 0;
    if (OwnerPlayer() != nullptr) {
        SendAddSkill(id, status);
        // The passive statuses' scripts may have looked other skills up: find it again.
        MarkSave(FindSkill(id));
    }
    return 1;
}

int SNpcSkillList::AddSkill(unsigned int id) {
    return AddSkill(id, SSkillMgr::GetSkillInitStatus(id));
}

// The hook comes first, as it needs the living skill. The cache and cursor are compared after it,
// because lookups made during the hook may have moved the cache onto this entry. The skill is
// destroyed last, when nothing in the list points to it.
void SNpcSkillList::InnerRemoveSkill(SkillMap::iterator it) {
    SSkill* skill = it->second;
    OnSkillRmv(skill);
    if (m_Cache == it) m_Cache = m_Skills.end();
    if (m_Cursor == it) m_Cursor = m_Skills.end();
    m_Skills.erase(it);
    SSkillMgr::DestorySkill(skill);
}

void SNpcSkillList::RemoveSkill(unsigned int id) {
    auto it = ChkCache(id);
    if (it == m_Skills.end()) return;
    // Read now because the skill no longer exists after InnerRemoveSkill; for the same reason
    // MarkSave is then forced with a null skill.
    const bool savable = it->second->NeedSave();
    InnerRemoveSkill(it);
    if (OwnerPlayer() == nullptr) return;
    if (savable) MarkSave(nullptr, true);
    SendRemoveSkill(id);
}

// A client's request counts only while its player has the skill learning UI open on the server;
// otherwise it is ignored.
void SNpcSkillList::ReqRmvSkill(unsigned int id) {
    SPlayer* player = OwnerPlayer();
    if (player != nullptr && player->GetSvrUIState().GetCurUIType() == player_svr_ui_skilllearn)
        RemoveSkill(id);
}

void SNpcSkillList::ActiveSkill(unsigned int id, unsigned int usable) {
    SSkill* skill = FindSkill(id);
    if (skill == nullptr) return;
    const int before = skill->GetStatus();
    skill->SetStatus(usable != 0 ? skill_status_usable : skill_status_active);
    if (SPlayer* player = OwnerPlayer()) {
        player->GetDBMgr().SetDirtyFlag(kDBSkill, 1);
        skill->SyncAttr(player->GetIndex());
    }
    // The status may decide whether the skill can be cast, so a passive one is tried again, but
    // only after a real change: reapplying would needlessly drop and add its statuses.
    if (skill->GetStatus() != before) RefreshSkillPassive(skill);
}

// ---- casting

int SNpcSkillList::CanCast(unsigned int id, int skillArg, int target, int targetArg, unsigned int flags,
                           SSkillCondFailedInfo* info, SSkill** out) {
    // Cleared before any return, so the caller never sees a stale pointer. It stays null when the
    // skill is missing or held by a cooldown checked here, but is set even if the skill's own
    // check then fails.
    if (out != nullptr) *out = nullptr;
    if (info != nullptr) info->flags = 0;
    SSkill* skill = FindSkill(id);
    if (skill == nullptr) return skill_string_commonfailed;
    // Bit 0 of flags switches on the two cooldowns shared between skills, the common one and the
    // pet one.
    if ((flags & 1) != 0 && skill->IsCommonCDAffect() != 0 && IsCommonCD()) return skill_string_cooldowning;
    if ((flags & 1) != 0 && skill->IsCreatureCDAffect() && !PetSkillCoolDownOver())
        return skill_string_cooldowning;
    const int result = skill->CanCastSkill(m_Owner, skillArg, target, targetArg, flags, info);
    if (out != nullptr) *out = skill;
    return result;
}

// ---- cooldown

void SNpcSkillList::CoolDown(unsigned int id, int ms) {
    SSkill* skill = FindSkill(id);
    if (skill == nullptr) return;
    const unsigned int group = skill->GetCDGroup();
    // This value means the skill shares its cooldown with no other. Otherwise each skill of the
    // same group cools down, this one included.
    if (group == 0xFFFFFFFFu) {
        CoolDownSkill(skill, ms);
        return;
    }
    for (auto& [sid, s] : m_Skills)
        if (s->GetCDGroup() == group) CoolDownSkill(s, ms);
}

void SNpcSkillList::CoolDownSkill(SSkill* skill, int ms) {
    if (skill == nullptr) return;
    // -1 asks for the skill's own cooldown, which the owner's statuses may change. In a group it
    // is worked out per skill, so members can cool for different times. An explicit time skips
    // that filter.
    if (ms == -1) {
        ms = skill->GetCoolDown();
        if (SNpc* owner = Owner()) ms = owner->GetStatusList().OnCommonFilter(2, ms, skill->GetSkillId());
    }
    skill->CoolDown(uint32_t(ms));
    if (skill->IsCommonCDAffect() != 0) CommonCD();
    SendCDOpe(skill->GetSkillId(), ms);
}

// Frees this one skill, not its group. The common cooldown is lifted with it if the skill takes
// part in it; a skill that isn't cooling changes nothing.
void SNpcSkillList::ClearCoolDown(unsigned int id) {
    SSkill* skill = FindSkill(id);
    if (skill == nullptr || skill->IsCooling() == 0) return;
    skill->ClearCoolDown();
    if (skill->IsCommonCDAffect() != 0) ClearCommmonCD();
    SendCCDOpe(id);
}

// A negative category matches every skill. The common cooldown is left running, unlike in
// ClearCoolDown.
void SNpcSkillList::ClearCateCoolDown(int category) {
    for (auto& [id, s] : m_Skills) {
        if (s->IsCooling() == 0 || (category >= 0 && !SSkillMgr::IsCate(id, category))) continue;
        s->ClearCoolDown();
        SendCCDOpe(id);
    }
}

// Applies to npcs with a player; the time depends on the profession, and 0 or less leaves the
// running end time untouched.
void SNpcSkillList::CommonCD() {
    const SNpc* owner = Owner();
    if (owner == nullptr || OwnerPlayer() == nullptr) return;
    const int ms = SPlayerSet::GetCommonCDTime(owner->GetProfession(), 0);
    if (ms > 0) SetComCoolTime(ms);
}

void SNpcSkillList::SetComCoolTime(int ms) {
    m_CommonCDEnd = SGetMilliSecondes() + uint32_t(ms);
}

bool SNpcSkillList::IsCommonCD() const {
    // The signed difference stays right when the 32-bit clock wraps: with an end of 100 and a
    // clock of 4294967196 it is 200, still cooling. A plain comparison would call it over.
    return int32_t(m_CommonCDEnd - SGetMilliSecondes()) > 0;
}

// ---- levels

void SNpcSkillList::ChgSkillLv(SSkill* skill, int level) {
    if (skill == nullptr) return;
    // The statuses of the old level must go before the level changes; ApplyPassive then puts them
    // on at the new level, if the conditions still hold.
    RemovePassive(skill);
    skill->SetBaseLevel(level);
    ApplyPassive(skill);
}

void SNpcSkillList::ModSkillLExtraLv(unsigned int id, int delta) {
    // Searches with FindSameSubSkill, not FindSkill, so the skill changed need not have exactly
    // this id.
    SSkill* skill = FindSameSubSkill(id);
    if (skill == nullptr) return;
    RemovePassive(skill);
    skill->ModLevel(delta);
    ApplyPassive(skill);
}

// Reads the skill table, so the npc doesn't have to hold the skill.
int SNpcSkillList::GetSkillMainTriggerType(unsigned int id) const {
    const SSkillAttrQueryer row(id);
    return row.IsValid() ? row.GetInt(skill_attr_aitrigger_maintype) : 0;
}

int SNpcSkillList::GetCostValByID(unsigned int id) {
    const SSkill* skill = FindSkill(id);
    return skill != nullptr ? skill->GetTotalCostByNpcIdx(m_Owner) : 0;
}

int SNpcSkillList::GetCostTypeByID(unsigned int id) {
    const SSkill* skill = FindSkill(id);
    return skill != nullptr ? skill->GetCostType() : -1;
}

// ---- skill points and enhancement

void SNpcSkillList::ModSkillPoint(int delta) {
    if (delta == 0) return;
    m_SkillPoints += delta;
    SyncSkillPoint();
}

// An owner without a player has nothing to sync, which counts as success here.
int SNpcSkillList::SyncSkillPoint() {
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return 1;
    uint8_t buf[5];
    SByteWriter(buf, sizeof buf).U8(kSkillMsgPoint).Put(m_SkillPoints);
    return SSendMsgToPlayer(player, buf, sizeof buf, 0) ? 1 : 0;
}

int SNpcSkillList::Enhance(unsigned int id, int slot) {
    SSkill* skill = FindSkill(id);
    if (m_SkillPoints < 1 || OwnerPlayer() == nullptr || skill == nullptr || skill->IsEnanceMainSkill() == 0)
        return 0;
    // The points must cover the slot's cost: a cheaper check would let them go negative.
    const int cost = skill->GetEnhanceCost(slot);
    // Points are taken only after the skill accepted the enhancement. With 3 points a slot costing
    // 2 leaves 1, while one costing 4 is refused.
    if (m_SkillPoints < cost || skill->Enhance(m_Owner, slot, true) == 0) return 0;
    ModSkillPoint(-cost);
    MarkSave(skill);
    return 1;
}

// Enhances without asking for or taking skill points, and without the player and main skill checks
// of Enhance.
int SNpcSkillList::ModEnhance(unsigned int id, int slot) {
    SSkill* skill = FindSkill(id);
    if (skill == nullptr || skill->Enhance(m_Owner, slot, true) == 0) return 0;
    MarkSave(skill);
    return 1;
}

// Gives no points back; DehanceAll is the one that refunds.
int SNpcSkillList::ModDehance(unsigned int id, int slot) {
    SSkill* skill = FindSkill(id);
    if (skill == nullptr) return 0;
    skill->Dehance(m_Owner, slot);
    MarkSave(skill);
    return 1;
}

void SNpcSkillList::DehanceAll() {
    if (OwnerPlayer() == nullptr) return;
    int refund = 0;
    for (auto& [id, s] : m_Skills) {
        if (s->IsEnanceMainSkill() == 0) continue;
        // Added up before ChgEnhance clears the slots, as the cost can't be told afterwards. Slots
        // 0 and 2 at costs 1 and 3 refund 4.
        int sum = 0;
        for (int i = 0; i < kEnhanceSlots; ++i)
            if (s->IsEnhanced(i) != 0) sum += s->GetEnhanceCost(i);
        if (sum == 0) continue;
        s->ChgEnhance(m_Owner, 0);
        refund += sum;
    }
    // Paid back once after the loop, so the client gets one message, or none when nothing was
    // enhanced.
    ModSkillPoint(refund);
    MarkSave(nullptr, true);
}

// Sets the same state on each skill, moving no points and marking nothing for saving.
void SNpcSkillList::ChgAllEnance(int state) {
    for (auto& [id, s] : m_Skills) s->ChgEnhance(m_Owner, state);
}

// ---- passive skills and effect groups

void SNpcSkillList::RefreshSkillPassive(SSkill* skill) {
    // Takes the statuses off and tests the conditions anew, so a skill that no longer qualifies
    // ends without them and one that now does gets them.
    if (skill == nullptr || skill->GetStyle() != kStylePassive) return;
    RemovePassive(skill);
    ApplyPassive(skill);
}

void SNpcSkillList::OnSkillCondChg() {
    for (auto& [id, s] : m_Skills) RefreshSkillPassive(s);
}

void SNpcSkillList::MarkGrpDirtyFlag(const SSkill* skill) {
    const int g = skill->GetEffectGroup();
    // Groups count from 1 and the array from 0; a skill outside the range belongs to no group.
    if (g >= 1 && g <= int(kSkillEffectGroupNum)) m_EffectGroups[g - 1].dirty = 1;
}

// Refreshes at most one dirty group per call and looks at no more than kSkillEffectGroupScan
// entries, which spreads the work over calls. The cursor is kept and moved on before the refresh,
// so the next call starts at the following group and a busy one can't starve the rest.
void SNpcSkillList::ActiveEffectGroup() {
    for (uint32_t n = 0; n < kSkillEffectGroupScan; ++n) {
        if (m_EffectCursor > kSkillEffectGroupNum - 1) m_EffectCursor = 0;
        const uint16_t at = m_EffectCursor++;
        if (m_EffectGroups[at].dirty == 0) continue;
        RefreshGrpSkillEffect(at + 1u);
        m_EffectGroups[at].dirty = 0;
        return;
    }
}

void SNpcSkillList::RefreshGrpSkillEffect(unsigned int group) {
    SNpc* owner = Owner();
    const SSkillEfGrpCfg* table = SGetSkillEfGrpCfgSet();
    if (owner == nullptr || group < 1 || group > kSkillEffectGroupNum || table == nullptr ||
        int(group) > table->GetRowNum())
        return;
    const int row = int(group) - 1;
    SEffectGroup& entry = m_EffectGroups[row];
    const auto add = [&](int col, int level) {
        const int status = table->GetInt(row, col);
        if (status > 0)
            owner->GetStatusList().AddStatus(m_Owner, uint32_t(status), uint32_t(level), 0, 0, 0, nullptr, 0,
                                             0, -2);
    };
    // Leaving the old level is itself a status from the table, added with the level stored by the
    // last refresh. It must run before entry.level is overwritten below.
    add(skilleffectgrp_statusdetach, entry.level);
    int level = 0;
    for (auto& [id, s] : m_Skills)
        if (s->GetEffectGroup() == int(group)) level = std::max(level, s->GetBaseLevel());
    // The group's level is the highest base level among its skills: 3 and 7 give 7, no skill left
    // gives 0. It is kept for the next detach.
    entry.level = uint16_t(level);
    add(skilleffectgrp_statusattach, level);
}

void SNpcSkillList::Active() {
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return;
    for (auto& [id, s] : m_Skills) s->SyncAttr(player);
    RefreshPrayRank();
}

void SNpcSkillList::RefreshPrayRank() {
    SPlayer* player = OwnerPlayer();
    // Without a player the dirty mark stays set, so the rank is still worked out once there is
    // one.
    if (m_PrayDirty == 0 || player == nullptr) return;
    int64_t sum = 0;
    for (auto& [id, s] : m_Skills) {
        if (s->GetActStyle() != kActStylePray) continue;
        const int64_t level = s->GetLevel();
        // Integer steps: at level 3, (3 + 1) / 2 is 2, so (2 * 103680 + 103680) * 3 / 43 = 21700.
        // The sum is 64-bit and capped after each skill at the largest 32-bit value.
        sum += ((level + 1) / 2 * 103680 + 103680) * level / 43;
        if (sum > 2147483647) sum = 2147483647;
    }
    const SPlayerCfg* cfg = SGetPlayerCfg();
    // The exponent is configured in hundredths, so 50 means 0.5.
    const float e =
        cfg != nullptr ? float(cfg->GetInt(kPlayerCommonVar, kPlayerCommonPrayLevelP)) / 100.0f : 0.0f;
    const int32_t rank = int32_t(g_MathUtility.Pow(double(sum), double(e)));
    player->SetPrayRank(rank);
    m_PrayDirty = 0;
}

// ---- modifiers

void SNpcSkillList::ModTheatScale(unsigned int id, int delta) {
    // The modifiers from here on differ in the SSkill call they hand to WithSkill. They neither
    // send a message nor mark the list for saving themselves; on flags arrive as int, and any
    // nonzero value switches on.
    WithSkill(id, [&](SSkill& s) { s.ModTheatScale(delta); });
}
void SNpcSkillList::ModTheat(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModTheat(delta); });
}
void SNpcSkillList::ModSkillProf(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModProfecency(delta); });
}
void SNpcSkillList::ChgStrengthCost(unsigned int id, int cost) {
    WithSkill(id, [&](SSkill& s) { s.ChgCostStringth(cost); });
}
void SNpcSkillList::ModStrengthCost(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModCostStrength(delta); });
}
void SNpcSkillList::ModIntteruptCond(unsigned int id, int bits, int on) {
    WithSkill(id, [&](SSkill& s) { s.ModIntteruptCond(uint32_t(bits), on != 0); });
}
void SNpcSkillList::ModChgDirFlag(unsigned int id, int bits, int on) {
    WithSkill(id, [&](SSkill& s) { s.ModChgDirFlag(uint32_t(bits), on != 0); });
}
void SNpcSkillList::ModExtraFlags(unsigned int id, int bits, int on) {
    WithSkill(id, [&](SSkill& s) { s.ModEnhanceFlags(uint32_t(bits), on != 0); });
}
void SNpcSkillList::ModExtraContiLimitTime(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModEnhanceContiLimitTime(delta); });
}
void SNpcSkillList::ModExtraAtkHurtAway(unsigned int id, int dist, int height, int third, int airRate) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraHurtaway(dist, height, third, airRate); });
}
void SNpcSkillList::ModTriggerFlag(unsigned int id, int bit, int on) {
    WithSkill(id, [&](SSkill& s) { s.EnableTrigger(uint32_t(bit), on != 0); });
}
void SNpcSkillList::ModExtraAtkHurtDist(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraHurtDist(delta); });
}
void SNpcSkillList::ModExtraCastTimeScale(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraCastTimeScale(delta); });
}
void SNpcSkillList::ModExtraChgEnvV(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraChgEnvV(delta); });
}
void SNpcSkillList::ModExtraContiLv(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraContiLv(delta); });
}
void SNpcSkillList::ModExtraAtkMinistumTime(unsigned int id, int ms) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraAtkMinistumTime(ms); });
}
void SNpcSkillList::ModExtraAtkAngle(unsigned int id, int degrees) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraAtkAngle(degrees); });
}
void SNpcSkillList::ModExtraAtkRadius(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraAtkRadius(delta); });
}
void SNpcSkillList::ModExtraAtkWidth(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraAtkWidth(delta); });
}
void SNpcSkillList::ModExtraMinistunRist(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraMinistunRist(delta); });
}
void SNpcSkillList::ModExtraMinistun(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ModExtraMinistun(delta); });
}
void SNpcSkillList::EnhanceSummonSkill(unsigned int id, int bit, int on) {
    WithSkill(id, [&](SSkill& s) { s.EnhanceSummonSkill(uint32_t(bit), on != 0); });
}
void SNpcSkillList::ChgSummonID(unsigned int id, int summonId) {
    WithSkill(id, [&](SSkill& s) { s.ChgSummonId(uint32_t(summonId)); });
}
// Callers give the value first and the damage kind second, while the skill takes the kind first;
// the two methods after this one swap them as well.
void SNpcSkillList::ChgDamageValPByID(unsigned int id, int percent, int damageKind) {
    WithSkill(id, [&](SSkill& s) { s.ChgExtraDamageVP(damageKind, percent); });
}
void SNpcSkillList::ChgDamageValByID(unsigned int id, int value, int damageKind) {
    WithSkill(id, [&](SSkill& s) { s.ChgExtraDamageV(damageKind, value); });
}
void SNpcSkillList::ChgDamageNpcPByID(unsigned int id, int percent, int damageKind) {
    WithSkill(id, [&](SSkill& s) { s.ChgExtraDamageP(damageKind, percent); });
}
void SNpcSkillList::ChgExplodePByID(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ChgExtraExplodeDamage(delta); });
}
void SNpcSkillList::ChgExplodeProbByID(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ChgExtraExplodeProb(delta); });
}
void SNpcSkillList::ChgTargetExtraIncosStatus(unsigned int id, int statusId, int probDelta) {
    WithSkill(id, [&](SSkill& s) { s.ChgTargetExtraIncosStatus(statusId, probDelta); });
}
void SNpcSkillList::ChgSelfExtraIncosStatus(unsigned int id, int statusId, int probDelta) {
    WithSkill(id, [&](SSkill& s) { s.ChgSelfExtraIncosStatus(statusId, probDelta); });
}
void SNpcSkillList::ChgCostPByID(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ChgCostPExtra(delta); });
}
void SNpcSkillList::ChgCostByID(unsigned int id, int delta) {
    WithSkill(id, [&](SSkill& s) { s.ChgCostValExtra(delta); });
}
void SNpcSkillList::ChgCDByID(unsigned int id, int ms) {
    WithSkill(id, [&](SSkill& s) { s.ChgCoolDown(ms); });
}

// ---- client messages: only player bodies get them; a sender that sends nothing returns 0

int SNpcSkillList::SendCDOpe(unsigned int id, int ms) {
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return 0;
    // One byte of message number, two of id, one of operation and four of time make 8; the clear
    // message below ends after the operation, at 4.
    uint8_t buf[8];
    SByteWriter(buf, sizeof buf).U8(kSkillMsgOp).U16(uint16_t(id)).U8(uint8_t(s2c_skill_op_cd)).I32(ms);
    return SSendMsgToPlayer(player, buf, sizeof buf, 0) ? 1 : 0;
}

int SNpcSkillList::SendCCDOpe(unsigned int id) {
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return 0;
    uint8_t buf[4];
    SByteWriter(buf, sizeof buf).U8(kSkillMsgOp).U16(uint16_t(id)).U8(uint8_t(s2c_skill_op_clear_cd));
    return SSendMsgToPlayer(player, buf, sizeof buf, 0) ? 1 : 0;
}

int SNpcSkillList::SendAllSkill() {
    // An empty list has nothing to send and counts as done, even without a player.
    if (m_Skills.empty()) return 1;
    const int32_t player = OwnerPlayerIndex();
    if (player < 0) return 0;
    // 5 bytes of header, the message number and the points, then 9 per skill: 3 skills send 32
    // bytes, as only the written part goes out.
    uint8_t buf[5 + kAllSkillRecord * kNpcSkillMax];
    SByteWriter p(buf, sizeof buf);
    p.U8(kSkillMsgAll).U32(uint32_t(m_SkillPoints));
    uint32_t n = 0;
    for (auto& [id, s] : m_Skills) {
        // The buffer has room for kNpcSkillMax records, so a longer list is cut here.
        if (n++ == kNpcSkillMax) break;
        // Level, status and enhance state get one byte each, so they must stay within 255 to
        // arrive whole.
        p.U16(uint16_t(id)).U8(uint8_t(s->GetBaseLevel())).U8(uint8_t(s->GetStatus()));
        p.U8(uint8_t(s->GetEnhanceState())).Put(s->GetLeftCDTime());
    }
    return SSendMsgToPlayer(player, buf, uint32_t(p.Pos()), 0) ? 1 : 0;
}

// Goes out as a client call by name, not as a skill message. The index is tested first, so no call
// is made for an npc without a player.
int SNpcSkillList::SendAddSkill(unsigned int id, int status) {
    const int32_t player = OwnerPlayerIndex();
    return player >= 0 && SSendClientCall(player, "AddSkill", uint32_t(id), uint32_t(status)) ? 1 : 0;
}

int SNpcSkillList::SendRemoveSkill(unsigned int id) {
    const int32_t player = OwnerPlayerIndex();
    return player >= 0 && SSendClientCall(player, "RmvSkill", uint32_t(id)) ? 1 : 0;
}
