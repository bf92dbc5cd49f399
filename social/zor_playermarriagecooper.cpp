/*
 * Keeps the wedding choice windows of two partners in step: whoever opens first becomes the
 * chooser, and the chooser's type switches and closing are passed on to the other. The role lives
 * in each player's own m_Chooser, and the partner is looked up again by couple name at each step,
 * so nothing is sent to one who has left this world.
 */
#include "social/zor_playermarriagecooper.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayersvruistate.h"
#include "script/zor_scriptconsts.h"
#include "social/zor_wplayerfriendagent.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_wplayerdialogue.h"

namespace {

// The partner of the player, when it is on this world.
SPlayer* PartnerHere(SPlayer& player) {
    SPlayerSet* set = SGetPlayerSet();
    const char* name = player.GetFriendAgent().GetCoupleName();
    SPlayer* partner = set != nullptr && name[0] != '\0' ? set->FindPlayerByName(name) : nullptr;
    return partner != nullptr && partner->IsValid() ? partner : nullptr;
}

bool InChoice(SPlayer& player) {
    return player.GetSvrUIState().GetCurUIType() == Playerdef::player_svr_ui_weedingchoice;
}

}  // namespace

SPlayer* SPlayerMarriageCooper::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

int32_t SPlayerMarriageCooper::HasDifferentSex() const {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetTeamAgent().GetMembNum() != 2) return 0;
    SWPlayerTeamAgent& team = player->GetTeamAgent();
    team.BeginIterMemb();
    while (SPlayer* member = team.NextIterMemb(0))
        if (member != player) return member->GetSex() != player->GetSex() ? 1 : 0;
    return 0;
}

void SPlayerMarriageCooper::ReqOpenWeddingChoose(SNpc* npc) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    if (npc == nullptr) npc = player->GetDialogue().GetCurDialogueNpc();
    if (npc == nullptr) return;
    // Kept before the partner is looked for, so the NPC is remembered even when no window opens.
    m_MarriageNpcId = npc->GetId();
    SPlayer* partner = PartnerHere(*player);
    // A player already in the choice keeps the present role; opening again changes nothing.
    if (partner == nullptr || InChoice(*player)) return;
    if (partner->GetMarriageCooper().IsChooser() != 0) {
        m_Chooser = 0;
        player->GetSvrUIState().OpenWeddingChoose(0);
        return;
    }
    // First to open: this player gets flag 1 and the partner's window opens with 0.
    m_Chooser = 1;
    player->GetSvrUIState().OpenWeddingChoose(1);
    partner->GetSvrUIState().OpenWeddingChoose(0);
}

void SPlayerMarriageCooper::RspSwitchWeddingType(uint32_t type) {
    SPlayer* player = Owner();
    if (player == nullptr || !InChoice(*player) || m_Chooser == 0) return;
    if (SPlayer* partner = PartnerHere(*player)) SSendClientCall(partner->GetIndex(), "WedSetSuc", type);
}

void SPlayerMarriageCooper::ReqCloseWeddingChoose(int32_t fromPartner) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    // The partner is called with 1, which skips this branch, so the two records cannot call each
    // other without end. A watcher who closes shuts just the own window.
    if (fromPartner == 0 && m_Chooser != 0) {
        if (SPlayer* partner = PartnerHere(*player)) partner->GetMarriageCooper().ReqCloseWeddingChoose(1);
        m_Chooser = 0;
    }
    SSendClientCall(m_PlayerIndex, "CloseWed", SClientNil{});
}

void SPlayerMarriageCooper::DoOpenWeddingChoose(uint32_t chooser) {
    SSendClientCall(m_PlayerIndex, "OpWed", chooser);
}
