// SPlayerCfg: the player rules "./settings/player/playercfg.ini" (registered as "PlayerCfg"),
// ten sections of integer keys (two strings in "PlayerInstClean"); SPlayerCfg2: the further
// rules "./settings/player/playercfg2.ini" ("PlayerCfg2"), two sections of integer keys. A
// value is read by its position: section index and key index in declaration order, numbered
// families expanded in place. A key missing from the file reads -1 (a string reads empty).
// Built on the loading thread, then read-only for every core; SGetPlayerCfg and
// SGetPlayerCfg2 work on the center and the worlds.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_iniconfig.h"
#include "player/zor_playercfgcols.h"

class SPlayerCfg;
using SPlayerCfgCreator = SIniTableCreator<SPlayerCfg, &kPlayerCfgSections>;

class SPlayerCfg : public SIniConfigHelper {
public:
    static SPlayerCfgCreator m_Creator;

    SPlayerCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SPlayerCfg() override;
};

class SPlayerCfg2;
using SPlayerCfg2Creator = SIniTableCreator<SPlayerCfg2, &kPlayerCfg2Sections>;

class SPlayerCfg2 : public SIniConfigHelper {
public:
    static SPlayerCfg2Creator m_Creator;

    SPlayerCfg2(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SPlayerCfg2() override;
};

// The calling core's current table; null off the runner threads.
SPlayerCfg* SGetPlayerCfg();
SPlayerCfg2* SGetPlayerCfg2();
// Key n of "PlayerCommonVar" of the calling core's table; -1 without a table.
int SPlayerCommonVar(int key);
