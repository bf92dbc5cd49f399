// The item module: ids from the shared counter, pooled creation and destruction, the
// description items and template helpers over the sample, and the center's treasure and
// secret-shop broadcasts reaching every player of the world as golden bytes.
#include "item/zor_itemmgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <lua.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "item/tests/zor_itemworld.h"
#include "player/tests/zor_playerworld.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "server/tests/zor_coretest.h"
#include "server/zor_scriptapi.h"
#include "tests/support/zor_testcore.h"
#include "tests/support/zor_testfile.h"

namespace {

using namespace itemtest;
using namespace std::string_literals;

// Checks the item module from its id counter and pool up to the messages it sends to players. The
// counter and the pool are shared by the whole process, so the id tests set the counter first and
// the pool test releases what it created. The middle tests run on the item world: they fill and
// empty the pool, read description items and template helpers, and call the module from Lua. The
// last group enters three players into a world, feeds raw center messages to the module and
// compares the bytes that arrive on each player's link.
TEST(ItemIdTest, IdsStartAtOneAndSkipZeroAfterTheWrap) {
    SItemMgr::SetIDGen(0);
    EXPECT_EQ(SItemMgr::GenID(), 1u);
    EXPECT_EQ(SItemMgr::GenID(), 2u);
    EXPECT_EQ(SItemMgr::GenID(), 3u);
    // The value set is the next one handed out, provided it is not 0. After 0xFFFFFFFF the counter
    // wraps to 0, which is passed over, so 1 follows.
    SItemMgr::SetIDGen(0xFFFFFFFEu);
    EXPECT_EQ(SItemMgr::GenID(), 0xFFFFFFFEu);
    EXPECT_EQ(SItemMgr::GenID(), 0xFFFFFFFFu);
    EXPECT_EQ(SItemMgr::GenID(), 1u);
}

TEST(ItemIdTest, ThreadsDrawDistinctIds) {
    SItemMgr::SetIDGen(0);
    constexpr int kThreads = 8;
    constexpr int kEach = 20000;
    // All the vectors exist before the first thread starts and each thread appends only to its
    // own, so the id counter is the only thing the threads compete for.
    std::vector<std::vector<uint32_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&drawn, t] {
            for (int i = 0; i < kEach; ++i) drawn[size_t(t)].push_back(SItemMgr::GenID());
        });
    }
    for (std::thread& t : threads) t.join();
    std::set<uint32_t> all;
    for (const auto& ids : drawn) all.insert(ids.begin(), ids.end());
    // A set drops repeats, so one id drawn twice would leave fewer than 8 * 20000 = 160000
    // entries.
    EXPECT_EQ(all.size(), size_t(kThreads * kEach));
    EXPECT_EQ(all.count(0), 0u);
}

TEST(ItemPoolTest, ThePoolHoldsEightHundredFiftySevenItemsAPlayerAndAThousandMore) {
    EXPECT_FALSE(SCreateItemPool(0));
    ASSERT_TRUE(SCreateItemPool(3));
    // With the figures in the test's name, three players need 857 * 3 + 1000 = 3571 places. The
    // pool may be larger, so only the lower bound is checked.
    EXPECT_GE(g_Items.GetCapacity(), kItemPoolPerPlayer * 3 + kItemPoolExtra);
    EXPECT_EQ(SGetLiveItem(0), nullptr);  // a slot never used holds no item
    SReleaseItemPool();
    EXPECT_EQ(g_Items.GetCapacity(), 0);
}

class ItemMgrTest : public ItemWorld {};

TEST_F(ItemMgrTest, CreationRefusesBadCountsUnknownTemplatesAndAFullPool) {
    const struct {
        SItemTemplateId id;
        int32_t count;
    } refused[] = {{kRedPotion, 0}, {kRedPotion, -3}, {{0, 0, 1, 1}, 1}, {{9, 1, 1, 1}, 1}};
    // Each case spoils one thing: a count of 0, a negative count, or a template that does not
    // exist.
    for (const auto& r : refused) EXPECT_EQ(SItemMgr::CreateItem(r.id, r.count, 0, ""), -1) << r.count;
    EXPECT_EQ(LiveCount(), 0);  // no slot was kept
    // The third argument is the item's id, and 777 is kept as given.
    const int32_t given = SItemMgr::CreateItem(kRedPotion, 2, 777, "");
    ASSERT_GE(given, 0);
    EXPECT_EQ(SGetLiveItem(given)->GetID(), 777u);
    // The count starts at 1 because the item with id 777 already holds a slot.
    int32_t made = 1;
    while (SItemMgr::CreateItem(kRedPotion, 1, 0, "") >= 0) ++made;
    EXPECT_EQ(made, g_Items.GetCapacity());
    EXPECT_EQ(SItemMgr::CreateItem(kRedPotion, 1, 0, ""), -1);
    // Destroying frees the slot for the next item, even of an item still owned.
    SGetLiveItem(given)->SetOwner(3);
    SItemMgr::DestoryItem(given);
    EXPECT_EQ(SGetLiveItem(given), nullptr);
    // The pool was full, so the slot just freed is the only one left and the new item has to get
    // the same index.
    EXPECT_EQ(SItemMgr::CreateItem(kRedPotion, 1, 0, ""), given);
    // Indexes outside the pool are ignored; the live count below shows that no item was lost.
    for (int32_t bad : {-1, g_Items.GetCapacity(), g_Items.GetCapacity() + 5}) SItemMgr::DestoryItem(bad);
    EXPECT_EQ(LiveCount(), g_Items.GetCapacity());
}

TEST_F(ItemMgrTest, AnItemTakesItsStonesDownWithIt) {
    SItem* sword = Make(kIronSword);
    SItem* stone = Make(kFireStone);
    ASSERT_TRUE(sword && stone);
    // The index is read now because the stone must not be touched once Unit has destroyed it; the
    // pool is then asked by index.
    const int32_t stoneIdx = stone->GetPoolIndex();
    // The slot set is used directly, since its Unit is the step that destroys the inlaid items.
    SItemSlotSet slots;
    slots.SetSlotCount(1);
    ASSERT_TRUE(slots.SetInlay(0, stoneIdx));
    slots.Unit();
    EXPECT_EQ(SGetLiveItem(stoneIdx), nullptr);
}

TEST_F(ItemMgrTest, DescriptionItemsReadTemplates) {
    SItemMgr* mgr = SGetItemMgr();
    ASSERT_NE(mgr, nullptr);
    SItem* desc = mgr->GetDescItem(1, 1, 1, 1);
    ASSERT_NE(desc, nullptr);
    EXPECT_STREQ(desc->GetName(), "Red Potion");
    // A description item lives outside the pool and has neither an id nor a UUID, so it cannot be
    // found again through SGetLiveItem.
    EXPECT_EQ(desc->GetPoolIndex(), -1);
    EXPECT_EQ(desc->GetID(), 0u);
    EXPECT_STREQ(desc->GetUUID(), "");
    EXPECT_EQ(mgr->GetDescItemByItemIdStr(""), nullptr);
    EXPECT_EQ(mgr->GetDescItemByItemIdStr(nullptr), nullptr);
    EXPECT_EQ(mgr->GetDescItemByItemIdStr("9,9,9,9"), nullptr);
    ASSERT_NE(mgr->GetDescItemByItemIdStr("0,12,2"), nullptr);  // the level not read stays 0
    EXPECT_STREQ(mgr->GetDescItemByItemIdStr("0,12,2")->GetName(), "Silver Sword");
    ASSERT_NE(mgr->GetMemGainsItem(0), nullptr);
    EXPECT_STREQ(mgr->GetMemGainsItem(0)->GetName(), "Red Potion");
    EXPECT_STREQ(mgr->GetMemGainsChkItem(0)->GetName(), "Ruby");
    EXPECT_EQ(mgr->GetMemGainsItem(1), nullptr);  // empty in the sample
    // Index 3 is out of range and gives null, the same answer as an empty place.
    EXPECT_EQ(mgr->GetMemGainsItem(3), nullptr);
    SItem* suit = mgr->GetDescSuit(0, 12, 1, 1, 5, 10);
    ASSERT_NE(suit, nullptr);
    EXPECT_TRUE(suit->IsBind());
    SItem* logic = mgr->GetLogicDescItem(0, 16, 1, 1, 1);
    ASSERT_NE(logic, nullptr);
    EXPECT_NE(logic, suit);                          // two scratch items
    EXPECT_EQ(logic->GetBatchRandomResultId(0), 0);  // a fixed roll: no id, the base percentage
    EXPECT_EQ(logic->GetBatchRandomResultP(0), 60);
    EXPECT_FALSE(logic->IsBind());
}

TEST_F(ItemMgrTest, TemplateHelpers) {
    SItemMgr* mgr = SGetItemMgr();
    ASSERT_NE(mgr, nullptr);
    SItemTemplate potion = SGetItemTemplate(kRedPotion);
    // This writes into the loaded table itself, past its const access, so the new stack sizes hold
    // for every later lookup in this test.
    const_cast<STabConfigHelper*>(potion.Table())->SetInt(potion.m_Row, kItemAttrStack, 10);
    SItemTemplate blue = SGetItemTemplate(kBluePotion);
    const_cast<STabConfigHelper*>(blue.Table())->SetInt(blue.m_Row, kItemAttrStack, -1);
    // The division rounds up: 25 potions in stacks of 10 need 3 places. A stack of 0 or -1 means
    // one place for each item, hence 25, and a missing template needs 0.
    EXPECT_EQ(mgr->CalcItemSpace(1, 1, 1, 1, 25), 3);
    EXPECT_EQ(mgr->CalcItemSpace(1, 2, 1, 1, 25), 25);  // stack -1
    EXPECT_EQ(mgr->CalcItemSpace(1, 3, 1, 1, 25), 25);  // stack 0
    EXPECT_EQ(mgr->CalcItemSpace(9, 1, 1, 1, 25), 0);
    EXPECT_EQ(mgr->GetItemDlgId(0, 12, 1, 1), 3);
    EXPECT_EQ(mgr->GetItemDlgId(0, 0, 1, 1), 0);
    EXPECT_EQ(mgr->GetFosterEquipMoneyCost(0, 0), 1000);
    EXPECT_EQ(mgr->GetFosterEquipMoneyCost(0, 1), 10);
    // A first argument of 3 or a second of 2 has no cost and gives -1, so the result must be
    // checked before it is charged.
    EXPECT_EQ(mgr->GetFosterEquipMoneyCost(3, 0), -1);
    EXPECT_EQ(mgr->GetFosterEquipMoneyCost(0, 2), -1);
    EXPECT_STREQ(mgr->GetFosterStoneTempID(), "2,2,4,1");
    // The sword's thresholds 5000, 8000, 9500, 9900, 9990, 10000: colour 0 about half the
    // time (the 15-bit draw taken modulo 10000 gives 17,768 of its 32,768 values below 5000).
    int colours[kItemColours] = {};
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) ++colours[SItemMgr::RandColor(kIronSword)];
    // The draws 0 to 29999 make three full rounds with 5000 hits each, and 30000 to 32767 add 2768
    // more, which makes 17768. About 10844 of the 20000 draws are expected, give or take 400.
    EXPECT_NEAR(colours[0], kDraws * 17768.0 / 32768, kDraws / 50);
    // Colour 1 covers the remainders 5000 to 7999. The last, partial round ends at 2767 and never
    // reaches them, so the share is 3 * 3000 = 9000.
    EXPECT_NEAR(colours[1], kDraws * 9000.0 / 32768, kDraws / 50);
    // Only the remainders 9990 to 9999 give colour 5, 30 of the 32768 values or about 18 of these
    // draws, too few for a useful tolerance.
    EXPECT_GT(colours[5], 0);
    EXPECT_EQ(SItemMgr::RandColor({0, 0, 1, 1}), 0);
    // In these cases odd attributes have sub type 1, and even ones and -1 have 0. Range type 4 is
    // the answer for attributes in no special group, such as 0, 26 and -1; 117 and 118 sit on
    // either side of such a border.
    const struct {
        int attr, sub, range;
    } attrs[] = {{0, 0, 4},  {1, 1, 4},  {16, 0, 0}, {17, 1, 1}, {18, 0, 0},  {19, 1, 1},  {22, 0, 2},
                 {23, 1, 3}, {25, 1, 3}, {26, 0, 4}, {30, 0, 0}, {117, 1, 0}, {118, 0, 4}, {-1, 0, 4}};
    for (const auto& a : attrs) {
        EXPECT_EQ(SItemMgr::GetAppendAttrSubType(a.attr), a.sub) << a.attr;
        EXPECT_EQ(SItemMgr::Attr2RangeDeltaType(a.attr), a.range) << a.attr;
    }
}

TEST_F(ItemMgrTest, ItemScriptsReadTemplatesThroughTheModuleGlobal) {
    std::filesystem::create_directories("./scripts/item");
    std::filesystem::copy_file(zortest::SourcePath("sample/scripts/item/preload.lua"),
                               "./scripts/item/preload.lua");
    // The script environment comes first because the bindings are opened on its Lua state. Init
    // follows them, and the calls into ItemEnv and ItemMgr come last.
    ASSERT_TRUE(m_Core.UseCompressorAndScript("World1"));
    IScriptEnv* env = m_Core.GetScriptEnv();
    ASSERT_EQ(tolua_zor_world_all_open(env->GetState()), 1);
    SItemMgr* mgr = SGetItemMgr();
    ASSERT_TRUE(mgr->Init());
    // Each call leaves its result as text in the global Got. The 3 for 45 potions agrees with the
    // stack of 20 in the last case: two full stacks and one begun.
    const struct {
        const char* call;
        const char* want;
    } cases[] = {
        {"Got = table.concat({ItemEnv.SampleItemInfo(0, 12, 1, 1, 1)}, ',')", "Iron Sword,3,1"},
        {"Got = table.concat({ItemEnv.SampleItemInfo(1, 1, 1, 1, 45)}, ',')", "Red Potion,0,3"},
        {"Got = tostring(ItemEnv.SampleItemInfo(0, 0, 1, 1, 1))", "nil"},
        {"local i = ItemMgr:GetDescItem(1, 1, 1, 1) Got = i:GetMaxStackCount() .. ',' .. i:GetGenre() .. ','"
         " .. i:GetItemCount() .. ',' .. tostring(i:CanSell()) .. ',' .. i:GetIntro()",
         "20,1,1,1,Red Potion of the sample"},
    };
    lua_State* L = env->GetState();
    for (const auto& c : cases) {
        ASSERT_TRUE(env->DoString(c.call)) << c.call;
        lua_getglobal(L, "Got");
        EXPECT_STREQ(lua_tostring(L, -1), c.want) << c.call;
        // The text belongs to the value on the Lua stack, so it is compared before the pop; the
        // pop keeps the stack level from growing with each case.
        lua_pop(L, 1);
    }
}

// The center broadcasts over a world core with a player set of three players.
class ItemBroadcastTest : public playertest::PlayerWorld {
protected:
    void SetUp() override {
        PlayerWorld::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before the player set is used.
        if (HasFatalFailure()) return;
        SPlayerSet* set = SGetPlayerSet();
        ASSERT_NE(set, nullptr);
        for (uint32_t id = 1; id <= 3; ++id) {
            ASSERT_NE(Enter(*set, id, "p", &m_Links[id]), nullptr);
            Received(id);  // what entering the game sent
        }
    }
    void TearDown() override {
        SPlayerSet* set = SGetPlayerSet();
        // The players go while the set still exists; the base class takes the world down
        // afterwards.
        for (uint32_t id = 1; id <= 3; ++id) set->Destroy(set->FindPlayerIdx(id));
        PlayerWorld::TearDown();
    }
    // What each player's client received since the last call.
    std::vector<std::string> Received(uint32_t id) {
        SPlayerSet* set = SGetPlayerSet();
        // Messages wait in a send buffer, and without this flush they would not have reached the
        // link yet.
        g_Players.Get(set->FindPlayerIdx(id))->GetMessager().FlushNagleBuff();
        std::vector<std::string> records;
        // The first 4 bytes of each packet are cut off, so the tests compare only the message
        // itself.
        for (const std::string& packet : m_Links[id].sent) records.push_back(packet.substr(4));
        m_Links[id].sent.clear();
        return records;
    }
    void Send(const std::string& msg) {
        SGetItemMgr()->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(msg.data()), int32_t(msg.size()));
    }

    // Indexed by player id, so entry 0 stays unused.
    coretest::SConnectionDouble m_Links[4];
};

// A treasure result of n entries, each 256 bytes of its number.
std::string Treasure(int n, const std::string& name) {
    std::string msg = "\x10\x00"s + name;
    // Two type bytes and a name field of 17 make 19. The resize pads a short name with zeros,
    // while a name of 17 characters fills the field and leaves no terminator.
    msg.resize(19, '\0');
    // With these three bytes the head is 22 bytes long, so a message of n entries has 22 + 256 * n
    // bytes.
    msg += "\x05"s + char(n) + "\x07"s;
    for (int i = 0; i < n; ++i) msg += std::string(256, char('a' + i));
    return msg;
}

std::string SecretShop(int n) {
    // The head is 3 bytes and each offer takes 36, so two offers make 75 bytes.
    std::string msg = "\x10\x01"s + char(n);
    for (int i = 0; i < n; ++i) msg += std::string(36, char('A' + i));
    return msg;
}

TEST_F(ItemBroadcastTest, TreasureResultsReachEveryPlayerAsMessage0x78) {
    Send(Treasure(2, "Explorer"));
    std::string expected = "\x78"s + "Explorer";
    // One type byte replaces the center's two, so the name field ends at 18 and not 19; what
    // follows it is passed on unchanged.
    expected.resize(18, '\0');
    expected += "\x05\x02\x07"s + std::string(256, 'a') + std::string(256, 'b');
    ASSERT_EQ(expected.size(), 21u + 256u * 2u);
    for (uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(Received(id), std::vector<std::string>{expected}) << id;
    // A name of 17 characters is cut to 16 and ends with its terminator.
    Send(Treasure(0, std::string(17, 'N')));
    const std::vector<std::string> got = Received(2);
    ASSERT_EQ(got.size(), 1u);
    // The 17th N gives way to a zero byte; then come 5, the count of 0, and 7.
    EXPECT_EQ(got[0], "\x78"s + std::string(16, 'N') + "\x00\x05\x00\x07"s);
}

TEST_F(ItemBroadcastTest, SecretShopOffersReachEveryPlayerAsMessage0x7A) {
    Send(SecretShop(2));
    // The two type bytes shrink to one and a zero byte is added at the end, so the length stays
    // 75.
    const std::string expected = "\x7a\x02"s + std::string(36, 'A') + std::string(36, 'B') + "\x00"s;
    ASSERT_EQ(expected.size(), 3u + 36u * 2u);
    for (uint32_t id = 1; id <= 3; ++id) EXPECT_EQ(Received(id), std::vector<std::string>{expected}) << id;
}

TEST_F(ItemBroadcastTest, MessagesThatDisagreeWithTheirLengthOrLimitsAreDropped) {
    std::string shortTreasure = Treasure(2, "x");
    // The head still announces two entries, which need 534 bytes, but 533 are left.
    shortTreasure.pop_back();
    // The length fits 51 entries exactly, so only the limit on the count can refuse it. The case
    // of 57 offers is built the same way.
    std::string tooMany = Treasure(51, "x");
    std::string shopLonger = SecretShop(2) + "z";
    const struct {
        const char* why;
        std::string msg;
    } dropped[] = {
        {"treasure one byte short", shortTreasure},
        {"treasure of 51 entries", tooMany},
        {"treasure head cut", "\x10\x00\x01"s},
        {"secret shop of 0 offers (38 bytes or less)", SecretShop(0)},
        {"secret shop of 57 offers", SecretShop(57)},
        {"secret shop longer than its offers", shopLonger},
        {"unknown sub type", "\x10\x02"s + std::string(40, 'q')},
        {"no sub type", "\x10"s},
    };
    for (const auto& d : dropped) {
        Send(d.msg);
        for (uint32_t id = 1; id <= 3; ++id) EXPECT_TRUE(Received(id).empty()) << d.why;
    }
    // An accepted message after all the refused ones also shows that the drops left the broadcast
    // path working.
    Send(Treasure(50, "x"));  // the largest allowed
    EXPECT_EQ(Received(1).size(), 1u);
}

}  // namespace
