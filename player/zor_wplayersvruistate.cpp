/*
 * Keeps one server-driven window per player: its kind, up to four values and the spot where the
 * body stood at opening. A window opens through Open, which closes a window of another kind
 * through Close and starts clean state through ResetState; then the facet that owns the window, or
 * a script call, shows it on the client. Anything tied to the new window, such as kept values or
 * the exemption from closing on a move, has to be set after Open, because ResetState wipes it. The
 * player is looked up by index for each use, and a null result is checked before use.
 */
#include "player/zor_wplayersvruistate.h"

#include <cstdio>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"

namespace {

// The status whose first value names the plant its carrier tends.
constexpr uint32_t kStatusTending = 1091;

}  // namespace

void SWPlayerSvrUIState::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_CurUI = player_svr_ui_invalid;
    for (int32_t& p : m_Params) p = 0;
    // Placeholder until the first Open; OnMove returns on the invalid kind before it would compare
    // against it.
    m_OpenPos[0] = m_OpenPos[1] = m_OpenPos[2] = -1;
    // Before the client knows the player: the flag goes out with the first full state.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->SetSyncAttr(kSyncFlags, player->GetSyncAttr(kSyncFlags) | kFlagMoveCloses, 0);
}

// Shared by Open and Close. Raising the flag here ends an exemption given by CurUINoMoveInterrupt,
// so it can't carry over to the next window.
void SWPlayerSvrUIState::ResetState(uint32_t type) {
    m_CurUI = type;
    for (int32_t& p : m_Params) p = 0;
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->ChgFlags(kFlagMoveCloses, 1);
}

void SWPlayerSvrUIState::Open(uint32_t type) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr && player->IsValid() ? player->GetNpc() : nullptr;
    // Leaves before anything changes, so a window already recorded stays as it was.
    if (body == nullptr) return;
    // Reopening the same kind skips Close, so the owner isn't told of a closing, yet the position
    // is renewed and the values are zeroed below. A second dialogue page thus follows the first
    // without a Close in between.
    if (type != m_CurUI) Close(type);
    const SLogicVectorBase& pos = body->GetPos();
    m_OpenPos[0] = pos.x;
    m_OpenPos[1] = pos.y;
    m_OpenPos[2] = pos.z;
    ResetState(type);
}

// Picks the owner from m_CurUI, so this has to run before ResetState overwrites the kind. Kinds
// without a case have no owner to tell and lose their state here.
void SWPlayerSvrUIState::Close(uint32_t next) {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) {
        switch (m_CurUI) {
            case player_svr_ui_buysell:
                player->GetBuySell().CloseSale();
                break;
            case player_svr_ui_dialogue:
                // The dialogue facet gets the kind that follows, 0 when nothing does.
                player->GetDialogue().Close(next);
                break;
            case player_svr_ui_mail:
                player->GetMailAgent().Close();
                break;
            case player_svr_ui_taskrecv:
            case player_svr_ui_taskdone:
                // A task dialogue that leads into an NPC dialogue stays open on the client.
                if (next != player_svr_ui_dialogue) player->GetTask().CloseDlg();
                break;
            case player_svr_ui_compound:
                player->GetCompound().CloseShop();
                break;
            case player_svr_ui_usersale:
                player->GetSale().CloseSale();
                break;
            case player_svr_ui_instancechoicer:
                // Decided by the team at closing time, not by how the window was opened: a player
                // with team id 0 closes through the own choicer, others through the team agent.
                if (player->GetTeamId() != 0) {
                    player->GetTeamAgent().OnSelInstanceClose();
                } else {
                    player->GetInstanceChoicer().Close(0);
                }
                break;
            default:
                break;
        }
    }
    // Outside the player check, so the kind and values are cleared even when the player record
    // can't be found.
    ResetState(player_svr_ui_invalid);
}

// Has to follow the Open it is meant for, since ResetState raises the flag again. The stored
// position stays, but OnMove returns before measuring.
void SWPlayerSvrUIState::CurUINoMoveInterrupt() {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->ChgFlags(kFlagMoveCloses, 0);
}

void SWPlayerSvrUIState::OnMove() {
    if (m_CurUI == player_svr_ui_invalid) return;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // With no body there is no position to measure, so the window closes whatever the flag says.
    if (body == nullptr) return Close();
    if ((player->GetSyncAttr(kSyncFlags) & kFlagMoveCloses) == 0) return;
    const SLogicVectorBase& pos = body->GetPos();
    // Widened before subtracting: a difference of 50,000 already squares to 2,500,000,000, more
    // than a signed 32-bit value holds.
    const int64_t dx = int64_t{pos.x} - m_OpenPos[0];
    const int64_t dy = int64_t{pos.y} - m_OpenPos[1];
    const int64_t dz = int64_t{pos.z} - m_OpenPos[2];
    // Squares are compared, so no root is needed. The limit itself still counts as near: 1024
    // units along one axis give 1,048,576 and the window stays, 1025 give 1,050,625 and it closes.
    // The height counts too: (600, 800, 100) gives 1,010,000 and stays, (600, 800, 300) gives
    // 1,090,000 and closes.
    if (dx * dx + dy * dy + dz * dz > kCloseDistanceSq) Close();
}

// False tells the caller to send nothing to the client: there is no player, or the lock holds and
// a callback was registered instead. In both cases the current window is left alone.
bool SWPlayerSvrUIState::OpenUnlocked(uint32_t type, uint32_t lockBit, uint32_t arg) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return false;
    SPlayerItemList& items = player->GetItemList();
    // A window the protection lock guards opens once the password is given.
    if (items.IsLocked(lockBit)) {
        switch (lockBit) {
            case SPlayerItemList::kPwdLockStore:
                items.SetOpenStoreCallback();
                break;
            case SPlayerItemList::kPwdLockMail:
                items.SetOpenMailCallback();
                break;
            case SPlayerItemList::kPwdLockAuction:
                items.SetOpenAuctionCallback();
                break;
            default:
                // Reached for the sale lock, the one case where arg matters: it carries the shop
                // id, so the right shop can be opened later.
                items.SetOpenSaleCallback(arg);
                break;
        }
        return false;
    }
    Open(type);
    return true;
}

void SWPlayerSvrUIState::OpenSale(uint32_t shopId) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    // An open stall window, the player's own or another's, is not replaced by an NPC shop.
    if (player == nullptr || m_CurUI == player_svr_ui_usersale) return;
    if (!OpenUnlocked(player_svr_ui_buysell, SPlayerItemList::kPwdLockSale, shopId)) return;
    player->GetBuySell().OpenSale(shopId);
}

void SWPlayerSvrUIState::OpenRepository() {
    if (OpenUnlocked(player_svr_ui_repository, SPlayerItemList::kPwdLockStore, 0))
        SSendClientCall(m_PlayerIndex, "OpenRepository");
}

void SWPlayerSvrUIState::OpenMail() {
    if (OpenUnlocked(player_svr_ui_mail, SPlayerItemList::kPwdLockMail, 0))
        SSendClientCall(m_PlayerIndex, "OpenMail");
}

void SWPlayerSvrUIState::OpenAuction() {
    if (OpenUnlocked(player_svr_ui_auction, SPlayerItemList::kPwdLockAuction, 0))
        SSendClientCall(m_PlayerIndex, "OpenAuction");
}

void SWPlayerSvrUIState::OpenDialogue(uint32_t dialogueId, const char* text) {
    // Coming from a task window, kind 6 or 7, Open calls Close with next 3, which leaves the task
    // dialogue on the client for this one to follow.
    Open(player_svr_ui_dialogue);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDialogue().Open(dialogueId, text);
}

void SWPlayerSvrUIState::OpenSayDialogue(const char* text) {
    Open(player_svr_ui_dialogue);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDialogue().OpenSay(text);
}

// Uses the same kind as the other two dialogue openers, so moving between them never closes the
// dialogue facet.
void SWPlayerSvrUIState::OpenSayDialogueId(uint32_t textId, const char* text1, const char* text2,
                                           const char* text3, const char* text4) {
    Open(player_svr_ui_dialogue);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetDialogue().OpenSayId(textId, text1, text2, text3, text4);
}

void SWPlayerSvrUIState::OpenCompound(uint32_t shopId) {
    // Recording this kind is what makes a later Close reach CloseShop of the same facet.
    Open(player_svr_ui_compound);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetCompound().OpenShop(shopId);
}

void SWPlayerSvrUIState::OpenWeddingChoose(uint32_t chooser) {
    Open(player_svr_ui_weedingchoice);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetMarriageCooper().DoOpenWeddingChoose(chooser);
}

void SWPlayerSvrUIState::OpenCreatureChgGuardType() {
    Open(player_svr_ui_creature_chgguardtype);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetCreatureList().OpenChgGuardType();
}

void SWPlayerSvrUIState::OpenCreatureUpMix() {
    Open(player_svr_ui_creature_openupmix);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetCreatureList().OpenUpMix();
}

void SWPlayerSvrUIState::OpenCreatureSingleMix() {
    Open(player_svr_ui_creature_opensignlemix);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetCreatureMix().OpenSingleMix();
}

void SWPlayerSvrUIState::OpenCreatureTwinMix() {
    Open(player_svr_ui_creature_opentwinmix);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetCreatureMix().OpenTwinMix();
}

void SWPlayerSvrUIState::OpenUserSale(uint32_t seconds) {
    // Kind 21 also stands for viewing another's stall, so this refuses while either is open.
    if (m_CurUI == player_svr_ui_usersale) return;
    Open(player_svr_ui_usersale);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetSale().OpenSale(int32_t(seconds));
}

void SWPlayerSvrUIState::OpenUserView(uint32_t ownerId) {
    // No check for an open stall window here: going from one stall to another keeps the kind, so
    // Open doesn't call CloseSale.
    Open(player_svr_ui_usersale);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetSale().OpenView(ownerId);
}

void SWPlayerSvrUIState::OpenLandRequire(uint32_t area, int32_t land) {
    Open(player_svr_ui_landrequire);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetLeague().RspOpenApplyLand(int32_t(area), land);
}

void SWPlayerSvrUIState::OpenRandTask(uint32_t board) {
    Open(player_svr_ui_randtask);
    // Stored after Open, which zeroes the values, and before the task facet runs, so
    // GetCurUIParam(0) already gives the board.
    m_Params[0] = int32_t(board);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetTask().SyncRandTask(board);
}

void SWPlayerSvrUIState::OpenWarInfo() {
    Open(player_svr_ui_warinfo);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetLeague().RspOpenWarLimit();
}

void SWPlayerSvrUIState::OnOpenEquipReclaim() {
    Open(player_svr_ui_equipreclaim);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetItemList().OnOpenEquipReclaim();
}

void SWPlayerSvrUIState::OpenTaskRecv(uint32_t taskId, uint32_t dialogue, const char* text) {
    // Kinds 6 and 7 share one case in Close, which ends both through the task facet's CloseDlg.
    Open(player_svr_ui_taskrecv);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetTask().AskRecvDlg(taskId, dialogue, text);
}

void SWPlayerSvrUIState::OpenTaskRwd(uint32_t taskId, uint32_t dialogue, const char* text) {
    Open(player_svr_ui_taskdone);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetTask().AskRewordDlg(taskId, dialogue, text);
}

void SWPlayerSvrUIState::OpenTrans() {
    // Close has no case for this kind, so closing it resets the state here and sends no call to
    // the client.
    Open(player_svr_ui_trans);
    SSendClientCall(m_PlayerIndex, "OpenTrans");
}

void SWPlayerSvrUIState::OpenRandomTeam(uint32_t a) {
    Open(player_svr_ui_randomteam);
    m_Params[0] = int32_t(a);
    SSendClientCall(m_PlayerIndex, "OpenRT", a);
}

void SWPlayerSvrUIState::OpenWeddingGift() {
    Open(player_svr_ui_weedinggift);
    SSendClientCall(m_PlayerIndex, "OpenWeddingGift");
}

void SWPlayerSvrUIState::OpenLeague() {
    Open(player_svr_ui_leaguecreate);
    SSendClientCall(m_PlayerIndex, "CrtLeague");
}

void SWPlayerSvrUIState::OpenSkillLearn(int32_t a, int32_t b, int32_t c, int32_t d) {
    Open(player_svr_ui_skilllearn);
    SSendClientCall(m_PlayerIndex, "OpenLearnSkill", a, b, c, d);
    // All four values are taken up, so GetCurUIParam 0 to 3 return a to d until the next Open or
    // Close.
    m_Params[0] = a;
    m_Params[1] = b;
    m_Params[2] = c;
    m_Params[3] = d;
}

void SWPlayerSvrUIState::ReqHarviest() {
    if (m_CurUI != player_svr_ui_plant) return;
    SNpcSet* npcs = SGetNpcSet();
    // The plant is found again by the id OpenPlant kept, not by a stored pointer, so a plant that
    // has gone gives null and nothing happens. The casts keep the bits: id 4,000,000,000 is stored
    // as -294,967,296 and turns back into the same id.
    if (SNpc* plant = npcs != nullptr ? npcs->FindNpcByID(uint32_t(m_Params[0])) : nullptr)
        plant->GetAICtrl().OnDialgued(m_PlayerIndex);
}

void SWPlayerSvrUIState::OpenPlant(SNpc* plant) {
    if (plant == nullptr) return;
    Open(player_svr_ui_plant);
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return;
    // 1 when the body carries the tending status for this very plant; tending another plant gives
    // 0.
    const uint32_t tending =
        body->GetStatusList().FilterStatusyByTemplateIDUInt(kStatusTending, plant->GetId()) ? 1 : 0;
    SSendClientCall(m_PlayerIndex, "OpenPlant", plant->GetId(), plant->GetUserId(), plant->GetName(),
                    plant->GetBornedTime(), tending);
    // ReqHarviest reads this id, so it has to be set after Open has cleared the values.
    m_Params[0] = int32_t(plant->GetId());
}

void SWPlayerSvrUIState::OpenTalentTech() {
    Open(player_svr_ui_talenttech);
    SSendClientCall(m_PlayerIndex, "OpenTalentTech");
}

void SWPlayerSvrUIState::OpenActivity(uint32_t activityId) {
    Open(player_svr_ui_activity);
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetGifter().ReqActivity(activityId, "", 0);
}

void SWPlayerSvrUIState::OpenPraySetting(uint32_t a) {
    Open(player_svr_ui_praysetting);
    SSendClientCall(m_PlayerIndex, "OpenPraySet", a);
    m_Params[0] = int32_t(a);
}

void SWPlayerSvrUIState::OpenPrayPointBuy() {
    Open(player_svr_ui_praypointbuy);
    SSendClientCall(m_PlayerIndex, "Do", "OnPlayerEvent.OpenPrayBuy()");
}

void SWPlayerSvrUIState::OpenLeaguePosChg() {
    Open(player_svr_ui_leagueposchg);
    SSendClientCall(m_PlayerIndex, "OpenChgPosName");
}

void SWPlayerSvrUIState::OpenLeagueExchgeItem() {
    Open(player_svr_ui_leagueexchgitem);
    SSendClientCall(m_PlayerIndex, "OpenExchangItem");
}

void SWPlayerSvrUIState::OpenInstanceChoicer(uint32_t group, uint32_t asMember) {
    Open(player_svr_ui_instancechoicer);
    // asMember goes to the choicer and is not kept here; Close looks at the team id instead.
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetInstanceChoicer().Open(group, asMember);
}

// Doesn't go through Open, so a window already open keeps its kind, values and closing distance.
void SWPlayerSvrUIState::OpenVip() {
    SSendClientCall(m_PlayerIndex, "Do", "DayBreakHelper.Show()");
}

void SWPlayerSvrUIState::SwitchOpenCloseVip() {
    SSendClientCall(m_PlayerIndex, "Do", "DayBreakHelper.SwitchDayBreak()");
}

void SWPlayerSvrUIState::OpenFreeTrans(uint32_t n) {
    // The fixed text takes 31 characters and the largest uint32_t 10 digits, so 42 bytes with the
    // terminator fit in 64.
    char text[64];
    std::snprintf(text, sizeof text, "OnPlayerEvent.OnIBTransOpen( %u )", n);
    SSendClientCall(m_PlayerIndex, "Do", static_cast<const char*>(text));
}

void SWPlayerSvrUIState::OpenCustomRevive(const char* a, int32_t b, uint32_t c, int32_t d) {
    SSendClientCall(m_PlayerIndex, "ShowCustomRevive", a, b, c, d);
}

void SWPlayerSvrUIState::HideCustomRevive() {
    SSendClientCall(m_PlayerIndex, "HideCustomRevive");
}
