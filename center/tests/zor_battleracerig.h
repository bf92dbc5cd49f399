// Test rig of the battle race tests: the center rig on the UTC time zone, with the core's battle
// race settings replaced by an ini text of the test (lines ended by "\n", given to the table as
// "\r\n"). Everything made is released with the rig.
#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

#include "center/tests/zor_centerrig.h"
#include "center/zor_battleracecfg.h"
#include "runtime/zor_time.h"

namespace centertest {

class BattleRaceRig : public CenterRig {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        SRefreshLocalZone();
        CenterRig::SetUp();
    }
    static void Cfg(const std::string& text) {
        ASSERT_NE(SGetBattleRaceCfg(), nullptr);
        std::string crlf;
        for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        ASSERT_TRUE(SGetBattleRaceCfg()->ReloadMem(crlf.c_str(), nullptr));
    }
};

}  // namespace centertest
