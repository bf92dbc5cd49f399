// The equipment status monitors of a player's item list: SEquipBasicMonitor turns the worn
// items into the statuses they give (unbroken, basic and inlay arrangement statuses) and
// SArmorsetMonitor the armour sets worn into their set statuses; both reconcile the body with
// what is wanted, adding what is missing and removing what is no longer earned, and touch only
// the statuses they added themselves. SArmorsetViewMonitor counts the sets of a viewed
// player's equipment. Each monitor belongs to one item list; called on its world core only.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "item/zor_armorsetcfg.h"

// A status wanted by the current equipment, and by how many sources.
struct SArmorsetStatus {
    uint32_t statusId = 0;
    uint32_t count = 0;
};

// The statuses wanted, by status template id.
class SEquipStatusSet {
public:
    using SMap = std::map<uint32_t, SArmorsetStatus>;

    void Add(uint32_t statusId);
    void Delete(uint32_t statusId);
    void Clear() { m_Statuses.clear(); }
    const SMap& Get() const { return m_Statuses; }

private:
    SMap m_Statuses;
};

// The instances of one status a monitor added to the body, its template id once each.
struct SEquipStatusRec {
    std::list<uint32_t> instances;
};

class SEquipMonitor {
public:
    virtual ~SEquipMonitor() = default;
    // Forgets every applied status; nothing is removed from the body.
    virtual void CleanUp() { m_Applied.clear(); }

    void Init() { CleanUp(); }
    void Unit() { CleanUp(); }
    bool IsStatusSetuped(uint32_t statusId) const { return m_Applied.count(statusId) != 0; }
    // Makes the body of a player carry exactly the wanted statuses of this monitor; without
    // such a body nothing changes.
    void SetupStatus(const SEquipStatusSet& wanted, int32_t bodyIndex);

private:
    std::map<uint32_t, SEquipStatusRec> m_Applied;
};

class SEquipBasicMonitor : public SEquipMonitor {
public:
    // equipment: the item pool index of each of the 31 parts, -1 empty.
    void Update(int32_t bodyIndex, const int32_t equipment[]);
};

// One armour set counted: its id (0 or below: a free entry), the distinct pieces counted and
// a flag for each of its parts.
struct SArmorSetState {
    int32_t setId = 0;
    int32_t pieces = 0;
    int32_t parts[kArmorsetParts] = {};
};

class SArmorsetMonitor : public SEquipMonitor {
public:
    static constexpr int kStates = 15;
    static constexpr int kScanned = 11;  // the entries ever used
    static constexpr int kPetStates = 4;

    void CleanUp() override;
    // Counts one item into a set table; unless viewMode, only an enabled item counts.
    virtual void AddEquipInfo(SArmorSetState* table, int32_t& count, uint32_t itemIndex, uint32_t viewMode);
    void Update(int32_t bodyIndex, const int32_t equipment[]);
    SArmorSetState* FindArmorSetState(int32_t setId);
    int32_t GetSetCount() const { return m_SetCount; }
    const SArmorSetState* GetStates() const { return m_States; }

protected:
    int32_t m_SetCount = 0;
    SArmorSetState m_States[kStates];
    // The sets worn by the player's soul pet (category 1), counted apart from the player's: its
    // four items claim at most four entries, so the scan of AddEquipInfo stays inside.
    int32_t m_PetSetCount = 0;
    SArmorSetState m_PetStates[kPetStates];
};

class SArmorsetViewMonitor : public SArmorsetMonitor {
public:
    void AddViewEquipInfo(uint32_t itemIndex);
    void ClearEquipInfo() { CleanUp(); }
};
