// The byte form of the navvoxel fuzz target's input, shared by the target and its seed
// writer: a header of build parameters, then up to kMaxTriangles triangles of ten bytes
// (nine signed coordinates in quarter units and an enable flag). Every byte string decodes
// to some scene; a short header reads as zeros.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "navbuild/tests/zor_navbuildpipe.h"

namespace zorfuzz {

struct SVoxelFuzzInput {
    static constexpr size_t kHeaderBytes = 15;
    static constexpr size_t kTriangleBytes = 10;
    static constexpr size_t kMaxTriangles = 48;
    static constexpr int kMaxTilesPerAxis = 3;  // bounds the work of one input

    navbuildtest::SBuildSettings settings;
    navbuildtest::SScene scene;

    static SVoxelFuzzInput Decode(const uint8_t* data, size_t size) {
        uint8_t h[kHeaderBytes] = {};
        std::copy(data, data + std::min(size, kHeaderBytes), h);
        SVoxelFuzzInput in;
        navbuildtest::SBuildSettings& s = in.settings;
        s.cellSize = 0.1f + (h[0] % 8) * 0.05f;
        s.cellHeight = 0.05f + (h[1] % 8) * 0.05f;
        s.agentHeight = 0.2f + h[2] / 32.0f;
        s.agentRadius = h[3] / 64.0f;
        s.agentMaxClimb = h[4] / 64.0f;
        s.agentMaxSlope = h[5] * 90.0f / 255;
        s.vertsPerPoly = 3 + h[6] % 5;
        s.tileSize = 8 + h[7] % 57;
        s.regionMinSize = h[8] % 16;
        s.regionMergeSize = h[9] % 16;
        s.edgeMaxLen = h[10] % 32;
        s.edgeMaxError = h[11] / 32.0f;
        s.detailSampleDist = h[12] / 32.0f;
        s.detailSampleMaxError = h[13] / 64.0f;
        s.monotone = h[14] & 1;
        for (size_t at = kHeaderBytes;
             at + kTriangleBytes <= size && in.scene.TriangleCount() < int(kMaxTriangles);
             at += kTriangleBytes) {
            float v[9];
            for (int k = 0; k < 9; ++k) v[k] = static_cast<int8_t>(data[at + k]) * 0.25f;
            in.scene.AddTriangle(v, v + 3, v + 6, data[at + 9] % 3);
        }
        // Tiles no smaller than a third of the scene's longer side.
        if (in.scene.TriangleCount() > 0) {
            float bmin[3], bmax[3];
            in.scene.Bounds(bmin, bmax);
            int gw = 0, gh = 0;
            SRCCalcGridSize(bmin, bmax, s.cellSize, &gw, &gh);
            s.tileSize = std::max(s.tileSize, (std::max(gw, gh) + kMaxTilesPerAxis - 1) / kMaxTilesPerAxis);
        }
        return in;
    }

    // The bytes of header h (kHeaderBytes) and the scene's triangles, each coordinate
    // rounded to a quarter unit.
    static std::vector<uint8_t> Encode(const std::vector<uint8_t>& h, const navbuildtest::SScene& scene) {
        std::vector<uint8_t> out(h);
        out.resize(kHeaderBytes);
        for (int t = 0; t < scene.TriangleCount(); ++t) {
            for (int k = 0; k < 3; ++k) {
                const float* v = &scene.verts[scene.tris[t * 3 + k] * 3];
                for (int a = 0; a < 3; ++a)
                    out.push_back(static_cast<uint8_t>(static_cast<int8_t>(v[a] * 4)));
            }
            out.push_back(static_cast<uint8_t>(scene.flags[t]));
        }
        return out;
    }
};

}  // namespace zorfuzz
