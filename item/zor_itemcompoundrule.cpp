#include "item/zor_itemcompoundrule.h"

STabTableCreator<SItemCompoundRule> SItemCompoundRule::m_Creator("./settings/item/compound.txt");
