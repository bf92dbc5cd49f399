/*
 * Sets up and tears down the two process-wide objects, the integer math instance and the entry
 * block pool, and counts the blocks handed out. SNavInit belongs before the first allocation,
 * since it clears the pool and restarts the count that later yields the free figure of
 * SGetDNavDataMemDesc. The other functions convert numbers or forward to the mesh's dynamic
 * collision objects.
 */
#include "nav/zor_navinit.h"

#include <atomic>
#include <new>

#include "nav/zor_dcollision.h"
#include "nav/zor_navgeom.h"
#include "runtime/zor_blocksafealloc.h"
#include "runtime/zor_logicmath.h"

SLogicMath* G_NavIntMath = nullptr;
SMiniBlockSafeAlloc G_MiniAlloc;

namespace {

constexpr uint32_t kWeakPointFlag = 0x200000;
std::atomic<int32_t> g_BlocksOut{0};  // entry blocks handed out

void FreeMath() {
    if (!G_NavIntMath) return;
    G_NavIntMath->UnInit();
    delete G_NavIntMath;
    G_NavIntMath = nullptr;
}

}  // namespace

int32_t SNavInit(uint32_t count) {
    FreeMath();
    G_MiniAlloc.Clear();
    g_BlocksOut = 0;
    // A count of 0 skips Create and still succeeds; counts above 0x7FFFFFFF are refused because
    // the cast to int32_t would turn them negative.
    const bool pooled = count == 0 || (count <= 0x7FFFFFFF &&
                                       G_MiniAlloc.Create(int32_t(kNavEntryBlockSize), int32_t(count)));
    if (!pooled) return 0;
    G_NavIntMath = new (std::nothrow) SLogicMath;
    if (!G_NavIntMath) return 0;
    const int32_t built = G_NavIntMath->Init(65535, 65536, 65536);
    if (!built) FreeMath();
    return built;
}

void SNavUnInit() {
    FreeMath();
    SDTNavMesh::ClearDCollision();
    G_MiniAlloc.Clear();
    g_BlocksOut = 0;
}

void* SNavAllocEntryBlock() {
    void* block = G_MiniAlloc.Alloc();
    if (block) ++g_BlocksOut;
    return block;
}

void SNavFreeEntryBlock(void* block) {
    if (block && G_MiniAlloc.Free(block)) --g_BlocksOut;
}

void SGetDNavDataMemDesc(uint32_t& used, uint32_t& free) {
    used = static_cast<uint32_t>(G_MiniAlloc.GetUsedMem());
    // The count is adjusted after the pool call, so a block freed and retaken by another thread
    // can briefly push it above the capacity; the clamp reports 0 then instead of a huge unsigned
    // number.
    const int32_t left = G_MiniAlloc.GetCapacity() - g_BlocksOut.load();
    free = left > 0 ? static_cast<uint32_t>(left) : 0;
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
    // The cast truncates toward zero, so half is added away from zero first: 2.5 becomes 3.0 and
    // gives 3, -2.4 becomes -2.9 and gives -2.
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
