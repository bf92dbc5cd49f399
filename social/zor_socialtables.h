// The tables of the social features read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class SIniConfigHelper;
class STabConfigHelper;

// World tables.
STabConfigHelper* SGetPlayerHouseLv();     // "houselv"
STabConfigHelper* SGetPlantSet();          // "PlantTemplate"
STabConfigHelper* SGetLifeResSet();        // "lifeskillsource"
SIniConfigHelper* SGetMarriageCfg();       // "MarrageCfg"

