// The pet list's life, its pets, the trade offer, the saved record and the database results.
#include "pet/zor_creaturelist.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "db/log/zor_logicloghelper.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "pet/zor_creaturetransfer.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerlvcfgmgr.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kLogReasonDismiss = 197;
constexpr int32_t kLogReasonGetMix = 196;
constexpr int32_t kPayReasonList = 18;
constexpr int32_t kStatMoneySpent = 36;
constexpr int32_t kOutReasonAdded = 2;
constexpr int32_t kOutReasonVariation = 1;

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void CountOut(uint32_t id, int32_t reason) {
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->CommonCreatureOut(id, reason);
}

}  // namespace

// ---- life of the list

bool SCreatureList::Init(int32_t playerIdx) {
    if (!m_Mix.Init(playerIdx) || !m_Activity.Init(playerIdx)) return false;
    SPlayerFacet::Init(playerIdx);
    for (SCrtGuardSlot& slot : m_Guard) slot = SCrtGuardSlot{};
    m_CurSelCrtId = 0;
    for (SAutoFeed& feed : m_AutoFeed) feed = SAutoFeed{};
    m_AddExpP = 0;
    std::memset(m_PlayerAttr, 0, sizeof m_PlayerAttr);
    m_LastOpTime = 0;
    m_ExtendNum = 0;
    m_SkillCDEndTime = 0;
    m_PendingStudy = SPendingStudy{};
    m_SpiritEffectStatus = uint32_t(SCreatureCommonVar(kCrtSpiritStatus));
    return true;
}

void SCreatureList::Unit() {
    for (SCreature* pet : m_Creatures) {
        // A pet is released from the timers before it is destroyed, so that they do not keep a
        // pointer to freed memory.
        SCreatureTimers::Release(pet);
        SCreatureMgr::DestoryCreature(pet);
    }
    m_Creatures.clear();
    m_Timers.Clear();
    m_Pass.clear();
    m_TradeCrts.clear();
    // Clearing the offer invalidates an iterator to one of its entries, so the iterator is set to
    // the end.
    m_TradeIter = m_TradeCrts.end();
    m_Cards.clear();
    m_Mix.Unit();
    m_Activity.Unit();
    SPlayerFacet::Unit();
    m_CurSelCrtId = 0;
    for (SAutoFeed& feed : m_AutoFeed) feed = SAutoFeed{};
}

// Runs the pets whose time has come. A pet's step may change the list, so the pass is a separate
// array walked by index, and an entry is cleared before its pet runs.
void SCreatureList::Active1FPS() {
    m_Timers.TakeDue(SUnixTimeStamp(), SSvrUnixTimeStamp(), SGetCoarseMilliSecondes(), m_Creatures, m_Pass);
    for (size_t i = 0; i < m_Pass.size(); ++i) {
        SCreature* pet = m_Pass[i];
        if (pet == nullptr) continue;
        m_Pass[i] = nullptr;
        // The pointer is compared before it is used, because an earlier pet's step may have
        // destroyed this one. At its old index the pet runs at once; elsewhere in the list it is
        // woken for the next step; not found, it is dropped untouched.
        if (i < m_Creatures.size() && m_Creatures[i] == pet) {
            pet->Active();
            m_Timers.Arm(pet);
        } else if (std::find(m_Creatures.begin(), m_Creatures.end(), pet) != m_Creatures.end()) {
            m_Timers.Wake(pet);  // the list changed under the step: the pet runs in the next one
        }
        m_Timers.TakeWokenAfter(i, m_Creatures, m_Pass);
    }
    if (SNpc* follower = GetCurGuardCrtNpc(0)) {
        if (const SNpc* body = OwnerNpc()) follower->ChgVisible(body->IsVisible() ? 1 : 0);
    }
    m_Activity.Active();
}

void SCreatureList::OnPlayerLvUp() {
    m_Activity.OnPlayerLvUp();
}

void SCreatureList::SetDirtyFlag() const {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBCreature, 1);
}

SNpc* SCreatureList::OwnerNpc() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr ? player->GetNpc() : nullptr;
}

void SCreatureList::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    // The context is laid out as ReqDrawCreature writes it: byte 0 the result id, byte 1 the sub
    // code. Fewer than 2 bytes hold no sub code and are dropped.
    const unsigned char* context = result != nullptr ? result->GetParam(length) : nullptr;
    if (context == nullptr || length < 2) return;
    // The mix codes are matched one by one first; what remains up to creature_db_activity_last
    // goes to m_Activity, and higher codes are ignored.
    const uint8_t sub = context[1];
    if (sub == creature_db_addmix) {
        m_Mix.ProcessDbAddMix(result);
    } else if (sub == creature_db_getcrtnum) {
        m_Mix.ProcessDbGetCrtNum(result);
    } else if (sub == creature_db_getmix) {
        ProcessDbGetMix(result);
    } else if (sub == creature_db_findmix) {
        m_Mix.ProcessDbFindMix(result);
    } else if (sub <= creature_db_activity_last) {
        m_Activity.ProcDBRet(result);
    }
}

// ---- pets

SCreature* SCreatureList::SearchID(uint32_t id) const {
    if (id == 0) return nullptr;
    for (SCreature* pet : m_Creatures) {
        if (pet->GetId() == id) return pet;
    }
    return nullptr;
}

// An unknown id gives the list size, not -1, so callers compare with GetCreatureCnt() before using
// the result as an index.
int32_t SCreatureList::FindSame(uint32_t id) const {
    for (int32_t i = 0; i < GetCreatureCnt(); ++i) {
        if (m_Creatures[size_t(i)]->GetId() == id) return i;
    }
    return GetCreatureCnt();
}

SCreature* SCreatureList::FindCrtByUUID(const char* uuid) const {
    const char* text = uuid != nullptr ? uuid : "";
    for (SCreature* pet : m_Creatures) {
        if (std::strncmp(pet->GetUUID(), text, kUUIDTextSize) == 0) return pet;
    }
    return nullptr;
}

SPlayer* SCreatureList::GetBelongPlayer() const {
    return LivePlayer(m_PlayerIndex);
}

int32_t SCreatureList::GetCreatureMaxCnt() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return 0;
    const int32_t profession = body->GetProfession();
    const int32_t series = player->GetSeries();
    // The level is capped before the lookup, so a player above the highest level uses the row of
    // that level. A row limit of 20 with an m_ExtendNum of 5 gives 25; without a valid row the
    // extension alone counts.
    const int32_t level = std::min(player->GetLevel(), SGetPlayerMaxLv(profession, series));
    const SPlayerLvCfgQueyer row = SGetPlayerLvCfg(profession, series, level);
    return (row.IsValid() ? std::max(0, row.GetCreatureLimit()) : 0) + m_ExtendNum;
}

int32_t SCreatureList::IsExtend() const {
    return SCreatureCommonVar(kCrtMaxExtendNum) > m_ExtendNum ? 1 : 0;
}

// Takes the number as given, without the limits and the save flag that ModExtendNum adds.
void SCreatureList::SetExtendNum(int32_t n) {
    m_ExtendNum = n;
    SSendClientCall(m_PlayerIndex, "ExtChg", n);
}

void SCreatureList::ModExtendNum(int32_t delta) {
    if (delta == 0 || LivePlayer(m_PlayerIndex) == nullptr) return;
    // With a maximum of 10 and 8 in use, +5 stops at 10 and -20 at 0. The inner max keeps a
    // negative setting from putting the upper bound below 0, for which std::clamp is undefined.
    SetExtendNum(std::clamp(m_ExtendNum + delta, 0, std::max(0, SCreatureCommonVar(kCrtMaxExtendNum))));
    SetDirtyFlag();
}

// GetHistroy is compared with ten times the use level: a pet with use level 3 needs 30. Add tests
// the room but not this requirement, so a caller that wants it kept has to ask here first.
bool SCreatureList::CanAddCreature(const SCreature* pet) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    return pet != nullptr && player != nullptr && GetCreatureCnt() < GetCreatureMaxCnt() &&
           player->GetHistroy() >= SCreatureMgr::GetUseLv(pet->GetTemplateID(0)) * 10;
}

// With 1 the list owns the pet; with 0 it stays with the caller, who has to keep or destroy it.
int32_t SCreatureList::Add(SCreature* pet, int32_t countStat, int32_t logReason, int32_t noAutoGuard) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (pet == nullptr || player == nullptr) return 0;
    if (GetCreatureCnt() >= GetCreatureMaxCnt()) {
        NotifyMaximum();
        return 0;
    }
    return AddPastLimit(pet, countStat, logReason, noAutoGuard);
}

int32_t SCreatureList::AddPastLimit(SCreature* pet, int32_t countStat, int32_t logReason,
                                    int32_t noAutoGuard) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (pet == nullptr || player == nullptr) return 0;
    // From here the list owns the pet. It must be in m_Creatures before SwitchGuardState below,
    // which looks it up by id.
    m_Creatures.push_back(pet);
    m_Timers.Adopt(pet);
    pet->SyncCreature(m_PlayerIndex);
    if (SNpc* body = player->GetNpc()) {
        const uint32_t status = uint32_t(SPlayerCommonVar(kPlayerGainCreatureBuff));
        body->AddStatusTo(body, status, uint32_t(SCreatureMgr::GetUseLv(pet->GetTemplateID(0))), 0, 0, 0, 0);
    }
    if (countStat != 0) CountOut(pet->GetId(), kOutReasonAdded);
    if (pet->CanRecordLog()) SLogicLogHelper::LogPlayerAddCreature(m_PlayerIndex, pet, logReason);
    if (noAutoGuard == 0 && GetCurGuardCreture(0, 1) == nullptr)
        SwitchGuardState(pet->GetId(), creature_state_guard, 0);
    Collect(pet->GetTemplateID(0), 1, 0);
    SetDirtyFlag();
    return 1;
}

// The returned pet belongs to the list, so the caller must not destroy it. Null covers template 0,
// a failed creation and a refused Add; in the last case the pet just made is destroyed here.
SCreature* SCreatureList::Add(uint32_t templateId, int32_t n, int32_t logReason) {
    if (templateId < 1) return nullptr;
    SCreature* pet = SCreatureMgr::CreateCreature(templateId, n);
    if (pet == nullptr) return nullptr;
    if (Add(pet, 0, logReason, 0) == 0) {
        SCreatureMgr::DestoryCreature(pet);
        return nullptr;
    }
    return pet;
}

SCreature* SCreatureList::Add(uint32_t templateId, int32_t kind, int32_t fitpAdd, int32_t baseExtra,
                              int32_t randomNpc, int32_t expirySeconds, int32_t level, int32_t logReason) {
    if (templateId < 1) return nullptr;
    SCreature* pet = SCreatureMgr::CreateCreature(templateId, 0);
    if (pet == nullptr) return nullptr;
    // The attributes are set before Add, because Add already syncs the pet, may log it and may
    // send it out.
    pet->AddFitpP(fitpAdd);
    pet->SetType(kind);
    pet->SetBaseExtra(baseExtra);
    if (kind == creature_variation) CountOut(pet->GetId(), kOutReasonVariation);
    if (randomNpc != 0) pet->RandomNpcTemplateId(0);
    // Seconds become an absolute time: 3600 at time 1000000 is stored as 1003600. 0 or less stores
    // nothing and leaves the attribute as created.
    if (expirySeconds > 0)
        pet->StoreUnaryAttr(creature_ua_overdate, int32_t(SUnixTimeStamp() + uint32_t(expirySeconds)));
    if (level > 1) pet->StoreUnaryAttr(creature_ua_level, level);
    if (Add(pet, 1, logReason, 0) == 0) {
        SCreatureMgr::DestoryCreature(pet);
        return nullptr;
    }
    m_Activity.MarkRefDirtyFlag(1, 0);
    pet->OnlySetSpecialFlag(creature_sflag_fightdirty, 1);
    return pet;
}

// Takes the pet out of the list but does not destroy it; the caller owns what comes back. The pet
// is still needed here after erasing, for its UUID in the score tables and for the log.
SCreature* SCreatureList::DoRemove(uint32_t id, int32_t logReason) {
    const int32_t at = FindSame(id);
    if (at >= GetCreatureCnt()) return nullptr;
    SCreature* pet = m_Creatures[size_t(at)];
    m_Creatures.erase(m_Creatures.begin() + at);
    SCreatureTimers::Release(pet);
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) {
        for (int32_t i = 0; i < kCrtScoreNum; ++i)
            SDBRmvPoint(SCreature::GetScoreIdByScoreIdx(i), pet->GetUUID(), nullptr, 0, player->GetDataSvr());
    }
    SendRemoveCreature(id);
    SetDirtyFlag();
    if (pet->CanRecordLog()) SLogicLogHelper::LogPlayerRmvCreature(m_PlayerIndex, pet, logReason);
    m_Activity.MarkRefDirtyFlag(1, 1);
    return pet;
}

int32_t SCreatureList::Remove(uint32_t id, int32_t logReason) {
    for (int32_t category = 0; category < creature_catetype_num; ++category) {
        // The slot is emptied while the pet is still in the list, since SetCurCrtNotGuardState
        // finds it by id. Without the test for 0, id 0 would match an empty slot. One hit is
        // enough, as SwitchGuardState does not leave a pet in both slots.
        if (id == 0 || m_Guard[category].m_ActiveCrtId != id) continue;
        SetCurCrtNotGuardState(category, 1);
        SSendClientCall(m_PlayerIndex, "ChgSelCrt", 0u, 0, category);
        break;
    }
    m_Mix.CancelTwinMix();
    SCreature* pet = DoRemove(id, logReason);
    if (pet == nullptr) return 0;
    SCreatureMgr::DestoryCreature(pet);
    // Fills slot 0 again if no pet is out there; with one still out this returns at once.
    AutoActiveCreature(0);
    return 1;
}

int32_t SCreatureList::RemoveByIdx(int32_t i, int32_t logReason) {
    const SCreature* pet = GetCreatureByIdx(i);
    return pet != nullptr ? Remove(pet->GetId(), logReason) : 0;
}

void SCreatureList::ReqDismiss(uint32_t id, int32_t sealMode) {
    const SCreature* pet = SearchID(id);
    bool other = false;
    // Looks for another pet that has no expiry time and is not locked; the player must keep at
    // least one such pet. With two pets of which the other one expires, the dismissal is refused.
    for (const SCreature* sibling : m_Creatures) {
        other = other || (sibling != pet && sibling->GetUnaryAttr(creature_ua_overdate) == 0 &&
                          sibling->GetUnaryAttr(creature_ua_lock) < 1);
    }
    if (GetCreatureCnt() < 2 || pet == nullptr || pet->GetHaveEquipNum() != 0 ||
        pet->GetUnaryAttr(creature_ua_lock) >= 1 || !other) {
        SWorldSendCreatureMsg(m_PlayerIndex, creature_str_dismiss);
        return;
    }
    // Template and kind are copied for Seal because Remove destroys the pet.
    const uint32_t templateId = pet->GetTemplateID(0);
    const int32_t kind = pet->GetType();
    if (Remove(id, kLogReasonDismiss) != 0) Seal(templateId, kind, sealMode);
}

// 0 clears the selection; an id not in the list leaves the old one.
void SCreatureList::ChoiceCreature(uint32_t id) {
    if (id == 0 || SearchID(id) != nullptr) m_CurSelCrtId = id;
}

void SCreatureList::ResetName(uint32_t id, const char* name) {
    if (SCreature* pet = SearchID(id)) pet->SetName(name);
}

void SCreatureList::ReqPlayerLock(uint32_t id, int32_t on) {
    if (SCreature* pet = SearchID(id)) pet->ChgSpecialFlag(creature_sflag_playerlock, on);
}

int32_t SCreatureList::ChkInvalidCreature(uint32_t id) const {
    const SCreature* pet = SearchID(id);
    return pet != nullptr ? pet->ChkInvalid() : -1;
}

void SCreatureList::SendCreatureViewTo(uint32_t viewerPlayerId, uint32_t petId) const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    const SCreature* pet = SearchID(petId);
    SPlayerSet* players = SGetPlayerSet();
    if (player == nullptr || pet == nullptr || players == nullptr) return;
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    // The whole array is sent, so kCrtMsgViewSize has to match the fields written below: two
    // single bytes, two 32-bit ids and the record of kCrtRecordSize bytes.
    uint8_t msg[kCrtMsgViewSize];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCrtFamily)
        .U8(creature_msg_view)
        .U32(player->GetID())
        .U32(pet->GetId())
        .Bytes(record.bytes, kCrtRecordSize);
    players->SendPackToPlayer(viewerPlayerId, msg, sizeof msg, 0);
}

void SCreatureList::SendCreatureViewTo(uint32_t viewerPlayerId, const char* uuid) const {
    if (const SCreature* pet = FindCrtByUUID(uuid)) SendCreatureViewTo(viewerPlayerId, pet->GetId());
}

void SCreatureList::NotifyMaximum() const {
    SSendClientCall(m_PlayerIndex, "CrtMax");
}

void SCreatureList::SendRemoveCreature(uint32_t id) const {
    SSendClientCall(m_PlayerIndex, "RmvCreature", id);
}

bool SCreatureList::ChkMoney(int32_t n) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr && player->GetItemList().GetItemboxMoney() >= n;
}

bool SCreatureList::CostMoney(int32_t n) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr || !player->Pay(n, kPayReasonList, 0)) return false;
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMoneySpent, n);
    return true;
}

void SCreatureList::EnableAutoFeedParam(int32_t slot, uint32_t param, uint32_t enable) {
    if (InFeed(slot)) m_AutoFeed[slot] = {param, enable};
}

int32_t SCreatureList::UsedAutoFeedItem(int32_t genre, int32_t detail, int32_t particular, int32_t level) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return 0;
    SPlayerItemList& items = player->GetItemList();
    const SItem* item = items.FindInItemBox(genre, detail, particular, level);
    return item != nullptr && items.EatMecidine(item->GetID(), 0, -1) ? 1 : 0;
}

// ---- trade

int32_t SCreatureList::AddTradeCreature(uint32_t id, int32_t& tmplOut, int32_t& inOfferOut) {
    // tmplOut is written just on success, so the caller has to give it a starting value.
    // inOfferOut tells whether the pet is in the offer at the end, which can be 1 although the
    // answer is 0.
    inOfferOut = 0;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    SCreature* pet = SearchID(id);
    if (player == nullptr || pet == nullptr) return 0;
    // An offered pet is locked, so the offer is asked first: offering it again answers "in the
    // offer" without locking it twice.
    if (m_TradeCrts.count(id) != 0) {
        inOfferOut = 1;
        return 0;
    }
    if (!pet->CanBeTrade()) return 0;
    // Pets and rides share one limit: 2 rides and 1 pet already use 3 of kTradeOfferMax.
    if (player->GetRideList().GetTradeRideCnt() + GetTradeCrtCnt() >= kTradeOfferMax) return 0;
    pet->Lock();
    tmplOut = int32_t(pet->GetTemplateID(0));
    m_TradeCrts[id] = tmplOut;
    inOfferOut = 1;
    return 1;
}

int32_t SCreatureList::RmvTradeCreature(uint32_t id, int32_t& tmplOut, int32_t& inOfferOut) {
    inOfferOut = 0;
    SCreature* pet = SearchID(id);
    const auto at = m_TradeCrts.find(id);
    if (pet == nullptr || at == m_TradeCrts.end()) return 0;
    pet->Unlock();
    tmplOut = int32_t(pet->GetTemplateID(0));
    // Erasing invalidates an iterator to the entry, so a walk standing on it moves on first.
    if (m_TradeIter == at) ++m_TradeIter;
    m_TradeCrts.erase(at);
    return 1;
}

// Both players are told even when nothing changed. A pet offered twice is sent with template 0 and
// flag 1, a refused one with 0 and 0.
void SCreatureList::ChgSelfTradeCrt(int32_t partnerIdx, uint32_t id, uint32_t add) {
    int32_t templateId = 0, inOffer = 0;
    if (add != 0) {
        AddTradeCreature(id, templateId, inOffer);
    } else {
        RmvTradeCreature(id, templateId, inOffer);
    }
    SSendClientCall(m_PlayerIndex, "ChgSCrt", id, templateId, uint32_t(inOffer));
    SSendClientCall(partnerIdx, "ChgTCrt", id, templateId, uint32_t(inOffer));
}

// Steps forward before the lookup, so the entry returned may be taken from the offer without
// breaking the walk. Null means the end, or an entry whose pet is not in the list.
SCreature* SCreatureList::NexttradeCrtIter() {
    if (m_TradeIter == m_TradeCrts.end()) return nullptr;
    const uint32_t id = m_TradeIter->first;
    ++m_TradeIter;
    return id != 0 ? SearchID(id) : nullptr;
}

void SCreatureList::CancelTrade() {
    for (const auto& [id, templateId] : m_TradeCrts) {
        if (SCreature* pet = SearchID(id)) pet->Unlock();
    }
    m_TradeCrts.clear();
    m_TradeIter = m_TradeCrts.end();
}

// Checks what this player would receive; the partner's side needs the same call on the partner's
// list.
bool SCreatureList::ChkPreTrade(int32_t partnerIdx) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    SPlayer* partner = LivePlayer(partnerIdx);
    if (player == nullptr || partner == nullptr) return false;
    const SCreatureList& theirs = partner->GetCreatureList();
    for (const auto& [id, templateId] : theirs.m_TradeCrts) {
        const SCreature* pet = theirs.SearchID(id);
        // A use level of 4 asks for 40, so 35 fails and both players see the message. An offered
        // pet that is not in the partner's list is passed over.
        if (pet == nullptr || player->GetHistroy() >= SCreatureMgr::GetUseLv(pet->GetTemplateID(0)) * 10)
            continue;
        for (SPlayer* side : {player, partner})
            side->GetChater().SysMsgToPlayer(kSysMsgCrtTradeUseLv, 0, 0, 0, player->GetName(), pet->GetName(),
                                             "", "", 0, 0, 0, 0, 0, 0);
        return false;
    }
    // Pets given away make room for those received: with a limit of 10 and 10 held, giving 1 for 1
    // fits, while giving 1 for 2 makes 11 and fails.
    if (GetCreatureMaxCnt() >= GetCreatureCnt() - GetTradeCrtCnt() + theirs.GetTradeCrtCnt()) return true;
    player->GetChater().SysMsgToPlayer(kSysMsgCrtTradeFullSelf, 0, 0, 0, "", "", "", "", 0, 0, 0, 0, 0, 0);
    partner->GetChater().SysMsgToPlayer(kSysMsgCrtTradeFullPartner, 0, 0, 0, "", "", "", "", 0, 0, 0, 0, 0,
                                        0);
    return false;
}

SCreature* SCreatureList::MakeFromRecord(const SCreatureTransferDataV4& record, int32_t playerIdx) {
    SByteReader in(record.bytes, sizeof record.bytes);
    // The template id has to be known before a pet can be created, so it is read ahead from behind
    // the first 2 bytes and the UUID text. The caller owns the result; if the pet does not accept
    // the record, it is destroyed and null comes back.
    SCreature* pet = SCreatureMgr::CreateCreature(in.Skip(2 + kUUIDTextSize).U16(), 0);
    if (pet == nullptr) return nullptr;
    if (!pet->SetCreatureTransfersData(record, playerIdx)) {
        SCreatureMgr::DestoryCreature(pet);
        return nullptr;
    }
    return pet;
}

void SCreatureList::LogLost(const char* what, const SCreature& pet) const {
    char line[256];
    snprintf(line, sizeof line, "%s, TmpId=%u Lv=%d Type=%d", what, pet.GetTemplateID(0), pet.GetLv(),
             pet.GetType());
    SCreatureSysLog(line);
}

void SCreatureList::DoTradeTo(int32_t partnerIdx) {
    SPlayer* partner = LivePlayer(partnerIdx);
    std::vector<uint32_t> ids;
    // CancelTrade empties m_TradeCrts, so the ids are copied first. It runs before the partner is
    // tested, which unlocks the pets even when the partner is gone.
    for (const auto& [id, templateId] : m_TradeCrts) ids.push_back(id);
    CancelTrade();
    if (partner == nullptr) return;
    SCreatureList& theirs = partner->GetCreatureList();
    for (uint32_t id : ids) {
        SCreature* pet = SearchID(id);
        if (pet == nullptr) continue;
        SCreatureTransferDataV4 record;
        pet->GetCreatureTransfersData(record);
        // The pet crosses over as a new object built from its record. The original is removed once
        // the receiver has taken the copy, so a failure before that leaves it with the giver.
        SCreature* copy = MakeFromRecord(record, partnerIdx);
        if (copy == nullptr) {
            LogLost("Creature lost when trade", *pet);
            // Stops the whole transfer: pets already moved stay with the partner, the rest with
            // the giver.
            break;
        }
        if (theirs.Add(copy, 0, -1, 0) == 0) {
            // The receiver cannot take it: the giver keeps the pet it still has.
            SCreatureMgr::DestoryCreature(copy);
            continue;
        }
        if (pet->CanRecordLog()) SLogicLogHelper::LogTradeCreatureEvent(m_PlayerIndex, partnerIdx, copy);
        Remove(id, -1);
    }
}

// ---- saved record

bool SCreatureList::Save(unsigned char* context, uint32_t contextLength) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return false;
    // The blob is as large as the pets and cards need: no count of either fails the save.
    std::vector<uint8_t> buffer(SCreatureTransHelper::CalcAllCreatureDataSize(*this));
    const uint32_t bytes =
        SCreatureTransHelper().SaveAllCreatureData(*this, buffer.data(), uint32_t(buffer.size()));
    // 0 bytes means the record could not be built. Nothing is sent to the database then, so the
    // stored record is not overwritten.
    if (bytes == 0) {
        char line[128];
        snprintf(line, sizeof line, "%s Creature save failed", player->GetName());
        SCreatureSysLog(line);
        return false;
    }
    return SDBSetRoleData(player->GetName(), "Creature", SBinary{buffer.data(), bytes}, context,
                          contextLength, player->GetDataSvr()) != 0;
}

bool SCreatureList::Load(unsigned char* context, uint32_t contextLength) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return false;
    char name[] = "Creature";
    return SDBGetRoleData(player->GetName(), name, context, contextLength, player->GetDataSvr()) != 0;
}

bool SCreatureList::OnLoadRet(IProcResult* result) {
    if (result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return false;
    // No row counts as a player without saved pets: a successful load that adds nothing, not a
    // failure.
    if (result->GetRowCount() == 0) return LoadFromBuff(nullptr, 0);
    const char* data = nullptr;
    const uint32_t length = result->GetData(0, 0, data);
    return LoadFromBuff(reinterpret_cast<const uint8_t*>(data), int32_t(length));
}

bool SCreatureList::LoadFromBuff(const uint8_t* data, int32_t length) {
    if (length < 0 || (length > 0 && data == nullptr)) return false;
    if (length == 0) return true;
    // The loader must use up the whole record exactly: 280 of 300 bytes used fails the load.
    if (SCreatureTransHelper().LoadAllCreatureData(*this, data, uint32_t(length)) != uint32_t(length))
        return false;
    if (!LoadCreatureEquip()) return false;
    SyncCreatureCard();
    return true;
}

// Items worn by pets are entered in the player's item list too, so the player must be live at this
// point. One item that is not accepted fails the whole load.
bool SCreatureList::LoadCreatureEquip() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return false;
    for (SCreature* pet : m_Creatures) {
        for (int32_t slot = 0; slot < kCrtEquipSlots; ++slot) {
            if (pet->GetEquipItem(slot) == nullptr) continue;
            if (!player->GetItemList().Add(pet->GetEquip(slot), item_gain_type_crtequipinit, nullptr))
                return false;
        }
        pet->SyncEquip();
    }
    return true;
}

// ---- mixing results

void SCreatureList::ReqDrawCreature() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr) return;
    // Drawn now, a pet whose storing is being found out would seem never stored.
    if (m_Mix.IsSettling()) return SendGetMixError(18);
    uint8_t context[kCrtDbContextSize];
    // ProcessDbRet reads the second byte to find ProcessDbGetMix, which in turn wants the length
    // to be kCrtDbContextSize.
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getmix).U32(player->GetID());
    // The second argument is the free room: 10 allowed and 7 held gives 3.
    SDBGetMixTimeup(player->GetUUIDStr(), GetCreatureMaxCnt() - GetCreatureCnt(), context, sizeof context,
                    player->GetDataSvr());
}

void SCreatureList::ProcessDbGetMix(IProcResult* result) {
    uint32_t length = 0;
    result->GetParam(length);
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (length != kCrtDbContextSize || player == nullptr) return;
    const int32_t ret = result->GetRetCode();
    if (ret == -1 || result->GetExeCode() != 0) return SendGetMixError(18);
    // Result 1 goes on to the rows; 2, 3 and 4 reach the client as codes 19, 16 and 15. Other
    // values end without a message.
    switch (ret) {
        case 1:
            break;
        case 2:
            return SendGetMixError(19);
        case 3:
            return SendGetMixError(16);
        case 4:
            return SendGetMixError(15);
        default:
            return;
    }
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        // Columns 1 and 2 can each carry one pet record, and an empty one is skipped. Pets are
        // added one at a time, so those from earlier columns and rows stay in the list if a later
        // one ends the work.
        for (uint32_t col = 1; col <= 2; ++col) {
            const char* data = nullptr;
            const uint32_t bytes = result->GetData(row, col, data);
            if (bytes == 0 || data == nullptr) continue;
            SCreatureTransferDataV4 record;
            if (SCreatureTransHelper().LoadCreatureTransferDataV4(reinterpret_cast<const uint8_t*>(data),
                                                                  bytes, &record) == 0)
                return;
            SCreature* pet = MakeFromRecord(record, m_PlayerIndex);
            if (pet == nullptr) return;
            if (col == 2 && pet->GetType() == creature_variation) CountOut(pet->GetId(), kOutReasonVariation);
            if (Add(pet, 1, kLogReasonGetMix, 0) == 0) {
                char line[256];
                snprintf(line, sizeof line, "Creature lost when get mix, PlyUUID =%s TmpId=%u Lv=%d Type=%d",
                         player->GetUUIDStr(), pet->GetTemplateID(0), pet->GetLv(), pet->GetType());
                SCreatureSysLog(line);
                SCreatureMgr::DestoryCreature(pet);
                return;
            }
        }
    }
    // Code 17 is sent after the last row has been worked through without a failure, also when
    // there were no rows.
    SendGetMixError(17);
}

void SCreatureList::SendGetMixError(int32_t code) const {
    SSendClientCall(m_PlayerIndex, "DrawMixFsh", code);
}
