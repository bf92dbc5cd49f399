// The numbered table families of the tasks: task reward items ("taskrewarditem%d" 1..10,
// "./settings/task/taskrewarditem%d.txt") and recharge ranks ("RechargeRank%d" 1..8,
// "./settings/task/rechargerank/%d.txt"): their start-up registrations and the managers
// that hold one world core's readers.
// Registrations run on the main thread at start-up; a manager is used on its core's thread.
#pragma once

#include "config/zor_cfgfamily.h"

constexpr int kTaskRwdItems = 10;
constexpr int kRechargeRanks = 8;

// Members whose file opens, missing numbers skipped; first load pass.
int SGlobalRegTaskRwdCfg();
int SGlobalRegRechargeRankCfg();

// Names without a registered table stay out of the reader map.
class STaskRwdItemMgr : public SCfgFamilyReaders {
public:
    STaskRwdItemMgr() : SCfgFamilyReaders("taskrewarditem%d", 1, kTaskRwdItems, false) {}
};

class SRechargeRankCfgMgr : public SCfgFamilyReaders {
public:
    SRechargeRankCfgMgr() : SCfgFamilyReaders("RechargeRank%d", 1, kRechargeRanks) {}
};

// The calling world core's managers; null off the world threads.
STaskRwdItemMgr* SGetTaskRwdItemMgr();
SRechargeRankCfgMgr* SGetRechargeRankCfgMgr();
