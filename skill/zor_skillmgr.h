// SSkillMgr: the skill module of a world core (client family 17). It publishes itself to the
// scripts as the global "SkillMgr", runs "./scripts/skill/preload.lua", takes the players' cast,
// turn, cancel and environment requests, hands out scratch skills that describe a skill by id,
// answers template questions by skill id, keeps the per-cast list of attacked actors and edits
// hit keys of the motion set for scripts and tools. One per world core, held by value in its
// module manager; everything but the pool runs on that core's thread.
// SSkillStore (the one object g_SkillStore): the process-wide pool of SSkill blocks every skill
// list takes its skills from; Require and free are safe from any thread, Init and Unit run on
// the main thread while no world core runs.
// SWorldSendSkillMsg shows a player an entry of the skill string table.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_blocksafealloc.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "skill/zor_skill.h"

class SSkillStore {
public:
    // The pool of 384 x maxPlayers + 80000 skills; false when it cannot be made.
    bool Init(int32_t maxPlayers);
    // A pool of an exact capacity (rounded up to whole pages).
    bool InitCapacity(int32_t capacity);
    void Unit() { m_Pool.Clear(); }
    // One free block or null.
    SSkill* Require();
    // Blocks go back through SSkillMgr::DestorySkill.
    void Abandon(SSkill*) {}
    bool Free(SSkill* skill) { return m_Pool.Free(skill); }
    int32_t GetCapacity() const { return m_Pool.GetCapacity(); }
    int32_t GetFreeCount() const { return m_Pool.GetFreeCount(); }

private:
    SMiniBlockSafeAlloc m_Pool;
};

extern SSkillStore g_SkillStore;

// One actor recorded by a skill application and the value it recorded.
struct SAttckedHelper {
    int32_t index;
    int32_t value;
};

class SSkillMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kSkillMgr;

    static constexpr int kDescSkillNum = 32;
    static constexpr const char* kPreloadScript = "./scripts/skill/preload.lua";

    SSkillMgr() = default;
    ~SSkillMgr() override;
    SSkillMgr(const SSkillMgr&) = delete;
    SSkillMgr& operator=(const SSkillMgr&) = delete;

    bool Init() override;
    void Unit() override;
    void ProcessClientMsg(int playerIndex, const unsigned char* data, int length) override;
    bool ReloadScripts();
    // The 33-byte request of family 17; other lengths and operations above 5 change nothing.
    void ProcessAutoCast(int playerIndex, const unsigned char* data, int length);

    // ---- the skill pool
    static SSkill* CreateSkill(unsigned int id, int status);
    static void DestorySkill(SSkill* skill);

    // ---- describe skills: a ring of 32 scratch instances, valid until 32 more calls
    SSkill* GetDescSkill(unsigned int id);
    int GetSkillLearnMoney(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpCostMoney); }
    int GetSkillLearnExp(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpCostExp); }
    int GetSkillLearnProfeciency(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpCostProfeciency); }
    int GetLearnEnergy(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpCostEnergy); }
    int GetLearnContribute(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpCostContribute); }
    int GetLearnLeagueRes(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpLeagueRes); }
    int GetSkillLearnLv(unsigned int id) { return LearnCost(id, &SSkill::GetLvUpReq); }

    // ---- template questions by skill id
    static int GetSkillInitStatus(unsigned int id);
    static bool IsLifeSkill(unsigned int id);
    static bool IsProficientcyAve(unsigned int id) { return IsLifeSkill(id); }
    static bool IsProduceSkill(unsigned int id);
    static bool IsCate(unsigned int id, int category);
    static bool LearnCostOnlyUnbind(unsigned int id);
    static int GetLearnOriginalMax(unsigned int id);
    static bool IsLifeSkillGroup(unsigned int group) { return group == 13; }
    static bool IsSameSubSkill(unsigned int a, unsigned int b);
    static const char* GetTalentGroupName(unsigned int group);
    // Whether next may be inserted into the running cast of current (count: the cast's repeats);
    // raise learns when next continues at a higher level.
    static bool IsSkillCanInsect(SSkill* current, SSkill* next, int count, unsigned int* raise);

    // ---- attacked accounting of one skill application
    void BeginCalcAttacked() {}
    void AddAttacked(int actorIndex, int value);
    void EndCalcAttacked();
    const std::vector<SAttckedHelper>& GetAttacked() const { return m_Attacked; }

    // ---- hit-key edits of the motion set: the edited set is published as a reload does
    // Hit key hit of the act: its end and start frames (given at 30 frames a second) and its attack
    // pause (value).
    void ModifySkillDmgParam(const char* figure, const char* act, int hit, int value, float endFrame,
                             float startFrame);
    void ModifyActHurtawayParam(const char* figure, const char* act, int hit, int dist, int height,
                                int gravity, int airRate);

private:
    int LearnCost(unsigned int id, int (SSkill::*getter)(int) const);

    SSkill m_DescSkills[kDescSkillNum];
    int32_t m_DescCursor = 0;
    std::vector<uint8_t> m_AttackedFlags;  // one per actor pool index, 1 = in m_Attacked
    std::vector<SAttckedHelper> m_Attacked;
};

// The calling world core's module; null off the world threads.
SSkillMgr* SGetSkillMgr();

// The skill message as a system message to the player of this world.
void SWorldSendSkillMsg(int32_t playerIndex, SSkillStringResIdx message);
