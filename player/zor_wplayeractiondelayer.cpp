/*
 * Runs a player's timed actions: one foreground action whose start the client is told of, and one
 * background slot for each action type. NewAction copies an action into its slot, Active counts
 * the elapsed milliseconds down, and at zero Do carries out the effect and frees the slot. Game
 * events reach the busy slots through OnEvent and may extend, cancel or leave the action,
 * depending on its type. The Do methods read parameters by number, so a parameter's meaning
 * belongs to the type.
 */
#include "player/zor_wplayeractiondelayer.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

SPlayerDelayedAction::SPlayerDelayedAction(int32_t playerIndex, int32_t type, int32_t delay,
                                           int32_t displayKind)
    : m_Owner(playerIndex),
      m_Type(type),
      m_DisplayKind(displayKind),
      m_TotalDelay(delay),
      m_Remaining(delay) {}

void SPlayerDelayedAction::Abandon() {
    m_Owner = m_DisplayKind = m_TotalDelay = m_Remaining = 0;
    m_Type = kDelayedFree;
}

bool SPlayerDelayedAction::Send(uint8_t op, uint32_t value, uint8_t kind) const {
    SPlayer* player = g_Players.Get(m_Owner);
    if (player == nullptr) return false;
    uint8_t msg[kS2CDelayedActionLength];
    SByteWriter(msg, sizeof msg).U8(kS2CDelayedAction).U8(op).U32(value).U8(kind);
    return player->SendMsgToClient(msg, sizeof msg, 0);
}

bool SPlayerDelayedAction::Cancel() {
    // An action whose time has run out can no longer be cancelled, which also holds while Do is
    // carrying it out.
    if (m_Remaining < 1) return false;
    // For a dialog the NPC is told instead of the client; a transfer fits neither branch and ends
    // silently.
    if (m_Type == kDelayedDialog) {
        SNpcSet* set = SGetNpcSet();
        SNpc* npc = set != nullptr ? set->FindNpcByID(uint32_t(GetParam(1))) : nullptr;
        const SPlayer* player = g_Players.Get(m_Owner);
        if (npc != nullptr) npc->OnDialogCancel(player != nullptr ? player->GetNpc() : nullptr);
    } else if (m_Type != kDelayedTransfer) {
        Send(kDelayedOpCancel, 0, 0);
    }
    Abandon();
    return true;
}

void SPlayerDelayedAction::Delay(int32_t ms) {
    const int64_t extended = int64_t{m_Remaining} + ms;
    // An extension cannot lift the remaining time above the total: with 4000 left of 5000, a delay
    // of 3000 makes 5000, and the client is sent the 1000 really added. The sum is taken in 64
    // bits so that it cannot overflow.
    const int32_t next = extended > m_TotalDelay ? m_TotalDelay : int32_t(extended);
    const int32_t added = next - m_Remaining;
    m_Remaining = next;
    Send(kDelayedOpExtend, uint32_t(added), 0);
}

void SPlayerDelayedAction::OnTime(uint32_t elapsed) {
    // Widened so that an elapsed time longer than the rest gives a negative number instead of
    // wrapping; the action then runs in this same call.
    const int64_t left = int64_t{m_Remaining} - elapsed;
    m_Remaining = left > 0 ? int32_t(left) : 0;
    if (m_Remaining == 0) Do();
}

void SPlayerDelayedAction::OnEvent(int32_t event, const void*) {
    if (event == kDelayedEventMove) {
        const SPlayer* player = g_Players.Get(m_Owner);
        const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
        if (body != nullptr) {
            const SLogicVectorBase& pos = body->GetPos();
            const int64_t dx = int64_t{pos.x} - m_X, dy = int64_t{pos.y} - m_Y, dz = int64_t{pos.z} - m_Z;
            // Compares squared distance from the start position; a step within the limit is
            // dropped here, even for the types that would cancel on a move. Without a body the
            // move counts.
            if (dx * dx + dy * dy + dz * dz <= kDelayedMoveStill) return;
        }
    }
    switch (m_Type) {
        case kDelayedPickup:
        case kDelayedUseItem:
        case kDelayedSmith:
            // Being hurt prolongs these three by a configured value times 1000, as Delay takes
            // milliseconds; a skill event leaves them alone.
            if (event == kDelayedEventHurt)
                Delay(SPlayerCommonVar(kPlayerHurtDly) * 1000);
            else if (event == kDelayedEventMove || event == kDelayedEventCancel)
                Cancel();
            break;
        case kDelayedDialog:
            if (event != kDelayedEventSkill) Cancel();
            break;
        case kDelayedSwitchGuard:
            Cancel();
            break;
        // Delayed statuses and transfers ignore events and run to their end.
        default:
            break;
    }
}

void SPlayerDelayedAction::Do() {
    switch (m_Type) {
        case kDelayedPickup:
            DoPickupObject();
            break;
        case kDelayedDialog:
            DoDialogNpc();
            break;
        case kDelayedUseItem:
            DoUseItem();
            break;
        case kDelayedSmith:
            DoSmith();
            break;
        case kDelayedAddStatus:
            DoAddStatus();
            break;
        case kDelayedTransfer:
            DoTransfer();
            break;
        case kDelayedSwitchGuard:
            DoSwitchCreature();
            break;
        default:
            break;
    }
    // Freed last, since the methods above still read the owner and the parameters from the slot;
    // with the owner already reset to 0 they would act on pool slot 0.
    Abandon();
}

void SPlayerDelayedAction::DoPickupObject() {
    if (SPlayer* player = g_Players.Get(m_Owner)) player->Pickup(uint32_t(GetParam(1)));
}

void SPlayerDelayedAction::DoDialogNpc() {
    if (SPlayer* player = g_Players.Get(m_Owner)) player->DoDialg(uint32_t(GetParam(1)));
}

void SPlayerDelayedAction::DoUseItem() {
    if (SPlayer* player = g_Players.Get(m_Owner))
        player->GetItemList().DirectEatMecidine(uint32_t(GetParam(1)), GetParam(2), GetParam(3));
}

void SPlayerDelayedAction::DoAddStatus() {
    SPlayer* player = g_Players.Get(m_Owner);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || GetParam(1) == 0 || GetParam(2) == 0) return;
    SNpcSet* set = SGetNpcSet();
    const SNpc* caster = set != nullptr ? set->FindNpcByID(uint32_t(GetParam(3))) : nullptr;
    // A caster that is not found is given as index -1, and the status is still added.
    body->GetStatusList().AddStatus(caster != nullptr ? caster->GetIndex() : -1, uint32_t(GetParam(2)), 0, 0,
                                    0, 0, nullptr, 0, 0, kStatusPersistKeep);
}

void SPlayerDelayedAction::DoSmith() {
    if (SPlayer* player = g_Players.Get(m_Owner))
        player->GetCompound().Compound(uint32_t(GetParam(1)), &m_Params[1]);
}

void SPlayerDelayedAction::DoSwitchCreature() {
    if (SPlayer* player = g_Players.Get(m_Owner))
        player->GetCreatureList().SwitchGuardState(GetParam(1), GetParam(2), 0);
}

void SPlayerDelayedAction::DoTransfer() {
    SPlayer* player = g_Players.Get(m_Owner);
    if (GetParam(2) == 0 || player == nullptr || player->GetNpc() == nullptr) return;
    if (player->GetNpc()->IsDead()) player->ExcRevive(kReviveLocal, 0);
    player->ChangeMap(uint32_t(GetParam(3)), SLogicVectorBase{GetParam(5), GetParam(6), GetParam(7)},
                      uint32_t(GetParam(4)), 0);
}

void SWPlayerActionDelayer::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_PrevTime = 0;
    m_Foreground.Abandon();
    for (SPlayerDelayedAction& action : m_Background) action.Abandon();
}

bool SWPlayerActionDelayer::NewAction(const SPlayerDelayedAction& action, int32_t background) {
    const int32_t type = action.GetType();
    if (type < 0 || type >= kDelayedTypeNum) return false;
    SPlayerDelayedAction& slot = background != 0 ? m_Background[type] : m_Foreground;
    // A background slot refuses a second action while busy, whereas the foreground cancels its old
    // one to make room; an old one that cannot be cancelled keeps the new one out.
    if (background != 0 && slot.IsBusy()) return false;
    if (background == 0 && slot.IsBusy() && !slot.Cancel()) return false;
    slot = action;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (const SNpc* body = player != nullptr ? player->GetNpc() : nullptr) {
        const SLogicVectorBase& pos = body->GetPos();
        // The place from which later move events are measured.
        slot.SetStartPos(pos.x, pos.y, pos.z);
    }
    // Without a delay the effect happens here, and the client gets no start message.
    if (slot.GetTotalDelay() <= 0) {
        slot.Do();
        return true;
    }
    if (background == 0)
        slot.Send(kDelayedOpStart, uint32_t(slot.GetTotalDelay()), uint8_t(slot.GetDisplayKind()));
    return true;
}

SPlayerDelayedAction* SWPlayerActionDelayer::GetAction(int32_t type) {
    if (type < 0 || type >= kDelayedTypeNum || !m_Background[type].IsBusy()) return nullptr;
    return &m_Background[type];
}

uint32_t SWPlayerActionDelayer::GetCurTime() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? SGetMilliSecondes() : 0;
}

void SWPlayerActionDelayer::Active() {
    Active(GetCurTime());
}

void SWPlayerActionDelayer::Active(uint32_t nowMs) {
    // The first call after Init has no earlier time and counts 0: a clock of 5000 and then 5100
    // gives 0, then 100.
    const uint32_t elapsed = m_PrevTime != 0 ? nowMs - m_PrevTime : 0;
    m_PrevTime = nowMs;
    if (m_Foreground.IsBusy()) m_Foreground.OnTime(elapsed);
    for (SPlayerDelayedAction& action : m_Background) {
        if (action.IsBusy()) action.OnTime(elapsed);
    }
}

void SWPlayerActionDelayer::OnEvent(int32_t event, const void* data) {
    if (m_Foreground.IsBusy()) m_Foreground.OnEvent(event, data);
    for (SPlayerDelayedAction& action : m_Background) {
        if (action.IsBusy()) action.OnEvent(event, data);
    }
}
