// SCenterCrtAtyMgr: the center's pet fight activity (database id 13, script global
// "CCrtAtyMgr"). Twice a week, at the award moments of the pet settings, it mails the pet arena
// ladder's leading roles their place's award (the "CreatureAward" table, row i for place i + 1);
// the moment last handled per slot is kept in global task values 51 and 52, so a restart pays
// nothing twice and the first check of a slot only records its moment. It also moves a player
// into a new copy of the pet fight map to watch a fight, and tells an online defender's world of
// a fight against him. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCenterCrtAtyMgr : public ICenterLogicModule {
public:
    static constexpr uint32_t kFightMap = 360;
    static constexpr uint32_t kPetSwitch = 5;      // global function switch of the pet arena
    static constexpr uint32_t kLastAwardVal = 51;  // + slot 0..1
    static constexpr uint32_t kSlots = 2;
    static constexpr uint32_t kWeekLess1 = 604799;  // seconds of a week less one
    static constexpr uint8_t kDbRankAward = 0;      // context byte 1 of the ranking query
    static constexpr uint32_t kMailTitle = 2945;
    static constexpr uint32_t kMailText = 2946;

    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterCrtAtyMgr;

    ~SCenterCrtAtyMgr() override;

    // Publishes "CCrtAtyMgr" and registers the once-a-second tick.
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;

    // A new copy of the fight map; the player's world moves him into it.
    void RspToFighMap(uint32_t playerId);
    // The defender, when online, hears of the fight through his world's pet module.
    void NotifyFight(const char* defenderName, const char* key, int32_t rank);

    // The award check of the current slot; the slot then moves on.
    void TimeTrigger1FPS();
    uint32_t GetSlot() const { return m_Slot; }

private:
    // Asks for as many ladder places as the award table has rows.
    void AwardStep();
    void ProcessDbAwardItem(IProcResult* result);

    uint32_t m_Slot = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterCrtAtyMgr* SGetCenterCrtAtyMgr();
