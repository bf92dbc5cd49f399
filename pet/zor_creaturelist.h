// SCreatureList: the pets of a world player. It keeps its saved record "Creature" as
// loaded and gives it back unchanged (SRoleRecordKeeper). Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>

#include "pet/zor_creature.h"
#include "player/zor_rolerecord.h"

class SItem;

class SCreatureList : public SRoleRecordKeeper {
public:
    // The once-a-second step of the player pass.
    void Active1FPS() {}
    // The 3 Hz step of the player pass.
    void Active3FPS() {}
    // The guard pet's share of the player's experience gains.
    void ModGuardCreatureExp(int64_t /*amount*/) {}
    void OnPlayerLvUp() {}
    // Switches a pet's guard state.
    void SwitchGuardState(int32_t /*pet*/, int32_t /*state*/, int32_t /*notify*/) {}
    // The active pet of a category (0), with onlyOut only while it is out; null while the
    // player has no pets.
    SCreature* GetCurGuardCreture(int32_t /*category*/, int32_t /*onlyOut*/) const { return nullptr; }
    // The pets offered in a trade: the list holds no pets, so none is put up, the partner's
    // empty set is always acceptable and releasing the set changes nothing.
    void ChgSelfTradeCrt(int32_t /*partner*/, uint32_t /*petId*/, uint32_t /*add*/) {}
    bool ChkPreTrade(int32_t /*partner*/) const { return true; }
    void CancelTrade() {}
    // An equipment item's attributes changed: the list holds no pet wearing it to refresh.
    void OnEquipAttrChgd(const SItem* /*item*/) {}
    // The one cooldown of all pet skills the player casts: over once the clock reaches its
    // end. Begin starts it for seconds (at least 1) when none runs; the end of a pet skill's
    // cast starts it. Clean ends it at once. Each change tells the owner's client "SSkillCD"
    // with the seconds (0 when ended); Notify tells it the seconds left after loading (only
    // for 0 or more).
    bool CanBeCoolDownSkill() const;
    void BeginCoolDownSkill(int32_t seconds);
    void CleanSkillCD();
    void NotifyCoolDownSkill(int32_t seconds) const;
    // The pet guard-type and upgrade-mix windows: the list holds no pet to show in them.
    void OpenChgGuardType() {}
    void OpenUpMix() {}
    // The paid lock of a pet skill being studied: the list holds no pet to learn it.
    void OnStudySkillResult(uint32_t /*success*/, uint32_t /*petId*/, uint32_t /*a*/, uint32_t /*b*/,
                            int32_t /*c*/, int32_t /*d*/, int32_t /*e*/) {}
    // The change energy gained this week, kept in the player's task values, starts again at 0
    // (the weekly task reset).
    static constexpr uint32_t kTaskValWeekEnergy = 103;
    void ClearWeekEnergy();

private:
    uint32_t m_SkillCDEndTime = 0;  // Unix seconds
};
