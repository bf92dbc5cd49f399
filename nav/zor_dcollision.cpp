/*
 * Reads and edits the brick flags of dynamic collision objects, converts points between an
 * object's local frame and the world, and keeps the process-wide registry of these objects. Flags
 * are stored as one run of bits per layer, and the fast-find lists are a snapshot taken from them
 * by BuildFastFindData. The registry owns its objects and names them by index. Changes to it are
 * made under DCollisionLock, while GetDCollision reads without the lock, relying on a fixed order:
 * chunk first, then object, then count.
 */
#include "nav/zor_dcollision.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "runtime/zor_logicint.h"
#include "runtime/zor_logicmath.h"
#include "runtime/zor_navbaseshape.h"

using namespace zor_logicint;

namespace {

// Local coordinate of the centre of brick b along one axis.
int32_t Centre(int32_t min, int32_t b, int32_t size, int32_t half) {
    // The sum is formed in 64 bits and wrapped once at the end, so the product cannot overflow.
    // With min -512, brick 3 and size 32 the centre is -512 + 96 + 16 = -400.
    return Wrap32(int64_t{min} + int64_t{b} * size + half);
}

}  // namespace

std::map<std::string, std::string> SDTNavMesh::ms_DCollName;

SDCollisionHeader::SDCollisionHeader() {
    // Only the header's own bytes are cleared, so members of a derived type are untouched. Members
    // with constructors of their own must not be added to the header.
    std::memset(this, 0, sizeof(*this));
}

// Returns the flags of all layers whose bit is set for the brick at a local point, or 0 without a
// bitmap or outside the box. Both box limits count as inside.
uint32_t SDCollision::GetFlag(int32_t x, int32_t y, int32_t z) const {
    if (!bitmap || layerCount == 0) return 0;
    const int32_t p[3] = {x, y, z};
    uint64_t idx[3];
    for (int i = 0; i < 3; ++i) {
        if (p[i] < boxMin[i] || p[i] > boxMax[i]) return 0;
        // The difference is taken in 64 bits because a wide box could overflow 32, and the mask
        // keeps the shift count defined.
        idx[i] = static_cast<uint64_t>(int64_t{p[i]} - boxMin[i]) >> (brickShift & 63);
    }
    // z runs fastest and x slowest. With dimensions 4, 3, 5, brick (1, 2, 3) has index (1 * 3 + 2)
    // * 5 + 3 = 28.
    const uint64_t index =
        (idx[0] * static_cast<uint32_t>(dim[1]) + idx[1]) * static_cast<uint32_t>(dim[2]) + idx[2];
    if (index >= brickCount) return 0;
    uint32_t flags = 0;
    for (uint32_t k = 0; k < layerCount && k < kDColMaxLayers; ++k) {
        // Layers follow each other without padding, so one may start in the middle of a word. With
        // 40 bricks, brick 28 of layer 1 is bit 68: word 2, bit 4.
        const uint64_t n = index + uint64_t{k} * brickCount;
        if ((bitmap[n >> 5] >> (n & 31)) & 1) flags |= layerFlags[k];
    }
    return flags;
}

// Rebuilds the lists from the bitmap by asking GetFlag at each brick's centre. SetFlag leaves them
// alone, so they show the bricks as they were at the last call.
void SDCollision::BuildFastFindData() {
    for (std::vector<SCompressDCol>& list : fastFind) list.clear();
    const int32_t half = brickSize / 2;
    for (int32_t bx = 0; bx < dim[0]; ++bx) {
        for (int32_t by = 0; by < dim[1]; ++by) {
            for (int32_t bz = 0; bz < dim[2]; ++bz) {
                const uint32_t f =
                    GetFlag(Centre(boxMin[0], bx, brickSize, half), Centre(boxMin[1], by, brickSize, half),
                            Centre(boxMin[2], bz, brickSize, half));
                if (!f) continue;
                // Indices are kept in one byte each, which holds dimensions up to 256.
                const SCompressDCol cell{static_cast<uint8_t>(bx), static_cast<uint8_t>(by),
                                         static_cast<uint8_t>(bz), 0};
                fastFind[kDColAllBricks].push_back(cell);
                std::vector<SCompressDCol>& columns = fastFind[kDColColumns];
                // y rises before a column (x, z) can come round again, so the cell kept for a
                // column is its lowest filled brick.
                const bool seen = std::any_of(columns.begin(), columns.end(), [&](const SCompressDCol& c) {
                    return c.x == cell.x && c.z == cell.z;
                });
                if (!seen) columns.push_back(cell);
                for (uint32_t k = 0; k < layerCount && k < kDColMaxLayers; ++k) {
                    if (layerFlags[k] & f) fastFind[k].push_back(cell);
                }
            }
        }
    }
}

// Sets or clears one brick's bit in the layer of flag. The position is a local point, or brick
// indices when byIndex is nonzero. Only layers whose flags equal flag exactly are written: with
// layers 1 and 2, flag 3 changes nothing.
void SDCollision::SetFlag(int32_t x, int32_t y, int32_t z, uint32_t flag, int32_t clear, int32_t byIndex) {
    if (flag == 0) return;
    int64_t b[3] = {x, y, z};
    if (!byIndex) {
        const int32_t p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            if (p[i] < boxMin[i] || p[i] > boxMax[i]) return;
            b[i] = (int64_t{p[i]} - boxMin[i]) >> (brickShift & 63);
        }
    }
    // A flag that shares no bit with the existing layers gets a new one, up to kDColMaxLayers.
    if (!(flag & layerMask)) {
        if (layerCount >= kDColMaxLayers) return;
        const uint64_t oldWords = bitmap ? BitmapWords(layerCount, brickCount) : 0;
        const uint64_t words = BitmapWords(layerCount + 1, brickCount);
        // The new words start at zero, so the added layer is empty. If the allocation fails, the
        // object stays as it was.
        uint32_t* grown = new (std::nothrow) uint32_t[words > 0 ? words : 1]();
        if (!grown) return;
        // A plain copy is enough because the new layer's bits come after all the old ones, whose
        // positions do not change.
        if (oldWords > 0) std::memcpy(grown, bitmap, oldWords * 4);
        delete[] bitmap;
        bitmap = grown;
        layerFlags[layerCount++] = flag;
        layerMask |= flag;
    }
    // Each axis is checked by itself, since an index too large on one axis would otherwise land on
    // a brick of another row.
    for (int i = 0; i < 3; ++i) {
        if (b[i] < 0 || b[i] >= dim[i]) return;
    }
    const uint64_t index =
        (uint64_t(b[0]) * static_cast<uint32_t>(dim[1]) + uint64_t(b[1])) * static_cast<uint32_t>(dim[2]) +
        uint64_t(b[2]);
    if (index >= brickCount || !bitmap) return;
    for (uint32_t k = 0; k < layerCount && k < kDColMaxLayers; ++k) {
        if (layerFlags[k] != flag) continue;
        const uint64_t n = index + uint64_t{k} * brickCount;
        if (clear) {
            bitmap[n >> 5] &= ~(1u << (n & 31));
        } else {
            bitmap[n >> 5] |= 1u << (n & 31);
        }
    }
}

SLogicVectorBase SDCollision::TransWorldToLocal(int32_t x, int32_t y, int32_t z,
                                                const SLogicVectorBase& position, int32_t angle) {
    return TransWorldToLocal(SLogicVectorBase{x, y, z}, position, angle);
}

// Undoes TransLocalToWorld: the position is taken off first, then the turn is reversed. Swapping
// the two steps would turn the point about the wrong centre.
SLogicVectorBase SDCollision::TransWorldToLocal(const SLogicVectorBase& point,
                                                const SLogicVectorBase& position, int32_t angle) {
    const SLogicVectorBase d{Sub32(point.x, position.x), Sub32(point.y, position.y),
                             Sub32(point.z, position.z)};
    SLogicVectorBase out;
    g_MathUtility.RotVectorByZAxis(d, Sub32(0, angle), out);
    return out;
}

SLogicVectorBase SDCollision::TransLocalToWorld(const SLogicVectorBase& local,
                                                const SLogicVectorBase& position, int32_t angle) {
    SLogicVectorBase out;
    g_MathUtility.RotVectorByZAxis(local, angle, out);
    return SLogicVectorBase{Add32(out.x, position.x), Add32(out.y, position.y), Add32(out.z, position.z)};
}

uint32_t SDCollision::GetBrickDataCount() const {
    return bitmap ? 4 * ((layerCount * brickCount) >> 5) : 0;
}

namespace {

// The registry's slots live in chunks that are made once and never move: a reader finds a
// slot by index without the lock while a writer appends.
constexpr uint32_t kChunkBits = 10;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
// Together 1024 * 1024 = 1048576 slots. Index 2500 is slot 452 of chunk 2.
constexpr uint32_t kMaxChunks = 1024;

struct SDCollSlot {
    std::atomic<SDCollision*> object{nullptr};
    // AddDCollision leaves this at 0; HoldDCollision raises it and UnLoadDCollision lowers it.
    uint32_t holds = 0;  // under the lock
};

struct SDCollRegistry {
    std::atomic<SDCollSlot*> chunks[kMaxChunks] = {};
    std::atomic<uint32_t> count{0};  // slots in use, published after their chunk
};

SDCollRegistry g_Registry;

// The slot of index in its chunk, null when the chunk was never made.
SDCollSlot* RawSlot(uint32_t index) {
    if (index >= kMaxChunks * kChunkSize) return nullptr;
    SDCollSlot* chunk = g_Registry.chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk != nullptr ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

SDCollSlot* SlotOf(uint32_t index) {
    // The acquire load pairs with the release store in Publish: a reader that sees the count also
    // sees the chunk and the object stored before it.
    return index < g_Registry.count.load(std::memory_order_acquire) ? RawSlot(index) : nullptr;
}

// Makes the chunks of the first n slots; false when the registry cannot hold them. Under the lock.
bool MakeChunks(uint32_t n) {
    if (n > kMaxChunks * kChunkSize) return false;
    for (uint32_t c = 0; c * kChunkSize < n; ++c) {
        // A relaxed load will do, as only writers under the lock store chunks. For n = 1025 this
        // makes chunks 0 and 1.
        if (g_Registry.chunks[c].load(std::memory_order_relaxed) == nullptr)
            g_Registry.chunks[c].store(new SDCollSlot[kChunkSize], std::memory_order_release);
    }
    return true;
}

// Publishes the first n slots (their objects stored before) to the readers. Under the lock.
void Publish(uint32_t n) {
    // The count never falls here, so putting an object at a low index does not hide the higher
    // ones.
    if (g_Registry.count.load(std::memory_order_relaxed) < n)
        g_Registry.count.store(n, std::memory_order_release);
}

void Delete(SDCollSlot& slot) {
    // The slot is emptied before the object is freed, so later readers get null. Holds are not
    // consulted, and a pointer fetched earlier does not keep the object alive.
    delete slot.object.exchange(nullptr, std::memory_order_acq_rel);
    slot.holds = 0;
}

}  // namespace

// Recursive, so a caller can keep the lock over several registry calls, such as a find followed by
// a hold, although each locks again.
std::recursive_mutex& SDTNavMesh::DCollisionLock() {
    static std::recursive_mutex lock;
    return lock;
}

// Returns the object's index, the existing one if it is already registered. New objects go to the
// end, so emptied slots are not refilled. On -1 the registry has not taken the object.
int32_t SDTNavMesh::AddDCollision(SDCollision* object) {
    if (!object) return -1;
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    const uint32_t n = GetDCollisionCount();
    for (uint32_t i = 0; i < n; ++i) {
        if (SlotOf(i)->object.load(std::memory_order_relaxed) == object) return static_cast<int32_t>(i);
    }
    if (!MakeChunks(n + 1)) return -1;
    RawSlot(n)->object.store(object, std::memory_order_release);
    Publish(n + 1);
    return static_cast<int32_t>(n);
}

// Takes ownership in every case: an object that does not fit is deleted. Whatever the slot held
// goes too, and its holds restart at 0. Putting index 5 into an empty registry makes the count 6,
// with slots 0 to 4 null.
void SDTNavMesh::PutDCollision(uint32_t index, SDCollision* object) {
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    if (!MakeChunks(index + 1)) {
        delete object;
        return;
    }
    SDCollSlot* slot = RawSlot(index);
    Delete(*slot);
    slot->object.store(object, std::memory_order_release);
    Publish(index + 1);
}

SDCollision* SDTNavMesh::GetDCollision(uint32_t index) {
    const SDCollSlot* slot = SlotOf(index);
    return slot != nullptr ? slot->object.load(std::memory_order_acquire) : nullptr;
}

bool SDTNavMesh::HoldDCollision(uint32_t index) {
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    SDCollSlot* slot = SlotOf(index);
    // Checked and counted under one lock, so the object cannot be unloaded between the two steps.
    if (slot == nullptr || slot->object.load(std::memory_order_relaxed) == nullptr) return false;
    ++slot->holds;
    return true;
}

uint32_t SDTNavMesh::GetDCollisionHolds(uint32_t index) {
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    const SDCollSlot* slot = SlotOf(index);
    return slot != nullptr ? slot->holds : 0;
}

uint32_t SDTNavMesh::GetDCollisionCount() {
    return g_Registry.count.load(std::memory_order_acquire);
}

uint32_t SDTNavMesh::GetDCollisionRealCount() {
    uint32_t live = 0;
    for (uint32_t i = 0; i < GetDCollisionCount(); ++i) live += GetDCollision(i) != nullptr ? 1 : 0;
    return live;
}

int32_t SDTNavMesh::UnLoadDCollision(uint32_t index) {
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    SDCollSlot* slot = SlotOf(index);
    if (slot == nullptr) return 0;
    // With two holds the first call leaves one and the second deletes. An object with one hold or
    // none goes at once. The result is 1 for any index below the count, even if its slot was
    // already empty.
    if (slot->holds > 1) {
        --slot->holds;
    } else {
        Delete(*slot);
    }
    return 1;
}

int32_t SDTNavMesh::FindDCollision(const char* name) {
    return FindDCollision(name, nullptr);
}

int32_t SDTNavMesh::FindDCollision(const char* name, const char* path) {
    if (!name) return -1;
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    for (uint32_t i = 0; i < GetDCollisionCount(); ++i) {
        const SDCollision* o = GetDCollision(i);
        // The comparison stops at kDColNameSize characters. A null path accepts any object of that
        // name, and the lowest index wins.
        if (o && std::strncmp(o->name, name, kDColNameSize) == 0 && (!path || o->path == path))
            return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t SDTNavMesh::IsLoaded(const char* path) {
    if (!path) return 0;
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    for (uint32_t i = 0; i < GetDCollisionCount(); ++i) {
        const SDCollision* o = GetDCollision(i);
        if (o && o->path == path) return 1;
    }
    return 0;
}

// Whether [lo, hi] meets the segment range between a and b widened by the brick margin.
static bool RangeMeets(int64_t lo, int64_t hi, int64_t a, int64_t b) {
    constexpr int64_t kMargin = 32;
    // Touching counts as meeting. For a box from -40 to 40, a segment from 70 to 200 meets it (70
    // - 32 = 38), one from 73 does not (41).
    return std::min(a, b) - kMargin <= hi && std::max(a, b) + kMargin >= lo;
}

// A coarse test per axis: 0 rules the object out or means there is none at index shape.a, while 1
// only says that the ranges overlap on all three axes. Logic z is compared with the box's y, its
// height.
int32_t SDTNavMesh::CheckDObjInesect(const SLogicVectorBase& a, const SLogicVectorBase& b,
                                     const SNavBaseShape& shape) {
    const SDCollision* o = GetDCollision(static_cast<uint32_t>(shape.a));
    if (!o) return 0;
    const SLogicVectorBase& p = shape.pos;
    // Half the box's x and z extents together bound its horizontal reach under any turn.
    const int64_t r = (int64_t{o->boxMax[0]} + o->boxMax[2] - o->boxMin[0] - o->boxMin[2]) / 2;
    const bool x = RangeMeets(-r, r, int64_t{a.x} - p.x, int64_t{b.x} - p.x);
    const bool up = RangeMeets(o->boxMin[1], o->boxMax[1], int64_t{a.z} - p.z, int64_t{b.z} - p.z);
    const bool y = RangeMeets(-r, r, -(int64_t{a.y} - p.y), -(int64_t{b.y} - p.y));
    return x && up && y ? 1 : 0;
}

void SDTNavMesh::ClearDCollision() {
    std::lock_guard<std::recursive_mutex> hold(DCollisionLock());
    // Objects go whatever their holds. The chunks stay for reuse, and with the count at 0 the next
    // AddDCollision hands out index 0 again.
    for (uint32_t i = 0; i < GetDCollisionCount(); ++i) Delete(*SlotOf(i));
    g_Registry.count.store(0, std::memory_order_release);
    ms_DCollName.clear();
}
