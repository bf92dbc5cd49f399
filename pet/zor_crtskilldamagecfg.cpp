/*
 * Defines the creator that ties the fight skill table to its file.
 */
#include "pet/zor_crtskilldamagecfg.h"

STabTableCreator<SCrtSkillDamageCfg> SCrtSkillDamageCfg::m_Creator("./settings/npc/creaturedamage.txt");
