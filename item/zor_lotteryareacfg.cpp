/*
 * Constructs the static creator that links this row class to its file.
 */
#include "item/zor_lotteryareacfg.h"

STabTableCreator<SLotteryAreaCfg> SLotteryAreaCfg::m_Creator("./settings/item/lotteryareacfg.txt");
