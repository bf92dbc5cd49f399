// SObjSet: the world's ground-object module. It creates the objects of its world in the
// process-wide pool g_Objs, indexes those lying on a map by object id, puts them on and
// takes them off their maps and counts them down once a second. Object ids come from one
// process-wide atomic counter. A module is used on its world core's thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"

class SObjSet : public IWorldLogicModule {
public:
    // Object templates of money: ordinary money and every other money type.
    static constexpr uint32_t kMoneyObjTemplate = 1;
    static constexpr uint32_t kBoundMoneyObjTemplate = 79;

    ~SObjSet() override;
    bool Init() override;
    void Unit() override {}

    void TimeTrigger1FPS();
    // Ids run from the counter's start value 4294966296 upwards and skip 0.
    static uint32_t GenID();
    // A constructed object in a free pool element; -1 when the pool is exhausted.
    int32_t GenObj(uint32_t objTemplate);
    int32_t FindByID(uint32_t id) const;
    // Places an object on a valid map (message 124) and indexes it.
    bool Add(int32_t obj, int32_t mapIndex, const SLogicVectorBase& pos);
    // Off its map (message 125) and out of the index.
    void Remove(int32_t obj);
    // Remove, then release the element.
    void Destroy(int32_t obj);

    // Each gives the object index, or -1 with nothing created.
    int32_t CreateItemObj(int32_t item, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t sourceNpc,
                          uint32_t taskId, uint32_t deathDrop, int32_t pickParam);
    int32_t CreateMoneyObj(int32_t amount, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t sourceNpc,
                           uint32_t deathDrop, int32_t moneyType);
    int32_t CreateStatusObj(uint32_t statusTemplate, uint32_t objTemplate, int32_t mapIndex,
                            const SLogicVectorBase& pos, uint32_t sourceNpc, uint32_t taskId,
                            uint32_t deathDrop);

    // The first id the counter hands out; tests of the id sequence reset to it.
    static constexpr uint32_t kFirstId = uint32_t(-1000);
    static void ResetIDGen(uint32_t next = kFirstId) { m_IDGen.store(next); }
    size_t GetIndexedCount() const { return m_Index.size(); }

private:
    // A new object of a kind with its source, task and death-drop fields; -1 as GenObj.
    int32_t NewObj(uint32_t objTemplate, uint32_t kind, uint32_t sourceNpc, uint32_t taskId,
                   uint32_t deathDrop);
    // The object placed and indexed, or destroyed unannounced: obj, or -1.
    int32_t AddOrDestroy(int32_t obj, int32_t mapIndex, const SLogicVectorBase& pos);

    static std::atomic<uint32_t> m_IDGen;
    std::map<uint32_t, int32_t> m_Index;  // object id -> pool index of the objects on a map
};

// The calling world core's module; null off the world threads.
SObjSet* SGetObjSet();
