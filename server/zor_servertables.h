// The table catalogue as the server sees it: the start-up step that registers and builds
// every game table (defined with the catalogue in the assembly above).
// SInitGlobalCfg runs on the main thread during start-up; the accessor on runner threads.
#pragma once

// Fills the attack-id table, creates g_CfgMgr, registers every table in catalogue order,
// builds them all and builds the item log list. 1, or 0 after writing the failing step's
// message to the start-up log (a refused registration has none). The manager stays in
// g_CfgMgr for shut-down whatever the result.
int SInitGlobalCfg();
// Shut-down's counterpart: unloads every table, releases what SInitGlobalCfg built beside
// them (the item log list) and the manager, leaving g_CfgMgr null. Safe after a partial or
// failed SInitGlobalCfg. Main thread.
void SUnitGlobalCfg();
