// The world battle race module's family 143 pages: from the center's pages of module message 17
// and from the database's rankings, rows cut to what the center's page holds and to the client
// message's capacity.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "center/zor_battleracemgr.h"
#include "social/tests/zor_socialworld.h"
#include "tests/support/zor_fakeresult.h"

namespace {

class BattleRacePagesTest : public socialtest::SocialWorld {
protected:
    // A center page: module 17, the sub id, the player id, then the body.
    std::string Page(uint8_t sub, const std::string& body) const {
        // The 6-byte head is the same for every sub id; what follows it depends on the sub id and
        // comes from the test.
        std::string m = {char(17), char(sub)};
        const uint32_t id = m_Me->GetID();
        m.append(reinterpret_cast<const char*>(&id), 4);
        return m + body;
    }
    // The family 143 messages the client got for the center page.
    std::vector<std::string> Center(const std::string& page) {
        SGetBattleRaceMgr()->ProcessCenterMsg(reinterpret_cast<const uint8_t*>(page.data()),
                                              int32_t(page.size()));
        return Pages();
    }
    std::vector<std::string> Pages() {
        std::vector<std::string> out;
        for (const std::string& m : ToClient(m_Me))
            if (!m.empty() && uint8_t(m[0]) == 143) out.push_back(m);
        return out;
    }
    // The database context has the same shape as a center page's head, with 12 in place of 17 and
    // no body.
    std::string Context(uint8_t sub) const {
        std::string c = {char(12), char(sub)};
        const uint32_t id = m_Me->GetID();
        return c + std::string(reinterpret_cast<const char*>(&id), 4);
    }
};

TEST_F(BattleRacePagesTest, CenterPagesAreCutToWhatTheyHoldAndToTheClientsCapacity) {
    // Rows are zero bytes, since only the lengths are checked here.
    const auto rows = [](size_t n, size_t width) { return std::string(n * width, '\0'); };
    // Client rows are wider than the center's. Sub id 0 turns 37 bytes into 70 after a head of 5,
    // at most 13 rows; sub id 1 turns 27 into 56 after 4, at most 22; sub id 2 turns 49 into 115
    // after 3, at most 12. So 3 announced rows with 1 held give 5 + 70 = 75 bytes.
    const struct {
        const char* why;
        uint8_t sub;
        std::string body;
        size_t length;  // 0: nothing sent
    } cases[] = {
        {"a qualifying page of 0 rows", 0, std::string("\x07\x00\x02\x00", 4), 5},
        {"two qualifying rows", 0, std::string("\x07\x00\x02\x02", 4) + rows(2, 37), 5 + 70 * 2},
        {"14 announced and held: 13", 0, std::string("\x07\x00\x02\x0e", 4) + rows(14, 37), 5 + 70 * 13},
        {"3 announced, 1 held", 0, std::string("\x07\x00\x02\x03", 4) + rows(1, 37), 5 + 70},
        {"a list kind of neither ranking", 0, std::string("\x07\x05\x02\x00", 4), 0},
        {"30 operation rows: 22", 1, std::string("\x1e\x00", 2) + rows(30, 27), 4 + 56 * 22},
        {"a bracket of 4 matches", 2, std::string("\x04", 1) + rows(4, 49), 3 + 115 * 4},
        {"13 matches: 12", 2, std::string("\x0d", 1) + rows(13, 49), 3 + 115 * 12},
        {"one match", 3, std::string("\x01\x02", 2) + rows(1, 44), 48},
        {"one match cut short", 3, std::string("\x01\x02", 2) + rows(1, 43), 0},
        {"sub id 4", 4, rows(1, 44), 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> got = Center(Page(c.sub, c.body));
        if (c.length == 0) {
            EXPECT_TRUE(got.empty()) << c.why;
            // Skips the checks below, which would index an empty result.
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << c.why;
        EXPECT_EQ(got[0].size(), c.length) << c.why;
        EXPECT_EQ(uint8_t(got[0][1]), c.sub) << c.why;
    }
}

TEST_F(BattleRacePagesTest, AQualifyingRowKeepsItsFieldsAndNamesItsServer) {
    std::string row(37, '\0');
    row[0] = 3;                        // rank
    std::memcpy(&row[2], "racer", 5);  // name
    const uint32_t svr = 9, score = 1234;
    // The server id is at 19 and the score at 33, the last 4 of the 37 bytes.
    std::memcpy(&row[19], &svr, 4);
    row[23] = 4;   // profession
    row[24] = 30;  // level
    std::memcpy(&row[33], &score, 4);
    // The body's first and third bytes, 7 and 2, reach the client as bytes 2 and 3 of its message.
    // The list kind between them is not passed on there.
    const std::vector<std::string> got = Center(Page(0, std::string("\x07\x00\x02\x01", 4) + row));
    ASSERT_EQ(got.size(), 1u);
    const std::string& m = got[0];
    EXPECT_EQ(uint8_t(m[2]), 7);
    EXPECT_EQ(uint8_t(m[3]), 2);
    EXPECT_EQ(uint8_t(m[5]), 3);
    EXPECT_STREQ(m.c_str() + 5 + 2, "racer");
    uint32_t got32 = 0;
    // The client row starts at byte 5. Its server id sits at 52, far behind the name at 2, and its
    // score at 66 fills the row up to 70.
    std::memcpy(&got32, m.data() + 5 + 52, 4);
    EXPECT_EQ(got32, svr);
    EXPECT_EQ(uint8_t(m[5 + 56]), 4);
    EXPECT_EQ(uint8_t(m[5 + 57]), 30);
    std::memcpy(&got32, m.data() + 5 + 66, 4);
    EXPECT_EQ(got32, score);
}

TEST_F(BattleRacePagesTest, DatabaseRankingsBecomePagesAndFailuresAreDropped) {
    // 15 flower rows and 3 egg rows: 11 and 3 are taken.
    playertest::SFakeResult ops;
    // The sixth column is the kind of operation, 0 for flowers and 1 for eggs, and the last is the
    // place, running from 1 to 18.
    for (int i = 0; i < 18; ++i)
        ops.rows.push_back({"u", "giver", "1", "30", "srv", i < 15 ? "0" : "1", "5", std::to_string(i + 1)});
    // Kind 2 is neither flowers nor eggs, so this row must not be counted.
    ops.rows.push_back({"u", "odd", "1", "30", "srv", "2", "5", "1"});
    ops.context = Context(1);
    SGetBattleRaceMgr()->ProcessDbRet(&ops);
    std::vector<std::string> got = Pages();
    ASSERT_EQ(got.size(), 1u);
    // 11 of the 15 flower rows and all 3 egg rows make 14, which is 4 + 56 * 14 = 788 bytes.
    EXPECT_EQ(got[0].size(), 4u + 56 * 14);
    EXPECT_EQ(uint8_t(got[0][2]) | uint8_t(got[0][3]) << 8, 14);

    // A ranking without rows still sends its 5-byte head, so the client gets an answer. A failed
    // query sends nothing.
    const struct {
        const char* why;
        std::string context;
        int32_t exe, ret;
        size_t length;
    } cases[] = {
        {"a qualifying ranking of 0 rows", Context(0), 0, 1, 5},
        {"an execution error", Context(0), 1, 1, 0},
        {"return code -1", Context(0), 0, -1, 0},
        {"a context of 5 bytes", Context(0).substr(0, 5), 0, 1, 0},
    };
    for (const auto& c : cases) {
        playertest::SFakeResult result;
        result.context = c.context;
        result.exeCode = c.exe;
        result.retCode = c.ret;
        SGetBattleRaceMgr()->ProcessDbRet(&result);
        got = Pages();
        // The length of 0 again stands for no page, and the size is compared only when a page
        // came.
        EXPECT_EQ(got.size(), c.length != 0 ? 1u : 0u) << c.why;
        if (!got.empty()) {
            EXPECT_EQ(got[0].size(), c.length) << c.why;
        }
    }
}

}  // namespace
