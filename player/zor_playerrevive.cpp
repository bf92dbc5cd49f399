// Death and revive of a world player: the death hook of the body, the revive kinds and who
// may use them, the paid path and what a revive restores on the body.
#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"

namespace {

constexpr uint32_t kStatusInstRevive = 6303;
constexpr uint32_t kStatusFastReviveOnly = 6302;
// Task value with the remaining kReviveInstFast uses; ExcRevive takes one off for each.
constexpr uint32_t kTaskReviveCharges = 124;
// Bits of the map's user revive mask: 3 allows both the local and the remote kind, 2 only the
// remote one, 0 neither.
constexpr uint32_t kMaskLocal = 1;
constexpr uint32_t kMaskRemote = 2;
constexpr int32_t kStatusEventCostRevive = 24;

}  // namespace

// Without a body nothing here runs, so m_IsDead and the shared alive value keep what they held.
// The map is told last, when the player's own state already reads dead.
void SPlayer::OnDeath(int32_t) {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    m_RideList.OnRideStateChg();
    body->SetFightState(0, 0);
    m_AutoAction.StopCurAction();
    m_ActionDelayer.OnEvent(kDelayedEventCancel, nullptr);
    m_Trade.Cancel(1);
    m_SvrUIState.Close(0);
    CallEvent("OnDeath");
    // Set after the script event, so an OnDeath handler still sees the earlier value; OnRevive
    // does the reverse and clears it before its event.
    m_IsDead = 1;
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_alive, 0);
    RecordAction(kSpyDeath, kStrDeath, 0);
    if (SMap* map = body->GetMap()) map->OnPlayerDeath(this);
}

// Two separate rule sets: under kStatusInstRevive only the two instant kinds pass and the map mask
// is not read; otherwise the mask decides between local and remote, and the instant kinds are
// refused.
bool SPlayer::CanRevive(int32_t kind) {
    const SMap* map = GetMap();
    if (map == nullptr) return false;
    if (IsHaveStatus(kStatusInstRevive)) {
        if (kind != kReviveInstNormal && kind != kReviveInstFast) return false;
        // With this second status the normal instant kind falls away, and the fast one needs at
        // least one charge left.
        if (!IsHaveStatus(kStatusFastReviveOnly)) return true;
        return kind == kReviveInstFast && m_Task.GetTaskVal(kTaskReviveCharges) > 0;
    }
    if (kind == kReviveLocal) return (map->GetUserReviveMask() & kMaskLocal) != 0;
    if (kind == kReviveRemote) return (map->GetUserReviveMask() & kMaskRemote) != 0;
    return false;
}

void SPlayer::ReqRevive(int32_t kind) {
    if (kind < 0 || kind >= 4 || !CanUserRevive() || GetNpc() == nullptr || !CanRevive(kind)) return;
    // A priced revive waits for the item list's payment, which answers through
    // ExcCostRevive; without a cost the revive runs at once.
    if (GetReviveCostItemCnt(kind) < 1) ExcRevive(kind, 0);
}

// The status list hears of the paid revive first. Death is tested only afterwards, so a body that
// the event left alive does not go through ExcRevive again.
void SPlayer::ExcCostRevive(int32_t kind) {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    body->GetStatusList().OnCommonEvent(kStatusEventCostRevive, kind, 0);
    if (body->IsDead()) ExcRevive(kind, 0);
}

// The target is revived with the local kind whatever its map's mask says.
void SPlayer::ExcCostReviveTarget(int32_t playerIndex) {
    SPlayer* target = g_Players.Get(playerIndex);
    if (target != nullptr && target->IsValid()) target->ExcCostRevive(kReviveLocal);
}

void SPlayer::ExcCostRevive() {
    const SMap* map = GetMap();
    SNpc* body = GetNpc();
    if (map == nullptr || body == nullptr) return;
    // Local wins when both bits are set: masks 1 and 3 give local, 2 gives remote. A mask of 0
    // also falls to remote.
    const int32_t kind = (map->GetUserReviveMask() & kMaskLocal) != 0 ? kReviveLocal : kReviveRemote;
    body->GetStatusList().OnCommonEvent(kStatusEventCostRevive, kind, 0);
    if (body->IsDead()) ExcRevive(kind, 0);
}

// A non-zero force skips only the test that the body is dead; a fast revive still needs a charge
// and a body is still required. The permission checks of ReqRevive are not repeated, so callers
// decide whether the revive is allowed.
void SPlayer::ExcRevive(int32_t kind, int32_t force) {
    if (kind == kReviveInstFast) {
        const int32_t charges = m_Task.GetTaskVal(kTaskReviveCharges);
        if (charges <= 0) return;
        m_Task.ChgTaskVal(kTaskReviveCharges, charges - 1);
    }
    SNpc* body = GetNpc();
    if (body == nullptr || (force == 0 && !body->IsDead())) return;
    if (kind == kReviveRemote) ChangeToRevivePos();
    OnRevive();
    // The move may have handed the player to another world; its body stays this record's.
    body = GetNpc();
    // By now OnRevive has cleared the dead flag and told the scripts; a missing body skips only
    // the restoring of the body.
    if (body == nullptr) return;
    if (const int32_t fade = SPlayerCommonVar(kPlayerFadeDeathBuffId); fade > 0)
        body->GetStatusList().RmvStatusByTemplateID(uint32_t(fade), 1);
    body->ModLifeV(1);
    body->SetMinistunLinePercent(100);
    body->ForceRevive();
    body->SetLifePercent(100);
    body->SetManaPercent(100);
}

// The player's half of a revive, undoing what OnDeath set: the dead flag, the shared alive value
// and the fight state. Life and mana are left to ExcRevive, which fills them after this returns,
// so the OnRevive script event runs before the body is restored.
void SPlayer::OnRevive() {
    m_IsDead = 0;
    m_GodViewer.StopView();
    m_GodViewer.Enable(0);
    CallEvent("OnRevive");
    m_CreatureList.RevivalGuardCreature();
    if (m_ShrData != nullptr) m_ShrData->ChgWorldShrIData(player_shrw_alive, 1);
    RecordAction(kSpyRevive, kStrRevive, 0);
    SNpc* body = GetNpc();
    if (body != nullptr) body->SetFightState(1, 0);
    if (const int32_t buff = SPlayerCommonVar(kPlayerCommonReviveBuffId); buff > 0 && body != nullptr)
        AddStatus(uint32_t(buff));
}

bool SPlayer::CanUserRevive() const {
    const SMap* map = GetMap();
    return map != nullptr && !map->ForbidUserRevive();
}

// Answers for the map alone: unlike CanRevive it ignores the player's statuses, and it also turns
// false under the map's kMapFlagNoReviveTest.
bool SPlayer::IsCurCanLocalRevive() const {
    const SMap* map = GetMap();
    return map != nullptr && (map->GetSpecialFlags() & SMap::kMapFlagNoReviveTest) == 0 &&
           (map->GetUserReviveMask() & kMaskLocal) != 0;
}

bool SPlayer::IsCurCanDefPRevive() const {
    const SMap* map = GetMap();
    return map != nullptr && (map->GetSpecialFlags() & SMap::kMapFlagNoReviveTest) == 0 &&
           (map->GetUserReviveMask() & kMaskRemote) != 0;
}

// Without a map this answers true, where the neighbouring queries answer false.
bool SPlayer::IsDefReviveChoice() const {
    const SMap* map = GetMap();
    return map == nullptr || (map->GetSpecialFlags() & SMap::kMapFlagNoDefRevive) == 0;
}

// ReqRevive takes anything below 1 as free, so the 0 given without a map would mean no price;
// CanUserRevive has refused that case before the price is asked.
int32_t SPlayer::GetReviveCostItemCnt(int32_t kind) const {
    const SMap* map = GetMap();
    return map != nullptr ? map->GetReviveCostItemCnt(kind) : 0;
}

int32_t SPlayer::GetRevivePriceFixId() const {
    return SPlayerCommonVar(kPlayerDeathItemPrice);
}

// The four item ids sit under consecutive config keys starting at kPlayerDeathItem0.
int32_t SPlayer::CountReviveItem() const {
    return m_ItemList.CountItemInBox(SPlayerCommonVar(kPlayerDeathItem0), SPlayerCommonVar(kPlayerDeathItem0 + 1),
                                     SPlayerCommonVar(kPlayerDeathItem0 + 2), SPlayerCommonVar(kPlayerDeathItem0 + 3));
}
