// SPathFinder: one actor's way points toward a goal, built through its map's geometry and
// handed out one by one to the AI's runs, with the time spent heading for the current one.
// Called on the world core's thread that owns the actor's map only.
#pragma once

#include <cstdint>

#include "runtime/zor_logicvector.h"

class SPathFinder {
public:
    static constexpr int kMaxWayPoints = 256;

    void Init(int ownerIndex);
    void Unit();
    void Clear();
    int Build(const SLogicVector& from, const SLogicVector& to, unsigned int quick);
    int LocalSimpBuild(const SLogicVector& from, const SLogicVector& to);
    int GetNextPos(SLogicVectorBase& out);
    int GetCurrentPos(SLogicVectorBase& out) const;
    void SetNextPos(int i);
    void RollbackPos();
    const SLogicVectorBase* GetWayPoint(int i) const;
    const SLogicVectorBase* GetFinalPos() const;
    void RefreshCurPointTime();
    uint32_t GetCurPointWaitTime() const;
    int CanDirectGoto(const SLogicVector& from, const SLogicVector& to) const;
    int CanGotoAround(const SLogicVector& from, const SLogicVector& to, int radius) const;

    int GetCount() const { return m_Count; }

private:
    SLogicVectorBase m_Points[kMaxWayPoints] = {};
    uint32_t m_CurPointTime = 0;
    int32_t m_Count = 0;
    int32_t m_Next = 0;
    int32_t m_Owner = -1;
};
