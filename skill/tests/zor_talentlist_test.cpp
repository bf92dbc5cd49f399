// A player's talents: two styles, points spent on the style checked, passive skills that follow
// the style switches, the changes that mark the saved part, the record "Talent" by its layout
// (versions 1 and 2, the 8192-byte limit), the loader's points check and the all-talents message
// 'a'.
#include "skill/zor_talentlist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_playeritemlist.h"
#include "player/zor_wplayerdbmgr.h"
#include "tests/support/zor_fakeresult.h"
#include "server/zor_centershrdata.h"
#include "task/zor_playersigngup.h"
#include "tests/support/zor_testcore.h"
#include "zor_skilllistworld.h"

namespace {

using Bytes = std::vector<uint8_t>;
using skilltest::Append;

// Talents 1..kTalents: talent 1 in group 1 (the main group of profession 0) up to 5 points,
// talent 2 in group 1 needing 2 points of talent 1, talent 3 in group 2 up to 3 points, the
// rest in group 1 up to 5 points; talent 300 is sent by its low 8 bits.
constexpr uint32_t kTalents = 1500;
constexpr uint32_t kMight = 1, kFollow = 2, kOther = 3, kHigh = 300;
// Index of the shared center value that switches the loader's points check on (1) or off (0).
// TearDown sets it back to 0, so the test that turns the check on does not leave it on.
constexpr int32_t kShrTalentCheck = 6761;

struct Entry {
    uint16_t id;
    uint8_t points;
};
struct Style {
    int32_t left;
    uint16_t main;
    int32_t suit;
    std::vector<Entry> entries;
};
// Builds a saved record by hand, so the tests compare the packer against a layout written
// independently of it. The head takes 4 bytes; a style takes 8 bytes in version 1 and 20 in
// version 2, which adds the suit and 8 zero bytes; an entry takes 3. In version 1 the suit given
// in Style is not written.
Bytes Record(uint16_t version, uint8_t current, const std::vector<Style>& styles) {
    Bytes out;
    Append(out, version);
    Append(out, current);
    Append(out, uint8_t(styles.size()));
    for (const Style& s : styles) {
        Append(out, uint16_t(s.entries.size()));
        Append(out, s.left);
        Append(out, s.main);
        if (version == 2) {
            Append(out, s.suit);
            out.insert(out.end(), 8, 0);
        }
        for (const Entry& e : s.entries) {
            Append(out, e.id);
            Append(out, e.points);
        }
    }
    return out;
}

class TalentListTest : public skilltest::SkillListWorld {
protected:
    // Rewrites the settings files before SetUp runs, so the edits must all be made here. The
    // talent table is replaced below its head, while the other files only gain rows, keys or
    // changed cells.
    TalentListTest() {
        std::string text = zortest::ReadFile("settings/skill/talent.txt");
        // The inner find stops at the end of the first line and the outer one at the end of the
        // second; the last + 2 keeps that line's break, so the rows can be appended directly.
        text = text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);  // the two head lines
        for (uint32_t id = 1; id <= kTalents; ++id) {
            const int group = id == kOther ? 2 : 1;
            const int max = id == kOther ? 3 : 5;
            std::string row = std::to_string(id) + "\tT\t" + std::to_string(group) + "\t\t\t\t" +
                              std::to_string(max) + "\t0\t0";
            // Five pairs of a needed talent and its points. Only talent 2 fills its first pair,
            // with talent 1 and 2 points; 0 and 0 means no condition.
            for (int k = 0; k < 5; ++k) row += k == 0 && id == kFollow ? "\t1\t2" : "\t0\t0";
            for (int n = 0; n < 5; ++n) row += "\t\t0\t0";
            text += row + "\r\n";
        }
        zortest::WriteFile("settings/skill/talent.txt", text);
        std::string group = zortest::ReadFile("settings/skill/talentgroup.txt");
        group += "2\tSecond\t\t\t\t\t0\t0\t0\r\n";
        zortest::WriteFile("settings/skill/talentgroup.txt", group);
        const std::string cfg = "settings/player/playercfg.ini";
        std::string ini = zortest::ReadFile(cfg);
        // The keys go in right after the first line of the file, ahead of those already there.
        ini.insert(ini.find("\r\n") + 2,
                   "player_talent_gainfirtgroup_lv=5\r\nplayer_talent_maintalent_p=2\r\n"
                   "player_talent_gainscdgroup_lv=8\r\nplayer_talent_gainextratalent_money=300\r\n"
                   "player_common_talent_cd_time=30\r\n");
        zortest::WriteFile(cfg, ini);
        // The fixture's map is of category 3, where switching styles cools down.
        SetCell("settings/map/maptemplate.txt", 3, "map_cate", "3");
        // The passive Toughness holds only while the main talent group is 2.
        SetCell("settings/skill/skilltemplate.txt", int(skilltest::kToughness), "skill_attr_talent_req", "2");
    }
    void SetUp() override {
        SkillListWorld::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a player that may not exist.
        if (HasFatalFailure()) return;
        Player().GetItemList().SetRoomMoney(0, 1000);
        // Level 20 allows (20 - 10) / 2 + 1 = 6 talent points, the number the loader tests below
        // count on.
        Body().SetLevel(20, 0);
    }
    void TearDown() override {
        SChgCenterComShrData(kShrTalentCheck, 0);
        SkillListWorld::TearDown();
    }
    STalentList& Talents() { return Player().GetTalent(); }
    // Makes the fixture's core send through a runner manager that keeps the messages.
    zortest::STestRunnerMgr& CatchCenterMsgs() {
        // The old core guard has to go first. A plain assignment would construct the new one
        // before destroying the old, and the old destructor would then run after the new one had
        // taken its place.
        m_On.reset();
        m_On = std::make_unique<zortest::SOnCore>(&m_Core, &m_Center);
        return m_Center;
    }
    // Packs the talents into a buffer of the largest record size and cuts it to the length
    // written. A negative answer from the packer becomes an empty result, which is how the size
    // limit test sees a refusal.
    Bytes Saved() {
        Bytes out(STalentList::kRecordMax);
        const int32_t n = Talents().PackSaveRecord(out.data(), int32_t(out.size()));
        out.resize(n < 0 ? 0 : size_t(n));
        return out;
    }
    // Takes the list down and sets it up again for the same player before loading, so that styles,
    // points and the loaded flag of an earlier record cannot pass for those of this one.
    bool Load(const Bytes& b) {
        Talents().Unit();
        Talents().Init(Player().GetIndex());
        return Talents().LoadFromBuff(b.data(), int32_t(b.size()));
    }
    bool Dirty() { return Player().GetDBMgr().IsDirty(kDBTalent); }
    void Clean() { Player().GetDBMgr().SetDirtyFlag(kDBTalent, 0); }

    zortest::STestRunnerMgr m_Center;  // outlives the base's TearDown, which ends its use
};

TEST_F(TalentListTest, TheSecondStyleCostsMoneyAndTakesTheOtherGroup) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    EXPECT_EQ(Talents().GetTalentStyleCnt(), 1);
    EXPECT_EQ(Talents().GetCurMainTalent(), 1u);
    EXPECT_EQ(Body().GetUnaryAttr(npc_unary_maintalent), 1);
    // The group asked for is the first style's: the second gets the player's other group.
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    EXPECT_EQ(Talents().GetMainTalent(1), 2u);
    // Only the second style is paid for: 1000 - 300 = 700. Had the first cost money too, 400 would
    // be left.
    EXPECT_EQ(Player().GetItemList().GetItemboxMoney(), 700);
    EXPECT_EQ(Talents().GetCurTalentStyle(), 1) << "a new style becomes current";
    EXPECT_FALSE(Talents().AddTalentStyle(2)) << "two at most";
    EXPECT_FALSE(Talents().CanAddTalentStyle(7));
}

TEST_F(TalentListTest, PointsFollowTheirConditionsAndGoToTheStyleChecked) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    Talents().AddTalentRes(10);
    Talents().SwitchStyle(0, 0);
    // The left points are read after the resource is added and serve as the base of the later
    // checks, so the test does not depend on how many points level and resource give together.
    const int32_t left0 = Talents().GetTalentLeftPoint(0), left1 = Talents().GetTalentLeftPoint(1);
    // The rows run in order on the same two styles and build on each other. Talent 2 and group 2
    // are refused at first and accepted once talent 1 holds its points, so moving a row changes
    // what the later ones expect.
    const struct {
        const char* what;
        int32_t style;
        uint32_t talent;
        int32_t points;
        bool ok;
    } cases[] = {
        {"a bad style", 2, kMight, 1, false},
        {"more than left", 0, kMight, left0 + 1, false},
        {"a talent of no group", 0, kTalents + 1, 1, false},
        {"group 2 before the main group holds 2", 0, kOther, 1, false},
        {"talent 2 before talent 1 holds 2", 0, kFollow, 1, false},
        {"4 points of talent 1", 0, kMight, 4, true},
        {"2 more past its 5", 0, kMight, 2, false},
        {"1 more to its 5", 0, kMight, 1, true},
        {"talent 2 now", 0, kFollow, 1, true},
        {"group 2 now", 0, kOther, 1, true},
        {"the other style, not current", 1, kOther, 2, true},
    };
    for (const auto& c : cases) EXPECT_EQ(Talents().AddPoint(c.style, c.talent, c.points), c.ok) << c.what;
    EXPECT_EQ(Talents().GetTalentP(0, kMight), 5u);
    // Group 1 holds 5 points of talent 1 and 1 of talent 2. The point in talent 3 belongs to group
    // 2, which is why the left points fall by 7 and not by 6.
    EXPECT_EQ(Talents().GetTalentGroupArranged(0, 1), 6);
    EXPECT_EQ(Talents().GetTalentLeftPoint(0), left0 - 7);
    // Style 1 has group 2 as its main group, so talent 3 opens there without points spent
    // elsewhere. Style 0 is current at that moment and keeps its single point.
    EXPECT_EQ(Talents().GetTalentP(1, kOther), 2u) << "spent on the style checked";
    EXPECT_EQ(Talents().GetTalentP(0, kOther), 1u);
    EXPECT_EQ(Talents().GetTalentLeftPoint(1), left1 - 2);
    EXPECT_EQ(Talents().GetCurTalentP(kMight), 5u);
}

TEST_F(TalentListTest, SwitchesClearsAndSuitsMarkTheSavedPart) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    Talents().AddTalentRes(5);
    ASSERT_TRUE(Talents().AddPoint(1, kOther, 2));
    // The order matters: style 1 is current at the start, the first row moves to style 0 and the
    // second back to style 1. A switch to the style already current would change nothing and leave
    // the flag clear.
    const struct {
        const char* what;
        void (*op)(STalentList&);
    } cases[] = {
        {"switch", [](STalentList& t) { t.SwitchStyle(0, 1); }},
        {"request a switch", [](STalentList& t) { t.ReqSwitchTalentStyle(1); }},
        {"clear", [](STalentList& t) { t.ClearTalentStyle(1); }},
        {"suit", [](STalentList& t) { t.SaveSuitByTalent(0, 3); }},
    };
    for (const auto& c : cases) {
        // The flag is cleared before each operation, so that a mark left by the one before cannot
        // satisfy the check.
        Clean();
        c.op(Talents());
        EXPECT_TRUE(Dirty()) << c.what;
    }
    EXPECT_EQ(Talents().GetTalentP(1, kOther), 0u);
    EXPECT_EQ(Talents().GetSuitByTalent(0), 3);
    EXPECT_EQ(Talents().GetCurTalentStyle(), 1);
    // Switching to the current style changes nothing and says nothing.
    Sent().clear();
    Talents().SwitchStyle(1, 0);
    EXPECT_EQ(Talents().GetCurTalentStyle(), 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(TalentListTest, ASwitchInsideTheCooldownIsAnsweredAndKeepsTheStyle) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    // The first request is accepted and starts the 30 seconds of player_common_talent_cd_time; the
    // second one below comes while they still run.
    Talents().ReqSwitchTalentStyle(0);
    EXPECT_EQ(Talents().GetCurTalentStyle(), 0);
    EXPECT_EQ(Talents().GetSwitchCDTime(), 30);
    Sent().clear();
    Talents().ReqSwitchTalentStyle(1);
    EXPECT_EQ(Talents().GetCurTalentStyle(), 0);
    // The refusal is a single client call whose last argument is the cooldown left, here the full
    // 30.
    EXPECT_EQ(Sent(), std::vector<std::string>{playertest::ClientCall("TalentOpResult", 0, 0, 30)});
    // Entering a map without the cooldown clears it; the category 3 map keeps it.
    Talents().OnEnterMap(m_Map);
    EXPECT_EQ(Talents().GetSwitchCDTime(), 30);
    SMap* plain = AddMap(1);
    const int32_t zone = Body().GetZoneIdx();
    // The body is moved to the plain map before OnEnterMap is called, so that its own position and
    // the map passed in agree. The zone was noted above, and the last line of the test puts the
    // body back.
    Body().SetMapZone(plain->GetIndex(), 0);
    Talents().OnEnterMap(plain);
    EXPECT_EQ(Talents().GetSwitchCDTime(), 0);
    Body().SetMapZone(m_Map->GetIndex(), zone);
}

TEST_F(TalentListTest, APassiveSkillOfATalentGroupFollowsTheStyleSwitches) {
    constexpr uint32_t kToughnessStatus = 4;
    const auto holds = [this] { return Body().GetStatusList().IsHaveStatusByTemplateID(kToughnessStatus); };
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    // The skill is learnt although its talent condition fails: AddSkill answers 1, and only the
    // status it would give is held back until the main group fits.
    ASSERT_EQ(Body().GetSkillList().AddSkill(skilltest::kToughness, 2), 1);
    EXPECT_FALSE(holds()) << "main group 1";
    ASSERT_TRUE(Talents().AddTalentStyle(1));  // the second style, of group 2, becomes current
    EXPECT_TRUE(holds()) << "main group 2";
    // This request succeeds directly after a style was added, so becoming current by being added
    // does not start a cooldown that would block it.
    Talents().ReqSwitchTalentStyle(0);
    ASSERT_EQ(Talents().GetCurTalentStyle(), 0);
    EXPECT_FALSE(holds()) << "back to group 1";
}

TEST_F(TalentListTest, TheRecordRoundTripsAsVersionTwo) {
    // A version 1 record: suit -1, written again as version 2 with the same styles.
    const Bytes v1 = Record(1, 0, {{4, 1, 0, {{kMight, 2}, {kFollow, 1}}}});
    ASSERT_TRUE(Load(v1));
    EXPECT_TRUE(Talents().IsLoaded());
    EXPECT_EQ(Talents().GetSuitByTalent(0), -1);
    EXPECT_EQ(Talents().GetTalentP(0, kMight), 2u);
    EXPECT_EQ(Talents().GetTalentLeftPoint(0), 4);
    const Bytes v2 = Record(2, 0, {{4, 1, -1, {{kMight, 2}, {kFollow, 1}}}});
    EXPECT_EQ(Saved(), v2);
    ASSERT_TRUE(Load(v2));
    EXPECT_EQ(Saved(), v2);

    // The answer of the load and the loaded flag are separate results. An empty buffer counts as
    // loaded, a record without styles is accepted but leaves the flag off, and the damaged ones
    // fail with the flag off. Three bytes are one short of the head, and the cut record ends
    // inside its last entry.
    const struct {
        const char* what;
        Bytes bytes;
        bool ok;
        bool loaded;
    } cases[] = {
        {"empty", {}, true, true},
        {"3 bytes", Bytes{2, 0, 0}, false, false},
        {"no styles", Record(2, 255, {}), true, false},
        {"version 3", Record(3, 0, {{0, 1, 0, {}}}), false, false},
        {"an entry cut short", Bytes(v2.begin(), v2.end() - 1), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(c.bytes), c.ok) << c.what;
        EXPECT_EQ(Talents().IsLoaded(), c.loaded) << c.what;
    }
}

TEST_F(TalentListTest, ARecordOverTheLimitIsNotSaved) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    Talents().AddTalentRes(int32_t(kTalents));
    ASSERT_TRUE(Talents().AddPoint(1, kOther, 2));  // the main group of style 1 opens group 1
    // Spending 0 points still creates an entry. Ids 4 to 1500 give a style 1497 entries of 3
    // bytes, 4491 in all, so one such style fits in the 8192 bytes but two do not.
    for (uint32_t id = 4; id <= kTalents; ++id) {
        ASSERT_TRUE(Talents().AddPoint(0, id, 0)) << id;
        ASSERT_TRUE(Talents().AddPoint(1, id, 0)) << id;
    }
    // 4 + 2 x (20 + 1497 x 3) bytes.
    EXPECT_TRUE(Saved().empty());
    EXPECT_FALSE(Talents().Save(nullptr, 0));
    Talents().ClearTalentStyle(1);
    // Clearing style 1 drops its entries but keeps its 20-byte head: 4 + 20 + 4491 + 20 = 4535
    // bytes, which is under the limit again.
    EXPECT_EQ(Saved().size(), 4u + 20 + (kTalents - 3) * 3 + 20);
}

TEST_F(TalentListTest, ALevelNineRecordOfTwoPointsIsClearedToOne) {
    // The world's debug lines go to the center: this runner manager keeps what is sent.
    zortest::STestRunnerMgr& center = CatchCenterMsgs();
    // Counts the messages holding the expected line since the last call. Messages have to be
    // flushed before they show up in the center's list, and the list is emptied afterwards so that
    // a line is not counted twice.
    const auto logged = [&] {
        const std::string line =
            std::string("Role:") + Player().GetName() + " Talent data load failed, TalentType:0, LeftPoint:0";
        EXPECT_TRUE(m_Core.GetCommunication().FlushMsgToCenter());
        int n = 0;
        for (const auto& [to, bytes] : center.sent) n += bytes.find(line) != std::string::npos;
        center.sent.clear();
        return n;
    };
    Body().SetLevel(9, 0);
    // Two points spent and none left, one more than level 9 allows.
    const Bytes b = Record(2, 0, {{0, 1, -1, {{kMight, 2}}}});
    ASSERT_TRUE(Load(b));
    EXPECT_EQ(Talents().GetTalentP(0, kMight), 2u) << "the check is off";
    EXPECT_EQ(logged(), 0);
    SChgCenterComShrData(kShrTalentCheck, 1);
    ASSERT_TRUE(Load(b));
    EXPECT_EQ(Talents().GetTalentP(0, kMight), 0u);
    // Integer division drops the fraction towards zero, so (9 - 10) / 2 is 0 and the result is 1.
    // Rounding down would give -1 and then no point at all.
    EXPECT_EQ(Talents().GetTalentLeftPoint(0), 1) << "(9 - 10) / 2 + 1 points allowed";
    EXPECT_EQ(logged(), 1) << "the clearing is logged with the role, style and left points found";
    Body().SetLevel(20, 0);
    ASSERT_TRUE(Load(b));
    EXPECT_EQ(Talents().GetTalentP(0, kMight), 2u) << "level 20 allows 6";
}

TEST_F(TalentListTest, ADamagedRecordsStylesAreClearedToTheLevelsPoints) {
    // Left points no level or resource gives, even with the check switched off: the style is
    // cleared to what level 20 allows, and the second style's points sum without overflow.
    for (const int32_t left : {INT32_MAX, -5, (1 << 20) + 1}) {
        SCOPED_TRACE(left);
        // Both styles carry the bad number, so a sum over them would exceed 32 bits for INT32_MAX.
        // Only the first has an entry; the second shows that a style is reset for its left points
        // alone.
        ASSERT_TRUE(Load(Record(2, 0, {{left, 1, -1, {{kMight, 2}}}, {left, 2, -1, {}}})));
        ASSERT_EQ(Talents().GetTalentStyleCnt(), 2);
        for (int32_t style = 0; style < 2; ++style) {
            EXPECT_EQ(Talents().GetTalentLeftPoint(style), 6) << "(20 - 10) / 2 + 1";
            EXPECT_EQ(Talents().GetTalentP(style, kMight), 0u);
        }
        // The sum covers the current style only: 6 left and 0 spent. Both styles together would
        // give 12.
        EXPECT_EQ(Talents().CalcCurTalentPoints(), 6);
    }
}

TEST_F(TalentListTest, TheAllTalentsMessageListsStylesGroupsAndTalents) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    Talents().AddTalentRes(10);
    ASSERT_TRUE(Talents().AddPoint(0, kMight, 2));
    ASSERT_TRUE(Talents().AddPoint(0, kHigh, 1));
    Talents().SaveSuitByTalent(0, 4);
    // Left uninitialized on purpose of the check at the end: the zeros found there must have been
    // written by PackAll.
    uint8_t msg[STalentList::kAllMsgSize];
    Talents().PackAll(msg);
    EXPECT_EQ(msg[0], 'a');
    EXPECT_EQ(msg[1], 1);
    EXPECT_EQ(msg[2], 0);
    EXPECT_EQ(msg[3], 1) << "main talent";
    int32_t left = 0, suit = 0;
    // The numbers sit at fixed byte offsets in the message and are copied out, which needs no
    // alignment of the buffer.
    std::memcpy(&left, msg + 4, 4);
    std::memcpy(&suit, msg + 8, 4);
    EXPECT_EQ(left, Talents().GetTalentLeftPoint(0));
    EXPECT_EQ(suit, 4);
    // The groups start at byte 13 in slots of 99 bytes: a 2-byte id, a count and room for 48 pairs
    // of talent and points. The second group is therefore read at 13 + 99 even though the first
    // holds only two talents.
    EXPECT_EQ(msg[12], 2) << "the player's two groups";
    EXPECT_EQ(msg[13] | msg[14] << 8, 1);
    EXPECT_EQ(msg[15], 2) << "talents of group 1";
    // Talent 300 appears as 300 - 256 = 44, followed by its 1 point.
    const uint8_t talents[] = {uint8_t(kMight), 2, uint8_t(kHigh & 0xFF), 1};
    EXPECT_EQ(std::memcmp(msg + 16, talents, sizeof talents), 0);
    EXPECT_EQ(msg[13 + 99] | msg[14 + 99] << 8, 2);
    EXPECT_EQ(msg[15 + 99], 0);
    // A style takes 307 bytes, 10 before its groups and 297 for three slots of 99. Behind the
    // 3-byte head and the one style the rest must be zero; the ASSERT stops at the first byte that
    // is not.
    for (uint32_t i = 3 + 307; i < STalentList::kAllMsgSize; ++i) ASSERT_EQ(msg[i], 0) << i;
}

// On the member card branch (3) a member's card sets the switch cooldown: the level-1 card
// (item category 13) in the bag gives its own 7 seconds instead of the common 30.
class TalentMemberTest : public TalentListTest {
protected:
    // Runs after the base constructor, so it edits the settings that one has already changed.
    TalentMemberTest() {
        zortest::WriteFile("settings/player/playercfg2.ini",
                           "[PlayerCommonVar]\r\ngame_branch=3\r\nswitchtalent_cdtime_vcard_1=7\r\n");
        // The sample's Red Potion (its first row) becomes the card.
        const std::string path = "settings/item/medicine.txt";
        std::string text = zortest::ReadFile(path);
        // row is the start of the third line, the first one below the two head lines.
        const size_t head = text.find("\r\n"), row = text.find("\r\n", head + 2) + 2;
        // The number of tabs before the column's name in the head line is the number of tabs to
        // skip in the row, so the cell is found by name and not by a fixed position.
        const size_t column =
            size_t(std::count(text.begin(), text.begin() + long(text.find("item_attr_cate_0")), '\t'));
        size_t at = row;
        for (size_t c = 0; c < column; ++c) at = text.find('\t', at) + 1;
        // Replaces the text up to the next tab, so the column must not be the last of its row.
        text.replace(at, text.find('\t', at) - at, "13");
        zortest::WriteFile(path, text);
        const std::string cfg = "settings/player/playercfg.ini";
        std::string ini = zortest::ReadFile(cfg);
        ini.insert(ini.find("\r\n") + 2, "player_box_initsize=10\r\n");
        zortest::WriteFile(cfg, ini);
    }
    void SetUp() override {
        TalentListTest::SetUp();
        if (HasFatalFailure()) return;
        // The item pool must exist before the item list loads and before the card is created.
        ASSERT_TRUE(g_Items.Create(int32_t(sizeof(SItem)), 8));
        SItemMgr::SetIDGen(1);
        // An empty saved item list opens the bag.
        SPlayerItemList& items = Player().GetItemList();
        items.Init(Player().GetIndex());
        playertest::SFakeResult empty;
        ASSERT_TRUE(items.OnLoadRet(&empty));
        // The list was set up anew just above, so the money for the second style is put in again.
        items.SetRoomMoney(0, 1000);
    }
    void TearDown() override {
        SReleaseItemPool();
        TalentListTest::TearDown();
    }
    // Switches to the other style, past any cooldown, and answers the cooldown it started.
    int32_t SwitchCooldown() {
        // Without this the second call would fall into the cooldown started by the first and be
        // refused.
        Talents().ClearSwitchCD();
        // 1 minus the current style turns 0 into 1 and 1 into 0, so both styles must have been
        // added before.
        Talents().ReqSwitchTalentStyle(1 - Talents().GetCurTalentStyle());
        return Talents().GetSwitchCDTime();
    }
};

TEST_F(TalentMemberTest, AMemberCardSetsItsOwnSwitchCooldown) {
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    ASSERT_TRUE(Talents().AddTalentStyle(1));
    EXPECT_EQ(Player().GetDailySignup().GetMemberLevel(), -1);
    EXPECT_EQ(SwitchCooldown(), 30) << "no member card: the common cooldown";
    SItem* card = SGetLiveItem(SItemMgr::CreateItem(SItemTemplateId{1, 1, 1, 1}, 1, 0, ""));
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Player().GetItemList().Add(card->GetPoolIndex(), item_gain_type_gain, nullptr));
    // The card counts as soon as it is in the bag; nothing has to use it first.
    EXPECT_EQ(Player().GetDailySignup().GetMemberLevel(), 1);
    EXPECT_EQ(SwitchCooldown(), 7);
}

}  // namespace
