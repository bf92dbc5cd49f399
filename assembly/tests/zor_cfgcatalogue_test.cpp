/*
 * Tests the registration and loading of the configuration tables against the list in
 * assembly/tables.txt and against sample files. Some tests put a recording manager in g_CfgMgr and
 * compare what was registered, in which order and for which pass; others run the real manager over
 * a sample tree or over stub files in a temporary directory. The file tests of the table families
 * go through the global pak manager, so it is set before a family is registered. Both globals are
 * process-wide, and the tests that set them by hand clear them again.
 */
#include "assembly/zor_cfgcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assembly/zor_centercfglist.h"
#include "assembly/zor_worldcfglist.h"
#include "config/tests/zor_cfgmgrdouble.h"
#include "item/zor_itemcfgfamilies.h"
#include "itemlist/zor_buysellshopmgr.h"
#include "map/zor_mapcfgfamilies.h"
#include "npc/zor_npcanicfgset.h"
#include "pet/zor_powerdropmgr.h"
#include "player/zor_playerlvcfgmgr.h"
#include "runtime/zor_tabfile.h"
#include "task/zor_taskcfgfamilies.h"
#include "task/zor_taskrwditemmgr.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"

namespace {

using cfgtest::IsRegistered;
using zortest::SSampleTables;

// The steps of assembly/tables.txt in order: a fixed table as "name flag" (the load flag of its
// pass), a numbered family as "" (its members registered where it stands); the groups only
// gather steps. cores: each table's cores field by name.
struct STableList {
    std::vector<std::string> steps;
    std::vector<std::pair<std::string, std::string>> cores;
};

// Turns the list into comparable steps. Text after '#' is dropped and the rest is split at white
// space; in a table line field 0 is the name, field 1 the cores and field 2 the pass. A line "X w
// 1 ..." becomes the step "X 1" and the cores entry X, w.
STableList ReadTableList() {
    std::ifstream in(std::string(ZOR_SOURCE_DIR) + "/assembly/tables.txt");
    EXPECT_TRUE(in.good());
    STableList list;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::vector<std::string> f;
        for (std::string field; fields >> field;) f.push_back(field);
        if (f.empty() || f[0] == "group" || f[0] == "end") continue;
        if (f[0] == "family") {
            list.steps.push_back("");
            continue;
        }
        EXPECT_TRUE(f.size() == 8 || f.size() == 9) << line;
        // A short line has already failed the expectation above; skipping it keeps f[1] and f[2]
        // from being read out of range.
        if (f.size() < 3) continue;
        const uint32_t flag = f[2] == "1" ? kCfgLoadFirstPass : kCfgLoadSecondPass;
        list.steps.push_back(f[0] + " " + std::to_string(flag));
        list.cores.emplace_back(f[0], f[1]);
    }
    return list;
}

// A manager that only records what is registered, "name flag" in order, refusing a name
// twice as the real one does.
class SRecordingCfgMgr : public cfgtest::SCfgMgrDouble {
public:
    // The null tests come first because a std::string cannot be built from a null name. A repeated
    // name makes insert report false, so the call answers 0 and records nothing, which in turn
    // lets the registration under test report the failure.
    int RegCfg(const char* name, ILogicCfgCreator* creator, unsigned int flags) override {
        if (name == nullptr || creator == nullptr || !m_Names.insert(name).second) return 0;
        regs.push_back(std::string(name) + " " + std::to_string(flags));
        creators[name] = creator;
        return 1;
    }

    bool Has(const std::string& name) const { return m_Names.count(name) != 0; }

    std::vector<std::string> regs;
    std::map<std::string, ILogicCfgCreator*> creators;

private:
    std::set<std::string> m_Names;
};

// Registers the catalogue into the recorder and walks the result beside the list. The stub files
// only have to exist, since registration does not load them.
TEST(CfgCatalogueTest, RegistersEveryTableOnceInTheCatalogueOrder) {
    // One member file of each family that tests its files places the family in the order.
    zortest::STempDir dir(zortest::STempDir::kEnter);
    zortest::WriteFile("./paklist.txt", "");
    for (const char* f :
         {"map/spawn/1.txt", "map/trap/1.txt", "map/revive/1.txt", "map/area/1.txt", "item/buysell/1.txt",
          "item/compound/1.txt", "item/drop/dropitem1.txt", "item/drop/dropmoney1.txt",
          "item/compound/random1.txt", "item/inlayeffectcfg1.txt", "task/taskrewarditem1.txt",
          "npc/powerdrop1.txt", "map/instrwd/r1.txt", "task/rechargerank/1.txt"})
        zortest::WriteFile(std::string("./settings/") + f, "Id\r\n1\r\n");
    IPakfileMgr* paks = SCreatePakfileMgr();
    ASSERT_NE(paks->Init("./paklist.txt", 0, nullptr), 0);
    SSetGlobalPakfileMgr(paks);
    SRecordingCfgMgr recorder;
    // The recorder is a local object, so the global is cleared right after the call, before an
    // assertion can leave the test early and let the pointer dangle.
    g_CfgMgr = &recorder;
    EXPECT_EQ(SRegGlobalCfgs(), 1);
    g_CfgMgr = nullptr;
    SSetGlobalPakfileMgr(nullptr);
    paks->Uninit();
    paks->Release();

    // The fixed tables in the list's order with their passes; between them, a family's members
    // exactly where family lines stand, each family registering at least one.
    const STableList list = ReadTableList();
    // Two cursors: i runs over the list's steps, at over the recorded registrations. For steps A,
    // "", "", B and registrations A, x1, x2, y1, B the walk matches A, counts 2 families and 3
    // members, then matches B.
    size_t at = 0;
    for (size_t i = 0; i < list.steps.size();) {
        if (!list.steps[i].empty()) {
            ASSERT_LT(at, recorder.regs.size()) << list.steps[i];
            EXPECT_EQ(recorder.regs[at++], list.steps[i]);
            ++i;
            continue;
        }
        // Neighbouring families are taken as one gap, because a recorded registration does not
        // tell which family it came from; only their joint number of members can be compared.
        size_t families = 0, members = 0;
        for (; i < list.steps.size() && list.steps[i].empty(); ++i) ++families;
        // After the last fixed table next is empty. No registration equals it, as each holds at
        // least a space and a flag, so the remaining registrations count as members.
        const std::string next = i < list.steps.size() ? list.steps[i] : "";
        for (; at < recorder.regs.size() && recorder.regs[at] != next; ++at) ++members;
        EXPECT_GE(members, families) << "families before " << next;
    }
    // When the list ends with a fixed table, a surplus registration after it is noticed only here.
    EXPECT_EQ(at, recorder.regs.size());
    // The global boss rewards load in the second pass (flag 0), the other activity tables in the first.
    for (const char* reg : {"GBoss 0", "app 1", "scheduletasks 1", "scheduletasksrwd 1", "instanlist 1"})
        EXPECT_NE(std::find(recorder.regs.begin(), recorder.regs.end(), reg), recorder.regs.end()) << reg;
    // A class table that names its global creator registers that object.
    EXPECT_EQ(recorder.creators["Anicfgs"], &g_AniCfgCreator);

    // Each core's list holds exactly the tables the list gives it, each registered.
    struct ListCase {
        const char* core;
        std::vector<std::string> names;
    };
    // The letters are searched for in the cores field, so a field holding both gives the table to
    // both cores.
    ListCase lists[] = {{"w", {}}, {"c", {}}};
    for (int s = 0; s < SWorldCfgList::kSlotNum; ++s)
        lists[0].names.push_back(SWorldCfgList::SlotName(SWorldCfgList::SSlot(s)));
    for (int s = 0; s < SCenterCfgList::kSlotNum; ++s)
        lists[1].names.push_back(SCenterCfgList::SlotName(SCenterCfgList::SSlot(s)));
    for (const ListCase& c : lists) {
        std::vector<std::string> expected;
        for (const auto& [name, cores] : list.cores) {
            if (cores.find(c.core) != std::string::npos) expected.push_back(name);
        }
        // The vectors are compared whole, so the slots must also stand in the order of the list,
        // not just hold the same names.
        EXPECT_EQ(c.names, expected) << "the slots of core " << c.core;
        for (const std::string& name : c.names) EXPECT_TRUE(recorder.Has(name)) << c.core << ": " << name;
    }
}

// Runs the real start-up path, registration and load, over the sample. The log is printed if that
// fails, since the return value alone does not tell which table was at fault.
TEST(CfgCatalogueTest, LoadsTheWholeSampleTree) {
    SSampleTables tree;
    ASSERT_EQ(SInitGlobalCfg(), 1) << SSampleTables::Log();
    // Fixed tables of every group and kind, both passes, and the family members the sample has.
    for (const char* name : {"StringRes",       "scriptres",       "TextFilter",        "PlayerCfg2",
                             "NpcTemplate",     "NpcRes",          "MotionCfg",         "itemhorse",
                             "rand_ctadorn",    "GBoss",           "LeagueSkillUpCost", "MSpawn_1",
                             "MArea_1",         "PlayerLv40",      "enhance_prof4",     "buysellinfo",
                             "buysell1",        "compoundinfo",    "dropitem1",         "dropmoney1",
                             "compoundrandom1", "inlayeffectcfg1", "taskrewarditem1",   "powerdrop1",
                             "instrwd1",        "RechargeRank1"}) {
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(name));
        // Stops the test on a missing table, because the next line calls through the reader.
        ASSERT_TRUE(reader) << name;
        EXPECT_NE(reader->GetCfg(), nullptr) << name;
    }
    // PlayerLv50 and enhance_prof5 lie beyond the range 0 to 4 of their families. The other
    // numbers are inside their ranges but must stay unregistered with this sample.
    for (const char* name : {"MSpawn_3", "buysell50", "PlayerLv50", "enhance_prof5", "instrwd2"})
        EXPECT_FALSE(IsRegistered(name)) << name;
    // Pins the upper end of the lookup: 4095 still has an entry, 4096 answers null.
    EXPECT_NE(SGetTemplateIdByLogList(4095), nullptr);
    EXPECT_EQ(SGetTemplateIdByLogList(4096), nullptr);
    // A load that succeeds must also be silent, so a table that only logs a complaint fails the
    // test here.
    EXPECT_EQ(SSampleTables::Log(), "");
}

// Every tab table the catalogue registers over the sample against its file: each column of
// its declaration stands in the file's header, so a misspelt or unlisted name fails here.
TEST(CfgCatalogueTest, EverySampleTabTableHasEveryDeclaredColumn) {
    zortest::SSampleTree tree;
    SRecordingCfgMgr recorder;
    g_CfgMgr = &recorder;
    EXPECT_EQ(SRegGlobalCfgs(), 1);
    g_CfgMgr = nullptr;
    // Guards the loop below against passing without testing anything: if the cast failed for a
    // table known to be a tab table, the loop would skip its creator as well. A name that was not
    // registered gives a null creator and fails here too.
    ASSERT_NE(dynamic_cast<STabConfigCreator*>(recorder.creators["NpcTemplate"]), nullptr);
    for (const auto& [name, creator] : recorder.creators) {
        const auto* tab = dynamic_cast<const STabConfigCreator*>(creator);
        // Creators of other kinds have no column declaration to compare.
        if (tab == nullptr) continue;
        STabCtrl file;
        ASSERT_NE(file.Load(zortest::ReadFile(tab->GetPath()).c_str()), 0) << name << ": " << tab->GetPath();
        for (const STabConfigCol& col : tab->GetDecleration().cols) {
            EXPECT_GE(file.FindColumn(col.name.c_str()), 0)
                << name << ": " << tab->GetPath() << " has no column " << col.name;
        }
    }
}

// The second call must fail without replacing the manager, so readers taken from the first one
// stay usable. The pointer is kept before the call for that comparison.
TEST(CfgCatalogueTest, ASecondRunFailsAndKeepsTheFirstManager) {
    SSampleTables tree;
    ASSERT_EQ(SInitGlobalCfg(), 1);
    ILogicCfgMgr* first = g_CfgMgr;
    EXPECT_EQ(SInitGlobalCfg(), 0);
    EXPECT_EQ(g_CfgMgr, first);
    EXPECT_NE(SSampleTables::Log().find(" -> Logic config manager init failed.\n"), std::string::npos);
}

TEST(CfgCatalogueTest, AMissingTableFailsTheLoadWithItsNameAndFile) {
    struct Case {
        const char* removed;
        const char* line;
    };
    // Each row pairs a removed file with the table that must be named for it. The two can differ
    // in form: number 3 of the player levels is the file levelup_3_0.txt but the table PlayerLv30.
    const Case cases[] = {
        {"./settings/npc/npctemplate.txt", "NpcTemplate Cfg Load Failed"},
        {"./settings/player/playercfg.ini", "PlayerCfg Cfg Load Failed"},
        {"./settings/npc/res/aniname.txt", "Anicfgs Cfg Load Failed"},
        {"./settings/item/medicine.txt", "itemmedicine Cfg Load Failed"},
        // Families registered without a file test fail at the load, not at registration.
        {"./settings/item/enhance_main2.txt", "enhance_prof2 Cfg Load Failed"},
        {"./settings/player/playerlv/levelup_3_0.txt", "PlayerLv30 Cfg Load Failed"},
        {"./settings/item/buysell/info.txt", "buysellinfo Cfg Load Failed"},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so a file removed for one case is not still missing in the
        // next.
        SSampleTables tree;
        SSampleTables::Remove(c.removed);
        EXPECT_EQ(SInitGlobalCfg(), 0) << c.removed;
        const std::string log = SSampleTables::Log();
        const std::string line =
            std::string(" -> ") + c.line + ": " + c.removed + " is neither on disk nor in a listed pak\n";
        // The reason and the path are part of the expected line, so a table that fails for some
        // other cause does not satisfy the case.
        EXPECT_NE(log.find(line), std::string::npos) << c.removed << "\n" << log;
        EXPECT_NE(log.find(" -> Logic config load failed.\n"), std::string::npos) << c.removed;
    }
}

TEST(CfgCatalogueTest, ATableWithoutADeclaredColumnFailsTheLoadNamingTableAndColumn) {
    SSampleTables tree;
    const std::string path = "./settings/npc/npcfigures.txt";
    std::string text = zortest::ReadFile(path);
    // The tabs on both sides make the search match a whole header cell and not part of a longer
    // name. It also means the column must be neither the first nor the last.
    const size_t at = text.find("\tnpc_figure_flag\t");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of the searched text, 15 letters and underscores plus two tabs. Only the
    // header cell is renamed, so the number of columns stays right and the missing name is the one
    // thing wrong.
    text.replace(at, 17, "\tnpc_figure_flags\t");
    ASSERT_TRUE(zortest::WriteFile(path, text));
    EXPECT_EQ(SInitGlobalCfg(), 0);
    const std::string log = SSampleTables::Log();
    EXPECT_NE(log.find(" -> NpcFigure Cfg Load Failed: " + path + " has no column npc_figure_flag\n"),
              std::string::npos)
        << log;
}

// One family registration on an empty manager, with only the listed files present.
struct FamilyCase {
    const char* what;
    std::function<int()> reg;
    // Paths below ./settings/, written with stub content.
    std::vector<const char*> files;
    std::vector<const char*> registered;
    std::vector<const char*> absent;
};

// Shows the three ways a family treats gaps. One that stops ends at the first missing number: with
// files 1, 2 and 4, buysell4 stays out. One that skips goes on: with the same numbers,
// taskrewarditem4 is registered. Player levels and enhancement do not look for files and register
// their whole range even in an empty directory.
TEST(CfgCatalogueTest, FamiliesStopOrSkipAtAMissingFile) {
    const FamilyCase cases[] = {
        {"buy-sell stops at 3",
         SGlobalRegShopCfg,
         {"item/buysell/1.txt", "item/buysell/2.txt", "item/buysell/4.txt"},
         {"buysellinfo", "buysell1", "buysell2"},
         {"buysell3", "buysell4"}},
        {"task reward items skip 3",
         SGlobalRegTaskRwdCfg,
         {"task/taskrewarditem1.txt", "task/taskrewarditem2.txt", "task/taskrewarditem4.txt"},
         {"taskrewarditem1", "taskrewarditem2", "taskrewarditem4"},
         {"taskrewarditem3", "taskrewarditem5"}},
        {"each drop series stops on its own",
         SGlobalRegDropRuleCfg,
         {"item/drop/dropitem1.txt", "item/drop/dropitem2.txt", "item/drop/dropitem3.txt",
          "item/drop/dropmoney1.txt", "item/drop/dropmoney2.txt", "item/drop/dropmoney3.txt",
          "item/drop/dropmoney4.txt", "item/drop/dropmoney5.txt", "item/drop/dropmoney6.txt",
          "item/drop/dropmoney7.txt", "item/drop/dropmoney8.txt", "item/drop/dropmoney9.txt",
          "item/drop/dropmoney10.txt", "item/drop/dropitem5.txt"},
         {"dropitem1", "dropitem3", "dropmoney1", "dropmoney10"},
         {"dropitem4", "dropitem5", "dropmoney11"}},
        {"no spawn file", SGlobalRegMapSpawnCfg, {}, {}, {"MSpawn_1", "MSpawn_512"}},
        {"spawns skip",
         SGlobalRegMapSpawnCfg,
         {"map/spawn/7.txt", "map/spawn/512.txt", "map/spawn/513.txt"},
         {"MSpawn_7", "MSpawn_512"},
         {"MSpawn_1", "MSpawn_513"}},
        {"player levels without files",
         SGlobalRegPlayerLvCfg,
         {},
         {"PlayerLv00", "PlayerLv40"},
         {"PlayerLv50"}},
        {"enhancement without files", SGlobalRegUpgradeMainMgr, {}, {"enhance_prof0", "enhance_prof4"}, {}},
        {"instance rewards stop", SGlobalRegInstRwdCfg, {"map/instrwd/r2.txt"}, {}, {"instrwd1", "instrwd2"}},
        {"inlay effects skip",
         SGlobalRegItemInlayEffectCfg,
         {"item/inlayeffectcfg13.txt"},
         {"inlayeffectcfg13"},
         {"inlayeffectcfg1"}},
    };
    for (const FamilyCase& c : cases) {
        // A new directory for each case keeps the files of an earlier case from being found.
        zortest::STempDir dir(zortest::STempDir::kEnter);
        zortest::WriteFile("./paklist.txt", "");
        for (const char* f : c.files) zortest::WriteFile(std::string("./settings/") + f, "Id\r\n1\r\n");
        IPakfileMgr* paks = SCreatePakfileMgr();
        ASSERT_NE(paks->Init("./paklist.txt", 0, nullptr), 0);
        SSetGlobalPakfileMgr(paks);
        // A fresh manager for each case too: several cases use the same family, and a name
        // registered before would be refused.
        g_CfgMgr = SCreateLogicCfgMgr();
        // A missing file is no error at this stage; even a family that finds no file answers 1.
        EXPECT_EQ(c.reg(), 1) << c.what;
        for (const char* name : c.registered) EXPECT_TRUE(IsRegistered(name)) << c.what << ": " << name;
        for (const char* name : c.absent) EXPECT_FALSE(IsRegistered(name)) << c.what << ": " << name;
        g_CfgMgr->Release();
        g_CfgMgr = nullptr;
        // The global is cleared before the pak manager is shut down and released, so it never
        // points to a dead object.
        SSetGlobalPakfileMgr(nullptr);
        paks->Uninit();
        paks->Release();
    }
}

// With no gap in the files, only the family's own limits decide what is registered, so both ends
// of each range are checked.
TEST(CfgCatalogueTest, WithEveryFileEachFamilyRegistersItsWholeRange) {
    struct Range {
        int (*reg)();         // the two drop series share one
        const char* pathFmt;  // under ./settings/
        const char* nameFmt;
        // The first and last number, both inclusive.
        int first;
        int last;
    };
    const Range ranges[] = {
        {SGlobalRegMapSpawnCfg, "map/spawn/%d.txt", "MSpawn_%d", 1, 512},
        {SGlobalRegMapTrapCfg, "map/trap/%d.txt", "MTrap_%d", 1, 512},
        {SGlobalRegMapReviveCfg, "map/revive/%d.txt", "MReve_%d", 1, 512},
        {SGlobalRegMapAreaCfg, "map/area/%d.txt", "MArea_%d", 1, 512},
        {SGlobalRegPlayerLvCfg, "player/playerlv/levelup_%d_0.txt", "PlayerLv%d0", 0, 4},
        {SGlobalRegShopCfg, "item/buysell/%d.txt", "buysell%d", 1, 100},
        {SGlobalRegCompoundShopCfg, "item/compound/%d.txt", "compound%d", 1, 100},
        {SGlobalRegUpgradeMainMgr, "item/enhance_main%d.txt", "enhance_prof%d", 0, 4},
        {SGlobalRegDropRuleCfg, "item/drop/dropitem%d.txt", "dropitem%d", 1, 500},
        {SGlobalRegDropRuleCfg, "item/drop/dropmoney%d.txt", "dropmoney%d", 1, 500},
        {SGlobalRegCompoundRandomCfg, "item/compound/random%d.txt", "compoundrandom%d", 1, 4},
        {SGlobalRegItemInlayEffectCfg, "item/inlayeffectcfg%d.txt", "inlayeffectcfg%d", 1, 13},
        {SGlobalRegTaskRwdCfg, "task/taskrewarditem%d.txt", "taskrewarditem%d", 1, 10},
        {SGlobalRegPowerDropCfg, "npc/powerdrop%d.txt", "powerdrop%d", 1, 5},
        {SGlobalRegInstRwdCfg, "map/instrwd/r%d.txt", "instrwd%d", 1, 64},
        {SGlobalRegRechargeRankCfg, "task/rechargerank/%d.txt", "RechargeRank%d", 1, 8},
    };
    zortest::STempDir dir(zortest::STempDir::kEnter);
    zortest::WriteFile("./paklist.txt", "");
    char text[256];
    for (const Range& r : ranges) {
        // One file more than the range is written, such as map/spawn/513.txt. Without it the check
        // above the range would pass merely because the file is missing, and would say nothing
        // about the limit.
        for (int n = r.first; n <= r.last + 1; ++n) {
            snprintf(text, sizeof(text), r.pathFmt, n);
            zortest::WriteFile(std::string("./settings/") + text, "Id\r\n1\r\n");
        }
    }
    IPakfileMgr* paks = SCreatePakfileMgr();
    ASSERT_NE(paks->Init("./paklist.txt", 0, nullptr), 0);
    SSetGlobalPakfileMgr(paks);
    g_CfgMgr = SCreateLogicCfgMgr();
    for (const Range& r : ranges) {
        // The two drop rows stand next to each other and share one function, which registers both
        // series. A second call would meet names already taken and answer 0, so it is left out.
        // The test for the first row must come first, as there is no row before it to compare
        // with.
        if (&r == ranges || r.reg != (&r - 1)->reg) {
            EXPECT_EQ(r.reg(), 1) << r.nameFmt;
        }
        // Both ends and one number between them; for 1 to 512 the middle is 513 / 2 = 256.
        for (int n : {r.first, (r.first + r.last) / 2, r.last}) {
            snprintf(text, sizeof(text), r.nameFmt, n);
            EXPECT_TRUE(IsRegistered(text)) << text;
        }
        // The numbers just outside the range, 0 and 513 for the spawns.
        for (int n : {r.first - 1, r.last + 1}) {
            snprintf(text, sizeof(text), r.nameFmt, n);
            EXPECT_FALSE(IsRegistered(text)) << text;
        }
    }
    g_CfgMgr->Release();
    g_CfgMgr = nullptr;
    SSetGlobalPakfileMgr(nullptr);
    paks->Uninit();
    paks->Release();
}

// Covers the two refusals: no pak manager to test files with, and a configuration manager that is
// absent or already holds the name.
TEST(CfgCatalogueTest, FamiliesRefuseWhatTheyCannotTestOrRegister) {
    g_CfgMgr = SCreateLogicCfgMgr();
    // The path test needs the process-wide pak manager.
    SSetGlobalPakfileMgr(nullptr);
    EXPECT_EQ(SGlobalRegMapAreaCfg(), 0);
    EXPECT_EQ(SGlobalRegCompoundRandomCfg(), 0);
    // A refused registration ends the family with 0.
    EXPECT_EQ(SGlobalRegPlayerLvCfg(), 1);
    // The first call succeeds without a pak manager because player levels are registered without a
    // file test. The second meets its own names again and is refused.
    EXPECT_EQ(SGlobalRegPlayerLvCfg(), 0);
    g_CfgMgr->Release();
    g_CfgMgr = nullptr;
    // With no configuration manager at all the family must answer 0 and not call through the null
    // pointer.
    EXPECT_EQ(SGlobalRegPlayerLvCfg(), 0);
}

}  // namespace
