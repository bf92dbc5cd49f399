// The pet list's collection cards, the change energy with its total and weekly limits, and the
// change of a pet's form.
#include <algorithm>

#include "pet/zor_creature.h"
#include "pet/zor_creaturecfg.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creatureproto.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "task/zor_vipcfg.h"

namespace {

// Folds an absent player and one that is not valid into null, so callers need one test.
SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

}  // namespace

// Adds a card with both experience pools at zero. A card already held is left alone, so collecting
// the same template again can't wipe its experience. The card is stored even when the owner isn't
// live; only the status is skipped then.
void SCreatureList::Collect(uint32_t templateId, int32_t /*variation*/, int32_t notify) {
    if (!SCreatureTemplateQueryer(templateId).IsValid() || m_Cards.count(templateId) != 0) return;
    m_Cards[templateId] = SCrtCardData{};
    SetDirtyFlag();
    if (notify != 0) SSendClientCall(m_PlayerIndex, "Collect", templateId, 1u);
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SPlayerCfg2* cfg = SGetPlayerCfg2();
    if (player != nullptr && cfg != nullptr)
        player->AddStatus(uint32_t(cfg->GetInt(kPlayerCfg2CommonVar, kPlayerCfg2EventCollect)));
}

// Turns a pet of this template into card experience (mode 0) or into change energy (any other
// mode), collecting the card first if it is new.
void SCreatureList::Seal(uint32_t templateId, int32_t kind, int32_t mode) {
    const SCreatureTemplateQueryer q(templateId);
    if (!q.IsValid()) return;
    if (m_Cards.count(templateId) == 0) Collect(templateId, 0, 1);
    // Kind -1 takes the type from the template. Only creature_variation feeds the variation pool;
    // the other types share the normal one.
    const int32_t type = kind == -1 ? q.GetInt(kCrtAttrType) : kind;
    int32_t amount = 0;
    if (mode == 0) {
        amount = q.GetInt(kCrtDiscardGainExp);
        SCrtCardData& card = m_Cards[templateId];
        (type == creature_variation ? card.VariationExp : card.NormalExp) += uint32_t(amount);
    } else {
        // Both the weekly and the total limit apply, so the amount reported to the client is what
        // was credited, which can be less than the template's gain.
        amount = ChgChangeEnergy(q.GetInt(kCrtDiscardGainEnergy), 1, 0);
    }
    SetDirtyFlag();
    SSendClientCall(m_PlayerIndex, "Seal", templateId, kind, uint32_t(mode), amount);
}

// The level isn't stored: it is worked out from the experience pool on each call by paying for one
// level after another. With costs of 100 and 200 and a pool of 250, the first level is paid, 150
// remain, the second is too dear, and the result is level 1 with 150 experience.
void SCreatureList::CalcCardLvAndExp(uint32_t templateId, int32_t variation, int32_t& levelOut,
                                     int32_t& expOut) const {
    levelOut = expOut = 0;
    const auto card = m_Cards.find(templateId);
    const SCreatureTemplateQueryer q(templateId);
    if (card == m_Cards.end() || !q.IsValid()) return;
    // The pool is an unsigned 32-bit value, so it is widened before being compared with the signed
    // cost.
    int64_t pool = variation != 0 ? card->second.VariationExp : card->second.NormalExp;
    for (int32_t level = 0; level < kCrtCardLvNum; ++level) {
        const int32_t need = q.GetCardLvUpExp(level, variation != 0);
        // The first level without a valid skill ends the climb even if the pool could pay for
        // more; what is left then stays as experience.
        if (!SIsCrtSkillId(q.GetManunalChgSkillId(level)) || need > pool) break;
        pool -= need;
        ++levelOut;
    }
    expOut = int32_t(pool);
}

int32_t SCreatureList::GetCardLv(uint32_t templateId, int32_t variation) const {
    int32_t level = 0, exp = 0;
    CalcCardLvAndExp(templateId, variation, level, exp);
    return level;
}

int32_t SCreatureList::GetCardExp(uint32_t templateId, int32_t variation) const {
    int32_t level = 0, exp = 0;
    CalcCardLvAndExp(templateId, variation, level, exp);
    return exp;
}

// The whole pool, including the part that GetCardExp leaves out as already spent on levels.
int32_t SCreatureList::GetCardTotalExp(uint32_t templateId, int32_t variation) const {
    const auto card = m_Cards.find(templateId);
    if (card == m_Cards.end() || !SCreatureTemplateQueryer(templateId).IsValid()) return 0;
    return int32_t(variation != 0 ? card->second.VariationExp : card->second.NormalExp);
}

// Pays all or nothing and returns 1 when paid. Because levels are derived from the same pool,
// spending from it can lower the card's level.
int32_t SCreatureList::CostCardExp(uint32_t templateId, int32_t variation, int32_t amount) {
    const auto card = m_Cards.find(templateId);
    if (amount < 0 || card == m_Cards.end()) return 0;
    uint32_t& pool = variation != 0 ? card->second.VariationExp : card->second.NormalExp;
    // The amount is known not to be negative here, so the cast keeps its value and the subtraction
    // below can't wrap.
    if (pool < uint32_t(amount)) return 0;
    pool -= uint32_t(amount);
    SetDirtyFlag();
    return 1;
}

// Writes one record per card: a zero byte, the 16-bit template id and the two 32-bit pools.
// Returns the bytes written, 0 for an empty collection and -1 for a null or too small buffer.
int32_t SCreatureList::GetCardTransfersData(uint8_t* buffer, int32_t size, int32_t& countOut) const {
    if (buffer == nullptr) return -1;
    countOut = 0;
    if (m_Cards.empty()) return 0;
    if (size < int32_t(kCrtCardRecordSize)) return -1;
    SByteWriter out(buffer, size_t(size));
    for (const auto& [templateId, card] : m_Cards) {
        out.U8(0).U16(uint16_t(templateId)).U32(card.NormalExp).U32(card.VariationExp);
        if (!out.Ok()) return -1;
        ++countOut;
    }
    return int32_t(out.Pos());
}

// Merges the records into the collection: a template already present is overwritten, others stay.
// If the data ends early the result is -1, but the cards read before that point are kept.
int32_t SCreatureList::SetCardTransfersData(const uint8_t* data, int32_t len, int32_t count) {
    if (data == nullptr) return -1;
    if (count < 1) return 0;
    if (len < int32_t(kCrtCardRecordSize)) return -1;
    SByteReader in(data, size_t(len));
    for (int32_t i = 0; i < count; ++i) {
        // Steps over the leading byte that GetCardTransfersData writes as zero.
        in.Skip(1);
        const uint16_t templateId = in.U16();
        const uint32_t normal = in.U32(), variation = in.U32();
        if (!in.Ok()) return -1;
        m_Cards[templateId] = SCrtCardData{normal, variation};
    }
    return count * int32_t(kCrtCardRecordSize);
}

void SCreatureList::SyncCreatureCard() const {
    // A collection past one message's 511 cards goes on in further messages.
    uint8_t msg[2 + kCrtMsgCardEntry * kCrtMsgCardsMax];
    auto card = m_Cards.begin();
    // The body runs at least once, so an empty collection still sends a message holding just the
    // two header bytes. The iterator carries on from one message to the next.
    do {
        SByteWriter out(msg, sizeof msg);
        out.U8(kCrtFamily).U8(creature_msg_cards);
        for (uint32_t n = 0; n < kCrtMsgCardsMax && card != m_Cards.end(); ++n, ++card)
            out.U16(uint16_t(card->first)).U32(card->second.NormalExp).U32(card->second.VariationExp);
        if (LivePlayer(m_PlayerIndex) != nullptr)
            SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 0);
    } while (card != m_Cards.end());
}

int32_t SCreatureList::GetChangeEnergy() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr ? player->GetTask().GetTaskVal(kTaskValEnergy) : 0;
}

void SCreatureList::SetChangeEnergy(int32_t v) {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetTask().ChgTaskVal(kTaskValEnergy, v);
}

int32_t SCreatureList::GetCurWeekEnergy() const {
    const SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr ? player->GetTask().GetTaskVal(kTaskValWeekEnergy) : 0;
}

void SCreatureList::SetCurWeekEnergy(int32_t v) {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetTask().ChgTaskVal(kTaskValWeekEnergy, v);
}

void SCreatureList::ClearWeekEnergy() {
    SetCurWeekEnergy(0);
}

// A cost of 0 succeeds. The weekly counter isn't touched, so spending doesn't make room under the
// weekly limit.
int32_t SCreatureList::CostChangeEnergy(int32_t n) {
    const int32_t energy = GetChangeEnergy();
    if (n < 0 || n > energy) return 0;
    SetChangeEnergy(energy - n);
    return 1;
}

namespace {

// A VIP column of the owner's VIP level, the settings' key at level 0, 0 without a body.
int32_t EnergyLimit(const SPlayer* player, int vipColumn, int key) {
    if (player == nullptr || player->GetNpc() == nullptr) return 0;
    const int32_t vip = player->GetVipLv();
    // VIP levels count from 1 and table rows from 0, so level 1 reads row 0.
    if (vip < 1) return SCreatureCommonVar(key);
    const SVIPCfg* table = SGetVipCfg();
    return table != nullptr ? table->GetInt(vip - 1, vipColumn) : -1;
}

}  // namespace

int32_t SCreatureList::GetChangeEnergyLmt() const {
    return EnergyLimit(LivePlayer(m_PlayerIndex), kVipCreatureChangeEnergyLmt, kCrtChangeEnergyLmt);
}

int32_t SCreatureList::GetChangeEnergyWeekLmt() const {
    return EnergyLimit(LivePlayer(m_PlayerIndex), kVipCreatureChangeWeekEnergyLmt, kCrtChangeWeekEnergyLmt);
}

// Adds energy within the limits and returns the change made. With 990 energy of 1000, a week at
// 280 of 300 and an amount of 100, the week allows 20, the total allows 10 of those, and the week
// ends at 290.
int32_t SCreatureList::ChgChangeEnergy(int32_t amount, int32_t weekly, int32_t noTotalLimit) {
    if (amount == 0) return 0;
    const int64_t energy = GetChangeEnergy();
    const int64_t week = GetCurWeekEnergy();
    int64_t add = amount;
    if (weekly != 0) {
        const int64_t limit = GetChangeEnergyWeekLmt();
        if (week + amount > limit) add = limit - week;
        // A week already past its limit gives a negative remainder, which becomes 0 here; so does
        // a negative amount when the weekly limit applies.
        add = std::max<int64_t>(add, 0);
    }
    int64_t total = energy + add;
    if (noTotalLimit == 0) {
        const int64_t limit = GetChangeEnergyLmt();
        if (total > limit) {
            total = limit;
            add = limit - energy;
        }
    }
    // Stored after the total limit has cut the amount, so energy that didn't fit isn't counted
    // against the week.
    if (weekly != 0) SetCurWeekEnergy(int32_t(week + add));
    SetChangeEnergy(int32_t(total));
    return int32_t(add);
}

int32_t SCreatureList::CanChange(uint32_t templateId, int32_t chgIdx, int32_t variation) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SCreatureTemplateQueryer q(templateId);
    if (chgIdx > 3 || player == nullptr || !q.IsValid() || m_Cards.count(templateId) == 0) return 0;
    if (player->GetHistroy() < q.GetInt(kCrtAttrUseLv) * 10) return 0;
    // The form index starts at 0 and the level at 1, so form 0 needs card level 1 and form 2 needs
    // level 3.
    if (chgIdx >= GetCardLv(templateId, variation)) return 0;
    // Only compares the cost with the energy held; nothing is spent by this check.
    return q.GetInt(kCrtChangeCostEnergy) <= GetChangeEnergy() ? 1 : 0;
}

void SCreatureList::ChangeCreature(uint32_t petId, uint32_t templateId, int32_t chgIdx, int32_t variation,
                                   int32_t addStatus) {
    SCreature* pet = SearchID(petId);
    if (pet == nullptr) return;
    // Template 0 skips the card, level and energy checks and goes straight to the pet.
    if (templateId > 0 && CanChange(templateId, chgIdx, variation) == 0) return;
    pet->DoChange(templateId, chgIdx, variation, addStatus);
}
