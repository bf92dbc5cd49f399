// The tables of the pets read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class STabConfigHelper;

// World tables.
STabConfigHelper* SGetCrtSkillEfCfg();        // "CreatureSkillEffect"
STabConfigHelper* SGetCrtSkillDamageCfg();    // "CreatureDamage"
STabConfigHelper* SGetCrtFightAwardCfg();     // "CreatureFightAward"
STabConfigHelper* SGetCrtFightCostCfg();      // "CreatureFightCost"

// Tables of both lists.
STabConfigHelper* SGetCrtAwardCfg();  // "CreatureAward"
