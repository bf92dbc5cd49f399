// SNpcCfg: the NPC common variables "./settings/npc/npccfg.ini" (registered as "NpcCfg"), the
// constants of actor behaviour and of the attribute and damage formulas. Section 0 is
// "NpcCommonVar" (86 keys), section 1 "NpcValueSettings" (15 type/value pairs); a key is
// its position in its section. Some keys are scaled once after every load. Built on the
// loading thread, then read-only for every world core.
#pragma once

#include "actor/zor_npccfgcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"

class SNpcCfg;
using SNpcCfgCreator = SIniTableCreator<SNpcCfg, &kNpcCfgSections>;

class SNpcCfg : public SIniConfigHelper {
public:
    static SNpcCfgCreator m_Creator;

    SNpcCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}

    // A first ini load (old is not handed on), then the scaling; false only when the load fails.
    bool Reload(const ILogicCfg* old) override;
    bool ReloadMem(const char* text, const ILogicCfg* old) override;

private:
    void Scale();
};

// The calling world core's current values; null off the world threads.
SNpcCfg* SGetNpcCfg();
