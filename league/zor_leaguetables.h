// The tables of the leagues read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class SIniConfigHelper;
class STabConfigHelper;

// Tables of both lists.
SIniConfigHelper* SGetLeagueCfg();              // "LeagueCfg"
STabConfigHelper* SGetLeagueBuildSet();         // "LeagueBuild"
STabConfigHelper* SGetLeagueBuildUpgradeSet();  // "LeagueBuildUpgrade"
STabConfigHelper* SGetLeagueShopSellSet();      // "LeagueShopSell"
STabConfigHelper* SGetLeagueSkillUpSet();       // "LeagueSkillUpCost"

// Center tables.
STabConfigHelper* SGetLeagueTaskSet();      // "LeagueTask"
STabConfigHelper* SGetLeagueWarAwardCfg();  // "LeagueWarAward"
