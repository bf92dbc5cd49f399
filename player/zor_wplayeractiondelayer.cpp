#include "player/zor_wplayeractiondelayer.h"

#include "player/zor_player.h"
#include "runtime/zor_time.h"

SPlayerDelayedAction::SPlayerDelayedAction(int32_t, int32_t type, int32_t delay, int32_t)
    : m_Type(type), m_Delay(delay > 0 ? delay : 0), m_Start(SGetMilliSecondes()) {}

void SWPlayerActionDelayer::NewAction(const SPlayerDelayedAction& action, int32_t) {
    m_Foreground = action;
}

void SWPlayerActionDelayer::Active() {
    if (!HasAction() || !m_Foreground.IsDue(SGetMilliSecondes())) return;
    const SPlayerDelayedAction action = m_Foreground;
    m_Foreground = SPlayerDelayedAction();
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return;
    if (action.GetType() == kDelayedActionDialog) player->DoDialg(action.GetParam(kDelayedParamActorId));
}
