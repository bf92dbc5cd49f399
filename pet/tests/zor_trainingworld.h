// Test fixture of the training tests: the mount fixture (a player with an item box) whose pet
// settings changed by Cfg are put back when the test ends, with the world script state and the
// sample's status scripts, so the training statuses change the pets as the server does. The
// status table is grown to the training statuses (template ids are rows; the added rows are
// copies of the operation status 16, which runs its handler when added).
#pragma once

#include <string>
#include <vector>

#include "actor/zor_statusmgr.h"
#include "pet/tests/zor_rideworld.h"
#include "pet/zor_creaturecfg.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_testfile.h"

namespace trainingtest {

class TrainingWorld : public ridetest::RideWorld {
protected:
    static constexpr unsigned kLastTrainingStatus = 4433;
    // The settings are copied before SetUp loads them.
    TrainingWorld() {
        EXPECT_TRUE(zortest::GrowIdTable("./settings/skill/status.txt", "16", kLastTrainingStatus));
    }
    void SetUp() override {
        RideWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        // The player's own database (its selector) records like the main one.
        if (const int32_t db = Player().GetDataSvr(); db >= 0)
            m_Core.SetChildDBProcs(std::vector<std::pair<IProcedure*, IProcedure*>>(size_t(db) + 1, {&m_Proc, &m_Log}));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        for (const char* script : {"preload", "statusevent/2671", "statusevent/2672", "statusevent/2673",
                                   "statusevent/2674", "statusevent/4432", "statusevent/4433"}) {
            const std::string rel = std::string("scripts/status/") + script + ".lua";
            ASSERT_TRUE(zortest::WriteFile("./" + rel, zortest::ReadFile(zortest::SourcePath("sample/" + rel))));
        }
        ASSERT_TRUE(SGetStatusMgr()->Init());
    }
    void TearDown() override {
        m_Core.SetChildDBProcs({});
        for (auto k = m_Kept.rbegin(); k != m_Kept.rend(); ++k) SGetCreatureCfg()->SetInt(k->section, k->key, k->value);
        RideWorld::TearDown();
    }
    void Cfg(int section, int key, int value) {
        m_Kept.push_back({section, key, SCreatureCfgInt(section, key)});
        SGetCreatureCfg()->SetInt(section, key, value);
    }

private:
    struct SKept {
        int section, key, value;
    };
    std::vector<SKept> m_Kept;
};

}  // namespace trainingtest
