#include "nav/zor_navinit.h"

#include <new>

#include "runtime/zor_logicmath.h"

SLogicMath* G_NavIntMath = nullptr;

// Makes the math instance; the block allocator of blockCount blocks joins with the mesh runtime.
bool SNavInit(uint32_t /*blockCount*/) {
    SNavUnInit();
    G_NavIntMath = new (std::nothrow) SLogicMath;
    if (!G_NavIntMath) return false;
    if (!G_NavIntMath->Init(65535, 65536, 65536)) {
        SNavUnInit();
        return false;
    }
    return true;
}

void SNavUnInit() {
    if (!G_NavIntMath) return;
    G_NavIntMath->UnInit();
    delete G_NavIntMath;
    G_NavIntMath = nullptr;
}
