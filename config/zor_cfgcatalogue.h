// The table catalogue: every game table's name, creator and load pass, registered with a
// new process-wide configuration manager (g_CfgMgr) at start-up and built there with
// LoadAll. A name the catalogue does not register cannot be read by any core.
// Main thread only, during start-up, before any runner exists.
#pragma once

// The global configuration step: fills the attack-id table, creates g_CfgMgr, registers
// every table in catalogue order, builds them all and builds the item log list. 1, or 0
// after writing the failing step's message to the start-up log (a refused registration
// has none). The manager stays in g_CfgMgr for shut-down whatever the result.
int SInitGlobalCfg();

// The groups of the catalogue, each registering its tables in order: 1, or 0 at the first
// refused registration (the group stops there).
int SInitGlobalMapCfgs();
int SInitGlobalNpcCfgs();
int SInitGlobalSkillCfgs();
int SInitGlobalItemCfgs();
int SInitGlobalTaskCfgs();
int SInitGlobalLeagueCfgs();
