// Test fixture of the training tests: the mount fixture (a player with an item box) whose pet
// settings changed by Cfg are put back when the test ends.
#pragma once

#include <vector>

#include "pet/tests/zor_rideworld.h"
#include "pet/zor_creaturecfg.h"

namespace trainingtest {

class TrainingWorld : public ridetest::RideWorld {
protected:
    void TearDown() override {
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
