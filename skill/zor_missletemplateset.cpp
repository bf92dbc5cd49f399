/*
 * Ties the missile template table to the file it loads.
 */
#include "skill/zor_missletemplateset.h"

STabTableCreator<SMissleTemplateSet> SMissleTemplateSet::m_Creator("./settings/skill/missletemplate.txt");
