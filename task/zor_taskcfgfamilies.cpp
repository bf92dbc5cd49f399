#include "task/zor_taskcfgfamilies.h"

namespace {

SFamilyCreator g_TaskRwdCreators[kTaskRwdItems];
SFamilyCreator g_RechargeRankCreators[kRechargeRanks];

}  // namespace

int SGlobalRegTaskRwdCfg() {
    const SCfgFamilyRule rule{
        "taskrewarditem%d", "./settings/task/taskrewarditem%d.txt", 1, kTaskRwdItems, kFileTestOpen, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_TaskRwdCreators);
}

int SGlobalRegRechargeRankCfg() {
    const SCfgFamilyRule rule{
        "RechargeRank%d", "./settings/task/rechargerank/%d.txt", 1, kRechargeRanks, kFileTestOpen, true,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_RechargeRankCreators);
}
