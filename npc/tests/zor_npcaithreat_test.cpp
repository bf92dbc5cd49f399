// The AI's threat operations: what adds threat, the damage hooks, a summoned creature asking
// its owner's list, passing threat to friendly AIs (bounded when their callbacks pass it on),
// the statistics sample, and the anger meter with its callbacks and state flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "npc/tests/zor_npcthreatworld.h"
#include "npc/zor_npcai.h"
#include "skill/zor_skill.h"

namespace {

using threattest::kWolf;
using threattest::NpcThreatWorld;
using Lines = std::vector<std::string>;

// Bit of the state flag attribute that is set when the anger fills and cleared only when it is
// empty again, so it can still be set at half anger.
constexpr int32_t kAngerFullFlag = 512;

// Two wolves with an AI stand 300 apart: m_Me owns the threat list and anger under test, m_Foe is
// the usual source of threat. Passing 0 as the second argument of Wolf makes an actor without an
// AI.
class NpcAIThreatTest : public NpcThreatWorld {
protected:
    void SetUp() override {
        NpcThreatWorld::SetUp();
        if (HasFatalFailure()) return;
        m_Me = Wolf({1000, 1000, 0});
        m_Foe = Wolf({1300, 1000, 0});
        ASSERT_NE(m_Me, nullptr);
        ASSERT_NE(m_Foe, nullptr);
        // Discards the calls raised while the wolves were made, so each test starts with an empty
        // record.
        TakeCalls();
    }
    SNpcAI& AI(SNpc* npc) { return npc->GetAICtrl(); }
    SNpcAI& Me() { return m_Me->GetAICtrl(); }
    // Makes an object a script global.
    static void Global(const char* name, void* object, const char* type) {
        // The object is pushed with its script type name, and SetGlobal then stores the pushed
        // value under the name. A failed ASSERT leaves only this helper; the calling test goes on.
        IScriptEnv* env = SGetScriptEnv();
        ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{object, type}));
        ASSERT_TRUE(env->SetGlobal(name));
    }
    void Publish(const char* name, SNpc* npc) { Global(name, &npc->GetAICtrl(), "SNpcAI"); }
    static bool AngerFlag(SNpc* npc) {
        return (npc->GetUnaryAttr(npc_unary_stateflag) & kAngerFullFlag) != 0;
    }

    SNpc* m_Me = nullptr;
    SNpc* m_Foe = nullptr;
};

// A threat of -1 means the actor is not on the list. The refused cases must come before the
// "added" one, because they share one list and expect it to be still empty.
TEST_F(NpcAIThreatTest, ThreatIsAddedOnlyFromAnotherActorToAnAI) {
    SNpc* plain = Wolf({1400, 1000, 0}, 0);
    const struct {
        const char* name;
        SNpcAI* ai;
        SNpc* from;
        int amount;
        int threat;
    } cases[] = {
        {"no source", &Me(), nullptr, 10, -1},  {"amount 0", &Me(), m_Foe, 0, -1},
        {"the own actor", &Me(), m_Me, 10, -1}, {"an actor without an AI", &AI(plain), m_Foe, 10, -1},
        {"added", &Me(), m_Foe, 10, 10},
    };
    for (const auto& c : cases) {
        c.ai->ContriThreat(c.from, c.amount);
        // With no source the query falls back to m_Foe, since asking for null gives -1 whatever
        // the list holds and would prove nothing.
        EXPECT_EQ(c.ai->GetNpcThreat(c.from != nullptr ? c.from : m_Foe), c.threat) << c.name;
    }
    EXPECT_EQ(Me().GetNpcThreat(nullptr), -1);
    EXPECT_EQ(Me().GetMostThreat(), m_Foe);
    // Clearing needs an AI as well.
    AI(plain).SetAIType(0);
    Me().ClearNpcThreat(m_Foe);
    EXPECT_EQ(Me().GetMostThreat(), nullptr);
    Me().ContriThreat(m_Foe, 5);
    // The type is taken away only around the clearing call and restored before the query, so the 5
    // that is read back shows that the clearing itself was refused.
    Me().SetAIType(0);
    Me().ClearAllThreat();
    Me().SetAIType(1);
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), 5) << "nothing cleared without an AI";
    Me().ClearAllThreat();
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), -1);
    // A connected list takes the threat instead, and the own list is emptied.
    Me().ContriThreat(m_Foe, 5);
    // This list lives on the test's stack and the AI is given only its address, so it has to be
    // disconnected before the test body ends.
    SNpcThreat shared;
    Me().ConnectThreat(&shared);
    Me().ContriThreat(m_Foe, 7);
    EXPECT_EQ(shared.GetNpcThreat(m_Me->GetIndex(), m_Foe->GetIndex()), 7);
    // The result is 7 and not 12: the 5 from the own list is not carried over. After
    // disconnecting, the query gives -1, so the shared 7 is not copied back either.
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), 7);
    Me().ConnectThreat(nullptr);
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), -1);
}

// The source's statuses filter the threat it causes (kind 1), then the own statuses the threat
// received (kind 0).
TEST_F(NpcAIThreatTest, TheStatusesOfBothSidesFilterTheThreat) {
    // The two kinds change the value differently so that their order shows: 10 is doubled to 20
    // and then cut to 15, giving 25 with the 10 already held. The other order would give (10 - 5)
    // * 2 = 10 and a total of 20.
    ASSERT_TRUE(Run(R"(
        StatusEnv = StatusEnv or {}
        Filters = {}
        function StatusEnv:OnFilter(templateId, status, kind, value, parameter)
            Filters[#Filters + 1] = kind .. ":" .. value
            if kind == 1 then return value * 2 end
            return value - 5
        end
    )"));
    Me().ContriThreat(m_Foe, 10);
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), 10) << "no statuses: unchanged";
    ASSERT_NE(Add(m_Foe, m_Foe, statustest::kEcho), 0u);
    ASSERT_NE(Add(m_Me, m_Me, statustest::kEcho), 0u);
    // Empties the record after the statuses are added, so it holds only the filter calls of the
    // next contribution.
    Run("Filters = {}");
    Me().ContriThreat(m_Foe, 10);
    EXPECT_EQ(Me().GetNpcThreat(m_Foe), 25);
    EXPECT_EQ(Eval("table.concat(Filters, ' ')"), "1:10 0:20");
}

// Anger from damage is life damage times the factor plus the addend: 100 * 2 + 5 = 205, and mana
// damage alone gives 0 * 2 + 5 = 5. Without any damage not even the addend is applied. Threat
// counts life damage only, so 3 mana and 100 life through the 150% skill give 150.
TEST_F(NpcAIThreatTest, DamageAddsThreatAndAngerAndTellsTheScript) {
    SSkill skill;
    skill.ModTheatScale(150);  // a skill's threat: 150% of the life damage
    // The limit is far above the 205 a case can reach, so clamping never affects the expected
    // anger.
    Me().SetAngerUpLimit(0, 100000);
    Me().SetAngeContrParam(2, 5);
    const std::string foe = Id(m_Foe);
    const struct {
        const char* name;
        int mana, life;
        SSkill* skill;
        uint32_t cfgs;
        unsigned autoThreat;
        bool owner;  // the owner's hook, which leaves the anger alone
        int threat, anger;
        Lines calls;
    } cases[] = {
        {"life damage", 0, 100, nullptr, 0, 1, false, 100, 205, {"OnReciveDamage " + foe + " 0 100"}},
        {"through the skill's threat",
         3,
         100,
         &skill,
         0,
         1,
         false,
         150,
         205,
         {"OnReciveDamage " + foe + " 3 100"}},
        {"mana alone adds the addend",
         40,
         0,
         nullptr,
         0,
         1,
         false,
         -1,
         5,
         {"OnReciveDamage " + foe + " 40 0"}},
        {"no damage", 0, 0, nullptr, 0, 1, false, -1, 0, {}},
        {"no anger from damage",
         0,
         100,
         nullptr,
         kAICfgNoDamageAnger,
         1,
         false,
         100,
         0,
         {"OnReciveDamage " + foe + " 0 100"}},
        {"automatic threat off", 0, 100, nullptr, 0, 0, false, -1, 205, {"OnReciveDamage " + foe + " 0 100"}},
        {"the owner's damage", 1, 100, &skill, 0, 1, true, 150, 0, {"OnOwnerRecvDamage " + foe + " 1 100"}},
    };
    for (const auto& c : cases) {
        Me().ClearAllThreat();
        Me().SetAnger(0);
        // The first argument selects the bit and the second gives its value, so a case with 0
        // clears what an earlier case set.
        Me().SetAICfgs(kAICfgNoDamageAnger, c.cfgs);
        Me().EnableAutoThreat(c.autoThreat);
        // Must follow the resets: bringing the anger back to 0 can itself raise OnAngerEmpty,
        // which would end up in this case's calls.
        TakeCalls();
        if (c.owner)
            Me().OnOwnerRecvDamage(m_Foe->GetIndex(), c.mana, c.life, c.skill);
        else
            Me().OnReciveDamage(m_Foe->GetIndex(), c.mana, c.life, c.skill);
        EXPECT_EQ(Me().GetNpcThreat(m_Foe), c.threat) << c.name;
        EXPECT_EQ(Me().GetAnger(), c.anger) << c.name;
        EXPECT_EQ(TakeCalls(), c.calls) << c.name;
    }
    // An attacker that is no actor, and an actor without an AI, change nothing.
    Me().ClearAllThreat();
    Me().OnReciveDamage(-1, 0, 100, nullptr);
    Me().SetAIType(0);
    Me().OnReciveDamage(m_Foe->GetIndex(), 0, 100, nullptr);
    Me().SetAIType(1);
    EXPECT_EQ(Me().GetMostThreat(), nullptr);
    EXPECT_EQ(TakeCalls(), Lines{});
}

// A summoned creature with follower flag bit 0 asks its owner's list first; for the threat
// of one actor it asks only the owner.
TEST_F(NpcAIThreatTest, ASummonedCreatureAsksItsOwnersListFirst) {
    // The sixth argument holds the follower flags: 1 here, 0 for the second creature below.
    const int32_t index = m_Me->SummonFollower(kWolf, 5, {1100, 1000, 0}, 0, ~0u, 1, 0, 0, 0);
    SNpc* pet = g_NpcStore.GetNpc(index);
    ASSERT_NE(pet, nullptr);
    ASSERT_EQ(pet->GetOwner(), m_Me);
    AI(pet).SetAIType(1);
    SNpc* other = Wolf({1500, 1000, 0});
    // This goes into the creature's own list, not the owner's. The queries for a target fall back
    // to it while the owner's list names nobody, but the query for one actor's threat has no such
    // fallback and gives -1.
    AI(pet).ContriThreat(m_Foe, 30);
    EXPECT_EQ(AI(pet).GetMostThreat(), m_Foe) << "the owner's list is empty: its own answers";
    EXPECT_EQ(AI(pet).GetThreatNpcRand(), m_Foe);
    EXPECT_EQ(AI(pet).GetNpcThreat(m_Foe), -1) << "the owner holds no threat on it";
    Me().ContriThreat(other, 10);
    Me().ContriThreat(m_Foe, 5);
    const struct {
        int rank;
        SNpc* npc;
    } ranks[] = {{0, other}, {1, m_Foe}, {2, nullptr}};
    // Ranks count from 0 at the highest threat, here 10 and then 5, and a rank past the end of the
    // list gives null.
    for (const auto& r : ranks) EXPECT_EQ(AI(pet).GetThreatNpcRank(r.rank), r.npc) << r.rank;
    // The owner's 5 is returned, not the 30 the creature holds itself.
    EXPECT_EQ(AI(pet).GetNpcThreat(m_Foe), 5);
    EXPECT_EQ(AI(pet).GetNpcThreat(other), 10);
    // A creature without the flag keeps to its own list.
    const int32_t plainIndex = m_Me->SummonFollower(kWolf, 5, {1100, 1100, 0}, 0, ~0u, 0, 0, 0, 0);
    SNpc* plain = g_NpcStore.GetNpc(plainIndex);
    ASSERT_NE(plain, nullptr);
    AI(plain).SetAIType(1);
    AI(plain).ContriThreat(m_Foe, 1);
    EXPECT_EQ(AI(plain).GetMostThreat(), m_Foe);
    EXPECT_EQ(AI(plain).GetNpcThreat(m_Foe), 1);
}

// The sender stands at x 1000 and shares within 1000. The foe at 300 and the near wolf at 500
// receive; the far one is 1500 away, the enemy is of another camp and the plain one has no AI.
TEST_F(NpcAIThreatTest, ThreatPassesToFriendlyAIsAround) {
    SNpc* target = Wolf({900, 1000, 0});
    target->SetCamp(2);
    SNpc* near = Wolf({1500, 1000, 0});
    SNpc* far = Wolf({2500, 1000, 0});
    SNpc* enemy = Wolf({1200, 1200, 0});
    enemy->SetCamp(3);
    SNpc* plain = Wolf({1100, 1100, 0}, 0);
    Me().ContriThreat(target, 70);
    TakeCalls();
    const std::string head = "OnRecvThreat " + Id(m_Me) + " " + Id(target) + " ";
    // An amount of -1 stands for the sender's own threat on the target, here 70.
    Me().BrdcstNpcThreat(target, -1, 1000);
    EXPECT_EQ(TakeCalls(), (Lines{head + "70", head + "70"})) << "the foe and the near friend";
    for (SNpc* npc : {m_Foe, near}) EXPECT_EQ(AI(npc).GetNpcThreat(target), 70);
    for (SNpc* npc : {far, enemy}) EXPECT_EQ(AI(npc).GetNpcThreat(target), -1);
    // The AI type is given only after the broadcast, to read the list: nothing was added while the
    // actor had no AI.
    AI(plain).SetAIType(1);
    EXPECT_EQ(AI(plain).GetNpcThreat(target), -1);
    // A target without an AI is not broadcast.
    SNpc* body = Wolf({800, 1000, 0}, 0);
    Me().ContriThreat(body, 10);
    Me().BrdcstNpcThreat(body, -1, 1000);
    Me().BrdcstNpcThreat(nullptr, 10, 1000);
    EXPECT_EQ(TakeCalls(), Lines{});
    EXPECT_EQ(AI(near).GetNpcThreat(body), -1);
    // One receiver: the amount given, or the sender's own threat for -1; an AI-less one is skipped.
    Me().BrdNpcThreat(far, target, 30);
    Me().BrdNpcThreat(far, target, -1);
    AI(plain).SetAIType(0);
    Me().BrdNpcThreat(plain, target, 30);
    EXPECT_EQ(TakeCalls(), (Lines{head + "30", head + "70"}));
    // Shares add up: the given 30 plus the sender's own 70.
    EXPECT_EQ(AI(far).GetNpcThreat(target), 100);
    // Without automatic threat the receiver is told but adds nothing.
    AI(far).EnableAutoThreat(0);
    Me().BrdNpcThreat(far, target, 30);
    EXPECT_EQ(AI(far).GetNpcThreat(target), 100);
    EXPECT_EQ(TakeCalls(), Lines{head + "30"});
}

// Two AIs that hand every share back in their callbacks: the threat is added at every
// receive, but only three receives deep raise the callback, so the exchange ends.
TEST_F(NpcAIThreatTest, ThreatPassedOnInsideAShareEndsAFewLevelsDeep) {
    SNpc* target = Wolf({900, 1000, 0});
    Publish("MeAI", m_Me);
    Publish("FoeAI", m_Foe);
    Global("Me", m_Me, "SNpc");
    // The callback runs for the receiver, so it picks the receiver's AI by ID and sends the same
    // amount back to whoever sent it.
    ASSERT_TRUE(Run(R"(
        Calls = {}
        NpcAi = {OnRecvThreat = function(self, aiType, npc, from, target, amount)
            Calls[#Calls + 1] = npc:GetID()
            local ai = npc:GetID() == Me:GetID() and MeAI or FoeAI
            ai:BrdNpcThreat(from, target, amount)
        end}
    )"));
    Me().ContriThreat(target, 1);
    AI(m_Foe).ContriThreat(target, 1);
    // Me receives 10 and holds 11 (callback 1), the foe goes to 11 (callback 2), Me to 21
    // (callback 3), and the foe to 21 with no callback, which ends the chain.
    AI(m_Foe).BrdNpcThreat(m_Me, target, 10);
    EXPECT_EQ(Eval("#Calls"), "3");
    EXPECT_EQ(Me().GetNpcThreat(target), 21) << "received twice";
    EXPECT_EQ(AI(m_Foe).GetNpcThreat(target), 21) << "received twice, the last without a callback";
}

// The reported increase is the one of the last sample, not a live value: the 5 added later stays
// out of it until the next interval is over.
TEST_F(NpcAIThreatTest, TheStatisticsSampleTheTotalsIncrease) {
    Me().ContriThreat(m_Foe, 40);
    Me().SetThreatStscSwitch(1, 1000);
    Me().ProcessThreat();
    EXPECT_EQ(Me().GetThreatInc(), 40) << "the first sample comes at the next think";
    Me().ContriThreat(m_Foe, 5);
    Me().ProcessThreat();
    EXPECT_EQ(Me().GetThreatInc(), 40) << "the interval has not passed";
    Me().SetThreatStscSwitch(1, 0);
    EXPECT_EQ(Me().GetThreatInc(), 0) << "a zero interval switches off";
    // The list still holds 45, so a sample taken by this think would show up in the next check.
    Me().ProcessThreat();
    EXPECT_EQ(Me().GetThreatInc(), 0);
}

TEST_F(NpcAIThreatTest, AngerStaysWithinItsLimitAndReportsFullAndEmptyOnce) {
    Me().SetAngerUpLimit(0, 200);
    EXPECT_EQ(Me().GetAngerUpLimit(3), 200);
    EXPECT_EQ(Me().GetAngerUpLimit(7), 0);
    // The order of the steps matters, as each starts from the anger the one before left. A
    // callback comes only on reaching the limit or 0, not on staying there, and the flag outlasts
    // the drop to 100 until 0 is reached.
    const struct {
        const char* name;
        int set;
        int anger, percent;
        bool flag;
        Lines calls;
    } steps[] = {
        {"above the limit: full", 300, 200, 100, true, {"OnAngerFull"}},
        {"the same call again", 300, 200, 100, true, {}},
        {"still clamped to the same", 250, 200, 100, true, {}},
        {"half way", 100, 100, 50, true, {}},
        {"below 0: empty", -10, 0, 0, false, {"OnAngerEmpty"}},
        {"at 0 again", 0, 0, 0, false, {}},
        {"saturated sum", 2147483647, 200, 100, true, {"OnAngerFull"}},
    };
    for (const auto& s : steps) {
        Me().SetAnger(s.set);
        EXPECT_EQ(Me().GetAnger(), s.anger) << s.name;
        EXPECT_EQ(Me().GetAngerPercent(), s.percent) << s.name;
        EXPECT_EQ(AngerFlag(m_Me), s.flag) << s.name;
        EXPECT_EQ(TakeCalls(), s.calls) << s.name;
    }
    Me().SetAnger(0);
    Me().ModAngerByP(30);
    EXPECT_EQ(Me().GetAnger(), 60) << "30% of the limit";
    // 60 plus this amount exceeds the 32-bit range; a wrapped sum would be negative and be clamped
    // to 0 instead of 200.
    Me().ModAnger(2147483647);
    EXPECT_EQ(Me().GetAnger(), 200) << "the sum saturates before clamping";
    Me().ModAnger(-500);
    EXPECT_EQ(Me().GetAnger(), 0);
    TakeCalls();
    // A limit of 0 makes the percentage 0; reaching 0 from above then is both empty and full.
    Me().SetAnger(50);
    Me().SetAngerUpLimit(0, 0);
    EXPECT_EQ(Me().GetAngerPercent(), 0);
    Me().SetAnger(10);
    // The 10 is cut to the limit of 0, which is the empty and the full value at once; empty is
    // reported before full.
    EXPECT_EQ(TakeCalls(), (Lines{"OnAngerEmpty", "OnAngerFull"}));
    // The configuration switches read the other way round from their bits.
    const struct {
        // Pointers to members let one loop check both pairs of setter and getter against the bit
        // each pair controls.
        void (SNpcAI::*set)(int);
        int (SNpcAI::*is)() const;
        uint32_t bit;
    } switches[] = {{&SNpcAI::SetAngerAutoContr, &SNpcAI::IsAngerAutoContr, kAICfgNoDamageAnger},
                    {&SNpcAI::SetAngerAutoDecay, &SNpcAI::IsAngerAutoDecay, kAICfgNoAngerDecay}};
    for (const auto& s : switches) {
        (Me().*s.set)(0);
        EXPECT_EQ((Me().*s.is)(), 0);
        EXPECT_NE(Me().GetAICfgs() & s.bit, 0u);
        (Me().*s.set)(5);
        // Any nonzero argument counts as on, so 5 is read back as 1.
        EXPECT_EQ((Me().*s.is)(), 1);
        EXPECT_EQ(Me().GetAICfgs() & s.bit, 0u);
    }
}

// Checks the script bindings with the same rules as above: 20 of a limit of 50 is 40 percent.
TEST_F(NpcAIThreatTest, ScriptsReachThreatAndAngerThroughTheBoundMethods) {
    Publish("MeAI", m_Me);
    Global("Foe", m_Foe, "SNpc");
    ASSERT_TRUE(Run("MeAI:SetAngerUpLimit(0, 50) MeAI:ModAnger(20) MeAI:ContriThreat(Foe, 12)"));
    EXPECT_EQ(Eval("MeAI:GetAnger() .. ' ' .. MeAI:GetAngerPercent() .. ' ' .. MeAI:GetNpcThreat(Foe)"),
              "20 40 12");
    // Compares IDs, so the check does not depend on both script values being the same object.
    EXPECT_EQ(Eval("MeAI:GetMostThreat():GetID() == Foe:GetID()"), "true");
    EXPECT_EQ(Eval("MeAI:GetThreatNpcRank() ~= nil"), "true") << "rank defaults to 0";
    ASSERT_TRUE(Run("MeAI:ClearAllThreat()"));
    // With the list empty, the null actor reaches the script as nil.
    EXPECT_EQ(Eval("MeAI:GetMostThreat()"), "nil");
}

}  // namespace
