/*
 * Binds the center's slots to table names and publishes the one list that the typed getters read.
 * Init acquires the slots by name, SSetCenterCfgList makes the list visible, and each getter then
 * goes through Table to its slot. Before publication the getters return null.
 */
#include "config/zor_centercfglist.h"

#include <atomic>

#include "league/zor_leaguetaskset.h"
#include "league/zor_leaguewarawardcfg.h"
#include "login/zor_loginscencecfg.h"

namespace {

// Indexed by SSlot, so both orders must match: kToolTxt is 1 and reads "scriptres". A missing
// entry at the end would still compile and leave a null name.
constexpr const char* kSlotNames[SCenterCfgList::kSlotNum] = {
    "StringRes",      "scriptres",      "PlayerCfg",          "PlayerCfg2",     "MapArrange",
    "MapTemplate",    "TextFilter",     "LoginScence",        "task",           "InstanceChoice",
    "ItemCfg",        "ItemExCfg",      "enhance_rule",       "LeagueTask",     "LeagueSkillUpCost",
    "LeagueCfg",      "LeagueBuild",    "LeagueBuildUpgrade", "LeagueShopSell", "SkillTemplate",
    "MainSkill",      "SkillRtCfg",     "firstgift",          "instanlist",     "randomtask",
    "answerquestion", "questionreward", "RankList",           "Rankwrd",        "pointrank",
    "Score",          "SvrOpenTask",    "FestivalTask",       "CreatureAward",  "CreatureCfg",
    "LeagueWarAward", "BattleRaceCfg",  "VerifyTextCfg",      "ActRankList",    "BattleAwardCfg",
};

std::atomic<SCenterCfgList*> g_CenterCfgList{nullptr};

template <class T>
T* Table(SCenterCfgList::SSlot slot) {
    // The cast is unchecked: T must be the class whose creator is registered under the slot's
    // name.
    const SCenterCfgList* list = SGetCenterCfgList();
    return list != nullptr ? static_cast<T*>(list->GetCfg(slot)) : nullptr;
}

}  // namespace

int SCenterCfgList::Init() {
    if (m_Slots.Aquire(kSlotNames) == 0) return 0;
    // Runs only after the slots were acquired, since the spawn manager adds its readers to theirs.
    m_MapSpawnCfgMgr.RegSelf(m_Slots.Readers());
    return 1;
}

const char* SCenterCfgList::SlotName(SSlot slot) {
    return kSlotNames[slot];
}

SCenterCfgList* SGetCenterCfgList() {
    return g_CenterCfgList.load(std::memory_order_acquire);
}

void SSetCenterCfgList(SCenterCfgList* list) {
    // Pairs with the acquire load, so whoever sees the pointer also sees the list as built before
    // this call.
    g_CenterCfgList.store(list, std::memory_order_release);
}

SLoginScenceCfg* SGetLoginScenceCfg() {
    return Table<SLoginScenceCfg>(SCenterCfgList::kLoginScence);
}

SLeagueTaskSet* SGetLeagueTaskSet() {
    return Table<SLeagueTaskSet>(SCenterCfgList::kLeagueTask);
}

SLeagueWarAwardCfg* SGetLeagueWarAwardCfg() {
    return Table<SLeagueWarAwardCfg>(SCenterCfgList::kLeagueWarAward);
}
