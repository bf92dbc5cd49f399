// Regions of a tile's compact heightfield: the distance field (each span's distance from
// the nearest border of its area), the watershed partition seeded from the farthest spans
// and the monotone sweep partition, both ending with the filtering of small regions.
// Regions never cross a change of area; spans of area 0 belong to none. Ids 0x8001 to
// 0x8004 mark the tile's border strips and take part in no merging. Called on the
// builder's thread only.
#pragma once

#include <cstdint>

#include "navbuild/zor_navrcarea.h"

constexpr uint16_t kSRCBorderReg = 0x8000;  // bit of the border strips' region ids

// Fills chf.dist and chf.maxDistance; false, logged, when memory runs out.
bool SRCBuildDistanceField(SRCCompactHeightfield& chf);
// Watershed regions; borderSize cells along each tile edge become the border strips,
// regions below minRegionSize spans touching nothing else vanish, and regions up to
// mergeRegionSize spans (or apart from the open border) merge into a neighbour.
bool SRCBuildRegions(SRCCompactHeightfield& chf, int borderSize, int minRegionSize, int mergeRegionSize);
// Sweep regions, with the same strips and filtering.
bool SRCBuildRegionsMonotone(SRCCompactHeightfield& chf, int borderSize, int minRegionSize,
                             int mergeRegionSize);
