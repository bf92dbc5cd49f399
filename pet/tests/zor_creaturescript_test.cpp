// What the world scripts reach of the pets through actors: a follower summoned with the head
// name flag is named after its owner's guarding pet, and the pet skill cooldown answers the
// owner's body while it runs.
#include <gtest/gtest.h>

#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "pet/tests/zor_petworld.h"
#include "pet/zor_creature.h"
#include "server/zor_scriptapi.h"
#include "server/zor_servercore.h"

namespace {

constexpr uint32_t kWolf = 11;

class CreatureScriptTest : public pettest::PetWorld {
protected:
    void SetUp() override {
        PetWorld::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        IScriptEnv* env = m_Core.GetScriptEnv();
        ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{&Body(), "SNpc"}) && env->SetGlobal("Body"));
    }
    void TearDown() override {
        g_SysTime = m_SavedTime;
        PetWorld::TearDown();
    }
    // A Lua expression's value as text ("" when it fails).
    std::string Eval(const std::string& expr) {
        IScriptEnv* env = m_Core.GetScriptEnv();
        std::string out;
        if (!env->DoString(("Result = tostring(" + expr + ")").c_str())) return out;
        const int top = env->GetTopIdx();
        if (env->GetGlobal("Result", 0, nullptr)) env->ToVal(-1, out);
        env->SetTopIdx(top);
        return out;
    }

    const uint32_t m_SavedTime = g_SysTime.load();
};

TEST_F(CreatureScriptTest, AFollowerWithTheHeadNameFlagTakesTheGuardPetsName) {
    SCreature* pet = Pets().Add(1, 0, -1);
    ASSERT_NE(pet, nullptr);
    // String 690 of the sample, "%s's pet", with the owner's role name.
    const std::string ownerName = std::string(Player().GetName()) + "'s pet";
    struct SCase {
        const char* why;
        bool guarding;
        int flags;
        const char* appendName;
    };
    const SCase cases[] = {
        {"the flag and a guarding pet", true, 2, "Fang"},
        {"no flag", true, 0, ""},
        {"the pet taken in", false, 2, ""},
    };
    for (const SCase& c : cases) {
        if (!c.guarding) Pets().SetCurCrtNotGuardState(0, 0);  // the cases that guard come first
        ASSERT_EQ(Pets().GetCurGuardCreture(0, 1) != nullptr, c.guarding) << c.why;
        const std::string id =
            Eval("Body:SummonFollower(" + std::to_string(kWolf) +
                 ", 5, 100, 0, 0, 0, 0, 30, 0, 1, 0, 0, 0, " + std::to_string(c.flags) + "):GetID()");
        const SNpc* follower = SGetNpcSet()->FindNpcByID(uint32_t(std::stoul(id.empty() ? "0" : id)));
        ASSERT_NE(follower, nullptr) << c.why;
        EXPECT_STREQ(follower->GetAppendName(), c.appendName) << c.why;
        if (c.appendName[0] != '\0') {
            EXPECT_EQ(follower->GetName(), ownerName) << c.why;
        } else {
            EXPECT_NE(follower->GetName(), ownerName) << c.why;
        }
    }
}

TEST_F(CreatureScriptTest, ThePetSkillCooldownAnswersTheBodyWhileItRuns) {
    ASSERT_NE(Pets().Add(1, 0, -1), nullptr);
    const uint32_t now = g_SysTime.load();
    EXPECT_EQ(Eval("Body:CanBeCDCreatureSkill()"), "1");
    Take();
    ASSERT_TRUE(m_Core.GetScriptEnv()->DoString("Body:GetPlayer():GetCreatureList():BeginCoolDownSkill(5)"));
    EXPECT_EQ(Count(Take(), "SSkillCD"), 1u);
    EXPECT_EQ(Eval("Body:CanBeCDCreatureSkill()"), "0");
    g_SysTime = now + 4;
    EXPECT_EQ(Eval("Body:CanBeCDCreatureSkill()"), "0");
    g_SysTime = now + 5;
    EXPECT_EQ(Eval("Body:CanBeCDCreatureSkill()"), "1") << "over at its end";
    // An actor that is no player's body has no pet cooldown to ask.
    SNpc* wolf = Make(kWolf);
    ASSERT_NE(wolf, nullptr);
    IScriptEnv* env = m_Core.GetScriptEnv();
    ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{wolf, "SNpc"}) && env->SetGlobal("Wolf"));
    EXPECT_EQ(Eval("Wolf:CanBeCDCreatureSkill()"), "0");
}

}  // namespace
