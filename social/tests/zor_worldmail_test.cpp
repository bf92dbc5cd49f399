// The world's mail: a send is checked whole before anything is taken and a refused or failed one
// leaves the bag as it was, a letter costs its tax and postage, a priced mail is not deleted,
// delete is always answered, the center's answers become their client messages, and system
// mail splits its stacks over records and mails within the center's limits.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "item/zor_playertrade.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/tests/zor_loadedplayer.h"
#include "player/zor_playercfg.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/tests/zor_nettest.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "social/zor_mailproto.h"
#include "social/zor_worldmailagentmgr.h"
#include "social/zor_wplayermailagent.h"
#include "tests/support/zor_testfile.h"
#include "tools/bot/zor_botsocial.h"

namespace {

using namespace mailproto;
using namespace std::string_literals;

// Sends client requests and center answers straight into the mail module and compares what comes
// out on both sides. Every test starts with the mail window open, 10000 earned, two separate items
// in the bag and both outgoing queues drained, so whatever a test reads was caused by the test
// itself.
class WorldMailTest : public playertest::LoadedPlayerWorld {
protected:
    void SetUp() override {
        LoadedPlayerWorld::SetUp();
        if (HasFatalFailure()) return;
        // The item pool must exist before TaskAddItem below can put anything in the bag.
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 64));
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Runner);
        m_Me = Loaded();
        ASSERT_NE(m_Me, nullptr);
        m_Mail = SGetWorldMailAgentMgr();
        ASSERT_NE(m_Mail, nullptr);
        m_Me->GetSvrUIState().OpenMail();
        ASSERT_TRUE(m_Me->Earn(10000, -1, 0, 1));
        ASSERT_TRUE(m_Me->TaskAddItem(0, 12, 1, 1, 1, 0, 0, 0, -1));
        ASSERT_TRUE(m_Me->TaskAddItem(0, 12, 1, 1, 1, 0, 0, 0, -1));
        // The ids are taken in the order of the item container, so m_Items[0] need not be the item
        // that was added first. The count of two also shows that the two equal items did not merge
        // into one stack.
        for (const auto& [id, item] : m_Me->GetItemList().GetItems()) m_Items.push_back(id);
        ASSERT_EQ(m_Items.size(), 2u);
        // This value is set through a free function and not through the fixture, so TearDown puts
        // it back to 0 for the tests that follow.
        SChgCenterComShrData(4, 1);
        ToClient(m_Me);
        ToCenter();
    }
    void TearDown() override {
        SChgCenterComShrData(4, 0);
        LoadedPlayerWorld::TearDown();
        // The pool goes last, so that it still exists while the base class tears down the world
        // whose player holds items from it.
        SReleaseItemPool();
    }
    void Request(const bot::Bytes& req) {
        m_Mail->ProcessClientMsg(m_Me->GetIndex(), req.data(), int32_t(req.size()));
    }
    // The message is taken by value because bytes 2 to 5 are overwritten with the player's id. The
    // literals in the tests leave four zeros there, and a message needs at least six bytes.
    void FromCenter(bot::Bytes msg) {
        const uint32_t id = m_Me->GetID();
        std::memcpy(&msg[2], &id, 4);
        m_Mail->ProcessCenterMsg(msg.data(), int32_t(msg.size()));
    }
    // The mail messages (module 7) the world sent to the center since the last call.
    std::vector<std::string> MailToCenter() {
        std::vector<std::string> mail;
        // Messages of other modules are taken from the queue as well and dropped.
        for (const std::string& m : ToCenter())
            if (!m.empty() && uint8_t(m[0]) == kWorldModule) mail.push_back(m);
        return mail;
    }
    int32_t Money() { return m_Me->GetItemList().GetItemboxMoney(); }
    size_t ItemCount() { return m_Me->GetItemList().GetItems().size(); }
    // The string ids of the system messages the client got, and the mail messages (130).
    std::vector<uint32_t> Said() {
        // The ids keep the order in which the messages arrived. Reading drains the client's queue,
        // so a test that calls ToClient first leaves nothing for Said.
        std::vector<uint32_t> ids;
        for (const std::string& m : ToClient(m_Me)) {
            uint32_t id = 0;
            // The string id is the four bytes from offset 4, hence the minimum of 8 bytes.
            if (m.size() >= 8 && uint8_t(m[0]) == 126 && m[1] == 0) {
                std::memcpy(&id, m.data() + 4, 4);
                ids.push_back(id);
            } else if (!m.empty() && uint8_t(m[0]) == kFamily) {
                // A mail message with sub 2 is listed as 1000002, which keeps it apart from the
                // string ids and lets one list hold both kinds.
                ids.push_back(1000000 + uint8_t(m[1]));
            }
        }
        return ids;
    }
    static constexpr uint32_t kMailMsg = 1000000;  // + the sub of a family 130 message in Said

    SPlayer* m_Me = nullptr;
    SWorldMailAgentMgr* m_Mail = nullptr;
    std::vector<uint32_t> m_Items;
};

// Every refusal must leave money and item count as they were and send nothing to the center. The
// rows share one player, so a row that took something would also make the later rows fail.
TEST_F(WorldMailTest, ASendIsCheckedWholeBeforeAnythingIsTaken) {
    const uint32_t a = m_Items[0], b = m_Items[1];
    // 512 characters count as 513 bytes once the ending NUL is added, one more than is accepted.
    bot::Bytes tooLong = bot::MailSendPacket("bob", "t", 0, 0, {}, std::string(512, 'x'));
    bot::Bytes shortSend = bot::MailSendPacket("bob", "t", 0, 0, {}, "hi");
    // 309 is one byte below the shortest accepted send. Such a request is dropped without any
    // answer, unlike the other rows.
    shortSend.resize(309);
    const struct {
        const char* why;
        bot::Bytes request;
        // The ids tell which check stopped the send. 99999999 is under the limit that stops
        // 100000001 and therefore gets as far as the comparison with the bag, which answers 76 and
        // not 44. 0xFFFFFFFF is -1 when read as a signed 32-bit number.
        std::vector<uint32_t> said;
    } cases[] = {
        {"a price without an item", bot::MailSendPacket("bob", "t", 0, 40, {}, "x"), {44}},
        {"a price with money", bot::MailSendPacket("bob", "t", 5, 40, {a}, "x"), {44}},
        {"the same item twice", bot::MailSendPacket("bob", "t", 0, 0, {a, a}, "x"), {44}},
        {"money of 100000001", bot::MailSendPacket("bob", "t", 100000001, 0, {}, "x"), {44}},
        {"negative money", bot::MailSendPacket("bob", "t", 0xFFFFFFFF, 0, {}, "x"), {44}},
        {"a price of 100000001", bot::MailSendPacket("bob", "t", 0, 100000001, {b}, "x"), {44}},
        {"an item not in the bag", bot::MailSendPacket("bob", "t", 0, 0, {999999}, "x"), {44}},
        {"to oneself", bot::MailSendPacket("role", "t", 0, 0, {}, "x"), {44}},
        {"more money than the bag holds", bot::MailSendPacket("bob", "t", 99999999, 0, {}, "x"), {76}},
        {"a content of 513 bytes", tooLong, {78}},
        {"shorter than 310 bytes", shortSend, {}},
    };
    const int32_t money = Money();
    for (const auto& c : cases) {
        Request(c.request);
        EXPECT_EQ(Said(), c.said) << c.why;
        EXPECT_TRUE(ToCenter().empty()) << c.why;
        EXPECT_EQ(Money(), money) << c.why;
        EXPECT_EQ(ItemCount(), 2u) << c.why;
    }
    m_Me->GetSvrUIState().Close();
    // This letter has nothing wrong with it, so only the closed window can stop it, and it does so
    // without a message.
    Request(bot::MailSendPacket("bob", "t", 0, 0, {}, "x"));
    EXPECT_TRUE(Said().empty()) << "the mail window is closed";
    EXPECT_TRUE(ToCenter().empty());
}

TEST_F(WorldMailTest, ALetterPaysTaxAndPostageAndAFailedSendGivesEverythingBack) {
    const int32_t money = Money();
    Request(bot::MailSendPacket("bob", "Letter", 100, 0, {m_Items[0]}, "hello"));
    const std::vector<std::string> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u);
    const std::string& m = sent[0];
    // The content counts 6 bytes, "hello" and its NUL, and the one attached item adds one record.
    // Content and record follow the fixed head.
    ASSERT_EQ(m.size(), kWSendHead + 6 + kRecordLen);
    EXPECT_EQ(uint8_t(m[0]), kWorldModule);
    EXPECT_EQ(uint8_t(m[1]), kWSend);
    // The receiver starts at 6 and the title at 23, which leaves 17 bytes for the name. The
    // title's 256 bytes end where the money begins, at 279. Both texts end at their first NUL, so
    // they can be read as C strings.
    EXPECT_EQ(std::string(m.data() + 6), "bob");
    EXPECT_EQ(std::string(m.data() + 23), "Letter");
    EXPECT_EQ(uint8_t(m[279]), 100);
    EXPECT_EQ(uint8_t(m[287]), 6) << "the content with its NUL";
    // The attachment length is a 16-bit number with the low byte first. The shift binds tighter
    // than the bitwise or, so no brackets are needed.
    EXPECT_EQ(uint8_t(m[289]) | uint8_t(m[290]) << 8, int(kRecordLen));
    EXPECT_EQ(m[291], 0) << "a player's mail";
    // The tax is worked out on the money sent, 100, by the same function the trade code offers,
    // and is paid on top of that money.
    const int32_t tax = SPlayerTrade::CalcTradeTax(100);
    EXPECT_EQ(Money(), money - tax - 100 - 15) << "tax, money and postage (5 + 10 for one item)";
    EXPECT_EQ(ItemCount(), 1u);
    // Money and item have already left the bag at this point. The pending state lasts until the
    // center answers, and what was taken can still be given back during that time.
    EXPECT_EQ(m_Me->GetMailAgent().GetPending(), SWPlayerMailAgent::kPendSend);

    // While it is under way another request waits its turn.
    Request(bot::MailListPacket(0));
    EXPECT_EQ(Said(), std::vector<uint32_t>{75});
    // The center refuses it: everything taken comes back.
    FromCenter({8, 2, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Said(), std::vector<uint32_t>{44});
    // Tax and postage come back too, not just the 100 that was to be sent, so the balance equals
    // the one before the request.
    EXPECT_EQ(Money(), money);
    EXPECT_EQ(ItemCount(), 2u);
    EXPECT_EQ(m_Me->GetMailAgent().GetPending(), SWPlayerMailAgent::kPendNone);
}

TEST_F(WorldMailTest, APricedMailIsNotDeletedAndADeleteIsAnswered) {
    // A page of two mails: 9 with a price of 40 and an attachment, 10 a plain letter.
    bot::Bytes page = {8, 3, 0, 0, 0, 0, 0, 2, 0, 0, 0};
    // Mail 9 gets price 40 and the attachment mark, mail 10 gets zero for both. Byte 7 of the page
    // head holds the count, 2, and has to agree with the number of rows appended here.
    for (const auto& [id, price] : {std::pair{9, 40}, std::pair{10, 0}}) {
        bot::Bytes row(kListRecordLen, 0);
        SByteWriter out(row.data(), row.size());
        SMailBasicDesc d;
        d.id = uint32_t(id);
        d.price = price;
        d.hasPlus = price != 0 ? 1 : 0;
        d.Write(out);
        page.insert(page.end(), row.begin(), row.end());
    }
    FromCenter(page);
    const std::vector<std::string> got = ToClient(m_Me);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 7u + 2 * kListRecordLen);
    // The client's head is the center's 11-byte head without the four bytes of the player's id:
    // family 130, sub 2, then the center's bytes 6 to 10 as they came.
    EXPECT_EQ(got[0].substr(0, 7), std::string("\x82\x02\x00\x02\x00\x00\x00", 7));

    Request(bot::MailIdPacket(4, 9));
    EXPECT_EQ(Said(), std::vector<uint32_t>{2077}) << "a mail with a price cannot be deleted";
    // Both refusals are decided in the world from the page it last received, so the center hears
    // of neither. That is why a page must arrive before a delete can succeed.
    EXPECT_TRUE(ToCenter().empty());
    Request(bot::MailIdPacket(4, 77));
    EXPECT_EQ(Said(), std::vector<uint32_t>{44}) << "not on the page";

    Request(bot::MailIdPacket(4, 10));
    const std::vector<std::string> sent = ToCenter();
    ASSERT_EQ(sent.size(), 1u);
    // One byte for the module, one for the sub, four for the player's id and four for the mail's
    // id make 10.
    EXPECT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(uint8_t(sent[0][1]), kWDelete);
    // Byte 6 is the result, 0 for done and 1 for refused. The center's refusal of a send is byte
    // for byte the same message as its refusal of a delete, so the agent's pending state has to
    // tell which operation is being answered.
    FromCenter({8, 2, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Said(), std::vector<uint32_t>{kMailMsg + kMsgDeleted});
    // A refused delete is answered as well.
    FromCenter(page);
    // The page was sent again so that mail 10 is on it for the second delete. The client's copy is
    // thrown away here, or Said would list it too.
    ToClient(m_Me);
    Request(bot::MailIdPacket(4, 10));
    ToCenter();
    FromCenter({8, 2, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Said(), std::vector<uint32_t>{44});
}

TEST_F(WorldMailTest, TheCentersAnswersBecomeTheirClientMessages) {
    // The count is a 16-bit number with the low byte first: 3 + 1 * 256 = 259. The client's
    // message drops the player's id and starts with 0x82, which is 130.
    FromCenter({8, 0, 0, 0, 0, 0, 3, 1});
    EXPECT_EQ(ToClient(m_Me), std::vector<std::string>{std::string("\x82\x00\x03\x01", 4)})
        << "259 new mails";
    bot::Bytes notice = {8, 1, 0, 0, 0, 0, 0x11};
    for (const auto& [text, size] : {std::pair{"ann", kNameField}, std::pair{"Hello", kTitleField}}) {
        // Appending size zeros and cutting at size gives a field of exactly that width, padded
        // with zeros. "ann" thus fills the whole name field, and the title begins where the
        // center's format expects it.
        const std::string field = (text + std::string(size, '\0')).substr(0, size);
        notice.insert(notice.end(), field.begin(), field.end());
    }
    FromCenter(notice);
    std::vector<std::string> got = ToClient(m_Me);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::string("\x82\x01\x11", 3) + std::string(notice.begin() + 7, notice.end()))
        << "a returned mail that carries money or items, from ann";

    // A page of one mail, then its opening: content and one attachment.
    bot::Bytes page = {8, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    // The page is enlarged before the writer is set up, because a resize may move the bytes and
    // leave the writer with an old pointer.
    page.resize(page.size() + kListRecordLen);
    SByteWriter row(page.data() + kCListHead, kListRecordLen);
    SMailBasicDesc d;
    d.id = 12;
    d.hasPlus = 1;
    d.Write(row);
    FromCenter(page);
    ToClient(m_Me);
    // The open goes to the center once 101 ms have passed since the agent's last operation.
    std::vector<std::string> asked;
    // An open that comes too soon gets no message to the center, so the request is repeated until
    // one appears. Each round drains the client's queue, which removes the answers to the early
    // attempts.
    ASSERT_TRUE(zortest::WaitFor([&] {
        Request(bot::MailIdPacket(1, 12));
        ToClient(m_Me);
        asked = ToCenter();
        return !asked.empty();
    }));
    ASSERT_EQ(asked.size(), 1u);
    const uint32_t me = m_Me->GetID();
    EXPECT_EQ(asked[0], std::string("\x07\x01", 2) + std::string(reinterpret_cast<const char*>(&me), 4) +
                            std::string("\x0c\x00\x00\x00", 4));
    SItemTransferDataV3 sword;
    const SItem* held = m_Me->GetItemList().SearchID(m_Items[0]);
    ASSERT_NE(held, nullptr);
    // The attachment is made from an item the player really holds, so the record is one the item
    // code itself produced.
    held->GetItemtransfersData(sword);
    // After the player's id come the mail's id, 12, the content length, 3, and the attachment
    // length, two bytes with the low byte first. Content and record follow, and their sizes must
    // agree with these lengths.
    bot::Bytes mail = {8, 4, 0, 0, 0, 0, 12, 0, 0, 0, 3, 0};
    mail.push_back(uint8_t(kRecordLen & 0xFF));
    mail.push_back(uint8_t(kRecordLen >> 8));
    mail.insert(mail.end(), {'h', 'i', '\0'});
    const uint8_t* record = reinterpret_cast<const uint8_t*>(&sword);
    mail.insert(mail.end(), record, record + kRecordLen);
    FromCenter(mail);
    got = ToClient(m_Me);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(0, 13), std::string("\x82\x03\x0c\x00\x00\x00\x03\x00", 8) +
                                        std::string(1, char(kRecordLen & 0xFF)) +
                                        std::string(1, char(kRecordLen >> 8)) + std::string("hi\0", 3));
    // The 13 bytes are family and sub, four of mail id, two lengths of two bytes each and the
    // three bytes of content. The attachment record follows unchanged in length.
    EXPECT_EQ(got[0].size(), 13 + kRecordLen);
}

TEST_F(WorldMailTest, SystemMailSplitsStacksAndRefusesWhatSixRecordsCannotHold) {
    // Red Potions stack by 20: 150 of them by PlusEx are two mails, six records and two.
    ASSERT_TRUE(m_Mail->SysSendMailPlusEx("bob", "Gift", "Potions", 1, 0, 0, 1, 1, 1, 1, 150, 0, -1, 0,
                                          nullptr, 0, -1, nullptr, -1));
    const std::vector<std::string> sent = MailToCenter();
    ASSERT_EQ(sent.size(), 2u);
    // One list for each mail, holding the stack count of each record, so that the split is checked
    // both between mails and inside them.
    std::vector<std::vector<int>> counts;
    const SItemTransHelper helper;
    for (const std::string& m : sent) {
        ASSERT_GE(m.size(), kWSysMailHead);
        EXPECT_EQ(uint8_t(m[1]), kWSysMail);
        // The content length is at 301 and the attachment length at 303, both with the low byte
        // first. The records begin after the head and the content.
        const size_t attach = uint8_t(m[303]) | size_t(uint8_t(m[304])) << 8;
        const size_t content = uint8_t(m[301]) | size_t(uint8_t(m[302])) << 8;
        ASSERT_EQ(m.size(), kWSysMailHead + content + attach);
        std::vector<int> mail;
        const uint8_t* at = reinterpret_cast<const uint8_t*>(m.data()) + kWSysMailHead + content;
        for (size_t used = 0; used < attach;) {
            SItemTransferDataV3 r;
            const uint32_t n = helper.LoadItemTransferDataV4(at + used, uint32_t(attach - used), &r);
            // The loader returns how many bytes the record used, or 0 when it cannot read one.
            // Without this check a 0 would keep the loop at the same place for good.
            ASSERT_NE(n, 0u);
            used += n;
            mail.push_back(r.count);
        }
        counts.push_back(mail);
    }
    // Six full stacks of 20 make 120 in the first mail. The 30 left over become 20 and 10 in the
    // second.
    EXPECT_EQ(counts, (std::vector<std::vector<int>>{{20, 20, 20, 20, 20, 20}, {20, 10}}));

    // 121 potions in one mail need seven records: refused, nothing sent.
    SSysMailPlusDesc potions;
    potions.templateId = {1, 1, 1, 1};
    // 121 is 6 * 20 + 1, the smallest count that needs a seventh record. SysSendMail makes a
    // single mail and does not spread the rest over a second one, as SysSendMailPlusEx did above.
    potions.count = 121;
    EXPECT_FALSE(
        m_Mail->SysSendMail("bob", "Gift", "Potions", 1, 0, 0, 1, &potions, nullptr, 0, nullptr, -1));
    EXPECT_TRUE(MailToCenter().empty());
    // The refusal is a system log row of the item kind.
    ASSERT_FALSE(m_Log.calls.empty());
    // The expected text has a NUL inside it. The s suffix keeps the characters after it, where a
    // plain literal would be cut there.
    EXPECT_EQ(m_Log.calls.back(), "WriteSystemLog(5,'Sysmail:szReciever bob Plus:1  nPlusNum\n\0')"s);
    // Titles of 1..254 and contents of 1..511 characters, as the center stores them.
    const struct {
        std::string title, content;
        bool sent;
    } limits[] = {
        {"", "x", false}, {std::string(254, 't'), "x", true}, {std::string(255, 't'), "x", false},
        {"t", "", false}, {"t", std::string(511, 'c'), true}, {"t", std::string(512, 'c'), false},
    };
    // Each limit is tried at its highest accepted length and one above, and with an empty text.
    // The result and the number of mails sent must agree.
    for (const auto& l : limits) {
        EXPECT_EQ(m_Mail->SysSendMail("bob", l.title.c_str(), l.content.c_str(), 1, 0, 0, 0, nullptr, nullptr,
                                      0, nullptr, -1),
                  l.sent)
            << l.title.size() << " / " << l.content.size();
        EXPECT_EQ(MailToCenter().size(), l.sent ? 1u : 0u);
    }
}

}  // namespace
