/*
 * Defines the static creator that ties SItemInlayEffectArrange to its text table.
 */
#include "item/zor_iteminlayeffectarrange.h"

STabTableCreator<SItemInlayEffectArrange> SItemInlayEffectArrange::m_Creator(
    "./settings/item/inlayeffect.txt");
