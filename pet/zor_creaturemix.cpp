/*
 * Breeds two pets of opposite gender and the same template into two new ones, either from one
 * player's list or between the two members of a team. A database count of unfinished mixes comes
 * first, then the client window; a twin mix goes from open to locked to confirmed, and the second
 * confirmation starts it. Costs are taken in memory and noted as numbered payments, and each new
 * pet is queued to the database with its receiver's reduced money and items. The answers, matched
 * by payment number and parent id, settle each pet; a payment that ends with no pet stored is
 * given back. An answer lost with the link leaves its pet unsure until a second query tells
 * whether it was stored.
 */
#include "pet/zor_creaturemix.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "item/zor_item.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturemgr.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetransfer.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "social/zor_wteamregistry.h"

namespace {

constexpr int32_t kPayReason = 181;
constexpr int32_t kRefundReason = 182;
constexpr int32_t kItemCostReason = 21;
constexpr int32_t kItemDestroyReason = 191;
constexpr int32_t kStatMoneySpent = 36;
// The range setting is multiplied by this before the distance test, so a setting of 5 allows 500.
constexpr int32_t kRangeUnit = 100;
constexpr int32_t kTwinTeamSize = 2;

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Without a statistics module nothing is counted, and the mix itself goes on.
void CountSpent(int32_t amount) {
    if (SWorldStatisticMgr* stat = SGetWorldStatistic()) stat->ConcurrencyComChg(kStatMoneySpent, amount);
}

// Clears each entry as it goes, so the array may be half filled and a second call does nothing.
void DestroyAll(SCreature* made[2]) {
    for (int i = 0; i < 2; ++i) {
        if (made[i] != nullptr) SCreatureMgr::DestoryCreature(made[i]);
        made[i] = nullptr;
    }
}

bool InUI(const SPlayer& player, uint32_t type) {
    return const_cast<SPlayer&>(player).GetSvrUIState().GetCurUIType() == type;
}

// The context of the calls for one queued pet: [7][sub][u32 receiver][u32 parent][u32 payment].
void WriteMixContext(uint8_t (&context)[kCrtAddMixContextSize], uint8_t sub, uint32_t receiver, uint32_t parent,
                     uint32_t payment) {
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(sub).U32(receiver).U32(parent).U32(payment);
}

}  // namespace

// m_LastPayment is not reset here: the numbering carries on, so a late answer to an earlier
// payment is unlikely to meet a new one with the same number.
bool SCreatureMix::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_PartnerId = m_ChosenId = 0;
    m_TwinState = twin_closed;
    m_GeneMixCrt = nullptr;
    m_Payments.clear();
    return true;
}

SPlayer* SCreatureMix::Self() const {
    return LivePlayer(m_PlayerIndex);
}

// The partner is kept as an id and looked up at every use, so one who has left gives null and not
// a stale pointer. Callers must test the result each time.
SPlayer* SCreatureMix::Partner() const {
    SPlayerSet* players = SGetPlayerSet();
    SPlayer* partner = m_PartnerId != 0 && players != nullptr ? players->FindPlayer(m_PartnerId) : nullptr;
    return partner != nullptr && partner->IsValid() ? partner : nullptr;
}

SCreatureMix& SCreatureMix::MixOf(SPlayer& player) {
    return player.GetCreatureMix();
}

// ---- checks and making

int32_t SCreatureMix::ChkOneCreature(const SCreature* pet) const {
    if (pet == nullptr) return creature_mix_other;
    if (pet->GetType() != creature_original) return creature_mix_notoriginal;
    if (pet->HasExpiry()) return creature_mix_overdate;
    const int32_t mixes = pet->GetUnaryAttr(creature_ua_mixtimes);
    // The cap is tested before the count is used as an offset into the level settings. A pet with
    // no mixes reads the entry kCrtMixTimesNeedLv1, one with a single mix the entry after it, so a
    // further mix can ask for another level.
    if (mixes >= kCrtMaxMixTimes) return creature_mix_mixtimes;
    if (pet->GetLv() < SCreatureCfgInt(kCrtMixTimes, kCrtMixTimesNeedLv1 + mixes)) return creature_mix_level;
    return creature_mix_ok;
}

// The template comes from a alone, so callers check first that both parents share it. The grow
// value is the integer mean: 85 and 90 give 87. The caller owns the result and must destroy it.
SCreature* SCreatureMix::GenerateMixCreature(const SCreature* a, const SCreature* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    SCreature* pet = SCreatureMgr::CreateCreature(a->GetTemplateID(), 0);
    if (pet != nullptr) pet->SetGrow((a->GetGrow() + b->GetGrow()) / 2);
    return pet;
}

int32_t SCreatureMix::GetCost() {
    return SCreatureCommonVar(kCrtMixCost);
}

// Searches the list anew by id, so a chosen pet that has since left the list gives null.
SCreature* SCreatureMix::GetSelCreature() const {
    SPlayer* player = Self();
    return player != nullptr && m_ChosenId != 0 ? player->GetCreatureList().SearchID(m_ChosenId) : nullptr;
}

// Sends one new pet to the database for the receiver, who must already hold the open payment of
// that number in their own mix. A false return comes before anything is changed here, so the
// caller only has to settle that pet's share of the payment.
bool SCreatureMix::QueueMix(SPlayer& receiver, SCreature* parent, const SCreature* pet, uint32_t payment) {
    const auto paid = MixOf(receiver).m_Payments.find(payment);
    // At most two pets are noted per payment, which keeps the index into pets at 0 or 1.
    if (paid == MixOf(receiver).m_Payments.end() || paid->second.queued >= 2) return false;
    SCreatureTransferDataV4 record;
    pet->GetCreatureTransfersData(record);
    // The receiver's money and item list as they stand after the take go with the pet: the
    // database stores the take in the step that stores the pet, and in no other.
    SPlayerItemList& items = receiver.GetItemList();
    const uint8_t* list = nullptr;
    const uint32_t listBytes = items.BuildRecord(list);
    if (listBytes == 0) return false;
    uint8_t context[kCrtAddMixContextSize];
    WriteMixContext(context, creature_db_addmix, receiver.GetID(), parent->GetId(), payment);
    if (SDBAddCreatureMix(receiver.GetUUIDStr(), receiver.GetName(), SBinary{list, listBytes},
                          items.GetMoney(0), items.GetMoney(1), items.GetBindMoney(0), items.GetBindMoney(1),
                          SBinary{}, SBinary{record.bytes, uint32_t(sizeof record.bytes)}, context,
                          sizeof context, receiver.GetDataSvr()) == 0)
        return false;
    // The parent's count rises once the call is queued, not when the answer comes, so the same pet
    // cannot pass the mix limit again meanwhile. SettlePet takes it back if the pet was not
    // stored.
    parent->AddMixTimes(1);
    SMixPet& noted = paid->second.pets[paid->second.queued++];
    noted.parentId = parent->GetId();
    // The uuid is copied because the pet object is destroyed soon after queuing, while AskStored
    // may need the uuid much later.
    std::memcpy(noted.uuid, pet->GetUUID(), sizeof noted.uuid);
    noted.uuid[sizeof noted.uuid - 1] = 0;
    return true;
}

bool SCreatureMix::SaveSelfMixCreature(SCreature* parent, const SCreature* pet, uint32_t payment) {
    SPlayer* player = Self();
    return player != nullptr && parent != nullptr && pet != nullptr && QueueMix(*player, parent, pet, payment);
}

// Queues against the partner's payments, so the number must come from the partner's own
// OpenPayment and not from this player's.
bool SCreatureMix::SaveTarMixCreature(SCreature* parent, const SCreature* pet, uint32_t payment) {
    SPlayer* partner = Partner();
    return partner != nullptr && parent != nullptr && pet != nullptr && QueueMix(*partner, parent, pet, payment);
}

// Notes what was taken and how many pets must settle before the payment is closed. The money and
// item must already have been taken; this only remembers them for a possible return.
uint32_t SCreatureMix::OpenPayment(int32_t money, const SItemTemplateId* item, int32_t bound, int32_t pets) {
    do {
        ++m_LastPayment;
    } while (m_LastPayment == 0 || m_Payments.count(m_LastPayment) != 0);
    SPayment& paid = m_Payments[m_LastPayment];
    paid.money = money;
    paid.hasItem = item != nullptr;
    if (item != nullptr) paid.item = *item;
    paid.bound = bound;
    paid.open = pets;
    return m_LastPayment;
}

// Called once for each pet of the payment, with its outcome. With two pets, one stored and one
// refused, the first call brings open from 2 to 1 and the second to 0; stored is then true, so
// nothing is given back. Two refusals return the full cost and the item.
void SCreatureMix::SettlePayment(uint32_t number, bool stored) {
    const auto it = m_Payments.find(number);
    if (it == m_Payments.end()) return;
    SPayment& paid = it->second;
    paid.stored = paid.stored || stored;
    if (--paid.open > 0) return;
    // The copy is needed because paid refers into the map and ends with the erase.
    const SPayment back = paid;
    m_Payments.erase(it);
    SPlayer* player = Self();
    if (player == nullptr) return;
    if (!back.stored) {
        if (back.money > 0) player->Earn(back.money, kRefundReason, 0, 1);
        if (back.hasItem)
            player->SysAddItem(back.item.genre, back.item.detailType, back.item.particular, back.item.level,
                               1, kItemCostReason, kItemCostReason, 0, back.bound, 0, 0, -1, -1, -1);
    }
    // While another payment is open this call is left to the settlement that closes the last one.
    if (m_Payments.empty()) player->GetDBMgr().WriteHeldParts();
}

// Parent id 0 is refused because it marks an empty or settled slot, which must not match.
SCreatureMix::SMixPet* SCreatureMix::FindPet(uint32_t payment, uint32_t parentId) {
    const auto it = m_Payments.find(payment);
    if (it == m_Payments.end() || parentId == 0) return nullptr;
    for (SMixPet& pet : it->second.pets) {
        if (pet.parentId == parentId) return &pet;
    }
    return nullptr;
}

// True only while a pet's answer was lost; a pet still waiting for its first answer does not
// count.
bool SCreatureMix::IsSettling() const {
    for (const auto& [number, paid] : m_Payments) {
        for (const SMixPet& pet : paid.pets) {
            if (pet.unsure) return true;
        }
    }
    return false;
}

bool SCreatureMix::ReadMixContext(IProcResult* result, uint32_t& parentId, uint32_t& payment) const {
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    const SPlayer* player = Self();
    if (context == nullptr || length != kCrtAddMixContextSize || player == nullptr) return false;
    SByteReader in(context, length);
    // The u32 fields follow two leading bytes, hence the offsets 2, 6 and 10. An answer whose
    // receiver id is not this player's is dropped, as the player index may have passed to somebody
    // else since the call.
    if (in.At<uint32_t>(2) != player->GetID()) return false;
    parentId = in.At<uint32_t>(6);
    payment = in.At<uint32_t>(10);
    return true;
}

void SCreatureMix::SettlePet(uint32_t payment, uint32_t parentId, bool stored) {
    SMixPet* pet = FindPet(payment, parentId);
    SPlayer* player = Self();
    // An answer for a pet already settled (or never queued) settles nothing.
    if (pet == nullptr || player == nullptr) return;
    *pet = SMixPet{};
    if (!stored) {
        // The parent may have left the list meanwhile; then there is no count to take back.
        if (SCreature* parent = player->GetCreatureList().SearchID(parentId)) parent->AddMixTimes(-1);
    }
    SettlePayment(payment, stored);
    SWorldSendSocietyMsg(m_PlayerIndex, stored ? 0 : 1, stored ? 1 : 0);
}

// Returns whether the question could be queued, not whether the pet is stored; that comes later
// through ProcessDbFindMix.
bool SCreatureMix::AskStored(uint32_t payment, const SMixPet& pet) const {
    const SPlayer* player = Self();
    if (player == nullptr) return false;
    uint8_t context[kCrtAddMixContextSize];
    WriteMixContext(context, creature_db_findmix, player->GetID(), pet.parentId, payment);
    return SDBFindCreatureMix(player->GetUUIDStr(), pet.uuid, context, sizeof context, player->GetDataSvr()) != 0;
}

// Sorts an answer three ways. Code 0 with a return other than -1 means stored; code 0 with -1, or
// a call that SDBCallStopped reports as stopped, means refused; every other code leaves the
// outcome unknown.
void SCreatureMix::ProcessDbAddMix(IProcResult* result) {
    uint32_t parentId = 0, payment = 0;
    if (!ReadMixContext(result, parentId, payment)) return;
    const int32_t exe = result->GetExeCode();
    const bool stored = exe == 0 && result->GetRetCode() != -1;
    const bool refused = (exe == 0 && !stored) || SDBCallStopped(exe);
    if (stored || refused) return SettlePet(payment, parentId, stored);
    // A link lost while the call ran may have stored the pet all the same: nothing is settled
    // until the database tells whether the pet's pending mix is there.
    SMixPet* pet = FindPet(payment, parentId);
    // A pet already unsure has been asked about or waits for RetryFinds, so a second lost answer
    // starts nothing new.
    if (pet == nullptr || pet->unsure) return;
    char line[192];
    snprintf(line, sizeof line,
             "Creature mix answer lost, settled when the database answers, PlyUUID =%s ParentId=%u Code=%d",
             Self()->GetUUIDStr(), parentId, exe);
    SCreatureSysLog(line);
    pet->unsure = true;
    // If the question cannot be queued, asked stays false and RetryFinds puts it later.
    pet->asked = AskStored(payment, *pet);
}

void SCreatureMix::ProcessDbFindMix(IProcResult* result) {
    uint32_t parentId = 0, payment = 0;
    if (!ReadMixContext(result, parentId, payment)) return;
    SMixPet* pet = FindPet(payment, parentId);
    if (pet == nullptr || !pet->unsure || !pet->asked) return;
    // Cleared before the result is judged, so that a failed query leaves the pet unsure and not
    // asked, the state RetryFinds looks for.
    pet->asked = false;
    // A finding call that failed is made again on a later pass.
    if (result->GetExeCode() != 0 || result->GetRetCode() < 0) return;
    // Return 1 means the pet was found and settles it as stored; 0 settles it as not stored, which
    // lowers the parent's count and may give the payment back.
    SettlePet(payment, parentId, result->GetRetCode() == 1);
}

void SCreatureMix::RetryFinds() {
    for (auto& [number, paid] : m_Payments) {
        for (SMixPet& pet : paid.pets) {
            // The first question that cannot be queued ends the pass; the pets after it wait for
            // the next one.
            if (pet.unsure && !pet.asked && !(pet.asked = AskStored(number, pet))) return;
        }
    }
}

// Applies the configured status to this player's body while m_GeneMixCrt points at the new pet.
// The pointer is set only for the length of AddStatus, because the pet is destroyed once its
// record is queued. Without a positive status id or a body the pet stays as it is.
void SCreatureMix::AddGeneStatus(SCreature* pet) {
    const int32_t status = SCreatureCommonVar(kCrtGeneMixCrt);
    SPlayer* player = Self();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (status <= 0 || body == nullptr) return;
    m_GeneMixCrt = pet;
    body->GetStatusList().AddStatus(body->GetIndex(), uint32_t(status), 0, 0, 0, 0, nullptr, 0, 0,
                                    kStatusPersistKeep);
    m_GeneMixCrt = nullptr;
}

// Makes both pets or none: if the second fails, the first is destroyed and both entries are null.
// On success the caller must call DestroyAll.
bool SCreatureMix::MakeTwo(const SCreature* a, const SCreature* b, SCreature* made[2]) {
    for (int i = 0; i < 2; ++i) {
        made[i] = GenerateMixCreature(a, b);
        if (made[i] == nullptr) {
            DestroyAll(made);
            return false;
        }
        AddGeneStatus(made[i]);
    }
    return true;
}

// ---- opening

void SCreatureMix::OpenSingleMix() {
    SPlayer* player = Self();
    if (player == nullptr) return;
    uint8_t context[kCrtMixCountContextSize];
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getcrtnum).U32(player->GetID()).U32(0);
    SDBGetMixTimeupCount(player->GetUUIDStr(), player->GetUUIDStr(), context, sizeof context, player->GetDataSvr());
}

// Besides checking, this sets m_PartnerId, which Partner and the rest of the twin mix rely on. The
// team must have exactly two members, so the one whose id differs from the player's is the
// partner.
int32_t SCreatureMix::ChkOpenTwinMix() {
    SPlayer* player = Self();
    if (player == nullptr) return creature_twinopen_world;
    m_PartnerId = 0;
    const SWorldTeamRegestry* team = player->GetTeamAgent().GetRegistry();
    if (team == nullptr || team->GetMemberCount() != kTwinTeamSize) return creature_twinopen_team;
    for (const auto& [id, slot] : team->GetMembers()) {
        if (id != player->GetID()) m_PartnerId = id;
    }
    SPlayer* partner = Partner();
    if (partner == nullptr) return creature_twinopen_world;
    const SNpc* body = player->GetNpc();
    if (body != nullptr && partner->GetNpc() != nullptr &&
        !SWorldTeamRegestry::IsNear(*partner, body->GetWorldPos(),
                                    SCreatureCommonVar(kCrtTwinsMixRange) * kRangeUnit))
        return creature_twinopen_range;
    return creature_twinopen_ok;
}

void SCreatureMix::OpenTwinMix() {
    SPlayer* player = Self();
    if (player == nullptr) return;
    if (const int32_t code = ChkOpenTwinMix(); code != creature_twinopen_ok) {
        SSendClientCall(m_PlayerIndex, "MixOpnError", code);
        return;
    }
    uint8_t context[kCrtMixCountContextSize];
    SByteWriter(context, sizeof context).U8(kCrtDbResultId).U8(creature_db_getcrtnum).U32(player->GetID()).U32(1);
    // Partner is not null here, as ChkOpenTwinMix returns ok only after finding a valid one.
    SDBGetMixTimeupCount(player->GetUUIDStr(), Partner()->GetUUIDStr(), context, sizeof context,
                         player->GetDataSvr());
}

void SCreatureMix::ProcessDbGetCrtNum(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    SPlayer* player = Self();
    if (context == nullptr || length != kCrtMixCountContextSize || player == nullptr) return;
    SByteReader in(context, length);
    const uint32_t playerId = in.At<uint32_t>(2);
    const uint32_t twin = in.At<uint32_t>(6);
    if (playerId != player->GetID()) return;
    if ((result->GetExeCode() != 0 && result->GetRetCode() != -1) || result->GetRowCount() == 0) return;
    int v[2][2] = {};
    for (uint32_t row = 0; row < 2; ++row) {
        for (uint32_t col = 0; col < 2; ++col) result->GetData(row, col, v[row][col]);
    }
    // One unfinished mix in either row stops the opening: counts of 0 and 0, then 0 and 1, send
    // creature_mix_pending. Otherwise the twin field set by the opening call picks the window.
    if (v[0][0] + v[0][1] >= 1 || v[1][0] + v[1][1] >= 1) {
        SSendClientCall(m_PlayerIndex, "MixOpnError", int32_t(creature_mix_pending));
    } else if (twin == 0) {
        DoOpenSingleMix();
    } else {
        DoOpenTwinMix();
    }
}

void SCreatureMix::DoOpenSingleMix() const {
    SSendClientCall(m_PlayerIndex, "OpenSigMix");
}

// The partner is looked up again because they may have left during the query. Both sides are
// opened together, and the partner's m_PartnerId is pointed back here so that their calls find
// this player.
void SCreatureMix::DoOpenTwinMix() {
    SPlayer* player = Self();
    SPlayer* partner = Partner();
    if (player == nullptr || partner == nullptr) return;
    SCreatureMix& other = MixOf(*partner);
    m_TwinState = twin_open;
    other.m_TwinState = twin_open;
    other.m_PartnerId = player->GetID();
    player->GetSvrUIState().Open(player_svr_ui_creature_opentwinmix);
    partner->GetSvrUIState().Open(player_svr_ui_creature_opentwinmix);
    SSendClientCall(m_PlayerIndex, "OpenTwnMix", partner->GetRoleName(), partner->GetID());
    SSendClientCall(partner->GetIndex(), "OpenTwnMix", player->GetRoleName(), player->GetID());
}

// ---- single mix

void SCreatureMix::SelfMix(uint32_t id1, uint32_t id2) {
    SPlayer* player = Self();
    if (player == nullptr || !InUI(*player, player_svr_ui_creature_opensignlemix)) return;
    const int32_t cost = GetCost();
    uint32_t failing = 0;
    bool queued = false;
    int32_t code = creature_mix_money;
    // The cost is taken before the mix begins, because QueueMix sends the receiver's current money
    // to the database along with the pet.
    if (player->Pay(cost, kPayReason, 0)) {
        code = BeginSelfMix(id1, id2, failing, queued);
        // Once the mix item is taken the mix's payment keeps the cost and gives it back.
        if (!queued) player->Earn(cost, kRefundReason, 0, 1);
        if (code == creature_mix_ok) CountSpent(cost);
    }
    SSendClientCall(m_PlayerIndex, "MixFsh", code, failing);
}

// Checks everything before taking the item. queued turns true once the item is gone, and from then
// on the payment, not the caller, returns the cost. failingPet is set only when ChkOneCreature
// rejects one of the pets.
int32_t SCreatureMix::BeginSelfMix(uint32_t id1, uint32_t id2, uint32_t& failingPet, bool& queued) {
    failingPet = 0;
    queued = false;
    SPlayer* player = Self();
    if (player == nullptr || id1 == id2) return creature_mix_other;
    const SItem* desc = SCreatureMgr::GetCfgDescItem(kCrtCommonVar, kCrtSelfMixItem);
    if (desc == nullptr) return creature_mix_other;
    SPlayerItemList& items = player->GetItemList();
    const SItem* item = items.FindUnlockedInItemBoxByDescItem(desc);
    if (item == nullptr) return creature_mix_item;
    SCreatureList& list = player->GetCreatureList();
    SCreature* a = list.SearchID(id1);
    SCreature* b = list.SearchID(id2);
    if (a == nullptr || b == nullptr) return creature_mix_other;
    for (SCreature* pet : {a, b}) {
        if (const int32_t code = ChkOneCreature(pet); code != creature_mix_ok) {
            failingPet = pet->GetId();
            return code;
        }
    }
    if (a->GetGender() == b->GetGender()) return creature_mix_gender;
    if (a->GetTemplateID() != b->GetTemplateID()) return creature_mix_template;
    if (player->GetNpc() == nullptr) return creature_mix_other;
    SCreature* made[2] = {};
    // The pets are made before the item is taken, so a failure here costs no item.
    if (!MakeTwo(a, b, made)) return creature_mix_other;
    // Template and binding are read now, since the item may no longer exist after RemoveCount and
    // a refund has to rebuild it.
    const SItemTemplateId taken = item->GetTemplateId();
    const int32_t bound = item->IsBind() ? 1 : 0;
    if (!items.RemoveCount(item->GetID(), 1, kItemCostReason, kItemDestroyReason, 0)) {
        DestroyAll(made);
        return creature_mix_item;
    }
    queued = true;
    const uint32_t payment = OpenPayment(GetCost(), &taken, bound, 2);
    int32_t code = creature_mix_ok;
    SCreature* parents[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        // Each parent is paired with one new pet. A pet that could not be queued will get no
        // answer, so its share is settled at once; the other may still be stored, and then the
        // cost stays spent although the code reports a failure.
        if (SaveSelfMixCreature(parents[i], made[i], payment)) continue;
        code = creature_mix_other;
        SettlePayment(payment, false);
    }
    // The queued records carry the pets' data, so the objects go on success as well.
    DestroyAll(made);
    return code;
}

// ---- twin mix

void SCreatureMix::SendToTarget(const SCreature* pet) const {
    const SPlayer* partner = Partner();
    if (partner == nullptr) return;
    if (pet == nullptr) {
        SSendClientCall(partner->GetIndex(), "TarCrtChg", 0u, 0u, "");
    } else {
        SSendClientCall(partner->GetIndex(), "TarCrtChg", pet->GetId(), pet->GetTemplateID(), pet->GetName());
    }
}

void SCreatureMix::SendSelfLock(int32_t code) const {
    SSendClientCall(m_PlayerIndex, "MixSelfLk", code);
}

void SCreatureMix::SendMixErrorCodeToSelf(int32_t code) const {
    SSendClientCall(m_PlayerIndex, "MixError", code);
}

void SCreatureMix::SendMixErrorCodeToTarget(int32_t code) const {
    if (const SPlayer* partner = Partner()) SSendClientCall(partner->GetIndex(), "MixError", code);
}

// Works only while this side is open, so a locked choice cannot be changed. A pet that fails the
// check clears the earlier choice and empties the partner's view of it.
void SCreatureMix::ReqChgCreature(uint32_t petId) {
    SPlayer* player = Self();
    if (m_TwinState != twin_open || player == nullptr || !InUI(*player, player_svr_ui_creature_opentwinmix)) return;
    const SCreature* pet = player->GetCreatureList().SearchID(petId);
    if (pet == nullptr) return;
    const int32_t code = ChkOneCreature(pet);
    if (code != creature_mix_ok) {
        SendToTarget(nullptr);
        m_ChosenId = 0;
    } else {
        SendToTarget(pet);
        m_ChosenId = petId;
    }
    SSendClientCall(m_PlayerIndex, "ChoiceCrt", petId, code);
}

void SCreatureMix::Lock() {
    SPlayer* player = Self();
    SPlayer* partner = Partner();
    if (m_TwinState != twin_open || player == nullptr || partner == nullptr ||
        !InUI(*player, player_svr_ui_creature_opentwinmix))
        return;
    if (m_ChosenId == 0) return SendSelfLock(creature_mix_other);
    // The pet is checked again because it may have changed or left the list since it was chosen; a
    // missing one gives creature_mix_other.
    const int32_t code = ChkOneCreature(GetSelCreature());
    SendSelfLock(code);
    if (code != creature_mix_ok) return;
    m_TwinState = twin_locked;
    // The side that locks second finds the other locked and tells both clients that they can
    // confirm.
    if (MixOf(*partner).m_TwinState == twin_locked) {
        SSendClientCall(m_PlayerIndex, "MixEabOK");
        SSendClientCall(partner->GetIndex(), "MixEabOK");
    }
}

// Each side calls this once. The first finds the other locked and only becomes confirmed; the
// second finds the other confirmed and runs the mix for both, so the player here is the one who
// confirmed last. No money moves before that.
void SCreatureMix::TwinMix() {
    SPlayer* player = Self();
    SPlayer* partner = Partner();
    if (m_TwinState != twin_locked || player == nullptr || partner == nullptr ||
        !InUI(*player, player_svr_ui_creature_opentwinmix))
        return;
    SCreatureMix& other = MixOf(*partner);
    if (other.m_TwinState == twin_locked) {
        m_TwinState = twin_confirmed;
        return;
    }
    if (other.m_TwinState != twin_confirmed) return;
    const int32_t cost = GetCost();
    // Side tells both clients whose part failed: 1 this player's, 0 the partner's, -1 neither. If
    // the partner cannot pay, this player is refunded and gets creature_mix_partnermoney, the
    // partner gets creature_mix_money, and side is 0.
    int32_t side = -1, own = creature_mix_ok, theirs = creature_mix_ok;
    if (!player->Pay(cost, kPayReason, 0)) {
        own = creature_mix_money;
        theirs = creature_mix_partnermoney;
        side = 1;
    } else if (!partner->Pay(cost, kPayReason, 0)) {
        player->Earn(cost, kRefundReason, 0, 1);
        own = creature_mix_partnermoney;
        theirs = creature_mix_money;
        side = 0;
    } else {
        bool queued = false;
        own = theirs = BeginTwinMix(side, queued);
        // Once queuing began each side's payment keeps its cost and gives it back.
        if (own == creature_mix_ok) {
            CountSpent(2 * cost);
        } else if (!queued) {
            player->Earn(cost, kRefundReason, 0, 1);
            partner->Earn(cost, kRefundReason, 0, 1);
        }
    }
    m_TwinState = twin_closed;
    m_ChosenId = 0;
    other.m_TwinState = twin_closed;
    SSendClientCall(m_PlayerIndex, "TwinMixFsh", own, side);
    SSendClientCall(partner->GetIndex(), "TwinMixFsh", theirs, side);
}

// failingSide is set ahead of each check, so that a plain return already names the right side.
// Both costs must have been paid; while queued is false the caller gives them back.
int32_t SCreatureMix::BeginTwinMix(int32_t& failingSide, bool& queued) {
    queued = false;
    SPlayer* player = Self();
    SPlayer* partner = Partner();
    failingSide = 0;
    if (player == nullptr || partner == nullptr) return creature_mix_other;
    SCreature* own = GetSelCreature();
    SCreature* theirs = MixOf(*partner).GetSelCreature();
    failingSide = 1;
    if (own == nullptr) return creature_mix_other;
    failingSide = 0;
    if (theirs == nullptr) return creature_mix_other;
    failingSide = 1;
    if (const int32_t code = ChkOneCreature(own); code != creature_mix_ok) return code;
    failingSide = 0;
    if (const int32_t code = ChkOneCreature(theirs); code != creature_mix_ok) return code;
    failingSide = -1;
    if (own->GetGender() == theirs->GetGender()) return creature_mix_gender;
    if (own->GetTemplateID() != theirs->GetTemplateID()) return creature_mix_template;
    if (player->GetNpc() == nullptr) {
        failingSide = 1;
        return creature_mix_other;
    }
    SCreature* made[2] = {};
    if (!MakeTwo(own, theirs, made)) return creature_mix_other;
    queued = true;
    SCreatureMix& other = MixOf(*partner);
    // Each side has its own payment for one pet and no item, so they settle apart: if only the
    // partner's pet is refused, only the partner gets the cost back.
    const uint32_t ownPayment = OpenPayment(GetCost(), nullptr, 0, 1);
    const uint32_t theirPayment = other.OpenPayment(GetCost(), nullptr, 0, 1);
    int32_t code = creature_mix_ok;
    if (!SaveSelfMixCreature(own, made[0], ownPayment)) {
        code = creature_mix_other;
        SettlePayment(ownPayment, false);
    }
    // Tried even if the first save failed, since that pet's payment is separate. A failure is
    // settled in the partner's mix, where the number belongs.
    if (!SaveTarMixCreature(theirs, made[1], theirPayment)) {
        code = creature_mix_other;
        other.SettlePayment(theirPayment, false);
    }
    DestroyAll(made);
    return code;
}

// There is nothing to refund, as both costs are taken only in the call that also closes the mix.
// The partner's state is closed directly, so their side needs no cancel of its own, and a second
// call returns at once.
void SCreatureMix::CancelTwinMix() {
    if (m_TwinState == twin_closed) return;
    if (SPlayer* partner = Partner()) {
        SCreatureMix& other = MixOf(*partner);
        other.m_TwinState = twin_closed;
        other.m_PartnerId = 0;
        SSendClientCall(partner->GetIndex(), "TarCelMix");
    }
    m_TwinState = twin_closed;
    m_PartnerId = 0;
    SSendClientCall(m_PlayerIndex, "SlefCelMix");
}
