/*
 * Turns a triangle soup into the brick flags of a collision object and writes the runtime's
 * registry of such objects as one byte blob. Integer vertices stored by InitData are what
 * BuildDCollision measures for the box and grid, and the flags are set only once that grid is in
 * the object. The blob functions read the registry, not the source meshes, and walk it in the same
 * order, so the size computed first has to match what the writer puts out.
 */
#include "navbuild/zor_navdcollisionmesh.h"

#include <algorithm>
#include <cstring>

#include "nav/zor_dcollision.h"
#include "nav/zor_navgeom.h"
#include "navbuild/zor_navcubeobstruct.h"
#include "navbuild/zor_navrclog.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr uint32_t kDColBlobVersion = 4;
constexpr uint32_t kSurfaceFlag = 1;  // every brick a triangle crosses, whatever its flag word

uint64_t RoundUp32(uint64_t n) {
    return (n + 31) / 32 * 32;
}

}  // namespace

void SNavDCollisonMesh::InitData(const std::string& meshName, const std::vector<float>& navVerts,
                                 const std::vector<uint32_t>& flags, uint32_t fill) {
    name = meshName;
    verts.clear();
    // A tail of fewer than three floats is dropped.
    for (size_t i = 0; i + 3 <= navVerts.size(); i += 3) {
        float real[3];
        TansToRealWorl(real, &navVerts[i]);
        int32_t v[3];
        VcopyFtoI(v, real);
        verts.insert(verts.end(), v, v + 3);
    }
    triFlags = flags;
    fillMode = fill;
}

bool SNavDCollisonMesh::BuildDCollision(SDCollision* object) const {
    if (!object) return false;
    // Starting at 0 instead of the first vertex keeps the local origin inside the box, even when
    // the mesh is empty. The 64-bit type lets the extent of two distant 32-bit coordinates be
    // subtracted without overflow.
    int64_t lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i + 3 <= verts.size(); i += 3) {
        for (int a = 0; a < 3; ++a) {
            lo[a] = std::min<int64_t>(lo[a], verts[i + a]);
            hi[a] = std::max<int64_t>(hi[a], verts[i + a]);
        }
    }
    const int32_t shift = static_cast<int32_t>(brickShift & 31);
    const int64_t size = int64_t{1} << shift;
    int64_t count[3];
    for (int a = 0; a < 3; ++a) {
        // One unit of margin is added below. With 32-unit bricks and vertices from 0 to 63, lo is
        // -1, count is (64 >> 5) + 1 = 3, and the inclusive boxMax is -1 + 31 + 64 = 94.
        lo[a] -= 1;
        count[a] = ((hi[a] - lo[a]) >> shift) + 1;
        if (count[a] > kDColMaxDim) {
            SRCLogf(SRC_LOG_ERROR, "BuildDCollision: '%s' needs %lld bricks on an axis (at most %d).",
                    name.c_str(), static_cast<long long>(count[a]), kDColMaxDim);
            return false;
        }
    }
    // Nothing in object has been changed before this point, so a failed size check leaves it as it
    // was. Copying at most kDColNameSize - 1 bytes over zeros keeps the name terminated; a longer
    // one is cut.
    std::memset(object->name, 0, sizeof(object->name));
    std::memcpy(object->name, name.data(), std::min<size_t>(name.size(), kDColNameSize - 1));
    object->brickSize = static_cast<int32_t>(size);
    object->brickShift = shift;
    for (int a = 0; a < 3; ++a) {
        object->boxMin[a] = static_cast<int32_t>(lo[a]);
        object->boxMax[a] = static_cast<int32_t>(lo[a] + size - 1 + (count[a] - 1) * size);
        object->dim[a] = static_cast<int32_t>(count[a]);
    }
    object->brickCount = static_cast<uint32_t>(RoundUp32(uint64_t(count[0] * count[1] * count[2])));

    if (fillMode == 0) {
        const float bmin[3] = {float(object->boxMin[0]), float(object->boxMin[1]), float(object->boxMin[2])};
        const float bmax[3] = {float(object->boxMax[0]), float(object->boxMax[1]), float(object->boxMax[2])};
        std::vector<SLogicVectorBase> bricks;
        for (size_t t = 0; t * 9 + 9 <= verts.size(); ++t) {
            float c[9];
            for (int k = 0; k < 9; ++k) c[k] = static_cast<float>(verts[t * 9 + k]);
            bricks.clear();
            SCauleInsetctBrick(c, c + 3, c + 6, bmin, bmax, static_cast<float>(size), bricks);
            const uint32_t flag = t < triFlags.size() ? triFlags[t] : 0;
            // The surface flag is set apart from the triangle's own word, so a triangle whose word
            // is 0 or absent still marks its bricks. These calls pass cell indices and a last
            // argument of 1.
            for (const SLogicVectorBase& b : bricks) {
                object->SetFlag(b.x, b.y, b.z, kSurfaceFlag, 0, 1);
                object->SetFlag(b.x, b.y, b.z, flag, 0, 1);
            }
        }
        return true;
    }
    const int32_t half = static_cast<int32_t>(size / 2);
    for (int32_t x = 0; x < object->dim[0]; ++x) {
        for (int32_t y = 0; y < object->dim[1]; ++y) {
            for (int32_t z = 0; z < object->dim[2]; ++z) {
                // Here the position is a brick centre in units, with a last argument of 0: for
                // boxMin -1 and size 32, the first two centres are 15 and 47. triFlags plays no
                // part in this mode.
                object->SetFlag(object->boxMin[0] + half + x * object->brickSize,
                                object->boxMin[1] + half + y * object->brickSize,
                                object->boxMin[2] + half + z * object->brickSize, kSurfaceFlag, 0, 0);
            }
        }
    }
    return true;
}

uint64_t SDCollisionBlobSize() {
    uint64_t size = kDColBlobHeaderSize;
    // The 8 bytes are the two 32-bit length prefixes of a pair.
    for (const auto& [key, value] : SDTNavMesh::ms_DCollName) size += key.size() + value.size() + 8;
    for (uint32_t i = 0; i < SDTNavMesh::GetDCollisionCount(); ++i) {
        if (const SDCollision* o = SDTNavMesh::GetDCollision(i))
            size += sizeof(SDCollisionHeader) + o->GetBrickDataCount();
    }
    return size;
}

bool SWriteDCollisionBlob(uint8_t* out, uint64_t size) {
    SByteWriter w(out, size);
    w.Put<uint32_t>(kNavTileMagic).Put<uint32_t>(kDColBlobVersion);
    // This count has to equal the number of objects the loop below writes, since empty slots are
    // skipped there without a trace.
    w.Put<uint32_t>(SDTNavMesh::GetDCollisionRealCount());
    w.Put<uint32_t>(static_cast<uint32_t>(SDTNavMesh::ms_DCollName.size()));
    for (const auto& [key, value] : SDTNavMesh::ms_DCollName) {
        w.Prefixed<uint32_t>(key).Prefixed<uint32_t>(value);
    }
    for (uint32_t i = 0; i < SDTNavMesh::GetDCollisionCount(); ++i) {
        const SDCollision* o = SDTNavMesh::GetDCollision(i);
        if (!o) continue;
        const uint32_t data = o->GetBrickDataCount();
        // The fields up to the name make up the SDCollisionHeader bytes counted by
        // SDCollisionBlobSize; a field added here must be counted there too.
        w.Put<uint32_t>(data)
            .Put<uint32_t>(o->brickCount)
            .Put<int32_t>(o->brickSize)
            .Put<int32_t>(o->brickShift);
        for (int32_t d : o->dim) w.Put<int32_t>(d);
        w.Put<uint32_t>(o->layerMask);
        for (uint32_t f : o->layerFlags) w.Put<uint32_t>(f);
        w.Put<uint32_t>(o->layerCount);
        for (int32_t v : o->boxMin) w.Put<int32_t>(v);
        for (int32_t v : o->boxMax) w.Put<int32_t>(v);
        w.Field(std::string_view(o->name, strnlen(o->name, kDColNameSize)), kDColNameSize);
        w.Bytes(o->bitmap, data);
    }
    return w.Ok();
}
