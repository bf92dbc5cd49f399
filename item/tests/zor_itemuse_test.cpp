// The per-item rules: checking and carrying out uses (scripts, targets), whom an item fits,
// spending uses, wear and repair prices, expiry, locks and stacking.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "actor/zor_npcset.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_statusmgr.h"
#include "actor/zor_statusstore.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmsg.h"
#include "item/zor_itemtemplatemgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_player.h"
#include "script/zor_scriptenv.h"
#include "tests/support/zor_cfgtestutil.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_testfile.h"
#include "tests/support/zor_testtable.h"

// Opens the world bindings on a Lua state; the fixture below expects it to return 1.
int tolua_zor_world_all_open(lua_State* L);

namespace {

// An item template table of these rows; the template columns they leave out follow theirs.
std::string ItemTemplates(const std::vector<std::vector<std::string>>& rows) {
    return zortest::WithEveryColumn(SItemTemplateCreator().GetDecleration(), cfgtest::Tab(rows));
}

using namespace itemtest;

constexpr SItemTemplateId kGreenTonic{1, 4, 1, 1};    // stacks 20, three uses, binds on gain
constexpr SItemTemplateId kSilverSword{0, 12, 2, 1};  // repair price 0

// Gives each test one player on top of the item pool; the items are made loose with Make and are
// not put in a bag.
class ItemUseTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        m_P = &NewPlayer();
    }
    // The item calls take the player's index, not a pointer.
    int32_t Owner() const { return m_P->player->GetIndex(); }
    TestPlayer* m_P = nullptr;
};

// Two units of three uses make six successful calls. The third call empties a unit, so the count
// drops to 1 and the uses go back to 3; the sixth leaves 0 and 0 and still returns true. The
// seventh finds nothing to spend and returns false.
TEST_F(ItemUseTest, DoUseSpendsUsesThenUnitsOfTheStack) {
    SItem* tonic = Make(kGreenTonic, 2);
    ASSERT_NE(tonic, nullptr);
    ASSERT_EQ(tonic->GetAutoSyncAttr(itemattr_usetimes), 3);
    const struct {
        bool left;
        int32_t count, uses;
    } steps[] = {{true, 2, 2}, {true, 2, 1}, {true, 1, 3}, {true, 1, 2},
                 {true, 1, 1}, {true, 0, 0}, {false, 0, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(tonic->DoUse(Owner()), s.left);
        EXPECT_EQ(tonic->GetItemCount(), s.count);
        EXPECT_EQ(tonic->GetAutoSyncAttr(itemattr_usetimes), s.uses);
    }
    EXPECT_FALSE(tonic->DoUse(kPlayers - 1)) << "no valid player";
    SItem* potion = Make(kRedPotion, 1);
    ASSERT_NE(potion, nullptr);
    EXPECT_TRUE(potion->DoUse(Owner())) << "the last unit was just spent";
    EXPECT_EQ(potion->GetItemCount(), 0);
}

TEST_F(ItemUseTest, WearAndRepairPrices) {
    SItem* sword = Make(kIronSword);
    SItem* silver = Make(kSilverSword);
    ASSERT_TRUE(sword && silver);
    sword->ChgMaxDurability(80);
    // All prices are taken at a maximum of 80. The sword costs 75 for 60 lost points, 2 for one
    // lost point and nothing when whole; the silver sword has a price of 0 in its template but
    // still costs 1 when worn.
    const struct {
        SItem* item;
        int32_t durability, price;
    } cases[] = {{sword, 20, 75}, {sword, 79, 2}, {sword, 80, 0}, {silver, 20, 1}};
    for (const auto& c : cases) {
        if (c.item == silver) c.item->ChgMaxDurability(80);
        c.item->ChgDurability(c.durability);
        EXPECT_EQ(c.item->GetRepairPrice(), c.price) << c.durability;
    }
    // Lowering the maximum pulls the current durability down with it, here from the 80 of the last
    // sword case to 40.
    sword->ChgMaxDurability(40);
    EXPECT_EQ(sword->GetDurability(), 40);
    // A negative maximum is ignored, so the 40 stays.
    sword->ChgMaxDurability(-1);
    EXPECT_EQ(sword->GetMaxDurability(), 40);
    sword->ChgDurability(41);
    EXPECT_EQ(sword->GetDurability(), 40) << "above the maximum: ignored";
    // The result is the durability held before the wear, not the points lost: 40 here, and 500
    // further down, where a single point goes.
    EXPECT_EQ(sword->Abrade(50), 40);
    EXPECT_EQ(sword->GetDurability(), 0);
    // The maximum has to rise first, since a durability above it would be ignored.
    sword->ChgMaxDurability(500);
    sword->ChgDurability(500);
    EXPECT_EQ(sword->Abrade(0.001f), 500);
    EXPECT_EQ(sword->GetDurability(), 499) << "at least one point";
    EXPECT_TRUE(sword->CanBeRepaired());
    SItem* potion = Make(kRedPotion);
    ASSERT_NE(potion, nullptr);
    EXPECT_EQ(potion->Abrade(5), 0) << "no maximum: never wears";
    EXPECT_EQ(potion->GetRepairPrice(), 0);
}

// Chance is taken out through the configuration: the share is pinned to one value, and the repair
// threshold is set so that the roll either cannot pass or cannot fail.
TEST_F(ItemUseTest, TheMaximumDurabilityFallsAndComesBackByChance) {
    SItemCfg* cfg = SGetItemCfg();
    ASSERT_NE(cfg, nullptr);
    // Entries 0 and 1 bound the drawn share with the upper end left out, so 10 and 11 leave 10 as
    // the sole result.
    cfg->SetInt(kItemDurabilityVar, 0, 10);  // a share of 10..10 percent
    cfg->SetInt(kItemDurabilityVar, 1, 11);
    cfg->SetInt(kItemDurabilityVar, 3, 5);  // at most 5 breaks
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->RepairMaxDurability()) << "already whole";
    // Ten percent of 100 is lost, leaving 90, and the current durability is cut to the new
    // maximum.
    EXPECT_TRUE(sword->ReduceMaxDurability());
    EXPECT_EQ(sword->GetMaxDurability(), 90);
    EXPECT_EQ(sword->GetDurability(), 90);
    cfg->SetInt(kItemDurabilityVar, 4, 100);  // a roll of 0..99 never passes 100
    EXPECT_FALSE(sword->RepairMaxDurability());
    // Every roll of 0..99 is above -1, so the repair is certain and brings the full 100 back in
    // one go.
    cfg->SetInt(kItemDurabilityVar, 4, -1);
    EXPECT_TRUE(sword->RepairMaxDurability());
    EXPECT_EQ(sword->GetMaxDurability(), 100);
    sword->SetAttrNoSync(itemattr_bind, 1);
    EXPECT_FALSE(sword->ReduceMaxDurability()) << "bound";
    EXPECT_EQ(sword->GetMaxDurability(), 100);
}

TEST_F(ItemUseTest, LocksNeverGoBelowZeroAndStacksNeedEqualItems) {
    SItem* a = Make(kRedPotion, 3);
    SItem* b = Make(kRedPotion, 5);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->CanCombine(*b));
    // Stacking compares the lock counts of both items, so one lock on one side is enough to part
    // two otherwise equal stacks.
    a->Lock();
    EXPECT_TRUE(a->IsLocked());
    EXPECT_FALSE(a->CanCombine(*b)) << "lock counts differ";
    a->Unlock();
    // One unlock more than there were locks. A count of -1 would differ from the other stack's 0
    // and keep the two from combining again.
    a->Unlock();
    EXPECT_EQ(a->GetAutoSyncAttr(itemattr_lockcnt), 0);
    EXPECT_TRUE(a->CanCombine(*b));
    // A bound and an unbound potion do not stack, or the merged stack would lose the difference.
    b->SetAttrNoSync(itemattr_bind, 1);
    EXPECT_FALSE(a->CanCombine(*b));
    SItem* sword = Make(kIronSword);
    ASSERT_NE(sword, nullptr);
    EXPECT_FALSE(sword->CanCombine(*sword)) << "no stack limit";
    EXPECT_FALSE(a->IsOverdate());
    a->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() + 100));
    // 99 and not 100, because the clock may move on by a second between setting the expiry and
    // reading the time left.
    EXPECT_GE(a->GetResidueTime(), 99u);
    a->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() - 1));
    EXPECT_TRUE(a->IsOverdate());
    EXPECT_EQ(a->GetResidueTime(), 0u);
}

// Target items written over the sample's target table (row = detail type), and the sample's
// item scripts.
constexpr SItemTemplateId kLuckyScroll{1, 5, 1, 1};  // script use: 100 money
constexpr SItemTemplateId kHook{4, 1, 1, 1};         // an actor target
// The third number of these ids is the particular type. Among the items aimed at equipment it
// selects the rule: 0 asks nothing of the slots, 1 fills one, 2 makes them anew and 3 needs a
// stone in one.
constexpr SItemTemplateId kBalm{4, 2, 0, 1};         // particular 0 on equipment
constexpr SItemTemplateId kSetter{4, 3, 1, 1};       // particular 1: a free slot needed
constexpr SItemTemplateId kReslotter{4, 4, 2, 1};
constexpr SItemTemplateId kUnsetter{4, 5, 3, 1};      // particular 3: a stone and bag cells needed
constexpr SItemTemplateId kSeerCharm{4, 6, 1, 1};     // talent 2 only
constexpr SItemTemplateId kAnyCharm{4, 7, 1, 1};      // every talent
constexpr SItemTemplateId kWardingCharm{4, 8, 1, 1};  // status 8, which has a precondition
constexpr SItemTemplateId kCtNecklace{0, 27, 1, 1};

// Adds to the item world what a full use needs: target templates, item and status scripts, and a
// player whose item list counts as loaded. Tests check through ChkUse, which gives a message code,
// and carry out through Use, whose effect they read from counts, money, slots or statuses.
class ItemUsePathTest : public ItemWorld {
public:  // the case tables reach the helpers
    void SetUp() override {
        // The target column selects the kind of target: this text means a held item, the
        // eight-part text below an actor, and an empty cell no target at all.
        const std::string onEquip = "0";
        const std::string npc = "-2|-2|-2|-2|-2|-2|-2|-2";
        std::vector<std::vector<std::string>> all{
            {"item_attr_name", "item_attr_general", "item_attr_detail", "item_attr_particualr",
             "item_attr_level", "item_attr_statck", "item_attr_target", "item_attr_reqpro", "item_attr_lvreq",
             "item_attr_reqtalent_series", "item_attr_status_0", "item_attr_inlay_desc"},
            std::vector<std::string>(12, "1"),
            {"Hook", "4", "1", "1", "1", "20", npc, "1.1.1.1", "1", ""},
            {"Balm", "4", "2", "0", "1", "20", onEquip, "1.1.1.1", "1", ""},
            {"Setter", "4", "3", "1", "1", "20", onEquip, "1.1.1.1", "1", ""},
            {"Reslotter", "4", "4", "2", "1", "20", onEquip, "1.1.1.1", "1", "", "", "100|100|0|0|0|0"},
            {"Unsetter", "4", "5", "3", "1", "20", onEquip, "1.1.1.1", "1", ""},
            {"Seer Charm", "4", "6", "1", "1", "20", "", "1.1.1.1", "1", "0,1,0,0,0,0,0,0"},
            {"Any Charm", "4", "7", "1", "1", "20", "", "1.1.1.1", "1", "1,1,1,1,1,1,1,1"},
            {"Warding Charm", "4", "8", "1", "1", "20", "", "1.1.1.1", "1", "", "8"}};
        // The tables and the map cells are written ahead of the base set-up, so that they are in
        // place when the world is built from the files.
        ASSERT_TRUE(zortest::WriteFile("./settings/item/target.txt", ItemTemplates(all)));
        ASSERT_TRUE(
            zortest::WriteFile("./settings/item/ctnecklace.txt",
                               ItemTemplates({{"item_attr_name", "item_attr_general", "item_attr_detail",
                                               "item_attr_particualr", "item_attr_level", "item_attr_lvreq"},
                                              {"1", "1", "1", "1", "1", "1"},
                                              {"Pet Necklace", "0", "27", "1", "1", "1"}})));
        AddTemplateCells(kForbiddingMap, {{"map_item_limit_cate_0", "6"}});  // potions
        ItemWorld::SetUp();
        // A fatal check in the base set-up returns from that function alone, so this one has to
        // stop by itself before it uses a half-built world.
        if (HasFatalFailure()) return;
        std::filesystem::create_directories("./scripts/item");
        std::filesystem::copy_file(zortest::SourcePath("sample/scripts/item/preload.lua"),
                                   "./scripts/item/preload.lua");
        // Has to come before the bindings, which are opened on the state of this script
        // environment.
        ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
        ASSERT_EQ(tolua_zor_world_all_open(m_Core.GetScriptEnv()->GetState()), 1);
        // Comes after the script copy and the bindings, so that the item scripts find both when
        // they are loaded.
        ASSERT_TRUE(SGetItemMgr()->Init());
        ASSERT_TRUE(g_StatusStore.InitCapacity(64));
        // The status environment starts without a PreCond function, which the status test relies
        // on for its first refusal.
        ASSERT_TRUE(zortest::WriteFile("./scripts/status/preload.lua", "StatusEnv = StatusEnv or {}\n"));
        ASSERT_TRUE(SGetStatusMgr()->Init());
        m_P = &NewPlayer();
        // The list is bound to its player and then fed an empty load result, so the bag starts out
        // loaded with nothing in it.
        List().Init(Owner());
        playertest::SFakeResult empty;
        ASSERT_TRUE(List().OnLoadRet(&empty));
    }
    static constexpr uint32_t kForbiddingMap = 2;
    void TearDown() override {
        ItemWorld::TearDown();
        // Released after the base tear-down, because a test may leave a status on the player's
        // body.
        g_StatusStore.Unit();
    }
    int32_t Owner() const { return m_P->player->GetIndex(); }
    SPlayerItemList& List() { return m_P->player->GetItemList(); }
    // A new item in the player's bag, or null.
    SItem* Held(const SItemTemplateId& id, int32_t count = 1) { return AddTo(List(), id, count); }
    bool Lua(const char* text) { return m_Core.GetScriptEnv()->DoString(text); }
    // A Lua expression's value as text.
    std::string Eval(const std::string& expr) {
        IScriptEnv* env = m_Core.GetScriptEnv();
        std::string out;
        // The value passes through the global Result, and tostring makes numbers and booleans
        // readable too. A chunk that fails gives an empty text.
        if (!Lua(("Result = tostring(" + expr + ")").c_str())) return out;
        // The stack top is noted here and put back below, so that reading a value leaves nothing
        // behind on the Lua stack.
        const int top = env->GetTopIdx();
        if (env->GetGlobal("Result", 0, nullptr)) env->ToVal(-1, out);
        env->SetTopIdx(top);
        return out;
    }
    TestPlayer* m_P = nullptr;
};

TEST_F(ItemUsePathTest, ChkUseGivesTheFirstFailingRule) {
    const struct {
        const char* name;
        SItemTemplateId id;
        // Changes the item or the world just before the check; a null entry becomes an empty
        // function and is skipped.
        std::function<void(ItemUsePathTest&, SItem&)> before;
        int32_t want;
    } cases[] = {
        {"a potion", kRedPotion, nullptr, item_string_use_sucess},
        {"expired", kRedPotion,
         [](ItemUsePathTest&, SItem& i) {
             i.SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() - 1));
         },
         kItemMsgExpired},
        {"equipment is not used", kIronSword, nullptr, item_string_useitem_wrongrule},
        {"level too low", kRedPotion,
         [](ItemUsePathTest&, SItem& i) { i.SetAttrNoSync(itemattr_fosterlv, 99); },
         item_string_useitem_wrongrule},
        {"the talent text", kSeerCharm, nullptr, item_string_useitem_wrongrule},
        {"eight ones", kAnyCharm, nullptr, item_string_use_sucess},
        {"the script allows", kLuckyScroll, nullptr, item_string_use_sucess},
        {"the script refuses", kLuckyScroll,
         [](ItemUsePathTest& t, SItem&) { t.List().SetRoomMoney(room_itembox, 2000000000); },
         kItemMsgScriptRefused},
        {"no script", kLuckyScroll,
         [](ItemUsePathTest& t, SItem&) { ASSERT_TRUE(t.Lua("ItemEnv.PreUseItem = nil")); },
         item_string_useitem_wrongrule},
        {"a failing script", kLuckyScroll,
         [](ItemUsePathTest& t, SItem&) {
             // A script that raises an error gives the general wrong-rule message, as an absent
             // function does. The separate refusal message is kept for a script that ran and said
             // no.
             ASSERT_TRUE(t.Lua("function ItemEnv.PreUseItem() error('x') end"));
         },
         item_string_useitem_wrongrule},
        {"an item target that is not held", kBalm, nullptr, item_string_useitem_wrongrule},
        {"an unknown actor", kHook, nullptr, item_string_useitem_wrongrule},
    };
    for (const auto& c : cases) {
        SItem* item = Held(c.id);
        ASSERT_NE(item, nullptr) << c.name;
        if (c.before) c.before(*this, *item);
        // 12345 is the id of no held item and no actor. The balm and the hook fail on it, while
        // items without a target ignore it.
        EXPECT_EQ(item->ChkUse(Owner(), 12345, 0), c.want) << c.name;
        // The expired potion gives the wrong-rule message here too, not the expiry one, so the
        // player is checked before the item's own state.
        EXPECT_EQ(item->ChkUse(kPlayers - 1, 0, 0), item_string_useitem_wrongrule) << c.name << ": no player";
        // Undoes the full money box, which would make the scroll's script refuse in the cases that
        // follow.
        List().SetRoomMoney(room_itembox, 0);
        // Brings back the PreUseItem function that a case may have cleared or replaced.
        ASSERT_TRUE(SGetItemMgr()->ReloadScripts());
    }
}

TEST_F(ItemUsePathTest, AScriptItemIsSpentOnlyWhenItsScriptSaysSo) {
    SItem* scroll = Held(kLuckyScroll, 2);
    ASSERT_NE(scroll, nullptr);
    // The sample script pays 100 and reports success, and that report is what takes one scroll off
    // the stack of two.
    scroll->Use(Owner(), 0, 0);
    EXPECT_EQ(List().GetItemboxMoney(), 100);
    EXPECT_EQ(scroll->GetItemCount(), 1);
    // Replacing the function in the running environment is enough: it takes effect at the next use
    // without a reload.
    ASSERT_TRUE(Lua("function ItemEnv.UseItem() return false end"));
    scroll->Use(Owner(), 0, 0);
    EXPECT_EQ(scroll->GetItemCount(), 1) << "refused: nothing spent";
    ASSERT_TRUE(Lua("function ItemEnv.UseItem() error('x') end"));
    scroll->Use(Owner(), 0, 0);
    EXPECT_EQ(scroll->GetItemCount(), 1) << "failed: nothing spent";
    // Still the 100 of the first use, as the replaced functions pay nothing.
    EXPECT_EQ(List().GetItemboxMoney(), 100);
}

TEST_F(ItemUsePathTest, TargetKindsAndTheirChecks) {
    const struct {
        SItemTemplateId id;
        // The first three flags exclude one another; need is true for an actor or an item target
        // and false for an item that has none.
        bool none, npc, item, need;
    } kinds[] = {{kRedPotion, true, false, false, false},
                 {kHook, false, true, false, true},
                 {kBalm, false, false, true, true},
                 {kAnyCharm, true, false, false, false}};
    for (const auto& k : kinds) {
        SItem* item = Make(k.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->IsNoTarget(), k.none) << item->GetName();
        EXPECT_EQ(item->IsNpcTarget(), k.npc) << item->GetName();
        EXPECT_EQ(item->IsItemTarget(), k.item) << item->GetName();
        EXPECT_EQ(item->UseNeedTarget(), k.need) << item->GetName();
    }
    SItem* potion = Make(kRedPotion);
    SItem* stone = Make(kFireStone);
    ASSERT_TRUE(potion && stone);
    // A sword with slots: 0, 1 empty, 1 holding a stone.
    const struct {
        SItemTemplateId tool;
        int slots;
        bool stoned;
        int32_t want;
    } cases[] = {
        {kBalm, 0, false, item_string_use_sucess},      {kSetter, 0, false, item_string_useitem_wrongrule},
        {kSetter, 1, false, item_string_use_sucess},    {kSetter, 1, true, item_string_useitem_wrongrule},
        {kReslotter, 0, false, item_string_use_sucess}, {kUnsetter, 1, false, item_string_useitem_wrongrule},
        {kUnsetter, 1, true, item_string_use_sucess},
    };
    // Setter and unsetter are opposites on a single slot: the setter wants it empty, the unsetter
    // wants a stone in it. The reslotter accepts a sword without slots, since it makes its own,
    // and the balm does not look at them.
    for (const auto& c : cases) {
        SItem* tool = Make(c.tool);
        SItem* sword = Make(kIronSword);
        ASSERT_TRUE(tool && sword);
        sword->GetSlots().SetSlotCount(c.slots);
        SItem* gem = c.stoned ? Make(kFireStone) : nullptr;
        if (c.stoned) {
            // A slot holds the stone's pool index, not its item id.
            ASSERT_TRUE(sword->GetSlots().SetInlay(0, gem->GetPoolIndex()));
        }
        EXPECT_EQ(tool->ChkUseItemTarget(Owner(), sword), c.want) << tool->GetName() << " " << c.slots;
        EXPECT_EQ(tool->ChkUseItemTarget(Owner(), potion), item_string_useitem_wrongrule) << "not equipment";
        if (c.tool == kUnsetter && c.stoned) {
            // An index without a player has no bag to take the stone. The answer is the full-bag
            // message, so the slot rule has already passed when the room is asked for.
            EXPECT_EQ(tool->ChkUseItemTarget(kPlayers - 1, sword), item_string_bagfull) << "no bag cells";
        }
    }
    EXPECT_EQ(Make(kBalm)->ChkUseItemTarget(Owner(), nullptr), item_string_useitem_wrongrule);
}

TEST_F(ItemUsePathTest, UsingAnItemOnAHeldItemSpendsItAndShowsTheTarget) {
    SItem* balm = Held(kBalm, 3);
    SItem* sword = Held(kIronSword);
    ASSERT_TRUE(balm && sword);
    // The target is named by its item id and has to be among the items the player holds.
    EXPECT_EQ(balm->ChkUse(Owner(), sword->GetID(), 0), item_string_use_sucess);
    // Drops what was sent while the items were added, so that the search below sees messages of
    // this use alone.
    m_P->connection.sent.clear();
    balm->Use(Owner(), sword->GetID(), 0);
    EXPECT_EQ(balm->GetItemCount(), 2);
    bool inlaySent = false;
    // The first byte of a message is its number; 116 is the one that carries the inlay data.
    for (const std::string& msg : m_P->connection.sent) inlaySent |= uint8_t(msg[0]) == 116;
    EXPECT_TRUE(inlaySent) << "the target's inlay data";
    // Use looks the target up again by itself and does not depend on an earlier ChkUse, so an
    // unknown id costs nothing.
    balm->Use(Owner(), 999999, 0);
    EXPECT_EQ(balm->GetItemCount(), 2) << "no such target: nothing spent";
}

TEST_F(ItemUsePathTest, SetterAndReslotterWorkOnTheTargetsSlots) {
    SItem* setter = Held(kSetter, 3);
    SItem* reslotter = Held(kReslotter, 2);
    SItem* charm = Held(kFangCharm);  // value equipment of up to six slots
    ASSERT_TRUE(setter && reslotter && charm);
    SGetItemCfg()->SetInt(kItemCreateSlot, 0, 6);
    // Exactly one free slot, so the first use of the setter fills the charm and the next check has
    // to fail.
    charm->GetSlots().SetSlotCount(1);
    // An unusual colour on the stack, to show below that the inlaid unit takes it over.
    setter->SetColor(4);
    ASSERT_EQ(setter->ChkUse(Owner(), charm->GetID(), 0), item_string_use_sucess);
    setter->Use(Owner(), charm->GetID(), 0);
    EXPECT_EQ(setter->GetItemCount(), 2) << "one unit spent, once";
    // What sits in the slot is a separate pooled item of one unit, bound and coloured like the
    // stack, while the stack of three keeps the other two units.
    const SItem* inlaid = SGetLiveItem(charm->GetSlots().GetInlay(0));
    ASSERT_NE(inlaid, nullptr);
    EXPECT_EQ(inlaid->GetTemplateId(), kSetter);
    EXPECT_EQ(inlaid->GetItemCount(), 1);
    EXPECT_TRUE(inlaid->IsBind());
    EXPECT_EQ(inlaid->GetColor(), 4);
    EXPECT_EQ(setter->ChkUse(Owner(), charm->GetID(), 0), item_string_useitem_wrongrule) << "no free slot";
    // The reslotter's chances 100, 100 make two empty slots; the stone goes with the old ones.
    reslotter->Use(Owner(), charm->GetID(), 0);
    EXPECT_EQ(reslotter->GetItemCount(), 1);
    // The one old slot is replaced, not added to: chances of 100, 100 and four zeros give 2, where
    // adding would give 3.
    EXPECT_EQ(charm->GetSlots().GetSlotCount(), 2);
    EXPECT_EQ(charm->GetSlots().CalcUsdSlotCount(), 0);
    // An empty slot text leaves the slots; successful chances append slots.
    charm->RandomSlot("");
    EXPECT_EQ(charm->GetSlots().GetSlotCount(), 2);
    // The three chances of 100 give three slots, and the two from before do not count on top,
    // which would make five. The leading 0 does not shift or block the later ones.
    charm->RandomSlot("0|100|100|100|0|0");
    EXPECT_EQ(charm->GetSlots().GetSlotCount(), 3) << "appended: a failed chance leaves no gap";
}

// The check builds a trial status, hands it to the script's PreCond and drops it again; the use
// then adds the lasting one.
TEST_F(ItemUsePathTest, AStatusItemAsksItsStatusPreconditionThenAddsTheStatus) {
    SItem* charm = Held(kWardingCharm, 2);
    ASSERT_NE(charm, nullptr);
    EXPECT_EQ(charm->ChkUse(Owner(), 0, 5), kItemMsgPrecondFailed) << "no PreCond refuses";
    ASSERT_TRUE(
        Lua("function StatusEnv.PreCond(self, t, s, l, a, b) Seen = {t, s:GetIntVal(0), a, b} return 1 end"));
    EXPECT_EQ(charm->ChkUse(Owner(), 0, 5), item_string_use_sucess);
    // The 5 is the last argument of ChkUse, which reaches the script as value 0 of the trial
    // status. The final 0 is the target, as none was given.
    EXPECT_EQ(Eval("table.concat(Seen, ',')"), "8,5," + std::to_string(charm->GetID()) + ",0")
        << "the template, the parameter, the item and the target";
    // A status left over from the check would be counted here, and checking alone must not change
    // the world.
    EXPECT_EQ(SGetStatusMgr()->GetStatisticCount(8), 0) << "the trial status is gone";
    charm->Use(Owner(), 0, 5);
    // With no target given, the status lands on the user.
    EXPECT_NE(m_P->body->GetStatusList().FindStatusByTpltID(8), nullptr) << "on the user's own body";
    EXPECT_EQ(charm->GetItemCount(), 1);
}

TEST_F(ItemUsePathTest, AMapForbidsTheCategoriesItsTemplateNames) {
    SItem* red = Held(kRedPotion);  // category 6
    SItem* blue = Held(kBluePotion);
    ASSERT_TRUE(red && blue);
    // The player has to stand on the map for its limits to apply. This one comes from the template
    // whose first limit cell the fixture sets to 6.
    Place(m_P->body, AddMap(kForbiddingMap), {100, 100, 0});
    EXPECT_EQ(red->ChkUse(Owner(), 0, 0), kItemMsgMapForbids);
    EXPECT_EQ(blue->ChkUse(Owner(), 0, 0), item_string_use_sucess);
    EXPECT_EQ(AddMap(3)->GetItemLimitCate(0), 0);
    // An index past the five limit cells gives 0, the same as a cell that names no category.
    EXPECT_EQ(AddMap(kForbiddingMap)->GetItemLimitCate(5), 0) << "only 0..4";
}

TEST_F(ItemUsePathTest, AnActorTargetMustStandOnTheUsersMap) {
    SMap* here = AddMap(3);
    // A second map of the same template. With both wolves at equal positions, the map instance is
    // all that tells them apart.
    SMap* there = AddMap(3);
    Place(m_P->body, here, {100, 100, 0});
    const auto wolfOn = [&](SMap* map) {
        const int32_t index = SGetNpcSet()->Create(11, 10, -1, 0, 0, 1);
        EXPECT_GE(index, 0);
        m_Npcs.push_back(index);
        // A non-fatal check, because a fatal one returns without a value and cannot stand in a
        // lambda that gives one.
        EXPECT_TRUE(SGetNpcSet()->Add(index, map->GetIndex(), {300, 300, 0}));
        // Uses name an actor by its id, not by its index in the store.
        return g_NpcStore.GetNpc(index)->GetId();
    };
    const uint32_t near = wolfOn(here), far = wolfOn(there);
    SItem* hook = Held(kHook, 3);
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->ChkUse(Owner(), near, 0), item_string_use_sucess);
    EXPECT_EQ(hook->ChkUse(Owner(), far, 0), item_string_useitem_wrongrule);
    hook->Use(Owner(), near, 0);
    EXPECT_EQ(hook->GetItemCount(), 2);
    // As with item targets, Use checks the actor again itself, so the stack stays at 2.
    hook->Use(Owner(), 0xFFFFFF, 0);
    EXPECT_EQ(hook->GetItemCount(), 2) << "no such actor: nothing spent";
}

TEST_F(ItemUsePathTest, WhomAnItemFits) {
    SItem* sword = Held(kIronSword);
    SItem* necklace = Make(kCtNecklace);
    SItem* seer = Make(kSeerCharm);
    ASSERT_TRUE(sword && necklace && seer);
    // The sword asks for level 10, so the player just meets it and the refusals below have other
    // causes.
    m_P->body->SetLevel(10);
    EXPECT_TRUE(Make(kAnyCharm)->IsMatchTalentRequirement(kPlayers - 1)) << "eight ones need no player";
    // The charm's talent text allows the second talent alone, which a player with main talent 0
    // does not have.
    EXPECT_FALSE(seer->IsMatchTalentRequirement(Owner())) << "main talent 0";
    EXPECT_TRUE(sword->CanBeEquip(Owner()));
    // This check takes no player: it looks at the item's own state, so wear and expiry fail it
    // whoever holds the sword.
    EXPECT_TRUE(sword->IsValidEquip());
    EXPECT_FALSE(necklace->CanBeEquip(Owner())) << "no guarding pet";
    EXPECT_FALSE(sword->CanBeEquip(kPlayers - 1));
    sword->ChgDurability(0);
    EXPECT_FALSE(sword->IsValidEquip()) << "broken";
    // Mends the sword first, so that the expiry set next is the one reason left for both refusals.
    sword->ChgDurability(5);
    sword->SetAttrNoSync(itemattr_overdate, int32_t(SUnixTimeStamp() - 1));
    EXPECT_FALSE(sword->CanBeEquip(Owner())) << "expired";
    EXPECT_FALSE(sword->IsValidEquip()) << "expired";
}

}  // namespace
