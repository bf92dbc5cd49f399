// SPlayerCfg: the player rules "./settings/player/playercfg.ini" (registered as "PlayerCfg"),
// ten sections of integer keys (two strings in "PlayerInstClean"); SPlayerCfg2: the further
// rules "./settings/player/playercfg2.ini" ("PlayerCfg2"), two sections of integer keys. A
// value is read by its position: section index and key index in declaration order, numbered
// families expanded in place. A key missing from the file reads -1 (a string reads empty).
// Built on the loading thread, then read-only for every core; SGetPlayerCfg and
// SGetPlayerCfg2 work on the center and the worlds.
#pragma once

#include "config/zor_iniconfig.h"

enum SPlayerCfgSection : int {
    kPlayerCommonVar = 0,
    kPlayerPray = 1,
    kPlayerRandTask = 2,
    kPlayerTreasureBowl = 3,
    kPlayerGBoss = 4,
    kPlayerBillboardFigure = 5,
    kPlayerBattleAttr = 6,
    kPlayerInstClean = 7,
    kPlayerOfflineBack = 8,
    kPlayerAntienthral = 9,
    kPlayerCfgSectionNum = 10
};

// Keys of "PlayerCommonVar" read by the player and actor code; a family is its first key
// plus the member.
enum SPlayerCommonVarKey : int {
    kPlayerSaveMaxInterval = 8,
    kPlayerLogExpAddAmount = 10,
    kPlayerComCdSeries = 12,  // + profession 0..4
    kPlayerHurtDly = 19,
    kPlayerOverweightStatus = 20,
    kPlayerTeamShareRange = 36,
    kPlayerMoneyChgLogline = 40,
    kPlayerBindMoneyChgLogline = 41,
    kPlayerStatisticInterval = 50,
    kPlayerDeathItemPrice = 95,
    kPlayerBattleScoreCalcK = 102,  // + battle type 0..3
    kPlayerHitClearTime = 106,
    kPlayerExpUserLvLevel = 163,
    kPlayerDayTaskHour = 177,
    kPlayerHistroyParamA = 178,
    kPlayerHistroyParamB = 179,
    kPlayerExpGainParam1 = 180,
    kPlayerExpGainParam2 = 181,
    kPlayerExpGainParam3 = 182,
    kPlayerFadeDeathBuffId = 184,
    kPlayerWeakTaskWday = 190,
    kPlayerDoubleExpTime = 191,
    kPlayerTribbleExpTime = 192,
    kPlayerComLvUpEvent = 198,
    kPlayerHistroyChgEvent = 199,
    kPlayerOnlineBuffId = 202,
    kPlayerIBPayBuffId = 205,
    kPlayerPrayEnergyMaxLimitC = 213,
    kPlayerPrayEnergyMaxLimitBase = 214,
    kPlayerCommonReviveBuffId = 240,
    kPlayerCommonRandTaskTimes = 241,
    kPlayerCommonLvUpCondStatus = 243,
    kPlayerCommonMoneyEvent = 244,
    kPlayerCommonDayGiveStatus = 249,
    kPlayerCommonWeekGiveStatus = 250,
    kPlayerCommonDeathAbrade = 251,
    kPlayerSaveMaxIntervalNormal = 263,
    kPlayerSaveMaxIntervalLow = 264,
    kPlayerCommonContiOnlineBuff = 266,
    kPlayerOpenMaxLevel = 279,
    kPlayerEvolutionLevel = 280,
    kPlayerCommonVarKeyNum = 287
};

class SPlayerCfgCreator : public SIniConfigCreator {
public:
    SPlayerCfgCreator();
    ILogicCfg* Create() override;
};

class SPlayerCfg : public SIniConfigHelper {
public:
    static SPlayerCfgCreator m_Creator;

    SPlayerCfg(const char* path, const SIniConfigDecleration* dec) : SIniConfigHelper(path, dec) {}
    ~SPlayerCfg() override;
};

// Sections of "PlayerCfg2" and the key of its game branch.
enum SPlayerCfg2Section : int {
    kPlayerCfg2CommonVar = 0,
    kPlayerCfg2PositiveActivity = 1,
    kPlayerCfg2SectionNum = 2
};
constexpr int kPlayerCfg2GameBranch = 0;

class SPlayerCfg2Creator : public SIniConfigCreator {
public:
    SPlayerCfg2Creator();
    ILogicCfg* Create() override;
};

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
