/*
 * Holds the creator's only definition; the header merely declares that static member.
 */
#include "item/zor_stonemoneycostset.h"

STabTableCreator<SStoneMoneyCostSet> SStoneMoneyCostSet::m_Creator("./settings/item/stonelvpay.txt");
