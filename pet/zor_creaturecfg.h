// SCreatureCfg: the pet settings "./settings/npc/creaturecfg.ini" (registered as
// "CreatureCfg"), fifteen sections of tunable numbers and item id texts of guarding, mixing,
// skills, changing form and the pet arena. A value is read by its section and key index in
// declaration order; a missing integer key reads -1, a missing text "". Built on the loading
// thread, then read-only for the world cores and the center.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "pet/zor_creaturecfgcols.h"

class SCreatureCfg;
using SCreatureCfgCreator = SIniTableCreator<SCreatureCfg, &kCreatureCfgSections>;

class SCreatureCfg : public SIniConfigHelper {
public:
    static SCreatureCfgCreator m_Creator;
    SCreatureCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SCreatureCfg() override;
    bool Reload(const ILogicCfg* previous) override { return SIniConfigHelper::Reload(previous); }

    // Numbered keys of the up-fit item and up-mix fall-back sections; 0 ("") outside them.
    int GetUpFitUseItemRange(int i) const {
        return i >= 0 && i < 3 ? GetInt(kCrtUpFit, kCrtUpFitRange0 + i) : 0;
    }
    const char* GetUpFitUseItem(int i) const {
        return i >= 0 && i < 3 ? GetStr(kCrtUpFit, kCrtUpFitItem0 + i) : "";
    }
    int GetUpmixFaildLvRange(int i) const {
        return i >= 0 && i < 4 ? GetInt(kCrtFitFaild, kCrtFitFaildRange0 + i) : 0;
    }
    int GetUpmixFaildDegrade(int i) const {
        return i >= 0 && i < 4 ? GetInt(kCrtFitFaild, kCrtFitFaildDegrade0 + i) : 0;
    }
};

// The calling core's current settings; null off the runner threads.
SCreatureCfg* SGetCreatureCfg();
// Key n of "CreatureCommonVar" of the calling core's settings; -1 without them.
int SCreatureCommonVar(int key);
// Key n of section s; -1 without the settings.
int SCreatureCfgInt(int section, int key);
