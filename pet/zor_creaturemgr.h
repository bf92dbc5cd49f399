// SCreatureMgr: the world's pet module (database results of context byte 7, script object
// "CreatureMgr"). It owns no player state: it makes and destroys pets in the process-wide store,
// answers questions about pet templates and settings (the defaults of an unknown template are
// fixed per question), routes database results to the owners' pet lists and passes the arena's
// fight notices on. Its one member is a description pet for describing a template without making
// a real pet. World core thread only.
#pragma once

#include <cstdint>

#include "pet/zor_creature.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SItem;
class SSkill;

class SCreatureMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kCreatureMgr;

    SCreatureMgr();
    ~SCreatureMgr() override;
    bool Init() override;
    void ProcessDbRet(IProcResult* result) override;
    bool ReloadScripts() { return true; }
    void NotifyFight(uint32_t playerId, const char* key, int32_t rank);

    // ---- making and destroying pets (the store is shared by every world core)
    // A pet of the template with a new run-time id; null for an unknown template or a full
    // store. extra is ignored.
    static SCreature* CreateCreature(uint32_t templateId, int32_t extra);
    static SCreature* CreateCreatureByMix(uint32_t templateId) { return CreateCreature(templateId, 0); }
    static void DestoryCreature(SCreature* pet);

    // ---- template questions
    static const char* GetCreatureName(uint32_t t);
    static const char* GetCreatureIcon(uint32_t t);
    static const char* GetSquareIcon(uint32_t t);
    static int32_t GetCreatureType(uint32_t t);
    static int32_t GetGuardType(uint32_t t);
    static int32_t GetUseLv(uint32_t t);
    static int32_t GetNeedHistory(uint32_t t);
    static int32_t GetCreatureColor(uint32_t t);
    static int32_t IsShowCollect(uint32_t t);
    static const char* GetGainRoad(uint32_t t, int32_t type);
    static SSkill* GetPassiveSkill(uint32_t t, int32_t i);
    static SSkill* GetMaunalSkill(uint32_t t, int32_t i);
    static SSkill* GetMaunalChgSkill(uint32_t t, int32_t i);
    static int32_t GetMaxGrow(uint32_t t);
    static int32_t GetOptionGrow(uint32_t t, int32_t i);
    static int32_t GetOptionRandBaseP(uint32_t t, int32_t i);
    static int32_t GetMaxBaseVal(uint32_t t, int32_t i, int32_t type);
    static int32_t GetBaseExtraVal(uint32_t t);
    static int32_t GetBaseExtraFitpP(uint32_t t);
    // The two arena actor templates travel to scripts unsigned (-1 as 4294967295).
    static uint32_t GetCFNormalNpcTmpId(uint32_t t);
    static uint32_t GetCFVariationNpcTmpId(uint32_t t);
    static int32_t GetSealGainExp(uint32_t t);
    static int32_t GetSealGainEnergy(uint32_t t);
    static int32_t GetCardLvUpNeedExp(uint32_t t, int32_t level, int32_t variation);
    static int32_t GetChangeCostEnergy(uint32_t t);
    static int32_t GetChangeTotalTime(uint32_t t);
    static int32_t GetTotalNum();
    SCreature* GetDescCreature(uint32_t t, int32_t type);

    // ---- settings questions
    static int32_t GetLockSkillCostIB(int32_t n);
    static int32_t GetSoulAddAttrPro();
    static int32_t GetEquipEnableLv();
    static SItem* GetExpandItem();
    static SItem* GetDefStudySkillItem();
    // The item description named by a text key of the pet settings; null when empty or unknown.
    static SItem* GetCfgDescItem(int section, int key);
    static SItem* GetExtractSkillItem(int32_t kind);
    static SItem* GetLockSkillItem();
    static SItem* GetChgDeathGuardItem();
    static int32_t GetGainVariationP();
    static int32_t GetMixVariationP();

    // 0 for a draw r of 0..999 not above p0, 1 not above p1, 2, 3, else 4.
    static int32_t GetRandomRangeIdx(int32_t p0, int32_t p1, int32_t p2, int32_t p3);

private:
    SCreature m_DescCreature;
};

// The calling world core's module; null off the world threads.
SCreatureMgr* SGetCreatureMgr();

// Shows the player at a pool index the pet system message of an index 0..11 (domain 14, the
// index travelling with it); nothing for a pool index that is not a valid player.
void SWorldSendCreatureMsg(int32_t playerIndex, int32_t index);
// A line of the calling core's system debug log.
void SCreatureSysLog(const char* line);
