// Start and end of the navigation runtime and its process-wide state: the integer math
// instance G_NavIntMath, the block pool G_MiniAlloc of the obstacle shapes' entry blocks,
// and the small service functions of the navigation library. SNavInit and SNavUnInit run
// on the main thread before the cores start and after they stop; the conversions are
// safe from any thread.
#pragma once

#include <cstdint>

class SLogicMath;
class SMiniBlockSafeAlloc;

constexpr uint32_t kNavEntryBlockSize = 1040;

// The navigation's math instance, built by SNavInit with Init(65535, 65536, 65536).
extern SLogicMath* G_NavIntMath;
// The pool of the obstacle shapes' entry blocks, made by SNavInit; take and give back its
// blocks through SNavAllocEntryBlock and SNavFreeEntryBlock, which count them.
extern SMiniBlockSafeAlloc G_MiniAlloc;

// Makes the block pool of count blocks and the math instance; non-zero on success.
int32_t SNavInit(uint32_t count);
// Releases the math instance, unloads every dynamic collision object and empties the pool.
void SNavUnInit();
// A block of G_MiniAlloc (any thread), null when none is left; its contents are undefined.
void* SNavAllocEntryBlock();
void SNavFreeEntryBlock(void* block);
// Bytes the block pool takes and the number of its blocks not handed out.
void SGetDNavDataMemDesc(uint32_t& used, uint32_t& free);
void SNavSetScale(float scale);
float SNavIToF(int32_t v);
void SNavIToF(float* out, const int32_t* in);
// Rounds half away from zero.
int32_t SNavFToI(float v);
void SNavFToI(int32_t* out, const float* in);
void SUnLoadDCollision(uint32_t index);
// Layers of collision object index whose flag is at least 0x200000 (a barrier's weak points).
int32_t GetWeeknessNumber(uint32_t index);
