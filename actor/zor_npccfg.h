// SNpcCfg: the NPC common variables "./settings/npc/npccfg.ini" (registered as "NpcCfg"), the
// constants of actor behaviour and of the attribute and damage formulas. Section 0 is
// "NpcCommonVar" (86 keys), section 1 "NpcValueSettings" (15 type/value pairs); a key is
// its position in its section. Some keys are scaled once after every load. Built on the
// loading thread, then read-only for every world core.
#pragma once

#include "config/zor_iniconfig.h"

enum SNpcCfgSection : int { kNpcCommonVar = 0, kNpcValueSettings = 1 };

// Keys of "NpcCommonVar" read by the server.
enum SNpcCommonVarKey : int {
    kNpcDropPersistTime = 0,
    kNpcDropMoneyLogAmount = 1,
    kNpcDefGNormal = 3,
    kNpcJumpG = 4,  // + 3 * profession + level - 1
    kNpcRelaxInterval = 19,
    kNpcHurtAwayLandKeepFrame = 20,
    kNpcDamageFuncA = 21,
    kNpcDamageFuncB = 22,
    kNpcDamageFuncC = 23,
    kNpcMinistunResistProf = 26,  // + profession
    kNpcMinistunResistCommon = 31,
    kNpcDefCatchedTime = 32,
    kNpcJumpZSpeed = 33,  // + 3 * profession + level - 1
    kNpcAttrInitLvAppend = 57,
    kNpcLvDataFuncA = 58,
    kNpcLvDataFuncB = 59,
    kNpcFellDownLine = 60,
    kNpcFellDownCalcA = 61,
    kNpcFellDownCalcB = 62,
    kNpcWeaponEnergyA = 63,
    kNpcDmgCalParamMin = 64,
    kNpcDmgCalParamA = 65,
    kNpcDmgCalParamB = 66,
    kNpcExplodeParamA = 67,
    kNpcElemCalcParamA = 70,
    kNpcElemCalcParamB = 71,
    kNpcElemCalcParamC = 72,
    kNpcDebuffCalcParamA = 73,
    kNpcLifeManaRecoveryInterval = 74,
    kNpcRuntimeLA = 75,
    kNpcRuntimeLB = 76,
    kNpcRuntimeLC = 77,
    kNpcRuntimeMDefD = 78,
    kNpcRuntimeMDefE = 79,
    kNpcRuntimeMDefF = 80,
    kNpcValueParam = 82,
    kNpcElemSlopParam = 83,
    kNpcElemDmgParamA = 84,
    kNpcElemDmgParamB = 85,
    kNpcCommonVarKeyNum = 86
};

constexpr int kNpcValueCalcNum = 15;  // "NpcValueSettings": key 2k type, 2k + 1 value

class SNpcCfgCreator : public SIniConfigCreator {
public:
    SNpcCfgCreator();
    ILogicCfg* Create() override;
};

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
