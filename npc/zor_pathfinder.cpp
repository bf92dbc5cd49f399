#include "npc/zor_pathfinder.h"

void SPathFinder::Init(int) {}
void SPathFinder::Unit() {}
void SPathFinder::Clear() {}
int SPathFinder::Build(const SLogicVector&, const SLogicVector&, unsigned int) {
    return 0;
}
int SPathFinder::LocalSimpBuild(const SLogicVector&, const SLogicVector&) {
    return 0;
}
int SPathFinder::GetNextPos(SLogicVectorBase&) {
    return 0;
}
int SPathFinder::GetCurrentPos(SLogicVectorBase&) const {
    return 0;
}
void SPathFinder::SetNextPos(int) {}
void SPathFinder::RollbackPos() {}
const SLogicVectorBase* SPathFinder::GetWayPoint(int) const {
    return nullptr;
}
const SLogicVectorBase* SPathFinder::GetFinalPos() const {
    return nullptr;
}
void SPathFinder::RefreshCurPointTime() {}
uint32_t SPathFinder::GetCurPointWaitTime() const {
    return 0;
}
int SPathFinder::CanDirectGoto(const SLogicVector&, const SLogicVector&) const {
    return 0;
}
int SPathFinder::CanGotoAround(const SLogicVector&, const SLogicVector&, int) const {
    return 0;
}
