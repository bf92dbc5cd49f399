// SMapPathSet: the map path table "PathSet" ("./settings/map/pathset.txt"): named patrol paths
// whose points are revive positions of one map template; the actor AI walks them. Path id n is
// data row n - 1. SMapPathSetQueryer binds one path of the calling world core's table and
// answers the positions, directions and nearest point of its points. Built on the loading
// thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "map/zor_mappathsetcols.h"
#include "runtime/zor_logicvector.h"

class SMapPathSet;
using SMapPathSetCreator = STabTableCreator<SMapPathSet, &kMapPathSetCols>;

class SMapPathSet : public STabConfigHelper {
public:
    static SMapPathSetCreator m_Creator;
    static constexpr int32_t kMaxPoints = kMapPathMaxPoints;
    static constexpr int32_t kPointCols = kMapPathPointCols;

    SMapPathSet(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's path table; null off the world threads.
SMapPathSet* SGetMapPathSet();

class SMapPathSetQueryer : public STabRowQueryer {
public:
    // Row pathId - 1 of the calling world core's table (or of set); invalid for a missing row.
    explicit SMapPathSetQueryer(uint32_t pathId);
    SMapPathSetQueryer(const SMapPathSet* set, uint32_t pathId);

    // Point k's revive position; out (0, 0, 0) and false when k is outside the used points or
    // the path's map, its revive table or the point's revive row is missing.
    bool GetPointPos(int32_t k, SLogicVectorBase& out) const;
    // Point k's revive direction under the same conditions, else 0.
    int32_t GetPointDir(int32_t k) const;
    // The point nearest to pos among those that resolve to a position with no negative
    // coordinate (the first of equal ones); -1 for none.
    int32_t FindNearestPointIdx(const SLogicVectorBase& pos) const;

private:
    // The revive row id of point k when the point resolves, else 0; table is the path map's.
    uint32_t PointRevive(int32_t k, const class SMapReviveCfg*& table) const;
};
