// Writer of the streamed part files of a test scene: the tile file with every tile of
// the scene, and one cube file per file block with the cubes whose centre lies in it.
#pragma once

#include <cstdint>
#include <vector>

#include "zor_navfilewriter.h"

// The file block key of cube c for the scene's region edge.
uint32_t SNavCubeFileKeyOf(const SNavMeshDesc& mesh, const SNavCubeDesc& c);
// The scene's cube-file keys in list order (x, then height, then depth, ascending).
std::vector<uint32_t> SNavCubeFileKeys(const SNavMeshDesc& mesh);
std::vector<uint8_t> SWriteTileFile(const SNavMeshDesc& mesh);
// The cube file of key with triangles tris (and their vertices); withPatterns adds the
// scene's dictionary. The version comes from the scene.
std::vector<uint8_t> SWriteCubeFile(const SNavMeshDesc& mesh, uint32_t key, const std::vector<uint32_t>& tris,
                                    bool withPatterns);
