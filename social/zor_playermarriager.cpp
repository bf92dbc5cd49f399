/*
 * Carries a world player through proposal, wedding, wedding gifts and divorce. The couple itself
 * is not stored here: the friend agent supplies the partner's name, the partner is looked up by it
 * when needed, and changes go out as appellation changes or center calls. A proposal marks both
 * records until it is answered or lapses in Active. A wedding passes the gates and payment of
 * ReqStartWedding before DoChoiceWedding changes the relation and triggers the NPC. Gifts need
 * OpenWeddingGiftChoice first, as it keeps the NPC whose AI data names the receiver.
 */
#include "social/zor_playermarriager.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_zone.h"
#include "npc/zor_npcai.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayeribagent.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "server/zor_centercall.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_stringres.h"
#include "social/zor_friendproto.h"
#include "social/zor_mailproto.h"
#include "social/zor_marriagecfg.h"
#include "social/zor_playermarriagecooper.h"
#include "social/zor_socialclock.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_worldfriendagentmgr.h"
#include "social/zor_worldmailagentmgr.h"
#include "social/zor_wplayerfriendagent.h"
#include "task/zor_playertask.h"
#include "task/zor_wplayerdialogue.h"

namespace {

// The largest int32 as a price, so that an unknown proposal kind reads as out of reach instead of
// free.
constexpr int32_t kNoCost = 0x7FFFFFFF;
constexpr uint32_t kReqKinds = 4;
constexpr int32_t kSocietyBagFull = 128;
constexpr int32_t kMoneyReasonWedding = 82;
constexpr int32_t kMoneyReasonGift = 245;
constexpr int32_t kDestroyGift = 246;
constexpr int32_t kRemoveGift = 245;
constexpr int32_t kGainGiftBack = 1;
constexpr int32_t kWeddingRange = 10;
constexpr int32_t kMailKindGift = 3;
constexpr int32_t kGameEventWedding = 254;
constexpr int64_t kGiftMoneyMax = 100000000;
constexpr size_t kGiftTextMax = 512;
// Wedding payment: the agent's statistics kinds and rollback reasons.
constexpr int kStatWedding = 32;
constexpr int kRollbackMoney = 15;
constexpr int kRollbackBindMoney = 74;
constexpr int kRollbackFourth = 94;
// The film message to the zone: [129][5][u32 type][u32 player][u32 partner].
constexpr uint32_t kFilmLen = 14;
// The marriage states in which the player itself asked for the divorce.
constexpr int32_t kStateEngagedAsked = 2;
constexpr int32_t kStateMarriedAsked = 5;

// Without a loaded configuration the value is 0, which callers cannot tell from a key set to 0.
int32_t Req(int key) {
    const SMarriageCfg* cfg = SGetMarriageCfg();
    return cfg != nullptr ? cfg->Req(key) : 0;
}

int32_t Wedding(int key) {
    const SMarriageCfg* cfg = SGetMarriageCfg();
    return cfg != nullptr ? cfg->Wedding(key) : 0;
}

bool MarriageOn() {
    return SIsEnableGlobalFuncSwitch(SPlayerMarriager::kMarriageSwitch) != 0;
}

SPlayer* Here(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// A null or empty name is not looked up, so a player without a couple simply gets null.
SPlayer* HereByName(const char* name) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player =
        set != nullptr && name != nullptr && name[0] != '\0' ? set->FindPlayerByName(name) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool HasStatus(SNpc* body, uint32_t status) {
    return body != nullptr && body->GetStatusList().FindStatusByTpltID(status) != nullptr;
}

// The item of the bag room with that id, tradable now; null otherwise.
SItem* GiftItem(SPlayer& player, uint32_t id) {
    SPlayerItemList& items = player.GetItemList();
    SItemPos place;
    // An item that is worn or stored elsewhere does not count, even if its id is known to the item
    // list.
    if (!items.GetItemPos(id, place, nullptr) || place.pos != pos_room_itembox) return nullptr;
    SItem* item = items.SearchID(id);
    return item != nullptr && item->CurCanExchange() ? item : nullptr;
}

// The string resource with the role name in place of its %s; empty when the string is missing.
std::string NamedText(uint32_t stringId, const char* name) {
    const SStringRes* res = SGetStringRes();
    const char* pattern = res != nullptr ? res->Id2String(stringId) : nullptr;
    return pattern != nullptr && pattern[0] != '\0' ? SFillResText(pattern, {name}, 511) : std::string();
}

const char* MailTitle() {
    const SStringRes* res = SGetStringRes();
    const char* title = res != nullptr ? res->MailResString(mailproto::kStrMarriageTitle) : nullptr;
    return title != nullptr ? title : "";
}

void SendMarriageMail(const char* receiver, const std::string& text) {
    if (SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr())
        mail->SysSendMail(receiver, MailTitle(), text.c_str(), 0, 0, 0, 0, nullptr, nullptr, 0, nullptr, -1);
}

// The luxury flag is one bit of a task value, so ChkIsLuxuryWedding can read it back later. Any
// non-zero type sets it and 0 clears it, which also wipes the flag of an earlier wedding.
void SetLuxury(SPlayer& player, int32_t type) {
    player.GetTask().ChgTaskValBit(SPlayerMarriager::kTaskLuxury, SPlayerMarriager::kTaskLuxuryBit,
                                   type != 0 ? 1 : 0);
}

}  // namespace

void SPlayerMarriager::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_ProposalState = kProposalNone;
    m_ProposalTimeOrId = 0;
    std::memset(m_ProposerName, 0, sizeof m_ProposerName);
    m_AnswerTime = 0;
    m_WeddingNpcId = 0;
}

SPlayer* SPlayerMarriager::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Reads the record without the validity test that Owner makes, and gives an empty string rather
// than null when there is none, because HasCouple looks at the first character directly.
const char* SPlayerMarriager::GetSpouseName() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr ? player->GetFriendAgent().GetCoupleName() : "";
}

SPlayer* SPlayerMarriager::Partner() const {
    SPlayer* player = Owner();
    return player != nullptr ? HereByName(player->GetFriendAgent().GetCoupleName()) : nullptr;
}

SNpc* SPlayerMarriager::FindNpc(uint32_t id) {
    SNpcSet* set = SGetNpcSet();
    return set != nullptr && id != 0 ? set->FindNpcByID(id) : nullptr;
}

// m_ProposalTimeOrId has two meanings: the sending time in state sent, a player id in state
// received. The age of a received proposal is therefore taken from m_AnswerTime; using the shared
// field there would compare the clock with an id. A proposal lapses once its age reaches
// kProposalLapseSec exactly.
void SPlayerMarriager::Active() {
    const uint32_t now = SSocialClock::Unix();
    if ((m_ProposalState == kProposalSent && now - m_ProposalTimeOrId >= kProposalLapseSec) ||
        (m_ProposalState == kProposalReceived && now - m_AnswerTime >= kProposalLapseSec))
        m_ProposalState = kProposalNone;
}

// Kinds 0 to 3 lie one stride apart in the configuration, so kind 2 reads the key at
// kReqMarrageCostMoney0 + 2 x kReqMarrageCostStride. The kind is unsigned, so a negative number
// passed in turns into a huge one and also gets kNoCost.
int32_t SPlayerMarriager::GetReqCostMoney(uint32_t kind) const {
    return kind < kReqKinds ? Req(kReqMarrageCostMoney0 + kReqMarrageCostStride * int(kind)) : kNoCost;
}

int32_t SPlayerMarriager::GetReqCostIB(uint32_t kind) const {
    return kind < kReqKinds ? Req(kReqMarrageCostIB0 + kReqMarrageCostStride * int(kind)) : kNoCost;
}

// The type is not range-checked here: type 1 reads one stride past type 0, and a larger one would
// read some other key. ReqStartWedding admits just 0 and 1 before it asks.
int32_t SPlayerMarriager::GetWeddingGoldCost(int32_t type) const {
    return Wedding(kWeddingCostMoney0 + kWeddingCostStride * type);
}

int32_t SPlayerMarriager::GetWeddingIBCost(int32_t type) const {
    return Wedding(kWeddingCostIB0 + kWeddingCostStride * type);
}

int32_t SPlayerMarriager::GetLuxuryWeddingDisCount() const {
    return Wedding(kWeddingDiscount);
}

int32_t SPlayerMarriager::GetSceneEFCostMoney() const {
    return Wedding(kWeddingSceneEfCostMoney);
}

int32_t SPlayerMarriager::GetSceneEFCostIB() const {
    return Wedding(kWeddingSceneEfCostIB);
}

int32_t SPlayerMarriager::GetScreenEfCostMoney(int32_t world) const {
    return Wedding(world != 0 ? kWeddingWorldSceneEfCostMoney : kWeddingLocalSceneEfCostMoney);
}

int32_t SPlayerMarriager::GetScreenEFCostIB(int32_t world) const {
    return Wedding(world != 0 ? kWeddingWorldSceneEfCostIB : kWeddingLocalSceneEfCostIB);
}

int32_t SPlayerMarriager::GetWeddingInstanceExp(int32_t luxury) const {
    return Wedding(kWeddingInstanceExp0 + (luxury != 0 ? 1 : 0));
}

// The state comes from the data shared by the center. -1 means that the player or that data is
// absent, and it matches neither of the states ReqCancelDivorce accepts.
int32_t SPlayerMarriager::GetMarriageState() const {
    const SPlayer* player = Owner();
    const SCWPlayerShrData* shr = player != nullptr ? player->GetShrData() : nullptr;
    return shr != nullptr ? shr->GetCenterShrIData(player_shrc_marriage) : -1;
}

int32_t SPlayerMarriager::HasCouple() const {
    return GetSpouseName()[0] != '\0' ? 1 : 0;
}

// Both must be on this world, and neither may have a couple name. An engagement already fills that
// name, so engaged players are refused just like married ones.
int32_t SPlayerMarriager::CanReqMarriage(uint32_t playerId) const {
    SPlayer* player = Owner();
    SPlayer* other = Here(playerId);
    return player != nullptr && other != nullptr && other != player && other->GetSex() != player->GetSex() &&
                   HasCouple() == 0 && other->GetMarriager().HasCouple() == 0
               ? 1
               : 0;
}

SPlayer* SPlayerMarriager::FindCoupleFromTeam() const {
    SPlayer* player = Owner();
    if (player == nullptr) return nullptr;
    const char* partner = player->GetFriendAgent().GetCoupleName();
    if (partner[0] == '\0') return nullptr;
    SWPlayerTeamAgent& team = player->GetTeamAgent();
    team.BeginIterMemb();
    while (SPlayer* member = team.NextIterMemb(0)) {
        // The couple is known by role name, not by id, so the team is searched by comparing names.
        if (member != player && std::strcmp(member->GetRoleName(), partner) == 0) return member;
    }
    return nullptr;
}

namespace {

// The first other member of the player's team on this world.
SPlayer* FirstOtherMember(SPlayer& player) {
    SWPlayerTeamAgent& team = player.GetTeamAgent();
    team.BeginIterMemb();
    while (SPlayer* member = team.NextIterMemb(0))
        if (member != &player) return member;
    return nullptr;
}

}  // namespace

// Holds for an engaged pair that is not yet married and forms a team of exactly two. The team size
// alone is not enough: the second member could be a stranger or be on another world, so the member
// found here must also bear the couple's name.
int32_t SPlayerMarriager::CanWedding() const {
    SPlayer* player = Owner();
    if (player == nullptr || player->GetTeamAgent().GetMembNum() != 2 ||
        !player->GetFriendAgent().HasUnmarriagedCouple())
        return 0;
    SPlayer* other = FirstOtherMember(*player);
    return other != nullptr &&
                   std::strcmp(other->GetRoleName(), player->GetFriendAgent().GetCoupleName()) == 0
               ? 1
               : 0;
}

int32_t SPlayerMarriager::IsCoupleAround() const {
    SPlayer* player = Owner();
    SPlayer* partner = Partner();
    // Map pointers are compared, so both must be in the very same map object. The null test keeps
    // two players without a map from counting as together.
    return player != nullptr && partner != nullptr && player->GetMap() != nullptr &&
                   player->GetMap() == partner->GetMap()
               ? 1
               : 0;
}

int32_t SPlayerMarriager::ChkIsLuxuryWedding() const {
    const SPlayer* player = Owner();
    return player != nullptr && player->GetTask().GetTaskValBit(kTaskLuxury, kTaskLuxuryBit) ? 1 : 0;
}

// Needs a completed marriage, not an engagement, and the couple status on the player's own actor
// at the moment of the check.
bool SPlayerMarriager::ChkExtraInstanceExp() const {
    SPlayer* player = Owner();
    return player != nullptr && HasCouple() != 0 && !player->GetFriendAgent().HasUnmarriagedCouple() &&
           HasStatus(player->GetNpc(), kCoupleStatus);
}

bool SPlayerMarriager::ChkMarriageCost(int32_t money, int32_t itemBill) const {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    // Both item-bill balances count together, and the sum is formed in 64 bits: 2,000,000,000 +
    // 1,000,000,000 would not fit in an int32. Nothing is taken here; the caller still has to pay.
    const int64_t ib = int64_t(player->GetSyncAttr(kSyncIB)) + player->GetSyncAttr(kSyncBindIB);
    return int64_t(player->GetItemList().GetItemboxMoney()) >= money && ib >= itemBill;
}

void SPlayerMarriager::ReqEngage() {
    SPlayer* player = Owner();
    if (!MarriageOn() || player == nullptr || player->GetTeamAgent().GetMembNum() != 2) return;
    SPlayer* other = nullptr;
    SWPlayerTeamAgent& team = player->GetTeamAgent();
    team.BeginIterMemb();
    while (SPlayer* member = team.NextIterMemb(0))
        if (member != player) other = member;
    // The pair is checked here first, so the center is not asked about a proposal this world can
    // already rule out. No proposal state changes yet; that is left to DoReqMarriage.
    if (other == nullptr || CanReqMarriage(other->GetID()) == 0) return;
    SCallCenterRpc("CFrdMgr:EngagePreChk", player->GetRoleName(), other->GetRoleName());
}

void SPlayerMarriager::DoReqMarriage(uint32_t playerId, int32_t kind) {
    SPlayer* player = Owner();
    if (player == nullptr || m_ProposalState != kProposalNone) return;
    const uint32_t now = SSocialClock::Unix();
    // The asker is marked before the target is looked up. Even when the target is absent or busy
    // with another proposal, the asker cannot propose again until Active lets this one lapse.
    m_ProposalState = kProposalSent;
    m_ProposalTimeOrId = now;
    SPlayer* other = Here(playerId);
    if (other == nullptr || other == player) return;
    SPlayerMarriager& theirs = other->GetMarriager();
    if (theirs.m_ProposalState != kProposalNone) return;
    theirs.m_ProposalState = kProposalReceived;
    theirs.m_AnswerTime = now;
    theirs.m_ProposalTimeOrId = playerId;
    // strncpy adds no terminator when the name fills the limit, so the buffer is zeroed first and
    // at most kNameLen - 1 bytes are copied.
    std::memset(theirs.m_ProposerName, 0, sizeof theirs.m_ProposerName);
    std::strncpy(theirs.m_ProposerName, player->GetRoleName(), kNameLen - 1);
    // Both clients get the same message with the asker's id first and the target's second, so each
    // can tell its own side.
    for (SPlayer* to : {player, other})
        SSendClientCall(to->GetIndex(), "OnReqMar", player->GetID(), other->GetID(), kind);
}

void SPlayerMarriager::ReqAcceptMarrage(int32_t accept) {
    SPlayer* player = Owner();
    // An answer counts just while a received proposal is pending, so a second answer, or one that
    // comes after the lapse, does nothing.
    if (player == nullptr || m_ProposalState != kProposalReceived) return;
    if (accept != 0) {
        // Acceptance works from the name kept by DoReqMarriage, so no lookup of the proposer on
        // this world is needed here.
        if (SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr())
            friends->ChgAppellation(m_ProposerName, player->GetRoleName(), frdproto::kAppEngaged);
    } else if (SPlayer* asked = Here(m_ProposalTimeOrId)) {
        SWorldSendPlayerMsg(asked->GetIndex(), kMsgTargetRefuse);
    }
    m_ProposalState = kProposalNone;
}

void SPlayerMarriager::ReqStartWedding(int32_t type) {
    SPlayer* player = Owner();
    // The type is checked before it is used to form price keys, and the choice window must be
    // open, so a request sent without going through the wedding NPC's choice is dropped.
    if ((type != 0 && type != 1) || player == nullptr || !MarriageOn() || CanWedding() == 0 ||
        player->GetSvrUIState().GetCurUIType() != Playerdef::player_svr_ui_weedingchoice)
        return;
    SPlayer* partner = Partner();
    // A partner who is on this world but on another map is worth a message; one who is not on this
    // world ends the request silently.
    if (partner != nullptr && partner->GetMap() != player->GetMap())
        return SWorldSendFriendMsg(m_PlayerIndex, frdproto::kFrdNotSameMap);
    if (partner == nullptr) return;
    // Each of the two needs at least two empty item box slots. The message goes to the requesting
    // player even when it is the partner's bag that is full.
    for (SPlayer* p : {player, partner})
        if (p->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) <= 1)
            return SWorldSendSocietyMsg(m_PlayerIndex, kSocietyBagFull, 0);
    SNpc* body = player->GetNpc();
    SNpc* other = partner->GetNpc();
    if (body == nullptr || other == nullptr || body->IsInRange(other, kWeddingRange)) return;
    player->GetSvrUIState().Close();
    const int32_t money = GetWeddingGoldCost(type);
    uint32_t itemBill = uint32_t(GetWeddingIBCost(type));
    // The discount is the percentage still to be paid, and applies to either type. The product is
    // formed before the division to keep precision, and the result is rounded down: 85 percent of
    // 99 is 8415 / 100 = 84.
    if (SIsEnableGlobalFuncSwitch(kMarrySaleSwitch) != 0)
        itemBill = uint32_t(GetLuxuryWeddingDisCount()) * itemBill / 100u;
    // Both currencies are tested before either is touched, so a lack of item bill is found while
    // the money is still in the bag.
    if (!ChkMarriageCost(money, int32_t(itemBill))) return;
    SUltraPayResult payment;
    payment.v[0] = uint32_t(money);
    SWPlayerIBAgent& agent = player->GetIBAgent();
    // With no item bill due, no item-bill request is needed: the money is paid and the wedding is
    // held at once. A price of 0 skips Pay and still weds.
    if (itemBill == 0) {
        SWPlayerIBAgent::CommonMoneyStat(payment, kStatWedding, kStatWedding + 1, kStatWedding + 2,
                                         kStatWedding + 3);
        if (money > 0 && !player->Pay(money, kMoneyReasonWedding, 0)) return;
        return DoChoiceWedding(type);
    }
    // The money goes first, then the item-bill request. DoChoiceWedding is not called on this
    // path; the type travels with the request. If the request is refused, the money already taken
    // has to be rolled back, and payment carries its amount in v[0].
    if (money > 0 && !player->Pay(money, kMoneyReasonWedding, 0)) return;
    if (agent.ReqWeddingOp(int32_t(itemBill), type, payment) == 0) {
        agent.CommonIBFailedRollback(payment, kRollbackMoney, kRollbackBindMoney, kRollbackFourth);
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgMarriage);
    }
}

// Completes the wedding in stages that need more and more to be present. The player's own luxury
// bit and the change to married need no partner on this world; the log, the partner's bit, the
// film and the NPC event do. The marriage therefore stands even when the ceremony cannot be shown.
void SPlayerMarriager::DoChoiceWedding(int32_t type) {
    SPlayer* player = Owner();
    if ((type != 0 && type != 1) || player == nullptr) return;
    SetLuxury(*player, type);
    const char* partnerName = player->GetFriendAgent().GetCoupleName();
    if (partnerName[0] == '\0') return;
    if (SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr())
        friends->ChgAppellation(partnerName, player->GetRoleName(), frdproto::kAppMarried);
    SPlayerMarriageCooper& cooper = player->GetMarriageCooper();
    SNpc* npc = FindNpc(cooper.GetMarriageNPCId());
    // The id is cleared as soon as it has been used, so one choice at the NPC serves one wedding.
    cooper.ClearMarriageNPCId();
    SPlayer* partner = Partner();
    if (npc == nullptr || partner == nullptr) return;
    SCommonLog(kGameEventWedding, player->GetUUIDStr(), partner->GetUUIDStr(), nullptr, type, 0, nullptr, 0,
               player->GetDataSvr());
    SetLuxury(*partner, type);
    SNpc* body = player->GetNpc();
    SNpc* other = partner->GetNpc();
    if (body == nullptr || other == nullptr) return;
    PlayMovieInLocal(type, partner->GetID());
    SNpcAI& ai = npc->GetAICtrl();
    // The two actors are put into the AI's data before the event is raised, so that its handling
    // finds the couple in slots 0 and 1.
    ai.SetAINpcData(0, body);
    ai.SetAINpcData(1, other);
    ai.RecvInterActEvent(npc, 0, type, 0, 0, 0);
}

// The variant for the NPC kept in m_WeddingNpcId. It hands three integers to the AI instead of a
// type, and neither touches the luxury bits nor writes the log nor plays the film. As above, the
// relation changes before the NPC and partner are looked up.
void SPlayerMarriager::DoChoiceWedding(int32_t aiInt0, int32_t aiInt1, int32_t aiInt2) {
    SPlayer* player = Owner();
    if (player == nullptr) return;
    const char* partnerName = player->GetFriendAgent().GetCoupleName();
    if (partnerName[0] != '\0')
        if (SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr())
            friends->ChgAppellation(partnerName, player->GetRoleName(), frdproto::kAppMarried);
    SNpc* npc = FindNpc(m_WeddingNpcId);
    m_WeddingNpcId = 0;
    SPlayer* partner = Partner();
    if (npc == nullptr || partner == nullptr || player->GetNpc() == nullptr || partner->GetNpc() == nullptr)
        return;
    SNpcAI& ai = npc->GetAICtrl();
    ai.SetAIIntData(0, aiInt0);
    ai.SetAIIntData(1, aiInt1);
    ai.SetAIIntData(2, aiInt2);
    ai.SetAINpcData(0, player->GetNpc());
    ai.SetAINpcData(1, partner->GetNpc());
    ai.RecvInterActEvent(npc, 0, 0, 0, 0, 0);
}

void SPlayerMarriager::PlayMovieInLocal(int32_t type, uint32_t partnerId) {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // The zone is asked for only when the actor is on a map; without one there is nobody to show
    // the film to.
    SZone* zone = body != nullptr && body->GetMap() != nullptr ? body->GetZone() : nullptr;
    if (zone == nullptr) return;
    // The writer fills 1 + 1 + 4 + 4 + 4 = 14 bytes, which is kFilmLen. A field added here must
    // raise that constant too, or the broadcast would cut it off.
    SByteWriter out(m_FilmMsg, sizeof m_FilmMsg);
    out.U8(frdproto::kClientFamily)
        .U8(frdproto::kClientWeddingFilm)
        .U32(uint32_t(type))
        .U32(player->GetID())
        .U32(partnerId);
    zone->BroadCast(m_FilmMsg, kFilmLen, -1, 0, 0);
}

void SPlayerMarriager::PlayMovieTest(int32_t type) {
    if (SPlayer* partner = Partner()) PlayMovieInLocal(type, partner->GetID());
}

int32_t SPlayerMarriager::OpenWeddingGiftChoice() {
    SPlayer* player = Owner();
    SNpc* npc = player != nullptr ? player->GetDialogue().GetCurDialogueNpc() : nullptr;
    if (!MarriageOn() || npc == nullptr) return 0;
    player->GetSvrUIState().OpenWeddingGift();
    // The id is kept, not the pointer, because the NPC may be gone by the time the gift is sent;
    // RspSendGift looks it up again.
    m_WeddingNpcId = npc->GetId();
    return 1;
}

// Collects item ids for the gift; the items themselves stay in the bag and are not locked. A
// repeated id is ignored, as the same item cannot be handed over twice, and kMaxGiftItems must
// hold because RspSendGift copies the list into an array of that size.
void SPlayerMarriager::PushItem(uint32_t itemId) {
    SPlayer* player = Owner();
    if (player == nullptr || m_GiftItems.size() >= kMaxGiftItems ||
        std::find(m_GiftItems.begin(), m_GiftItems.end(), itemId) != m_GiftItems.end())
        return;
    if (GiftItem(*player, itemId) != nullptr) m_GiftItems.push_back(itemId);
}

// An id that is not in the list leaves it as it is.
void SPlayerMarriager::PopItem(uint32_t itemId) {
    m_GiftItems.erase(std::remove(m_GiftItems.begin(), m_GiftItems.end(), itemId), m_GiftItems.end());
}

void SPlayerMarriager::RspSendGift(const char* text, uint32_t money) {
    SPlayer* player = Owner();
    SNpc* npc = FindNpc(m_WeddingNpcId);
    if (!MarriageOn() || player == nullptr || npc == nullptr ||
        int64_t(player->GetItemList().GetItemboxMoney()) < int64_t(money))
        return;
    SNpcAI& ai = npc->GetAICtrl();
    const int32_t counter = ai.GetAIIntData(0);
    // The lowest bit of the counter picks the receiver, so the gifts alternate between the two
    // names held by the NPC: counter 0 takes slot 0, 1 takes slot 1, 2 takes slot 0 again. The
    // name is copied into a string, so it does not depend on the AI data later on.
    const std::string receiver = ai.GetAIStrData(counter & 1) != nullptr ? ai.GetAIStrData(counter & 1) : "";
    ai.SetAIIntData(0, counter + 1);
    // The text may have at most 511 bytes. The cap of 100,000,000 on the money also makes the
    // int32 casts below lossless.
    if (receiver.empty() || text == nullptr || std::strlen(text) >= kGiftTextMax ||
        int64_t(money) > kGiftMoneyMax)
        return;
    SWorldMailAgentMgr* mail = SGetWorldMailAgentMgr();
    // The mail is checked by the center's limits before anything is taken.
    if (mail == nullptr || !mail->SysSendMailPreChk(receiver.c_str(), MailTitle(), text, int32_t(money), 0,
                                                    int32_t(m_GiftItems.size())))
        return;
    // The items were free to move or become untradable after PushItem, so each is tested again.
    // This pass is separate from the one that removes them, so that one stale id stops the gift
    // while the bag is still whole.
    for (uint32_t id : m_GiftItems)
        if (GiftItem(*player, id) == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    SItemTransferDataV3 records[kMaxGiftItems] = {};
    int32_t count = 0;
    for (uint32_t id : m_GiftItems) {
        SItem* item = items.SearchID(id);
        // The transfer data must be read while the item exists: after the removal and destruction
        // below, this record is what the mail carries and what a return is rebuilt from.
        item->GetItemtransfersData(records[count]);
        // count rises only after a successful removal. A record filled for an item that could not
        // be removed is thus neither mailed nor given back.
        if (!items.Remove(id, kRemoveGift)) break;
        ++count;
        // OnDestroy comes before the item goes back to the pool, since the object is still used
        // here and its pool index is read on the next line.
        item->OnDestroy(m_PlayerIndex, kDestroyGift, 0, receiver.c_str());
        SItemMgr::DestoryItem(item->GetPoolIndex());
    }
    // An empty list gives 0 == 0, so a gift of money alone passes. If the second of three items
    // cannot be removed, count is 1, no money is charged, and records[0] goes back to the bag
    // below.
    const bool allTaken = count == int32_t(m_GiftItems.size());
    const bool paid = allTaken && (money == 0 || player->Pay(int32_t(money), kMoneyReasonGift, 0));
    if (paid && mail->SysSendMailTransPlus(receiver.c_str(), MailTitle(), text, kMailKindGift, int32_t(money),
                                           0, count, records, nullptr)) {
        m_GiftItems.clear();
        return;
    }
    // A failed hand-over gives back what was taken.
    if (paid && money > 0) player->Earn(int32_t(money), kMoneyReasonGift, 0, 1);
    // The old item objects are destroyed by now, so the returned ones are made from their records,
    // and just for the count that was really removed.
    for (int32_t i = 0; i < count; ++i) {
        SItemAddFeedback feedback;
        items.Add(records[i], kGainGiftBack, &feedback);
    }
}

void SPlayerMarriager::ReqDivorce() {
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // The divorce status on the actor doubles as the mark of a running request: while it is there,
    // a second request sends neither mail nor center call.
    if (!MarriageOn() || body == nullptr || HasCouple() == 0 || HasStatus(body, kDivorceStatus)) return;
    body->AddStatusTo(body, kDivorceStatus, 0, 0, -2, 0, 0);
    const char* partner = player->GetFriendAgent().GetCoupleName();
    SendMarriageMail(partner, NamedText(frdproto::kStrDivorceAsked, player->GetRoleName()));
    // The partner is addressed by name, so being on another world does not matter here. The center
    // gets the present time as the start of the divorce.
    SCallCenterRpc("CFrdMgr:ChgDivorceTime", player->GetRoleName(), partner, SSocialClock::Unix());
}

void SPlayerMarriager::ReqCancelDivorce() {
    SPlayer* player = Owner();
    // Only the side that asked may withdraw, which the state shows as 2 for an engaged and 5 for a
    // married player. A missing state of -1 is refused too.
    const int32_t state = GetMarriageState();
    if (!MarriageOn() || player == nullptr || HasCouple() == 0 ||
        (state != kStateEngagedAsked && state != kStateMarriedAsked))
        return;
    const char* partner = player->GetFriendAgent().GetCoupleName();
    SendMarriageMail(partner, NamedText(frdproto::kStrDivorceCancelled, player->GetRoleName()));
    // The time 0 takes the place of the one set by ReqDivorce. It is cast to uint32_t so that the
    // argument keeps an unsigned 32-bit type.
    SCallCenterRpc("CFrdMgr:ChgDivorceTime", player->GetRoleName(), partner, uint32_t(0));
}

void SPlayerMarriager::ReqDivorceByForce() {
    if (SPlayer* player = Owner()) SCallCenterRpc("CFrdMgr:ForceDivorce", player->GetID());
}

// Ends the relation at once by setting the appellation back to plain related; the partner is given
// by name and need not be on this world.
void SPlayerMarriager::Divorce() {
    SPlayer* player = Owner();
    SWorldFriendAgentMgr* friends = SGetWorldFriendAgentMgr();
    if (player == nullptr || friends == nullptr || HasCouple() == 0) return;
    friends->ChgAppellation(player->GetFriendAgent().GetCoupleName(), player->GetRoleName(),
                            frdproto::kAppRelated);
}
