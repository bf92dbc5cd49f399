// The player's items around its item list: template adds in stacks (enhanced when asked),
// removals by template with the task box first, picking up ground objects within range and by
// owner, team and task, gifts dropped beside a player whose bag is full, and level gifts.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "actor/zor_npccfg.h"
#include "actor/zor_npctemplateset.h"
#include "item/tests/zor_itemworld.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemtemplatemgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayerantienthral.h"
#include "tests/support/zor_fakeresult.h"
#include "tests/support/zor_recordingproc.h"

namespace {

using namespace itemtest;

// One player at {100, 100, 0} on map 3 with an empty bag. Distances and zone walks in the tests
// build on that spot and that map.
class PlayerItemsTest : public ItemWorld {
protected:
    void SetUp() override {
        ItemWorld::SetUp();
        if (HasFatalFailure()) return;
        // The pool is replaced before an item is made, because items are referred to by their
        // index in it.
        SReleaseItemPool();  // room for a full bag
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 400));
        ASSERT_TRUE(SCreateObjPool(kPlayers));
        m_Map = AddMap(3);
        m_P = &AddPlayer(m_Map, {100, 100, 0});
        // Loading from a result without rows brings the list to its loaded state with nothing in
        // it.
        playertest::SFakeResult empty;
        ASSERT_TRUE(Items().OnLoadRet(&empty));
    }
    void TearDown() override {
        // Objects go before their pool is released. The null check covers a SetUp that stopped
        // before the map was added.
        for (int32_t z = 0; m_Map != nullptr && z < m_Map->GetTotalZone(); ++z) {
            // The list is copied so that destroying objects cannot disturb the walk over it.
            const std::vector<int32_t> objs = m_Map->GetZone(z)->GetObjs();
            for (int32_t obj : objs) SGetObjSet()->Destroy(obj);
        }
        SReleaseObjPool();
        ItemWorld::TearDown();
    }
    SPlayer& Player() { return *m_P->player; }
    SPlayerItemList& Items() const { return m_P->player->GetItemList(); }
    // Stack sizes in the order the list yields them. The cursor is kept inside the item list, so
    // BeginIter must come first and two such walks must not be nested.
    std::vector<int32_t> Stacks(const SItemTemplateId& id) {
        std::vector<int32_t> counts;
        Items().BeginIter();
        while (SItem* item = Items().NextIter(-1)) {
            if (item->GetTemplateId() == id) counts.push_back(item->GetItemCount());
        }
        return counts;
    }
    // A ground object of an item at pos on the map; its id.
    uint32_t Drop(const SItemTemplateId& id, int32_t count, SLogicVectorBase pos) {
        SItem* item = Make(id, count);
        // The object refers to the item by pool index. A failed Make becomes -1 here and id 0
        // below, which callers check with ASSERT_NE.
        const int32_t obj = item != nullptr ? SGetObjSet()->CreateItemObj(item->GetPoolIndex(),
                                                                          m_Map->GetIndex(), pos, 0, 0, 0, -1)
                                            : -1;
        return obj >= 0 ? SGetObj(obj)->m_Id : 0;
    }

    // Marks a template's items as used on pickup (flag bit 0 of its row).
    static void SetPickupUse(const SItemTemplateId& id) {
        const SItemTemplate form = SGetItemTemplate(id);
        ASSERT_TRUE(form.IsValid());
        // This writes to the template's row, not to one item, and replaces the whole flags cell
        // with 1, so other flag bits of the row are lost.
        const_cast<STabConfigHelper*>(form.Table())->SetInt(form.m_Row, kItemAttrFlags, 1);
    }
    // The part is worked out from the sword's detail type; the result is null while nothing is
    // worn there.
    SItem* Worn() const {
        return Items().GetEquipment(SPlayerItemList::DetailToEquipPart(kIronSword.detailType));
    }

    SMap* m_Map = nullptr;
    TestPlayer* m_P = nullptr;
};

TEST_F(PlayerItemsTest, TemplateAddsComeInStacksAndBadInputChangesNothing) {
    // A red potion stack holds 20, so 45 become 20 + 20 + 5. The last argument, 3600, gives them
    // an end time, checked below to lie after the present.
    ASSERT_TRUE(Player().SysAddItem(1, 1, 1, 1, 45, 2, 37, 0, 0, 0, 0, -1, -1, 3600));
    EXPECT_EQ(Stacks(kRedPotion), (std::vector<int32_t>{20, 20, 5}));
    const SItem* potion = Items().FindInItemBox(1, 1, 1, 1);
    ASSERT_NE(potion, nullptr);
    EXPECT_GT(uint32_t(potion->GetAutoSyncAttr(itemattr_overdate)), SUnixTimeStamp());
    // The 1 in ninth place binds the added items.
    ASSERT_TRUE(Player().SysAddItem(1, 3, 1, 1, 3, 2, 37, 0, 1, 0, 0, -1, -1, -1));
    EXPECT_EQ(Stacks(kGiftBox), (std::vector<int32_t>{1, 1, 1})) << "a stack column of 0: one per stack";
    EXPECT_TRUE(Items().FindInItemBox(1, 3, 1, 1)->IsBind());
    // Held items and live pool items are both counted, so a refused add that created an item and
    // never freed it would show up too.
    const size_t held = Items().GetItems().size();
    const int32_t live = LiveCount();
    EXPECT_FALSE(Player().SysAddItem(9, 9, 9, 9, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1)) << "no template";
    EXPECT_FALSE(Player().SysAddItem(1, 1, 1, 1, 0, 2, 37, 0, 0, 0, 0, -1, -1, -1)) << "no count";
    // The id arrives as text here, so malformed and null strings must be refused before a template
    // is looked up.
    EXPECT_FALSE(Player().TaskAddItemStr("not an id", 1, 7, 0, 0));
    EXPECT_FALSE(Player().TaskAddItemStr(nullptr, 1, 7, 0, 0));
    EXPECT_EQ(Items().GetItems().size(), held);
    EXPECT_EQ(LiveCount(), live);
    EXPECT_TRUE(Player().TaskAddItemStr("1,2,1,1", 4, 7, 0, 0));
    EXPECT_EQ(Items().CountItemInBox(1, 2, 1, 1), 4);
}

TEST_F(PlayerItemsTest, RemovalsTakeTheTaskBoxFirst) {
    SItem* task = Make(kRedPotion, 3);
    SItem* box = Make(kRedPotion, 4);
    ASSERT_TRUE(task && box);
    ASSERT_TRUE(
        Items().DoAdd(task->GetPoolIndex(), {pos_room_taskbox, 0, 0}, item_gain_type_init, nullptr, 1));
    ASSERT_TRUE(
        Items().DoAdd(box->GetPoolIndex(), {pos_room_itembox, 0, 0}, item_gain_type_init, nullptr, 1));
    // 3 in the task box and 4 in the bag make 7. A request for 8 is refused as a whole, not served
    // in part.
    EXPECT_FALSE(Player().SysRmvItem(1, 1, 1, 1, 8, 5, 0)) << "only 7 held";
    EXPECT_EQ(Items().CountItemInAllBox(1, 1, 1, 1, 0), 7);
    // Of the 5, the task box gives its 3 and the bag the other 2, leaving 4 - 2 = 2.
    ASSERT_TRUE(Player().SysRmvItem(1, 1, 1, 1, 5, 5, 0));
    EXPECT_EQ(Items().CountItemInTaskBox(1, 1, 1, 1), 0);
    EXPECT_EQ(Items().CountItemInBox(1, 1, 1, 1), 2);
    ASSERT_TRUE(Player().SysAddItem(1, 1, 1, 1, 30, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    // A count of -1 takes all that is held, here 2 + 30 = 32 spread over several stacks.
    ASSERT_TRUE(Player().TaskRmvItem(1, 1, 1, 1, -1, 9));
    EXPECT_EQ(Items().CountItemInAllBox(1, 1, 1, 1, 1), 0);
}

TEST_F(PlayerItemsTest, PickupsWithinRangeAndBackToTheGroundWhenTheBagIsFull) {
    // The limit is exclusive at 512 units: 511 is still within reach. Both potions lie straight
    // along x, so dx is the whole distance.
    const struct {
        int32_t dx;
        bool taken;
    } range[] = {{511, true}, {512, false}};
    for (const auto& c : range) {
        const uint32_t id = Drop(kRedPotion, 2, {100 + c.dx, 100, 0});
        ASSERT_NE(id, 0u);
        // ChkPickup only answers whether the object may be taken; it must leave it lying, since
        // Pickup is called on the same id next.
        int32_t index = -1;
        EXPECT_EQ(Player().ChkPickup(id, index), c.taken) << c.dx;
        Player().Pickup(id);
        // A negative index means that the id is gone, which is how these tests tell that an object
        // was taken.
        EXPECT_EQ(SGetObjSet()->FindByID(id) < 0, c.taken) << c.dx;
    }
    EXPECT_EQ(Items().CountItemInBox(1, 1, 1, 1), 2);
    const uint32_t second = Drop(kRedPotion, 3, {100, 100, 0});
    Player().Pickup(second);
    EXPECT_EQ(Stacks(kRedPotion), std::vector<int32_t>{5}) << "the second potion merges";

    // Swords fill the remaining cells. The red stack of 5 still has room, but a blue potion cannot
    // merge into it.
    while (Items().GetRoomSize(room_itembox, item_roomsize_emptysize) > 0)
        ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    const uint32_t blue = Drop(kBluePotion, 1, {100, 100, 0});
    Player().Pickup(blue);
    EXPECT_EQ(Items().CountItemInBox(1, 2, 1, 1), 0);
    int32_t onGround = 0;
    // The search goes by template over all zones instead of by the old id, because the item may
    // come back as a different object.
    for (int32_t z = 0; z < m_Map->GetTotalZone(); ++z) {
        for (int32_t obj : m_Map->GetZone(z)->GetObjs()) {
            // Money objects carry no item, so the lookup may yield null.
            const SItem* item = SGetLiveItem(SGetObj(obj)->m_ItemIdx);
            onGround += item != nullptr && item->GetTemplateId() == kBluePotion ? 1 : 0;
        }
    }
    EXPECT_EQ(onGround, 1) << "the item lies beside the player again";
    // Success here means that the gift was handed over in some way, not that it is in the bag.
    EXPECT_TRUE(Player().DoGiftItem(1, 2, 1, 1, 2, 0, 0, 1, -1, 15)) << "a gift with the bag full is dropped";
}

TEST_F(PlayerItemsTest, AutoEquipWearsTheAddedEquipmentInItsPart) {
    m_P->body->SetLevel(10, 0);
    ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    EXPECT_EQ(Worn(), nullptr) << "without auto-equip the sword stays in the bag";
    // The eleventh argument is the auto-equip switch; it is the one difference from the call
    // above.
    ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 1, -1, -1, -1));
    ASSERT_NE(Worn(), nullptr);
    EXPECT_EQ(Worn()->GetTemplateId(), kIronSword);
    EXPECT_EQ(Worn()->IsEnabled(), 1u);
    // The new sword goes straight to the body, and the older one is neither used in its place nor
    // moved.
    EXPECT_EQ(Items().CountItemInBox(0, 12, 1, 1), 1) << "the first sword is still in the bag";
}

TEST_F(PlayerItemsTest, EquipmentUsedOnPickupMustFitAndIsWornAtOnce) {
    SetPickupUse(kIronSword);
    // The refusing row comes first: once a sword is worn, Worn() would no longer be null for a
    // refused one.
    const struct {
        const char* why;
        int32_t level;
        bool taken;
    } cases[] = {
        {"below the sword's level requirement: left on the ground", 1, false},
        {"at the requirement: picked up and worn", 5, true},
    };
    for (const auto& c : cases) {
        m_P->body->SetLevel(c.level, 0);
        const uint32_t id = Drop(kIronSword, 1, {100, 100, 0});
        ASSERT_NE(id, 0u);
        // The requirement is set on this one item, so the outcome rests on 5 alone: level 1 is too
        // low, level 5 just meets it.
        SGetLiveItem(SGetObj(SGetObjSet()->FindByID(id))->m_ItemIdx)->SetAttrNoSync(itemattr_lvreq, 5);
        int32_t index = -1;
        EXPECT_EQ(Player().ChkPickup(id, index), c.taken) << c.why;
        Player().Pickup(id);
        EXPECT_EQ(SGetObjSet()->FindByID(id) < 0, c.taken) << c.why;
        EXPECT_EQ(Worn() != nullptr, c.taken) << c.why;
    }
}

TEST_F(PlayerItemsTest, AnOwnedPickupIsForItsOwnerOrHisTeamAndATaskDropForItsTask) {
    m_P->player->GetItemList().SetRoomMoney(0, 0);
    // The owner, team and task are written after creation; 0 in one of them means no such
    // restriction.
    const auto money = [&](uint32_t owner, uint32_t team, uint32_t task) {
        const int32_t obj = SGetObjSet()->CreateMoneyObj(40, m_Map->GetIndex(), {100, 100, 0}, 0, 0, 1);
        SGetObj(obj)->m_OwnerPlayer = owner;
        SGetObj(obj)->m_OwnerTeam = team;
        SGetObj(obj)->m_TaskId = task;
        return SGetObj(obj)->m_Id;
    };
    // ownTeam is the picker's team, the other columns belong to the money. In the second row both
    // teams are 0, and that must not count as being in the same team.
    const struct {
        int32_t ownTeam;
        uint32_t owner, ownerTeam, task;
        bool taken;
        const char* why;
    } cases[] = {
        {0, 0, 0, 0, true, "nobody's money"},
        {0, 999, 0, 0, false, "another player's, outside a team"},
        {7, 999, 7, 0, true, "a team mate's"},
        {7, 999, 8, 0, false, "a member of another team"},
        {0, 0, 0, 55, false, "bound to a task not in progress"},
    };
    for (const auto& c : cases) {
        m_P->body->SetUnaryAttr(npc_unary_teamid, c.ownTeam);
        const int32_t before = Player().GetMoneyInBox();
        const uint32_t id = money(c.owner, c.ownerTeam, c.task);
        m_P->connection.sent.clear();
        Player().Pickup(id);
        EXPECT_EQ(SGetObjSet()->FindByID(id) < 0, c.taken) << c.why;
        EXPECT_EQ(Player().GetMoneyInBox() - before, c.taken ? 40 : 0) << c.why;
        // Refused money is removed, so that no row leaves an object behind for the next.
        if (SGetObjSet()->FindByID(id) >= 0) SGetObjSet()->Destroy(SGetObjSet()->FindByID(id));
    }
    m_P->body->SetUnaryAttr(npc_unary_teamid, 0);
}

TEST_F(PlayerItemsTest, TheMapTalliesPickedMoneyAndLoggedItems) {
    // Red potions reach the item log level, blue ones never do.
    for (const auto& [id, logLv] : {std::pair{kRedPotion, 1000}, std::pair{kBluePotion, -1000}}) {
        const SItemTemplate form = SGetItemTemplate(id);
        ASSERT_TRUE(form.IsValid());
        // The levels 1000 and -1000 lie far to either side of the log limit, so the outcome does
        // not hang on its exact value.
        const_cast<STabConfigHelper*>(form.Table())->SetInt(form.m_Row, kItemAttrLogLv, logLv);
    }
    // The expected values are running totals, because the map's counters are not reset between
    // rows: 40, then 25 of the second kind, then one item. The blue potion adds nothing, so the
    // count stays at 1. Reordering the rows means working the totals out again.
    const struct {
        int32_t moneyKind;  // 0: an item object
        SItemTemplateId item;
        int64_t money, bindMoney;
        uint32_t items;
    } cases[] = {
        {1, {}, 40, 0, 0},
        {2, {}, 40, 25, 0},
        {0, kRedPotion, 40, 25, 1},
        {0, kBluePotion, 40, 25, 1},
    };
    for (const auto& c : cases) {
        // The kind also picks the amount, 40 for kind 1 and 25 for kind 2, so money tallied under
        // the wrong counter shows. Drop returns an id, which FindByID turns into the index used
        // below.
        const int32_t obj = c.moneyKind != 0
                                ? SGetObjSet()->CreateMoneyObj(c.moneyKind == 1 ? 40 : 25, m_Map->GetIndex(),
                                                               {100, 100, 0}, 0, 0, c.moneyKind)
                                : SGetObjSet()->FindByID(Drop(c.item, 1, {100, 100, 0}));
        ASSERT_GE(obj, 0);
        Player().Pickup(SGetObj(obj)->m_Id);
        EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatMoneyA), c.money);
        EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatMoneyB), c.bindMoney);
        EXPECT_EQ(m_Map->GetStatCounter(SMap::kStatPickItems), c.items);
    }
}

// A monster the player killed drops what its script asked for and gives its experience, both
// logged, unless the killer's play time is used up; on a map that works experience out at the
// killer's level the monster's own level does not count.
TEST_F(PlayerItemsTest, AKillRewardsFollowTheKillersPlayTimeAndAreLogged) {
    zortest::SRecordingProc log;
    m_Core.SetDBProcs(nullptr, &log);
    // Both limits are lowered so that even a small sum and an ordinary item are logged; otherwise
    // a missing log line could mean only that the drop was too minor.
    SGetNpcCfg()->SetInt(kNpcCommonVar, kNpcDropMoneyLogAmount, 1);
    SGetItemCfg()->SetInt(kItemCommonVar, kItemLogLvMinKey, -1000);
    // Drops are scattered around the body and may land in a neighbouring zone, so the whole map is
    // counted.
    const auto objects = [&] {
        size_t n = 0;
        for (int32_t z = 0; z < m_Map->GetTotalZone(); ++z) n += m_Map->GetZone(z)->GetObjs().size();
        return n;
    };
    // Counts recorded calls that begin with the event; rfind with position 0 tests the prefix
    // alone, and the comma keeps event 1 from matching 10.
    const auto logged = [&](const char* event) {
        int n = 0;
        for (const std::string& call : log.calls)
            n += call.rfind(std::string("WriteLog(") + event + ",", 0) == 0;
        return n;
    };
    struct Case {
        const char* what;
        int32_t playTime;
        uint32_t mapFlags;
        bool rewarded;
    };
    const Case cases[] = {
        {"a healthy killer", kAntienthralHealthy, 0, true},
        {"a killer out of play time", kAntienthralRefuse, 0, false},
        {"experience at the killer's level", kAntienthralHealthy, 4096, true},
    };
    SNpc* body = m_P->body;
    for (const Case& c : cases) {
        // Set anew for each row, so the refusal of the second does not carry over into the third.
        Player().GetAntienthral().ChgState(c.playTime);
        m_Map->SetSpecialFlags(int32_t(c.mapFlags));
        // The qualifier picks the maker of actors; a plain Make in this fixture makes items.
        SNpc* monster = ActorWorld::Make(11, 30);
        ASSERT_NE(monster, nullptr) << c.what;
        Place(monster, m_Map, {300, 100, 0});
        // Money of rule 2 (always some) and one roll of item rule 1 (a potion or a sword).
        monster->GetDeathPunisher().ResetDropHit(1, 1, 1, 2, 0, 1, 1, 0, 9999);
        // With the map flag set, the killer's level replaces the monster's twice: in the base
        // experience read from the level table and in the level handed to KillExpCalc.
        const int32_t level = c.mapFlags != 0 ? body->GetLevel() : monster->GetLevel();
        const int32_t killExp = c.mapFlags != 0
                                    ? monster->LoadLevelAttrCircle(level, -1, kNpcTaKillExp, false)
                                    : monster->GetKillExp();
        // Experience and object count are read before the blow, as the rows share one player and
        // one map and earlier drops still lie there.
        const int64_t exp = Player().GetExp().GetExp();
        const size_t lying = objects();
        log.calls.clear();
        // The damage is far above the monster's life, so a single blow kills it and the player's
        // body is the only one to have hurt it.
        monster->RecvDamage(body->GetIndex(), 1000000, 0, 0, 0, 0, 0, 0, nullptr);
        ASSERT_TRUE(monster->IsDead()) << c.what;
        // One money object and one item make the 2.
        EXPECT_EQ(objects(), lying + (c.rewarded ? 2 : 0)) << c.what;
        EXPECT_EQ(logged("1"), c.rewarded ? 1 : 0) << c.what << ": the money";
        EXPECT_EQ(logged("0"), c.rewarded ? 1 : 0) << c.what << ": the item";
        // The expected value comes from the same formula the game offers, so this checks which
        // level and base experience are fed into it, not the formula itself.
        EXPECT_EQ(Player().GetExp().GetExp() - exp,
                  c.rewarded ? SNpcNumeric::KillExpCalc(level, body->GetLevel(), killExp) : 0)
            << c.what;
    }
    // The recorder is a local variable, so the core must let go of it before the test returns.
    m_Core.SetDBProcs(nullptr, nullptr);
}

TEST_F(PlayerItemsTest, ItemsAreEnhancedOnCreationAndDropsAreProtectedByDefault) {
    // The thirteenth argument is the enhancement level: 3 gives a sword at 3, while the -1 of the
    // next call leaves it at 0.
    ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, 3, -1));
    ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    std::vector<int32_t> levels;
    Items().BeginIter();
    while (SItem* item = Items().NextIter(-1)) {
        if (item->GetTemplateId() == kIronSword) levels.push_back(item->GetUpgrade());
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{3, 0}));

    SItem* potion = Make(kRedPotion, 1);
    ASSERT_NE(potion, nullptr);
    // With -1 passed, the protection time falls back to the configured one, and the object belongs
    // to the player who dropped it.
    ASSERT_TRUE(Player().DropItemAround(potion->GetPoolIndex(), 1, -1, -1));
    const SObj* obj = SGetObj(potion->GetGroundObj());
    ASSERT_NE(obj, nullptr);
    const SNpcCfg* npcCfg = SGetNpcCfg();
    ASSERT_NE(npcCfg, nullptr);
    EXPECT_EQ(obj->m_Protection, npcCfg->GetInt(kNpcCommonVar, kNpcDropPersistTime));
    EXPECT_EQ(obj->m_OwnerPlayer, Player().GetID());
    // Near the map's edge the spot behind the body lies off the map: the item stays at its feet.
    EXPECT_EQ(obj->m_Pos.x, 100);
    // Mid-map it lands beside the body, out of its way but within pick-up range.
    m_P->body->SetPos({6000, 6000, 0});
    SItem* second = Make(kRedPotion, 1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(Player().DropItemAround(second->GetPoolIndex(), 0, -1, -1));
    const SObj* beside = SGetObj(second->GetGroundObj());
    ASSERT_NE(beside, nullptr);
    // Squared distances are compared, which avoids a square root; 64-bit values keep the squares
    // from overflowing.
    const int64_t dx = beside->m_Pos.x - 6000, dy = beside->m_Pos.y - 6000;
    EXPECT_GE(dx * dx + dy * dy, 199 * 199);
    // 0x3FFFF is 262143: 511 * 511 = 261121 is within it and 512 * 512 = 262144 is not, the same
    // limit the pick-up test finds.
    EXPECT_LE(dx * dx + dy * dy, 0x3FFFF);
    m_P->body->SetPos({100, 100, 0});
}

TEST_F(PlayerItemsTest, LevelGiftsAreGivenOnceAtTheLevel) {
    // The sample's level 5 gives 3 red and 2 blue potions.
    m_P->body->SetLevel(4, 0);
    EXPECT_FALSE(Player().IsLvUPGiftGained(5));
    Player().ReqLvUpGift(5);
    EXPECT_EQ(Items().CountItemInBox(1, 1, 1, 1), 0) << "below the level";
    m_P->body->SetLevel(5, 0);
    // Asked for twice on purpose: the bag must end with 3 red potions, not 6.
    Player().ReqLvUpGift(5);
    Player().ReqLvUpGift(5);
    EXPECT_EQ(Items().CountItemInBox(1, 1, 1, 1), 3) << "once";
    EXPECT_EQ(Items().CountItemInBox(1, 2, 1, 1), 2);
    EXPECT_TRUE(Player().IsLvUPGiftGained(5));
    Player().ReqLvUpGift(7);
    EXPECT_FALSE(Player().IsLvUPGiftGained(7)) << "a level without gifts";

    // Level 10: one free cell is needed; a full bag keeps the gift to be taken.
    m_P->body->SetLevel(10, 0);
    while (Items().GetRoomSize(room_itembox, item_roomsize_emptysize) > 0)
        ASSERT_TRUE(Player().SysAddItem(0, 12, 1, 1, 1, 2, 37, 0, 0, 0, 0, -1, -1, -1));
    // The level is reached, so the full bag is the only thing in the way. The gift must stay
    // unmarked, or it could not be asked for again once a cell is free.
    Player().ReqLvUpGift(10);
    EXPECT_FALSE(Player().IsLvUPGiftGained(10));
    EXPECT_EQ(Items().CountItemInBox(1, 3, 1, 1), 0);
}

}  // namespace
