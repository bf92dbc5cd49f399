// SStoneMoneyCostSet: the "stonelvpay" table, "./settings/item/stonelvpay.txt". It declares only the column
// "Id", which loading needs. Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SStoneMoneyCostSet : public STabConfigHelper {
public:
    static STabTableCreator<SStoneMoneyCostSet> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
