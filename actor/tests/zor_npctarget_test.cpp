// The actor in combat: targets, the attack-target test, the fight state and its end, the PK
// mode request, AI trigger values and statuses given around.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "actor/zor_npc.h"
#include "runtime/zor_logicmath.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

// The wolf world with the player rules carrying a PK protection level of 10 and the first AI
// trigger line 50 with decay 30; a second wolf, a smith and two players stand by the wolf.
class NpcTargetTest : public WolfWorld {
protected:
    NpcTargetTest() {
        const std::string path = "./settings/player/playercfg.ini";
        std::string text = zortest::ReadFile(path);
        const std::string head = "[PlayerCommonVar]\r\n";
        text.insert(text.find(head) + head.size(),
                    "player_pk_protoct_level=10\r\nplayer_damageed_aitrigger_line_0=50\r\n"
                    "player_damageed_aitrigger_rec_0=30\r\n");
        EXPECT_TRUE(zortest::WriteFile(path, text));
    }
    void SetUp() override {
        WolfWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Other = Spawn(kWolf, m_Map, {1100, 1000, 0});
        m_Smith = Spawn(kSmith, m_Map, {1000, 1100, 0});
        m_A = &AddPlayer(m_Map, {1200, 1000, 0});
        m_B = &AddPlayer(m_Map, {1300, 1000, 0});
        ASSERT_TRUE(m_Other && m_Smith);
    }

    SNpc* m_Other = nullptr;
    SNpc* m_Smith = nullptr;
    TestPlayer* m_A = nullptr;
    TestPlayer* m_B = nullptr;
};

TEST_F(NpcTargetTest, AttackTargetCases) {
    SNpc* wolf = m_Wolf;
    SNpc* a = m_A->body;
    SNpc* b = m_B->body;
    SMap* far = AddMap(2);
    SNpc* away = Spawn(kWolf, far, {100, 100, 0});
    SNpc* dead = Spawn(kWolf, m_Map, {1000, 1200, 0});
    ASSERT_TRUE(away && dead);
    dead->SetUnaryAttr(npc_unary_stateflag, dead->GetUnaryAttr(npc_unary_stateflag) | kNpcStateGhost);
    // Camps decide hostility: 1 and 2 are enemies, equal camps friends.
    struct Case {
        const char* why;
        std::function<void()> arrange;
        SNpc* tester;
        SNpc* target;
        uint32_t flags;
        bool attackable;
    };
    // The arrangement keeps its own copy: a list's backing array ends with the case's initializer.
    auto camps = [](std::initializer_list<std::pair<SNpc*, int>> list) {
        return [copy = std::vector<std::pair<SNpc*, int>>(list)] {
            for (auto [npc, camp] : copy) npc->SetCamp(camp);
        };
    };
    auto none = [] {};
    const Case cases[] = {
        {"hostile NPC under the hostile filter", camps({{wolf, 1}, {m_Other, 2}}), wolf, m_Other, 10, true},
        {"hostile NPC needs 0x2", camps({{wolf, 1}, {m_Other, 2}}), wolf, m_Other, 0x8, false},
        {"friendly NPC under the friendly filter", camps({{wolf, 1}, {m_Other, 1}}), wolf, m_Other, 20, true},
        {"friendly NPC is not hostile", camps({{wolf, 1}, {m_Other, 1}}), wolf, m_Other, 10, false},
        {"hostile body needs 0x8", camps({{wolf, 1}, {a, 2}}), wolf, a, 0x2, false},
        {"hostile body under the hostile filter", camps({{wolf, 1}, {a, 2}}), wolf, a, 10, true},
        {"friendly body needs 0x10", camps({{wolf, 1}, {a, 1}}), wolf, a, 0x4, false},
        {"friendly body under the friendly filter", camps({{wolf, 1}, {a, 1}}), wolf, a, 20, true},
        {"itself by relation 2", none, wolf, wolf, 0x1, true},
        {"itself is neither hostile nor friendly", none, wolf, wolf, 30, false},
        {"a dialog character never", none, wolf, m_Smith, 63, false},
        {"another map", camps({{wolf, 1}, {away, 2}}), wolf, away, 10, false},
        {"a dead target", camps({{wolf, 1}, {dead, 2}}), wolf, dead, 10, false},
        {"a dead target with 0x20", camps({{wolf, 1}, {dead, 2}}), wolf, dead, 10 | 0x20, true},
        {"a dead tester", camps({{wolf, 1}, {dead, 2}}), dead, wolf, 10, false},
        {"a target that cannot be attacked",
         [&] {
             camps({{wolf, 1}, {m_Other, 2}})();
             m_Other->SetAbleAttacked(0);
         },
         wolf, m_Other, 10, false},
        {"a tester that can use no skill",
         [&] {
             m_Other->SetAbleAttacked(1);
             wolf->SetUnaryAttr(npc_unary_stateflag, wolf->GetUnaryAttr(npc_unary_stateflag) | 0x2);
         },
         wolf, m_Other, 10, false},
        {"players of level 10 against each other",
         [&] {
             wolf->SetUnaryAttr(npc_unary_stateflag, wolf->GetUnaryAttr(npc_unary_stateflag) & ~0x2);
             camps({{a, 1}, {b, 2}})();
             a->SetLevel(10);
             b->SetLevel(10);
         },
         a, b, 10, true},
        {"a player below the protection level under 0x8", [&] { b->SetLevel(9); }, a, b, 10, false},
        {"protection needs 0x8: an NPC-only filter is refused by relation", none, a, b, 0x2, false},
        {"protection also guards the tester", [&] { a->SetLevel(9), b->SetLevel(10); }, a, b, 0x8, false},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(c.tester->IsAttackTarget(c.target->GetIndex(), c.flags), c.attackable) << c.why;
    }
    EXPECT_FALSE(wolf->IsAttackTarget(-1, 63));
}

TEST_F(NpcTargetTest, TargetsAreWeakReferences) {
    m_Wolf->SetTarget(m_Other->GetIndex());
    EXPECT_EQ(m_Wolf->GetTargetNpcID(), m_Other->GetId());
    EXPECT_EQ(m_Wolf->GetTargetNpc(), m_Other);
    m_Wolf->SetTarget(123456);  // not a live actor: unchanged
    EXPECT_EQ(m_Wolf->GetTargetNpc(), m_Other);
    m_Set->Destroy(m_Other->GetIndex());
    EXPECT_EQ(m_Wolf->GetTargetNpc(), nullptr);
    EXPECT_FALSE(m_Wolf->IsTargetValid());
    m_Wolf->SetTarget(m_Smith->GetIndex());
    m_Wolf->SetTarget(-1);
    EXPECT_EQ(m_Wolf->GetTargetNpcID(), 0u);
    m_Wolf->ResetSkillTarget(m_Smith->GetIndex());
    EXPECT_EQ(m_Wolf->GetSkillTarget().Get(), m_Smith);
    m_Wolf->ResetSkillTarget(-1);
    EXPECT_EQ(m_Wolf->GetSkillTarget().Get(), nullptr);
    EXPECT_TRUE(m_Wolf->IsInRange(m_Smith, 101));
    EXPECT_FALSE(m_Wolf->IsInRange(m_Smith, 100));  // strictly inside
    EXPECT_FALSE(m_Wolf->IsInRange(nullptr, 100000));
}

TEST_F(NpcTargetTest, TheFightStateEndsAtTheSixHundredFirstCheckUnlessHeldOpen) {
    m_Wolf->SetFightState(1, 0);
    for (int i = 0; i < 600; ++i) m_Wolf->ChkFightState();
    EXPECT_TRUE(m_Wolf->IsFightState());
    m_Wolf->ChkFightState();
    EXPECT_FALSE(m_Wolf->IsFightState());

    m_Wolf->SetFightState(1, 1);
    for (int i = 0; i < 1000; ++i) m_Wolf->ChkFightState();
    EXPECT_TRUE(m_Wolf->IsFightState());
    m_Wolf->SetFightState(1, 0);  // renewed: counts again from 0
    for (int i = 0; i < 600; ++i) m_Wolf->ChkFightState();
    EXPECT_TRUE(m_Wolf->IsFightState());

    // A body's fight state does not end by itself; its change reaches its client at once.
    SNpc* body = m_A->body;
    EXPECT_FALSE(body->IsFightStateAutoChg());
    m_A->connection.sent.clear();
    body->SetFightState(1, 0);
    EXPECT_FALSE(m_A->connection.sent.empty());
    for (int i = 0; i < 700; ++i) body->ChkFightState();
    EXPECT_TRUE(body->IsFightState());
}

TEST_F(NpcTargetTest, PKModeRequestsAndTriggerValues) {
    SNpc* body = m_A->body;
    const int32_t mode = body->GetPKMode();
    m_Map->SetSpecialFlags(0x1);
    body->ReqChgPKMode(mode == 0 ? 3 : 0);
    EXPECT_EQ(body->GetPKMode(), mode) << "the map fixes the mode";
    body->ChgPKMode(6);
    EXPECT_EQ(body->GetPKMode(), mode);

    // Gamers only; the decay of slot 0 came from the player rules at creation.
    EXPECT_EQ(body->GetAiTriggerDec(0), 30);
    body->ModAiTriggerVal(0, 100);
    body->ChkDecAITriggerVal();
    EXPECT_EQ(body->GetAiTriggerVal(0), 70);
    EXPECT_TRUE(body->ChkAiTriggerVal(0, -19));  // 51 > 50
    EXPECT_FALSE(body->ChkAiTriggerVal(0, -20));
    body->ModAITriggerValDec(0, -100);
    EXPECT_EQ(body->GetAiTriggerDec(0), 0);
    for (int i = 0; i < 3; ++i) body->ChkDecAITriggerVal();
    EXPECT_EQ(body->GetAiTriggerVal(0), 70);
    body->ModAiTriggerVal(6, 5);
    EXPECT_EQ(body->GetAiTriggerVal(6), 0);
    m_Wolf->ModAiTriggerVal(0, 5);
    EXPECT_EQ(m_Wolf->GetAiTriggerVal(0), 0);
}

TEST_F(NpcTargetTest, StatusesAroundFollowTheRadiusAndTheFilter) {
    using statustest::kEcho;
    m_Wolf->SetCamp(1);
    m_Other->SetCamp(2);
    m_A->body->SetCamp(1);
    // Self only: radius ignored.
    m_Wolf->AddAroundStatusByTplId(kEcho, 0, 0x1, 0, 0, -2, 0, 0);
    EXPECT_TRUE(m_Wolf->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    EXPECT_FALSE(m_Other->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    m_Wolf->RmvAroundStatusByTplId(kEcho, 0, 0x1);
    EXPECT_FALSE(m_Wolf->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    // Friends within 250: the wolf of camp 2 is hostile, player B beyond the radius.
    m_Wolf->AddAroundStatusByTplId(kEcho, 250, 0x2, 0, 0, -2, 0, 0);
    EXPECT_TRUE(m_A->body->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    EXPECT_FALSE(m_Other->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    EXPECT_FALSE(m_B->body->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    m_Wolf->AddAroundStatusByTplId(kEcho, 250, 0x4, 0, 0, -2, 0, 0);
    EXPECT_TRUE(m_Other->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    m_Wolf->RmvAroundStatusByTplId(kEcho, 250, 0);
    EXPECT_FALSE(m_Other->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    EXPECT_FALSE(m_A->body->GetStatusList().IsHaveStatusByTemplateID(kEcho));
    EXPECT_EQ(m_Wolf->AddStatusTo(nullptr, kEcho, 0, 0, -2, 0, 0), 0u);

    // Team statuses fall back to the body itself only without a team and when asked.
    SNpc* body = m_B->body;
    auto has = [&] { return body->GetStatusList().IsHaveStatusByTemplateID(kEcho); };
    body->AddTeamStatusByTplId(kEcho, -1, 0);
    EXPECT_FALSE(has());
    m_Wolf->AddTeamStatusByTplId(kEcho, -1, 1);
    EXPECT_FALSE(m_Wolf->GetStatusList().IsHaveStatusByTemplateID(kEcho)) << "bodies only";
    body->SetUnaryAttr(npc_unary_teamid, 7);
    body->AddTeamStatusByTplId(kEcho, -1, 1);
    EXPECT_FALSE(has()) << "a team's statuses are the team agent's";
    body->SetUnaryAttr(npc_unary_teamid, 0);
    body->AddTeamStatusByTplId(kEcho, -1, 1);
    EXPECT_TRUE(has());
    body->RmvTeamStatusByTplId(kEcho, -1, 1);
    EXPECT_FALSE(has());
}

TEST_F(NpcTargetTest, PullsTowardAPointAndOfTheHostileAround) {
    ASSERT_EQ(g_MathUtility.Init(65535, 65536, 65536), 1);
    // The pushes an actor's motion holds (its slots 2 and 3), and the velocity of the first.
    auto pushes = [](SNpc* npc) {
        const SNpcMotionCtrl& m = npc->GetMotionCtrl();
        return uint32_t(m.IsEnvStoped(2) == 0) + uint32_t(m.IsEnvStoped(3) == 0);
    };
    auto velocity = [](SNpc* npc) {
        SLogicVectorBase vel, acc;
        npc->GetMotionCtrl().GetEnv(2, vel, acc, 0);
        return vel;
    };
    SNpcMotionCtrl& motion = m_Other->GetMotionCtrl();
    m_Other->ForceCombatSuck(SLogicVectorBase{2100, 1000, 100}, 500, 0);
    EXPECT_EQ(pushes(m_Other), 0u) << "time 0";
    // Straight along x: 500 units in 10 steps of 50 per second; z rises 100.
    m_Other->ForceCombatSuck(SLogicVectorBase{2100, 1000, 100}, -500, 10);
    ASSERT_EQ(pushes(m_Other), 1u);
    EXPECT_EQ(velocity(m_Other).x, -2500);
    EXPECT_EQ(velocity(m_Other).y, 0);
    EXPECT_EQ(velocity(m_Other).z, 500);
    EXPECT_EQ(motion.GetEnvRemaining(2), 500);

    // The wolf (a monster of body radius 60, camp 1) pulls only hostile players and
    // creatures between 60 and 250 units away, at most maxDist far.
    m_Wolf->SetCamp(1);
    m_Other->SetCamp(2);    // hostile, but a monster pulls no monster
    m_A->body->SetCamp(2);  // hostile body 200 away: pulled
    m_B->body->SetCamp(2);  // hostile body 300 away: beyond the radius
    TestPlayer& near = AddPlayer(m_Map, {1030, 1000, 0});
    near.body->SetCamp(2);  // inside the wolf's own radius
    TestPlayer& friend_ = AddPlayer(m_Map, {1100, 1050, 0});
    friend_.body->SetCamp(1);  // a friend
    SNpc* prop = Spawn(kWolf, m_Map, {1000, 1150, 0});
    ASSERT_NE(prop, nullptr);
    prop->SetType(npc_type_sceneobj);
    prop->SetCamp(2);
    m_Wolf->AreaCombatSuck(150, 10, 250);
    const struct {
        const char* who;
        SNpc* npc;
        uint32_t pulls;
    } cases[] = {{"hostile body in range", m_A->body, 1},
                 {"beyond the radius", m_B->body, 0},
                 {"inside the own radius", near.body, 0},
                 {"a friend", friend_.body, 0},
                 {"a monster: only the direct pull above", m_Other, 1},
                 {"a scene object", prop, 0}};
    for (const auto& c : cases) EXPECT_EQ(pushes(c.npc), c.pulls) << c.who;
    EXPECT_EQ(m_A->body->GetMotionCtrl().GetEnvRemaining(2), 150) << "at most maxDist";
    EXPECT_EQ(velocity(m_A->body).x, -750);
}

}  // namespace
