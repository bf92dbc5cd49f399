// SObjSet: the world's scene object module: the ground objects that actors drop (money of
// kind 1 and 2), each at a position on a map, recorded with the actor that dropped it.
// World core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_logicvector.h"
#include "server/zor_logicmodule.h"

struct SGroundObj {
    int32_t kind;  // 1 money, 2 second money
    int32_t amount;
    int32_t mapIndex;
    SLogicVectorBase pos;
    uint32_t npcId;  // the actor it fell from
};

class SObjSet : public IWorldLogicModule {
public:
    ~SObjSet() override;

    // A money object of amount on a map; its index, -1 for an amount below 1 or a kind but 1, 2.
    int32_t CreateMoneyObj(int32_t amount, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t npcId,
                           bool npcDead, int32_t kind);
    const std::vector<SGroundObj>& GetObjs() const { return m_Objs; }
    void Clear() { m_Objs.clear(); }

private:
    std::vector<SGroundObj> m_Objs;
};

// The calling world core's module; null off the world threads.
SObjSet* SGetObjSet();
