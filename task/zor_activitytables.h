// The plain lookup tables of the activities, each a tab table of its own class and creator: the
// client applets "./settings/task/app.txt" ("app", loaded, no value read by the server), the
// schedule tasks "./settings/task/scheduletasks.txt" ("scheduletasks") and their rewards
// "./settings/task/scheduletasksrwd.txt" ("scheduletasksrwd"), the global boss rewards
// "./settings/task/gboss.txt" ("GBoss", registered in the second load pass) and the instance
// list "./settings/task/instanlist.txt" ("instanlist", read by the world and the center lists).
// Built on the loading thread, then read-only for every core.
#pragma once

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "task/zor_activitytablescols.h"

class SApp;
using SAppCreator = STabTableCreator<SApp, &kAppCols>;
class SApp : public STabConfigHelper {
public:
    static SAppCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SScheduleTaskCfg;
using SScheduleTaskCfgCreator = STabTableCreator<SScheduleTaskCfg, &kScheduleTaskCols>;
class SScheduleTaskCfg : public STabConfigHelper {
public:
    static SScheduleTaskCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SScheduleTaskRwd;
using SScheduleTaskRwdCreator = STabTableCreator<SScheduleTaskRwd, &kScheduleTaskRwdCols>;
class SScheduleTaskRwd : public STabConfigHelper {
public:
    static SScheduleTaskRwdCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SGBossCfg;
using SGBossCfgCreator = STabTableCreator<SGBossCfg, &kGBossCols>;
class SGBossCfg : public STabConfigHelper {
public:
    static SGBossCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

class SInstanListCfg;
using SInstanListCfgCreator = STabTableCreator<SInstanListCfg, &kInstanListCols>;
class SInstanListCfg : public STabConfigHelper {
public:
    static SInstanListCfgCreator m_Creator;
    using STabConfigHelper::STabConfigHelper;
};

// The calling world core's current tables; null off the world threads.
SApp* SGetAppCfg();
SScheduleTaskCfg* SGetScheduleTaskCfg();
SScheduleTaskRwd* SGetScheduleTaskRwd();
SGBossCfg* SGetGBossCfg();
