#include "nav/zor_navinit.h"

#include <new>

#include "nav/zor_dcollision.h"
#include "nav/zor_navblockpool.h"
#include "nav/zor_navgeom.h"
#include "runtime/zor_logicmath.h"

SLogicMath* G_NavIntMath = nullptr;
SNavBlockPool G_MiniAlloc;

namespace {

constexpr uint32_t kWeakPointFlag = 0x200000;

void FreeMath() {
    if (!G_NavIntMath) return;
    G_NavIntMath->UnInit();
    delete G_NavIntMath;
    G_NavIntMath = nullptr;
}

}  // namespace

int32_t SNavInit(uint32_t count) {
    FreeMath();
    if (!G_MiniAlloc.Create(count, kNavEntryBlockSize)) return 0;
    G_NavIntMath = new (std::nothrow) SLogicMath;
    if (!G_NavIntMath) return 0;
    const int32_t built = G_NavIntMath->Init(65535, 65536, 65536);
    if (!built) FreeMath();
    return built;
}

void SNavUnInit() {
    FreeMath();
    SDTNavMesh::ClearDCollision();
    G_MiniAlloc.Destroy();
}

void SGetDNavDataMemDesc(uint32_t& used, uint32_t& free) {
    used = G_MiniAlloc.GetUsedBytes();
    free = G_MiniAlloc.GetFreeCount();
}

void SNavSetScale(float scale) {
    SSNavSetScalemath(scale);
}

float SNavIToF(int32_t v) {
    return static_cast<float>(v);
}

void SNavIToF(float* out, const int32_t* in) {
    for (int i = 0; i < 3; ++i) out[i] = SNavIToF(in[i]);
}

int32_t SNavFToI(float v) {
    return static_cast<int32_t>(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

void SNavFToI(int32_t* out, const float* in) {
    for (int i = 0; i < 3; ++i) out[i] = SNavFToI(in[i]);
}

void SUnLoadDCollision(uint32_t index) {
    SDTNavMesh::UnLoadDCollision(index);
}

int32_t GetWeeknessNumber(uint32_t index) {
    const SDCollision* o = SDTNavMesh::GetDCollision(index);
    if (!o) return 0;
    int32_t n = 0;
    for (uint32_t k = 0; k < o->layerCount && k < kDColMaxLayers; ++k) {
        if (o->layerFlags[k] >= kWeakPointFlag) ++n;
    }
    return n;
}
