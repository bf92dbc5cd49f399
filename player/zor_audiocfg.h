// SAudioCfg: the "AudioCfg" table, "./settings/other/audiocfg.txt".
// It declares only the column "Id", which loading needs.
// Read-only once loaded; each core reads its current copy through its table list.
#pragma once

#include "config/zor_cfgcreator.h"

class SAudioCfg : public STabConfigHelper {
public:
    static STabTableCreator<SAudioCfg> m_Creator;

    using STabConfigHelper::STabConfigHelper;
};
