// The actor's calls into its AI: its 20 Hz step, strength, dialogs, interaction events, death
// and revive each reach the AI's callbacks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "npc/tests/zor_npcaicoreworld.h"

namespace {

using aitest::NpcAICoreWorld;

// Every case runs one action on the actor and compares the whole list of callbacks it raised, so
// an extra call fails as much as a missing one. The cases share one wolf and run in order: revive
// comes last because it acts on the wolf that the death case killed.
TEST_F(NpcAICoreWorld, ActorHooksReachTheAI) {
    SNpc* other = MakeWolf(m_Map, {3200, 3000, 0});
    ASSERT_NE(other, nullptr);
    // Dialog takes the player's index, while the callbacks report the player's ID, so both are
    // fetched here.
    const int player = m_Me->player->GetIndex();
    const std::string who = "#" + std::to_string(m_Me->player->GetID());
    m_Wolf->SetCompoundAttr(11, compound_base_idx, 100);
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"the 20 Hz step thinks",
         [&] {
             // Twenty steps at 20 Hz make up the timer's 1000 ms, so it fires inside the loop and
             // reports its 5.
             AI(m_Wolf).SetTimer(0, 1000, 5, 0);
             for (int i = 0; i < 20; ++i) m_Wolf->TimeTrigger20FPS();
             AI(m_Wolf).ClearTimer(0);
         },
         {"OnTimeTrigger:5"}},
        {"strength full", [&] { m_Wolf->SetStrength(100); }, {"OnStrengthFull:"}},
        {"strength empty", [&] { m_Wolf->SetStrength(0); }, {"OnStrengthEmpty:"}},
        {"a dialog", [&] { m_Wolf->Dialog(player); }, {"OnDialgued:" + who}},
        {"a cancelled dialog", [&] { m_Wolf->OnDialogCancel(m_Me->body); }, {"OnDlgCancel:" + who}},
        {"an interaction event",
         [&] {
             // Sending only queues the event; the callback comes when the receiver processes its
             // events.
             other->SendInterActEvent(m_Wolf, 1, 2, 3, 4, 5);
             AI(m_Wolf).ProcessAIEvent();
         },
         {"OnRecvInterAct:" + Id(other) + ",1,2,3,4,5"}},
        {"death", [&] { m_Wolf->KillSelf(other); }, {"OnDeath:" + Id(other)}},
        {"revive", [&] { m_Wolf->ExcRevive(0); }, {"OnRevive:"}},
    };
    for (const Case& c : cases) {
        // Drops whatever was recorded before the action, so that a case sees its own calls only.
        Calls();
        c.act();
        EXPECT_EQ(Calls(), c.calls) << c.what;
    }
}

}  // namespace
