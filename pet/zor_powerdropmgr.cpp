/*
 * Registers the drop tables powerdrop1 to powerdrop5 as one family, with one creator for each
 * member.
 */
#include "pet/zor_powerdropmgr.h"

namespace {

SPowerDropRuleCreator g_PowerDropRuleCreator[kPowerDrops];

}  // namespace

int SGlobalRegPowerDropCfg() {
    const SCfgFamilyRule rule{
        "powerdrop%d",    "./settings/npc/powerdrop%d.txt", 1, kPowerDrops, kFileTestOpen, false,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_PowerDropRuleCreator);
}
