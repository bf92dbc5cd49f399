// The pet list's guard slots: sending pets out and taking them in per category, the automatic
// choice, map entry and exit, what the guard pet lends its owner, the pet skill cooldown, the guard
// type and the guard pet's equipment.
#include <algorithm>

#include "actor/zor_npc.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr uint32_t kMapForbidCreature = 1024;  // map_special_forbid_use_creature
constexpr int32_t kSocietyTooFast = 2;
constexpr uint32_t kUIChgGuardType = 16;  // player_svr_ui_creature_chgguardtype
constexpr int32_t kPayReasonGuardType = 127;
constexpr int32_t kStatMoneySpent = 36;
constexpr int32_t kEquipSubTypeCreature = 4;

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

void SCreatureList::AddStatusToOwner(uint32_t statusId, uint32_t p0) const {
    if (SNpc* body = OwnerNpc(); body != nullptr && statusId > 0)
        body->GetStatusList().AddStatus(body->GetIndex(), statusId, p0, 0, 0, 0, nullptr, 0, 0,
                                        kStatusPersistKeep);
}

void SCreatureList::RmvStatusOfOwner(uint32_t statusId) const {
    if (SNpc* body = OwnerNpc(); body != nullptr && statusId > 0)
        body->GetStatusList().RmvStatusByTemplateID(statusId, 1);
}

void SCreatureList::AddGuardStatus(int32_t category) const {
    if (InCate(category))
        AddStatusToOwner(uint32_t(SCreatureCommonVar(category == 0 ? kCrtGuardStatus : kCrtSoulStatus)));
}

void SCreatureList::RmvGuardStatus(int32_t category) const {
    if (InCate(category))
        RmvStatusOfOwner(uint32_t(SCreatureCommonVar(category == 0 ? kCrtGuardStatus : kCrtSoulStatus)));
}

void SCreatureList::AddSpiritEffectStatus() const {
    AddStatusToOwner(m_SpiritEffectStatus);
}

void SCreatureList::RmvSpiritEffectStatus() const {
    RmvStatusOfOwner(m_SpiritEffectStatus);
}

// The spirit status belongs to the guard state of category 0. In any other state the field alone
// changes, and the next switch to guard puts the new status on. Id 0 and the current id change
// nothing.
void SCreatureList::ChgSpiritEffectStatus(uint32_t statusId) {
    if (statusId == 0 || statusId == m_SpiritEffectStatus) return;
    const bool guarding = m_Guard[0].m_State == creature_state_guard && GetCurGuardCreture(0, 1) != nullptr;
    // RmvSpiritEffectStatus reads m_SpiritEffectStatus, so the old status has to come off before
    // the field is overwritten.
    if (guarding) RmvSpiritEffectStatus();
    m_SpiritEffectStatus = statusId;
    if (guarding) AddSpiritEffectStatus();
    SetDirtyFlag();
}

// With onlyOut 0 a pet that is taken in counts too; otherwise the pet's own state attribute
// decides, not the slot's m_State. An empty slot holds id 0, which SearchID answers with null.
SCreature* SCreatureList::GetCurGuardCreture(int32_t category, int32_t onlyOut) const {
    if (!InCate(category)) return nullptr;
    SCreature* pet = SearchID(m_Guard[category].m_ActiveCrtId);
    if (pet == nullptr) return nullptr;
    return onlyOut == 0 || pet->GetUnaryAttr(creature_ua_state) != creature_state_null ? pet : nullptr;
}

int32_t SCreatureList::GetCurGuardCretureIdx(int32_t category) const {
    if (!InCate(category) || m_Guard[category].m_ActiveCrtId == 0) return -1;
    const int32_t at = FindSame(m_Guard[category].m_ActiveCrtId);
    return at < GetCreatureCnt() ? at : -1;
}

SNpc* SCreatureList::GetCurGuardCrtNpc(int32_t category) const {
    const SCreature* pet = GetCurGuardCreture(category, 1);
    return pet != nullptr ? pet->GetSelfNpc() : nullptr;
}

int32_t SCreatureList::CanActive() const {
    const SNpc* body = OwnerNpc();
    const SMap* map = body != nullptr ? body->GetMap() : nullptr;
    return map != nullptr && map->HaveSpecialFlagBit(kMapForbidCreature) == 0 ? 1 : 0;
}

// Records pet and state and tells the client; the pet itself must have been switched before. The
// replaced state moves to m_PrevState, so a pet going from guard to 0 leaves guard there for
// ActiveCreatureByCate to restore.
void SCreatureList::SendCurGuardCreature(uint32_t id, int32_t state, int32_t category) {
    if (!InCate(category)) return;
    SCrtGuardSlot& slot = m_Guard[category];
    slot.m_PrevState = slot.m_State;
    slot.m_ActiveCrtId = id;
    slot.m_State = state;
    SSendClientCall(m_PlayerIndex, "ChgSelCrt", id, state, category);
}

// Category 0 takes any state except soul. Category 1 refuses guard and view, needs an owner body
// with a GetTransCnt of at least 1, and refuses the pet that sits in slot 0.
int32_t SCreatureList::ChkCanSwitchState(uint32_t id, int32_t state, int32_t category) const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr || SearchID(id) == nullptr) return 0;
    if (category == 0) return state != creature_state_soul ? 1 : 0;
    const SNpc* body = player->GetNpc();
    if (body == nullptr || body->GetTransCnt() < 1) return 0;
    if (state == creature_state_guard || state == creature_state_view) return 0;
    return m_Guard[0].m_ActiveCrtId != id ? 1 : 0;
}

// A refusal sends the slot back unchanged, which corrects a client that already shows its own
// choice. 0 is also the answer when the pet already has the wanted state; then nothing is
// refreshed or marked for saving.
int32_t SCreatureList::SwitchGuardState(uint32_t id, int32_t state, int32_t category) {
    if (!InCate(category)) return 0;
    if (ChkCanSwitchState(id, state, category) == 0) {
        SSendClientCall(m_PlayerIndex, "ChgSelCrt", m_Guard[category].m_ActiveCrtId,
                        m_Guard[category].m_State, category);
        return 0;
    }
    SCreature* pet = SearchID(id);
    if (pet == nullptr) return 0;
    // Flips between the two categories, 0 and 1. A pet found in the other slot makes the slots
    // trade places. ChkCanSwitchState refuses category 1 for a pet in slot 0, so the trade runs
    // just for a pet moving from slot 1 to slot 0.
    const int32_t other = 1 - category;
    const int32_t result = m_Guard[other].m_ActiveCrtId == id ? DoChangeSwitchState(pet, state, category)
                                                              : DoNormalSwitchState(pet, state, category);
    if (result != 0) {
        if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetItemList().OnEquipChanged(1, 0);
        SetDirtyFlag();
    }
    return result;
}

// cameOut is false when a pet that is already out changes its state, so the guard status is not
// added a second time. The spirit status goes on with guard and comes off in view or soul;
// category 1 does not touch it.
void SCreatureList::AddStatusOfState(int32_t state, int32_t category, bool cameOut) const {
    if (state == creature_state_guard) {
        if (cameOut) AddGuardStatus(category);
        if (category == 0) AddSpiritEffectStatus();
    } else if (state == creature_state_view || state == creature_state_soul) {
        if (cameOut) AddGuardStatus(category);
        if (category == 0) RmvSpiritEffectStatus();
    }
}

int32_t SCreatureList::DoNormalSwitchState(SCreature* pet, int32_t state, int32_t category) {
    SCrtGuardSlot& slot = m_Guard[category];
    const bool active = slot.m_ActiveCrtId == pet->GetId();
    // The pet now in the slot is found through the slot's id, so it is taken in before
    // SendCurGuardCreature writes the new id below.
    if (!active) {
        SetCurCrtNotGuardState(category, 0);
    } else if (pet->GetUnaryAttr(creature_ua_state) == state) {
        return 0;
    }
    const int32_t before = pet->GetUnaryAttr(creature_ua_state);
    pet->SwitchGuardState(state);
    const int32_t now = pet->GetUnaryAttr(creature_ua_state);
    const bool cameOut = before == creature_state_null || !active;
    if (now == creature_state_null) {
        // Refused, or taken in: the slot keeps the pet with state 0.
        SetCurCrtNotGuardState(category, 0);
    } else {
        AddStatusOfState(now, category, cameOut);
    }
    SendCurGuardCreature(pet->GetId(), now, category);
    // Taking a pet in removes its skills, which the other category's pet may share.
    if (const SCreature* out = GetCurGuardCreture(1 - category, 1)) out->ReAddDescSkillToPlayer();
    return 1;
}

// Swaps the two slots. With pet 5 in slot 0 as guard and pet 7 in slot 1 as soul, a request for 7
// as guard in slot 0 takes both in, sends 7 out there, then gives 5 the soul state in slot 1. If
// slot 0 was empty, slot 1 ends up with id 0.
int32_t SCreatureList::DoChangeSwitchState(SCreature* pet, int32_t state, int32_t category) {
    const int32_t from = 1 - category;
    SCreature* former = SearchID(m_Guard[category].m_ActiveCrtId);
    // The displaced pet inherits the state the moving pet had in its old slot. It is read here
    // because taking the pet in resets it.
    const int32_t formerState = pet->GetUnaryAttr(creature_ua_state);
    SetCurCrtNotGuardState(from, 0);
    SetCurCrtNotGuardState(category, 0);
    pet->SwitchGuardState(state);
    const int32_t now = pet->GetUnaryAttr(creature_ua_state);
    if (now != creature_state_null) AddStatusOfState(now, category, true);
    SendCurGuardCreature(pet->GetId(), now, category);
    if (former == nullptr || former == pet) {
        SendCurGuardCreature(0, 0, from);
        return 1;
    }
    former->SwitchGuardState(formerState);
    const int32_t formerNow = former->GetUnaryAttr(creature_ua_state);
    if (formerNow != creature_state_null) AddStatusOfState(formerNow, from, true);
    SendCurGuardCreature(former->GetId(), formerNow, from);
    return 1;
}

// Takes the slot's pet in without sending the slot to the client. The id stays unless forget is
// set. If the pet is already in, m_PrevState is left alone, so a second call does not lose the
// state to come back to.
void SCreatureList::SetCurCrtNotGuardState(int32_t category, int32_t forget) {
    if (!InCate(category)) return;
    SCrtGuardSlot& slot = m_Guard[category];
    SCreature* pet = GetCurGuardCreture(category, 1);
    if (pet != nullptr) {
        RmvGuardStatus(category);
        if (category == 0) RmvSpiritEffectStatus();
        const int32_t before = pet->GetUnaryAttr(creature_ua_state);
        pet->SwitchGuardState(creature_state_null);
        slot.m_PrevState = before;
        slot.m_State = 0;
    }
    if (forget != 0) slot.m_ActiveCrtId = 0;
}

void SCreatureList::ActiveCreatureByCate(int32_t category) {
    if (InCate(category))
        SwitchGuardState(m_Guard[category].m_ActiveCrtId, m_Guard[category].m_PrevState, category);
}

void SCreatureList::ReqSwitchGuardState(uint32_t id, int32_t state, int32_t category) {
    if (!InCate(category)) return;
    if (!ChkOpTime()) {
        SWorldSendSocietyMsg(m_PlayerIndex, kSocietyTooFast, 0);
        SSendClientCall(m_PlayerIndex, "ChgSelCrt", m_Guard[category].m_ActiveCrtId,
                        m_Guard[category].m_State, category);
        return;
    }
    if (state != 0 && CanActive() == 0) return;
    int32_t use = state;
    // Replacing a pet that is out keeps the slot's state: with pet 5 out in view, a request for
    // pet 7 as guard sends 7 out in view.
    if (m_Guard[category].m_ActiveCrtId != id && m_Guard[category].m_State != 0)
        use = m_Guard[category].m_State;
    if (SwitchGuardState(id, use, category) != 0 && category == 1 && state != 0)
        AddStatusToOwner(uint32_t(SPlayerCommonVar(kPlayerBuffCreatureSoul)));
}

// Unsigned subtraction keeps the interval right when the millisecond counter wraps: from
// 4294967290 to 4 it gives 10. A refused try does not move m_LastOpTime, so repeated requests do
// not lengthen the wait. 0 means no request yet.
bool SCreatureList::ChkOpTime() {
    const uint32_t now = SGetMilliSecondes();
    if (m_LastOpTime != 0 && now - m_LastOpTime <= kGuardOpIntervalMs) return false;
    m_LastOpTime = now;
    return true;
}

int32_t SCreatureList::AutoActiveCreature(int32_t category) {
    if (!InCate(category)) return 0;
    if (GetCurGuardCreture(category, 1) != nullptr) return 1;
    const uint32_t otherId = m_Guard[1 - category].m_ActiveCrtId;
    SCreature* best = nullptr;
    for (SCreature* pet : m_Creatures) {
        // ChkCanBeActive answers -1 for a pet that may go out. The strict comparison lets the
        // first of equals win: levels 10, 30, 30 choose the second pet.
        if (pet->ChkCanBeActive() != -1 || pet->GetId() == otherId) continue;
        if (best == nullptr || pet->GetLv() > best->GetLv()) best = pet;
    }
    if (best == nullptr) {
        // Slot 0 may fall back on the pet of slot 1, which SwitchGuardState then moves over. Slot
        // 1 has no such way, as a pet in slot 0 is refused for it.
        if (category == 1) return 0;
        best = SearchID(otherId);
        if (best == nullptr) return 0;
    }
    SwitchGuardState(best->GetId(), category == 0 ? creature_state_guard : creature_state_soul, category);
    return 1;
}

// Id and m_PrevState stay in the slot, from which AutoActiveSelCreature sends the pet out again.
// The test against 0 keeps an empty selection from matching an empty slot.
void SCreatureList::AutoDeactiveSelCreature() {
    for (int32_t category = 0; category < creature_catetype_num; ++category) {
        if (m_CurSelCrtId != 0 && m_Guard[category].m_ActiveCrtId == m_CurSelCrtId)
            SetCurCrtNotGuardState(category, 0);
    }
}

void SCreatureList::AutoActiveSelCreature() {
    for (int32_t category = 0; category < creature_catetype_num; ++category) {
        if (m_CurSelCrtId != 0 && m_Guard[category].m_ActiveCrtId == m_CurSelCrtId)
            SwitchGuardState(m_CurSelCrtId, m_Guard[category].m_PrevState, category);
    }
}

void SCreatureList::ForceShowActiveCreature() {
    SwitchGuardState(m_Guard[0].m_ActiveCrtId, creature_state_view, 0);
}

void SCreatureList::ForceHideActiveCreature() {
    SwitchGuardState(m_Guard[0].m_ActiveCrtId, creature_state_guard, 0);
}

void SCreatureList::EnterMap() {
    for (int32_t category = 0; category < creature_catetype_num; ++category) {
        SCreature* pet = SearchID(m_Guard[category].m_ActiveCrtId);
        if (pet == nullptr) continue;
        if (CanActive() == 0) {
            DeactiveCreatureByCate(category);
            continue;
        }
        // A pet that was taken in goes out again in the state kept in m_PrevState. A pet that
        // stayed out lost its body in LeaveMap, so one in view gets a new one; the null test
        // avoids making a second body when one is there already.
        if (pet->GetUnaryAttr(creature_ua_state) == creature_state_null) ActiveCreatureByCate(category);
        if (m_Guard[category].m_State == creature_state_view && pet->GetSelfNpc() == nullptr)
            pet->CreateSelfNpc();
    }
}

void SCreatureList::LeaveMap() {
    if (SCreature* pet = GetCurGuardCreture(0, 1)) pet->KillSelfNpc();
}

void SCreatureList::RevivalGuardCreature() {
    SCreature* pet = GetCurGuardCreture(0, 1);
    if (pet == nullptr || m_Guard[0].m_State != creature_state_view) return;
    pet->KillSelfNpc();
    pet->CreateSelfNpc();
}

// Adds the stored totals for sign 1 and takes the same amounts off for -1, so the totals must not
// change in between or the owner would keep a remainder. The category is not checked here;
// AddAttrToPlayer and RmvAttrToPlayer do that.
void SCreatureList::ApplyPlayerAttr(int32_t category, int32_t sign) const {
    SNpc* body = OwnerNpc();
    if (body == nullptr) return;
    const int32_t* total = m_PlayerAttr[category];
    for (uint32_t end = 0; end < 2; ++end) {
        body->ModDotDamage(0, end, 1, sign * total[0]);
        body->ModDotDamage(1, end, 1, sign * total[1]);
    }
    body->ModDotDefense(0, 1, sign * total[2]);
    body->ModDotDefense(1, 1, sign * total[3]);
    body->ModExplode(1, sign * total[4]);
    body->ModCompoundAttr(5, 1, sign * total[5]);
}

void SCreatureList::AddAttrToPlayer(int32_t phyAtk, int32_t phyDef, int32_t magAtk, int32_t magDef,
                                    int32_t explode, int32_t explodeResist, int32_t category) {
    if (!InCate(category) || OwnerNpc() == nullptr) return;
    const int32_t scale = category == 0 ? 100 : SCreatureMgr::GetSoulAddAttrPro();
    // Stored in the order physical attack, magic attack, physical defence, magic defence,
    // explode, explode resist.
    const int32_t given[creature_ca_num] = {phyAtk, magAtk, phyDef, magDef, explode, explodeResist};
    // Category 0 lends the full value, category 1 a percentage: 55 at a scale of 30 gives 1650 /
    // 100 = 16, the fraction dropped. The product is formed unsigned, where overflow wraps instead
    // of being undefined, and made signed again before dividing so that negative values keep their
    // sign.
    for (int32_t i = 0; i < creature_ca_num; ++i)
        m_PlayerAttr[category][i] += int32_t(uint32_t(given[i]) * uint32_t(scale)) / 100;
    ApplyPlayerAttr(category, 1);
}

void SCreatureList::RmvAttrToPlayer(int32_t category) {
    if (!InCate(category)) return;
    // The totals come off the owner before they are zeroed, as ApplyPlayerAttr reads them.
    ApplyPlayerAttr(category, -1);
    std::fill(std::begin(m_PlayerAttr[category]), std::end(m_PlayerAttr[category]), 0);
}

void SCreatureList::ModGuardCreatureExp(int64_t exp) {
    SCreature* pet = GetCurGuardCreture(0, 1);
    if (pet == nullptr) return;
    // The two percentages are added: 20 configured plus an m_AddExpP of 10 turns 1000 exp into
    // 300. The clamp matters because the share is passed on in 32 bits, where a plain cast could
    // change its sign.
    const int64_t share = (int64_t(SCreatureCommonVar(kCrtExpParam)) + m_AddExpP) * exp / 100;
    pet->ModUnaryAttr(creature_ua_exp, int32_t(std::clamp<int64_t>(share, INT32_MIN, INT32_MAX)));
}

void SCreatureList::ReqAddLoyal() const {
    // A negative setting becomes 0, which adds no status; cast directly, -1 would turn into a huge
    // id.
    AddStatusToOwner(uint32_t(std::max(0, SCreatureCommonVar(kCrtAddLoyalStatus))));
}

bool SCreatureList::CanBeCoolDownSkill() const {
    return SUnixTimeStamp() >= m_SkillCDEndTime;
}

// A running cooldown is neither restarted nor extended by a second call. 30 seconds begun at time
// 1000 end at 1030, and CanBeCoolDownSkill is true again at 1030 itself.
void SCreatureList::BeginCoolDownSkill(int32_t seconds) {
    if (seconds < 1 || !CanBeCoolDownSkill()) return;
    m_SkillCDEndTime = SUnixTimeStamp() + uint32_t(seconds);
    NotifyCoolDownSkill(seconds);
}

void SCreatureList::CleanSkillCD() {
    m_SkillCDEndTime = SUnixTimeStamp();
    NotifyCoolDownSkill(0);
}

void SCreatureList::NotifyCoolDownSkill(int32_t seconds) const {
    if (seconds >= 0) SSendClientCall(m_PlayerIndex, "SSkillCD", seconds);
}

void SCreatureList::SwitchGuardType(uint32_t id, int32_t type) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    SCreature* pet = SearchID(id);
    if (player == nullptr || pet == nullptr || player->GetSvrUIState().GetCurUIType() != kUIChgGuardType)
        return;
    if (pet->GetUnaryAttr(creature_ua_guardtype) == type) return;
    const int32_t price = CalcSwitchGuardTypeCost();
    // Payment comes before the change, so a failed payment leaves the type as it was.
    if (!pet->ChkMoney(price) || !player->Pay(price, kPayReasonGuardType, 0)) return;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMoneySpent, price);
    pet->SetUnaryAttr(creature_ua_guardtype, type);
}

void SCreatureList::OpenChgGuardType() const {
    SSendClientCall(m_PlayerIndex, "OpenChgType");
}

int32_t SCreatureList::CalcSwitchGuardTypeCost() const {
    return SCreatureCommonVar(kCrtMoneyChgType);
}

void SCreatureList::ActiveCrtDoChgEquip(int32_t slot, int32_t itemIdx) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    // onlyOut 0 lets the equipment of a pet that is taken in be changed too.
    SCreature* pet = GetCurGuardCreture(0, 0);
    if (player == nullptr || pet == nullptr) return;
    pet->DoChgEquip(slot, itemIdx);
    if (SGetLiveItem(itemIdx) != nullptr)
        AddStatusToOwner(uint32_t(SPlayerCommonVar(kPlayerBuffEnableEquip)));
    player->GetItemList().OnEquipChanged(0, 0);
}

int32_t SCreatureList::GetActiveCrtEquip(int32_t slot) const {
    const SCreature* pet = GetCurGuardCreture(0, 0);
    return pet != nullptr ? pet->GetEquip(slot) : -1;
}

SItem* SCreatureList::GetActiveCrtEquipItem(int32_t slot) const {
    return SGetLiveItem(GetActiveCrtEquip(slot));
}

int32_t SCreatureList::GetCurGuradCreatureEquip(int32_t category, int32_t* out4) const {
    const SCreature* pet = GetCurGuardCreture(category, 1);
    if (pet == nullptr || out4 == nullptr) return 0;
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) out4[slot] = pet->GetEquip(slot);
    return 1;
}

// The pet concerned is the fighter named by m_Activity, looked up without regard to the guard
// slots. Items are compared by address, and the first slot holding the item ends the search.
void SCreatureList::OnEquipAttrChgd(const SItem* item) {
    if (item == nullptr || item->GetEquipSubType() != kEquipSubTypeCreature) return;
    SCreature* pet = FindCrtByUUID(m_Activity.GetFighterUUID());
    if (pet == nullptr) return;
    for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
        if (SGetLiveItem(pet->GetEquip(slot)) != item) continue;
        pet->OnlySetSpecialFlag(creature_sflag_fightdirty, 1);
        MarkRefDirtyFlag(1);
        return;
    }
}

void SCreatureList::OpenUpMix() const {
    SSendClientCall(m_PlayerIndex, "OpenUpMix");
}
