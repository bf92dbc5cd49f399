// SLotteryAreaCfg: the "LotteryAreaCfg" table, "./settings/item/lotteryareacfg.txt". It declares only the
// column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SLotteryAreaCfg : public STabConfigHelper {
public:
    static STabTableCreator<SLotteryAreaCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
