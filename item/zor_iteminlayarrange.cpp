/*
 * Defines the static creator that ties SItemInlayArrange to its text table.
 */
#include "item/zor_iteminlayarrange.h"

STabTableCreator<SItemInlayArrange> SItemInlayArrange::m_Creator("./settings/item/inlay.txt");
