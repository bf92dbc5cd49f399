// SBattleRaceCfg: the battle race settings ("BattleRaceCfg", ./settings/task/battleracecfg.ini) of
// the world cores and the center: the season's weeks and level, the wager and gift prices, the
// qualifying and finals windows, map templates, banners and awards. Values are read by section and
// key index (zor_battleracecfgcols.h); a key reloads only with its "<key>Updatable" companion set.
// Built on the loading thread, then read-only for every core.
#pragma once

#include "center/zor_battleracecfgcols.h"
#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"

class SBattleRaceCfg;
using SBattleRaceCfgCreator = SIniTableCreator<SBattleRaceCfg, &kBattleRaceCfgSections>;

class SBattleRaceCfg : public SIniConfigHelper {
public:
    static SBattleRaceCfgCreator m_Creator;
    SBattleRaceCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SBattleRaceCfg() override;
    bool Reload(const ILogicCfg* previous) override { return SIniConfigHelper::Reload(previous); }
};

// The calling core's table; defined by the table list.
SBattleRaceCfg* SGetBattleRaceCfg();

// A key of the calling core's table: -1 or "" without a table or outside the declaration.
int SBRCfgInt(int section, int key);
const char* SBRCfgStr(int section, int key);
