// What the test client prints of the messages of chat, teams, friends, mail, the auction, NPC
// shops and stalls, the actors' runs, dialogues, map flags, item cooldowns and the equipment
// view: a table of messages, written with the server's own packers and record writers where it
// has them, and the line a person reads, with texts, item names and shop rows from the
// sample's tables. A short or odd message prints as
// undecodable with its id, and periodic noise is told apart for the quiet prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "itemlist/zor_itemlistproto.h"
#include "map/zor_map.h"
#include "player/zor_clientcall.h"
#include "player/zor_playerproto.h"
#include "runtime/zor_bytecodec.h"
#include "social/zor_aucproto.h"
#include "social/zor_mailproto.h"
#include "social/zor_teamproto.h"
#include "social/zor_worldchatmgr.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/tests/zor_botworldmsg.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botdescribe.h"

namespace {

using bottest::World;
// Checks the line printed for each kind of server message against the exact text a person should
// read. The tests share one scheme: a table pairs a body, built by the server's packers or by
// Fields, with its text, and a loop passes the body through World and Describe. Names of items,
// shops and system texts come from the sample tables that the fixture loads beforehand. This id is
// given to Describe as the reader's own, so a message about 4000 says "you" and one about 9001
// says "actor 9001".
constexpr uint32_t kSelf = 4000;
constexpr const char* const kNoArgs[4] = {"", "", "", ""};

// Holds what the message tests share: the sample's tables, installed once for the whole suite, and
// a chat packer, which is new for each test because the framework builds a fresh fixture object
// every time.
class BotMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bot::SBotData data;
        // A fatal failure here returns from the function at once, so a half-loaded set of tables
        // is never installed.
        ASSERT_TRUE(data.Load(zortest::SourcePath("sample")));
        // The tables go into state outside the fixture, where Describe finds them without being
        // handed them. This has to happen before the first text is compared.
        bot::SetBotData(std::move(data));
    }
    // A packet of the chat module's packers, copied out of its buffer.
    static bot::Bytes Copy(SChatPacket p) { return bot::Bytes(p.begin(), p.end()); }
    SWorldChatMgr chat;
};

// Builds a body from a writer function. The size passed in is only the room to write in; the
// result is cut to the bytes written. The function is a plain pointer, so the lambdas given to it
// cannot capture local variables.
bot::Bytes Fields(size_t n, void (*write)(SByteWriter&)) {
    bot::Bytes b(n, 0);
    SByteWriter w(b.data(), b.size());
    write(w);
    // The reader checks lengths, so leftover room would turn a good message into an undecodable
    // one. A group change written into 8 bytes, for example, is cut to 1 + 1 + 4 + 1 = 7.
    b.resize(w.Pos());
    return b;
}

// The one member record used by the team cases. Role 2 is what prints as captain, so changing a
// value here changes several expected lines.
teamproto::SMemberRecord Bob() {
    teamproto::SMemberRecord bob;
    bob.playerId = 7, bob.role = 2, bob.group = 1, bob.name = "bob";
    return bob;
}

// Builds a movement message of 1 + 4 + 2 + 6 = 13 bytes for actor 9001. The position is packed by
// the map's own function, so the test also shows that Describe unpacks x and y to the same
// numbers; the id alone tells a run from a walk.
bot::Bytes RunMsg(uint8_t id, int32_t x, int32_t y) {
    uint8_t coord[6];
    SMap::PakCoordEx(x, y, 300, coord);
    bot::Bytes b(13, 0);
    SByteWriter(b.data(), b.size()).U8(id).U32(9001).U16(0).Bytes(coord, 6);
    return b;
}

TEST_F(BotMessages, ChatAndSystemMessagesReadWithTheirTexts) {
    // The first argument fills the gap in the text of message 79, giving "You have 3 new mails."
    const char* const newMails[4] = {"3", "", "", ""};
    // In private messages the bit 1 << 4 decides the direction: with it bob tells you, without it
    // the same packet reads as you telling bob. In room messages 3 prints as local and 2 as
    // global. The banner gets empty arguments, so its expected text keeps two spaces where the
    // name would stand.
    const struct {
        bot::Bytes body;
        std::string text;
    } cases[] = {
        {Copy(chat.PackSysMsgID(2, 0, 27, 0, 2000, 1, 0, kNoArgs)), "system: Done."},
        {Copy(chat.PackSysMsgID(2, 0, 79, 0, 2000, 1, 0, newMails)), "system: You have 3 new mails."},
        // An id whose text the resources lack prints its number.
        {Copy(chat.PackSysMsgID(5, 13, 1333, 0, 2000, 1, 0, kNoArgs)), "system: message 1333"},
        {Copy(chat.PackSysMsg(2, 0, 0, "The gate opens")), "system: The gate opens"},
        {Copy(chat.PackRoomMsg("bob", 0, 3, 0, "hello all")), "[local] bob: hello all"},
        {Copy(chat.PackRoomMsg("bob", 0, 2, 0, "hi world")), "[global] bob: hi world"},
        {Copy(chat.PackPrivateMsg("bob", 0, 1 << 4, 0, "psst")), "bob tells you: psst"},
        {Copy(chat.PackPrivateMsg("bob", 0, 0, 0, "psst")), "you tell bob: psst"},
        {Copy(chat.PackPrivateMsg("bob", 1, 1 << 4, 0, "later")),
         "bob tells you: later (kept while offline)"},
        {Copy(chat.PackNpcTalkMsg(9001, "Grr")), "actor 9001 says: Grr"},
        {Copy(chat.PackTypingMsg("bob", 1)), "bob is typing"},
        {Copy(chat.PackShowBannerMsgID(3626, 5, 0, kNoArgs, 0, 0)),
         "banner: The battle race is over:  is the champion!"},
    };
    // The expected text is streamed as well, so that a failure names its row of the table.
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(World(c.body), kSelf), c.text) << c.text;
}

TEST_F(BotMessages, TeamFriendAndMailMessagesNameWhoAndWhat) {
    const struct {
        bot::Bytes body;
        std::string text;
    } cases[] = {
        {Fields(
             64,
             [](SByteWriter& w) { w.U8(teamproto::kFamily).U8(teamproto::kPackAddMember), Bob().Write(w); }),
         "team: bob (player 7, captain, group 1) joins"},
        {Fields(
             64,
             [](SByteWriter& w) {
                 // The team id lies above the largest signed 32-bit number. Read as signed it
                 // would print as -1000, and a person could not type it back.
                 w.U8(teamproto::kFamily).U8(teamproto::kPackJoin).U32(4294966296u).U8(1).U8(0).U8(1).U8(0);
                 Bob().Write(w);
             }),
         "you are in team 4294966296 (five, a member), with bob (player 7, captain, group 1)"},
        {Fields(64,
                [](SByteWriter& w) {
                    // Life and mana are percentages here, and the line prints them with a percent
                    // sign. Fields not set keep the defaults of the struct.
                    teamproto::SRuntimeBlock block;
                    block.level = 3, block.life = 90, block.mana = 100, block.map = 1, block.x = 6000,
                    block.y = 6100;
                    w.U8(teamproto::kFamily).U8(teamproto::kPackRuntime).U32(7), block.Write(w);
                }),
         "team member 7: level 3, life 90%, mana 100%, map 1 at 6000, 6100"},
        {Fields(8,
                [](SByteWriter& w) { w.U8(teamproto::kFamily).U8(teamproto::kPackChgGroup).U32(7).U8(2); }),
         "team: player 7 moves to group 2"},
        // Status effects: one on the own body with its time and pile, one removed from another.
        {Fields(12, [](SByteWriter& w) { w.U8(101).U32(40).U16(7).I32(30000).U8(2); }),
         "you gain effect 40 (template 7) for 30000, pile 2"},
        {Fields(9, [](SByteWriter& w) { w.U8(102).U32(9001).U32(40); }), "actor 9001 loses effect 40"},
        {Fields(64,
                [](SByteWriter& w) {
                    w.U8(129).U8(1).Text("bob", 17).U32(1).U8(0x10).U8(3).U32(1).U8(0).U32(0).U16(0);
                }),
         "new friend bob (group 1, online, level 3, map 1)"},
        {Fields(400,
                [](SByteWriter& w) {
                    mailproto::SMailBasicDesc d;
                    d.id = 5, d.money = 10, d.hasPlus = 1;
                    // Both texts end in a NUL inside their fixed fields, and the record's Write
                    // puts the whole description into the message after the page numbers.
                    std::strcpy(d.sender, "bob"), std::strcpy(d.title, "Hello");
                    w.U8(mailproto::kFamily).U8(mailproto::kMsgList).U8(0).I16(1).U16(1), d.Write(w);
                }),
         "mail page 0 of pages 0..1: 1 mails\n  mail 5 from bob: \"Hello\", money 10, price 0, with "
         "attachment, "
         "unread"},
        {Fields(
             300,
             [](SByteWriter& w) {
                 // Sender and title are fixed fields of 17 and 256 bytes however short the texts
                 // are, so the message is always 3 + 17 + 256 = 276 bytes long.
                 w.U8(mailproto::kFamily).U8(mailproto::kMsgNewMail).U8(0).Text("bob", 17).Text("Hello", 256);
             }),
         "new mail from bob: \"Hello\""},
        {Fields(20,
                [](SByteWriter& w) {
                    // The 3 is the length of "hi" with its NUL, and the 0 after it is the number
                    // of attachments.
                    w.U8(mailproto::kFamily).U8(mailproto::kMsgMail).U32(5).U16(3).U16(0).CText("hi");
                }),
         "mail 5: \"hi\", 0 attachments"},
        {{mailproto::kFamily, mailproto::kMsgDeleted}, "mail deleted"},
        // An auction page of one sale: its id, seller, the item's template and the three prices.
        {Fields(8 + aucproto::kSaleRecordLen,
                [](SByteWriter& w) {
                    // The page head takes 8 bytes (1 + 1 + 2 + 2 + 1 + 1), which together with one
                    // sale record is exactly the room requested.
                    w.U8(aucproto::kToClientFamily).U8(0).U16(0).U16(1).U8(1).U8(0);
                    w.U32(12).Text("bob", aucproto::kRoleNameField);
                    // The item record stays zero but for the three numbers that choose a template.
                    // They print as 0/12/1, and the sample's tables turn them into Iron Sword, so
                    // the name depends on the tables being loaded.
                    bot::Bytes record(aucproto::kItemRecordLen, 0);
                    SByteWriter(record.data(), record.size())
                        .PutAt<uint8_t>(aucproto::kRecGenreAt, 0)
                        .PutAt<uint16_t>(aucproto::kRecDetailAt, 12)
                        .PutAt<uint16_t>(aucproto::kRecParticularAt, 1);
                    // After the item come the price 100, the buy-out 500 and the 3600 seconds
                    // left, in this order.
                    w.Bytes(record.data(), record.size()).I32(100).I32(500).I32(3600);
                }),
         "auction sales page 0: 1 of 1 matches\n  sale 12 by bob: Iron Sword (0/12/1), price 100, buy-out "
         "500, 3600 s "
         "left: auc buy|bid 12 PRICE"},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(World(c.body), kSelf), c.text) << c.text;
}

TEST_F(BotMessages, AShopOpensWithItsRowsNamesAndPrices) {
    // Shop 1 of the sample: every fix unchanged but row 2 sold out, row 3 at half price; row 4
    // has no stock and row 5 a price level without a fix.
    bot::Bytes body = Fields(64, [](SByteWriter& w) {
        // Rates are in ten-thousandths: 10000 leaves a price as it is. One general rate comes
        // first.
        w.U8(kS2CShopAvailability).U16(1).U16(10000);
        // One rate for each of eight price levels. A row whose level has no rate among them prints
        // as not for sale, like row 5.
        for (int level = 0; level < 8; ++level) w.U16(10000);
        // Only rows that differ are listed, five bytes each: row, for-sale flag and rate. Row 3
        // has 5000, so its 100 becomes 100 * 5000 / 10000 = 50. Rows 2 and 4 carry flag 0 and
        // print as sold out.
        w.U16(2).U8(0).U16(10000).U16(3).U8(1).U16(5000).U16(4).U8(0).U16(10000);
    });
    // Rows not mentioned in the message are printed too, since the list of goods comes from the
    // sample's tables and the message only adjusts it.
    EXPECT_EQ(bot::Describe(World(body), kSelf),
              "shop 1 \"General Store\" open, 9 rows: shop buy ROW COUNT\n"
              "  row 1: Red Potion (1/1/1) for 10\n"
              "  row 2: Blue Potion (1/2/1) for 15, sold out\n"
              "  row 3: Iron Sword (0/12/1) for 50\n"
              "  row 4: Red Potion (1/1/1) for 10, sold out\n"
              "  row 5: Blue Potion (1/2/1) not for sale\n"
              "  row 6: Pet Egg (1/6/1) for 50\n"
              "  row 7: Whistle (1/7/1) for 50\n"
              "  row 8: Hay (1/8/1) for 10\n"
              "  row 9: Mix Seed (2/20/12) for 100");
    // The row is two bytes, low byte first, and the closing 1 is the flag that puts it back on
    // sale.
    EXPECT_EQ(bot::Describe(World({kS2CShopRefresh, 2, 0, 1}), kSelf), "shop row 2 is for sale again");
}

TEST_F(BotMessages, ActorsRunAndTheEquipmentViewNamesThePlayer) {
    // Several rows use kSelf and must say "you" with the matching verb form, as in "you revive"
    // against "actor 9001 stops". The group cooldown has two lengths: kind 0 carries a time in ms,
    // kind 1 ends after the group and means ready.
    const struct {
        bot::Bytes body;
        std::string text;
    } cases[] = {
        {RunMsg(',', 7000, 6100), "actor 9001 runs to 7000, 6100"},
        {RunMsg('.', 7100, 6200), "actor 9001 walks to 7100, 6200"},
        {Fields(8, [](SByteWriter& w) { w.U8('1').U32(9001); }), "actor 9001 stops"},
        {Fields(8, [](SByteWriter& w) { w.U8(68).U32(kSelf); }), "you revive"},
        {Fields(8, [](SByteWriter& w) { w.U8('U').U32(kSelf).U8(2).U8(0); }), "you reach level 2"},
        {Fields(20, [](SByteWriter& w) { w.U8(32).U32(kSelf).I32(880).I32(400).I32(0).I32(0); }),
         "you: life 880, mana 400"},
        {Fields(120,
                [](SByteWriter& w) {
                    // The last number of the head is a set of section bits. Base and equipment are
                    // set here, and the line names both.
                    w.U8(kS2CEquipView).U32(7).U8(0).U8(1).U8(0).U32(0).U8(0).U32(kViewBase | kViewEquip);
                    w.Text("bob", kEquipViewNameField).U8(3);
                }),
         "equipment of player 7: bob, level 3; sections base equipment"},
        {Fields(8, [](SByteWriter& w) { w.U8(kS2CDialog).U32(39007); }), "actor 39007 opens a dialogue"},
        {Fields(20, [](SByteWriter& w) { w.U8(139).U8(1).U32(3).U32(9).I32(6100).I32(6200); }),
         "map flag 3 at 6100, 6200"},
        {Fields(10, [](SByteWriter& w) { w.U8(kS2CGroupCoolDown).U8(0).I32(2).U32(1000); }),
         "item group 2 cools down for 1000 ms"},
        {Fields(10, [](SByteWriter& w) { w.U8(kS2CGroupCoolDown).U8(1).I32(2); }), "item group 2 is ready"},
        {Fields(kStallItemListedLength,
                [](SByteWriter& w) {
                    // As in an auction sale, only the three template numbers of the item are set;
                    // 1/1/1 is Red Potion in the sample. The id 90 written before the record is
                    // what the suggested buy step must repeat.
                    bot::Bytes record(aucproto::kItemRecordLen, 0);
                    SByteWriter(record.data(), record.size())
                        .PutAt<uint8_t>(aucproto::kRecGenreAt, 1)
                        .PutAt<uint16_t>(aucproto::kRecDetailAt, 1)
                        .PutAt<uint16_t>(aucproto::kRecParticularAt, 1);
                    w.U8(kS2CStallGoods)
                        .U8(kStallItemListed)
                        .U32(90)
                        .Bytes(record.data(), record.size())
                        .I32(25);
                }),
         "stall goods: item 90 Red Potion (1/1/1) for 25: stall buy 90 COUNT"},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(World(c.body), kSelf), c.text) << c.text;
}

// Whole numbers print as integers a person can type back; calls of a state or a request say
// what they mean and the step to answer with, their ids and names filled in.
TEST_F(BotMessages, ScriptCallsPrintTypeableIdsAndWhatTheyMean) {
    // Packs a call as the server does. The C++ type of each argument goes along with it, so the
    // casts in the table matter: the uint32_t 4294967295 must not print as -1, nor the int32_t -3
    // as a large number.
    const auto call = [](auto... args) {
        uint8_t buf[kClientCallBuffer];
        const int32_t n = SPackClientCall(buf, args...);
        // A negative length from the packer becomes an empty body. Without the max, the range
        // would end before its start, which is undefined behaviour; with it, the row merely fails
        // its comparison.
        return World(bot::Bytes(buf, buf + std::max(n, 0)));
    };
    // The printed list puts numbers ahead of texts: TInvite is packed as name, id, text but prints
    // the id first. The sentence after the colon needs all its values, so CancelTrade with two
    // numbers is explained and with one is only listed.
    const struct {
        bot::SServerMsg msg;
        std::string text;
    } cases[] = {
        {call("Echo", uint32_t(4294967295u), int32_t(-3)), "call Echo(4294967295, -3)"},
        {call("CTeam", uint32_t(4294966297u)), "call CTeam(4294966297): you lead the new team 4294966297"},
        {call("TInvite", "hero", uint32_t(4294966297u), ""),
         "call TInvite(4294966297, \"hero\", \"\"): hero's team 4294966297 invites you: team accept "
         "4294966297"},
        {call("ReqTrade", uint32_t(4294966298u)),
         "call ReqTrade(4294966298): player 4294966298 asks you to trade: trade accept 4294966298, or trade "
         "refuse 4294966298"},
        {call("TradeNotiMoney", int32_t(40)), "call TradeNotiMoney(40): the partner offers 40 money"},
        {call("CancelTrade", 0u, 1u), "call CancelTrade(0, 1): the trade is cancelled (reason 1)"},
        // A call short of the values its sentence names prints bare.
        {call("CancelTrade", 0u), "call CancelTrade(0)"},
        {call("FOnReqAddFrd", "bob"),
         "call FOnReqAddFrd(\"bob\"): bob asks to be your friend: friend accept bob"},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(c.msg, kSelf), c.text) << c.text;
}

TEST_F(BotMessages, ShortOrUnknownMessagesPrintAsUndecodableWithTheirIds) {
    // The sub number is simply the second byte, even where the message has no such field: the cut
    // run ',' (44) prints sub 1, the first byte of its actor id. A body of one byte has no second
    // byte, so its line leaves the sub out.
    const struct {
        bot::Bytes body;
        std::string text;
    } cases[] = {
        {{126, 6, 'b', 'o'}, "world message 126 sub 6 (4 bytes): undecodable"},
        {{126, 99}, "world message 126 sub 99 (2 bytes): undecodable"},
        {{128, 1, 1, 2}, "world message 128 sub 1 (4 bytes): undecodable"},
        {{130, 2, 0, 1, 0, 1, 0},
         "world message 130 sub 2 (7 bytes): undecodable"},  // a row announced, none sent
        {{',', 1, 2}, "world message 44 sub 1 (3 bytes): undecodable"},
        {{250}, "world message 250 (1 bytes): undecodable"},
    };
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(World(c.body), kSelf), c.text) << c.text;
}

TEST_F(BotMessages, TheQuietPromptHidesOnlyThePeriodicNoise) {
    uint8_t buf[kClientCallBuffer];
    // UpgSync is one of the calls that count as periodic, so a client call as such is not noise;
    // the decision depends on its name.
    const int32_t sync = SPackClientCall(buf, "UpgSync", 5, 1);
    // The pong shows that noise cannot be told by id alone: both rows have id 1, and only the one
    // returning the keep-alive stamp is hidden. A person who typed a ping still sees the answer to
    // it.
    const struct {
        bot::Bytes body;
        bool noise;
    } cases[] = {
        {bot::Bytes(buf, buf + sync), true},
        {Fields(8, [](SByteWriter& w) { w.U8(1).U32(bot::kKeepAliveStamp); }), true},
        {Fields(8, [](SByteWriter& w) { w.U8(1).U32(12345); }), false},  // a ping step's own pong
        {Fields(64,
                [](SByteWriter& w) {
                    w.U8(teamproto::kFamily).U8(teamproto::kPackRuntime).U32(7),
                        teamproto::SRuntimeBlock().Write(w);
                }),
         true},
        {Copy(SWorldChatMgr().PackRoomMsg("bob", 0, 3, 0, "hello")), false},
    };
    // The readable line is added to a failure, because a bare true or false would not say which
    // message was judged wrongly.
    for (const auto& c : cases)
        EXPECT_EQ(bot::IsNoise(World(c.body)), c.noise) << bot::Describe(World(c.body));
}

}  // namespace
