// Damage intake, death and revive, kill ownership and the ministun lines of actors.
#include <gtest/gtest.h>

#include <climits>

#include "actor/zor_damagewrapper.h"
#include "actor/zor_deathpunisher.h"
#include "actor/zor_npccfg.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "runtime/zor_time.h"
#include "zor_npcsetworld.h"

namespace {

using namespace npcsettest;

constexpr uint32_t kPvpCounters = 762594;  // the statistics' first counter of player deaths

TEST(DamageWrapperTest, ValuesSaturateAndIgnoreIndicesOutside) {
    SOutputDamageInfo r[3] = {{0, 40}, {0, 2147483000}, {1, -2147483000}};
    SDamageWrapper w(r, 3, INT_MAX);
    w.ModP(0, -200);
    EXPECT_EQ(w.Get(0), -40);
    w.ModP(0, 50);
    EXPECT_EQ(w.Get(0), -60);
    w.ModV(1, 10000);
    EXPECT_EQ(w.Get(1), 2147483647);
    w.ModP(2, 300);
    EXPECT_EQ(w.Get(2), -2147483647);
    EXPECT_EQ(w.Calc(), -60);
    w.Set(3, 5);
    w.ModV(-1, 5);
    EXPECT_EQ(w.Get(3), 0);
    w.ModHurtV(1);  // wraps to -2147483648, taken as -2147483647
    EXPECT_EQ(w.GetHurt(), -2147483647);
    EXPECT_EQ(SDamageWrapper(nullptr, 0, 0).Calc(), 0);
}

class CombatTest : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        if (HasFatalFailure()) return;
        SetPool(m_Wolf, 1000, 200);
    }
    static void SetPool(SNpc* npc, int32_t life, int32_t mana) {
        npc->SetCompoundAttr(0, compound_base_idx, life);
        npc->SetCompoundAttr(1, compound_base_idx, mana);
        npc->SetLife(life);
        npc->SetMana(mana);
    }
    // Applies a hit of the records through the intake, as the skill code does.
    void Hit(SNpc* victim, SNpc* attacker, std::initializer_list<SOutputDamageInfo> list, int zeroIsHit = 0) {
        SOutputDamageInfo r[kDamageRecordNum];
        int i = 0;
        for (const SOutputDamageInfo& d : list) r[i++] = d;
        int life = 0, mana = 0;
        victim->CalcDamage(attacker->GetIndex(), r, attacker->GetLevel(), life, mana, 0, 0, zeroIsHit, 0);
        victim->RecvDamage(attacker->GetIndex(), life, mana, 0, 0, 0, 0, 0, nullptr);
    }
};

TEST_F(CombatTest, HitsLowerLifeAndManaUnlessTheActorIsShielded) {
    TestPlayer& a = AddPlayer(m_Map, {1000, 1100, 0});
    Hit(m_Wolf, a.body, {{0, 100}, {1, 30}});
    EXPECT_EQ(m_Wolf->GetLife(), 900);
    EXPECT_EQ(m_Wolf->GetMana(), 170);

    m_Wolf->ForceNoDamage(1);
    Hit(m_Wolf, a.body, {{0, 100}});
    EXPECT_EQ(m_Wolf->GetLife(), 900);
    Hit(m_Wolf, a.body, {{0, -50}});  // healing still passes
    EXPECT_EQ(m_Wolf->GetLife(), 950);
    m_Wolf->ForceNoDamage(0);

    int life = 0, mana = 0;
    const SOutputDamageInfo big[kDamageRecordNum] = {{0, 2000000000}, {0, 2000000000}};
    m_Wolf->CalcDamage(a.body->GetIndex(), big, 1, life, mana, 0, 0, 0, 0);
    EXPECT_EQ(life, 2147483647);

    // A freed attacker slot changes nothing.
    SNpc* gone = Make(kWolf);
    const int32_t goneIndex = gone->GetIndex();
    Release(goneIndex);
    m_Wolf->RecvDamage(goneIndex, 100, 0, 0, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(m_Wolf->GetLife(), 950);

    // A killing hit on an actor that may not die leaves it alive at 0.
    m_Wolf->SetNoDamageApply(1);
    Hit(m_Wolf, a.body, {{0, 5000}});
    EXPECT_EQ(m_Wolf->GetLife(), 0);
    EXPECT_FALSE(m_Wolf->IsDead());
}

TEST_F(CombatTest, CombatLifeChangesHealThroughTheStatusHooks) {
    SetPool(m_Wolf, 1000, 100);
    m_Wolf->SetLife(50);
    m_Wolf->CombatModLifeV(200, nullptr, 0, 1, 0);
    EXPECT_EQ(m_Wolf->GetLife(), 250);
    m_Wolf->ComModLife(2, -10);  // 10 % of the maximum as damage
    EXPECT_EQ(m_Wolf->GetLife(), 150);
    m_Wolf->ComModMana(1, -40);
    EXPECT_EQ(m_Wolf->GetMana(), 60);
    m_Wolf->KillSelf(nullptr);
    const int32_t dead = m_Wolf->GetLife();
    m_Wolf->CombatModLifeV(200, nullptr, 0, 1, 0);
    EXPECT_EQ(m_Wolf->GetLife(), dead);
}

TEST_F(CombatTest, ADeathIsProcessedOnceAndRemovesTheNpc) {
    // The death script kills the actor again while its death is processed.
    ASSERT_TRUE(
        Run("function NpcEnv.DefDeathFunc(npc, killer)\n"
            "  Deaths[#Deaths + 1] = killer:GetTemplateId()\n"
            "  npc:KillSelf(nil)\n"
            "end\n"));
    EXPECT_EQ(m_Wolf->GetKillerNpc(), nullptr);
    m_Wolf->KillSelf(nullptr);
    EXPECT_EQ(Eval("#Deaths"), "1");
    EXPECT_EQ(Eval("Deaths[1]"), std::to_string(kWolf));  // itself as killer
    EXPECT_TRUE(m_Wolf->IsDead());
    EXPECT_FALSE(m_Wolf->IsDestroyPending()) << "it lies first";
    FinishDeaths({m_Wolf});
    EXPECT_TRUE(m_Wolf->IsDestroyPending());
    EXPECT_EQ(m_Wolf->GetLife(), 0);
    EXPECT_EQ(m_Wolf->GetKillerNpc(), nullptr);

    // A second death of the dead actor does nothing, life included.
    m_Wolf->SetLife(5);
    m_Wolf->ForceDead(m_Wolf->GetIndex(), 0, 0, 0, 0, 0);
    EXPECT_EQ(m_Wolf->GetLife(), 5);
    EXPECT_EQ(Eval("#Deaths"), "1");
    m_Set->TimeTrigger40FPS();
    m_Set->TimeTrigger40FPS();
    EXPECT_EQ(m_Set->GetCount(), 0);
}

TEST_F(CombatTest, ABodyStaysDeadUntilItsPlayerRevivesIt) {
    TestPlayer& p = AddPlayer(m_Map, {1000, 1100, 0});
    ASSERT_TRUE(
        Run("function NpcEnv.DefDeathFunc(npc, killer) Deaths[#Deaths + 1] = 1 end\n"
            "function NpcEnv.DefReviveFunc(npc) Revived = npc:GetTemplateId() end\n"));
    p.body->KillSelf(m_Wolf);
    EXPECT_TRUE(p.body->IsDead());
    EXPECT_FALSE(p.body->IsDestroyPending());
    EXPECT_EQ(Eval("#Deaths"), "0");  // gamers get no NPC death script
    p.body->ExcRevive(0);
    EXPECT_TRUE(p.body->IsDead());

    // An NPC revives with full pools and tells the players around.
    m_Wolf->SetDeathMode(0);
    m_Wolf->GetAction().ForceRevive();
    EXPECT_EQ(Eval("Revived"), std::to_string(kWolf));
    const size_t before = p.connection.sent.size();
    m_Wolf->SetLife(1);
    m_Wolf->ExcRevive(1);
    EXPECT_EQ(m_Wolf->GetLife(), 1000);
    ASSERT_EQ(p.connection.sent.size(), before + 1);
    EXPECT_EQ(p.connection.sent.back()[0], 68);
}

// The death processing beyond the dead actor: a boss's map records it, a player killed by a
// player counts in the statistics, followers die with their summoner.
TEST_F(CombatTest, ADeathReachesItsMapItsStatisticsAndItsFollowers) {
    TestPlayer& a = AddPlayer(m_Map, {1000, 1100, 0});
    TestPlayer& b = AddPlayer(m_Map, {1000, 1200, 0});
    // The sentry's template made a boss's (function bit 256).
    SGetNpcTemplateSet()->SetInt(int(kSentry) - 1, kNpcTaFunction, 256);
    SNpc* boss = Spawn(kSentry, m_Map, {1200, 1000, 0});
    ASSERT_NE(boss, nullptr);
    Hit(m_Wolf, a.body, {{0, 100000}});
    EXPECT_EQ(std::string(m_Map->GetBossName()), "") << "a plain monster is no boss";
    Hit(boss, a.body, {{0, 100000}});
    ASSERT_TRUE(boss->IsDead());
    EXPECT_EQ(std::string(m_Map->GetBossName()), "Sentry");

    SWorldStatisticMgr* stats = SGetWorldStatistic();
    ASSERT_NE(stats, nullptr);
    // The count of the victim's and the killer's professions' pair (the fourth counter of it).
    const uint32_t pair = kPvpCounters + 4 * (5 * b.body->GetProfession() + a.body->GetProfession()) + 3;
    const int64_t before = stats->GetCounter(pair);
    Hit(b.body, a.body, {{0, 100000}});
    ASSERT_TRUE(b.body->IsDead());
    EXPECT_EQ(stats->GetCounter(pair), before + 1);

    SNpc* summoner = Spawn(kWolf, m_Map, {1400, 1000, 0});
    SNpc* follower = summoner->SummonFollower(kWolf, 10, 100, 0, 0, 0, 1, 60, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(follower, nullptr);
    summoner->KillSelf(a.body);
    EXPECT_TRUE(follower->IsDead()) << "dismissed with its summoner";
}

TEST_F(CombatTest, KillOwnershipFollowsTheFirstPlayerAndHisTeam) {
    TestPlayer& a = AddPlayer(m_Map, {1000, 1100, 0});
    TestPlayer& b = AddPlayer(m_Map, {1000, 1200, 0});
    TestPlayer& mate = AddPlayer(m_Map, {1000, 1300, 0});
    SDeathPunisher& belong = m_Wolf->GetDeathPunisher();
    Hit(m_Wolf, a.body, {{0, 1}});
    EXPECT_EQ(belong.GetBelongId(), a.body->GetId());
    EXPECT_EQ(belong.GetBelongTime(), 60);  // npc_drop_persist_time of the sample
    Hit(m_Wolf, b.body, {{0, 1}});
    EXPECT_EQ(belong.GetBelongId(), a.body->GetId());  // another player is ignored
    a.body->SetUnaryAttr(npc_unary_teamid, 3);
    mate.body->SetUnaryAttr(npc_unary_teamid, 3);
    Hit(m_Wolf, mate.body, {{0, 1}});
    EXPECT_EQ(belong.GetBelongId(), mate.body->GetId());  // a team mate takes it over
    for (int s = 0; s < 59; ++s) belong.Active();
    EXPECT_EQ(belong.GetBelongId(), mate.body->GetId());
    belong.Active();
    EXPECT_EQ(belong.GetBelongIdx(), -1);
    Hit(m_Wolf, b.body, {{0, 1}});
    EXPECT_EQ(belong.GetBelongId(), b.body->GetId());  // free again: the next hit takes it

    // No owner for a death-mode actor; a dialog character keeps none either.
    SNpc* tame = Spawn(kWolf, m_Map, {1500, 1500, 0});
    tame->SetDeathMode(1);
    SetPool(tame, 100, 0);
    Hit(tame, a.body, {{0, 1}});
    EXPECT_EQ(tame->GetDeathPunisher().GetBelongIdx(), -1);
    // An owner who leaves the map loses the kill.
    b.body->SetMapZone(-1, -1);
    belong.ChkBelong();
    EXPECT_EQ(belong.GetBelongIdx(), -1);
}

TEST_F(CombatTest, FourDropsFillTheFourQuartersOfTheFan) {
    SDeathPunisher& drop = m_Wolf->GetDeathPunisher();
    constexpr int32_t kSpan = 21845;
    drop.SetDropObjPosRange(0, kSpan, 999);
    m_Wolf->Turn(0, 0, 1, 1, 0);
    for (int round = 0; round < 2; ++round) {
        for (int32_t quarter = 0; quarter < 4; ++quarter) {
            SLogicVectorBase spot;
            ASSERT_TRUE(drop.FindPlaceToPlaceObj(spot, nullptr, 0));
            const int32_t dx = spot.x - m_Wolf->GetPosX(), dy = spot.y - m_Wolf->GetPosY();
            const int64_t d2 = int64_t(dx) * dx + int64_t(dy) * dy;
            EXPECT_GE(d2, 198LL * 198) << quarter;  // at least 200 away, less the rounding of the tables
            const int64_t far =
                361 + m_Wolf->GetCollideR();  // below 360 plus the body; the recorded 999 is not used
            EXPECT_LT(d2, far * far) << quarter;
            const int32_t low = kSpan * quarter / 4 - kSpan / 8;
            int32_t angle = g_MathUtility.RotByZAxis(dx, dy);
            if (angle > 65535 / 2) angle -= 65536;
            constexpr int32_t kSlack = 60;  // a unit of position 200 out is about 52 units of angle
            EXPECT_GE(angle, low - kSlack) << quarter;
            EXPECT_LT(angle, low + kSpan / 4 + kSlack) << quarter;
        }
    }
}

TEST_F(CombatTest, ASceneObjectKeepsItsOwnerWithoutCountdown) {
    TestPlayer& a = AddPlayer(m_Map, {1000, 1100, 0});
    m_Wolf->SetType(npc_type_sceneobj);
    Hit(m_Wolf, a.body, {{0, 1}});
    EXPECT_EQ(m_Wolf->GetDeathPunisher().GetBelongId(), a.body->GetId());
    for (int s = 0; s < 100; ++s) m_Wolf->GetDeathPunisher().Active();
    EXPECT_EQ(m_Wolf->GetDeathPunisher().GetBelongId(), a.body->GetId());
}

TEST_F(CombatTest, TheOwnerGainsTheKillExperience) {
    TestPlayer& a = AddPlayer(m_Map, {1000, 1100, 0});
    const int64_t expected =
        SNpcNumeric::KillExpCalc(m_Wolf->GetLevel(), a.body->GetLevel(), m_Wolf->GetKillExp());
    Hit(m_Wolf, a.body, {{0, 5000}});
    EXPECT_TRUE(m_Wolf->IsDead());
    EXPECT_EQ(a.player->GetExp().GetExp(), expected);
}

TEST_F(CombatTest, DamageFormulasKeepTheirFloors) {
    SNpcCfg* cfg = SGetNpcCfg();
    ASSERT_NE(cfg, nullptr);
    cfg->SetInt(kNpcCommonVar, kNpcDmgCalParamMin, 100);
    cfg->SetInt(kNpcCommonVar, kNpcDmgCalParamA, 1000);
    SNpc* target = Spawn(kWolf, m_Map, {1100, 1000, 0});
    for (uint32_t end = 0; end < 2; ++end) m_Wolf->SetRangeAttr(0, end, compound_base_idx, 50);
    target->SetCompoundAttr(12, compound_base_idx, 500);
    const SNpcNumeric& n = m_Wolf->GetNumeric();
    const int64_t floor = m_Wolf->GetCalcLevel();
    struct Case {
        int64_t got, want;
        const char* why;
    } cases[] = {
        {n.GetPhyMagDamageTo(0, target, 1, 0, 100, 100), floor, "defence above the attack: the level floor"},
        {n.GetPhyMagDamageTo(0, target, 1, 0, 50, 100), floor / 2, "the floor scaled by p x q"},
        {n.GetPhyMagDamageTo(0, target, 0, 10, 100, 100), -60, "not hostile: healing of attack + extra"},
        {n.GetPhyMagDamageTo(0, nullptr, 1, 0, 100, 100), 0, "no target"},
        {n.GetElemDamageTo(target, 1, 0, 5, 100, 100), 0, "no element attack"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.why;
    // A resist far above the attack still leaves 1 + extra.
    m_Wolf->SetCompoundAttr(20, compound_base_idx, 10);
    target->SetCompoundAttr(21, compound_base_idx, 100000);
    EXPECT_EQ(n.GetElemDamageTo(target, 1, 0, 5, 100, 100), 6);
    EXPECT_EQ(n.GetElemDamageTo(target, 0, 0, 5, 100, 100), -10);
    EXPECT_EQ(m_Wolf->GetMaxElemDmgType(), 1);  // the sample wolf's fire
    m_Wolf->SetCompoundAttr(20, compound_base_idx, 1000000);
    EXPECT_EQ(m_Wolf->GetMaxElemDmgType(), 0);
    EXPECT_EQ(m_Wolf->GetAttackElemDmgType(), 0);  // NPCs carry no element bit
    EXPECT_EQ(m_Wolf->GetAttackDmgType(), 7);
}

TEST_F(CombatTest, MinistunLinesClampAndRecover) {
    m_Wolf->SetCompoundAttr(8, compound_base_idx, 100);
    m_Wolf->SetMinistunLine(20);
    m_Wolf->ModMinistunLV(-30);
    EXPECT_EQ(m_Wolf->GetMinistunLine(0), 0);
    m_Wolf->SetMinistunLine(90);
    m_Wolf->ModMinistunLV(50);
    EXPECT_EQ(m_Wolf->GetMinistunLine(0), 100);
    m_Wolf->ModMinistunLP(-25);
    EXPECT_EQ(m_Wolf->GetMinistunLinePercent(), 75);
    m_Wolf->SetMinistunLinePercent(150);  // no cap at 100 %
    EXPECT_EQ(m_Wolf->GetMinistunLine(0), 150);
    EXPECT_EQ(m_Wolf->GetMinistunLinePercent(), 100);
    EXPECT_EQ(m_Wolf->GetMinistunLinePByType(7), 0);
    // A maximum of 0 reads 0 % and takes no change.
    m_Wolf->SetCompoundAttr(9, compound_base_idx, 0);
    m_Wolf->SetPhyMinistunLine(0);
    EXPECT_EQ(m_Wolf->GetPhyMinistunLinePercent(), 0);
    m_Wolf->ModPhyMinistunLV(10);
    EXPECT_EQ(m_Wolf->GetMinistunLine(1), 0);
    m_Wolf->EnableMinsitunL(npc_ministun_magic, 1);
    EXPECT_TRUE(m_Wolf->IsMinistunTypeEnabled(npc_ministun_magic));
    EXPECT_FALSE(m_Wolf->IsMinistunTypeEnabled(3));

    // Recovery type 1, 3 s: refilled once after a ministun, not again without a new one.
    SNpc* guard = Spawn(kGuard, m_Map, {1200, 1200, 0});
    guard->SetCompoundAttr(8, compound_base_idx, 100);
    guard->SetMinistunLine(100);
    const uint32_t t0 = SGetMilliSecondes();
    guard->RecvMinistun(m_Wolf->GetIndex(), 60);
    const uint32_t t1 = SGetMilliSecondes();
    guard->ChkMinistunRecovery(t0 + 3000);
    EXPECT_EQ(guard->GetMinistunLine(0), 40);
    guard->ChkMinistunRecovery(t1 + 3001);
    EXPECT_EQ(guard->GetMinistunLine(0), 100);
    guard->SetMinistunLine(10);
    guard->ChkMinistunRecovery(t1 + 9000);
    EXPECT_EQ(guard->GetMinistunLine(0), 10);

    // A dead actor's lines take no change, but a percentage still sets them.
    m_Wolf->KillSelf(nullptr);
    m_Wolf->ModMinistunLV(-10);
    EXPECT_EQ(m_Wolf->GetMinistunLine(0), 150);
    m_Wolf->SetMinistunLinePercent(10);
    EXPECT_EQ(m_Wolf->GetMinistunLine(0), 10);
}

TEST_F(CombatTest, LockedRecoveryAndTheSpecialLinesPerMille) {
    SNpc* sentry = Spawn(kSentry, m_Map, {1200, 1200, 0});
    ASSERT_NE(sentry, nullptr);
    for (uint32_t c : {8u, 9u, 10u}) sentry->SetCompoundAttr(c, compound_base_idx, 1000);
    sentry->SetMinistunLine(0);
    sentry->LockMinistunRecovery();
    sentry->LockMinistunRecovery();
    sentry->UnlockMinistunRecovery();
    EXPECT_EQ(sentry->GetMinistunLine(0), 0);
    sentry->UnlockMinistunRecovery();
    EXPECT_EQ(sentry->GetMinistunLine(0), 1000);

    // 100 and 50 per mille of the maximum are added each second, up to the maximum.
    sentry->SetPhyMinistunLine(0);
    sentry->SetMagMinistunLine(0);
    sentry->ChkSpecialMinistunRecovery();
    EXPECT_EQ(sentry->GetMinistunLine(1), 100);
    EXPECT_EQ(sentry->GetMinistunLine(2), 50);
    sentry->ChkSpecialMinistunRecovery();
    EXPECT_EQ(sentry->GetMinistunLine(1), 200);
    EXPECT_EQ(sentry->GetMinistunLine(2), 100);
    sentry->SetPhyMinistunLine(950);
    sentry->ChkSpecialMinistunRecovery();
    EXPECT_EQ(sentry->GetMinistunLine(1), 1000);

    TestPlayer& p = AddPlayer(m_Map, {1000, 1100, 0});
    EXPECT_EQ(p.body->GetMinistunDmgP(), 100);
    EXPECT_EQ(p.body->GetMinistunLRecType(), 1);
}

}  // namespace
