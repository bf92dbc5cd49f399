// SNavDCollisonMesh: one named source mesh of a dynamic collision object, a triangle soup
// in integer navigation units with a collision flag word per triangle, and its
// voxelisation into the bricks of an SDCollision of the runtime's registry. SWriteDCollisionBlob
// writes the registry (name pairs and objects) as the shape file the runtime reads with
// SLoadDCollision. Called on the editor's thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDCollision;

constexpr uint32_t kDColBrickShift = 5;  // bricks of 32 units
constexpr uint32_t kDColBlobHeaderSize = 16;

struct SNavDCollisonMesh {
    std::string name;                // unique among the editor's source meshes
    std::vector<int32_t> verts;      // 9 per triangle
    std::vector<uint32_t> triFlags;  // one per triangle; missing ones count as 0
    uint32_t brickShift = kDColBrickShift;
    uint32_t fillMode = 0;  // 0: the bricks the triangles cross; other: every brick of the box

    // Fills the mesh: verts (navigation floats, 3 per vertex) go to integer units.
    void InitData(const std::string& meshName, const std::vector<float>& navVerts,
                  const std::vector<uint32_t>& flags, uint32_t fill);
    // Voxelises the mesh into object: its box (holding the local origin), brick grid, name
    // and flags. False for a null object, and, logged, for a box of more than 256 bricks on
    // an axis (what the runtime can index).
    bool BuildDCollision(SDCollision* object) const;
};

// Bytes of the blob of the registry: 16, the name pairs, each object's header and bricks.
uint64_t SDCollisionBlobSize();
// Writes the blob into out (SDCollisionBlobSize bytes); false when it does not fit.
bool SWriteDCollisionBlob(uint8_t* out, uint64_t size);
