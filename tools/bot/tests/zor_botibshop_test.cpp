// The test client's cash shop and welfare steps, and its text of the shop's answers.
#include "tools/bot/zor_botibshop.h"

#include <gtest/gtest.h>

#include <cstring>

#include "itemlist/zor_ibshopproto.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "tools/bot/zor_botdescribe.h"
#include "zor_botcallsteps.h"

namespace {

// Checks the cash shop in both directions: step texts that must become gate function calls, and
// shop packets that must become lines for a person. The step rows go through ExpectCallSteps. The
// packets are laid out by hand from the ibshop sizes and ids, and Record supplies the goods for
// the compressed page as well as for the plain exact search.
TEST(BotIBShop, StepsBecomeCallsOfTheGateFunctions) {
    // Names gain quotes in the call while numbers stay bare, so "ib gift 1 3 bob" is the buy call
    // with "bob" in quotes at its end. In "ib search 1 2 4" the shop 1, page 2 and size 4 land
    // among fixed defaults, and a search text is added last when given.
    bottest::ExpectCallSteps({
        {"ib search 1 2 4", true, {"IBSearch", "0", "1", "-1", "1", "0", "2", "4", "0", "-1"}},
        {"ib search 10 1 8 Pot",
         true,
         {"IBSearch", "0", "10", "-1", "1", "0", "1", "8", "0", "-1", "\"Pot\""}},
        {"ib exact 1 1 1 1", true, {"IBExactSearch", "0", "1", "1", "1", "1", "-1", "0", "0"}},
        {"ib buy 1 3", true, {"IBBuy", "1", "0", "3", "0"}},
        {"ib gift 1 3 bob", true, {"IBBuy", "1", "0", "3", "0", "\"bob\""}},
        {"ib market money 1 2", true, {"IBSearchMoney", "1", "2"}},
        {"ib market ib 1 2", true, {"IBSearchIB", "1", "2"}},
        {"ib sell ib 1 39", true, {"IBSellIB", "1", "39"}},
        {"ib take money 7", true, {"IBBuyMoney", "7"}},
        {"ib smelt", true, {"IBSmeltGold"}},
        {"ib smeltgain 2", true, {"IBSmeltGain", "2"}},
        {"welfare turn 3", true, {"WHTurnOver", "3"}},
        {"welfare itemdouble 1 1 1 1 2", true, {"WHItemDouble", "1", "1", "1", "1", "2"}},
        // A search the server would drop in silence: page 0, shop 15, size 0 or above a page.
        {"ib search 1 0 4", false, {}},
        {"ib search 15 1 4", false, {}},
        {"ib search 1 1 0", false, {}},
        {"ib search 1 1 109", false, {}},
        {"ib buy 1", false, {}},
        {"ib gift 1 3", false, {}},
        {"ib market gold 1 2", false, {}},
        {"ib take", false, {}},
        {"welfare dance", false, {}},
    });
}

// A catalogue record of id, name, template 1/2/3/4, count and price.
void Record(SByteWriter& out, uint32_t id, const char* name, uint16_t count, uint32_t price) {
    // Zeroed because the whole record is copied out, gaps included, and because those zeros end
    // the name.
    uint8_t record[ibshop::kRecordSize] = {};
    SByteWriter r(record, sizeof record);
    r.PutAt(0, id).PutAt(36, int32_t(1)).PutAt(40, int32_t(2)).PutAt(44, int32_t(3)).PutAt(48, int32_t(4));
    r.PutAt(52, count).PutAt(54, uint8_t(90)).PutAt(56, price);
    // The name starts at 4 and the first template number is already written at 36, so a name of
    // more than 32 bytes would overwrite it.
    std::memcpy(record + 4, name, std::strlen(name));
    out.Bytes(record, sizeof record);
}

TEST(BotIBShop, TheCompressedPageTheOffersAndTheExactSearchReadAsGoods) {
    bot::Bytes plain(ibshop::kSearchHead + 2 * ibshop::kRecordSize);
    SByteWriter page(plain.data(), plain.size());
    // In wire order: page 1 of 3, two goods, tab 0, shop 10. The count has to match the number of
    // records that follow.
    page.U8(ibshop::kMsgKind).U8(ibshop::kSubSearch).U16(1).U16(3).U8(2).U8(0).U8(10);
    Record(page, 11, "Potion", 5, 10);
    Record(page, 12, "Elixir", 1, 250);
    ICompressor* lzo = SCreateMiniLzoCompressor();
    ASSERT_NE(lzo, nullptr);
    // Two bytes in front stay free for the kind and sub id, which travel uncompressed; the bound
    // leaves room for data that grows when compressed.
    bot::Bytes packed(2 + SLzoCompressBound(uint32_t(plain.size())));
    // Goes into Compress as the room available and comes back as the compressed length, by which
    // the packet is then cut.
    uint32_t length = uint32_t(packed.size() - 2);
    ASSERT_TRUE(lzo->Compress(packed.data() + 2, length, plain.data(), uint32_t(plain.size()), 0));
    lzo->Release();
    packed.resize(2 + length);
    // The two ids stand here in the clear and also at the start of the compressed page.
    packed[0] = ibshop::kMsgKind;
    packed[1] = ibshop::kSubSearch;
    EXPECT_EQ(bot::DescribeIBShop(packed),
              "shop page 1 of 3, shop 10, tab 0: 2 goods\n"
              "  goods 11: Potion (1/2/3/4) x5 for 10, 90%\n"
              "  goods 12: Elixir (1/2/3/4) x1 for 250, 90%\n");
    // Leaves the two ids and four compressed bytes, from which no page can be unpacked: the answer
    // is an empty text, not part of a page.
    packed.resize(6);
    EXPECT_EQ(bot::DescribeIBShop(packed), "") << "a damaged page";

    bot::Bytes offers(ibshop::kOfferHead + ibshop::kOfferSize);
    // After pages, count and option comes a single offer: number 7, 39 for 500. Its last field, 1,
    // is what prints as "(yours)".
    SByteWriter(offers.data(), offers.size())
        .U8(ibshop::kMsgKind)
        .U8(ibshop::kSubIBOffers)
        .U16(2)
        .U16(2)
        .U8(1)
        .U8(1)
        .I32(7)
        .I32(39)
        .I32(500)
        .U32(1);
    EXPECT_EQ(bot::DescribeIBShop(offers),
              "premium offers page 2 of 2, option 1: 1 offers\n  offer 7: 39 for 500 (yours)\n");

    // Unlike the page, the exact search is plain: its record follows the head uncompressed.
    bot::Bytes exact(ibshop::kExactHead + ibshop::kRecordSize);
    SByteWriter e(exact.data(), exact.size());
    e.U8(ibshop::kMsgKind).U8(ibshop::kSubExact).U8(1).U8(0).U8(0).I32(0);
    Record(e, 11, "Potion", 5, 10);
    bot::SServerMsg msg;
    msg.kind = bot::SMsgKind::kWorld;
    msg.code = ibshop::kMsgKind;
    msg.body = exact;
    // Goes through the general Describe instead of DescribeIBShop, so it also checks that a world
    // message of this kind is passed on to the shop's text.
    EXPECT_EQ(bot::Describe(msg),
              "exact search, function 0: 1 goods\n  goods 11: Potion (1/2/3/4) x5 for 10, 90%\n");
}

}  // namespace
