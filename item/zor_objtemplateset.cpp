/*
 * Constructs the global creator that ties this row class to its file.
 */
#include "item/zor_objtemplateset.h"

STabTableCreator<SObjTemplateSet> g_ObjTemplateCreator("./settings/item/obj.txt");
