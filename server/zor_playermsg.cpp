/*
 * Fills the packet length table; families 24 to 255 become -1 at run time.
 */
#include "server/zor_playermsg.h"

int32_t g_C2SProtoSize[256] = {
    -1, 5, -1, 13, 5, 5, 19, 5, 1, 5, 12, 4, 13, 11, 15, -1, 5, 33, -1, -1, -1, -1, 677, -1,
};

void SInitC2SProtocolSize() {
    for (uint32_t f = kC2SLastFamily + 1; f < 256; ++f) g_C2SProtoSize[f] = kC2SAnyLength;
}
