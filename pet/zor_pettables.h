// The tables of the pets and mounts read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class SIniConfigHelper;
class STabConfigHelper;

// World tables.
STabConfigHelper* SGetCrtSkillEfCfg();        // "CreatureSkillEffect"
STabConfigHelper* SGetCrtSkillDamageCfg();    // "CreatureDamage"
STabConfigHelper* SGetCrtFightAwardCfg();     // "CreatureFightAward"
STabConfigHelper* SGetCrtFightCostCfg();      // "CreatureFightCost"
SIniConfigHelper* SGetPowerCommonCfg();       // "PowerCommonCfg"
STabConfigHelper* SGetPowerTemplateCfg();     // "PowerTemplateCfg"
STabConfigHelper* SGetPowerNpcCfg();          // "PowerNpcCfg"
STabConfigHelper* SGetPowerModelCfg();        // "PowerModelCfg"
STabConfigHelper* SGetPowerShopCfg();         // "PowerShopCfg"
STabConfigHelper* SGetPowerGroupCfg();        // "PowerGroupCfg"

// Tables of both lists.
STabConfigHelper* SGetCrtAwardCfg();  // "CreatureAward"
