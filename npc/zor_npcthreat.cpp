#include "npc/zor_npcthreat.h"

void SNpcThreat::Init(int, int) {}
void SNpcThreat::Unit() {}
void SNpcThreat::ClearAll() {}
void SNpcThreat::Contribute(int, int) {}
int SNpcThreat::GetNpcThreat(int, int) {
    return 0;
}
void SNpcThreat::ClearNpcThreat(int) {}
uint32_t SNpcThreat::GetThreatTotal(int) const {
    return 0;
}
void SNpcThreat::TimeTrigger1FPS() {}
void SNpcThreat::Active() {}
void SNpcThreat::CheckLsFull() {}
SNpc* SNpcThreat::FindThreatestToNpc(int) {
    return nullptr;
}
SNpc* SNpcThreat::FindThreatNpcRank(int, int) {
    return nullptr;
}
SNpc* SNpcThreat::FindThreatNpcRand(int) {
    return nullptr;
}
void SNpcThreat::CleanUpToNpc(int) {}
void SNpcThreat::CleanUpInMap(int) {}
