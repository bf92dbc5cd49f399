// The world and center table lists: filling them from the catalogue, the accessors of the
// calling core (by slot, by family member, by item template), failing at a missing name,
// and switching readers between passes only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "actor/zor_actortables.h"
#include "actor/zor_npcresset.h"
#include "assembly/zor_centercfglist.h"
#include "assembly/zor_worldcfglist.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemenhancecfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "league/zor_leaguetables.h"
#include "login/zor_loginscencecfg.h"
#include "map/zor_objtemplatecfg.h"
#include "npc/zor_npcanicfgset.h"
#include "server/zor_servertables.h"
#include "task/zor_answercfg.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_sampletree.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

namespace {

using cfgtest::SCountedCfg;
using cfgtest::SCountedCreator;

// A world core of the calling thread that reads through list.
class WorldThread {
public:
    explicit WorldThread(SWorldCfgList* list) { m_Core.SetCfgList(list); }

private:
    zortest::STestWorldCore m_Core;
    zortest::SOnCore m_On{&m_Core};
};

// The process's center core on the calling thread, its list filled.
class CenterThread {
public:
    CenterThread() : m_Saved(g_CenterCore) {
        g_CenterCore = &m_Core;
        EXPECT_EQ(m_Core.GetCfgList()->Init(), 1);
    }
    ~CenterThread() {
        m_Core.GetCfgList()->Unit();
        g_CenterCore = m_Saved;
    }
    CenterThread(const CenterThread&) = delete;
    CenterThread& operator=(const CenterThread&) = delete;

    SCenterCfgList* List() { return static_cast<SCenterCfgList*>(m_Core.GetCfgList()); }

private:
    SCenterCore* m_Saved;
    zortest::STestCenterCore m_Core{0};
    zortest::SOnCore m_On{&m_Core};
};

TEST(CfgListsTest, AccessorsReadTheSampleTablesOfTheCallingCore) {
    zortest::SSampleTables tree;
    ASSERT_EQ(SInitGlobalCfg(), 1);
    SWorldCfgList list;
    ASSERT_EQ(list.Init(), 1);
    {
        WorldThread world(&list);
        EXPECT_EQ(static_cast<ILogicCfg*>(SGetNpcTemplateSet()), list.GetCfg(SWorldCfgList::kNpcTemplate));
        EXPECT_NE(SGetNpcTemplateSet(), nullptr);
        EXPECT_NE(SGetNpcResSet(), nullptr);
        EXPECT_NE(SGetPurchaseFosterCntCfg(), nullptr);
        EXPECT_NE(SGetAnswerCommonCfg(), nullptr);
        // A table of both lists comes from the world list on a world core.
        EXPECT_EQ(static_cast<ILogicCfg*>(SGetItemCfg()), list.GetCfg(SWorldCfgList::kItemCfg));
        EXPECT_EQ(SGetLoginScenceCfg(), nullptr);  // the center's, and there is no center core
        ASSERT_NE(SGetAniCfgSet(), nullptr);
        EXPECT_EQ(SGetNpcAnimationNameSet(), &SGetAniCfgSet()->GetNameSet());

        // Family members by number: a member without a file and numbers outside 1..512 read null.
        struct MapCase {
            unsigned int id;
            bool present;
        };
        for (const MapCase& c : {MapCase{0, false}, MapCase{1, true}, MapCase{9, false}, MapCase{513, false},
                                 MapCase{0xFFFFFFFFu, false}}) {
            EXPECT_EQ(SGetMapAreaCfg(c.id) != nullptr, c.present) << c.id;
            EXPECT_EQ(SGetMapTrapCfg(c.id) != nullptr, c.present) << c.id;
            EXPECT_EQ(SGetMapReviveCfg(c.id) != nullptr, c.present) << c.id;
            EXPECT_EQ(SGetMapSpawnCfg(c.id) != nullptr, c.present) << c.id;
        }
        EXPECT_EQ(SGetUpgradeMainMgr(-1), nullptr);
        ASSERT_NE(SGetUpgradeMainMgr(4), nullptr);
        EXPECT_EQ(SGetUpgradeMainMgr(5), nullptr);
        // The profession deltas by value type and colour: a known row, a missing row, a colour
        // past 5 and a value type past 30.
        struct DeltaCase {
            int type, colour, want;
        };
        for (const DeltaCase& c : {DeltaCase{12, 5, 6}, DeltaCase{12, 0, 1}, DeltaCase{13, 0, -1},
                                   DeltaCase{12, 6, -1}, DeltaCase{31, 0, 0}})
            EXPECT_EQ(SGetUpgradeMainMgr(4)->GetDelta(c.type, c.colour), c.want) << c.type << "," << c.colour;

        const SObjTemplate none = SGetObjTemplate(0);
        EXPECT_EQ(none.m_Reader, nullptr);
        EXPECT_EQ(none.m_Row, 0);
        const SObjTemplate third = SGetObjTemplate(3);
        EXPECT_EQ(third.m_Reader, list.GetReader(SWorldCfgList::kObj));
        EXPECT_EQ(third.m_Row, 2);

        // The sample level tables hold ten levels.
        struct LvCase {
            int profession, series, level;
            bool valid;
        };
        for (const LvCase& c :
             {LvCase{0, 0, 1, true}, LvCase{4, 0, 2, true}, LvCase{0, 0, 11, false}, LvCase{0, 0, 10, true},
              LvCase{0, 0, 0, false}, LvCase{5, 0, 1, false}, LvCase{0, 1, 1, false}}) {
            EXPECT_EQ(SGetPlayerLvCfg(c.profession, c.series, c.level).IsValid(), c.valid)
                << c.profession << " " << c.series << " " << c.level;
        }
        EXPECT_EQ(SGetPlayerMaxLv(0, 0), 10);
        EXPECT_EQ(SGetPlayerMaxLv(5, 0), 0);
        EXPECT_EQ(SGetPlayerMaxLv(0, 1), 0);
        EXPECT_EQ(SGetBuySellShopMgr(), &list.GetBuySellShopMgr());
        EXPECT_FALSE(SReloadWorldItemScripts());  // the test core has no script environment

        EXPECT_EQ(list.DoUpdate("NpcTemplate"), 1);  // nothing to switch
        EXPECT_EQ(list.DoUpdate("LoginScence"), 0);  // a center table
        EXPECT_EQ(list.DoUpdate("MArea_7"), 0);      // in the map without a reader
        EXPECT_EQ(list.DoUpdate(nullptr), 0);
    }
    EXPECT_EQ(SGetNpcTemplateSet(), nullptr);  // off the world threads
    EXPECT_EQ(SGetItemCfg(), nullptr);
    EXPECT_EQ(SGetBuySellShopMgr(), nullptr);
    EXPECT_EQ(SGetMapSpawnCfg(1), nullptr);

    {
        CenterThread center;
        SCenterCfgList* centerList = center.List();
        EXPECT_EQ(SGetCenterCfgList(), centerList);
        EXPECT_NE(SGetLoginScenceCfg(), nullptr);
        EXPECT_NE(SGetLeagueTaskSet(), nullptr);
        EXPECT_NE(SGetLeagueWarAwardCfg(), nullptr);
        // Tables of both lists come from the center's list on the center core; world tables
        // are not there.
        EXPECT_EQ(static_cast<ILogicCfg*>(SGetItemCfg()), centerList->GetCfg(SCenterCfgList::kItemCfg));
        EXPECT_NE(SGetItemCfg(), nullptr);
        EXPECT_EQ(SGetAnswerCommonCfg(), nullptr);
        EXPECT_EQ(SGetNpcTemplateSet(), nullptr);
        EXPECT_NE(SGetMapSpawnCfg(1), nullptr);
        EXPECT_EQ(SGetMapSpawnCfg(3), nullptr);
        EXPECT_EQ(centerList->DoUpdate("LeagueWarAward"), 1);
        EXPECT_EQ(centerList->DoUpdate("NpcTemplate"), 0);
    }
    list.Unit();
    EXPECT_EQ(list.GetCfg(SWorldCfgList::kNpcTemplate), nullptr);
}

// Tab text of an item template table with the given number of data rows.
std::string Rows(int rows) {
    std::string text = "Id\r\n1\r\n";
    for (int r = 1; r <= rows; ++r) text += std::to_string(r) + "\r\n";
    return zortest::WithEveryColumn(SItemTemplateCreator().GetDecleration(), text);
}

TEST(CfgListsTest, ItemTemplatesAndRandomBatchesByTemplateId) {
    zortest::SSampleTables tree;
    zortest::WriteFile("./settings/item/weapon.txt", Rows(2));    // detail 12
    zortest::WriteFile("./settings/item/medicine.txt", Rows(3));  // genre 1
    ASSERT_EQ(SInitGlobalCfg(), 1);
    SWorldCfgList list;
    ASSERT_EQ(list.Init(), 1);
    WorldThread world(&list);
    struct Case {
        SItemTemplateId id;
        const char* table;  // null: no template
        int row;
    };
    const Case cases[] = {
        {{0, 12, 1, 1}, "itemfloridarms", 0},  // equipment: the detail's table, row particular - 1
        {{0, 12, 2, 9}, "itemfloridarms", 1},  // the level takes no part
        {{0, 12, 3, 1}, nullptr, 0},           // a row the table does not have
        {{0, 0, 1, 1}, nullptr, 0},            // detail 0 has no table
        {{0, 12, 0, 1}, nullptr, 0},           // particular 0
        {{0, -1, 1, 1}, nullptr, 0},           // the detail is compared unsigned
        {{0, 31, 1, 1}, nullptr, 0},           // past the last detail
        {{1, 3, 0, 0}, "itemmedicine", 2},     // other genres: the genre's table, row detail - 1
        {{1, 0, 5, 5}, nullptr, 0},            // detail 0
        {{7, 1, 1, 1}, nullptr, 0},            // no genre 7
        {{-1, 1, 1, 1}, nullptr, 0},
    };
    for (const Case& c : cases) {
        const SItemTemplate t = SGetItemTemplate(c.id);
        const std::string id = std::to_string(c.id.genre) + "," + std::to_string(c.id.detailType) + "," +
                               std::to_string(c.id.particular);
        EXPECT_EQ(t.IsValid(), c.table != nullptr) << id;
        if (c.table == nullptr) {
            EXPECT_EQ(t.m_Reader, nullptr) << id;
            continue;
        }
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(c.table));
        EXPECT_EQ(t.m_Reader->GetCfg(), reader->GetCfg()) << id;
        EXPECT_EQ(t.m_Row, c.row) << id;
    }

    struct BatchCase {
        SItemTemplateId id;
        const char* table;  // null: none
    };
    const BatchCase batches[] = {
        {{0, 16, 1, 1}, "rand_itematker"}, {{0, 30, 1, 1}, "rand_ctadorn"}, {{6, 1, 1, 1}, "rand_itemstone"},
        {{0, 15, 1, 1}, nullptr},          {{0, 31, 1, 1}, nullptr},        {{1, 1, 1, 1}, nullptr},
    };
    for (const BatchCase& c : batches) {
        const ILogicCfg* table = SGetItemRandomBatch(c.id);
        if (c.table == nullptr) {
            EXPECT_EQ(table, nullptr) << c.id.genre << "," << c.id.detailType;
            continue;
        }
        SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader(c.table));
        EXPECT_EQ(table, reader->GetCfg()) << c.table;
    }
    list.Unit();
}

// Every slot name of both lists registered with one counted creator, except `missing`.
class CountedCatalogue {
public:
    explicit CountedCatalogue(const std::string& missing = "") {
        g_CfgMgr = SCreateLogicCfgMgr();
        for (int s = 0; s < SWorldCfgList::kSlotNum; ++s)
            Reg(SWorldCfgList::SlotName(SWorldCfgList::SSlot(s)), missing);
        for (int s = 0; s < SCenterCfgList::kSlotNum; ++s)
            Reg(SCenterCfgList::SlotName(SCenterCfgList::SSlot(s)), missing);
        EXPECT_EQ(g_CfgMgr->LoadAll(), 1);
    }
    ~CountedCatalogue() {
        g_CfgMgr->Release();
        g_CfgMgr = nullptr;
    }
    CountedCatalogue(const CountedCatalogue&) = delete;
    CountedCatalogue& operator=(const CountedCatalogue&) = delete;

private:
    void Reg(const char* name, const std::string& missing) {
        if (name != missing) g_CfgMgr->RegCfg(name, &m_Creator, kCfgLoadFirstPass);
    }
    SCountedCreator m_Creator{"counted"};
};

TEST(CfgListsTest, InitFailsAtASlotNameThatIsNotRegistered) {
    struct Case {
        const char* missing;
        int world;
        int center;
    };
    const Case cases[] = {
        {"", 1, 1},          {"VCard", 0, 1},       {"LoginScence", 1, 0},
        {"StringRes", 0, 0}, {"NpcTemplate", 0, 1}, {"BattleAwardCfg", 0, 0},
    };
    for (const Case& c : cases) {
        CountedCatalogue catalogue(c.missing);
        SWorldCfgList world;
        SCenterCfgList center;
        EXPECT_EQ(world.Init(), c.world) << c.missing;
        EXPECT_EQ(center.Init(), c.center) << c.missing;
        // The readers acquired before a failure are released with the rest.
        world.Unit();
        center.Unit();
    }
}

// One core's loop: passes that read the same table throughout, switching only between two
// passes when asked to.
struct CoreLoop {
    std::atomic<int> switchAsked{0};
    std::atomic<int> switched{0};
    std::atomic<int> seen{0};  // the value read in the last pass
    std::atomic<int> passes{0};
    std::atomic<int> changedInPass{0};

    template <class List, class Slot>
    void Run(List& list, Slot slot, const std::atomic<bool>& stop) {
        while (!stop.load()) {
            const ILogicCfg* first = list.GetCfg(slot);
            for (int i = 0; i < 100; ++i) {
                if (list.GetCfg(slot) != first) changedInPass.fetch_add(1);
            }
            seen.store(static_cast<const SCountedCfg*>(first)->Value());
            passes.fetch_add(1);
            if (switchAsked.load() != 0 && switched.load() == 0) {
                list.UpdateAll();
                switched.store(1);
            }
            std::this_thread::yield();
        }
    }
};

bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

TEST(CfgListsTest, EachCoreSwitchesItsReadersBetweenPassesOnly) {
    CountedCatalogue catalogue;
    const int liveBefore = SCountedCfg::s_Live.load();
    std::atomic<bool> stop{false};
    CoreLoop worldLoop, centerLoop;
    std::thread world([&] {
        SWorldCfgList list;
        ASSERT_EQ(list.Init(), 1);
        worldLoop.Run(list, SWorldCfgList::kLeagueSkillUpCost, stop);
        list.Unit();
    });
    std::thread center([&] {
        SCenterCfgList list;
        ASSERT_EQ(list.Init(), 1);
        centerLoop.Run(list, SCenterCfgList::kLeagueSkillUpCost, stop);
        list.Unit();
    });
    // Ends both loops however the test leaves.
    struct SJoin {
        std::atomic<bool>& stop;
        std::thread& a;
        std::thread& b;
        ~SJoin() {
            stop.store(true);
            a.join();
            b.join();
        }
    } join{stop, world, center};
    ASSERT_TRUE(WaitFor([&] { return worldLoop.passes.load() > 10 && centerLoop.passes.load() > 10; }));
    const int oldValue = worldLoop.seen.load();
    EXPECT_EQ(centerLoop.seen.load(), oldValue);

    // A reload builds and publishes the new table; both cores keep the old one meanwhile.
    SSmtPtr<ILogicCfgWriter> writer(g_CfgMgr->AquireCfgWriter("LeagueSkillUpCost"));
    writer->PreUpdate();
    ASSERT_TRUE(writer->BeginUpdate());
    const int passes = worldLoop.passes.load() + 20;
    ASSERT_TRUE(WaitFor([&] { return worldLoop.passes.load() > passes && centerLoop.passes.load() > 20; }));
    EXPECT_EQ(worldLoop.seen.load(), oldValue);
    EXPECT_EQ(centerLoop.seen.load(), oldValue);
    EXPECT_FALSE(writer->CanFinish());

    // The world switches; the center still reads the old table, which stays alive.
    worldLoop.switchAsked.store(1);
    ASSERT_TRUE(WaitFor([&] { return worldLoop.switched.load() != 0; }));
    const int worldPasses = worldLoop.passes.load() + 2;
    ASSERT_TRUE(WaitFor([&] { return worldLoop.passes.load() > worldPasses; }));
    EXPECT_NE(worldLoop.seen.load(), oldValue);
    EXPECT_EQ(centerLoop.seen.load(), oldValue);
    EXPECT_FALSE(writer->CanFinish());

    centerLoop.switchAsked.store(1);
    ASSERT_TRUE(WaitFor([&] { return centerLoop.switched.load() != 0; }));
    const int centerPasses = centerLoop.passes.load() + 2;
    ASSERT_TRUE(WaitFor([&] { return centerLoop.passes.load() > centerPasses; }));
    EXPECT_EQ(centerLoop.seen.load(), worldLoop.seen.load());
    EXPECT_TRUE(WaitFor([&] { return writer->CanFinish(); }));
    EXPECT_TRUE(writer->EndUpdate());
    EXPECT_EQ(SCountedCfg::s_Live.load(), liveBefore);  // the replaced table is gone

    EXPECT_EQ(worldLoop.changedInPass.load(), 0);
    EXPECT_EQ(centerLoop.changedInPass.load(), 0);
}

TEST(CfgListsTest, UpdateAllWithNothingReplacedSwitchesNothing) {
    CountedCatalogue catalogue;
    SWorldCfgList list;
    ASSERT_EQ(list.Init(), 1);
    const ILogicCfg* before = list.GetCfg(SWorldCfgList::kVCard);
    SSmtPtr<ILogicCfgWriter> writer(g_CfgMgr->AquireCfgWriter("VCard"));
    list.UpdateAll();
    EXPECT_EQ(list.GetCfg(SWorldCfgList::kVCard), before);
    // One name switched alone; the others keep theirs.
    writer->PreUpdate();
    ASSERT_TRUE(writer->BeginUpdate());
    SSmtPtr<ILogicCfgWriter> other(g_CfgMgr->AquireCfgWriter("GBoss"));
    other->PreUpdate();
    ASSERT_TRUE(other->BeginUpdate());
    const ILogicCfg* gboss = list.GetCfg(SWorldCfgList::kGBoss);
    EXPECT_EQ(list.DoUpdate("VCard"), 1);
    EXPECT_NE(list.GetCfg(SWorldCfgList::kVCard), before);
    EXPECT_EQ(list.GetCfg(SWorldCfgList::kGBoss), gboss);
    EXPECT_TRUE(writer->CanFinish());
    EXPECT_FALSE(other->CanFinish());
    list.UpdateAll();
    EXPECT_TRUE(other->CanFinish());
    writer->EndUpdate();
    other->EndUpdate();
    list.Unit();
}

}  // namespace
