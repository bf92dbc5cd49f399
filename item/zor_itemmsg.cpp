/*
 * Defines the SItemStringResIdx overload of SWorldSendItemMsg, whose empty body sends nothing.
 */
#include "item/zor_itemmsg.h"

void SWorldSendItemMsg(int32_t, SItemStringResIdx) {}
