// The family 23 requests through the world's client gate: exact lengths (and sub 10's count
// bounded by its bytes), the switch, moves and swaps with their codes, devouring, opening
// slots paid in items or experience, the batch devour's closing call, the offering NPCs with
// their wake rule and prices, rousing paid through the item list, the extra store and the
// fragment shop, the batches and the equipment view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "itemlist/zor_playeritemlist.h"
#include "pet/tests/zor_powerworld.h"
#include "player/zor_clientcall.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "server/zor_logicrand.h"

namespace {

using namespace powertest;
using namespace Powerdef;

// Drives the power system the way a client does: a test sets up powers, money or items, sends raw
// requests, then checks both the messages recorded for the player and the state left in the power
// list. Take returns what was sent and empties the record, so a Take before a request keeps
// earlier messages out of the next check. Steps inside a test build on one another, since a later
// request starts from the slots, counters and money the earlier ones left. Results that depend on
// chance are fixed beforehand by NextRolls, which plants a seed in the core.
class PowerRequestTest : public PowerWorld {
protected:
    // A failed ASSERT in a helper that returns void leaves just the helper. The test is marked as
    // failed but carries on, so later counts may fail as a consequence.
    void Give(const SItemTemplateId& id, int32_t count) {
        ASSERT_TRUE(Player().SysAddItem(id.genre, id.detailType, id.particular, id.level, count, 12, 12, 0, 0,
                                        0, 0, -1, -1, -1));
    }
    int32_t Held(const SItemTemplateId& id) {
        return Player().GetItemList().CountItemInBox(id.genre, id.detailType, id.particular, id.level);
    }
    // The next draws of SLogicRand(10000) on this core will lie in the ranges lo..hi.
    void NextRolls(const std::vector<std::pair<int32_t, int32_t>>& rolls) {
        // Searches by trial instead of inverting the generator. One exact roll fits about one seed
        // in 10000, so a few narrow ranges together could exhaust the ten million tries and end in
        // FAIL.
        for (uint32_t seed = 1; seed < 10000000; ++seed) {
            // The trial steps a copy, so the core's own seed stays untouched until a match is
            // found.
            uint32_t state = seed;
            bool fits = true;
            for (const auto& [lo, hi] : rolls) {
                const int32_t roll = SLogicRandStep(state) % 10000;
                // A pair stands for one draw, in order. The range {0, 9999} accepts whatever comes
                // but still uses up a draw, which keeps the following pairs aligned.
                fits = fits && roll >= lo && roll <= hi;
            }
            if (fits) {
                // Stores the starting seed, not the advanced state, so the next draw on the core
                // repeats the first trial draw. Any other draw made before the request under test
                // would shift the whole sequence.
                m_Core.RandSeed() = seed;
                return;
            }
        }
        FAIL() << "no seed draws the rolls";
    }
    void NextRoll(int32_t roll) { NextRolls({{roll, roll}}); }
    // A toPos of -1 travels as the byte 0xff.
    void Move(uint8_t fromRoom, uint8_t fromPos, uint8_t toRoom, int8_t toPos) {
        ASSERT_TRUE(Send(power_req_move, {fromRoom, fromPos, toRoom, uint8_t(toPos)}));
    }
    bool Calls(const std::vector<std::string>& sent, const std::string& name) {
        return Count(sent, name) != 0;
    }
    // The bytes of a client call with its values.
    template <class... Values>
    static std::string Call(const char* name, Values... values) {
        uint8_t buf[kClientCallBuffer];
        const int32_t length = SPackClientCall(buf, name, values...);
        // A negative length from the packer becomes an empty string. Cast straight to size_t it
        // would turn into a huge size.
        return std::string(reinterpret_cast<const char*>(buf), size_t(std::max(length, 0)));
    }
};

TEST_F(PowerRequestTest, OnlyExactLengthsTheKnownSubsAndTheSwitchReachTheList) {
    // This one power is the probe for the whole test: as long as a removal request is ignored, its
    // id can still be found.
    const uint32_t id = Place(kEmber, 0, 0);
    ASSERT_NE(id, 0u);
    struct SCase {
        uint8_t sub;
        std::vector<uint8_t> body;
        bool removed;
    } const cases[] = {
        {power_req_rmv, Cat(U32(id), {0}), false},    // 7 bytes
        {power_req_rmv, {uint8_t(id), 0, 0}, false},  // 5 bytes
        {16, U32(id), false},                         // no sub 16
        {power_req_equip_view, U32(id), false},
    };
    for (const SCase& c : cases) {
        ASSERT_TRUE(Send(c.sub, c.body));
        EXPECT_NE(Powers().SearchID(id), nullptr) << int(c.sub) << " " << c.body.size();
    }
    // The request sent next is well formed, so the switch is the sole reason it has no effect. The
    // same bytes succeed once the switch is back on.
    SChgGlobalFuncSwitchEnable(kSwitch, 0);
    ASSERT_TRUE(Send(power_req_rmv, U32(id)));
    EXPECT_NE(Powers().SearchID(id), nullptr) << "switch 9 off";
    SChgGlobalFuncSwitchEnable(kSwitch, 1);
    // Drops whatever was sent so far, so the single removal message counted below belongs to the
    // accepted request.
    Take();
    ASSERT_TRUE(Send(power_req_rmv, U32(id)));
    EXPECT_EQ(Powers().SearchID(id), nullptr);
    const auto sent = Take();
    const auto removed = Sub(sent, power_msg_rmv);
    ASSERT_EQ(removed.size(), 1u);
    // The lengths are passed explicitly because a plain literal would end at its first zero byte,
    // and these messages contain zeros.
    std::string want("\x8e\x01", 2);
    // The vector from U32 is a temporary that lives to the end of this full expression, long
    // enough for the string to copy its four bytes.
    want +=
        std::string(reinterpret_cast<const char*>(U32(id).data()), 4) + std::string("\x03\x00\x00\x00", 4);
    EXPECT_EQ(removed[0], want);
    // Every other sub at one byte more or less is ignored.
    const uint8_t subs[] = {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    for (uint8_t sub : subs) {
        for (int delta : {-1, 1}) {
            // The table counts the whole packet and Send adds the family and sub bytes, hence the
            // 2 taken off. A sub listed here needs a table length of at least 3, or the delta of
            // -1 would wrap to a huge size.
            std::vector<uint8_t> body(size_t(kPowerReqLength[sub] - 2 + delta), 0);
            ASSERT_TRUE(Send(sub, body));
            EXPECT_TRUE(Take().empty()) << int(sub) << " " << delta;
        }
    }
}

TEST_F(PowerRequestTest, MovesAndSwapsAnswerTheirCodes) {
    // Ember takes position 0 of equipment room 1, while frost and gale sit at positions 0 and 1 of
    // the store, room 0. The moves below rely on this layout.
    const uint32_t ember = Place(kEmber, 1, 0);
    const uint32_t frost = Place(kFrost, 0, 0);
    const uint32_t gale = Place(kGale, 0, 1);
    ASSERT_TRUE(ember && frost && gale);
    Take();
    struct SCase {
        const char* why;
        uint8_t fromRoom, fromPos, toRoom;
        int8_t toPos;
        // Codes returns the shown codes in ascending order without repeats, so a row also proves
        // that no further code appeared.
        std::vector<int32_t> codes;
    } const cases[] = {
        {"a group power within its own room", 1, 0, 1, 1, {13}},
        {"a room outside 0..3", 0, 0, 4, 0, {1}},
        {"a source past the open size", 0, 5, 0, 0, {1}},
        {"a room with no open slot", 0, 0, 2, -1, {14}},
        {"an empty source", 0, 3, 1, 1, {3}},
        {"a target past the open size", 0, 0, 1, 2, {1}},
    };
    // Refused moves leave the powers where they are, so the rows don't affect one another and the
    // layout above still holds afterwards.
    for (const SCase& c : cases) {
        Move(c.fromRoom, c.fromPos, c.toRoom, c.toPos);
        EXPECT_EQ(Codes(Take()), c.codes) << c.why;
    }
    // Bit 8 of the function flag decides equipping only.
    Templates().SetInt(int(kGale - 1), kPowerTplFunctionFlag, 7);
    Move(0, 1, 1, 1);
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{15});
    // Five store positions are open at the start, so 4 is the last valid one.
    Move(0, 1, 0, 4);
    EXPECT_EQ(Powers().FindPowerByPos(0, 4)->GetID(), gale) << "moved inside the store";
    // -1 takes the lowest free position; a full room refuses moves and swaps alike.
    Move(0, 0, 1, -1);
    EXPECT_EQ(Powers().FindPowerByPos(1, 1)->GetID(), frost);
    Take();
    // Gale still lacks the equip bit here, yet the answer is 2 and not 15: the full room is
    // checked before the right to equip.
    Move(0, 4, 1, 0);
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{2}) << "a swap into a full room";
    // The same request gave 13 in the first row, when the room still had a free slot. Now that the
    // room is full, 2 comes first.
    Move(1, 0, 1, 1);
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{2}) << "inside a full room";
    // A swap never brings a power that may not be equipped into an equipment room.
    Move(1, 1, 0, 4);
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{15});
    Templates().SetInt(int(kGale - 1), kPowerTplFunctionFlag, 15);
    Move(1, 1, 0, 4);
    EXPECT_EQ(Powers().FindPowerByPos(1, 1)->GetID(), gale);
    EXPECT_EQ(Powers().FindPowerByPos(0, 4)->GetID(), frost);
    // Being enabled follows the slot: the power swapped into the equipment room is on and the one
    // swapped out is off.
    EXPECT_TRUE(Powers().SearchID(gale)->IsEnabled());
    EXPECT_FALSE(Powers().SearchID(frost)->IsEnabled());
}

TEST_F(PowerRequestTest, MovesSendTheChangedSlotsThenTheMoveByteForByte) {
    const uint32_t ember = Place(kEmber, 0, 0), frost = Place(kFrost, 0, 1);
    ASSERT_TRUE(ember && frost);
    // Eleven bytes: type, sub and attribute index, then the id and the new value with four bytes
    // each.
    const auto attr = [](uint8_t index, uint32_t id, uint32_t value) {
        const std::vector<uint8_t> bytes =
            Cat(Cat({kPowerMsgType, power_msg_attr, index}, U32(id)), U32(value));
        return std::string(bytes.begin(), bytes.end());
    };
    const auto move = [](uint8_t fromRoom, uint8_t fromPos, uint8_t toRoom, uint8_t toPos) {
        return std::string{char(kPowerMsgType), char(power_msg_move), char(fromRoom),
                           char(fromPos),       char(toRoom),         char(toPos)};
    };
    // The rows run as one chain. Ember goes to room 1, back, then to store position 3; it swaps
    // with frost, frost takes room 1, and the last swap puts ember in room 1 and frost at store
    // position 1. Reordering or removing a row changes what the later ones must send.
    struct SCase {
        const char* why;
        std::vector<uint8_t> request;  // from room, from position, to room, to position
        std::vector<std::string> sent;
    } const cases[] = {
        {"into equipment room 1: the room changes, the position stays",
         {0, 0, 1, 0},
         {attr(power_sync_room, ember, 1), move(0, 0, 1, 0)}},
        {"back into the store", {1, 0, 0, 0}, {attr(power_sync_room, ember, 0), move(1, 0, 0, 0)}},
        {"within the store", {0, 0, 0, 3}, {attr(power_sync_pos, ember, 3), move(0, 0, 0, 3)}},
        {"a swap within the store",
         {0, 3, 0, 1},
         {attr(power_sync_pos, ember, 1), attr(power_sync_pos, frost, 3), move(0, 3, 0, 1)}},
        {"to the first free position",
         {0, 3, 1, 0xff},
         {attr(power_sync_room, frost, 1), attr(power_sync_pos, frost, 0), move(0, 3, 1, 0)}},
        {"a swap out of an equipment room",
         {1, 0, 0, 1},
         {attr(power_sync_room, frost, 0), attr(power_sync_pos, frost, 1), attr(power_sync_room, ember, 1),
          attr(power_sync_pos, ember, 0), move(1, 0, 0, 1)}},
    };
    SWPlayerDBMgr& db = Player().GetDBMgr();
    for (const SCase& c : cases) {
        Take();
        // Cleared before each request, so the check after it proves that this very move marked the
        // powers for saving.
        db.SetDirtyFlag(kDBPower, 0);
        ASSERT_TRUE(Send(power_req_move, c.request));
        std::vector<std::string> sent;
        // Collects all power messages in the order sent, not by sub, because the test also
        // requires the attribute changes to come before the move.
        for (const std::string& m : Take())
            if (uint8_t(m[0]) == kPowerMsgType) sent.push_back(m);
        EXPECT_EQ(sent, c.sent) << c.why;
        EXPECT_TRUE(db.IsDirty(kDBPower)) << c.why;
    }
    // Matches the end of the chain: ember sits in room 1, frost in the store.
    EXPECT_TRUE(Powers().SearchID(ember)->IsEnabled());
    EXPECT_FALSE(Powers().SearchID(frost)->IsEnabled());
}

TEST_F(PowerRequestTest, DevourChoosesTheEaterAndChecksTheSecondPower) {
    const uint32_t a = Place(kEmber, 0, 0), b = Place(kFrost, 0, 1), s = Place(kStorm, 0, 2);
    ASSERT_TRUE(a && b && s);
    Take();
    ASSERT_TRUE(Send(power_req_devour, Cat(U32(a), U32(a))));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{1}) << "a power never eats itself";
    EXPECT_NE(Powers().SearchID(a), nullptr);
    // Storm may not be devoured and is named second, so the request is refused. The next request
    // names the same pair the other way round and passes, because ember is then the one checked.
    ASSERT_TRUE(Send(power_req_devour, Cat(U32(a), U32(s))));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{10}) << "the second power's flag";
    ASSERT_TRUE(Send(power_req_devour, Cat(U32(s), U32(a))));
    EXPECT_EQ(Powers().SearchID(a), nullptr)
        << "the higher quality eats even when named first and checked second";
    EXPECT_EQ(Powers().SearchID(s)->GetExp(), 50u);
    // Ids are reset in the fixture's SetUp and few powers are created here, so 99 belongs to none.
    ASSERT_TRUE(Send(power_req_devour, Cat(U32(b), U32(99))));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{3});
    const uint32_t c = Place(kFrost, 0, 3);
    // Clears messages from placing this power, so the one add message counted below comes from the
    // devour.
    Take();
    ASSERT_TRUE(Send(power_req_devour, Cat(U32(c), U32(b))));
    EXPECT_EQ(Powers().SearchID(b), nullptr) << "equal quality and level: the first eats";
    const auto adds = Sub(Take(), power_msg_add);
    ASSERT_EQ(adds.size(), 1u);
    // After eating, the power is announced again through an add message. The value 0x32 at its end
    // is 50, the same amount storm gained from one white power.
    std::string want("\x8e\x00\x00\x00\x03\x01", 6);
    want += std::string(reinterpret_cast<const char*>(U32(c).data()), 4) +
            std::string("\x02\x00\x00\x00\x32\x00\x00\x00", 8);
    EXPECT_EQ(adds[0], want);
}

TEST_F(PowerRequestTest, TheBatchDevourLeavesOutAndClosesWithItsCall) {
    const uint32_t a = Place(kEmber, 0, 0), b = Place(kFrost, 0, 1), c = Place(kGale, 0, 2),
                   d = Place(kEmber, 0, 3);
    ASSERT_TRUE(a && b && c && d);
    Take();
    ASSERT_TRUE(Send(power_req_all_devour, {1, 0, 0}));
    auto sent = Take();
    // Compares whole messages with the packed call, so the name and all three values must match,
    // not just the name.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Call("ADFinsh", 1u, int32_t(0), 0u)), 1)
        << "a quality limit of 0 considers no power";
    EXPECT_EQ(Powers().GetPowerCnt(), 4);
    // n = 2 announced, one position given: ignored.
    ASSERT_TRUE(Send(power_req_all_devour, Cat({0, 0, 2}, U32(3))));
    EXPECT_EQ(Powers().GetPowerCnt(), 4);
    // Gale (red) eats; position 3 is left out.
    ASSERT_TRUE(Send(power_req_all_devour, Cat({1, 6, 1}, U32(3))));
    sent = Take();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Call("ADFinsh", 1u, int32_t(100), 0u)), 1);
    EXPECT_EQ(Powers().SearchID(a), nullptr);
    EXPECT_EQ(Powers().SearchID(b), nullptr);
    EXPECT_NE(Powers().SearchID(d), nullptr);
    EXPECT_EQ(Powers().SearchID(c)->GetExp(), 100u);
}

TEST_F(PowerRequestTest, OpeningSlotsPaysInItemsOrExperience) {
    Give(kStoneItem, 10);
    // The body names a room and the last position to open. Positions 5 to 9 open at once, so five
    // of the ten stones go and the size becomes 10, while the message carries the position 9.
    ASSERT_TRUE(Send(power_req_unlock, {0, 9}));
    EXPECT_EQ(Held(kStoneItem), 5) << "five units of one each";
    EXPECT_EQ(Powers().GetRoomValidSize(0), 10);
    EXPECT_EQ(Sub(Take(), power_msg_room_size), std::vector<std::string>{std::string("\x8e\x05\x00\x09", 4)});
    // Position 9 is open by now, so asking for it again is refused with its own code.
    ASSERT_TRUE(Send(power_req_unlock, {0, 9}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{8});
    ASSERT_TRUE(Send(power_req_unlock, {2, 0}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{1}) << "room 2 above wing level 1";
    ASSERT_TRUE(Send(power_req_unlock, {0, 20}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{1});
    // Room 1 position 2: expcost2 (300) x grade 1's parameter 1.
    Player().GetExp().SetExp(0);
    ASSERT_TRUE(Send(power_req_unlock, {1, 2}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{9});
    Player().GetExp().SetExp(1000);
    ASSERT_TRUE(Send(power_req_unlock, {1, 2}));
    EXPECT_EQ(Player().GetExp().GetExp(), 700);
    EXPECT_EQ(Powers().GetRoomValidSize(1), 3);
}

TEST_F(PowerRequestTest, OffersAreFreeThenPaidAndWakeTheNextNpcByTheRoll) {
    Player().GetItemList().SetBindMoney(1000, 0);
    // 8001 lies just past the highest roll that wakes the next NPC, and 8000 further down is the
    // last that does. The two rolls pin both sides of the limit.
    NextRoll(8001);
    // Requests and GetNpc count NPCs from 0, while the messages and comments here count from 1:
    // index 0 is NPC 1.
    ASSERT_TRUE(Send(power_req_offer, {0}));
    EXPECT_EQ(Powers().GetExStore(), std::vector<uint32_t>{kEmber}) << "the first-offer range";
    EXPECT_EQ(Powers().GetNpc(1).canOffer, 0u);
    EXPECT_EQ(Powers().GetNpc(1).pending, 1u);
    EXPECT_EQ(Powers().GetNpc(0).firstOffer, 0u);
    EXPECT_EQ(Powers().GetNpc(0).canOffer, 1u) << "NPC 1 stays awake";
    NextRoll(9999);
    Take();
    ASSERT_TRUE(Send(power_req_offer, {0}));
    EXPECT_EQ(Powers().GetNpc(1).canOffer, 1u) << "pending wakes it whatever the roll";
    EXPECT_EQ(Sub(Take(), power_msg_npc), std::vector<std::string>{std::string("\x8e\x07\x01\x01\x00", 5)});
    EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), 1000);
    // The third offer is the last free one; from then on 100 each at NPC 1, 200 at NPC 2.
    ASSERT_TRUE(Send(power_req_offer, {0}));
    // The fourth offer is the first to cost money: 1000 - 100 = 900.
    ASSERT_TRUE(Send(power_req_offer, {0}));
    EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), 900);
    NextRoll(8000);
    // This is the first offer ever made at index 1, yet it costs 200. The three free offers are
    // shared by all NPCs and were used up at index 0.
    ASSERT_TRUE(Send(power_req_offer, {1}));
    EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), 700);
    EXPECT_EQ(Powers().GetNpc(2).canOffer, 1u) << "a first offer at 8000 wakes the next";
    EXPECT_EQ(Powers().GetNpc(1).canOffer, 0u) << "NPC 2 sleeps again";
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_offer_cnt), 5u);
    // NPC 3 has no drop table: the offer gives up without cost.
    ASSERT_TRUE(Send(power_req_offer, {2}));
    EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), 700);
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_offer_cnt), 5u);
    Take();
    // Index 1 fell asleep after its last offer, so this is refused before any money is considered.
    ASSERT_TRUE(Send(power_req_offer, {1}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{4});
    // Index 0 is awake and asks 100, so a balance of 50 isolates the shortage of money as the
    // reason.
    Player().GetItemList().SetBindMoney(50, 0);
    ASSERT_TRUE(Send(power_req_offer, {0}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{6});
    ASSERT_TRUE(Send(power_req_offer, {5}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{1});
}

TEST_F(PowerRequestTest, RousesPayThroughTheItemListAtHalfPriceFirst) {
    Give(kStoneItem, 100);
    ASSERT_TRUE(Send(power_req_rouse, {0}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{5}) << "already awake";
    ASSERT_TRUE(Send(power_req_rouse, {1}));
    // The first rouse costs (20 + 4) / 2 = 12 and leaves 88. The second is at full price, 30 + 12
    // = 42, and leaves 46.
    EXPECT_EQ(Held(kStoneItem), 100 - (20 + 4 * 1) / 2);
    EXPECT_EQ(Powers().GetNpc(1).canOffer, 1u);
    EXPECT_EQ(Powers().GetNpc(1).roused, 1u);
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_rouse_cnt), 1u);
    EXPECT_EQ(Powers().GetExStore(), std::vector<uint32_t>{kShard}) << "the rouse gift";
    ASSERT_TRUE(Send(power_req_rouse, {2}));
    EXPECT_EQ(Held(kStoneItem), 88 - (30 + 6 * 2));
    // A payment answer for an NPC that woke meanwhile still counts.
    Player().GetItemList().OnReplaceCostIBResult(1, 0, kCostFuncRouse, 6, 2, 0);
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_rouse_cnt), 3u);
    EXPECT_EQ(Powers().GetExStore().size(), 3u);
    SGetPowerNpcCfg()->SetInt(3, kPowerNpcRouseIbcntLimit, 3);
    Take();
    ASSERT_TRUE(Send(power_req_rouse, {3}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{16});
}

TEST_F(PowerRequestTest, AFullExtraStoreRefusesOffersRousesAndPurchases) {
    // Money, stones and fragments are all supplied, so a refusal can't come from a lack of
    // payment.
    Player().GetItemList().SetBindMoney(1000, 0);
    Give(kStoneItem, 100);
    Powers().ChgPowerListSyncAttr(powerlist_fragment_cnt, 100);
    for (int k = 0; k < kPowerExStoreMax; ++k) ASSERT_TRUE(Powers().AddToExStore(kEmber));
    EXPECT_FALSE(Powers().AddToExStore(kEmber));
    Take();
    ASSERT_TRUE(Send(power_req_offer, {0}));
    ASSERT_TRUE(Send(power_req_rouse, {1}));
    ASSERT_TRUE(Send(power_req_buy, U32(0)));
    const auto sent = Take();
    EXPECT_EQ(Codes(sent), std::vector<int32_t>{2});
    // Codes reports a code once however often it was shown, so the string id is counted separately
    // to prove that all three requests were refused.
    EXPECT_EQ(
        Count(sent, std::string(
                        reinterpret_cast<const char*>(U32(SGetStringRes()->PowerResStringID(2)).data()), 4)),
        3u);
    // Refusal comes before payment: stones and fragments keep their full amounts.
    EXPECT_EQ(Held(kStoneItem), 100);
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_fragment_cnt), 100u);
}

TEST_F(PowerRequestTest, TheExtraStoreTakesSellsAndBuys) {
    Powers().ChgPowerListSyncAttr(powerlist_fragment_cnt, 12);
    Take();
    // The first shop row costs 10 of the 12 fragments and puts storm into the extra store. The 2
    // left are too few for the second row.
    ASSERT_TRUE(Send(power_req_buy, U32(0)));
    const std::vector<uint8_t> added = Cat({kPowerMsgType, power_msg_exstore_add}, U32(kStorm));
    EXPECT_EQ(Sub(Take(), power_msg_exstore_add), std::vector<std::string>(1, {added.begin(), added.end()}));
    ASSERT_TRUE(Send(power_req_buy, U32(1)));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{12}) << "30 fragments for the second row";
    ASSERT_TRUE(Send(power_req_buy, U32(7)));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{1});
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_fragment_cnt), 2u);
    for (uint32_t t : {kEmber, kStone, kShard}) ASSERT_TRUE(Powers().AddToExStore(t));
    // [storm eye, ember, stone heart, shard]
    Take();
    // The number is a position in the extra store. Picking up the shard raises the fragment
    // counter from 2 to 3 and removes the entry.
    ASSERT_TRUE(Send(power_req_pickup, {3}));
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_fragment_cnt), 3u) << "a fragment entry";
    EXPECT_EQ(Sub(Take(), power_msg_exstore_rmv), std::vector<std::string>{std::string("\x8e\x09\x03", 3)});
    ASSERT_TRUE(Send(power_req_sell, {2}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{11});
    // The balance is read here so the check below measures the gain from this sale alone.
    const int32_t money = Player().GetItemList().GetItemboxBindMoney();
    ASSERT_TRUE(Send(power_req_all_sell, {1}));
    const auto sent = Take();
    EXPECT_TRUE(Calls(sent, "ASFinsh"));
    EXPECT_EQ(Player().GetItemList().GetItemboxBindMoney(), money + 20) << "only the white ember";
    EXPECT_EQ(Powers().GetExStore(), (std::vector<uint32_t>{kStorm, kStone}));
    // Five store slots: the walk from the last entry fills them and stops.
    for (int k = 0; k < 5; ++k) ASSERT_TRUE(Powers().AddToExStore(kEmber));
    Take();
    ASSERT_TRUE(Send(power_req_all_pickup, {0}));
    EXPECT_EQ(Powers().GetRoomUsedSize(0), 5);
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{2}) << "one code per entry left";
    EXPECT_EQ(Powers().GetExStore(), (std::vector<uint32_t>{kStorm, kStone}));
    // A first byte of 1 asks for the closing call, and it comes even though the store is full and
    // nothing can be picked up.
    ASSERT_TRUE(Send(power_req_all_pickup, {1}));
    EXPECT_TRUE(Calls(Take(), "APUFinsh"));
}

TEST_F(PowerRequestTest, TheBatchOfferStopsWhenNothingCanBeOffered) {
    Player().GetItemList().SetBindMoney(0, 0);
    // Two first offers above 8000 mark NPCs pending but wake only through the second offer.
    NextRolls({{8001, 9999}, {0, 9999}, {8001, 9999}});
    ASSERT_TRUE(Send(power_req_all_offer, {1}));
    EXPECT_EQ(Powers().GetSyncAttr(powerlist_offer_cnt), 3u) << "the free offers only";
    EXPECT_TRUE(Calls(Take(), "AOFinsh"));
    // The free offers are spent and the balance is 0, so the batch can't make even one offer and
    // shows the money code.
    ASSERT_TRUE(Send(power_req_all_offer, {0}));
    EXPECT_EQ(Codes(Take()), std::vector<int32_t>{6});
}

TEST_F(PowerRequestTest, TheWingShowsOnlyWhileVisibleAndEnabled) {
    // The wing needs the system enabled as well as the visible flag, so this has to come before
    // the request.
    Powers().SetSystemEnable(1);
    Take();
    ASSERT_TRUE(Send(power_req_visible, {1}));
    EXPECT_EQ(Sub(Take(), power_msg_list_attr),
              std::vector<std::string>{std::string("\x8e\x04\x08\x01\x00\x00\x00", 7)});
    EXPECT_EQ(Powers().IsWingerVisible(), 1);
    // The expected figure is read from the configuration, so the test follows the sample data
    // instead of a fixed number.
    EXPECT_EQ(Body().GetFigure(12, true), uint32_t(Common().GetInt(1, kPowerWingModel)));
    ASSERT_TRUE(Send(power_req_visible, {0}));
    EXPECT_EQ(Body().GetFigure(12, true), 0u);
}

}  // namespace
