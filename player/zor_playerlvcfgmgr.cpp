#include "player/zor_playerlvcfgmgr.h"

namespace {

SFamilyCreator g_PlayerLvCreators[kProfessionNum];

}  // namespace

int SGlobalRegPlayerLvCfg() {
    const SCfgFamilyRule rule{"PlayerLv%d0",
                              "./settings/player/playerlv/levelup_%d_0.txt",
                              0,
                              kProfessionNum - 1,
                              kFileTestNone,
                              false,
                              kCfgLoadFirstPass};
    return SRegCfgFamily(rule, g_PlayerLvCreators);
}
