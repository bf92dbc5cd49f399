// Test fixture of the player rule tests: the actor world with one player whose body stands at
// (100, 100, 0) on a 3 x 3 zone map, initialised with a block shared with the center.
#pragma once

#include <gtest/gtest.h>

#include "actor/tests/zor_actorworld.h"
#include "player/zor_player.h"

namespace playertest {

class OnePlayer : public actortest::ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Map = AddMap(3);
        m_P = &AddPlayer(m_Map, {100, 100, 0});
        m_P->player->Init(7, "uuid", &m_Shr);
    }
    SPlayer& Player() { return *m_P->player; }

    SCWPlayerShrData m_Shr;
    SMap* m_Map = nullptr;
    TestPlayer* m_P = nullptr;
};

}  // namespace playertest
