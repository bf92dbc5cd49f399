/*
 * Defines the creator that ties the attribute skill table to its file.
 */
#include "pet/zor_crtskilleffectcfg.h"

STabTableCreator<SCrtSkillEffectCfg> SCrtSkillEffectCfg::m_Creator("./settings/npc/creatureskilleffect.txt");
