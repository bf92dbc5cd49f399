#include "social/zor_worldgmcmd.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldGMCmd::~SWorldGMCmd() = default;
