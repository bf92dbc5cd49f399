// A navigation scene for the builder's benchmarks: a floor of side x side real-world units
// with 2 x 2 pillars 3 high every 8 units (so tiles hold many polygons), and walls of
// accurate triangles along every pillar row, built through the editor interface.
#pragma once

#include "navbuild/zor_naveditor.h"

inline void SBenchQuad(INavMeshEditor* e, const float (&q)[4][3]) {
    float n[4][3];
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) n[i][k] = q[i][k] * 100.0f;
    e->AddTriangle(n[0], n[1], n[2]);
    e->AddTriangle(n[0], n[2], n[3]);
}

inline void SBenchPillarScene(INavMeshEditor* e, float side) {
    const float floor[4][3] = {{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}};
    SBenchQuad(e, floor);
    for (float x = 4; x + 2 < side; x += 8) {
        for (float z = 4; z + 2 < side; z += 8) {
            const float top[4][3] = {{x, 3, z}, {x, 3, z + 2}, {x + 2, 3, z + 2}, {x + 2, 3, z}};
            const float s0[4][3] = {{x, 0, z}, {x, 3, z}, {x + 2, 3, z}, {x + 2, 0, z}};
            const float s1[4][3] = {{x, 0, z + 2}, {x + 2, 0, z + 2}, {x + 2, 3, z + 2}, {x, 3, z + 2}};
            const float s2[4][3] = {{x, 0, z}, {x, 0, z + 2}, {x, 3, z + 2}, {x, 3, z}};
            const float s3[4][3] = {{x + 2, 0, z}, {x + 2, 3, z}, {x + 2, 3, z + 2}, {x + 2, 0, z + 2}};
            for (const auto* q : {&top, &s0, &s1, &s2, &s3}) SBenchQuad(e, *q);
        }
        const float a[3] = {x * 100, 0, 400}, b[3] = {x * 100, 300, 400};
        const float c[3] = {x * 100, 300, (side - 4) * 100}, d[3] = {x * 100, 0, (side - 4) * 100};
        e->AddAccurateTri(a, b, c, 1u << 20);
        e->AddAccurateTri(a, c, d, 1u << 20);
    }
}
