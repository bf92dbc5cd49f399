#include "map/zor_objset.h"

SObjSet::~SObjSet() = default;

int32_t SObjSet::CreateMoneyObj(int32_t amount, int32_t mapIndex, const SLogicVectorBase& pos, uint32_t npcId,
                                bool, int32_t kind) {
    if (amount < 1 || (kind != 1 && kind != 2)) return -1;
    m_Objs.push_back({kind, amount, mapIndex, pos, npcId});
    return int32_t(m_Objs.size()) - 1;
}
