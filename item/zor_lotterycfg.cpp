/*
 * Constructs the static creator that joins this row class to its file.
 */
#include "item/zor_lotterycfg.h"

STabTableCreator<SLotteryCfg> SLotteryCfg::m_Creator("./settings/item/lotterycfg.txt");
