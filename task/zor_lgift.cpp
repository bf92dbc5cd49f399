/*
 * Defines SLGift's static creator, constructed with the gift table's path.
 */
#include "task/zor_lgift.h"

STabTableCreator<SLGift> SLGift::m_Creator("./settings/task/lvgift.txt");
