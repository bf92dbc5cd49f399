// The mail and offline-operation procedures: a mail reaches only an existing role within its
// box and day limits, pages list newest first under their filters, money and attachments are
// taken once, a returned mail goes back to its sender once, a mail sent again under its token is
// stored once, and chat lines are logged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "zor_dbfixture.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Two roles exist for each test: m_a mostly sends and m_b receives. Procedures are called and
// tables read over the same connection, since @result belongs to the session that made the call.
class MailProcsTest : public SDbTest {
protected:
    void SetUp() override {
        SDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(m_db.Open("zorath"));
        // Roles of this process only: the database outlives the tests.
        const std::string tag = std::to_string(getpid());
        m_a = "ma" + tag;
        m_b = "mb" + tag;
        // Process ids come round again, so rows left by an earlier run under the same id are
        // removed before the roles are inserted.
        Clean();
        // The loop goes over pointers so that the address tells the roles apart: with process id
        // 1000, m_a gets role id 2000 and m_b 2001.
        for (const std::string* role : {&m_a, &m_b})
            ASSERT_TRUE(
                m_db.Exec("INSERT INTO role_list (role_name, role_id, account, game_id, acc_id) VALUES ('" +
                          *role + "', " + std::to_string(getpid() * 2 + (role == &m_b)) + ", 'acc', 1, 1)"));
    }
    void TearDown() override {
        if (!m_a.empty()) Clean();
        SDbTest::TearDown();
    }
    void Clean() {
        // Both directions are deleted because a returned mail has its sender and receiver swapped.
        for (const std::string& role : {m_a, m_b}) {
            m_db.Exec("DELETE FROM mail WHERE receiver = '" + role + "' OR sender = '" + role + "'");
            m_db.Exec("DELETE FROM offline_op WHERE receiver = '" + role + "' OR sender = '" + role + "'");
            m_db.Exec("DELETE FROM role_list WHERE role_name = '" + role + "'");
        }
        // The token's row stays when its mail is deleted. Left behind, it would make the first
        // sending in the token test count as a repeat.
        m_db.Exec("DELETE FROM call_token WHERE token = " + Token());
    }
    // A token of this process only.
    static std::string Token() { return std::to_string(uint64_t(getpid()) * 100 + 99); }
    // The call's @result after its result sets.
    std::string Call(const std::string& call) {
        // @result must be read before the next procedure call sets it anew.
        m_db.Query("CALL " + call);
        return m_db.Query("SELECT @result")[0][0];
    }
    // The three zeros after the title include the token, so mails sent through here have none. The
    // default limits, 500 a day and 100 in the box, lie far above what a test sends. Texts go into
    // the SQL as they are and must hold no quote.
    std::string Send(const std::string& from, const std::string& to, const std::string& title, int money,
                     int price, const std::string& attach = "", int dayLimit = 500, int capacity = 100) {
        return Call("SendMail('" + from + "', '" + to + "', '" + title + "', 0, 0, 0, 'text', '" + attach +
                    "', " + std::to_string(money) + ", " + std::to_string(price) + ", 30, " +
                    std::to_string(dayLimit) + ", " + std::to_string(capacity) + ")");
    }
    // (title, state, money, price, has attachments) of each listed mail, and the page bound.
    std::pair<Rows, std::string> List(const std::string& sender, const std::string& title, int left,
                                      int page) {
        // A page has 6 mails and the last argument is the row to start from, so page 1 starts at
        // row 6.
        Rows rows;
        for (const auto& r :
             m_db.Query("CALL GetMailList('" + m_b + "', '" + sender + "', '" + title + "', " +
                        std::to_string(left) + ", 6, 1, " + std::to_string(page * 6) + ")"))
            rows.push_back({r[2], r[3], r[6], r[7], r[8]});
        return {rows, m_db.Query("SELECT @result")[0][0]};
    }
    // Needs a mail of that title in m_b's box, as the first row is read without a check. Titles
    // are kept unique within a test wherever this is used.
    std::string IdOf(const std::string& title) {
        return m_db.Query("SELECT id FROM mail WHERE receiver = '" + m_b + "' AND title = '" + title +
                          "'")[0][0];
    }

    zortest::SPlainConnection m_db;
    std::string m_a, m_b;
};

TEST_F(MailProcsTest, SendRefusesUnknownRolesFullBoxesAndBadAmounts) {
    // The order matters. The first two cases store a mail each and the refused ones store none, so
    // a capacity of 2 is full and a day limit of 2 is used up when their turns come. In the last
    // case zeros for both limits mean no limit.
    const struct {
        const char* why;
        std::string to;
        int money, price, dayLimit, capacity;
        const char* result;
    } cases[] = {
        {"a letter", m_b, 0, 0, 500, 100, "1"},
        {"money and a price", m_b, 5, 7, 500, 100, "1"},
        {"no such role", "nobody_here", 0, 0, 500, 100, "0"},
        {"negative money", m_b, -1, 0, 500, 100, "0"},
        {"negative price", m_b, 0, -1, 500, 100, "0"},
        {"the box holds two already", m_b, 0, 0, 500, 2, "0"},
        {"two sent today already", m_b, 0, 0, 2, 100, "0"},
        {"system mail has no limits", m_b, 0, 0, 0, 0, "1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Send(m_a, c.to, c.why, c.money, c.price, "", c.dayLimit, c.capacity), c.result) << c.why;
    // Three of the eight sendings were stored: the letter, the one with money and a price, and the
    // system mail.
    EXPECT_EQ(m_db.Query("CALL CountNewMail('" + m_b + "', 1)")[0][0], "3");
}

TEST_F(MailProcsTest, PagesListNewestFirstUnderTheirFilters) {
    // t0 to t6 come from m_a and t7 from "gm", which gives the sender filter a single match.
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Send(i < 7 ? m_a : "gm", m_b, "t" + std::to_string(i), i, 0), "1");
    // The bound is the number of the last page: 8 mails in pages of 6 give 1, a single match gives
    // 0, and so does an empty list. Mails are sent with 30 days to live, so a filter of 30 days
    // left admits them all and one of 1 day none; -1 turns the filter off.
    const struct {
        const char* why;
        std::string sender, title;
        int left, page;
        std::vector<std::string> titles;
        const char* bound;
    } cases[] = {
        {"page 0", "", "", -1, 0, {"t7", "t6", "t5", "t4", "t3", "t2"}, "1"},
        {"page 1", "", "", -1, 1, {"t1", "t0"}, "1"},
        {"by sender", "gm", "", -1, 0, {"t7"}, "0"},
        {"by title", "", "t3", -1, 0, {"t3"}, "0"},
        {"30 days left at most", "", "", 30, 1, {"t1", "t0"}, "1"},
        {"a day left at most: none", "", "", 1, 0, {}, "0"},
    };
    for (const auto& c : cases) {
        const auto [rows, bound] = List(c.sender, c.title, c.left, c.page);
        std::vector<std::string> titles;
        for (const auto& r : rows) titles.push_back(r[0]);
        EXPECT_EQ(titles, c.titles) << c.why;
        EXPECT_EQ(bound, c.bound) << c.why;
    }
    // With a page size of 0 no page can be counted, and the result is -1 in place of a bound.
    EXPECT_EQ(Call("GetMailList('" + m_b + "', '', '', -1, 0, 1, 0)"), "-1") << "no page size";
}

TEST_F(MailProcsTest, MoneyAndAttachmentsAreTakenOnceAndPayThePrice) {
    ASSERT_EQ(Send(m_a, m_b, "goods", 100, 40, "AAAABBBB"), "1");
    const std::string id = IdOf("goods");
    const Rows opened = m_db.Query("CALL GetMail(" + id + ")");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0][1], "text");
    EXPECT_EQ(opened[0][2], "AAAABBBB");
    EXPECT_EQ(m_db.Query("SELECT @result")[0][0], "1");
    // Opening the mail has set its state to 1; money, price and attachments are untouched until
    // they are taken.
    EXPECT_EQ(List("", "", -1, 0).first, (Rows{{"goods", "1", "100", "40", "1"}})) << "opened";

    // The mail still has attachments after 'AAAA', and the same call again changes nothing and
    // gives 0. The later call with '' leaves it with none.
    EXPECT_EQ(Call("FetchMailPlus(" + id + ", 'AAAA')"), "1");
    EXPECT_EQ(Call("FetchMailPlus(" + id + ", 'AAAA')"), "0") << "the same take twice";
    // Taking the money clears the price along with it: 100 and 40 both become 0, so a second take
    // finds nothing.
    EXPECT_EQ(Call("FetchMailMoney(" + id + ")"), "1");
    EXPECT_EQ(Call("FetchMailMoney(" + id + ")"), "0") << "the money is gone";
    EXPECT_EQ(List("", "", -1, 0).first, (Rows{{"goods", "1", "0", "0", "1"}}));
    EXPECT_EQ(Call("FetchMailPlus(" + id + ", '')"), "1");
    EXPECT_EQ(List("", "", -1, 0).first, (Rows{{"goods", "1", "0", "0", "0"}}));
    EXPECT_EQ(Call("GetMail(0)"), "0") << "no such mail";
    EXPECT_EQ(Call("DeleteMail(" + id + ")"), "1");
    EXPECT_EQ(Call("DeleteMail(" + id + ")"), "0");
}

TEST_F(MailProcsTest, ReturnedMailGoesBackToItsSenderOnce) {
    ASSERT_EQ(Send(m_a, m_b, "back", 0, 9), "1");
    // The id is looked up before the return, because afterwards the mail is in m_a's box under
    // another title and IdOf would not find it.
    const std::string id = IdOf("back");
    EXPECT_EQ(Call("ReturnMail(" + id + ", 'Re:', 30)"), "1");
    // The return changes the same row: the roles are swapped, the title gets its prefix, the price
    // of 9 is dropped and the state is 0 again.
    EXPECT_EQ(m_db.Query("SELECT receiver, sender, title, price, state FROM mail WHERE id = " + id),
              (Rows{{m_a, m_b, "Re:back", "0", "0"}}));
    EXPECT_EQ(Call("ReturnMail(" + id + ", 'Re:', 30)"), "0") << "a returned mail stays";
    // Called directly because Send puts 0 where this mail has its 2.
    ASSERT_EQ(Call("SendMail('sys', '" + m_b + "', 'sys', 0, 2, 0, '', '', 0, 0, 30, 0, 0)"), "1");
    EXPECT_EQ(Call("ReturnMail(" + IdOf("sys") + ", 'Re:', 30)"), "0") << "system mail is not returned";
}

// A system mail sent with a token is stored once however often it is sent again with it, also
// after its receiver deleted it; without a token each sending stores one.
TEST_F(MailProcsTest, AMailSentAgainWithItsTokenIsStoredOnce) {
    // %t stands where the token goes. The lambda below fills it in a copy, so the template serves
    // for each sending.
    const std::string send = "SendMail('sys', '" + m_b + "', 'back', %t, 2, 1, '', '', 70, 0, 30, 0, 0)";
    auto with = [&](const std::string& token) {
        std::string s = send;
        s.replace(s.find("%t"), 2, token);
        return Call(s);
    };
    auto count = [&] {
        return m_db.Query("SELECT COUNT(*) FROM mail WHERE receiver = '" + m_b + "' AND title = 'back'")[0][0];
    };
    EXPECT_EQ(with(Token()), "1");
    EXPECT_EQ(with(Token()), "1") << "answered as stored";
    EXPECT_EQ(count(), "1");
    // The row is deleted straight from the table while the token stays known, so the next sending
    // is answered with 1 but stores nothing.
    ASSERT_TRUE(m_db.Exec("DELETE FROM mail WHERE id = " + IdOf("back")));
    EXPECT_EQ(with(Token()), "1");
    EXPECT_EQ(count(), "0") << "not stored again";
    // Token 0 means no token: both sendings are stored, and with the first mail deleted the count
    // is 2.
    EXPECT_EQ(with("0"), "1");
    EXPECT_EQ(with("0"), "1");
    EXPECT_EQ(count(), "2");
}

TEST_F(MailProcsTest, OfflineOperationsReachOnlyRolesWithinTheirLimits) {
    // The last two arguments are the receiver's limit and the sender's. One operation is stored
    // here, so the sender's limit of 1 refuses the third call with 4. Refusals store nothing: the
    // fourth call stores the second operation, and the fifth meets the receiver's limit of 2 and
    // gets 3.
    EXPECT_EQ(Call("AddOfflineOp('" + m_a + "', '" + m_b + "', 4, 20, 'r', 2, 500)"), "1");
    EXPECT_EQ(Call("AddOfflineOp('" + m_a + "', 'nobody_here', 4, 20, 'r', 2, 500)"), "2");
    EXPECT_EQ(Call("AddOfflineOp('" + m_a + "', '" + m_b + "', 4, 20, 'r', 2, 1)"), "4")
        << "the sender's limit";
    EXPECT_EQ(Call("AddOfflineOp('" + m_a + "', '" + m_b + "', 4, 20, 'r', 2, 500)"), "1");
    EXPECT_EQ(Call("AddOfflineOp('" + m_a + "', '" + m_b + "', 4, 20, 'r', 2, 500)"), "3")
        << "the receiver's limit";
    EXPECT_EQ(m_db.Query("SELECT COUNT(*) FROM offline_op WHERE receiver = '" + m_b + "' AND kind = 4")[0][0],
              "2");
}

TEST_F(MailProcsTest, ChatLinesAreLogged) {
    // The role name in the text makes the line findable among those of other runs.
    const std::string text = "said " + m_a;
    EXPECT_EQ(Call("LogChat(2, '" + m_a + "', 'acc', '', '" + text + "')"), "0");
    EXPECT_EQ(m_db.Query("SELECT room, account, note FROM chat_log WHERE text = '" + text + "'"),
              (Rows{{"2", "acc", ""}}));
    // Clean does not touch chat_log, so the line is removed here.
    m_db.Exec("DELETE FROM chat_log WHERE text = '" + text + "'");
}

}  // namespace
