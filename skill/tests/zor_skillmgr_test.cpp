// The skill module: its start over the preload script, the pool's refusals, the ring of describe
// skills, template questions, the attacked accounting, the requests of family 17 with their bad
// input, and the hit-key edits that publish an edited motion set instead of writing the one the
// cores read.
#include "skill/zor_skillmgr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/zor_logiccfg.h"
#include "npc/zor_npcmotionset.h"
#include "skill/zor_skill.h"
#include "zor_skilllistworld.h"

namespace {

using namespace skilltest;

// Runs a started skill manager inside the skill list world and checks what it does to the player's
// body, skill list and published motion set. Client requests are built as raw bytes by Req, go
// through Send into ProcessClientMsg, and are judged by the body's current cast or direction
// afterwards; the other tests call the manager directly. The world must stand before the manager
// starts and must outlive it. The script tests at the end reuse this fixture and reach the same
// list through script expressions.
class SkillMgrTest : public SkillListWorld {
protected:
    // The continuous cast's attack (4, act 70) has no motion record on the bodies' figure: a
    // cancelled cast has nothing left to play.
    SkillMgrTest() { SetCell("settings/skill/skilltemplate.txt", int(kConti), "skill_attr_castacion", "4"); }
    void SetUp() override {
        SkillListWorld::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check the start would go on over a half-built world.
        if (HasFatalFailure()) return;
        // The script has to lie at its path before Init, which starts over it.
        ASSERT_TRUE(zortest::WriteFile(SSkillMgr::kPreloadScript, zortest::ReadFile(zortest::SourcePath(
                                                                      "sample/scripts/skill/preload.lua"))));
        ASSERT_TRUE(m_Mgr.Init());
    }
    // Reverse order of SetUp: the manager is released while the world it was started in still
    // exists.
    void TearDown() override {
        m_Mgr.Unit();
        SkillListWorld::TearDown();
    }
    // A wolf of another camp in Slash's reach, the target of the casts.
    SNpc* Wolf() {
        SNpc* wolf = Make(11);
        // A fatal assertion needs a void function, so this records the failure and returns null;
        // callers must assert on the result before using it.
        EXPECT_NE(wolf, nullptr);
        if (wolf == nullptr) return nullptr;
        Place(wolf, m_Map, {200, 100, 0});
        wolf->SetCamp(1);
        // The caster's mana is filled here as well, so a test that calls Wolf need not do it
        // before casting.
        Body().SetMana(1000);
        return wolf;
    }
    // A request of family 17.
    static std::string Req(uint8_t op, uint16_t skill, int32_t p1, uint32_t p2) {
        // Layout of the 33 bytes: family at 0, operation at 1, skill id at 2, first parameter at
        // 4, second at 8, the rest zero. Operation 1 casts (p1 of -2 is a direction cast), 2 and 4
        // turn, 3 cancels.
        std::string m(33, '\0');
        m[0] = 17;
        m[1] = char(op);
        memcpy(&m[2], &skill, 2);
        memcpy(&m[4], &p1, 4);
        memcpy(&m[8], &p2, 4);
        return m;
    }
    // Passes the string's real size, so a shortened request reaches the length check as it is.
    void Send(const std::string& m) {
        m_Mgr.ProcessClientMsg(Player().GetIndex(), reinterpret_cast<const unsigned char*>(m.data()),
                               int(m.size()));
    }

    SSkillMgr m_Mgr;
};

TEST_F(SkillMgrTest, ThePoolRefusesBadStatusesAndIds) {
    struct Case {
        unsigned id;
        int status;
        bool made;
    };
    // Three refusals with one bad value each: a status of 3, id 0, and the id just past the last
    // template row. The last case shows that the same skill is made with a good status.
    for (const Case& c : {Case{kSlash, 3, false}, Case{0, 1, false}, Case{kTemplateRows + 1, 1, false},
                          Case{kSlash, 1, true}}) {
        SSkill* s = SSkillMgr::CreateSkill(c.id, c.status);
        EXPECT_EQ(s != nullptr, c.made) << c.id << " " << c.status;
        // In the refused cases s is null, so the loop too depends on null being accepted here.
        SSkillMgr::DestorySkill(s);
    }
    SSkillMgr::DestorySkill(nullptr);
}

TEST_F(SkillMgrTest, TheThirtyThirdDescribeSkillReusesTheFirst) {
    EXPECT_EQ(m_Mgr.GetDescSkill(0), nullptr);
    SSkill* first = m_Mgr.GetDescSkill(kSlash);
    ASSERT_NE(first, nullptr);
    // The first call and these kDescSkillNum - 1 calls go round the ring once, wherever it began,
    // so none of them may return first and the next one must. A pointer from GetDescSkill
    // therefore keeps its skill only until the ring comes round.
    for (int i = 1; i < SSkillMgr::kDescSkillNum; ++i) EXPECT_NE(m_Mgr.GetDescSkill(kVolley), first) << i;
    EXPECT_EQ(m_Mgr.GetDescSkill(kQuake), first);
    EXPECT_EQ(first->GetSkillId(), kQuake) << "initialised for its new id";
    EXPECT_EQ(first->GetStatus(), skill_status_usable);
    // A skill not yet learned costs what its level 1 asks.
    EXPECT_EQ(m_Mgr.GetSkillLearnExp(kSlash), first->GetLvUpCostExp(1));
    EXPECT_EQ(m_Mgr.GetSkillLearnExp(0), 0);
}

TEST_F(SkillMgrTest, TemplateQuestions) {
    EXPECT_TRUE(SSkillMgr::IsSameSubSkill(7, 7)) << "also without rows";
    EXPECT_TRUE(SSkillMgr::IsSameSubSkill(5000, 5000));
    EXPECT_EQ(SSkillMgr::GetSkillInitStatus(kSlash), skill_status_usable);
    // An id without a template still gets a status, and a different one from Slash.
    EXPECT_EQ(SSkillMgr::GetSkillInitStatus(0), skill_status_active);
    EXPECT_TRUE(SSkillMgr::IsCate(kLimited, kLimitCate));
    EXPECT_FALSE(SSkillMgr::IsCate(kSlash, kLimitCate));
    // An unknown skill belongs to no category, not even to category 0, which a lookup defaulting
    // to zero would match.
    EXPECT_FALSE(SSkillMgr::IsCate(0, 0));
}

TEST_F(SkillMgrTest, AnActorIsRecordedOnceUntilTheEnd) {
    struct Step {
        int index, value;
    };
    // Five calls leave two entries in order of arrival: the second 5 is dropped and the first
    // value 1 stays, while -1 and 1 << 30 are no valid actor indices.
    for (const Step& s : {Step{5, 1}, Step{5, 2}, Step{-1, 3}, Step{1 << 30, 4}, Step{7, 5}})
        m_Mgr.AddAttacked(s.index, s.value);
    ASSERT_EQ(m_Mgr.GetAttacked().size(), 2u);
    EXPECT_EQ(m_Mgr.GetAttacked()[0].index, 5);
    EXPECT_EQ(m_Mgr.GetAttacked()[0].value, 1);
    EXPECT_EQ(m_Mgr.GetAttacked()[1].index, 7);
    m_Mgr.EndCalcAttacked();
    EXPECT_TRUE(m_Mgr.GetAttacked().empty());
    // Actor 5 can be recorded again with a new value, so the end must forget who was seen as well
    // as empty the list.
    m_Mgr.AddAttacked(5, 9);
    ASSERT_EQ(m_Mgr.GetAttacked().size(), 1u);
    EXPECT_EQ(m_Mgr.GetAttacked()[0].value, 9);
}

TEST_F(SkillMgrTest, CastRequestsAndBadInput) {
    ASSERT_EQ(List().AddSkill(kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(kVolley, 2), 1);
    Body().SetMana(1000);
    Body().SetFightState(1, 1);
    const auto casting = [&] { return Body().GetAction().GetCurCastingSkill(); };
    struct Case {
        const char* what;
        std::string msg;
        uint32_t cast;
    };
    // One byte short of the 33 a request must have.
    std::string shortReq = Req(1, kSlash, -1, 12345);
    shortReq.pop_back();
    const Case cases[] = {
        {"operation 6", Req(6, kSlash, -1, 12345), 0},
        {"operation 0", Req(0, kSlash, -1, 12345), 0},
        {"another length", shortReq, 0},
        {"another family", std::string(1, char(18)) + Req(1, kSlash, -1, 12345).substr(1), 0},
        {"an unknown target id casts at -1, which is refused", Req(1, kSlash, -1, 12345), 0},
        {"a direction cast", Req(1, kVolley, -2, 0), kVolley},
    };
    for (const Case& c : cases) {
        // Every case starts from a standing body with Volley ready, so a cast seen afterwards
        // comes from this request and not from an earlier one.
        Body().GetAction().ForceStand();
        List().ClearCoolDown(kVolley);
        Send(c.msg);
        EXPECT_EQ(casting(), c.cast) << c.what;
    }
    // A body under server control takes no requests.
    Body().GetAction().ForceStand();
    List().ClearCoolDown(kVolley);
    Player().SvrCtrl(1);
    // The same request cast Volley in the table above; server control is the only thing that
    // differs.
    Send(Req(1, kVolley, -2, 0));
    EXPECT_EQ(casting(), 0u);
}

TEST_F(SkillMgrTest, TurnAndCancelRequestsSteerTheBodysCast) {
    SNpcAction& a = Body().GetAction();
    ASSERT_EQ(List().AddSkill(kSlash, 2), 1);
    ASSERT_EQ(List().AddSkill(kConti, 2), 1);
    SNpc* wolf = Wolf();
    ASSERT_NE(wolf, nullptr);
    // Takes the message by value and writes the point at byte 16, a part that Req leaves zero.
    const auto withPos = [](std::string m, const SLogicVectorBase& p) {
        memcpy(&m[16], &p, sizeof(p));
        return m;
    };
    Send(Req(2, 0, 9000, 5));
    EXPECT_NE(Body().GetDir(), 9000u) << "no cast, no turn";
    // ForceCastSkill reports success as 0, unlike AddSkill, where 1 is success.
    ASSERT_EQ(a.ForceCastSkill(kSlash, -1, wolf->GetIndex(), 0, 0), 0);
    Send(Req(2, 0, 9000, 5));
    EXPECT_EQ(Body().GetDir(), 9000u);
    // Operation 4 carries both a direction and a point. The body's own position gives no direction
    // to turn to, so the 12000 of the request replaces the 9000 set before.
    Send(withPos(Req(4, 0, 12000, 0), Body().GetPos()));
    EXPECT_EQ(Body().GetDir(), 12000u) << "a point at the body keeps the direction";
    Send(Req(3, 0, 0, 0));
    EXPECT_EQ(a.GetCurCastingSkill(), kSlash) << "only a continuous cast is cancelled";
    // Slash is still being cast, so the body must stand before the next cast is forced.
    a.ForceStand();
    ASSERT_EQ(a.ForceCastSkill(kConti, -1, wolf->GetIndex(), 0, 0), 0);
    Send(Req(3, 0, 0, 0));
    // The cancel does not end the cast by itself; the action has to be advanced. One step is
    // enough because the attack set in the constructor has no motion to play.
    a.Active(50);  // the cancelled cast plays out what is left of its act
    EXPECT_EQ(a.GetCurCastingSkill(), 0u);
}

TEST_F(SkillMgrTest, HitKeyEditsPublishAnEditedCopy) {
    // The sample's human figure: its act 3 has hit keys.
    const SNpcMotionSet* read = GetNpcMotionSet();
    ASSERT_NE(read, nullptr);
    const unsigned figure = 1, act = 3;
    const SMotionData* before = read->GetNpcActData(figure, act, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(before->hits.empty());
    // A copy, not a reference: an edit written in place would change a reference too, and the
    // comparison below would see nothing.
    const SMotionSkillDmgKeyFrame key = before->hits[0];
    const auto current = [] {
        SSmtPtr<ILogicCfgReader> r(g_CfgMgr->AquireCfgReader("MotionCfg"));
        return static_cast<const SNpcMotionSet*>(r->GetCfg());
    };

    // Out of range: nothing is published.
    m_Mgr.ModifySkillDmgParam("human", "attack1", int(before->hits.size()), 40, 30.0f, 15.0f);
    m_Mgr.ModifySkillDmgParam("nobody", "attack1", 0, 40, 30.0f, 15.0f);
    EXPECT_EQ(current(), read);

    // The last two arguments are the end and then the start: 30 gives 20.5, stored as end frame
    // 20, and 15 gives 10.5, stored as start frame 10.
    m_Mgr.ModifySkillDmgParam("human", "attack1", 0, 40, 30.0f, 15.0f);
    const SNpcMotionSet* edited = current();
    ASSERT_NE(edited, read) << "a new set is published";
    EXPECT_EQ(memcmp(read->GetNpcActData(figure, act, 0)->hits[0].bytes, key.bytes, sizeof key.bytes), 0)
        << "the set the cores read is untouched";
    const SMotionSkillDmgKeyFrame& now = edited->GetNpcActData(figure, act, 0)->hits[0];
    EXPECT_EQ(now.GetI32(SMotionSkillDmgKeyFrame::kStartFrame), 10);  // 15 x 2 / 3 + 0.5
    EXPECT_EQ(now.GetI32(SMotionSkillDmgKeyFrame::kEndFrame), 20);    // 30 x 2 / 3 + 0.5
    EXPECT_EQ(now.GetU16(SMotionSkillDmgKeyFrame::kAttackPause), 40);
    // The published set carries its list of edits, which is what lets a later set replay them.
    ASSERT_EQ(edited->GetHitEdits().size(), 1u);

    // The hurt-away of the quake's first hit (its second pushes back and keeps its values); the
    // new set replays the earlier edit too.
    const unsigned quake = 10;
    // Copied because the next two calls may replace the set that edited points to.
    const SMotionSkillDmgKeyFrame back = edited->GetNpcActData(figure, quake, 0)->hits[1];
    // The four values are stored as 200, 100, 20 and 30: here the first two are divided by 20, the
    // third by 400 and the last is kept.
    m_Mgr.ModifyActHurtawayParam("human", "quake", 0, 4000, 2000, 8000, 30);
    m_Mgr.ModifyActHurtawayParam("human", "quake", 1, 4000, 2000, 8000, 30);
    const SNpcMotionSet* again = current();
    const SMotionData* q = again->GetNpcActData(figure, quake, 0);
    EXPECT_EQ(q->hits[0].GetI32(SMotionSkillDmgKeyFrame::kReactValue), 200);
    EXPECT_EQ(q->hits[0].GetI32(SMotionSkillDmgKeyFrame::kFlyHeight), 100);
    EXPECT_EQ(q->hits[0].GetI32(SMotionSkillDmgKeyFrame::kGravity), 20);
    EXPECT_EQ(q->hits[0].GetI32(82), 30);
    EXPECT_EQ(memcmp(q->hits[1].bytes, back.bytes, sizeof back.bytes), 0) << "not a hurt-away hit";
    EXPECT_EQ(again->GetNpcActData(figure, act, 0)->hits[0].GetI32(SMotionSkillDmgKeyFrame::kStartFrame), 10);
}

}  // namespace

namespace {

using namespace skilltest;

// A suite of its own over the same started manager; it adds no state.
class SkillScriptTest : public SkillMgrTest {};

TEST_F(SkillScriptTest, ScriptsTeachAndChangeSkillsThroughTheList) {
    IScriptEnv* env = SGetScriptEnv();
    // The body is pushed as an SNpc object and becomes the global Body that the expressions use;
    // SetGlobal runs only if the push worked.
    ASSERT_TRUE(env->PushVal(SSCRIPTOBJARG{&Body(), "SNpc"}) && env->SetGlobal("Body"));
    struct Case {
        const char* expr;
        const char* value;
    };
    // The rows run in order on one list and results are compared as text. The second Teach gives 0
    // only because the first succeeded, and the later lookups of skill 2 need it learned.
    const Case cases[] = {
        {"SkillEnv.Teach(Body, 2)", "1"},
        {"SkillEnv.Teach(Body, 2)", "0"},  // already learned
        {"Body:GetSkillList():FindSkill(2):IsCooling()", "1"},
        {"Body:GetSkillList():FindSkill(4001)", "nil"},
        {"Body:GetSkillList():AddSkill(0, 2)", "0"},
        {"SkillMgr:IsSameSubSkill(7, 7)", "1"},
        {"SkillMgr:GetSkillInitStatus(1)", "2"},
        {"SkillMgr:GetDescSkill(3):GetSkillId()", "3"},
        {"Body:GetSkillList():GetCostTypeByID(2)", "1"},
        {"Body:GetSkillList():GetCostTypeByID(9)", "-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Eval(c.expr), c.value) << c.expr;
    // Skill 2 was cooling in the cases above, so the 0 below comes from ClearCoolDown. The extra
    // cooldown of 500 is kept apart from the running one and survives the clearing.
    ASSERT_TRUE(Run("Body:GetSkillList():ChgCDByID(2, 500); Body:GetSkillList():ClearCoolDown(2)"));
    EXPECT_EQ(List().FindSkill(2)->GetSyncAttr(skill_sync_extra_cooldown), 500);
    EXPECT_EQ(List().FindSkill(2)->IsCooling(), 0);
}

}  // namespace
