#include "pet/zor_powerdropmgr.h"

namespace {

SFamilyCreator g_PowerDropCreators[kPowerDrops];

}  // namespace

int SGlobalRegPowerDropCfg() {
    const SCfgFamilyRule rule{
        "powerdrop%d",    "./settings/npc/powerdrop%d.txt", 1, kPowerDrops, kFileTestOpen, false,
        kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_PowerDropCreators);
}
