// The motion set: the act tables parsed from the writer's files (version 1 and 2 alike), the
// common move records, corrupt files read only as far as they parse, the sample's files, and
// a loaded set's collision shapes held and given back across a live update.
#include "npc/zor_npcmotionset.h"

#include <gtest/gtest.h>

#include "nav/zor_dcollision.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "tools/navgen/zor_navfilewriter.h"
#include "zor_motionwriter.h"

namespace {

using namespace motiontest;

// Act names and groups of the tests: the sample's acts, and groups up to id 6.
const char* const kActs[] = {"none",  "stand", "run",   "attack1", "cast",
                             "shoot", "hurt",  "death", "jump",    "heal"};
// The position in the list is the group id. The last name exists to give the files a group with id
// 6, one past the ids the motion set keeps.
const char* const kGroups[] = {"default", "weapon", "jumpy", "g3", "g4", "g5", "g6"};

// Gives the id the loaded name table gives, because WriteAniFiles writes the names in this order
// and none is repeated. A name outside the list, such as "fly", gives kNpcNoAct.
SNpcClientAction Act(const char* name) {
    for (SNpcClientAction i = 0; i < sizeof(kActs) / sizeof(kActs[0]); ++i) {
        if (std::string(kActs[i]) == name) return i;
    }
    return kNpcNoAct;
}

void WriteAniFiles() {
    std::vector<std::vector<std::string>> names = {{"ani_name"}, {"1"}},
                                          groups = {{"action_group_name"}, {"1"}};
    for (const char* n : kActs) names.push_back({n});
    for (const char* g : kGroups) groups.push_back({g});
    zortest::WriteFile("./settings/npc/res/aniname.txt", cfgtest::Tab(names));
    zortest::WriteFile("./settings/npc/res/anigroup.txt", cfgtest::Tab(groups));
}

// A file of every case the reader must tell apart.
SMotionFileDesc EdgeFile(uint32_t version) {
    SActDesc stand = MakeAct("stand", 5);
    SActDesc attack = MakeAct("attack1", 30);
    // The lengths of the keys are added without their signs, 300 + 150 + 60. With the sign of -150
    // the sum would be 210, below the 500 an act must exceed to count as moving.
    attack.trans = {Trans(1, 300, 0, 0), Trans(2, 0, -150, 0), Trans(3, 0, 0, 60)};  // 510 units in all
    attack.hits = {Hit(4, 8, 2, 2000, 1000, 4000), Hit(10, 12, 1, 5)};
    attack.tail = {0};
    SActDesc walk = MakeAct("run", 10);
    // Exactly on the threshold, which shows that the sum has to be greater than 500 and not equal
    // to it.
    walk.trans = {Trans(0, 250, 0, 0), Trans(1, 250, 0, 0)};  // 500: not a moving act
    walk.ctrl = {Ctrl(2, motion_cond_never, 0, motion_ctrl_movetype, 2)};
    SActDesc loop = MakeAct("hurt", 8);
    // This act has no translation keys at all; it counts as moving through the loop speed of 20.
    loop.ctrl = {Ctrl(6, motion_cond_always, 0, motion_ctrl_loop, 3, 20)};
    // The first entry gives done frame 7 and free frame 4. The second one is there to show that
    // further entries are stepped over without changing either.
    loop.tail = {7 | 4u << 16, 99};
    // A pair of 0 frames marks the act as absent in its group. The 9-frame pair of the same act
    // later in the group must not bring it back.
    SActDesc noAttack = MakeAct("attack1", 0);
    SActDesc lateAttack = MakeAct("attack1", 9);
    SActDesc unknownAct = MakeAct("fly", 3);
    SActDesc jump = MakeAct("jump", 12);
    jump.tail = {0 | 5u << 16};
    SActDesc heal = MakeAct("heal", 6);
    SMotionFileDesc f;
    f.version = version;
    // The order matters: the unknown group and group 6 stand before "jumpy", so its acts are found
    // only if the reader steps over both correctly. In the same way "heal" follows "jump" to show
    // that the end of a detail is found.
    f.groups = {{"default", {stand, attack, walk, loop}, {}},
                {"weapon", {noAttack, unknownAct, lateAttack}, {}},
                {"nosuchgroup", {heal}, {}},
                {"g6", {heal}, {}},
                {"jumpy", {jump, heal}, {}}};
    return f;
}

class MotionSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name files must exist before the set loads, and the motion files refer to acts and
        // groups by these names.
        WriteAniFiles();
        m_Ani.Reset(new SNpcAniCfgSet);
        m_Ani->Preload();
        ASSERT_TRUE(m_Ani->Reload(nullptr));
    }
    // A set of one figure read from the bytes (copied to a buffer of exactly their size).
    SSmtPtr<SNpcMotionSet> Parse(const std::vector<uint8_t>& bytes) {
        SSmtPtr<SNpcMotionSet> set(new SNpcMotionSet);
        // Figures are numbered from 1, so this set answers for figure 1 and not for 0 or 2.
        set->ResetFigures(1);
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size() + 1]);
        // The data pointer of an empty vector may be null, which memcpy does not accept even for a
        // length of 0.
        if (!bytes.empty()) memcpy(exact.get(), bytes.data(), bytes.size());
        set->ReadMotionSet(*set->GetFigure(1), exact.get(), uint32_t(bytes.size()), *m_Ani.Get());
        return set;
    }

    zortest::SSampleTree m_Dir{{}, zortest::SSampleTree::kOpen};
    SSmtPtr<SNpcAniCfgSet> m_Ani;
};

TEST_F(MotionSetTest, EdgeListOfBothVersions) {
    // Both versions go through the same table of expectations, so a difference in how either is
    // read shows up with the version in the message.
    for (uint32_t version : {1u, 2u}) {
        SSmtPtr<SNpcMotionSet> set = Parse(SWriteMotionFile(EdgeFile(version)));
        struct Case {
            const char* what;
            const char* act;
            int group;
            int frames;  // -1: no record
            uint8_t ef;
        };
        const Case cases[] = {
            {"an act of group 0 serves every group", "stand", 0, 5, 0},
            {"the same from group 5", "stand", 5, 5, 0},
            {"a group of 6 or more counts as 0", "stand", 9, 5, 0},
            {"keys moving 510 units", "attack1", 0, 30, kMotionEfMoves},
            {"keys moving 500 units", "run", 0, 10, 0},
            {"a loop moves", "hurt", 0, 8, kMotionEfMoves},
            {"absent in its group despite group 0", "attack1", 1, -1, 0},
            {"absent stays absent after a later pair", "attack1", 1, -1, 0},
            {"an unknown group is passed over", "heal", 0, -1, 0},
            {"the groups after it are read", "jump", 2, 12, 0},
            {"the pair after a 28-byte detail", "heal", 2, 6, 0},
            {"group 6 is passed over", "heal", 6, -1, 0},
        };
        for (const Case& c : cases) {
            // A missing record gives null, which the comparison below turns into -1. That keeps it
            // apart from a record of 0 frames.
            const SMotionData* d = set->GetNpcActData(1, Act(c.act), c.group);
            EXPECT_EQ(d != nullptr ? d->frameCount : -1, c.frames) << c.what << " v" << version;
            // The flag is asked for with group 0 where the table says 9, so the fallback for large
            // groups is tested on the record look-up alone.
            EXPECT_EQ(set->GetNpcActEFFlag(1, Act(c.act), c.group == 9 ? 0 : c.group), c.ef)
                << c.what << " v" << version;
        }
        const SMotionData* attack = set->GetNpcActData(1, Act("attack1"), 0);
        ASSERT_NE(attack, nullptr);
        ASSERT_EQ(attack->hits.size(), 2u);
        const SMotionSkillDmgKeyFrame& away = attack->hits[0];
        // The file's 2000, 1000 and 4000 come back as 100, 50 and 10. These are the values divided
        // by 20, 20 and 20 * 20, which fits frames of 50 ms: speeds per second become speeds per
        // frame.
        EXPECT_EQ(away.GetI32(SMotionSkillDmgKeyFrame::kReactValue), 100) << "fly distance per frame";
        EXPECT_EQ(away.GetI32(SMotionSkillDmgKeyFrame::kFlyHeight), 50);
        EXPECT_EQ(away.GetI32(SMotionSkillDmgKeyFrame::kGravity), 10);
        // The hit frame lies midway between the key's first and last frame: 4 and 8 give 6.
        EXPECT_EQ(away.HitFrame(), 6);
        EXPECT_EQ(attack->hits[1].GetU8(SMotionSkillDmgKeyFrame::kReactValue), 0)
            << "a hurt value of 2+ is 0";
        // The part of the key that lies beyond the version 1 size has to read as zero whichever
        // version the file has, so no leftover memory shows through.
        for (uint32_t b = kMotionDmgKeyV1Size; b < kMotionDmgKeySize; ++b) EXPECT_EQ(away.bytes[b], 0) << b;
        EXPECT_EQ(attack->doneFrame, 29) << "done frame 0: the last frame";
        const SMotionData* jump = set->GetNpcActData(1, Act("jump"), 2);
        ASSERT_NE(jump, nullptr);
        // The tail entry 0 | 5 << 16 leaves the done frame open, so it becomes the last of the 12
        // frames, while the free frame 5 is taken as written.
        EXPECT_EQ(jump->doneFrame, 11);
        EXPECT_EQ(jump->freeFrame, 5);
        const SMotionData* hurt = set->GetNpcActData(1, Act("hurt"), 0);
        ASSERT_NE(hurt, nullptr);
        EXPECT_EQ(hurt->doneFrame, 7);
        EXPECT_EQ(hurt->freeFrame, 4);
        ASSERT_EQ(hurt->ctrl.size(), 1u);
        EXPECT_EQ(hurt->ctrl[0].loopSpeed[0], 20);
    }
    // The bytes of a version-2 detail without keys and one tail entry.
    SActDesc bare = MakeAct("jump", 12);
    bare.tail = {0 | 5u << 16};
    // Pins the size the tests of cut files count with. If the writer's layout changes, this fails
    // first and explains the others.
    EXPECT_EQ(SWriteMotionDetail(bare, 2).size(), 28u);
}

TEST_F(MotionSetTest, LookUpsOutOfRange) {
    SSmtPtr<SNpcMotionSet> set = Parse(SWriteMotionFile(EdgeFile(2)));
    // The act table holds 256 ids, so 256 is the first one outside it.
    EXPECT_EQ(set->GetNpcActData(1, 256, 0), nullptr);
    EXPECT_EQ(set->GetNpcActData(0, Act("stand"), 0), nullptr);
    EXPECT_EQ(set->GetNpcActData(2, Act("stand"), 0), nullptr);
    EXPECT_EQ(set->GetNpcActEFFlag(1, 256, 0), 0);
    // A missing shape is -1 and not 0, because 0 is a valid shape handle.
    EXPECT_EQ(set->GetNpcActBarrier(0, 1, 0), -1);
    EXPECT_EQ(set->GetNpcActBarrier(1, 256, 0), -1);
    EXPECT_EQ(set->GetNpcActBarrier(1, 1, 0), -1) << "no collision file";
}

TEST_F(MotionSetTest, CorruptFilesReadOnlyWhatParses) {
    // Another version: the pairs leave records of 0 frames, so no act is found.
    SMotionFileDesc other = EdgeFile(2);
    // The writer still produces a whole file; just the version number is unknown to the reader.
    other.version = 3;
    SSmtPtr<SNpcMotionSet> set = Parse(SWriteMotionFile(other));
    for (const char* act : {"stand", "attack1", "run", "hurt"})
        EXPECT_EQ(set->GetNpcActData(1, Act(act), 0), nullptr);

    // Cut anywhere: what lies wholly before the cut is read, nothing past it.
    const std::vector<uint8_t> whole = SWriteMotionFile(EdgeFile(2));
    // Runs through every length from 0 to the whole file, so the cut falls inside each header, key
    // and tail once. The 0 also covers an empty buffer.
    for (size_t n = 0; n <= whole.size(); ++n) {
        SSmtPtr<SNpcMotionSet> cut = Parse(std::vector<uint8_t>(whole.begin(), whole.begin() + long(n)));
        const SMotionData* stand = cut->GetNpcActData(1, Act("stand"), 0);
        // stand is the first pair: 8 + 68 + 68 bytes of headers and its 28-byte detail.
        if (n >= 8 + 68 + 68 + 28) {
            // From 172 bytes on the first act is complete and has to be found. Between 152 and 171
            // its 8-byte head is there and the act may be found; below 152 it must not be.
            ASSERT_NE(stand, nullptr) << n;
        } else if (stand != nullptr) {
            EXPECT_GE(n, 8u + 68 + 68 + 8) << "the header is read once it is there";
        }
    }

    // Counts beyond the bytes: a key count and a declared size that no file could hold.
    struct Case {
        const char* what;
        std::function<void(SMotionFileDesc&)> spoil;
        bool jumpRead;  // whether the later groups are still read
    };
    // What survives depends on where the damage sits. A count that is too large is noticed once
    // the bytes run out, after the real groups were read. The oversized act lies in the group
    // before "jumpy", so everything behind it is lost.
    const Case cases[] = {
        {"group count beyond the groups", [](SMotionFileDesc& f) { f.groupCount = 1000; }, true},
        {"pair count beyond the pairs", [](SMotionFileDesc& f) { f.groups.back().pairCount = 99; }, true},
        {"declared size past the end",
         [](SMotionFileDesc& f) { f.groups[2].acts[0].declaredSize = 0x7FFFFFF0; }, false},
        {"no groups", [](SMotionFileDesc& f) { f.groupCount = 0; }, false},
    };
    for (const Case& c : cases) {
        SMotionFileDesc f = EdgeFile(2);
        c.spoil(f);
        SSmtPtr<SNpcMotionSet> s = Parse(SWriteMotionFile(f));
        EXPECT_EQ(s->GetNpcActData(1, Act("jump"), 2) != nullptr, c.jumpRead) << c.what;
    }
    std::vector<uint8_t> huge = SWriteMotionFile(EdgeFile(2));
    // The first act's translation count (after the headers and its 8-byte head) claims 2^32 - 1 keys.
    const size_t countAt = 8 + 68 + 68 + 8;
    // Byte 152 is where the count starts. A reader that trusted it would run far past the buffer,
    // and multiplying it by a key size in 32 bits would wrap around.
    for (size_t i = 0; i < 4; ++i) huge[countAt + i] = 0xFF;
    SSmtPtr<SNpcMotionSet> s = Parse(huge);
    const SMotionData* stand = s->GetNpcActData(1, Act("stand"), 0);
    ASSERT_NE(stand, nullptr) << "the header before the shortage is kept";
    // The act keeps the frame count from its head but gets no keys, not even a part of them.
    EXPECT_TRUE(stand->trans.empty());
}

TEST_F(MotionSetTest, CommonMoveRecords) {
    SActDesc first = MakeAct("ripple", 40);
    first.trans = {Trans(0, 40, 0, 0)};
    // A repeated name takes no index, so "broken" gets 1 and "line" gets 2. The frame count of 7
    // shows which of the two records was kept.
    SActDesc again = MakeAct("ripple", 7);
    SActDesc bad = MakeAct("broken", 5);
    bad.declaredSize = 2;  // parses all the same: the reader goes by what it parsed
    SActDesc line = MakeAct("line", 20);
    SMotionFileDesc f;
    f.groups = {{"common", {first, again, bad, line}, {}}};
    const std::vector<uint8_t> bytes = SWriteMotionFile(f);
    SSmtPtr<SNpcMotionSet> set(new SNpcMotionSet);
    // Needs no animation names: common records are found by the name in the file and numbered in
    // the order they are read.
    set->ReadComMotion(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(set->ComMoveDataName2Idx("ripple"), 0);
    EXPECT_EQ(set->ComMoveDataName2Idx("broken"), 1);
    EXPECT_EQ(set->ComMoveDataName2Idx("line"), 2);
    EXPECT_EQ(set->ComMoveDataName2Idx(""), -1);
    EXPECT_EQ(set->ComMoveDataName2Idx(nullptr), -1);
    ASSERT_NE(set->GetComMoveData(0), nullptr);
    EXPECT_EQ(set->GetComMoveData(0)->frameCount, 40) << "the first of two records of one name";
    EXPECT_EQ(set->GetComMoveData(3), nullptr);
    EXPECT_EQ(set->GetComMoveData(-1), nullptr);
    // A count the bytes cannot hold, and a file too short for its first header.
    std::vector<uint8_t> lying = bytes;
    // Bytes 72 to 75 are the last four of the group's header and hold its pair count, lowest byte
    // first. The two writes turn it into 0x7F0000FF, far more pairs than the file has.
    lying[72] = 0xFF;
    lying[75] = 0x7F;
    set->ReadComMotion(lying.data(), uint32_t(lying.size()));
    // The four real pairs come before the shortage, so all of their records are still there.
    EXPECT_EQ(set->ComMoveDataName2Idx("line"), 2);
    // The headers of the file and the group take 8 + 68 = 76 bytes, so 75 is one short. The read
    // also drops the records of the call before, which is why index 0 is empty afterwards.
    set->ReadComMotion(bytes.data(), 75);
    EXPECT_EQ(set->GetComMoveData(0), nullptr);
}

TEST_F(MotionSetTest, SampleFilesAreTheWritersOwn) {
    struct Case {
        const char* file;
        SMotionFileDesc desc;
    };
    for (const Case& c : {Case{"human.sct", SampleHuman()}, Case{"wolf.sct", SampleWolf()},
                          Case{"moveline.sct", SampleMoveLine()}, Case{"mount.sct", SampleMount()}}) {
        const std::vector<uint8_t> want = SWriteMotionFile(c.desc);
        // Compares byte for byte, so a change to the writer or to a sample description fails here
        // until the stored sample files are written anew.
        EXPECT_EQ(zortest::ReadFile(zortest::SourcePath(std::string("sample/settings/npc/motion/") + c.file)),
                  std::string(want.begin(), want.end()))
            << c.file;
    }
}

// A manager holding the animation names and the motion set, built from the working directory's
// files, as the process-wide manager; released with the object.
class LoadedCfgs {
public:
    LoadedCfgs() : m_Mgr(SCreateLogicCfgMgr()) {
        // The motion files are parsed against the animation names, so the manager needs both
        // tables. Nothing is read here; the tests call LoadAll once the files are in place.
        m_Mgr->RegCfg("Anicfgs", &g_AniCfgCreator, kCfgLoadFirstPass);
        m_Mgr->RegCfg("MotionCfg", &SNpcMotionSet::m_Creator, kCfgLoadFirstPass);
        g_CfgMgr = m_Mgr;
    }
    ~LoadedCfgs() {
        // Unloading comes before the global is cleared, so code that runs during the unload still
        // finds the manager through it. The manager itself is released last.
        m_Mgr->UnloadAll();
        g_CfgMgr = nullptr;
        m_Mgr->Release();
    }
    // A copy would unload and release the same manager a second time.
    LoadedCfgs(const LoadedCfgs&) = delete;
    LoadedCfgs& operator=(const LoadedCfgs&) = delete;
    ILogicCfgMgr* operator->() const { return m_Mgr; }

private:
    ILogicCfgMgr* m_Mgr;
};

class MotionFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Collision shapes live in a table shared by the whole process. Shapes left by another
        // test would change the hold counts checked below.
        SDTNavMesh::ClearDCollision();
        WriteAniFiles();
        const std::vector<uint8_t> human = SWriteMotionFile(SampleHuman());
        zortest::WriteFile("./settings/npc/motion/human.sct", std::string(human.begin(), human.end()));
        const std::vector<uint8_t> lines = SWriteMotionFile(SampleMoveLine());
        zortest::WriteFile("./settings/npc/motion/moveline.sct", std::string(lines.begin(), lines.end()));
        SNavShapeDesc shape;
        shape.name = "stance";
        shape.layerFlags = {1};
        shape.layerBricks = {{{0, 0, 0}}};
        SNavShapeFileDesc dnav;
        // Two acts share one shape, which lets the tests tell holds counted per act from holds
        // counted per shape.
        dnav.pairs = {{"stand", "stance"}, {"run", "stance"}};
        dnav.shapes = {shape};
        const std::vector<uint8_t> shapes = SWriteShapeFile(dnav);
        zortest::WriteFile("./settings/obstacle/human.dnav", std::string(shapes.begin(), shapes.end()));
        // Figure 1 has files, 2 has none, 3 no name.
        zortest::WriteFile("./settings/npc/npcfigures.txt", cfgtest::Tab({{"npc_figure_id", "npc_figure_res"},
                                                                          {"1", "1"},
                                                                          {"1", "human"},
                                                                          {"2", "ghost"},
                                                                          {"3", ""}}));
    }
    // The LoadedCfgs object is local to the test body, so its sets have given back their shapes
    // before the table is cleared.
    void TearDown() override { SDTNavMesh::ClearDCollision(); }

    zortest::SSampleTree m_Dir{{}, zortest::SSampleTree::kOpen};
};

TEST_F(MotionFilesTest, LoadsFiguresShapesAndMoveLines) {
    LoadedCfgs cfgs;
    ASSERT_EQ(cfgs->LoadAll(), 1);
    SSmtPtr<ILogicCfgReader> reader(cfgs->AquireCfgReader("MotionCfg"));
    // The cast gives null if something other than a motion set is registered under this name.
    const auto* set = dynamic_cast<const SNpcMotionSet*>(reader->GetCfg());
    ASSERT_NE(set, nullptr);
    // The count follows the rows of the table: figures 2 and 3 are included although they have no
    // motion file.
    EXPECT_EQ(set->GetFigureCount(), 3u);
    const SMotionData* heavy = set->GetNpcActData(1, Act("attack1"), 1);
    ASSERT_NE(heavy, nullptr);
    EXPECT_EQ(heavy->frameCount, 12) << "the armed attack";
    EXPECT_EQ(set->GetNpcActData(1, Act("run"), 1), nullptr) << "no armed run";
    EXPECT_NE(set->GetNpcActData(1, Act("run"), 0), nullptr);
    // Figure 2 names a file that was never written. The load still succeeds and the figure simply
    // has no acts.
    EXPECT_EQ(set->GetNpcActData(2, Act("stand"), 0), nullptr);
    const int32_t stance = set->GetNpcActBarrier(1, Act("stand"), 0);
    ASSERT_GE(stance, 0);
    EXPECT_EQ(set->GetNpcActBarrier(1, Act("run"), 0), stance);
    EXPECT_EQ(set->GetNpcActBarrier(1, Act("jump"), 0), -1);
    EXPECT_EQ(SDTNavMesh::GetDCollisionHolds(uint32_t(stance)), 2u) << "one hold per act";
    EXPECT_EQ(set->ComMoveDataName2Idx("rise"), 1);
    ASSERT_NE(set->GetComMoveData(1), nullptr);
    EXPECT_EQ(set->GetComMoveData(1)->trans.size(), 20u);
}

TEST_F(MotionFilesTest, FigureTableWithoutRowsLoadsEmpty) {
    zortest::WriteFile("./settings/npc/npcfigures.txt",
                       cfgtest::Tab({{"npc_figure_id", "npc_figure_res"}, {"1", "1"}}));
    LoadedCfgs cfgs;
    ASSERT_EQ(cfgs->LoadAll(), 1);
    SSmtPtr<ILogicCfgReader> reader(cfgs->AquireCfgReader("MotionCfg"));
    const auto* set = dynamic_cast<const SNpcMotionSet*>(reader->GetCfg());
    ASSERT_NE(set, nullptr);
    // The motion files from SetUp are still on disk, so the empty results below come from the
    // table without rows and not from missing files.
    EXPECT_EQ(set->GetFigureCount(), 0u);
    EXPECT_EQ(set->GetComMoveData(0), nullptr) << "the common file is not read then";
}

TEST_F(MotionFilesTest, LiveUpdateFreesTheOldSetOnceEveryReaderHasTheNew) {
    LoadedCfgs cfgs;
    ASSERT_EQ(cfgs->LoadAll(), 1);
    // Two readers stand for two cores, which take over a new set at different moments.
    SSmtPtr<ILogicCfgReader> core1(cfgs->AquireCfgReader("MotionCfg"));
    SSmtPtr<ILogicCfgReader> core2(cfgs->AquireCfgReader("MotionCfg"));
    // A bare pointer that keeps nothing alive. After the update has ended it must not be followed;
    // until then it serves to tell the old set from the new one.
    const ILogicCfg* old = core1->GetCfg();
    const int32_t stance = dynamic_cast<const SNpcMotionSet*>(old)->GetNpcActBarrier(1, Act("stand"), 0);
    ASSERT_GE(stance, 0);

    SSmtPtr<ILogicCfgWriter> writer(cfgs->AquireCfgWriter("MotionCfg"));
    writer->PreUpdate();
    // Builds the new set beside the old one. With two acts on the shape in both sets, the count
    // goes from 2 to 4.
    ASSERT_TRUE(writer->BeginUpdate());
    EXPECT_EQ(SDTNavMesh::GetDCollisionHolds(uint32_t(stance)), 4u) << "both sets hold the shape";
    // Moves this one reader to the new set; the other keeps returning the old one until its own
    // DoUpdate.
    core1->DoUpdate();
    EXPECT_NE(core1->GetCfg(), old);
    EXPECT_EQ(dynamic_cast<const SNpcMotionSet*>(core1->GetCfg())->GetNpcActBarrier(1, Act("stand"), 0),
              stance)
        << "the shape loaded before keeps its handle";
    EXPECT_FALSE(writer->CanFinish()) << "the second core still reads the old set";
    core2->DoUpdate();
    EXPECT_TRUE(writer->CanFinish());
    // Ending the update releases the old set and its two holds, which takes the count from 4 back
    // to 2. It comes after CanFinish has turned true, when no reader uses the old set.
    EXPECT_TRUE(writer->EndUpdate());
    // The old set gave back its own holds only: the new one's keep the shape.
    EXPECT_EQ(SDTNavMesh::GetDCollisionHolds(uint32_t(stance)), 2u);
    // Had the old set removed the shape outright instead of giving back its holds, the new set's
    // handle would lead nowhere.
    EXPECT_NE(SDTNavMesh::GetDCollision(uint32_t(stance)), nullptr);
}

}  // namespace
