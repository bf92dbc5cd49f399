/*
 * Works out which statuses a player's equipment should give and brings the player's body in line
 * with them. Each Update collects a counted SEquipStatusSet, from single items in
 * SEquipBasicMonitor and from worn armour sets in SArmorsetMonitor, and passes it to SetupStatus.
 * That step compares the set with m_Applied, the record of what the monitor applied before, and
 * changes only the difference. A wanted set must therefore be complete, since whatever it lacks is
 * taken off the body.
 */
#include "item/zor_equipstatusmonitor.h"

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "item/zor_item.h"
#include "itemlist/zor_itempos.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "player/zor_player.h"

namespace {

constexpr int32_t kPartFloridArms = 13;  // itempart_floridarms
constexpr int32_t kPartAtker = 17;       // itempart_val_atker
// Last slot of the inclusive range 17..27 that SArmorsetMonitor::Update scans for set pieces.
constexpr int32_t kPartSpeeder = 27;     // itempart_val_speeder

// The body of a player, by actor pool index; null for any other actor.
SNpc* PlayerBody(int32_t bodyIndex) {
    SNpc* body = g_NpcStore.GetNpc(bodyIndex);
    return body != nullptr && body->IsValid() && body->GetPlayer() != nullptr ? body : nullptr;
}

void AddIfSet(SEquipStatusSet& wanted, int32_t statusId) {
    // Tested before the cast, which would turn a negative id into a huge valid-looking one.
    if (statusId > 0) wanted.Add(uint32_t(statusId));
}

}  // namespace

void SEquipStatusSet::Add(uint32_t statusId) {
    SArmorsetStatus& entry = m_Statuses[statusId];
    entry.statusId = statusId;
    // Two items giving the same status raise its count to 2, and SetupStatus then applies it
    // twice.
    ++entry.count;
}

void SEquipStatusSet::Delete(uint32_t statusId) {
    const auto it = m_Statuses.find(statusId);
    // Entries are erased at zero, so a stored status has a count of at least 1; an unknown id is
    // ignored.
    if (it != m_Statuses.end() && --it->second.count == 0) m_Statuses.erase(it);
}

void SEquipMonitor::SetupStatus(const SEquipStatusSet& wanted, int32_t bodyIndex) {
    SNpc* body = PlayerBody(bodyIndex);
    // Returns before the swap, so m_Applied keeps its record when there is no player body.
    if (body == nullptr) return;
    std::map<uint32_t, SEquipStatusRec> before;
    before.swap(m_Applied);
    for (const auto& [id, status] : wanted.Get()) {
        for (uint32_t n = 0; n < status.count; ++n) {
            const auto kept = before.find(id);
            if (kept != before.end() && !kept->second.instances.empty())
                kept->second.instances.pop_front();
            else
                body->AddStatusTo(body, id, 0, 0, kStatusPersistKeep, 0, 0);
            m_Applied[id].instances.push_back(id);
        }
    }
    // What is left in before was applied earlier but is no longer wanted; each leftover instance
    // gets its own removal call.
    for (const auto& [id, rec] : before) {
        for (size_t n = rec.instances.size(); n > 0; --n) body->GetStatusList().RmvStatusByTemplateID(id, 0);
    }
}

void SEquipBasicMonitor::Update(int32_t bodyIndex, const int32_t equipment[]) {
    if (PlayerBody(bodyIndex) == nullptr) return;
    const SItem* florid = SGetLiveItem(equipment[kPartFloridArms]);
    // An unexpired item in slot 13 suppresses the basic status of slot 17 below.
    const bool floridWorn = florid != nullptr && !florid->IsOverdate();
    SEquipStatusSet wanted;
    for (int32_t part = 0; part < itempart_num; ++part) {
        const SItem* item = SGetLiveItem(equipment[part]);
        if (item == nullptr) continue;
        AddIfSet(wanted, item->GetUnbrokenStatusID());
        // An item with no durability left or past its time gives neither basic nor inlay statuses.
        if (item->GetDurability() == 0 || item->IsOverdate()) continue;
        // Only the basic status of slot 17 is held back; its inlay statuses still count.
        if (part != kPartAtker || !floridWorn) AddIfSet(wanted, item->GetBasicStatusID(0));
        for (int k = 0; k < kItemArrangeStatuses; ++k) AddIfSet(wanted, item->GetInlayArrangeStatusID(k));
    }
    SetupStatus(wanted, bodyIndex);
}

void SArmorsetMonitor::CleanUp() {
    m_SetCount = 0;
    for (SArmorSetState& state : m_States) state = SArmorSetState();
    m_PetSetCount = 0;
    for (SArmorSetState& state : m_PetStates) state = SArmorSetState();
    SEquipMonitor::CleanUp();
}

void SArmorsetMonitor::AddEquipInfo(SArmorSetState* table, int32_t& count, uint32_t itemIndex,
                                    uint32_t viewMode) {
    const SItem* item = SGetLiveItem(int32_t(itemIndex));
    // View mode 0 skips disabled items; any other mode counts them too.
    if (item == nullptr || (viewMode == 0 && item->IsEnabled() == 0)) return;
    const int32_t cate = item->GetArmorCateID();
    if (cate <= 0) return;
    const SArmorMappingQueryer mapping{unsigned(cate)};
    SArmorsetQueryer set;
    if (!mapping.IsValid() || mapping.GetSetId() <= 0 || !set.Reset(unsigned(mapping.GetSetId()))) return;
    SArmorSetState* entry = nullptr;
    for (int i = 0; i < kScanned && entry == nullptr; ++i) {
        if (table[i].setId == mapping.GetSetId()) {
            entry = &table[i];
        } else if (table[i].setId <= 0) {
            // Entries fill from the front, so the first free one proves that the set is not in the
            // table yet.
            entry = &table[i];
            *entry = SArmorSetState();
            entry->setId = mapping.GetSetId();
            ++count;
        }
    }
    // The scanned entries all belong to other sets, so the item is not counted.
    if (entry == nullptr) return;
    for (int k = 0; k < kArmorsetParts; ++k) {
        // Each position counts once: a second item of the same category adds a piece only if the
        // set lists that category at another position.
        if (set.GetCateIDByIdx(k) == cate && entry->parts[k] == 0) {
            entry->parts[k] = 1;
            ++entry->pieces;
            return;
        }
    }
}

void SArmorsetMonitor::Update(int32_t bodyIndex, const int32_t equipment[]) {
    m_SetCount = 0;
    for (SArmorSetState& state : m_States) state = SArmorSetState();
    for (int32_t part = kPartAtker; part <= kPartSpeeder; ++part) {
        if (equipment[part] >= 0) AddEquipInfo(m_States, m_SetCount, uint32_t(equipment[part]), 0);
    }
    SNpc* body = PlayerBody(bodyIndex);
    // Without a player body the equipment counts above stand, while the pet table and the applied
    // statuses stay as they were.
    if (body == nullptr) return;
    // The guard pet's equipment counts with the player's, the soul pet's in its own table.
    m_PetSetCount = 0;
    for (SArmorSetState& state : m_PetStates) state = SArmorSetState();
    const SCreatureList& pets = body->GetPlayer()->GetCreatureList();
    const auto countPet = [&](int32_t category, SArmorSetState* table, int32_t& count) {
        int32_t worn[kCrtEquipSlots];
        // worn has no initial values, so it is read only after the call reports success.
        if (pets.GetCurGuradCreatureEquip(category, worn) == 0) return;
        for (int32_t index : worn) {
            if (index >= 0) AddEquipInfo(table, count, uint32_t(index), 0);
        }
    };
    countPet(creature_catetype_guard, m_States, m_SetCount);
    countPet(creature_catetype_soul, m_PetStates, m_PetSetCount);
    SEquipStatusSet wanted;
    const auto addSets = [&wanted](const SArmorSetState* table, int entries) {
        for (int i = 0; i < entries; ++i) {
            SArmorsetQueryer set;
            const SArmorSetState& state = table[i];
            if (state.setId <= 0 || state.pieces <= 0 || !set.Reset(unsigned(state.setId))) continue;
            // Statuses add up: three pieces give those for one, two and three parts.
            for (int n = 1; n <= state.pieces; ++n) AddIfSet(wanted, set.GetCountStatusId(n));
        }
    };
    addSets(m_States, kStates);
    addSets(m_PetStates, kPetStates);
    // Both tables go into one call, because a second call with only the pet sets would remove the
    // statuses of the first.
    SetupStatus(wanted, bodyIndex);
}

SArmorSetState* SArmorsetMonitor::FindArmorSetState(int32_t setId) {
    for (int i = 0; i < kScanned && i < m_SetCount; ++i) {
        // Searches the player and guard pet sets but not the soul pet's; the entry found is
        // overwritten by the next Update.
        if (m_States[i].setId == setId) return &m_States[i];
    }
    return nullptr;
}

void SArmorsetViewMonitor::AddViewEquipInfo(uint32_t itemIndex) {
    // Adds to the counts already there and applies no status, so CleanUp must come before counting
    // another set of equipment.
    AddEquipInfo(m_States, m_SetCount, itemIndex, 1);
}
