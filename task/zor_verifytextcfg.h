// SVerifyTextCfg: the verification characters "./settings/player/verifytextcfg.txt" (registered
// as "VerifyTextCfg"): per row a text and the character code that the center's verification
// image draws. Built on the loading thread, then read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_verifytextcfgcols.h"

class SVerifyTextCfg;
using SVerifyTextCfgCreator = STabTableCreator<SVerifyTextCfg, &kVerifyTextCols>;

class SVerifyTextCfg : public STabConfigHelper {
public:
    static SVerifyTextCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// The calling core's current table; null off the runner threads.
SVerifyTextCfg* SGetVerifyTextCfg();
