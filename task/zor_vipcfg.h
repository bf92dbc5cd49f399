// SVIPCfg: the VIP table "./settings/ib/vipdesc.txt" (registered as "vipcfg"), row r = VIP level
// r + 1: the level, whether it is enabled, the IB total it needs, the gift item template text, eight
// description texts and the statuses cast when the level is gained and lost. SVCardCfg: the
// value-card table "./settings/ib/vcard.txt" ("VCard"): function id, description and status. Built
// on the loading thread, then read-only for every world core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_vipcfgcols.h"

class SVIPCfg;
using SVIPCfgCreator = STabTableCreator<SVIPCfg, &kVipCols>;

class SVIPCfg : public STabConfigHelper {
public:
    static SVIPCfgCreator m_Creator;
    SVIPCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

class SVCardCfg;
using SVCardCfgCreator = STabTableCreator<SVCardCfg, &kVCardCols>;

class SVCardCfg : public STabConfigHelper {
public:
    static SVCardCfgCreator m_Creator;
    SVCardCfg(const char* path, const STabConfigDecleration* dec) : STabConfigHelper(path, dec) {}
};

// The calling world core's current tables; null off the world threads.
SVIPCfg* SGetVipCfg();
SVCardCfg* SGetVCardCfg();
