/*
 * Creates the process's table manager, registers and loads the tables, then builds the log items
 * from them; a failing step ends start-up with 0.
 */
#include "assembly/zor_cfgcatalogue.h"

#include "actor/zor_npcatktool.h"
#include "item/zor_itemtemplatemgr.h"
#include "server/zor_startuplog.h"

int SRegCfgs(const SCfgReg* regs, size_t count) {
    if (g_CfgMgr == nullptr) return 0;
    for (size_t i = 0; i < count; ++i) {
        if (g_CfgMgr->RegCfg(regs[i].name, regs[i].creator, regs[i].flags) == 0) return 0;
    }
    return 1;
}

int SInitGlobalCfg() {
    SNpcAtkToolInit();
    // An existing manager counts as failure, so a second call needs SUnitGlobalCfg before it.
    if (g_CfgMgr != nullptr || (g_CfgMgr = SCreateLogicCfgMgr()) == nullptr) {
        SWriteStartupFailure("Logic config manager init failed.");
        return 0;
    }
    SSetCfgFailureLog(&SWriteStartupFailure);
    if (SRegGlobalCfgs() == 0) return 0;
    if (g_CfgMgr->LoadAll() == 0) {
        SWriteStartupFailure("Logic config load failed.");
        return 0;
    }
    if (SGlobalBuildLogItem() == 0) {
        SWriteStartupFailure("Logic config build log item failed.");
        return 0;
    }
    return 1;
}

void SUnitGlobalCfg() {
    // Tables are unloaded while the manager still exists; the log items are undone even without
    // one.
    if (g_CfgMgr != nullptr) g_CfgMgr->UnloadAll();
    SGlobalUnitBuildLogItem();
    if (g_CfgMgr == nullptr) return;
    g_CfgMgr->Release();
    g_CfgMgr = nullptr;
}
