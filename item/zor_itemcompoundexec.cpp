// The compound rule check and execution of SItemCompoundRuleHelper.
#include <cstdio>
#include <utility>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_compoundshop.h"
#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemcompoundcfg.h"
#include "item/zor_itemmgr.h"
#include "item/zor_playercompound.h"
#include "itemlist/zor_itempos.h"
#include "itemlist/zor_playeritemlist.h"
#include "pet/zor_creatureattr.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_player.h"
#include "server/zor_logicrand.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_skill.h"

namespace {

constexpr int32_t kCostReasonCompound = 11;
constexpr int32_t kDestroyReasonCompound = 52;
constexpr int32_t kDestroyReasonBatch = 190;
constexpr int32_t kParticularStone = 1;
constexpr int32_t kParticularDistil = 2;
constexpr int32_t kParticularInheritKeep = 3;
constexpr int32_t kRuleTypeInherit = 4;
// Upper bound for products worked out in 64 bits before they are narrowed to an int32 count.
constexpr int64_t kMax32 = 0x7fffffff;
constexpr int kItemOperateCompoundStoneBuff = 2;  // "item_compoundstone_buffid" of ItemOperate

// Turns a player index into a usable player; a missing and an invalid player both come back as
// null, so callers test one pointer.
SPlayer* ValidPlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// The rule types for which ExcRule and a chosen rule hand out a result item; rules of other types
// act there through their operation status alone. ExcRuleExceptSrc makes items whatever the type.
bool ProducesItems(int32_t type) {
    return type == 0 || type == 9;
}

// The cast is there only to reach the item list of a const player; nothing is changed. A player
// without the bag room counts as having no free cell.
int32_t FreeCells(const SPlayer& player) {
    const SInventory* bag = const_cast<SPlayer&>(player).GetItemList().GetRoom(room_itembox);
    return bag != nullptr ? bag->GetFreeSpaceCount() : 0;
}

// The stack count of a held item; 0 for none.
int32_t StackOf(SPlayerItemList& items, uint32_t id) {
    const SItem* item = id != 0 ? items.SearchID(id) : nullptr;
    return item != nullptr ? item->GetItemCount() : 0;
}

// Puts an operation status on the player's body. value0 carries the free bag cells in a batch run
// and 0 in the other calls.
void AddOperationStatus(SNpc& body, int32_t status, uint32_t value0) {
    body.GetStatusList().AddStatus(body.GetIndex(), uint32_t(status), 0, 0, value0, 0, nullptr, 0, 0,
                                   kStatusPersistKeep);
}

}  // namespace

// m_CondType, m_Satisfied and m_Missing are indexed by material place, m_Used and m_Take by
// offered slot. One loop clears both kinds, so kCompoundOffered must not be smaller than the
// number of materials a rule can have.
void SItemCompoundRuleHelper::ClearSelection() {
    for (int i = 0; i < kCompoundOffered; ++i) {
        m_CondType[i] = m_Satisfied[i] = m_Missing[i] = m_Used[i] = m_Take[i] = 0;
    }
    m_Value = 0;
}

// A rule that names no skill passes, and so does a player without a body. Otherwise the player
// must have the skill at the rule's level or above: with level 3 asked, a skill at level 2 fails.
bool SItemCompoundRuleHelper::ChkLifeSkill(const SItemCompoundRuleQueryer& rule, const SPlayer& player) {
    const int32_t skillId = rule.GetInt(kRuleLifeSkillId);
    SNpc* body = player.GetNpc();
    if (skillId <= 0 || body == nullptr) return true;
    const SSkill* skill = body->GetSkillList().FindSkill(uint32_t(skillId));
    return skill != nullptr && skill->GetLevel() >= rule.GetInt(kRuleLifeSkillLv);
}

// Tests the bag for a number of runs at once, by genre, detail, particular and level, counting
// unlocked items only. Materials with a count below 1 are passed over.
int32_t SItemCompoundRuleHelper::ChkBatchMaterials(const SItemCompoundRuleQueryer& rule,
                                                   const SPlayer& player, int32_t times) {
    const SPlayerItemList& items = const_cast<SPlayer&>(player).GetItemList();
    bool anyCount = false;
    for (int i = 0; i < rule.GetMaterialFilterNum(); ++i) {
        const SCompoundItemDesc* d = rule.GetMaterialFilter(i);
        if (d == nullptr || d->count < 1) continue;
        anyCount = true;
        // A count of 3 over 4 runs needs 12. The 64-bit product cannot wrap, and passing this test
        // is what lets RunBatch multiply the same numbers in 32 bits later.
        const int64_t need = int64_t(d->count) * times;
        if (need > kMax32 ||
            items.CountUnlockedItemInBox(d->genre, d->detail, d->particular, d->level, -1) < need)
            return Itemdef::compound_error_less_mat_item;
    }
    // A rule without counted materials gets its own code, because RunBatch accepts that case for a
    // chosen rule and refuses it otherwise.
    return anyCount ? Itemdef::compound_error_no : Itemdef::compound_error_no_rule;
}

// Adds the rule's gain once per run: a gain of 5 over 4 runs gives 20. A total that is not
// positive or does not fit in 32 bits is dropped, not clipped. A skill that is absent or below the
// rule's level gains nothing.
void SItemCompoundRuleHelper::TrainLifeSkill(const SItemCompoundRuleQueryer& rule, SPlayer& player,
                                             int32_t times) {
    const int32_t skillId = rule.GetInt(kRuleLifeSkillId);
    SNpc* body = player.GetNpc();
    if (skillId <= 0 || body == nullptr) return;
    SSkill* skill = body->GetSkillList().FindSkill(uint32_t(skillId));
    if (skill == nullptr || skill->GetLevel() < rule.GetInt(kRuleLifeSkillLv)) return;
    const int64_t gain = int64_t(rule.GetInt(kRuleLifeSkillGain)) * times;
    if (gain > 0 && gain <= kMax32) skill->ModProfecency(int(gain));
}

// Refuses a bad player or an unknown rule before OnlyChkRule resets the player's compound state,
// so such a call leaves that state alone.
int32_t SItemCompoundRuleHelper::ChkRule(uint32_t ruleId, int32_t player, uint32_t srcId,
                                         const uint32_t* materials, uint32_t reserved, uint32_t creatureId) {
    if (ValidPlayer(player) == nullptr) return Itemdef::compound_error_failed;
    if (!SItemCompoundRuleQueryer(ruleId).IsValid()) return Itemdef::compound_error_no_rule;
    return OnlyChkRule(ruleId, player, srcId, materials, reserved, creatureId);
}

// Matches the offered items to the rule's materials and leaves the outcome in two places: the
// player's compound state gets the source, creature and special items, and this helper keeps what
// to take from each slot and the summed value. ExcRule relies on both, so it must run on the same
// helper right after a successful check.
int32_t SItemCompoundRuleHelper::OnlyChkRule(uint32_t ruleId, int32_t playerIndex, uint32_t srcId,
                                             const uint32_t* materials, uint32_t /*reserved*/,
                                             uint32_t creatureId) {
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr || materials == nullptr) return Itemdef::compound_error_failed;
    SPlayerCompound& state = player->GetCompound();
    state.Reset();
    const SItemCompoundRuleQueryer rule(ruleId);
    if (!rule.IsValid() || rule.GetInt(kRuleType) == -1) return Itemdef::compound_error_no_rule;
    // The selection lives in the helper between calls; amounts left from an earlier check would
    // otherwise count towards this one.
    ClearSelection();
    // A pet of the player names the rule's creature; a creature id the player lacks is ignored.
    if (player->GetCreatureList().SearchID(creatureId) != nullptr) {
        if (!ChkIsCreatureRuleType(rule.GetInt(kRuleType))) return Itemdef::compound_error_failed;
        state.SetSelCreatureId(creatureId);
    }
    // Each offered item serves once: a repeat or the source item itself would be counted twice.
    for (int k = 0; k < kCompoundOffered; ++k) {
        // An id of 0 is an empty slot, so several empty slots are no repeat.
        if (materials[k] == 0) continue;
        if (materials[k] == srcId) return Itemdef::compound_error_failed;
        for (int j = 0; j < k; ++j) {
            if (materials[j] == materials[k]) return Itemdef::compound_error_failed;
        }
    }
    if (!ChkLifeSkill(rule, *player)) return Itemdef::compound_error_no_rule;
    SPlayerItemList& items = player->GetItemList();
    // A rule without a source description skips this block: srcId is then not looked up and no
    // source is set here.
    if (const SCompoundItemDesc* src = rule.GetSrcFilter()) {
        SItem* item = items.SearchID(srcId);
        if (item == nullptr) return Itemdef::compound_error_less_src_item;
        if (!MatchDesc(item->GetPoolIndex(), *src, 0)) return Itemdef::compound_error_failed;
        state.SetSrcItem(item);
    }
    const bool perfect = rule.GetInt(kRulePerfectMatch) != 0;
    const int m = rule.GetMaterialFilterNum();
    const int32_t type = rule.GetInt(kRuleType);
    bool loaded = false;
    bool anyRequired = false;
    bool anyCount = false;
    // Each usable item is tried on the materials in rule order. Offered ids that are not held, lie
    // outside the item and task boxes or are locked are skipped without an error, so they cannot
    // satisfy a material.
    for (int k = 0; k < kCompoundOffered; ++k) {
        SItemPos place;
        SItem* item = materials[k] != 0 ? items.SearchID(materials[k]) : nullptr;
        if (item == nullptr || !items.GetItemPos(materials[k], place, nullptr) ||
            (place.pos != pos_room_itembox && place.pos != pos_room_taskbox) || item->IsLocked())
            continue;
        // The conditions are loaded with the first usable item. The flag also tells the final test
        // that there was one, since a check without a usable item fails.
        if (!loaded) {
            loaded = true;
            for (int i = 0; i < m; ++i) {
                m_CondType[i] = rule.GetMaterialConditionType(i);
                anyRequired = anyRequired || m_CondType[i] == 1;
            }
        }
        bool matched = false;
        for (int i = 0; i < m; ++i) {
            const SCompoundItemDesc* desc = rule.GetMaterialFilter(i);
            // An item that has satisfied a material serves no other, and a satisfied material
            // accepts no further item.
            if (m_Used[k] != 0 || m_Satisfied[i] != 0 || desc == nullptr) continue;
            anyCount = anyCount || desc->count > 0;
            if (!MatchDesc(item->GetPoolIndex(), *desc, 0)) continue;
            // A material can be gathered from several stacks. With a count of 5 and stacks of 3
            // and 4, the first stack is taken whole and leaves 2 missing; the second then needs
            // only 2, satisfies the material and gives 2. A count of 0 or less needs a matching
            // item but takes nothing from it.
            const int32_t need = m_Missing[i] != 0 ? m_Missing[i] : (desc->count > 0 ? desc->count : 0);
            const int32_t stack = item->GetItemCount();
            if (need > stack) {
                m_Missing[i] = need - stack;
                m_Take[k] = stack;
            } else {
                m_Missing[i] = 0;
                m_Satisfied[i] = 1;
                m_Used[k] = 1;
                m_Take[k] = m_Take[k] + need < stack ? m_Take[k] + need : stack;
                // The value is added once per satisfied material, not per stack; DrawResult scales
                // its roll by the sum.
                m_Value += rule.GetMaterialCfgVal(i);
            }
            if (desc->particular == kParticularStone) state.SetStoneIdx(item->GetPoolIndex());
            if (desc->particular == kParticularDistil) state.SetDistilIdx(item->GetPoolIndex());
            if (type == kRuleTypeInherit && desc->particular != kParticularInheritKeep)
                state.SetInheritIdx(item->GetPoolIndex());
            matched = true;
        }
        if (!anyCount) {
            fprintf(stderr, "compound rule %d no have consume item\n", int(ruleId));
            return Itemdef::compound_error_failed;
        }
        // Condition type 1 marks a required material, and a rule with none fails. Under perfect
        // match each usable item must match something, so an extra item whose material is already
        // satisfied fails the check too.
        if (!anyRequired || (perfect && !matched)) return Itemdef::compound_error_failed;
    }
    // Only required materials decide here; the others may stay unsatisfied.
    bool complete = loaded;
    for (int i = 0; i < m && complete; ++i) complete = m_CondType[i] != 1 || m_Satisfied[i] != 0;
    if (!complete) {
        // Amounts noted for a partly filled selection must not remain for later use.
        ClearSelection();
        return Itemdef::compound_error_failed;
    }
    return Itemdef::compound_error_no;
}

// Checks a rule against the whole bag instead of offered items. It is const and leaves both the
// selection and the player's compound state alone, so it prepares nothing for ExcRule.
int32_t SItemCompoundRuleHelper::ChkRule(uint32_t ruleId, int32_t playerIndex,
                                         const SCompoundChoiceParam& choice) const {
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr) return Itemdef::compound_error_less_src_item;
    const SItemCompoundRuleQueryer rule(ruleId);
    if (!rule.IsValid() || rule.GetInt(kRuleType) == -1 || choice.first != 0)
        return Itemdef::compound_error_no_rule;
    // Two free cells are asked for whatever the rule's type or result.
    if (FreeCells(*player) < 2) return Itemdef::compound_error_noenough_boxspace;
    SPlayerItemList& items = player->GetItemList();
    // The second choice is the id of an optional stone; 0 means none was chosen.
    if (choice.second != 0) {
        const SItem* stone = items.SearchID(choice.second);
        if (stone == nullptr) return Itemdef::compound_error_invalid_probitem;
        if (stone->IsLocked()) return Itemdef::compound_error_item_locked;
        if (stone->GetParticular() != kParticularStone) return Itemdef::compound_error_invalid_probitem;
    }
    const SInventory* bag = items.GetRoom(room_itembox);
    // A bag without width gets no cells to scan, which also keeps the division by the width below
    // from seeing zero.
    const int32_t cells = bag != nullptr && bag->GetWidth() > 0 ? bag->GetActiveSize() : 0;
    for (int i = 0; i < rule.GetMaterialFilterNum(); ++i) {
        const SCompoundItemDesc* d = rule.GetMaterialFilter(i);
        if (d == nullptr || d->count < 1) continue;
        int32_t found = 0;
        for (int32_t n = 0; n < cells && found < d->count; ++n) {
            const int32_t index = bag->FindItem(n % bag->GetWidth(), n / bag->GetWidth());
            const SItem* item = SGetLiveItem(index);
            if (item != nullptr && !item->IsLocked() && MatchDesc(index, *d, 0))
                found += item->GetItemCount();
        }
        if (found < d->count) return Itemdef::compound_error_less_mat_item;
    }
    return Itemdef::compound_error_no;
}

// Picks the result from the rule's random table. On success it replaces both the text and the
// count the caller took from the rule.
bool SItemCompoundRuleHelper::DrawResult(const SItemCompoundRuleQueryer& rule, const char*& text,
                                         int32_t& count) const {
    const SCompoundRandomTabMgr* tables = SGetCompoundRandomMgr();
    if (tables == nullptr) return false;
    const int32_t upper = rule.GetInt(kRuleUpperValue);
    const int32_t lower = rule.GetInt(kRuleLowerValue);
    const int64_t roll = SLogicRand(int32_t(uint32_t(upper - lower)));
    // The selection's value acts as a percentage: a roll of 20 on a lower bound of 80 with value
    // 50 gives 100 * 50 / 100 = 50. The range test comes before the value is narrowed for the
    // table lookup.
    const int64_t value = (roll + lower) * m_Value / 100;
    if (value < INT32_MIN || value > INT32_MAX) return false;
    const int table = rule.GetInt(kRuleRandomTable);
    const int row = tables->ChooseRow(table, int32_t(value));
    if (row < 0) return false;
    text = tables->GetRandomItemByIdx(table, row);
    count = tables->GetRandomItemCountByIdx(table, row);
    return text != nullptr;
}

// Makes the result item by item until all units are handed out, and reports success only for the
// full amount. A count below 1 fails before anything is made.
bool SItemCompoundRuleHelper::GiveResult(const SItemCompoundRuleQueryer& rule, SPlayer& player,
                                         uint32_t ruleId, const char* text, int64_t count,
                                         int32_t* gemStone) {
    SItemTemplateId id;
    sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level);
    SPlayerItemList& items = player.GetItemList();
    std::vector<std::pair<uint32_t, int32_t>> added;  // id, units
    bool ok = count >= 1;
    while (ok && count > 0) {
        const int32_t index = SItemMgr::CreateItem(id, int32_t(count > kMax32 ? kMax32 : count), 0, "");
        SItem* item = SGetLiveItem(index);
        if (item == nullptr) {
            fprintf(stderr, "%s compound rule %d failed gen item\n", player.GetRoleName(), int(ruleId));
            ok = false;
            break;
        }
        // The item may hold fewer units than asked for, so the count it really has is what gets
        // subtracted. If one item holds at most 10, a count of 25 takes three rounds: 10, 10 and
        // 5.
        const int32_t held = item->GetItemCount();
        // Binding comes before the item enters the player's list, so it is never there unbound.
        if (rule.GetInt(kRuleBind) != 0) item->ChgAutoSyncAttr(itemattr_bind, 1);
        const uint32_t itemId = item->GetID();
        SItemAddFeedback feedback;
        // An item without units would never bring the count down and the loop would not end, so it
        // is treated as a failure. An item that was not added belongs to no list and has to be
        // destroyed here.
        if (held < 1 || !items.Add(index, item_gain_type_compound, &feedback)) {
            SItemMgr::DestoryItem(index);
            fprintf(stderr, "%s compound rule %d failed add item\n", player.GetRoleName(), int(ruleId));
            ok = false;
            break;
        }
        added.emplace_back(itemId, held);
        // With several stones the last one added is reported.
        if (gemStone != nullptr && id.genre == 2 && id.particular == kParticularStone)
            *gemStone = feedback.index;
        count -= held;
    }
    if (ok) return true;
    // Nothing of a failed result stays with the player; a merged stack loses only its share.
    for (const auto& [itemId, units] : added)
        items.RemoveCount(itemId, units, kCostReasonCompound, kDestroyReasonCompound, 0);
    return false;
}

// Runs a rule on the offered items in a fixed order: check, operation status, result, removal of
// materials, training. The result comes before the removal, so if it fails the offered items have
// lost only what the status itself spent.
int32_t SItemCompoundRuleHelper::ExcRule(uint32_t ruleId, int32_t playerIndex, uint32_t srcId,
                                         const uint32_t* materials, uint32_t reserved, uint32_t creatureId) {
    const SItemCompoundRuleQueryer rule(ruleId);
    if (!rule.IsValid()) return Itemdef::compound_error_no_rule;
    // This call also fills m_Take and m_Value, which the removal and the draw below use.
    if (const int32_t code = ChkRule(ruleId, playerIndex, srcId, materials, reserved, creatureId); code != 0)
        return code;
    SPlayer* player = ValidPlayer(playerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return Itemdef::compound_error_no_rule;
    SPlayerCompound& state = player->GetCompound();
    // The code starts at no error because the operation status answers through it; it is read back
    // once the status has run.
    state.SetResultCode(Itemdef::compound_error_no);
    const int32_t type = rule.GetInt(kRuleType);
    if (type == -1) return Itemdef::compound_error_no_rule;
    // The materials are still in the bag when the result is added, so the cells they may free do
    // not count.
    if (ProducesItems(type) && FreeCells(*player) < 1) return Itemdef::compound_error_noenough_boxspace;
    SPlayerItemList& items = player->GetItemList();
    // What the operation status's script spends of an offered item itself (an inlay takes
    // its stone) counts against that item's take, so no unit is taken twice.
    int32_t held[kCompoundOffered] = {};
    for (int k = 0; k < kCompoundOffered; ++k) held[k] = StackOf(items, materials[k]);
    const uint32_t creature = state.GetSelCreatureId();
    AutoDeactiveCreature(playerIndex, creature);
    if (const int32_t status = rule.GetInt(kRuleOperationBuff); status > 0) {
        // The source is set again from the id given, also for a rule without a source description,
        // where the check set none.
        state.SetSrcItem(items.SearchID(srcId));
        AddOperationStatus(*body, status, 0);
    }
    AutoActiveCreature(playerIndex, creature);
    const int32_t code = state.GetResultCode();
    SWorldStatisticMgr* stat = SGetWorldStatistic();
    // Two failure codes are no veto: a failed upgrade and a skill extraction give no result item
    // and no training but still use up the materials. Any other code ends the call before the
    // removal.
    const bool vetoed = code != Itemdef::compound_error_no &&
                        code != Itemdef::compound_error_upgrade_failed &&
                        code != Itemdef::compound_error_extract_skill;
    if (stat != nullptr) stat->CommonCompoundChg(ruleId, vetoed ? 0 : 1);
    if (vetoed) return code;
    if (code == Itemdef::compound_error_no && ProducesItems(type)) {
        const char* text = rule.GetStr(kRuleResultItem);
        int32_t count = rule.GetInt(kRuleResultCount);
        // An empty result text means that the result is drawn from the random table.
        if (text[0] == '\0' && !DrawResult(rule, text, count)) return Itemdef::compound_error_failed;
        if (!GiveResult(rule, *player, ruleId, text, count, nullptr)) return Itemdef::compound_error_failed;
    }
    for (int k = 0; k < kCompoundOffered; ++k) {
        const int32_t now = StackOf(items, materials[k]);
        // With 3 to take, 5 held before and 4 now, the status has spent 1, so 2 more are removed.
        // A stack that grew counts as nothing spent, and the take never exceeds what is left.
        const int32_t left = m_Take[k] - (held[k] > now ? held[k] - now : 0);
        const int32_t take = left < now ? left : now;
        if (take > 0) items.RemoveCount(materials[k], take, kCostReasonCompound, kDestroyReasonCompound, 0);
    }
    if (code != Itemdef::compound_error_no) return code;
    TrainLifeSkill(rule, *player, 1);
    return Itemdef::compound_error_no;
}

// Acts only if the creature chosen for the rule is the player's active guard; id 0, meaning none
// was chosen, does nothing. ExcRule calls it just before the operation status and
// AutoActiveCreature just after it.
void SItemCompoundRuleHelper::AutoDeactiveCreature(int32_t playerIndex, uint32_t creatureId) {
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr || creatureId == 0) return;
    SCreatureList& pets = player->GetCreatureList();
    if (pets.GetActiveCreatureId(creature_catetype_guard) == creatureId)
        pets.SetCurCrtNotGuardState(creature_catetype_guard, 0);
}

void SItemCompoundRuleHelper::AutoActiveCreature(int32_t playerIndex, uint32_t creatureId) {
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr || creatureId == 0) return;
    SCreatureList& pets = player->GetCreatureList();
    if (pets.GetActiveCreatureId(creature_catetype_guard) == creatureId)
        pets.SwitchGuardState(creatureId, creature_state_guard, creature_catetype_guard);
}

// Runs the rule several times on materials from the bag; the rule's source description is not
// tested.
int32_t SItemCompoundRuleHelper::ExcRuleExceptSrc(int32_t playerIndex, uint32_t ruleId, int32_t times) {
    return RunBatch(playerIndex, ruleId, times, false);
}

// A single run in which only the item-producing types make a result and a rule without counted
// materials is accepted.
int32_t SItemCompoundRuleHelper::ExcChosenRule(int32_t playerIndex, uint32_t ruleId) {
    return RunBatch(playerIndex, ruleId, 1, true);
}

// Does all tests first, then gives the result, removes the materials, runs the statuses and trains
// the skill. The result comes first so that a failed one costs no materials.
int32_t SItemCompoundRuleHelper::RunBatch(int32_t playerIndex, uint32_t ruleId, int32_t times, bool chosen) {
    SPlayer* player = ValidPlayer(playerIndex);
    if (times < 1 || player == nullptr) return Itemdef::compound_error_failed;
    const SItemCompoundRuleQueryer rule(ruleId);
    if (!rule.IsValid()) return Itemdef::compound_error_no_rule;
    if (!ChkLifeSkill(rule, *player)) return Itemdef::compound_error_no_rule;
    const char* text = rule.GetStr(kRuleResultItem);
    int32_t count = rule.GetInt(kRuleResultCount);
    const bool makes = !chosen || ProducesItems(rule.GetInt(kRuleType));
    // The draw happens once for the whole batch, so each run yields the same item and count.
    if (makes && text[0] == '\0' && !DrawResult(rule, text, count)) return Itemdef::compound_error_failed;
    // A result count of 2 over 5 runs makes 10. Working in 64 bits lets the next test refuse a
    // total that does not fit the 32-bit space check.
    const int64_t total = makes ? int64_t(count) * times : 0;
    if (makes && (total < 1 || total > kMax32)) return Itemdef::compound_error_failed;
    SItemTemplateId id;
    if (makes) sscanf(text, "%d,%d,%d,%d", &id.genre, &id.detailType, &id.particular, &id.level);
    SPlayerItemList& items = player->GetItemList();
    if (makes && !items.ChkEnoughFreeCnt(id, int32_t(total)))
        return Itemdef::compound_error_noenough_boxspace;
    const int m = rule.GetMaterialFilterNum();
    if (m < 1 && !chosen) return Itemdef::compound_error_no_rule;
    // The smith's choice check passes a rule without counted materials: it runs with none.
    if (const int32_t code = ChkBatchMaterials(rule, *player, times);
        code != 0 && !(chosen && code == Itemdef::compound_error_no_rule))
        return code;
    SNpc* body = player->GetNpc();
    const int32_t status = rule.GetInt(kRuleOperationBuff);
    // Tested before anything is given or taken, because the status loop below uses the body
    // without asking again.
    if (status > 0 && body == nullptr) return Itemdef::compound_error_failed;
    int32_t gemStone = -1;
    if (makes && !GiveResult(rule, *player, ruleId, text, total, &gemStone))
        return Itemdef::compound_error_failed;
    for (int i = 0; i < m; ++i) {
        const SCompoundItemDesc* d = rule.GetMaterialFilter(i);
        if (d == nullptr || d->count <= 0) continue;
        items.RmvInItemBoxEx(d->genre, d->detail, d->particular, d->level, d->count * times, 1, -1,
                             kCostReasonCompound, kDestroyReasonBatch, 0);
    }
    // The status is added once per run, and the free cells are counted anew each time because an
    // earlier run may have changed the bag.
    for (int32_t run = 0; status > 0 && run < times; ++run)
        AddOperationStatus(*body, status, uint32_t(FreeCells(*player)));
    // The made gem stone is the item list's operation item while its status runs.
    const int32_t stoneStatus = gemStone >= 0 ? SItemCfgInt(kItemOperate, kItemOperateCompoundStoneBuff) : 0;
    if (stoneStatus > 0 && body != nullptr) {
        items.SetOpItem(gemStone);
        AddOperationStatus(*body, stoneStatus, 0);
        // The operation item is cleared at once, so later item operations do not see this stone.
        items.SetOpItem(-1);
    }
    TrainLifeSkill(rule, *player, times);
    return Itemdef::compound_error_no;
}
