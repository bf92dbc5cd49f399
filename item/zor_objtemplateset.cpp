#include "item/zor_objtemplateset.h"

STabTableCreator<SObjTemplateSet> SObjTemplateSet::m_Creator("./settings/item/obj.txt");
