// Reading a dynamic collision shape file ("./settings/obstacle/%s.dnav") into the registry.
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "nav/zor_dcollision.h"
#include "nav/zor_navfilereader.h"

namespace {

constexpr int32_t kShapeFileVersion = 4;

// The stem of path: after its last '/' up to its last '.'; false without one.
bool StemOf(const char* path, std::string& stem) {
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(path, '.');
    if (!dot || (slash && slash > dot)) return false;
    const char* start = slash ? slash + 1 : path;
    stem.assign(start, dot);
    return true;
}

int32_t LookUp(const std::string& key) {
    auto it = SDTNavMesh::ms_DCollName.find(key);
    return it == SDTNavMesh::ms_DCollName.end() ? -1 : SDTNavMesh::FindDCollision(it->second.c_str());
}

// A name of the pair table: length and bytes, taken up to the first zero byte; names of
// 256 bytes or more make the file unreadable.
bool ReadName(SNavFileReader& in, std::string& out) {
    uint32_t length = 0;
    if (!in.ReadU32(length) || length >= kDColNameSize) return false;
    char bytes[kDColNameSize] = {};
    if (!in.Read(bytes, length)) return false;
    out.assign(bytes, strnlen(bytes, length));
    return true;
}

// The header's sizes agree with each other and with the data that follows.
bool HeaderFits(const SDCollisionHeader& h, const SNavFileReader& in) {
    if (h.dataSize < 0 || !in.Fits(static_cast<uint32_t>(h.dataSize), 1)) return false;
    if (h.layerCount > kDColMaxLayers || h.brickShift < 0 || h.brickShift > 30 || h.brickSize < 0)
        return false;
    uint64_t bricks = 1;
    for (int32_t d : h.dim) {
        if (d < 0 || d > kDColMaxDim) return false;
        bricks *= static_cast<uint64_t>(d);
    }
    if (bricks > h.brickCount) return false;
    return SDCollision::BitmapWords(h.layerCount, h.brickCount) * 4 <= static_cast<uint64_t>(h.dataSize);
}

SDCollision* MakeObject(const SDCollisionHeader& h, uint32_t* bitmap, const char* path) {
    SDCollision* o = new (std::nothrow) SDCollision;
    if (!o) return nullptr;
    o->bitmap = bitmap;
    o->brickCount = h.brickCount;
    o->brickSize = h.brickSize;
    o->brickShift = h.brickShift;
    std::memcpy(o->dim, h.dim, sizeof(o->dim));
    o->layerMask = h.layerMask;
    std::memcpy(o->layerFlags, h.layerFlags, sizeof(o->layerFlags));
    o->layerCount = h.layerCount;
    std::memcpy(o->boxMin, h.boxMin, sizeof(o->boxMin));
    std::memcpy(o->boxMax, h.boxMax, sizeof(o->boxMax));
    std::memcpy(o->name, h.name, sizeof(o->name));
    o->name[kDColNameSize - 1] = '\0';
    o->path = path;
    return o;
}

// Reads the shapes the pairs name into the registry; false when the file is refused.
bool ReadShapes(SNavFileReader& in, const std::string& stem, const char* path) {
    uint32_t head[3] = {0, 0, 0};
    if (!in.Read(head, sizeof(head))) return false;
    const int32_t version = static_cast<int32_t>(head[1]);
    const int32_t shapeCount = static_cast<int32_t>(head[2]);
    if (head[0] != kNavTileMagic || version != kShapeFileVersion) return false;
    uint32_t pairCount = 0;
    if (!in.ReadU32(pairCount) || pairCount == 0 || !in.Fits(pairCount, 8)) return false;
    std::map<std::string, std::string> pairs;  // animation to shape name
    for (uint32_t i = 0; i < pairCount; ++i) {
        std::string animation, shape;
        if (!ReadName(in, animation) || !ReadName(in, shape)) return false;
        pairs.emplace(animation, shape);
    }
    for (int32_t i = 0; i < shapeCount; ++i) {
        SDCollisionHeader h;
        if (!in.Read(&h, sizeof(h)) || !HeaderFits(h, in)) return false;
        const std::string name(h.name, strnlen(h.name, kDColNameSize));
        bool matched = false;
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->second != name) {
                ++it;
                continue;
            }
            SDTNavMesh::ms_DCollName.emplace(stem + it->first, name);
            it = pairs.erase(it);
            matched = true;
        }
        // A shape of this file that is still live is not read twice.
        if (!matched || SDTNavMesh::FindDCollision(name.c_str(), path) >= 0) {
            if (!in.Skip(static_cast<uint32_t>(h.dataSize))) return false;
            continue;
        }
        const uint32_t words = (static_cast<uint32_t>(h.dataSize) + 3) / 4;
        uint32_t* bitmap = new (std::nothrow) uint32_t[words > 0 ? words : 1]();
        if (!bitmap) return false;
        if (!in.Read(bitmap, static_cast<uint32_t>(h.dataSize))) {
            delete[] bitmap;
            return false;
        }
        SDCollision* o = MakeObject(h, bitmap, path);
        if (!o) {
            delete[] bitmap;
            return false;
        }
        SDTNavMesh::AddDCollision(o);
        o->BuildFastFindData();
    }
    return true;
}

// The handle of key with one more hold on it, -1 for none.
int32_t Held(const std::string& key) {
    const int32_t index = LookUp(key);
    return index >= 0 && SDTNavMesh::HoldDCollision(static_cast<uint32_t>(index)) ? index : -1;
}

}  // namespace

int32_t SLoadDCollision(const char* path, const char* animation, uint8_t* buffer, uint32_t bufferSize) {
    std::string stem;
    if (!path || !animation || !StemOf(path, stem)) return -1;
    const std::string key = stem + animation;
    std::lock_guard<std::recursive_mutex> hold(SDTNavMesh::DCollisionLock());
    // A file read before answers from the registry, unless the shape it gave this animation
    // was released since: then the file is read again for the shapes that are gone.
    if (SDTNavMesh::IsLoaded(path) && (LookUp(key) >= 0 || SDTNavMesh::ms_DCollName.count(key) == 0))
        return Held(key);
    SNavFileReader in;
    if (!in.Open(path, buffer, bufferSize)) return -1;
    if (!ReadShapes(in, stem, path)) return -1;
    in.Close();
    return Held(key);
}
