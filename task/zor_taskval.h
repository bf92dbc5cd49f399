// STaskVal: the task value descriptions "./settings/dummy/taskvaldesc.txt" (registered as
// "taskvaldesc"): row n - 1 describes task value n, whether its changes are sent to the client.
// Built on the loading thread, then read-only for every world core.
#pragma once

#include <cstdint>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_taskvalcols.h"

class STaskVal;
using STaskValCreator = STabTableCreator<STaskVal, &kTaskValCols>;

class STaskVal : public STabConfigHelper {
public:
    static STaskValCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;

    // Whether changes of value id are synced; false for a value without a row.
    bool IsSyncable(uint32_t id) const {
        return id >= 1 && id <= uint32_t(GetRowNum()) && GetInt(int(id - 1), kTaskValSyncable) != 0;
    }
};

// The calling world core's current table; null off the world threads.
STaskVal* SSTaskValCfgSet();
