// The mount list's life, its mounts, the active mount, riding, the passenger seat, the trade
// offer and the saved record.
#include "pet/zor_ridelist.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemmsg.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "npc/zor_npcmotionctrl.h"
#include "pet/zor_ridecfg.h"
#include "pet/zor_rideproto.h"
#include "pet/zor_ridestore.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playeribprovider.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_rolerecord.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_stringres.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillcfgs.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr uint32_t kRideSubSkill = 12;
constexpr int kActStyleRide = 4;
constexpr int kPosTypeResummon = 1;
constexpr int32_t kVCardFuncInstanceRide = 4;
constexpr int32_t kStatusEventRideChg = 13;
constexpr int kSummonStatusCate = 3;
constexpr int32_t kRideScoreIds = kRideScoreNum;

// The list keeps its player's index, not a pointer, and looks the player up again on each use.
// Every caller must therefore be ready for null, which also covers a slot whose player is no
// longer valid.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

// ---- life

void SRideList::Init(int32_t playerIndex) {
    // Pointers are reset here without being freed, and the mount map and trade set are not
    // touched. A list that is used again must first pass through Unit, which frees the mounts and
    // the pre-evolution copy and empties both containers.
    m_Player = playerIndex;
    m_Active = nullptr;
    preEvolution = nullptr;
    m_Evolution.Init();
    summonStatus = 0;
    summonSpeed = 0;
    summonClock = 0;
    summonTime = 0;
    m_Loaded = 0;
    extraSpeed = SCompoundVar{};
    pendingSkill = SPending{};
    pendingSpecialSkill = SPending{};
}

// Gives a mount back to the store after its own teardown. Null is accepted, so callers can pass
// preEvolution unchecked. The mount must already be out of m_Mounts, or be cleared from it right
// after, because nothing here removes the entry.
void SRideList::FreeRide(SRide* ride) {
    if (ride == nullptr) return;
    ride->Unit();
    g_RideStore.Abandon(ride);
}

void SRideList::Unit() {
    m_Player = -1;
    for (auto& [id, ride] : m_Mounts) FreeRide(ride);
    m_Mounts.clear();
    // Clearing the map invalidates a cursor that stood on a mount, so it is put back to the end; a
    // later IterNextRides then returns null.
    m_Iter = m_Mounts.end();
    FreeRide(preEvolution);
    preEvolution = nullptr;
    m_Active = nullptr;
    tradeSet.clear();
    m_TradeIter = tradeSet.end();
    summonStatus = 0;
    summonClock = 0;
    summonTime = 0;
    m_Loaded = 0;
}

void SRideList::Active() {
    for (auto& [id, ride] : m_Mounts) ride->Active();
}

void SRideList::OnPlayerLvUp() {
    // A level-up may make the levelled mount the active one: the walk works on a copy of the ids.
    std::vector<uint32_t> ids;
    for (const auto& [id, ride] : m_Mounts) ids.push_back(id);
    for (uint32_t id : ids) {
        // Each id is looked up again, so a mount that left the list during an earlier step of this
        // walk is skipped instead of being reached through a stale pointer.
        if (SRide* ride = FindRideByID(id)) ride->ChkLvUp(1);
    }
}

SPlayer* SRideList::Owner() const {
    return LivePlayer(m_Player);
}

SNpc* SRideList::OwnerBody() const {
    const SPlayer* player = Owner();
    return player != nullptr ? player->GetNpc() : nullptr;
}

void SRideList::SetDirtyFlag() const {
    if (SPlayer* player = Owner()) player->GetDBMgr().SetDirtyFlag(kDBRide, 1);
}

// ---- mounts

SRide* SRideList::CreateOnly(uint32_t templateId, int32_t level) {
    // The mount made here belongs to the caller and is not in the list yet: it must go to Add, be
    // kept as the pre-evolution copy, or be released with FreeRide.
    uint32_t id = 0;
    SRide* ride = g_RideStore.Require(id);
    if (ride == nullptr) return nullptr;
    if (!ride->Init(id, templateId, level, m_Player)) {
        FreeRide(ride);
        return nullptr;
    }
    return ride;
}

// Makes a new mount and puts it in the list, returning 1, or 0 with nothing kept. IsFull also
// refuses when the capacity is 0, for instance when the player has no riding skill. A nonzero roll
// generates the mount's values before its speed is refreshed.
int32_t SRideList::Create(uint32_t templateId, int32_t level, int32_t roll, int32_t logReason) {
    if (IsFull() != 0) return 0;
    SRide* ride = CreateOnly(templateId, level);
    if (ride == nullptr) return 0;
    if (roll != 0) {
        ride->Gen(0);
        if (SNpc* body = OwnerBody())
            body->AddStatusTo(body, uint32_t(SPlayerCommonVar(kPlayerCommonRideGain)),
                              uint32_t(ride->GetColor()), ride->GetId(), -2, 0, 0);
    }
    ride->RefreshSpeed();
    if (const SNpc* body = OwnerBody()) ride->RandomSkill(body->GetProfession());
    // Add takes ownership only when it returns 1, so a refused mount is still ours to free.
    if (Add(ride) == 0) {
        FreeRide(ride);
        return 0;
    }
    if (ride->CanRecordLog()) SLogicLogHelper::LogPlayerOpRide(m_Player, ride, logReason);
    return 1;
}

// Takes ownership of the mount unless it is null or its id is already listed. Capacity is not
// checked here: Create does that beforehand, and LoadFromBuff applies the limit of the record
// instead.
int32_t SRideList::Add(SRide* ride) {
    if (ride == nullptr || m_Mounts.count(ride->GetId()) != 0) return 0;
    m_Mounts[ride->GetId()] = ride;
    ride->SyncAll();
    SetDirtyFlag();
    // The first mount of an empty list is put forward as the active one. This is a request, so it
    // can still be refused, for example when the bag room cannot change size.
    if (m_Mounts.size() == 1) ReqActiveRide(ride->GetId());
    return 1;
}

// Takes a mount out of the list without freeing it; on success the caller owns it, as Destroy
// shows. Returns 0 and changes nothing if the id is unknown or the active mount's bag room cannot
// be given back.
int32_t SRideList::Rmv(uint32_t id) {
    const auto at = m_Mounts.find(id);
    if (at == m_Mounts.end()) return 0;
    SRide* ride = at->second;
    if (ride == m_Active) {
        SPlayer* player = Owner();
        // The active mount lends bag room to the player. Losing a mount that lends 10 slots is
        // tested as a change of -10, before anything is altered, so a refusal leaves the mount
        // active and summoned.
        const int32_t extension = ride->GetBagExtend();
        if (extension != 0 && player != nullptr &&
            !player->GetItemList().ChkRoomModSize(kMountBagRoom, -extension)) {
            SWorldSendItemMsg(m_Player, kItemMsgRoomFull);
            return 0;
        }
        // The summon must end while the mount is still active: SummonRide returns at once without
        // an active mount, which would leave the riding status and speed bonus on the body.
        SummonRide(0);
        ExcActiveRide(nullptr);
    }
    // A walk through BeginIterRides may be under way. If its cursor stands on this mount, it moves
    // to the next one before the erase invalidates it.
    if (m_Iter == at) ++m_Iter;
    tradeSet.erase(id);
    // The erased id may be the one the trade cursor stood on, so the cursor goes to the end. A
    // trade walk in progress stops here.
    m_TradeIter = tradeSet.end();
    m_Mounts.erase(at);
    ride->SetBelong(-1);
    if (const SPlayer* player = Owner()) {
        for (int32_t i = 0; i < kRideScoreIds; ++i)
            SDBRmvPoint(SRide::GetScoreIdByScoreIdx(i), ride->GetUUID(), nullptr, 0, player->GetDataSvr());
    }
    SSendClientCall(m_Player, "RideRmv", id);
    SetDirtyFlag();
    return 1;
}

int32_t SRideList::Destroy(uint32_t id, int32_t logReason) {
    // The pointer is fetched first because Rmv erases the map entry. The log then reads the mount,
    // so freeing comes last.
    SRide* ride = FindRideByID(id);
    if (ride == nullptr || Rmv(id) == 0) return 0;
    if (ride->CanRecordLog()) SLogicLogHelper::LogPlayerOpRide(m_Player, ride, logReason);
    FreeRide(ride);
    return 1;
}

SRide* SRideList::FindRideByID(uint32_t id) const {
    const auto at = m_Mounts.find(id);
    return at != m_Mounts.end() ? at->second : nullptr;
}

SRide* SRideList::BeginIterRides() {
    m_Iter = m_Mounts.begin();
    return IterNextRides();
}

SRide* SRideList::IterNextRides() {
    if (m_Iter == m_Mounts.end()) return nullptr;
    // The cursor steps on before the mount is returned, so the caller may remove that mount during
    // the walk. There is one cursor per list: a second BeginIterRides restarts the first walk.
    return (m_Iter++)->second;
}

int32_t SRideList::GetMaxRideCnt() const {
    SNpc* body = OwnerBody();
    if (body == nullptr) return 0;
    SSkill* skill = body->GetSkillList().FindSameSubSkill(kRideSubSkill);
    const SSkillLvRtCfg* table = SGetSkillRtCfgSet();
    if (skill == nullptr || table == nullptr || skill->GetActStyle() != kActStyleRide ||
        !skill->HasTemplate())
        return 0;
    // The skill level picks a table row, and levels beyond the table use its last row: level 12
    // with 10 rows reads row index 9. Level 0 or an empty table gives capacity 0, and a negative
    // cell also counts as 0.
    const int32_t level = std::min(skill->GetLevel(), table->GetRowNum());
    const int32_t capacity = level >= 1 ? std::max(0, table->GetInt(level - 1, skill_lv_ride)) : 0;
    // The list holds no more than its record saves, the pre-evolution copy counted.
    return std::min(capacity, int32_t(kRideBlobMounts) - (preEvolution != nullptr ? 1 : 0));
}

// ---- the active mount

void SRideList::ReqActiveRide(uint32_t id) {
    // Checked way to change the active mount: a mount locked by a trade offer is refused, and so
    // is a change the bag room cannot follow. ExcActiveRide makes the switch without these checks.
    SRide* ride = FindRideByID(id);
    SPlayer* player = Owner();
    if (ride == nullptr || ride->GetUnaryAttr(ride_ua_tradelock) >= 1 || player == nullptr ||
        player->GetNpc() == nullptr)
        return;
    // Only the difference in bag room is tested. Going from a mount lending 12 slots to one
    // lending 20 asks for 8 more; going to one lending 6 asks whether 6 can be taken away.
    const int32_t delta = ride->GetBagExtend() - (m_Active != nullptr ? m_Active->GetBagExtend() : 0);
    if (delta != 0 && !player->GetItemList().ChkRoomModSize(kMountBagRoom, delta)) {
        SWorldSendItemMsg(m_Player, kItemMsgRoomFull);
        return;
    }
    if (summonStatus == 0) {
        ExcActiveRide(ride);
        return;
    }
    // The old mount is dismissed before the switch, since SummonRide works on m_Active and the
    // status and speed on the body came from the old one. The new mount is summoned only if the
    // body's position type allows it.
    SummonRide(0);
    ExcActiveRide(ride);
    if (SNpcMotionActor(player->GetNpc()->GetIndex()).GetPosType() == kPosTypeResummon) SummonRide(1);
}

// Switches the active mount, with null meaning none. The old mount's attributes and bag room are
// withdrawn before the new one's are applied, so the two never add up. Callers end a running
// summon first; the client is told id 0 when no mount is active.
void SRideList::ExcActiveRide(SRide* ride) {
    if (ride == m_Active) return;
    SPlayer* player = Owner();
    if (m_Active != nullptr) {
        m_Active->DeApply();
        if (player != nullptr) player->GetItemList().ModRoomSize(kMountBagRoom, -m_Active->GetBagExtend());
    }
    m_Active = ride;
    if (m_Active != nullptr) {
        m_Active->Apply();
        if (player != nullptr) player->GetItemList().ModRoomSize(kMountBagRoom, m_Active->GetBagExtend());
    }
    SSendClientCall(m_Player, "RideActive", m_Active != nullptr ? m_Active->GetId() : 0u);
}

void SRideList::ModRideLife(int32_t delta) {
    if (m_Active != nullptr) m_Active->ModLife(delta);
}

void SRideList::ModRideLifeUpLimit(int32_t delta) {
    if (m_Active != nullptr) m_Active->ModLifeUpLimit(delta);
}

int32_t SRideList::HaveCurSpecialSkill() const {
    return m_Active != nullptr && m_Active->GetUnaryAttr(ride_ua_spskill) != 0 ? 1 : 0;
}

void SRideList::SendRideViewTo(uint32_t viewerPlayerId, uint32_t id) const {
    const SRide* ride = Owner() != nullptr ? FindRideByID(id) : nullptr;
    if (ride != nullptr) ride->SendViewTo(viewerPlayerId);
}

int32_t SRideList::GetTmpBaseSpeed(uint32_t templateId) {
    return SRideInt(templateId, kRideBaseSpeed);
}

const char* SRideList::GetTmpDesc(uint32_t templateId) {
    return SRideStr(templateId, kRideDesc);
}

const char* SRideList::GetTmpIcon(uint32_t templateId) {
    return SRideStr(templateId, kRideIcon);
}

// The template plays no part: the figure comes from the level table for the player's profession
// and series at the level passed in, not at the player's own level.
int32_t SRideList::GetTmpAppendSpeed(uint32_t /*templateId*/, int32_t level) const {
    const SPlayer* player = Owner();
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return 0;
    return SGetPlayerLvCfg(body->GetProfession(), player->GetSeries(), level).GetRideSpeed();
}

SItem* SRideList::GetDefaultSkillItem(int32_t i) {
    const SRideCommonCfg* cfg = SGetRideCommonCfg();
    SItemMgr* items = SGetItemMgr();
    return cfg != nullptr && items != nullptr ? items->GetDescItemByItemIdStr(cfg->GetNormalSkillItem(i))
                                              : nullptr;
}

// ---- riding

int32_t SRideList::CanSummon() const {
    // In a gaming instance the player's card function decides whether riding is allowed; elsewhere
    // the map does. SummonRide does not repeat these checks, so they must be made before calling
    // it.
    SPlayer* player = Owner();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr || m_Active == nullptr || body->IsResChging() || body->IsActionBusy()) return 0;
    const SMap* map = body->GetMap();
    if (map == nullptr) return 0;
    const bool allowed = map->IsGamingInstance()
                             ? player->GetIBProvider().ChkVCardFunc(kVCardFuncInstanceRide)
                             : map->CanRide() != 0;
    return allowed ? 1 : 0;
}

void SRideList::SummonRide(int32_t on) {
    SNpc* body = OwnerBody();
    if (body == nullptr || m_Active == nullptr) return;
    // A running summon is undone first even when a new one is asked for, so calling this twice
    // with on set cannot stack two speed bonuses.
    if (summonStatus != 0) {
        body->GetStatusList().RmvStatusByTemplateID(summonStatus, 1);
        // The bonus is taken back from the stored summonSpeed, not from the mount's present speed,
        // which may have changed since. A stored 4550 gave 45 and takes back exactly 45.
        body->ModCompoundAttr(2, compound_append_idx, -(summonSpeed / 100));
        summonStatus = 0;
        summonSpeed = 0;
    }
    if (on == 0) {
        if (SWorldStatisticMgr* stat = SGetWorldStatistic())
            stat->CommonRideChg(m_Active->GetTemplateId(), int32_t(SUnixTimeStamp() - summonTime));
        return;
    }
    const int32_t status = m_Active->GetStatusId();
    // A mount without a positive status id cannot be summoned. The earlier summon has already been
    // removed by now, so the player ends up dismounted.
    if (status <= 0) return;
    body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, 0, 0, nullptr, 0, 0, -2);
    summonClock = SGetCoarseMilliSecondes();
    summonStatus = uint32_t(status);
    // extraSpeed is read at this moment only. A later ModRideSpeedApp does not touch the running
    // summon and counts from the next one.
    summonSpeed = m_Active->GetCompoundAttr(ride_ca_speed) + extraSpeed.Current();
    summonTime = SUnixTimeStamp();
    body->ModCompoundAttr(2, compound_append_idx, summonSpeed / 100);
}

void SRideList::OnRideStateChg() {
    SNpc* body = OwnerBody();
    if (body == nullptr) return;
    // The status list hears of the event while the summon is still in place; the dismount follows.
    body->GetStatusList().OnCommonEvent(kStatusEventRideChg, 0, 0);
    SummonRide(0);
}

void SRideList::ForceCancelSummon() {
    // Removing statuses by category does not touch the speed bonus or summonStatus, so
    // SummonRide(0) must follow to clear them.
    if (SNpc* body = OwnerBody()) body->GetStatusList().RmvStatusByCate(kSummonStatusCate);
    SummonRide(0);
}

// ---- seat

bool SRideList::ChkCanSeet() const {
    // A refusal sends the player a system message, so this is not a silent query. True guarantees
    // a non-null m_Active, which Seet relies on.
    if (m_Active != nullptr && summonStatus != 0) return true;
    if (SWorldChatMgr* chat = SGetWorldChatMgr()) chat->SysMsgIdTo(m_Player, kSysMsgNoSummon, 0, 3, 0);
    return false;
}

void SRideList::Seet(SNpc* actor) {
    if (actor == nullptr || !ChkCanSeet()) return;
    m_Active->Seat(actor);
}

void SRideList::UnSeat(SNpc* actor) {
    // No summon is required here, so an actor can still leave the seat after the summon has ended.
    if (m_Active != nullptr) m_Active->UnSeet(actor);
}

// ---- trade

SRide* SRideList::BeginTradeRideIter() {
    m_TradeIter = tradeSet.begin();
    return NextTradeRideIter();
}

SRide* SRideList::NextTradeRideIter() {
    if (m_TradeIter == tradeSet.end()) return nullptr;
    // Null ends a walk, so an offered id without a mount would cut it short. Rmv prevents that by
    // erasing the id from the offer along with the mount.
    return FindRideByID(*m_TradeIter++);
}

// Returns 1 only when the offer changed. inOfferOut reports the state afterwards, so a mount
// already offered gives 0 with inOfferOut 1, and templateOut is then left as the caller set it.
int32_t SRideList::AddTradeRide(uint32_t id, int32_t& templateOut, int32_t& inOfferOut) {
    SPlayer* player = Owner();
    SRide* ride = FindRideByID(id);
    if (player != nullptr && ride != nullptr && tradeSet.count(id) != 0) {
        inOfferOut = 1;
        return 0;
    }
    // Pets and mounts share one limit: with 3 pets and 2 mounts offered, the sum is 5 and a
    // further mount is refused.
    if (player == nullptr || ride == nullptr || !ride->CanBeTrade() ||
        player->GetCreatureList().GetTradeCrtCnt() + GetTradeRideCnt() >= kTradeOfferMax) {
        inOfferOut = 0;
        return 0;
    }
    // The lock is a counter, raised once per offer and lowered by RmvTradeRide or CancelTrade.
    // While it is at least 1, ReqActiveRide refuses the mount.
    ride->SetUnaryAttr(ride_ua_tradelock, ride->GetUnaryAttr(ride_ua_tradelock) + 1, 1);
    templateOut = int32_t(ride->GetTemplateId());
    tradeSet.insert(id);
    inOfferOut = 1;
    return 1;
}

int32_t SRideList::RmvTradeRide(uint32_t id, int32_t& templateOut, int32_t& inOfferOut) {
    inOfferOut = 0;
    SRide* ride = FindRideByID(id);
    const auto at = tradeSet.find(id);
    if (ride == nullptr || at == tradeSet.end()) return 0;
    ride->SetUnaryAttr(ride_ua_tradelock, ride->GetUnaryAttr(ride_ua_tradelock) - 1, 1);
    templateOut = int32_t(ride->GetTemplateId());
    // Moves the trade cursor off the id before the erase, so a walk in progress carries on with
    // the next offered mount.
    if (m_TradeIter == at) ++m_TradeIter;
    tradeSet.erase(at);
    return 1;
}

void SRideList::ChgTradeRide(int32_t partner, uint32_t id, uint32_t add) {
    int32_t templateId = 0;
    int32_t inOffer = add != 0 ? 1 : 0;
    if (add != 0) {
        AddTradeRide(id, templateId, inOffer);
    } else {
        RmvTradeRide(id, templateId, inOffer);
    }
    // Both clients get the resulting state even when the request was refused, so their windows
    // agree with the server. The template stays 0 if the offer did not change.
    SSendClientCall(m_Player, "ChgSRide", id, uint32_t(templateId), uint32_t(inOffer));
    SSendClientCall(partner, "ChgTRide", id, uint32_t(templateId), uint32_t(inOffer));
}

void SRideList::CancelTrade() {
    // The locks must be lowered while the set still names the mounts; clearing it first would
    // leave them locked.
    for (SRide* ride = BeginTradeRideIter(); ride != nullptr; ride = NextTradeRideIter())
        ride->SetUnaryAttr(ride_ua_tradelock, ride->GetUnaryAttr(ride_ua_tradelock) - 1, 1);
    tradeSet.clear();
    m_TradeIter = tradeSet.end();
}

// Checks only what this player would receive: each mount's use level and own level, then the room
// in the list. The partner's side needs a call on the partner's own list.
bool SRideList::ChkPreTrade(int32_t partner) const {
    SPlayer* player = Owner();
    SPlayer* other = LivePlayer(partner);
    if (player == nullptr || other == nullptr) return false;
    const SRideList& theirs = other->GetRideList();
    const SStringRes* res = SGetStringRes();
    for (uint32_t id : theirs.tradeSet) {
        const SRide* ride = theirs.FindRideByID(id);
        if (ride == nullptr) continue;
        if (player->GetLevel() >= ride->GetUseLv() && player->GetLevel() >= ride->GetLv()) continue;
        const uint32_t msg = res != nullptr ? res->PlayerResStringID(kPlayerStrRideTradeUseLv) : 0;
        for (SPlayer* side : {player, other})
            side->GetChater().SysMsgToPlayer(msg, 0, 0, 0, player->GetName(), ride->GetName(), "", "", 0, 0,
                                             0, 0, 0, 0);
        return false;
    }
    // Mounts given away free their places: with 9 mounts, 3 coming and 2 going, the list ends at
    // 10, which passes if the maximum is 10.
    if (GetRideCnt() + theirs.GetTradeRideCnt() - GetTradeRideCnt() <= GetMaxRideCnt()) return true;
    const uint32_t self = res != nullptr ? res->PlayerResStringID(kPlayerStrRideTradeFullSelf) : 0;
    const uint32_t them = res != nullptr ? res->PlayerResStringID(kPlayerStrRideTradeFullPartner) : 0;
    player->GetChater().SysMsgToPlayer(self, 0, 0, 0, "", "", "", "", 0, 0, 0, 0, 0, 0);
    other->GetChater().SysMsgToPlayer(them, 0, 0, 0, "", "", "", "", 0, 0, 0, 0, 0, 0);
    return false;
}

// ---- saved record

uint32_t SGetRideDBDataSize(int32_t version) {
    // Each older size ends where the next version's fields begin in the current layout: 79 is the
    // offset of ride_rec_grow, 181 that of ride_rec_superattr. An old record is thus a plain
    // prefix of the new one.
    static constexpr uint32_t kSizes[] = {79, 85, 90, 140, 141, 181, kRideRecordSize};
    return version >= 1 && version <= 7 ? kSizes[version - 1] : 0;
}

bool SRideList::Load(unsigned char* context, uint32_t contextLength) {
    return SQueueGetRoleData(m_Player, "Ride", context, contextLength);
}

bool SRideList::OnLoadRet(IProcResult* result) {
    // A second result is refused once the list is loaded, since reading it again would add every
    // mount twice.
    if (result == nullptr || m_Loaded != 0 || !SProcResultOk(result)) return false;
    // No row means nothing was saved for this player. The list then counts as loaded and empty,
    // which is different from a failed read, where IsLoaded stays false.
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    unsigned char* blob = nullptr;
    const uint32_t length = result->GetData(0, 0, blob);
    return LoadFromBuff(blob, blob != nullptr ? int32_t(length) : 0);
}

SRide* SRideList::MakeFromRecord(const SPlayerRideDBInfo& record) {
    SByteReader in(record.bytes, sizeof record.bytes);
    // Template and level are read ahead of the rest because Init needs them; SetRideTransfersData
    // then fills in the saved values.
    SRide* ride = CreateOnly(in.At<uint16_t>(ride_rec_template), in.At<int32_t>(ride_rec_level));
    if (ride != nullptr) ride->SetRideTransfersData(record);
    return ride;
}

bool SRideList::LoadFromBuff(const uint8_t* data, int32_t length) {
    if (length == 0) {
        m_Loaded = 1;
        return true;
    }
    // Covers negative lengths too. Past this point the unsigned subtractions of the head size
    // cannot wrap.
    if (data == nullptr || length < int32_t(kRideRecordHeadSize)) return false;
    SByteReader head(data, size_t(length));
    const int16_t version = head.I16();
    const int32_t activeIdx = head.I32();
    const uint32_t count = head.U8();
    const uint32_t size = SGetRideDBDataSize(version);
    // A record of an unknown version cannot be read: loading it as nothing would lose its
    // mounts at the next save.
    if (size == 0) return false;
    // More mounts than a record of the current version holds could never be saved again.
    const bool copy = uint32_t(length) - kRideRecordHeadSize >= (count + 1) * size;
    if (count + (copy ? 1 : 0) > kRideBlobMounts) return false;
    uint32_t at = kRideRecordHeadSize;
    for (uint32_t k = 0; k < count; ++k) {
        // at never exceeds length, so the subtraction is sound, and a record cut short fails the
        // load instead of being read past the end.
        if (size > uint32_t(length) - at) return false;
        // The buffer starts zeroed and an older version fills only its first bytes, so fields that
        // version lacks are read as 0.
        SPlayerRideDBInfo record;
        std::memcpy(record.bytes, data + at, size);
        SRide* ride = MakeFromRecord(record);
        if (ride == nullptr) return false;
        // The highest feed level sits at offset 191, beyond the 181 bytes of version 6. It would
        // read as 0, so the current feed level stands in for it.
        if (version <= 6) ride->SetUnaryAttr(ride_ua_maxfeedlv, ride->GetUnaryAttr(ride_ua_feedlv), 1);
        if (Add(ride) == 0) {
            FreeRide(ride);
            return false;
        }
        // The saved index is a position in the record, not a mount id. It replaces the first
        // mount, which Add may already have activated; an index of -1 matches none and leaves that
        // choice standing.
        if (int32_t(k) == activeIdx) ExcActiveRide(ride);
        at += size;
    }
    // The head's count leaves out the pre-evolution copy, so a full record left over after the
    // counted mounts is that copy. In version 7 with count 2, a length of 7 + 3 * 220 = 667 bytes
    // means a copy is present.
    if (uint32_t(length) - at >= size) {
        SPlayerRideDBInfo record;
        std::memcpy(record.bytes, data + at, size);
        SRide* copy = MakeFromRecord(record);
        if (copy == nullptr) return false;
        FreeRide(preEvolution);
        preEvolution = copy;
    }
    m_Loaded = 1;
    return true;
}

uint32_t SRideList::SaveToBuff(uint8_t* out) const {
    std::memset(out, 0, kRideBlobMax);
    const size_t needed = m_Mounts.size() + (preEvolution != nullptr ? 1 : 0);
    // The head counts the mounts in one byte and the record holds 74 of them: a list that
    // holds more (a pre-evolution copy counted) is not written at all.
    if (needed > kRideBlobMounts) return 0;
    // Stays -1 when no mount is active. Otherwise it becomes the active mount's position in map
    // order, the same order in which the records are written.
    int32_t activeIdx = -1;
    uint32_t at = kRideRecordHeadSize;
    int32_t k = 0;
    for (const auto& [id, ride] : m_Mounts) {
        SPlayerRideDBInfo record;
        ride->GetRideTransfersData(record);
        std::memcpy(out + at, record.bytes, kRideRecordSize);
        if (ride == m_Active) activeIdx = k;
        at += kRideRecordSize;
        ++k;
    }
    if (preEvolution != nullptr) {
        SPlayerRideDBInfo record;
        preEvolution->GetRideTransfersData(record);
        std::memcpy(out + at, record.bytes, kRideRecordSize);
        at += kRideRecordSize;
    }
    // The head is written last because the active index and count are known only after the walk. k
    // excludes the pre-evolution copy, as LoadFromBuff expects. The current version is written
    // whatever version was loaded.
    SByteWriter head(out, kRideRecordHeadSize);
    head.I16(kRideRecordVersion).I32(activeIdx).U8(uint8_t(k));
    return at;
}

bool SRideList::Save(unsigned char* context, uint32_t contextLength) const {
    static thread_local uint8_t buffer[kRideBlobMax];
    const uint32_t bytes = SaveToBuff(buffer);
    // An empty list still yields its 7-byte head and is saved, so 0 bytes can only mean the list
    // did not fit; nothing is queued then and the stored record stays as it was.
    return bytes != 0 && SQueueSetRoleData(m_Player, "Ride", buffer, bytes, context, contextLength);
}
