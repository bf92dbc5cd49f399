// SCenterCfgList: the center core's own reader of every table the center reads, by slot
// and by name, and its readers of the spawn family. Switched between two center passes
// by the live update (UpdateAll), like a world core's list; a slot both lists hold has
// the same slot name in both.
// Every operation runs on the center core's thread; SGetCenterCfgList returns the list of
// the process's center core and is meant for code that runs there.
#pragma once

#include "config/zor_cfgreadermap.h"
#include "map/zor_mapcfgfamilies.h"

class SLoginScenceCfg;
class SLeagueTaskSet;
class SLeagueWarAwardCfg;

class SCenterCfgList {
public:
    enum SSlot : int {
        kStringRes,
        kToolTxt,
        kPlayerCfg,
        kPlayerCfg2,
        kMapArrange,
        kMapTemplate,
        kTextFilter,
        kLoginScence,
        kTask,
        kInstanceChoice,
        kItemCfg,
        kItemExCfg,
        kEnhanceRule,
        kLeagueTask,
        kLeagueSkillUpCost,
        kLeagueCfg,
        kLeagueBuild,
        kLeagueBuildUpgrade,
        kLeagueShopSell,
        kSkillTemplate,
        kMainSkill,
        kSkillRtCfg,
        kFirstgift,
        kInstanlist,
        kRandomtask,
        kAnswerquestion,
        kQuestionreward,
        kRankList,
        kRankwrd,
        kPointrank,
        kScore,
        kSvrOpenTask,
        kFestivalTask,
        kCreatureAward,
        kCreatureCfg,
        kLeagueWarAward,
        kBattleRaceCfg,
        kVerifyTextCfg,
        kActRankList,
        kBattleAwardCfg,
        kSlotNum
    };

    SCenterCfgList() = default;
    ~SCenterCfgList() = default;
    SCenterCfgList(const SCenterCfgList&) = delete;
    SCenterCfgList& operator=(const SCenterCfgList&) = delete;

    // As SWorldCfgList's operations of the same names, over the center's slots and the
    // spawn manager.
    int Init();
    int DoUpdate(const char* name) { return m_Slots.DoUpdate(name); }
    void UpdateAll() { m_Slots.UpdateAll(); }
    void Unit() { m_Slots.Unit(); }

    ILogicCfg* GetCfg(SSlot slot) const { return m_Slots.GetCfg(slot); }
    ILogicCfgReader* GetReader(SSlot slot) const { return m_Slots.GetReader(slot); }
    // The table name the slot reads.
    static const char* SlotName(SSlot slot);
    SMapSpawnCfgMgr& GetMapSpawnCfgMgr() { return m_MapSpawnCfgMgr; }

private:
    SCfgSlots<kSlotNum> m_Slots;  // owns every reader of the slots and the manager
    SMapSpawnCfgMgr m_MapSpawnCfgMgr;
};

// The center core's list, as the center core published it (null before).
SCenterCfgList* SGetCenterCfgList();
// Called by the center core with its list when it is built, and with null when it ends.
void SSetCenterCfgList(SCenterCfgList* list);

// The center-only tables; center core's thread only.
SLoginScenceCfg* SGetLoginScenceCfg();
SLeagueTaskSet* SGetLeagueTaskSet();
SLeagueWarAwardCfg* SGetLeagueWarAwardCfg();
