/*
 * Registers the numbered table families of the maps, handing each family's rule and its own array
 * of creators to SRegCfgFamily. The four per-map families share one rule shape and differ only in
 * name and path, while instance rewards spell out their own.
 */
#include "map/zor_mapcfgfamilies.h"

namespace {

SMapSpawnCfgCreator g_MapSpawnCreater[kMapFamilyMembers];
SMapTrapCfgCreator g_MapTrapCreater[kMapFamilyMembers];
SMapReviveCfgCreator g_RevivePosCfgCreators[kMapFamilyMembers];
SMapAreaCfgCreator g_MapAreaCfgCreator[kMapFamilyMembers];
SInstRwdCreator g_InstRwdCfgCreator[kInstRwdMembers];

SCfgFamilyRule MapRule(const char* nameFmt, const char* pathFmt) {
    return {nameFmt, pathFmt, 1, kMapFamilyMembers, kFileTestPath, true, kCfgLoadSecondPass};
}

}  // namespace

int SGlobalRegMapSpawnCfg() {
    return SRegCfgFamily(MapRule("MSpawn_%d", "./settings/map/spawn/%d.txt"), g_MapSpawnCreater);
}

int SGlobalRegMapTrapCfg() {
    return SRegCfgFamily(MapRule("MTrap_%d", "./settings/map/trap/%d.txt"), g_MapTrapCreater);
}

int SGlobalRegMapReviveCfg() {
    return SRegCfgFamily(MapRule("MReve_%d", "./settings/map/revive/%d.txt"), g_RevivePosCfgCreators);
}

int SGlobalRegMapAreaCfg() {
    return SRegCfgFamily(MapRule("MArea_%d", "./settings/map/area/%d.txt"), g_MapAreaCfgCreator);
}

int SGlobalRegInstRwdCfg() {
    // Unlike MapRule, the false here ends the family at its first gap: with r1, r2 and r4 present,
    // only 1 and 2 are registered.
    const SCfgFamilyRule rule{
        "instrwd%d",       "./settings/map/instrwd/r%d.txt", 1, kInstRwdMembers, kFileTestOpen, false,
        kCfgLoadSecondPass};
    return SRegCfgFamily(rule, g_InstRwdCfgCreator);
}
