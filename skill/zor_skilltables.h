// The tables of the skills read through the plain tab and ini helpers. Each accessor
// returns the calling core's current table of that name, or null; the look-ups are
// assembly/zor_cfglookup.h's, defined from assembly/tables.txt. Runner threads only.
#pragma once

class STabConfigHelper;

// World tables.
STabConfigHelper* SGetProfSkillMainSeriesRelationSet();  // "ProfSeriesSkill"
STabConfigHelper* SGetSkillLvInfoSet();                  // "SkillLevel"
STabConfigHelper* SGetSkillEnhanceSet();                 // "SkillEnhance"
STabConfigHelper* SGetMissleTemplateSet();               // "MissleTemplate"
STabConfigHelper* SGetTalentCfgSet();                    // "Talent"
STabConfigHelper* SGetTalentGroupSet();                  // "TalentGroup"
STabConfigHelper* SGetSkillEfGrpCfgSet();                // "SkillEffectGroup"

// Tables of both lists.
STabConfigHelper* SGetSkillTemplateSet();       // "SkillTemplate"
STabConfigHelper* SGetMainSeriesRelationSet();  // "MainSkill"
STabConfigHelper* SGetSkillRtCfgSet();          // "SkillRtCfg"
