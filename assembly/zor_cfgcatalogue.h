// The table catalogue: every game table's name, creator and load pass, registered with a
// new process-wide configuration manager (g_CfgMgr) at start-up by SInitGlobalCfg and built
// there with LoadAll. The registrations come from assembly/tables.txt (the generated groups
// of assembly/zor_cfgtables.h); a name the catalogue does not register cannot be read by
// any core. Main thread only, during start-up, before any runner exists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "assembly/zor_cfgtables.h"
#include "config/zor_logiccfg.h"
#include "server/zor_servertables.h"

// One fixed registration.
struct SCfgReg {
    const char* name;
    ILogicCfgCreator* creator;  // static, not owned
    uint32_t flags;             // load pass of RegCfg
};

// Registers regs in order with g_CfgMgr: 1, or 0 without a manager or at the first refused
// registration (the rest is not registered).
int SRegCfgs(const SCfgReg* regs, size_t count);
template <size_t N>
int SRegCfgs(const SCfgReg (&regs)[N]) {
    return SRegCfgs(regs, N);
}
