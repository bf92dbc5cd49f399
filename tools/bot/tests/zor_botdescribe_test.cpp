// What the test client prints of the server's messages: a table of messages laid out as the
// server sends them (the death and the treasure find from the server's own writers) and the
// text a person reads, with the ids for the next step and "you" for the own body; and the
// trade step that puts an item into the offer.
#include "tools/bot/zor_botdescribe.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "map/zor_map.h"
#include "npc/zor_npcaction.h"
#include "player/zor_clientcall.h"
#include "runtime/zor_bytecodec.h"
#include "tools/bot/tests/zor_botworldmsg.h"
#include "tools/bot/zor_bot.h"
#include "tools/bot/zor_bottrade.h"

namespace {

using bottest::World;
// Lays out message bodies by hand or with the server's writers, wraps them with World and compares
// the text Describe gives with the exact line expected. kSelf goes in as the own body's id, so
// 4000 reads as "you" where a message names it as killer, attacker or target. The pet, mount,
// fight and suit bodies are zero-filled before their fields are set, so whatever a builder does
// not write stays zero. The last test needs no message: it parses trade steps into moves.
constexpr uint32_t kSelf = 4000;

// A body: its id byte, then little-endian fields.
struct SBody {
    bot::Bytes b;
    // The id is the first byte, so offsets in a body count it as byte 0. Being explicit, a plain
    // number never turns into a body by itself.
    explicit SBody(uint8_t id) : b{id} {}
    // Keeps the low 8 bits and drops the rest; U16 and U32 rely on that when they hand down
    // shifted values. Returning the body lets the calls chain in wire order.
    SBody& U8(uint32_t v) {
        b.push_back(uint8_t(v));
        return *this;
    }
    // Low byte first: 0x8000 goes in as 00 80.
    SBody& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    // Low half first, then the high half. A negative amount is cast before the call: uint32_t(-25)
    // goes in as E7 FF FF FF and must read back as -25.
    SBody& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    SBody& Text(const char* t) {
        // The closing zero is copied too, so an empty text still takes one byte and the next field
        // starts right behind it.
        b.insert(b.end(), t, t + std::strlen(t) + 1);
        return *this;
    }
    SBody& Raw(const uint8_t* p, size_t n) {
        b.insert(b.end(), p, p + n);
        return *this;
    }
};

bot::Bytes Death() {
    SNpcAction::SDoing d;
    uint8_t buf[64];
    // Actor 5001 dies and kSelf is the killer, which the table expects as "killed by you". The
    // returned length decides how much of buf is kept.
    const uint32_t n = SNpcAction::PackDeath(buf, 5001, kSelf, {7000, 6100, 0}, d, 0, 1);
    return bot::Bytes(buf, buf + n);
}

bot::Bytes InSight() {
    uint8_t coord[6];
    // The position and the actor template 11 share these six bytes; the expected line shows that
    // Describe has to take both out again.
    SMap::PakCoordEx(7000, 6100, 11, coord);
    return SBody(26).U32(5001).Raw(coord, 6).U16(0).U8(30).U8(3).U16(0).U8(0).b;
}

// A whole pet ([136][0], 98 bytes): template 1, actor template 11, level 3, named Fang.
bot::Bytes PetWhole() {
    bot::Bytes b(98, 0);
    SByteWriter w(b.data(), b.size());
    // 4294966296 is 2^32 - 1000, an id above the signed 32-bit range: printed through a signed
    // integer it would come out as -1000.
    w.U8(136).U8(0).U32(4294966296u).U16(1).U32(11);
    w.PutAt<uint16_t>(33, 3);
    // Four letters without a terminator; the zeros already in the body end the name.
    std::memcpy(b.data() + 72, "Fang", 4);
    return b;
}

// A fight record learnt ([136][8], 220 bytes): key k1, bob's Claw beaten by Fang, rank 3 now.
bot::Bytes ArenaFight() {
    bot::Bytes b(220, 0);
    SByteWriter w(b.data(), b.size());
    // The fields fill the body exactly: 2 + 50 + 17 + 1, then twice 50 + 17 + 2, then 1 + 1 + 4 +
    // 4 + 2 make 220. A changed width shifts each field behind it.
    w.U8(136).U8(8).Text("k1", 50).Text("bob", 17).U8(2);
    w.Text("u1", 50).Text("Fang", 17).U16(1).Text("u2", 50).Text("Claw", 17).U16(1);
    // The first byte holds two 4-bit halves, here 0 high and 1 low. After one more byte come money
    // 40, bound money 5 and the new rank 3.
    w.U8(0 * 16 + 1).U8(1).U32(40).U32(5).U16(3);
    return b;
}

// A whole mount ('R', 163 bytes; 'T' adds the viewer): template 1, level 5, colour 2, feed
// level 3, speed 200, named Dobbin.
bot::Bytes RideWhole(char letter) {
    // Both letters share one layout up to byte 162; 'T' adds four bytes, so the viewer's id 12
    // goes in at offset 163.
    bot::Bytes b(letter == 'T' ? 167 : 163, 0);
    SByteWriter w(b.data(), b.size());
    // These fields take 1 + 4 + 2 + 8 + 4 = 19 bytes, which is why the name is copied to offset
    // 19.
    w.U8(uint8_t(letter)).U32(9).U16(1).I64(0).I32(5);
    std::memcpy(b.data() + 19, "Dobbin", 6);
    w.PutAt<uint8_t>(53, 2).PutAt<uint8_t>(54, 3).PutAt<int32_t>(70, 200);
    if (letter == 'T') w.PutAt<uint32_t>(163, 12);
    return b;
}

// "NtyTRwd" as the treasure draw packs it: area 2, 3 finds, highest announce level 1.
bot::Bytes TreasureFind() {
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("NtyTRwd", buf, sizeof buf);
    // The values follow the header directly, so the packer gets the address behind it and only the
    // room that is left.
    SScriptValPacker packer(buf + header, int32_t(sizeof buf) - header);
    const std::pair<int32_t, int32_t> found[] = {{1, 501}, {2, 502}, {3, 503}};
    // The order is the message's layout: area, number of finds, table of finds, announce level.
    // The && chain stops at the first value that does not pack, and the expectation reports it.
    EXPECT_TRUE(SPackClientVal(packer, 2) && SPackClientVal(packer, 3) &&
                SPackClientVal(packer, SClientTable{found}) && SPackClientVal(packer, 1));
    return bot::Bytes(buf, buf + header + packer.GetPackedSize());
}

// Message 0x77 of two suits: the first wears item 40 in part 17 and 41 in part 30.
bot::Bytes Suits() {
    // Room for two whole suits behind the head. The second is never written, and its zeros are
    // what reads as "suit 1: empty".
    bot::Bytes b(kSuitListHead + kSuitListSize * 2, 0);
    SByteWriter w(b.data(), b.size());
    w.U8(kS2CSuitList).I32(2);
    // A part's cell is four bytes wide and is found by its number: part 17 lies 68 bytes into the
    // suit and part 30 lies 120 bytes in.
    w.PutAt<uint32_t>(kSuitListHead + 4 * 17, 40).PutAt<uint32_t>(kSuitListHead + 4 * 30, 41);
    return b;
}

// Similar messages stand in the table for the own body and for others, so the choice of words is
// checked too: an 'M' of 4000 gives "you stand at", one of 5001 gives "actor 5001 stands at".
TEST(BotDescribe, MessagesReadAsAPersonNeedsThem) {
    const struct {
        bot::SServerMsg msg;
        std::string text;
    } cases[] = {
        {World(SBody('M').U32(kSelf).U32(6400).U32(6100).U32(1).b), "you stand at 6400, 6100, 1"},
        {World(SBody('M').U32(5001).U32(7000).U32(6100).U32(0).b), "actor 5001 stands at 7000, 6100, 0"},
        {World(InSight()), "actor 5001 in sight: template 11 level 3 at 7000, 6100, 0"},
        {World(SBody(28).U32(5001).U16(0).U8(80).U8(100).U8(0).U8(0).Text("Wolf").Text("").b),
         "actor 5001 is \"Wolf\": life 80% mana 100%"},
        {World(SBody(29).U32(4002).U16(0x8000).Text("").Text("").b), "actor 4002 is a player"},
        {World(SBody(31).U32(5001).b), "actor 5001 out of sight"},
        {World(Death()), "actor 5001 died, killed by you, at 7000, 6100"},
        {World(SBody('H')
                   .U8(0)
                   .U8(0)
                   .U8(1)
                   .U8(1)
                   .U32(1)
                   .U32(kSelf)
                   .U16(0)
                   .U8(1)
                   .U32(5001)
                   .U16(0x04)
                   .U32(uint32_t(-25))
                   .b),
         "damage by you (skill 1): actor 5001 life -25"},
        {World(SBody('H').U8(1).U8(0).U8(1).U8(1).U16(1).U32(5001).U32(kSelf).U16(0x10).b),
         "damage by actor 5001 (skill 1): you missed"},
        {World(SBody(124).U32(90).U16(3).U32(5001).U32(7000).U32(6100).U32(0).U8(0).U8(0x20).b),
         "ground object 90 (money) at 7000, 6100, 0: call Pickup 90"},
        {World(SBody(104)
                   .U8(0)
                   .U32(77)
                   .U8(1)
                   .U16(2)
                   .U16(3)
                   .U16(1)
                   .U8(1)
                   .U16(4)
                   .U8(0)
                   .U32(0)
                   .U32(0)
                   .U8(0)
                   .U16(2)
                   .U32(0)
                   .b),
         "item 77: 1/2/3 level 1 in the bag, cell 4, 0, count 2"},
        {World(SBody(0x70).U32(55).U32(0).U32(10).U8(0).b), "money: bag 55, store 0, trade offer 10"},
        {World(SBody(9).U8(1).b), "kicked: reason 1, idle: nothing sent for too long"},
        {World(PetWhole()), "pet 4294966296: template 1, actor template 11, level 3, \"Fang\""},
        {World(SBody(136).U8(3).U32(7).U32(4).U32(5).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).b),
         "pet 7 skills: 4 5 0 0 0 0 0 0 0"},
        {World(SBody(136).U8(10).U16(1).U32(0).U32(0).U16(2).U32(0).U32(0).b), "2 pet cards"},
        {World(ArenaFight()),
         "arena fight k1: your Fang won against Claw of bob (you challenged), rank now 3, money 40, bound "
         "money 5"},
        {World(SBody(136)
                   .U8(7)
                   .U8(1)
                   .U16(2)
                   .U16(1)
                   .Raw(reinterpret_cast<const uint8_t*>("bob\0\0\0\0\0\0\0\0\0\0\0\0\0\0"), 17)
                   .U8(2)
                   .U32(90)
                   .b),
         "arena candidates: rank 2 bob (pet template 1, strength 90)"},
        {World(SBody('P').U32(9).U8(4).U32(3).U8(13).U32(1).b), "mount 9: 2 attributes changed"},
        {World(SBody('Q').U32(9).U8(1).U8(8).U32(250).b), "mount 9: 1 values changed"},
        {World(RideWhole('R')),
         "mount 9: template 1, level 5, colour 2, feed level 3, speed 200, \"Dobbin\""},
        {World(SBody('S').U32(9).U8(2).U32(6).U32(7).b), "mount 9 skills: 6 7"},
        {World(RideWhole('T')), "player 12 is shown mount 9: template 1, level 5"},
        {World(SBody(2).U8(4).Raw(reinterpret_cast<const uint8_t*>("Echo\0u\x07\0\0\0"), 10).b),
         "call Echo(7)"},
        {World(TreasureFind()), "treasure of area 2: 3 items, ids 501 502 503, highest announce level 1"},
        {World(Suits()), "2 suits; suit 0: 17=40 30=41; suit 1: empty"},
    };
    // The expected line doubles as the failure note, so a failing row can be told from its
    // neighbours.
    for (const auto& c : cases) EXPECT_EQ(bot::Describe(c.msg, kSelf), c.text) << c.text;

    // A result needs no body here: kind and code are set directly, value keeps its default and
    // must print as 0. Describe is also called without an own id this time.
    bot::SServerMsg result;
    result.kind = bot::SMsgKind::kResult;
    result.code = 5;
    EXPECT_EQ(bot::Describe(result),
              "result 5 value 0: the account already has a session, or is moving between servers");
}

// The cell becomes the second argument of the move and the optional number the fifth, 0 when left
// out: "trade put 5 1" gives 1, 5, 0, 3, 1, 0. The other four are the same in both steps.
TEST(BotDescribe, TradePutMovesABagCellIntoTheOffer) {
    std::vector<bot::SStep> steps;
    std::string error;
    ASSERT_TRUE(bot::ParseSteps("trade put 4;trade put 5 1", steps, error)) << error;
    // Asserted rather than expected, because the lines below index the steps.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].op, bot::SStepOp::kMove);
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"1", "4", "0", "3", "0", "0"}));
    EXPECT_EQ(steps[1].args, (std::vector<std::string>{"1", "5", "0", "3", "1", "0"}));
    // Without a cell there is nothing to move, so parsing fails.
    EXPECT_FALSE(bot::ParseSteps("trade put", steps, error));
    EXPECT_NE(std::string(bot::TradeStepHelp()).find("trade put CELL"), std::string::npos);
}

}  // namespace
