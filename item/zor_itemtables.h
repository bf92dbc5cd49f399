// The tables of the items read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class STabConfigHelper;

// World tables.
STabConfigHelper* SGetItemInlayArrange();        // "ItemInlay"
STabConfigHelper* SGetItemInlayEffectArrange();  // "InlayEffect"
STabConfigHelper* SGetItemUpgradeCostBaseCfg();  // "enhance_base"
STabConfigHelper* SGetItemUpgradeLvWeightCfg();  // "enhance_weight"

// Tables of both lists.
STabConfigHelper* SGetItemUpgradeRuleCfg();  // "enhance_rule"
