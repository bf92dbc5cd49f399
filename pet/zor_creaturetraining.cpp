// Training apart from study: skill extraction and up-mix. The owner's requests check and pay,
// then put a fixed status on the owner's actor whose script changes the pet (SCreature's
// DoExtractSkill and DoUpmix). Items are taken only when that actor is there to get the status.
#include <algorithm>
#include <vector>

#include "actor/zor_npc.h"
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
#include "player/zor_wplayersvruistate.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "skill/zor_skillmgr.h"

namespace {

constexpr uint32_t kFitRaiseStatus = 2673;
constexpr uint32_t kExtractStatus = 2674;
constexpr int32_t kCateLowSkill = 16;
constexpr int32_t kCateHighSkill = 17;
constexpr int32_t kExtractCostReason = 18;
constexpr int32_t kItemDestroyReason = 191;
constexpr int32_t kUpmixRemoveReason = 198;
constexpr SCommonLogEvent kUpmixLog = 201;
constexpr int32_t kBagRoom = 0;

}  // namespace

int32_t SCreature::IsExtractSkill(int32_t category) const {
    for (uint32_t id : m_DescSkills) {
        if (SSkillMgr::IsCate(id, category)) return 1;
    }
    return 0;
}

uint32_t SCreature::DoExtractSkill(int32_t category) {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < GetDescSkillCnt(); ++i) {
        if (SSkillMgr::IsCate(m_DescSkills[size_t(i)], category)) slots.push_back(i);
    }
    if (slots.empty()) return 0;
    const int32_t r = SLogicRand(1000);
    const bool byChance = (category == kCateLowSkill && r <= SCreatureCommonVar(kCrtExtractLowSkillPro)) ||
                          (category == kCateHighSkill && r <= SCreatureCommonVar(kCrtExtractHighSkillPro)) ||
                          (category != kCateLowSkill && category != kCateHighSkill && r == 0);
    uint32_t id = 0;
    if (byChance) {
        id = m_DescSkills[size_t(slots[size_t(SLogicRand(int32_t(slots.size())))])];
    } else {
        const int32_t s = SLogicRand(kCrtSkillSlots);
        if (s < GetDescSkillCnt() && SSkillMgr::IsCate(m_DescSkills[size_t(s)], category)) id = m_DescSkills[size_t(s)];
    }
    if (id != 0 && category == kCateHighSkill && ChkIsOriginalSkill(id)) id = 0;
    return id != 0 && RmvSkill(id) != 0 ? id : 0;
}

int32_t SCreature::GetUpMixPro() const {
    const int32_t fit = GetFit();
    return fit >= 0 && fit < 10 ? SCreatureCfgInt(kCrtFitLv, kCrtFitUpdate0 + fit) : 0;
}

int32_t SCreature::GetSvrUpMixPro() const {
    const int32_t fit = GetFit();
    return fit >= 0 && fit < 10 ? GetUpMixPro() + SCreatureCfgInt(kCrtFitLv, kCrtFitUpdateAdd0 + fit) : 0;
}

int32_t SCreature::GetUpMixDegrade() const {
    const int32_t fit = GetFit();
    if (fit < 1) return 0;
    for (int32_t n = 0; n < 4; ++n) {
        if (fit <= SCreatureCfgInt(kCrtFitFaild, kCrtFitFaildRange0 + n))
            return SCreatureCfgInt(kCrtFitFaild, kCrtFitFaildDegrade0 + n);
    }
    return 0;
}

int32_t SCreature::DoUpmix() {
    const bool ok = SLogicRand(100) <= GetSvrUpMixPro();
    SetUnaryAttr(creature_ua_fit, ok ? GetFit() + 1 : GetUpMixDegrade());
    SPlayer* owner = Owner();
    if (owner != nullptr && GetFit() >= SCreatureCommonVar(kCrtLogUpmixNeed) && CanRecordLog()) {
        if (ILogicLoger* log = SGetLoger()) {
            const SLUUID role(owner->GetUUIDStr()), pet(m_UUID);
            log->CommonLog(kUpmixLog, &role, &pet, nullptr, GetTemplateID(), GetFit(),
                           GetTemplateStrVal(kCrtAttrName, 0), 0, owner->GetDataSvr());
        }
    }
    if (owner != nullptr) SSendClientCall(owner->GetIndex(), "UpMixFsh", m_Id);
    return ok ? 1 : 0;
}

void SCreatureList::ReqExtractSkill(uint32_t petId, int32_t category) {
    SPlayer* player = GetBelongPlayer();
    SCreature* pet = SearchID(petId);
    if (player == nullptr || pet == nullptr) return;
    if (pet->HasExpiry()) return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_timelimit);
    SPlayerItemList& items = player->GetItemList();
    const SItem* item = items.FindUnlockedInItemBoxByDescItem(SCreatureMgr::GetExtractSkillItem(category));
    if (item == nullptr) return;
    if (items.GetRoomSize(kBagRoom, item_roomsize_emptysize) < 1)
        return SWorldSendCreatureMsg(m_PlayerIndex, creature_str_nobagroom);
    if (OwnerNpc() == nullptr || !items.RemoveCount(item->GetID(), 1, kExtractCostReason, kItemDestroyReason, 0))
        return;
    AutoDeactiveSelCreature();
    AddStatusToOwner(kExtractStatus, uint32_t(category));
    AutoActiveSelCreature();
    m_Activity.MarkRefDirtyFlag(1, 0);
    pet->ChgSpecialFlag(creature_sflag_fightdirty, 1);
}

int32_t SCreatureList::CalcUpmixCost(int32_t i) const {
    const SCreature* pet = GetCreatureByIdx(i);
    return pet != nullptr ? std::max(0, pet->GetTemplateIntVal(kCrtAttrUpmixCost, 0)) : 0;
}

int32_t SCreatureList::ChkUpMix(int32_t i1, int32_t i2) const {
    const SPlayer* player = GetBelongPlayer();
    if (player == nullptr || i1 == i2) return creature_upmix_error_faild;
    const SCreature* a = GetCreatureByIdx(i1);
    const SCreature* b = GetCreatureByIdx(i2);
    if (a == nullptr || b == nullptr) return creature_upmix_error_less_creature;
    for (int32_t s = 0; s < kCrtEquipSlots; ++s) {
        if (b->GetEquip(s) != -1) return creature_upmix_error_faild;
    }
    if (a->HasExpiry() || b->HasExpiry()) return creature_upmix_error_presettimer;
    if (!ChkMoney(CalcUpmixCost(i1))) return creature_upmix_error_less_money;
    if (a->GetTemplateIntVal(kCrtAttrUseLv, 0) > b->GetTemplateIntVal(kCrtAttrUseLv, 0))
        return creature_upmix_error_more_uselv;
    if (a->GetFit() >= b->GetGenius()) return creature_upmix_error_less_genius;
    return creature_upmix_error_no;
}

int32_t SCreatureList::DoUpmix(int32_t i1, int32_t i2) {
    if (GetBelongPlayer() == nullptr || OwnerNpc() == nullptr) return creature_upmix_error_faild;
    if (const int32_t code = ChkUpMix(i1, i2); code != creature_upmix_error_no) return code;
    const uint32_t target = GetCreatureByIdx(i1)->GetId();
    if (!CostMoney(CalcUpmixCost(i1)) || RemoveByIdx(i2, kUpmixRemoveReason) == 0) return creature_upmix_error_faild;
    const uint32_t kept = m_CurSelCrtId;
    ChoiceCreature(target);
    AutoDeactiveSelCreature();
    AddStatusToOwner(kFitRaiseStatus);
    AutoActiveSelCreature();
    ChoiceCreature(kept);
    return creature_upmix_error_no;
}

void SCreatureList::ReqUpmix(int32_t i1, int32_t i2) {
    SPlayer* player = GetBelongPlayer();
    if (player == nullptr || player->GetSvrUIState().GetCurUIType() != player_svr_ui_creature_openupmix) return;
    SSendClientCall(m_PlayerIndex, "UpmixResult", DoUpmix(i1, i2));
}
