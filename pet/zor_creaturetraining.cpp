// Training apart from study: skill extraction, up-mix, fit raise and reset. The owner's requests
// check and pay, then put a fixed status on the owner's actor whose script changes the pet
// (SCreature's DoExtractSkill, DoUpmix and ResetAttr). Items are taken only when that actor is
// there to get the status.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "item/zor_item.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayersvruistate.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "skill/zor_skillmgr.h"

namespace {

// Both ways to raise a fit end in this status: the up-mix of two pets and the raise by item. A
// change of the id or of what it triggers touches both.
constexpr uint32_t kFitRaiseStatus = 2673;
constexpr uint32_t kExtractStatus = 2674;
// These two categories take their extraction chance from the settings. DoExtractSkill lets other
// categories pass its first draw on a 0 alone.
constexpr int32_t kCateLowSkill = 16;
constexpr int32_t kCateHighSkill = 17;
// The reset status depends on two choices made in ReqResetWith: stone or pearl, and original or
// variation pet. The script side must know all four ids.
constexpr uint32_t kResetStoneStatus = 2671;
constexpr uint32_t kResetPearlStatus = 2672;
constexpr uint32_t kVariationResetStoneStatus = 4432;
constexpr uint32_t kVariationResetPearlStatus = 4433;
constexpr int32_t kResetCostReason = 16;
constexpr int32_t kUpFitCostReason = 17;
constexpr int32_t kExtractCostReason = 18;
// GetUpFitItem pairs bound n with the item column kCrtUpFitItem0 + n, so the settings need this
// many bounds and this many items.
constexpr int32_t kUpFitItemRanges = 3;
// The pet function statistics: an up-mix asked for, a skill extracted, an extraction failed.
constexpr int kUseUpmix = 0;
constexpr int kUseExtractDone = 2;
constexpr int kUseExtractFailed = 3;
constexpr int32_t kItemDestroyReason = 191;
constexpr int32_t kUpmixRemoveReason = 198;
constexpr SCommonLogEvent kUpmixLog = 201;
constexpr SCommonLogEvent kResetLog = 203;
constexpr int32_t kBagRoom = 0;

}  // namespace

int32_t SCreature::IsExtractSkill(int32_t category) const {
    for (uint32_t id : m_DescSkills) {
        if (SSkillMgr::IsCate(id, category)) return 1;
    }
    return 0;
}

// Draws a skill of the category, removes it from the pet and returns its id, or 0 when the draw or
// the removal fails. The member m_SlotCandidates serves as a scratch list and is cleared on entry,
// so nothing may rely on its content between calls.
uint32_t SCreature::DoExtractSkill(int32_t category) {
    std::vector<int32_t>& slots = m_SlotCandidates;
    slots.clear();
    for (int32_t i = 0; i < GetDescSkillCnt(); ++i) {
        // Positions are collected rather than ids, because the fallback in the draw also works on
        // positions in m_DescSkills.
        if (SSkillMgr::IsCate(m_DescSkills[size_t(i)], category)) slots.push_back(i);
    }
    // The skill the draw takes, 0 when it fails.
    const auto draw = [&]() -> uint32_t {
        // Without a matching skill the draw ends here, which also keeps the pick below from asking
        // for a random position in an empty list.
        if (slots.empty()) return 0;
        const int32_t r = SLogicRand(1000);
        // The comparison includes the setting itself: with a setting of 50, the draws 0 to 50
        // pass. A pass picks evenly among the matching skills.
        const bool byChance = (category == kCateLowSkill && r <= SCreatureCommonVar(kCrtExtractLowSkillPro)) ||
                              (category == kCateHighSkill && r <= SCreatureCommonVar(kCrtExtractHighSkillPro)) ||
                              (category != kCateLowSkill && category != kCateHighSkill && r == 0);
        uint32_t id = 0;
        if (byChance) {
            id = m_DescSkills[size_t(slots[size_t(SLogicRand(int32_t(slots.size())))])];
        } else {
            // A failed chance gets a second try over all slot numbers, filled or not. With three
            // skills of which one matches, a single slot number out of kCrtSkillSlots yields a
            // skill. The count is tested first so that an empty slot is never read.
            const int32_t s = SLogicRand(kCrtSkillSlots);
            if (s < GetDescSkillCnt() && SSkillMgr::IsCate(m_DescSkills[size_t(s)], category))
                id = m_DescSkills[size_t(s)];
        }
        // A high skill that ChkIsOriginalSkill accepts turns the whole draw into a failure; there
        // is no redraw.
        return category == kCateHighSkill && ChkIsOriginalSkill(id) ? 0 : id;
    };
    uint32_t id = draw();
    // The id survives only if the skill really left the pet, so the statistic and the caller never
    // see a skill as extracted that the pet still has.
    if (id != 0 && RmvSkill(id) == 0) id = 0;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic())
        stat->CommonCreatureUseFunc(id != 0 ? kUseExtractDone : kUseExtractFailed);
    return id;
}

// The fit selects the column, so fit 0 reads kCrtFitUpdate0 and fit 9 reads the tenth column. The
// range test keeps other fits from reading columns that belong to something else.
int32_t SCreature::GetUpMixPro() const {
    const int32_t fit = GetFit();
    return fit >= 0 && fit < 10 ? SCreatureCfgInt(kCrtFitLv, kCrtFitUpdate0 + fit) : 0;
}

// This is the rate DoUpmix rolls against: the base rate of GetUpMixPro plus a second column for
// the same fit. With 30 in the first and 5 in the second it gives 35.
int32_t SCreature::GetSvrUpMixPro() const {
    const int32_t fit = GetFit();
    return fit >= 0 && fit < 10 ? GetUpMixPro() + SCreatureCfgInt(kCrtFitLv, kCrtFitUpdateAdd0 + fit) : 0;
}

// Gives the fit a pet has after a failed raise, not the amount it loses, since DoUpmix stores the
// result as it is.
int32_t SCreature::GetUpMixDegrade() const {
    const int32_t fit = GetFit();
    if (fit < 1) return 0;
    for (int32_t n = 0; n < 4; ++n) {
        // The bounds are inclusive and must rise, because the first one that fits wins. With
        // bounds 3, 6, 9 and 12, a fit of 6 takes the second result and a fit of 7 the third. A
        // fit above the last bound falls to 0.
        if (fit <= SCreatureCfgInt(kCrtFitFaild, kCrtFitFaildRange0 + n))
            return SCreatureCfgInt(kCrtFitFaild, kCrtFitFaildDegrade0 + n);
    }
    return 0;
}

int32_t SCreature::DoUpmix() {
    const bool ok = SLogicRand(100) <= GetSvrUpMixPro();
    // Both outcomes are worked out from the old fit before it is overwritten. The log below then
    // tests and records the new fit.
    SetUnaryAttr(creature_ua_fit, ok ? GetFit() + 1 : GetUpMixDegrade());
    SPlayer* owner = Owner();
    if (owner != nullptr && GetFit() >= SCreatureCommonVar(kCrtLogUpmixNeed) && CanRecordLog())
        SCommonLog(kUpmixLog, owner->GetUUIDStr(), m_UUID, nullptr, GetTemplateID(), GetFit(),
                   GetTemplateStrVal(kCrtAttrName, 0), 0, owner->GetDataSvr());
    if (owner != nullptr) SSendClientCall(owner->GetIndex(), "UpMixFsh", m_Id);
    return ok ? 1 : 0;
}

// Builds the pet anew in place: it saves what must survive, clears the object, runs Init with the
// same id and template, then lays the saved and the requested values over the fresh ones. Anything
// not saved here is lost at Unit, so a new field that should outlive a reset needs a line before
// and after it.
void SCreature::ResetAttr(int32_t keepCharacter, int32_t keepGrow, int32_t keepManual, int32_t keepSkills, int32_t grow,
                          int32_t p0, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5, int32_t kind,
                          int32_t fitpAdd, int32_t baseExtra, int32_t randomNpc) {
    SPlayer* owner = Owner();
    if (owner == nullptr) return;
    const int32_t character = m_Character, growth = m_Grow, manual = m_ManualSkillIdx;
    const std::vector<uint32_t> skills = m_DescSkills;
    constexpr int32_t kKept[] = {creature_ua_specialflag, creature_ua_level, creature_ua_exp, creature_ua_overdate,
                                 creature_ua_mixtimes};
    int32_t kept[std::size(kKept)];
    for (size_t i = 0; i < std::size(kKept); ++i) kept[i] = m_UnaryAttr[kKept[i]];
    int32_t equip[kCrtEquipSlots];
    std::copy(std::begin(m_Equip), std::end(m_Equip), equip);
    // The text must be a copy, as m_UUID may change below while the old value is still needed to
    // restore it or to remove its score points.
    const std::string oldUuid = m_UUID;
    const int32_t playerIdx = m_PlayerIdx;
    // The pet stays in its list's timer index and keeps its change of form until the end.
    const SCreatureTimerState timer = m_Timer;
    const uint32_t changeEnd = m_ChangeEndTime, changeTemplate = m_ChangeTemplateId,
                   changeNpc = m_ChangeNpcTemplateId;
    const int32_t changeManual = m_ChangeManualSkillIdx;

    Unit(0);
    // A failed Init leaves the pet with its old identity, which also makes the uuid comparison
    // further down skip the removal of the score points.
    if (!Init(m_Id, m_TemplateId, equip)) std::strncpy(m_UUID, oldUuid.c_str(), kUUIDTextSize - 1);
    m_Timer = timer;
    m_PlayerIdx = playerIdx;
    m_ChangeEndTime = changeEnd;
    m_ChangeTemplateId = changeTemplate;
    m_ChangeNpcTemplateId = changeNpc;
    m_ChangeManualSkillIdx = changeManual;
    for (size_t i = 0; i < std::size(kKept); ++i) m_UnaryAttr[kKept[i]] = kept[i];
    if (keepCharacter != 0) m_Character = character;
    // The order sets the priority: a requested growth replaces the rolled one, and keepGrow then
    // replaces both with the growth from before the reset.
    if (grow > 0) m_Grow = grow;
    if (keepGrow != 0) m_Grow = growth;
    // The manual skill is an index, so keeping the skill list also keeps the index that belongs to
    // it.
    if (keepManual != 0 || keepSkills != 0) m_ManualSkillIdx = manual;
    if (keepSkills != 0) m_DescSkills = skills;
    const int32_t p[creature_ca_num] = {p0, p1, p2, p3, p4, p5};
    for (int32_t i = 0; i < creature_ca_num; ++i) {
        // Zero or a negative value means that nothing was requested, and the value from Init
        // stays.
        if (p[i] > 0) m_BaseRandomP[i] = p[i];
    }
    m_Type = kind;
    m_FitpP += fitpAdd;
    m_BaseExtra = baseExtra;
    if (randomNpc != 0) RandomNpcTemplateId(0);
    // The kept attributes were written straight into m_UnaryAttr, not through SetUnaryAttr, so all
    // of them are marked as changed by hand.
    for (int32_t attr = 0; attr < creature_ua_num; ++attr) m_UnaryDirty[attr] = 1;
    Wake();
    // Score points are stored under the uuid. Once the pet has a new one, the entries of the old
    // one would belong to no pet.
    if (oldUuid != m_UUID) {
        for (int32_t i = 0; i < kCrtScoreNum; ++i)
            SDBRmvPoint(GetScoreIdByScoreIdx(i), oldUuid.c_str(), nullptr, 0, owner->GetDataSvr());
    }

    // This has to follow the last change to a base value, or the refreshed attributes would rest
    // on the numbers Init rolled.
    RefreshCompoundAttr();
    SyncResetCreatureAttr(playerIdx);
    if (m_BaseStarP >= SCreatureCfgInt(kCrtLog, kCrtLogResetNeed) && CanRecordLog())
        SCommonLog(kResetLog, owner->GetUUIDStr(), m_UUID, nullptr, GetTemplateID(), m_Type,
                   GetTemplateStrVal(kCrtAttrName, 0), uint32_t(m_BaseStarP), owner->GetDataSvr());
    DoChange(0, 0, 0, 1);
}

void SCreatureList::ReqExtractSkill(uint32_t petId, int32_t category) {
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (player == nullptr || pet == nullptr) return;
    if (pet->HasExpiry()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_timelimit);
    SPlayerItemList& items = player->GetItemList();
    const SItem* item = items.FindUnlockedInItemBoxByDescItem(SCreatureMgr::GetExtractSkillItem(category));
    if (item == nullptr) return;
    // One empty bag slot is demanded before the item is paid, so a full bag costs the player
    // nothing.
    if (items.GetRoomSize(kBagRoom, item_roomsize_emptysize) < 1)
        return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_nobagroom);
    if (OwnerNpc() == nullptr || !items.RemoveCount(item->GetID(), 1, kExtractCostReason, kItemDestroyReason, 0))
        return;
    // The category travels as the status parameter, since the status id is the same for all
    // categories.
    AddTrainingStatus(petId, kExtractStatus, uint32_t(category));
    m_Activity.MarkRefDirtyFlag(1, 0);
    pet->ChgSpecialFlag(creature_sflag_fightdirty, 1);
}

int32_t SCreatureList::CalcUpmixCost(int32_t i) const {
    const SCreature* pet = GetCreatureByIdx(i);
    // The cost is that of the pet being raised. A missing pet costs 0, and a negative table value
    // is lifted to 0 so that it cannot turn the payment into a gain.
    return pet != nullptr ? std::max(0, pet->GetTemplateIntVal(kCrtAttrUpmixCost, 0)) : 0;
}

// Tests whether pet i1 can be raised by using up pet i2. It changes nothing, and the first test
// that fails decides the code the client gets, so the order of the tests is visible to players.
int32_t SCreatureList::ChkUpMix(int32_t i1, int32_t i2) const {
    const SPlayer* player = GetBelongPlayer();
    if (player == nullptr || i1 == i2) return creature_upmix_error_faild;
    const SCreature* a = GetCreatureByIdx(i1);
    const SCreature* b = GetCreatureByIdx(i2);
    if (a == nullptr || b == nullptr) return creature_upmix_error_less_creature;
    for (int32_t s = 0; s < kCrtEquipSlots; ++s) {
        // The second pet is about to be removed, so it may not wear anything; -1 marks an empty
        // slot.
        if (b->GetEquip(s) != -1) return creature_upmix_error_faild;
    }
    if (a->HasExpiry() || b->HasExpiry()) return creature_upmix_error_presettimer;
    if (!ChkMoney(CalcUpmixCost(i1))) return creature_upmix_error_less_money;
    if (a->GetTemplateIntVal(kCrtAttrUseLv, 0) > b->GetTemplateIntVal(kCrtAttrUseLv, 0))
        return creature_upmix_error_more_uselv;
    // The genius of the consumed pet must be above the current fit: a pet of fit 5 needs a partner
    // with genius 6 or more.
    if (a->GetFit() >= b->GetGenius()) return creature_upmix_error_less_genius;
    return creature_upmix_error_no;
}

int32_t SCreatureList::DoUpmix(int32_t i1, int32_t i2) {
    if (GetBelongPlayer() == nullptr || OwnerNpc() == nullptr) return creature_upmix_error_faild;
    if (const int32_t code = ChkUpMix(i1, i2); code != creature_upmix_error_no) return code;
    // The id is taken before the removal, because positions in the list may shift once the second
    // pet is gone.
    const uint32_t target = GetCreatureByIdx(i1)->GetId();
    // The pet is removed only after the money has been taken, since a failed payment ends the
    // condition early.
    if (!CostMoney(CalcUpmixCost(i1)) || RemoveByIdx(i2, kUpmixRemoveReason) == 0) return creature_upmix_error_faild;
    AddTrainingStatus(target, kFitRaiseStatus, 0);
    return creature_upmix_error_no;
}

void SCreatureList::ReqUpmix(int32_t i1, int32_t i2) {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr) return;
    // Counted before the window is checked, so the statistic holds requests, including those
    // refused below.
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonCreatureUseFunc(kUseUpmix);
    if (player->GetSvrUIState().GetCurUIType() != player_svr_ui_creature_openupmix) return;
    SSendClientCall(m_PlayerIndex, "UpmixResult", DoUpmix(i1, i2));
}

// The status carries no pet id, so the pet is made the selected one while the status is added. The
// selection is switched off before the status and on again after it, and the player's own choice
// is put back last.
void SCreatureList::AddTrainingStatus(uint32_t petId, uint32_t statusId, uint32_t p0) {
    const uint32_t kept = m_CurSelCrtId;
    ChoiceCreature(petId);
    AutoDeactiveSelCreature();
    AddStatusToOwner(statusId, p0);
    AutoActiveSelCreature();
    ChoiceCreature(kept);
}

// ---- fit raise

SItem* SCreatureList::GetUpFitItem(uint32_t petId) const {
    const SCreature* pet = SearchID(petId);
    const SCreatureCfg* cfg = SGetCreatureCfg();
    if (pet == nullptr || cfg == nullptr) return nullptr;
    for (int32_t n = 0; n < kUpFitItemRanges; ++n) {
        // The bounds are exclusive here: with 3, 6 and 9, a fit of 2 takes the first item, a fit
        // of 3 the second, and a fit of 9 has no item.
        if (pet->GetFit() < cfg->GetUpFitUseItemRange(n)) return SCreatureMgr::GetCfgDescItem(kCrtUpFit, kCrtUpFitItem0 + n);
    }
    return nullptr;
}

void SCreatureList::ReqUpFitByItem(uint32_t petId) {
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (player == nullptr || pet == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    const SItem* item = items.FindUnlockedInItemBoxByDescItem(GetUpFitItem(petId));
    if (item == nullptr) return;
    // A negative setting becomes 0 before the cast, which would otherwise make a huge status id of
    // it.
    AddStatusToOwner(uint32_t(std::max(0, SPlayerCommonVar(kPlayerCommonCreatureUpdateBuff))));
    if (pet->HasExpiry()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_timelimit);
    pet->ChgSpecialFlag(creature_sflag_recordlog, 1);
    if (OwnerNpc() == nullptr || !items.RemoveCount(item->GetID(), 1, kUpFitCostReason, kItemDestroyReason, 0))
        return;
    AddTrainingStatus(petId, kFitRaiseStatus, 0);
}

// ---- reset

SItem* SCreatureList::ResetItemOf(uint32_t petId, bool byIB) const {
    const SCreature* pet = SearchID(petId);
    if (pet == nullptr) return nullptr;
    if (pet->IsOriginal() != 0)
        return SCreatureMgr::GetCfgDescItem(kCrtReset, byIB ? kCrtBaseResetPearl : kCrtBaseResetStone);
    if (pet->IsVariation(1))
        return SCreatureMgr::GetCfgDescItem(kCrtReset, byIB ? kCrtHighResetPearl : kCrtHighResetStone);
    return nullptr;
}

void SCreatureList::ReqResetWith(uint32_t petId, int32_t keepSkills, bool byIB) {
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (player == nullptr || pet == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    const SItem* stone = items.FindUnlockedInItemBoxByDescItem(ResetItemOf(petId, byIB));
    // The lock item is looked up only when the skills are to be kept. Both items must be found
    // before either is taken.
    const SItem* lock = keepSkills != 0 ? items.FindUnlockedInItemBoxByDescItem(SCreatureMgr::GetLockSkillItem())
                                        : nullptr;
    if (stone == nullptr || (keepSkills != 0 && lock == nullptr)) return;
    AddStatusToOwner(uint32_t(std::max(0, SPlayerCommonVar(kPlayerCommonCreatureReviveBuff))));
    if (pet->HasExpiry()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_timelimit);
    const bool original = pet->IsOriginal() != 0;
    if (!original && !pet->IsVariation(1)) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_resetkind);
    if (byIB) pet->ChgSpecialFlag(creature_sflag_recordlog, 1);
    if (OwnerNpc() == nullptr) return;
    if (!items.RemoveCount(stone->GetID(), 1, kResetCostReason, kItemDestroyReason, 0)) return;
    if (lock != nullptr && !items.RemoveCount(lock->GetID(), 1, kResetCostReason, kItemDestroyReason, 0)) return;
    // For example, an original pet reset with a pearl gets 2672, and a variation reset with a
    // stone gets 4432. The parameter next to it is 1 when the skills are kept, whatever nonzero
    // value came in.
    const uint32_t status = original ? (byIB ? kResetPearlStatus : kResetStoneStatus)
                                     : (byIB ? kVariationResetPearlStatus : kVariationResetStoneStatus);
    AddTrainingStatus(petId, status, uint32_t(keepSkills != 0 ? 1 : 0));
    m_Activity.MarkRefDirtyFlag(1, 0);
    pet->ChgSpecialFlag(creature_sflag_fightdirty, 1);
}
