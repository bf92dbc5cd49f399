// The member values the center keeps per league member and copies to the member's world.
#pragma once

#include <cstdint>

enum SLeagueMemSyncAttrType : int32_t {
    league_memsync_pray_cnt = 0,   // prayer draws left
    league_memsync_land_id = 1,    // 0: no land
    league_memsync_land_area = 2,  // 0..2
    league_memsync_num = 3
};
