// The tables of the items read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class SIniConfigHelper;
class STabConfigHelper;

// World tables.
STabConfigHelper* SGetItemCostRewardCfg();       // "ItemCostReward"
SIniConfigHelper* SGetItemAbradeCfg();           // "Abrade"
STabConfigHelper* SGetItemCompoundRules();       // "ItemCompund"
STabConfigHelper* SGetTreasureCfg();             // "TreasureCfg"
STabConfigHelper* SGetTreasureAreaCfg();         // "TreasureAreaCfg"
STabConfigHelper* SGetLotteryAreaCfg();          // "LotteryAreaCfg"
STabConfigHelper* SGetLotteryCfg();              // "LotteryCfg"
