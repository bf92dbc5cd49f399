// The instance choicer of a player: period entry limits and their resets, the window and its
// selections, entries counted only when the instance state took them, first completions opening
// maps ("InstOpen"), and the saved record "InstLimit" in both versions with its bad forms.
#include "map/zor_playerinstancechoicer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "map/tests/zor_instancetestworld.h"
#include "map/zor_playerinstanceclean.h"
#include "player/zor_wplayersvruistate.h"
#include "task/zor_playertask.h"
#include "tests/support/zor_testtime.h"

namespace {

using maptest::InstanceWorld;
using playertest::ClientCall;

// Drives the choicer of one player in the instance world and compares it with bytes built by hand:
// Record gives the update a client receives, Blob the saved form, and Saved what the choicer
// writes now. The tests use both the request methods, which go through the window, and the direct
// count changes.
class ChoicerTest : public InstanceWorld {
protected:
    SPlayerInstanceChoicer& Choicer() { return Player().GetInstanceChoicer(); }
    // The window open on the group with slot 0 (the keep) selected.
    void OpenOnKeep() {
        // The request opens the window through the player's server UI state, so that state is
        // checked before a slot is chosen.
        Choicer().ReqOpen(kGroup);
        ASSERT_EQ(Player().GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_instancechoicer));
        ASSERT_TRUE(Choicer().SelInstance(0));
    }
    // Seven bytes: the type 8, the template low byte first, the level, one byte of entries and two
    // of completions. Record(2, 0, 3, 0) is 8, 2, 0, 0, 3, 0, 0.
    static std::string Record(uint32_t map, int lv, int enter, int cmp) {
        return std::string{char(8),     char(map), char(map >> 8), char(lv),
                           char(enter), char(cmp), char(cmp >> 8)};
    }
    // A version byte and a four-byte count come first, then 5 bytes per record in version 1 and 7
    // in version 2, which adds the completions. The count is a separate argument so that a test
    // can make it disagree with the records that follow.
    static std::string Blob(int version, int32_t count, const std::vector<std::vector<int>>& records) {
        std::string b{char(version)};
        b.append(reinterpret_cast<const char*>(&count), 4);
        for (const auto& r : records) {
            b += {char(r[0]), char(r[0] >> 8), char(r[1]), char(r[2]), char(r[2] >> 8)};
            if (version == 2) b += {char(r[3]), char(r[3] >> 8)};
        }
        return b;
    }
    bool Load(const std::string& blob) {
        return Choicer().LoadFromBuff(reinterpret_cast<const uint8_t*>(blob.data()), int32_t(blob.size()));
    }
    // A negative result of WriteBuff becomes an empty string, which cannot be mistaken for a blob,
    // since even one without records has its 5-byte header.
    std::string Saved() {
        uint8_t out[SPlayerInstanceChoicer::kMaxSaveSize];
        const int32_t n = Choicer().WriteBuff(out, int32_t(sizeof out));
        return n < 0 ? "" : std::string(reinterpret_cast<const char*>(out), size_t(n));
    }
};

TEST_F(ChoicerTest, ADailyLimitOfThreeGives2048UntilTheDailyReset) {
    OpenOnKeep();
    EXPECT_EQ(Choicer().ChkEnterCond(0, -1), 0) << "the selected slot at the selected level";
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 0), 0) << i;
        // The check by itself counts nothing; OnEnterMap raises the count. The check therefore
        // passes with 0, 1 and 2 entries and refuses after the third.
        Choicer().OnEnterMap(kKeep, 0);
        EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), i);
    }
    EXPECT_EQ(Count(Record(kKeep, 0, 3, 0)), 1u) << "each change is sent";
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBInstLimit));
    EXPECT_EQ(Choicer().GetAvalbleTimes(kKeep, 0), 0);
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 0), SPlayerInstanceChoicer::kEnterLimitReached);
    // The weekly reset must leave a daily count alone, so the limit still holds here and goes away
    // with DayClean below.
    Choicer().WeekClean();
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 0), SPlayerInstanceChoicer::kEnterLimitReached)
        << "a daily limit";
    Choicer().DayClean();
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), 0);
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 0), 0);

    // Level 1 is limited weekly (and needs level 0 completed and player level 90); the Annex
    // counts as the keep.
    Choicer().ChgCmpTimes({kKeep, 0}, 1);
    m_P->body->SetLevel(90);
    // The weekly limit is 2. One entry through the Annex and one through the keep share a single
    // count and reach it together.
    Choicer().OnEnterMap(kAnnex, 1);
    Choicer().OnEnterMap(kKeep, 1);
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 1), 2);
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 1), SPlayerInstanceChoicer::kEnterLimitReached);
    Choicer().DayClean();
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 1), 2) << "kept through the daily tick";
    Choicer().WeekClean();
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 1), 0);
    // Level 2 has no limit: never counted, never 2048.
    Choicer().OnEnterMap(kKeep, 2);
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 2), 0);
}

TEST_F(ChoicerTest, EntryChecksInTheirOrder) {
    OpenOnKeep();
    // Level 0 is not completed either, which would give 8192; the answer 2 shows that the basic
    // check runs before the completion check.
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 1), 2) << "the basic check first: level 1 needs player level 90";
    m_P->body->SetLevel(90);
    struct Case {
        const char* why;
        uint32_t map;
        int32_t lv;
        int32_t code;
    } cases[] = {
        {"an unknown template", 40, 0, 1},
        {"a level above 2", kKeep, 3, 1},
        {"level 1 before level 0 was completed", kKeep, 1, 8192},
        {"two related players needed at level 2", kKeep, 2, 4096},
        {"the tower before any level of the keep", kTower, 0, 8192},
        {"the crypt before level 2 of the keep", kCrypt, 0, 8192},
    };
    // All cases run before anything is completed and at player level 90, so the player's level no
    // longer hides the later codes.
    for (const Case& c : cases) EXPECT_EQ(Choicer().ChkEnterCond(c.map, c.lv), c.code) << c.why;
    // One completion of level 0 satisfies level 1 and the tower, but not the crypt, which asks for
    // level 2 of the keep.
    Choicer().ChgCmpTimes({kKeep, 0}, 1);
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 1), 0);
    EXPECT_EQ(Choicer().ChkEnterCond(kTower, 0), 0) << "any level of the keep";
    EXPECT_EQ(Choicer().ChkEnterCond(kCrypt, 0), 8192);
    // A running sweep blocks every choice.
    ASSERT_TRUE(Player().Earn(100, 0, 0, 1));
    // One run costs 50 money, so the 100 earned covers it. The sweep has to be running, or the
    // check below would return 0 as it did for this level before.
    Player().GetInstanceClean().ReqStartInstClean(kKeep, 0, 0, 1, 0);
    ASSERT_EQ(Player().GetInstanceClean().IsInstCleaning(), 1);
    EXPECT_EQ(Choicer().ChkEnterCond(kKeep, 0), SPlayerInstanceChoicer::kEnterSweeping);
}

TEST_F(ChoicerTest, SelectionsRefuseOutOfRangeValuesAndSendOnlyChanges) {
    // An unknown group leaves the window closed; its state stays 0.
    Choicer().Open(99, 0);
    EXPECT_EQ(Choicer().GetWindowState(), 0u) << "no such group";
    Clear();
    OpenOnKeep();
    EXPECT_EQ(Count(ClientCall("OpenInsCho", kGroup)), 1u);
    EXPECT_EQ(Count(ClientCall("SelIns", 0)), 1u);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_team_trap), 1) << "world slot 25 while open";
    Clear();
    // The five refused values return false and the two current values below return true, yet none
    // of the seven calls may send anything, which the empty message list then proves.
    EXPECT_FALSE(Choicer().SelMode(2));
    EXPECT_FALSE(Choicer().SelLv(3));
    EXPECT_FALSE(Choicer().SelLv(-1));
    EXPECT_FALSE(Choicer().SelInstance(3)) << "three slots offered";
    EXPECT_FALSE(Choicer().SelInstance(-2));
    EXPECT_TRUE(Choicer().SelMode(0)) << "the current value";
    EXPECT_TRUE(Choicer().SelInstance(0));
    EXPECT_TRUE(m_P->connection.sent.empty());
    EXPECT_EQ(Choicer().GetSelSlot(), 0);
    EXPECT_EQ(Choicer().GetSelMode(), 0);
    // A level the player may not enter yet is answered with its code (2: below level 90).
    Choicer().ReqSelLv(1);
    EXPECT_EQ(Count(ClientCall("SelInsLv", 1)), 1u);
    EXPECT_EQ(Count(ClientCall("SelInsRes", 2, Player().GetID())), 1u);
    EXPECT_EQ(Choicer().GetCurSelInstanceMap(), kKeep);
    EXPECT_EQ(Choicer().GetCurSelInstanceMapEnterPos(), 2u) << "the template's entry row";
    // Closing the UI state must also close the choicer's window, tell the client and clear the
    // shared world value that was 1 while it was open.
    Player().GetSvrUIState().Close();
    EXPECT_EQ(Choicer().GetWindowState(), 0u);
    EXPECT_EQ(Count(ClientCall("CloseInsCho")), 1u);
    EXPECT_EQ(m_Shr.GetWorldShrIData(player_shrw_team_trap), 0);
    Clear();
    // Slot 1 is a valid choice in an open window; with the window closed the request is dropped
    // and the old slot stays.
    Choicer().ReqSelInstance(1);
    EXPECT_EQ(Choicer().GetSelSlot(), 0) << "outside the window nothing changes";
}

TEST_F(ChoicerTest, AnEntryCountsOnlyWhenTheInstanceStateTookIt) {
    OpenOnKeep();
    Choicer().ReqEnter();
    EXPECT_EQ(Player().GetSvrUIState().GetCurUIType(), uint32_t(player_svr_ui_invalid))
        << "the window closed";
    ASSERT_TRUE(Player().GetInstanceAgent().IsEnterPending());
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), 1);
    OpenOnKeep();
    // One of three daily entries is used, so the limit is not what stops this request. The agent
    // still waits for the first one, and a refused entry must not cost the player a count.
    Choicer().ReqEnter();
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), 1) << "refused while the first request is pending";
}

TEST_F(ChoicerTest, AFirstCompletionAtLevel2OpensLowerLevelsAndTriggeredMaps) {
    // A first completion at level 2 also gives levels 0 and 1 one completion each, so the lower
    // levels need not be played.
    Choicer().OnGameEnd(kKeep, 2);
    EXPECT_EQ(Choicer().GetCmpTimes(kKeep, 0), 1);
    EXPECT_EQ(Choicer().GetCmpTimes(kKeep, 1), 1);
    EXPECT_EQ(Choicer().GetCmpTimes(kKeep, 2), 1);
    // {keep, 0}, {keep, 1}, then the triggers in list order: the tower (any level, its lowest
    // level) and the crypt (level 2, sent as 3).
    char buf[4096];
    // The expected message is rebuilt by hand: the call header first, then one table per opened
    // map with its id and level. The packer gets the space left after the header.
    const int32_t header = SS2CRPCPackHeader("InstOpen", buf, sizeof buf);
    SScriptValPacker packer(buf + header, int(sizeof buf) - header);
    for (auto [map, lv] :
         std::vector<std::pair<uint32_t, int>>{{kKeep, 0}, {kKeep, 1}, {kTower, 0}, {kCrypt, 3}})
        packer.BeginPushTable() && packer.PushVal("uMapId") && packer.PushVal(map) && packer.PushVal("nLv") &&
            packer.PushVal(lv) && packer.EndPushTable();
    // Header and packed tables are compared as one string, so the order of the maps counts as
    // well.
    EXPECT_EQ(Count(std::string(buf, size_t(header + packer.GetPackedSize()))), 1u);
    Clear();
    // A repeat raises level 2 alone. The single message shows that the lower levels are not
    // credited again and that no map is announced as open twice.
    Choicer().OnGameEnd(kKeep, 2);
    EXPECT_EQ(Choicer().GetCmpTimes(kKeep, 2), 2);
    ASSERT_EQ(m_P->connection.sent.size(), 1u) << "only the record update";
    EXPECT_EQ(m_P->connection.sent[0], Record(kKeep, 2, 0, 2));
    // The entry count is 0 here, so a completion is enough to count as having entered. Level -1
    // asks about no particular level. The tower was merely opened and does not count.
    EXPECT_TRUE(Choicer().HasEntered(kKeep, -1));
    EXPECT_FALSE(Choicer().HasEntered(kTower, -1));
}

// Local time on a day of December 2026 (27 is a Sunday; later days roll into January).
uint32_t LocalAt(int day, int hour, int min, int sec) {
    return zortest::LocalTime(2026, 12, day, hour, min, sec);
}

// Without player_daytask_hour and player_weaktask_wday days turn at hour 0 and weeks on Sunday.
TEST_F(ChoicerTest, ThePlayersDailyAndWeeklyTicksResetTheCountsAcrossMidnight) {
    SPlayerTask& task = Player().GetTask();
    // The first ticks set the reference points: Monday the 28th at 0:00 for the day, and Sunday
    // the 27th at 0:00 for the week.
    task.ActivePerday(LocalAt(28, 23, 0, 0));
    task.ActivePerweak(LocalAt(28, 23, 0, 0));
    EXPECT_EQ(uint32_t(task.GetTaskVal(SPlayerTask::kValDayPoint)), LocalAt(28, 0, 0, 0));
    EXPECT_EQ(uint32_t(task.GetTaskVal(SPlayerTask::kValWeekPoint)), LocalAt(27, 0, 0, 0));
    EXPECT_EQ(Count(ClientCall("RefEveryDay")), 1u) << "a role never reset resets at once";
    // The counts are set after the first ticks, because those reset at once and would wipe them.
    // Level 0 is limited daily and level 1 weekly.
    Choicer().DirChgEnterTimes(kKeep, 0, 3);
    Choicer().DirChgEnterTimes(kKeep, 1, 2);
    struct Step {
        uint32_t now;
        int32_t daily, weekly;
    } steps[] = {
        {LocalAt(28, 23, 59, 59), 3, 2},  // the same day
        {LocalAt(29, 0, 0, 0), 0, 2},     // midnight: the daily count only
        {LocalAt(33, 23, 59, 59), 0, 2},  // the Saturday after: no weekly reset yet
        {LocalAt(34, 0, 0, 0), 0, 0},     // Sunday midnight: the weekly count
    };
    // The steps build on each other: the counts are not set again, so a reset that comes too early
    // shows in the step where it happens.
    for (const Step& s : steps) {
        task.ActivePerday(s.now);
        task.ActivePerweak(s.now);
        EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), s.daily) << s.now;
        EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 1), s.weekly) << s.now;
    }
}

TEST_F(ChoicerTest, RecordsLoadInBothVersionsAndBadBlobsChangeNothing) {
    // 70000 & 0xffff is 4464, a value that needs both bytes of the entry field.
    EXPECT_TRUE(Load(Blob(2, 2, {{2, 0, 3, 1}, {4, 1, 70000 & 0xffff, 2}})));
    EXPECT_EQ(Choicer().GetEnterTimes(kKeep, 0), 3);
    EXPECT_EQ(Choicer().GetCmpTimes(kKeep, 0), 1);
    EXPECT_EQ(Choicer().GetEnterTimes(kTower, 1), 70000 & 0xffff);
    // One record gives two updates, entries first: {2, 0} goes out with 3 entries and 0
    // completions, then with 3 and 1.
    EXPECT_EQ(Count(Record(kKeep, 0, 3, 0)) + Count(Record(kKeep, 0, 3, 1)), 2u) << "each count is sent";
    EXPECT_TRUE(Player().GetDBMgr().IsDirty(kDBInstLimit));
    // Unit followed by Init empties the choicer; otherwise the records of the first load would mix
    // with those of the next.
    Choicer().Unit();
    Choicer().Init(Player().GetIndex());
    // The zeros in {4, 1, 0, 0} overwrite the 5 entries loaded before and the record stays, while
    // {5, 0, 0, 0} would create a record with nothing in it and is left out.
    EXPECT_TRUE(Load(Blob(2, 4, {{4, 1, 5, 0}, {2, 0, 3, 1}, {5, 0, 0, 0}, {4, 1, 0, 0}})));
    EXPECT_EQ(Saved(), Blob(2, 2, {{2, 0, 3, 1}, {4, 1, 0, 0}}))
        << "out of order and repeated keys: sorted, the last one kept, a new zero record dropped";
    Choicer().Unit();
    Choicer().Init(Player().GetIndex());
    EXPECT_TRUE(Load(Blob(1, 1, {{5, 2, 7}})));
    EXPECT_EQ(Choicer().GetEnterTimes(kCrypt, 2), 7);
    EXPECT_EQ(Choicer().GetCmpTimes(kCrypt, 2), 0) << "version 1 keeps no completions";
    // The state kept here holds a record, so a bad blob that cleared the records would be noticed
    // too.
    const std::string before = Saved();
    struct Case {
        const char* why;
        std::string blob;
        bool ok;
    } cases[] = {
        {"four bytes", Blob(2, 1, {}).substr(0, 4), false},
        {"one byte", std::string(1, '\2'), false},
        {"an unknown version", Blob(3, 1, {{2, 0, 9, 9}}), true},
        {"a negative count", Blob(2, -1, {{2, 0, 9, 9}}), true},
        {"a count past the bytes", Blob(2, 5, {}), true},
        {"empty", "", true},
    };
    // Data shorter than the 5-byte header fails the load unless it is empty. An unknown version, a
    // negative count or missing records report success and change nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.blob), c.ok) << c.why;
        EXPECT_EQ(Saved(), before) << c.why;
    }
}

// Loading applies the records one by one: every blob, whatever path its records take (blocks of
// eight ascending records with counts, the rest record by record, disorder record by record from
// the start), gives the records and the client updates that ChgEnterTimes and ChgCmpTimes give.
TEST_F(ChoicerTest, LoadingABlobGivesWhatApplyingItsRecordsGives) {
    using Records = std::vector<std::vector<int>>;
    // Three levels per template, with entries from 1 to 7 and completions from 0 to 4. Record 4 is
    // {2, 1, 5, 4}, record 5 is {2, 2, 6, 0}.
    const auto ascending = [](int n) {
        Records r;
        for (int i = 0; i < n; ++i) r.push_back({1 + i / 3, i % 3, i % 7 + 1, i % 5});
        return r;
    };
    // Replaces one record of the ascending list; the position must be below n. Position 8 with key
    // {3, 1} repeats record 7 as the first record of the second block.
    const auto with = [&](int n, int at, std::vector<int> record) {
        Records r = ascending(n);
        r[size_t(at)] = std::move(record);
        return r;
    };
    // The template keys above 255 tell byte order from number order: 0x300 is stored as 00 03 and
    // 2 as 02 00, so 0x300 comes first. In the next case 0x101 (01 01) follows 0x201 (01 02) and
    // breaks the order.
    struct Case {
        const char* why;
        int version;
        int32_t count;
        Records records;
    } cases[] = {
        {"two blocks and a tail", 2, 20, ascending(20)},
        {"a record without counts inside a block", 2, 16, with(16, 5, {2, 2, 0, 0})},
        {"a record with only a completion count", 2, 16, with(16, 5, {2, 2, 0, 4})},
        {"a key below the one before in the second block", 2, 16, with(16, 11, {1, 0, 9, 9})},
        {"a key repeated across the blocks", 2, 16, with(16, 8, {3, 1, 6, 6})},
        {"the low template byte orders first",
         2,
         8,
         {{0x100, 0, 1, 0},
          {0x200, 0, 2, 0},
          {0x300, 1, 3, 0},
          {2, 0, 4, 0},
          {0x102, 0, 5, 0},
          {3, 2, 6, 0},
          {0xff03, 0, 7, 0},
          {4, 0, 8, 0}}},
        {"the high template byte out of order",
         2,
         8,
         {{1, 0, 1, 0},
          {0x201, 0, 2, 0},
          {0x101, 0, 3, 0},
          {2, 0, 4, 0},
          {3, 0, 5, 0},
          {4, 0, 6, 0},
          {5, 0, 7, 0},
          {6, 0, 8, 0}}},
        {"full counts", 2, 9, with(9, 3, {2, 0, 0xffff, 0xffff})},
        {"a count below the records present", 2, 9, ascending(16)},
        {"a count past the records present", 2, 30, ascending(17)},
        {"version 1", 1, 10, ascending(10)},
    };
    for (const Case& c : cases) {
        Choicer().Unit();
        Choicer().Init(Player().GetIndex());
        Clear();
        Records applied = c.records;
        // What is applied is the smaller of the stated count and the records present: 9 of 16 in
        // one case, and all 17 when the count says 30.
        applied.resize(std::min(applied.size(), size_t(c.count)));
        for (const auto& r : applied) {
            // Entries go before completions for each record, as in a load; the messages are
            // compared in order, so swapping the two calls would change the expected list.
            Choicer().ChgEnterTimes({uint32_t(r[0]), r[1]}, r[2]);
            Choicer().ChgCmpTimes({uint32_t(r[0]), r[1]}, c.version == 2 ? r[3] : 0);
        }
        const std::string expected = Saved();
        // Copied before Clear below empties the connection's list.
        const std::vector<std::string> updates = m_P->connection.sent;
        Choicer().Unit();
        Choicer().Init(Player().GetIndex());
        Clear();
        EXPECT_TRUE(Load(Blob(c.version, c.count, c.records))) << c.why;
        EXPECT_EQ(Saved(), expected) << c.why;
        EXPECT_EQ(m_P->connection.sent, updates) << c.why;
    }
}

TEST_F(ChoicerTest, SavedRecordsAreVersion2InKeyOrderAndAtMost512) {
    // The full 70000 is cut on the way out: the saved field holds 4464 and the update's single
    // byte holds 0x70 = 112.
    Choicer().ChgEnterTimes({kKeep, 1}, 70000);
    Choicer().ChgCmpTimes({kKeep, 0}, 2);
    EXPECT_EQ(Saved(), Blob(2, 2, {{2, 0, 0, 2}, {2, 1, 70000 & 0xffff, 0}}))
        << "u16 fields keep the low bits";
    EXPECT_EQ(Count(Record(kKeep, 1, 70000 & 0xff, 0)), 1u) << "the update carries 8 bits of entries";
    // Together with {2, 1} from above this makes 601 records, more than a save takes. The blob
    // stops at 512 records: 5 + 7 * 512 = 3589 bytes.
    for (uint32_t t = 1; t <= 600; ++t) Choicer().ChgCmpTimes({t, 0}, 1);
    const std::string saved = Saved();
    ASSERT_EQ(saved.size(), size_t(5 + 7 * 512));
    int32_t count = 0;
    std::memcpy(&count, saved.data() + 1, 4);
    EXPECT_EQ(count, 512);
    const auto first = Choicer().GetRecords().begin();
    // The first record starts after the 5-byte header. Template 256, stored as 00 01, sorts before
    // template 1. The casts keep a byte above 127 from turning negative.
    EXPECT_EQ(uint8_t(saved[5]) | uint8_t(saved[6]) << 8, int(first->key.templateId)) << "key order";
    ASSERT_TRUE(Player().GetDBMgr().SaveSubTask(kDBInstLimit));
    ASSERT_FALSE(m_Proc.calls.empty());
    // A prefix test: rfind with position 0 can match at the start alone, and the saved bytes that
    // follow are not compared.
    EXPECT_EQ(m_Proc.calls.back().rfind("SetRoleData('p','InstLimit',", 0), 0u) << m_Proc.calls.back();
}

// Keys order by their bytes as stored (the template's low byte first), as memcmp orders them.
TEST(ChoicerKeys, KeysOrderByTheirBytesAsStored) {
    // In memory 0x10000 is 00 00 01 00, 256 is 00 01 00 00 and 1 is 01 00 00 00, so they sort in
    // that order, the reverse of their numbers. Level 256 likewise comes before level 2, and -1,
    // all FF, after both.
    const SInstanceTemplateKey keys[] = {{1, 0},       {1, 2},   {2, 0},          {256, 0},
                                         {0x10000, 0}, {1, 256}, {0x01020304, 7}, {1, -1}};
    // Each key is also compared with itself, where the order must say false; a sorted container
    // relies on that.
    for (const SInstanceTemplateKey& a : keys) {
        for (const SInstanceTemplateKey& b : keys)
            EXPECT_EQ(SPlayerInstanceChoicer::SKeyLess()(a, b), std::memcmp(&a, &b, sizeof a) < 0)
                << a.templateId << "," << a.level << " against " << b.templateId << "," << b.level;
    }
}

}  // namespace
