// SNavFrame: the map box and brick size of a mesh, for turning logic points (x, y, z up)
// into mesh points (x, height, depth) and back and for brick cells. A value on the stack
// of one query; no thread rules of its own.
#pragma once

#include <cstdint>

#include "nav/zor_navmesh.h"
#include "runtime/zor_logicint.h"
#include "runtime/zor_logicvector.h"

struct SNavFrame {
    int32_t min[3];
    int32_t max[3];
    int32_t shift;
    int32_t brick;

    explicit SNavFrame(const SDTNavMesh& mesh) {
        mesh.GetMapBox(min, max);
        shift = mesh.GetParams()->brickShift;
        brick = mesh.GetParams()->brickSize;
    }
    void ToMesh(const SLogicVectorBase& l, int32_t* p) const {
        p[0] = zor_logicint::Add32(l.x, min[0]);
        p[1] = zor_logicint::Add32(l.z, min[1]);
        p[2] = zor_logicint::Sub32(max[2], l.y);
    }
    SLogicVectorBase ToLogic(const int32_t* p) const {
        return {zor_logicint::Sub32(p[0], min[0]), zor_logicint::Sub32(max[2], p[2]),
                zor_logicint::Sub32(p[1], min[1])};
    }
    void Clamp(int32_t* p) const {
        for (int i = 0; i < 3; ++i) p[i] = p[i] < min[i] ? min[i] : p[i] > max[i] ? max[i] : p[i];
    }
    // Brick cell of a mesh coordinate on axis, and the mesh coordinate of a cell's centre.
    int32_t Cell(int32_t p, int axis) const {
        return static_cast<int32_t>((int64_t{p} - min[axis]) >> shift);
    }
    int32_t Centre(int32_t cell, int axis) const {
        return static_cast<int32_t>(min[axis] + (int64_t{cell} << shift) + brick / 2);
    }
};
