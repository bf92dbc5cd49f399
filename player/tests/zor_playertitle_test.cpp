// Titles of a player over the sample title table (1: slot 2 for an hour, 2: slot 0 for ever,
// 3: not valid, 4: slot 2 for a minute): adding, the expiry scan, switching the shown titles, and
// the saved record in both formats with bad records.
#include "player/zor_playertitle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "player/tests/zor_periphworld.h"
#include "player/zor_rolerecord.h"

namespace {

using playertest::ClientCall;

class PlayerTitleTest : public playertest::PeriphWorld {
protected:
    SPlayerTitle& Titles() { return Player().GetTitle(); }
};

TEST_F(PlayerTitleTest, AddedTitleExpiresWithinTheScansAfterItsLifetime) {
    Titles().AddTitle(1);
    Titles().AddTitle(2);
    EXPECT_EQ(Titles().GetExpiry(1), int64_t(kNow) + 3600);
    // -1 stands for a title without an end, so the scans below must leave title 2 alone.
    EXPECT_EQ(Titles().GetExpiry(2), -1);
    Titles().ReqSwitchTitle(2, 1);
    EXPECT_EQ(Titles().GetTitleByColor(2), 1u);
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBTitle));
    Sent().clear();

    // The end itself still belongs to the lifetime: a title goes only when the clock is greater
    // than its expiry, here from kNow + 3601 on.
    g_SysTime.store(kNow + 3600);  // not yet past
    Titles().Active();
    EXPECT_TRUE(Titles().HaveTitle(1));
    g_SysTime.store(kNow + 3601);
    for (int second = 0; second < 2; ++second) Titles().Active();
    EXPECT_FALSE(Titles().HaveTitle(1));
    EXPECT_TRUE(Titles().HaveTitle(2));
    EXPECT_EQ(Titles().GetTitleByColor(2), 0u);
    // The slot is emptied before the title is removed, so the client is never told to drop a title
    // that a slot still shows.
    const std::vector<std::string> want = {ClientCall("SwtTitle", 2, 0u), ClientCall("RmvTitle", 1u)};
    EXPECT_EQ(Sent(), want);
}

// Titles 1 and 4 are still running and share the scan with the expired ones, so the scan has to
// pass over them and carry on where it stopped.
TEST_F(PlayerTitleTest, ExpiryScanLooksAtThreeTitlesASecond) {
    // Five expired titles: the scan removes some each second and all of them in the end.
    for (uint32_t id : {1u, 4u}) Titles().AddTitle(id);
    // Format 2 layout: 4 bytes of head, 8 shown ids of 2 bytes, then 10 bytes per title, which
    // puts the first title at byte 20.
    std::vector<uint8_t> blob(4 + 16 + 10 * 5);
    SWriteCountedHead(blob.data(), 5);
    for (uint16_t i = 0; i < 5; ++i) {
        const uint16_t id = uint16_t(10 + i);
        const int64_t expiry = kNow - 1;
        // A title is a 2-byte id followed directly by its 8-byte expiry. The expiry is not aligned
        // for a 64-bit access, hence the copy by bytes.
        std::memcpy(blob.data() + 20 + 10 * i, &id, 2);
        std::memcpy(blob.data() + 22 + 10 * i, &expiry, 8);
    }
    // Loading adds to the titles already owned, 2 + 5 = 7, and takes in expired ones as well;
    // removing them is left to the scan.
    ASSERT_TRUE(Titles().LoadFromBuff(blob.data(), int32_t(blob.size())));
    ASSERT_EQ(Titles().GetTitleCount(), 7u);
    Titles().Active();
    EXPECT_GE(Titles().GetTitleCount(), 5u);  // at most three looked at
    // With the call above this makes seven scans. The clock stays at kNow, so titles 1 and 4, with
    // 3600 and 60 seconds left, survive them all.
    for (int second = 0; second < 6; ++second) Titles().Active();
    EXPECT_EQ(Titles().GetTitleCount(), 2u);
    EXPECT_TRUE(Titles().HaveTitle(1));
    EXPECT_TRUE(Titles().HaveTitle(4));
}

TEST_F(PlayerTitleTest, AddingAnOwnedTitleRestartsItAndHidesIt) {
    Titles().AddTitle(1);
    Titles().ReqSwitchTitle(2, 1);
    // Moving the clock tells a restart from an extension: a restart ends at kNow + 3700, while
    // adding an hour to the old expiry would give kNow + 7200.
    g_SysTime.store(kNow + 100);
    Sent().clear();
    Titles().AddTitle(1);
    EXPECT_EQ(Titles().GetExpiry(1), int64_t(kNow) + 100 + 3600);
    EXPECT_EQ(Titles().GetTitleByColor(2), 0u);
    // Adding an owned title runs as a full removal followed by an add. The slot is not filled
    // again, so the title stays hidden until another switch request.
    const std::vector<std::string> want = {ClientCall("SwtTitle", 2, 0u), ClientCall("RmvTitle", 1u),
                                           ClientCall("AddTitle", 1u)};
    EXPECT_EQ(Sent(), want);
}

TEST_F(PlayerTitleTest, SwitchRequestsAndAddsThatChangeNothing) {
    Titles().AddTitle(2);
    Titles().ReqSwitchTitle(2, 2);  // any owned title fits any slot
    ASSERT_EQ(Titles().GetTitleByColor(2), 2u);
    Sent().clear();
    const struct {
        const char* why;
        void (*act)(SPlayerTitle&);
    } cases[] = {
        {"a title that is not owned", [](SPlayerTitle& t) { t.ReqSwitchTitle(2, 1); }},
        {"the slot shows it already", [](SPlayerTitle& t) { t.ReqSwitchTitle(2, 2); }},
        {"a slot past 7", [](SPlayerTitle& t) { t.SwitchTitle(8, 2); }},
        {"a title that is not valid", [](SPlayerTitle& t) { t.AddTitle(3); }},
        {"a title outside the table", [](SPlayerTitle& t) { t.AddTitle(99); }},
        {"removing a title not owned", [](SPlayerTitle& t) { t.RmvTitle(4); }},
    };
    // The cases share one state, title 2 owned and shown in slot 2, and each must leave it as it
    // is. Title 1 is a valid title made for slot 2, so only the missing ownership refuses it.
    for (const auto& c : cases) {
        c.act(Titles());
        EXPECT_TRUE(Sent().empty()) << c.why;
        EXPECT_EQ(Titles().GetTitleByColor(2), 2u) << c.why;
        EXPECT_EQ(Titles().GetTitleCount(), 1u) << c.why;
    }
    // Id 0 needs no ownership: it empties the slot.
    Titles().ReqSwitchTitle(2, 0);
    EXPECT_EQ(Titles().GetTitleByColor(2), 0u);
    EXPECT_EQ(Sent(), std::vector<std::string>{ClientCall("SwtTitle", 2, 0u)});
    // Reading a slot that does not exist gives 0, the same as an empty slot.
    EXPECT_EQ(Titles().GetTitleByColor(9), 0u);
}

TEST_F(PlayerTitleTest, RecordRoundTripsAndShowsItsTitlesOnLoad) {
    Titles().AddTitle(1);
    Titles().AddTitle(2);
    Titles().ReqSwitchTitle(0, 2);
    std::vector<uint8_t> blob(size_t(Titles().GetSaveSize()));
    // 4 head bytes + 16 for the shown ids + 2 * 10 for the titles = 40. One byte less is refused
    // with -1 instead of saving a part.
    ASSERT_EQ(Titles().SaveToBuff(blob.data(), int32_t(blob.size())), 40);
    EXPECT_EQ(Titles().SaveToBuff(blob.data(), 39), -1);
    EXPECT_EQ(blob[0], 2);  // format 2, 16-bit count
    EXPECT_EQ(blob[2], 2);
    EXPECT_EQ(blob[4], 2);  // slot 0 shows title 2

    // Dropping all titles first makes sure that what is read below comes from the record.
    Titles().Unit();
    Titles().Init(Player().GetIndex());
    Player().GetNpc()->ChgTitle(0, 0);
    Sent().clear();
    ASSERT_TRUE(Titles().LoadFromBuff(blob.data(), int32_t(blob.size())));
    EXPECT_EQ(Titles().GetExpiry(1), int64_t(kNow) + 3600);
    EXPECT_EQ(Titles().GetExpiry(2), -1);
    EXPECT_EQ(Titles().GetTitleByColor(0), 2u);
    // Message 18 (id, seconds left), then one "SwtTitle" per slot.
    ASSERT_EQ(Sent().size(), 9u);
    // The record holds the absolute expiry, the message the seconds left in 4 bytes: 3600 is
    // 0x0e10, low byte first, and a title without an end sends -1.
    EXPECT_EQ(Sent()[0], actortest::Bytes({18, 1, 0, 0x10, 0x0e, 0, 0, 2, 0, 0xff, 0xff, 0xff, 0xff}));
    EXPECT_EQ(Sent()[1], ClientCall("SwtTitle", 0, 2u));
    EXPECT_EQ(Sent()[8], ClientCall("SwtTitle", 7, 0u));
}

TEST_F(PlayerTitleTest, FirstFormatAndBadRecords) {
    // Format 1: one-byte count at byte 2, the shown ids from byte 3.
    std::vector<uint8_t> v1(19 + 10, 0);
    // The head is 3 bytes here instead of 4, so the shown ids fill bytes 3 to 18, the title's id
    // starts at 19 and its expiry at 21.
    v1[0] = 1;
    v1[2] = 1;
    v1[3] = 4;  // slot 0 shows title 4
    v1[19] = 4;
    const int64_t expiry = kNow + 60;
    std::memcpy(v1.data() + 21, &expiry, 8);
    ASSERT_TRUE(Titles().LoadFromBuff(v1.data(), int32_t(v1.size())));
    EXPECT_EQ(Titles().GetExpiry(4), expiry);
    EXPECT_EQ(Titles().GetTitleByColor(0), 4u);

    // Only a head that is too short fails the load. A count larger than the data is cut to the
    // whole titles present: the last case has 3 of the 10 bytes of its title and drops it.
    const struct {
        const char* why;
        std::vector<uint8_t> blob;
        bool ok;
        uint32_t titles;
    } cases[] = {
        {"empty: nothing changes", {}, true, 0},
        {"too short for the head", {1, 0}, false, 0},
        {"format 2 too short for its count", {2, 0, 1}, false, 0},
        {"a count beyond the bytes reads what is there", {2, 0, 200, 0}, true, 0},
        {"only the shown ids", std::vector<uint8_t>(20, 0), true, 0},
        {"a record cut short", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 0, 1}, true, 0},
    };
    for (const auto& c : cases) {
        Titles().Unit();
        Titles().Init(Player().GetIndex());
        Sent().clear();
        EXPECT_EQ(Titles().LoadFromBuff(c.blob.data(), int32_t(c.blob.size())), c.ok) << c.why;
        EXPECT_EQ(Titles().GetTitleCount(), c.titles) << c.why;
        // An accepted record sends message 18 even without titles, then as its number alone; empty
        // input sends nothing to look at.
        if (c.ok && !c.blob.empty()) {
            EXPECT_EQ(Sent()[0], actortest::Bytes({18})) << c.why;
        }
    }
}

// A count of 300 needs the 16 bits of format 2; in one byte it would become 300 - 256 = 44.
TEST_F(PlayerTitleTest, MoreThan255TitlesSurviveTheRecord) {
    std::vector<uint8_t> blob(4 + 16 + 10 * 300, 0);
    SWriteCountedHead(blob.data(), 300);
    for (uint16_t i = 0; i < 300; ++i) {
        // These ids are outside the sample table. AddTitle refuses such an id, but loading keeps
        // it.
        const uint16_t id = uint16_t(1000 + i);
        const int64_t expiry = -1;
        std::memcpy(blob.data() + 20 + 10 * i, &id, 2);
        std::memcpy(blob.data() + 22 + 10 * i, &expiry, 8);
    }
    ASSERT_TRUE(Titles().LoadFromBuff(blob.data(), int32_t(blob.size())));
    EXPECT_EQ(Titles().GetTitleCount(), 300u);
    std::vector<uint8_t> again(size_t(Titles().GetSaveSize()));
    ASSERT_EQ(Titles().SaveToBuff(again.data(), int32_t(again.size())), int32_t(blob.size()));
    // Equal bytes also require that titles are saved in the order of their ids, as they were
    // written above.
    EXPECT_EQ(again, blob);
}

}  // namespace
