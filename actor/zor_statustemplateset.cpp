#include "actor/zor_statustemplateset.h"

STabTableCreator<SStatusTemplateSet> SStatusTemplateSet::m_Creator("./settings/skill/status.txt");
