// Built only by the layer test: a runtime file that reaches up into the server. The build
// must refuse the second include (the server's headers are not on the runtime's include
// roots) after finding the first.
#include "runtime/zor_ringbuffer.h"
#include "server/zor_servercore.h"
