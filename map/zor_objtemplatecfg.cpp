/*
 * Defines the table creator and gives it the settings path.
 */
#include "map/zor_objtemplatecfg.h"

SObjTemplateCreator SObjTemplateCfg::m_Creator("./settings/item/obj.txt");
