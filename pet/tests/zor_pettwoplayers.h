// Test fixture of the pet tests between two players: the item fixture's two players ("alice"
// and "bob", with loaded item lists and money) with the pet, status and skill stores and both
// pet lists initialised. Pets made are returned with the fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actor/zor_statusstore.h"
#include "item/tests/zor_twoplayers.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturestore.h"
#include "skill/zor_skillmgr.h"

namespace pettest {

class PetTwoPlayers : public itemtest::TwoPlayers {
protected:
    void SetUp() override {
        TwoPlayers::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(g_CreatureStore.Init(kPlayers));
        ASSERT_TRUE(g_StatusStore.Init(kPlayers));
        ASSERT_TRUE(g_SkillStore.Init(kPlayers));
        JoinBoth();
        ASSERT_TRUE(m_A->GetCreatureList().Init(m_A->GetIndex()));
        ASSERT_TRUE(m_B->GetCreatureList().Init(m_B->GetIndex()));
    }
    void TearDown() override {
        for (SPlayer* p : {m_A, m_B}) {
            if (p != nullptr) p->GetCreatureList().Unit();
        }
        TwoPlayers::TearDown();
        g_CreatureStore.Unit();
        g_StatusStore.Unit();
        g_SkillStore.Unit();
    }
    static SCreature* Give(SPlayer& p, uint32_t templateId) {
        return p.GetCreatureList().Add(templateId, 0, -1);
    }
};

}  // namespace pettest
